/*
 * Supplies the fuzz targets with the demo game files, a table of the byte ranges each target
 * reads, and an overlay that writes an input into one of those ranges. A target calls start()
 * first, then builds an Overlay, which finds its section list by name and patches a shared,
 * long-lived copy of the demo file. The destructor puts the old bytes back, so the next input
 * begins from the same file. The demo files and name tables are loaded once, on first use.
 */
#include "fuzz/fuzz_support.h"

#include <QCoreApplication>
#include <QImageReader>

#include "gamefiles/sections.h"
#include "gamefiles/slot_list.h"
#include "tools/demo_folder.h"

using namespace gamefiles;

namespace fuzz {

void start() {
    // QCoreApplication keeps references to argc and argv, so these must live as long as the
    // application object, which is never deleted.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = nullptr;
    if (!app) {
        // Qt's plain Unix event loop rather than glib's: the readers need no event loop, and glib's worker
        // thread leaves a dynamic TLS block that this LeakSanitizer misreads and crashes on at exit.
        qputenv("QT_NO_GLIB", "1");
        app = new QCoreApplication(argc, argv);
        // A crafted header of a few bytes may announce millions of pixels, which the import then decodes and
        // scales like any large photograph; a small limit keeps each input quick.
        QImageReader::setAllocationLimit(8);
    }
}

const Demo& demo() {
    // The lambda runs once, on the first call; later calls return the same object, so inputs do
    // not pay for the loading again.
    static const Demo d = [] {
        Demo demoFiles;
        demoFiles.scenario = demo::scenarioFile();
        demoFiles.systemSave = demo::systemSaveFile();
        demoFiles.slot = demo::slotFile(1);
        QString error;
        demoFiles.names.fillCityNames(held("D_sce.t8", demoFiles.scenario), &error);
        demoFiles.names.fillOfficerNames(held("D_sce.t8", demoFiles.scenario),
                                         held("svd_sys.sav", demoFiles.systemSave), &error);
        QByteArray header, nameRecords;
        readSlotListing(held("svd_00.sav", demoFiles.slot), demoFiles.slot.size(), &header, &nameRecords,
                        &error);
        demoFiles.names.fillSlotColumn(1, nameRecords);
        for (int c = 0; c < kCityCount; ++c) demoFiles.cityNames[c] = demoFiles.names.CityNameTable[c];
        return demoFiles;
    }();
    return d;
}

int slotYear(const recordio::Source& slot, qsizetype size, NameTables* names) {
    QByteArray header, nameRecords;
    QString error;
    // On failure the return comes before names is touched, so its column 1 keeps what it held.
    if (!readSlotListing(slot, size, &header, &nameRecords, &error)) return 200;
    if (names) names->fillSlotColumn(1, nameRecords);
    return SlotHeader::decode(header).currentYear;
}

const QList<OverlayTarget>& overlayTargets() {
    namespace L = SlotLayout;
    // An input stores its section as an index modulo the list's length, so adding or reordering
    // sections changes where saved inputs land. With the seven of slot_officers, byte 9 gives 9 %
    // 7 = 2, the officer records. Each length must be above zero, as the place is taken modulo it.
    static const QList<OverlayTarget> targets{
        {"slot_officers",
         DemoFile::Slot,
         {{L::HeaderOffset, L::HeaderSize},
          {L::ActiveOfficerOffset, L::ActiveOfficerSize * L::OfficerCount},
          {L::OfficerOffset, L::OfficerSize * L::OfficerCount},
          {L::LocationOffset, L::LocationSize * L::OfficerCount},
          {L::NameOffset, L::NameSize * L::OfficerCount},
          {L::ForceOffset, L::ForceSize * L::ForceCount},
          {L::ItemOwnerOffset, L::ItemOwnerSize * L::ItemCount}}},
        {"officer_table",
         DemoFile::Slot,
         {{L::HeaderOffset, L::HeaderSize},
          {L::OfficerOffset, L::OfficerSize * L::OfficerCount},
          {L::LocationOffset, L::LocationSize * L::OfficerCount},
          {L::NameOffset, L::NameSize * L::OfficerCount},
          {L::ForceOffset, L::ForceSize * L::ForceCount}}},
        {"slot_cities",
         DemoFile::Slot,
         {{L::CityOffset, L::CitySize * L::CityCount},
          {L::ForceOffset, L::ForceSize * L::ForceCount},
          {L::PlayerOffset, L::PlayerSize * L::PlayerCount},
          {L::OfficerOffset, L::OfficerSize * L::OfficerCount}}},
        {"slot_relations",
         DemoFile::Slot,
         {{L::RelationOffset, L::RelationCopyStride * L::RelationCopies},
          {L::PlayerOffset, L::PlayerSize * L::PlayerCount},
          {L::ActiveOfficerOffset, L::ActiveOfficerSize * L::OfficerCount},
          {L::OfficerOffset, L::OfficerSize * L::OfficerCount}}},
        {"slot_children",
         DemoFile::Slot,
         {{L::ChildOffset, L::ChildSize * L::ChildCount},
          {L::ChildDescOffset, L::ChildDescSize * L::ChildCount}}},
        {"slot_header",
         DemoFile::Slot,
         {{L::HeaderOffset, L::HeaderSize}, {L::NameOffset, L::NameSize * L::OfficerCount}}},
        {"system_save", DemoFile::SystemSave, {{0, SystemSaveLayout::MinimumSize}}},
        {"scenario",
         DemoFile::Scenario,
         {{ScenarioLayout::CityNameOffset, ScenarioLayout::CityNameSize * L::CityCount},
          {ScenarioLayout::ItemOffset, ScenarioLayout::ItemSize * L::ItemCount},
          {ScenarioLayout::OriginalOfficerOffset,
           ScenarioLayout::OriginalOfficerSize * ScenarioLayout::OriginalOfficerCount},
          {0, ScenarioLayout::MinimumSize}}},
    };
    return targets;
}

const OverlayTarget& overlayTarget(const char* name) {
    for (const OverlayTarget& t : overlayTargets())
        if (qstrcmp(t.name, name) == 0) return t;
    abort();  // a target named here that the table lacks: a fault of the target, not of the input
}

const QByteArray& demoFile(DemoFile file) {
    switch (file) {
        case DemoFile::Slot:
            return demo().slot;
        case DemoFile::SystemSave:
            return demo().systemSave;
        case DemoFile::Scenario:
            break;
    }
    return demo().scenario;
}

QByteArray overlayHead(int section, uint8_t flags, qint64 place) {
    QByteArray head(kOverlayHead, '\0');
    head[0] = char(section);
    head[1] = char(flags);
    // Lowest byte first, as the Overlay constructor reads it: place 0x012345 becomes 45 23 01.
    // Bits above the 24th are dropped.
    for (int i = 0; i < 3; ++i) head[2 + i] = char((place >> (8 * i)) & 0xff);
    return head;
}

Overlay::Overlay(const char* target, const uint8_t* data, size_t size) {
    const OverlayTarget& t = overlayTarget(target);
    // One writable copy of each demo file, detached from demo() on the first input and restored after each.
    static QByteArray files[3];
    // The enumerator's value is the index, so the array above needs one element for each DemoFile.
    m_file = &files[int(t.file)];
    if (m_file->isEmpty()) {
        *m_file = demoFile(t.file);
        m_file->detach();
    }
    // Too short for a head: the target gets the unchanged file, and m_saved stays empty, so the
    // destructor restores nothing.
    if (size < kOverlayHead) {
        m_view = *m_file;
        return;
    }
    const Section& s = t.sections[data[0] % t.sections.size()];
    // Bytes 45 23 01 (hex) give 74565; in a section of 1648 bytes that is place 405.
    const qint64 place = (qint64(data[2]) | qint64(data[3]) << 8 | qint64(data[4]) << 16) % s.length;
    // Held to the file's end, so the length computed next cannot be negative even when the section
    // reaches past it.
    m_at = std::min(s.offset + place, qint64(m_file->size()));
    const qint64 laid = std::min(qint64(size - kOverlayHead), m_file->size() - m_at);
    // Taken before the copy below overwrites these bytes; the destructor needs them.
    m_saved = m_file->mid(m_at, laid);
    memcpy(m_file->data() + m_at, data + kOverlayHead, size_t(laid));
    m_view = (data[1] & kCutAfter) ? m_file->first(m_at + laid) : *m_file;
}

Overlay::~Overlay() {
    // Dropped first because the view may share m_file's buffer: data() on a shared QByteArray
    // detaches, which would copy the whole file.
    m_view = QByteArray();
    if (!m_saved.isEmpty()) memcpy(m_file->data() + m_at, m_saved.constData(), size_t(m_saved.size()));
}

}  // namespace fuzz
