/*
 * Reads the files of a game folder and collects what is missing, too short, unreadable or out of
 * range as findings of file, record and reason. One list passes through the checks in a fixed
 * order, and each appends to it, so the findings stand file by file. A check first has usableFile
 * test the file as a whole, then reads its records as raw bytes and hands names and field values
 * to a FileCheck. A failed read ends the check of that file with a finding, and the next file is
 * still checked.
 */
#include "check/game_check.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QtEndian>
#include <array>

#include "city/city_record.h"
#include "gamefiles/active_officers.h"
#include "gamefiles/cp949.h"
#include "gamefiles/field_checks.h"
#include "gamefiles/field_table.h"
#include "gamefiles/force_rulers.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/game_tables.h"
#include "gamefiles/item_table.h"
#include "gamefiles/name_fields.h"
#include "gamefiles/name_tables.h"
#include "gamefiles/record_io.h"
#include "gamefiles/sections.h"
#include "gamefiles/slot_list.h"
#include "newofficer/custom_officer.h"
#include "newofficer/newofficer_fields.h"
#include "newofficer/original_officer.h"
#include "officer/officer_fields.h"
#include "officer/officer_record.h"
#include "relations/children.h"

using namespace gamefiles;
using namespace newofficer;
using namespace officer;

namespace gamecheck {

namespace {

// Collects the findings of one file.
class FileCheck {
public:
    // The list belongs to the caller and must outlive this object. Several FileChecks may append
    // to the same list, as usableFile makes one of its own.
    FileCheck(QList<Finding>* findings, QString file) : m_findings(findings), m_file(std::move(file)) {}

    // An empty record means that the finding concerns the whole file; findingText then leaves that
    // part out.
    void add(const QString& record, const QString& reason) { m_findings->append({m_file, record, reason}); }

    // A name field (up to its first NUL) that does not decode into text which encodes to the same bytes.
    void name(const QString& record, const QString& field, QByteArrayView bytes) {
        // Bytes after the first NUL are not looked at: 41 42 00 43 is checked as "AB". A name that
        // fills its field has no NUL, and then the full width counts.
        const qsizetype nul = bytes.indexOf('\0');
        const QByteArrayView text = nul < 0 ? bytes : bytes.first(nul);
        // Names are short: the field decoder's tables give the text decode() gives, without a converter call.
        std::array<char16_t, 64> units;
        // A code page 949 character takes one or two bytes and gives one UTF-16 unit, so 64 bytes
        // cannot need more than 64 units. The array is not initialised; only as many units as
        // decodeField returns are read. Longer text goes to decode().
        const QString decoded = text.size() <= qsizetype(units.size())
                                    ? QString(reinterpret_cast<const QChar*>(units.data()),
                                              cp949::decodeField(text, units.data(), qsizetype(units.size())))
                                    : cp949::decode(text);
        QByteArray again;
        // The tests run in this order: a replacement character shows bytes that did not decode,
        // and only text without one is encoded again. The comparison catches bytes that decode but
        // would come back different when stored.
        if (decoded.contains(QChar::ReplacementCharacter) || !cp949::encode(decoded, &again) || again != text)
            add(record, QStringLiteral("%1: 코드 페이지 949로 읽을 수 없는 바이트 (%2)")
                            .arg(field, QString::fromLatin1(text.toByteArray().toHex(' '))));
    }
    // Every field of a record whose stored value lies outside what an edit may store: exactly the values a
    // save of the record (the panel's, a batch's, an import's or `set`'s) would refuse.
    template <class R>
    void fields(const QString& record, const QList<fields::Field<R>>& table, const R& records) {
        // Each field that does not fit gives its own finding, so one record may have several. R
        // can be a bundle of records, as OfficerRecords is, when the fields of one table lie in
        // different places of the file.
        for (const fields::Field<R>& f : table) {
            const qint64 value = f.get(records);
            if (!f.fits(value)) add(record, f.finding(value));
        }
    }

private:
    QList<Finding>* m_findings;
    QString m_file;
};

// The file of name in folder, checked to exist, open and hold at least minimum bytes. False (with the
// finding) when it does not, or when it is a missing save slot (optional: no finding).
bool usableFile(const QString& folder, const QString& name, qint64 minimum, bool optional,
                QList<Finding>* findings, QString* path) {
    *path = gamefolder::filePath(folder, name);
    // path is already set here, so the caller has it even when the answer is false.
    const QFileInfo info(*path);
    FileCheck check(findings, name);
    // optional excuses only a file that is absent. A save slot that exists but cannot be read or
    // is too short is reported like any other file.
    if (!info.exists()) {
        if (!optional) check.add(QString(), QStringLiteral("파일이 없습니다"));
        return false;
    }
    QFile file(*path);
    // A directory of that name exists too, so existence alone is not enough.
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        check.add(QString(), QStringLiteral("파일을 읽을 수 없습니다 (%1)").arg(file.errorString()));
        return false;
    }
    // A file of exactly minimum bytes passes: with a minimum of 100, 99 is reported and 100 is
    // not. A minimum of 0 asks only that the file can be opened.
    if (file.size() < minimum) {
        check.add(QString(), QStringLiteral("파일이 짧습니다: %1바이트, 적어도 %2바이트여야 합니다")
                                 .arg(file.size())
                                 .arg(minimum));
        return false;
    }
    return true;
}

// The name is put in last, so a percent sign in it cannot be taken for a place still to be filled.
// Number 5 without a name gives "장수 5".
QString officerLabel(int n, const QString& name) {
    return name.isEmpty() ? QStringLiteral("장수 %1").arg(n)
                          : QStringLiteral("장수 %1 (%2)").arg(n).arg(name);
}

// Checks city names, then items, then the original officers. A failed read returns at once, so the
// parts after it stay unchecked while earlier findings are kept.
void checkScenario(const QString& folder, QList<Finding>* findings) {
    QString path, error;
    if (!usableFile(folder, gamefolder::kScenario, ScenarioLayout::MinimumSize, false, findings, &path))
        return;
    FileCheck check(findings, gamefolder::kScenario);
    QByteArray cities;
    if (!recordio::readRecord(path, ScenarioLayout::CityNameOffset, ScenarioLayout::CityNameSize * kCityCount,
                              &cities, &error)) {
        check.add(QString(), error);
        return;
    }
    // Cities are numbered from 1 but their records lie from 0: city 3 starts at twice CityNameSize
    // in the block.
    for (int c = 1; c <= kCityCount; ++c)
        check.name(
            QStringLiteral("도시 %1").arg(c), QStringLiteral("이름"),
            QByteArrayView(cities).sliced(ScenarioLayout::CityNameSize * (c - 1) + NameLayout::CityNameField,
                                          NameLayout::CityNameWidth));

    std::vector<ItemRecord> items;
    // Takes the folder, not the path found above; a failure is still listed under the scenario
    // file, as check carries that name.
    if (!readItemTable(folder, &items, &error)) {
        check.add(QString(), error);
        return;
    }
    for (const ItemRecord& r : items) {
        const QString label = QStringLiteral("아이템 %1 (%2)").arg(r.position).arg(r.name().trimmed());
        check.name(label, QStringLiteral("이름"),
                   QByteArrayView(r.bytes).sliced(ItemLayout::ItemName, ItemLayout::NameWidth));
        if (!r.hasKindName())
            check.add(label, fieldchecks::outOfRangeReason(QStringLiteral("종류"), r.kind(), 0,
                                                           ItemLayout::KindCount - 1));
        check.fields(label, itemFields(), r);
        // NoSpecialty lies outside the named specialties but is a valid value, so hasSpecialty()
        // being false is not enough for a finding.
        if (!r.hasSpecialty() && r.specialty() != ItemLayout::NoSpecialty)
            check.add(label, QStringLiteral("특기 %1: 0~%2 또는 %3(없음)이어야 합니다")
                                 .arg(r.specialty())
                                 .arg(ItemLayout::SpecialtyCount - 1)
                                 .arg(ItemLayout::NoSpecialty));
    }

    QList<QByteArray> originals;
    if (!recordio::readRecords(path, ScenarioLayout::OriginalOfficerOffset,
                               ScenarioLayout::OriginalOfficerSize, ScenarioLayout::OriginalOfficerCount,
                               &originals, &error)) {
        check.add(QString(), error);
        return;
    }
    for (int n = 0; n < originals.size(); ++n) {
        OriginalOfficerRecord r;
        r.bytes = originals[n];
        // A record whose first two name parts are both empty counts as unused. Its third part and
        // its numbers are then not checked, whatever they hold.
        if (r.namePart(1).isEmpty() && r.namePart(2).isEmpty()) continue;
        const QString label = officerLabel(n, r.namePart(1) + r.namePart(2));
        // namePart() counts from 1 and Parts from 0, so p = 0 checks Parts[0] and is shown as "이름
        // 1".
        for (int p = 0; p < 3; ++p)
            check.name(
                label, QStringLiteral("이름 %1").arg(p + 1),
                QByteArrayView(r.bytes).sliced(OriginalOfficerLayout::Parts[p], namefields::kPartWidth));
        check.fields(label, originalFields(), r);
    }
}

// Goes as for the original officers: one read for all records, unnamed ones passed over, then the
// three name parts and the fields.
void checkSystemSave(const QString& folder, QList<Finding>* findings) {
    QString path, error;
    if (!usableFile(folder, gamefolder::kSystemSave, SystemSaveLayout::MinimumSize, false, findings, &path))
        return;
    FileCheck check(findings, gamefolder::kSystemSave);
    QList<QByteArray> records;
    if (!recordio::readRecords(path, SystemSaveLayout::CustomOfficerOffset,
                               SystemSaveLayout::CustomOfficerSize, SystemSaveLayout::CustomOfficerCount,
                               &records, &error)) {
        check.add(QString(), error);
        return;
    }
    for (int i = 0; i < records.size(); ++i) {
        CustomOfficerRecord r;
        r.bytes = records[i];
        if (r.namePart(1).isEmpty() && r.namePart(2).isEmpty()) continue;
        // The position in this file is not the officer's number: record 0 is shown as
        // FirstCustomOfficer, record 1 as the number after it.
        const QString label =
            officerLabel(SystemSaveLayout::FirstCustomOfficer + i, r.namePart(1) + r.namePart(2));
        for (int p = 0; p < 3; ++p)
            check.name(label, QStringLiteral("이름 %1").arg(p + 1),
                       QByteArrayView(r.bytes).sliced(CustomOfficerLayout::Parts[p], namefields::kPartWidth));
        check.fields(label, customFields(), r);
    }
}

// The slot file is passed as optional, so an empty slot leaves no finding.
void checkSlot(const QString& folder, int slot, QList<Finding>* findings) {
    const QString name = gamefolder::slotFileName(slot);
    QString path, error;
    if (!usableFile(folder, name, SlotLayout::MinimumSize, true, findings, &path)) return;
    FileCheck check(findings, name);
    constexpr int count = SlotLayout::OfficerCount;
    // The order here fixes the indexes used below: s[0] officers, s[1] locations, s[2] names, s[3]
    // active officers, s[4] forces, s[5] item owners, s[6] cities, s[7] header, s[8] children. A
    // range put in between would shift those after it and make the checks read the wrong table.
    const QList<recordio::Range> ranges{
        {SlotLayout::OfficerOffset, SlotLayout::OfficerSize * count},
        {SlotLayout::LocationOffset, SlotLayout::LocationSize * count},
        {SlotLayout::NameOffset, SlotLayout::NameSize * count},
        {SlotLayout::ActiveOfficerOffset, SlotLayout::ActiveOfficerSize * count},
        {SlotLayout::ForceOffset, SlotLayout::ForceSize * SlotLayout::ForceCount},
        {SlotLayout::ItemOwnerOffset, SlotLayout::ItemOwnerSize * SlotLayout::ItemCount},
        {SlotLayout::CityOffset, SlotLayout::CitySize * SlotLayout::CityCount},
        {SlotLayout::HeaderOffset, SlotLayout::HeaderSize},
        {SlotLayout::ChildOffset, SlotLayout::ChildSize * SlotLayout::ChildCount}};
    QList<QByteArray> s;
    if (!recordio::readRanges(path, ranges, &s, &error)) {
        check.add(QString(), error);
        return;
    }
    // Starts all false and is filled by the officer loop. The checks of active officers and item
    // owners look officers up in it, so they must come after that loop.
    std::array<bool, count> named{};
    std::array<QString, count> labels;
    // The three tables run in parallel: record n of officers, locations and names belongs to the
    // same officer n.
    for (int n = 0; n < count; ++n) {
        OfficerNameRecord nameRecord;
        nameRecord.bytes = s[2].mid(SlotLayout::NameSize * n, SlotLayout::NameSize);
        const QString family = nameRecord.namePart(1), given = nameRecord.namePart(2);
        named[n] = !family.isEmpty() || !given.isEmpty();
        if (!named[n]) continue;
        labels[n] = officerLabel(n, family + given);
        OfficerRecord r;
        r.bytes = s[0].mid(SlotLayout::OfficerSize * n, SlotLayout::OfficerSize);
        OfficerLocationRecord location;
        location.bytes = s[1].mid(SlotLayout::LocationSize * n, SlotLayout::LocationSize);
        const QString& label = labels[n];
        for (int p = 0; p < 3; ++p)
            check.name(
                label, QStringLiteral("이름 %1").arg(p + 1),
                QByteArrayView(nameRecord.bytes).sliced(OfficerNameLayout::Parts[p], namefields::kPartWidth));
        // officerFields() covers values from all three records, so they are handed over together.
        check.fields(label, officerFields(), OfficerRecords{r, location, nameRecord});
        // Places count cities from 0, so the value kCityCount is the first one reported.
        if (location.place() >= kCityCount)
            check.add(label, QStringLiteral("소재 %1: 도시가 아닙니다 (도시는 0~%2)")
                                 .arg(location.place())
                                 .arg(kCityCount - 1));
    }

    // Every city is checked, with no test for an unused record.
    for (int c = 1; c <= SlotLayout::CityCount; ++c) {
        city::CityRecord r;
        r.bytes = s[6].mid(SlotLayout::CitySize * (c - 1), SlotLayout::CitySize);
        check.fields(QStringLiteral("도시 %1").arg(c), city::cityFields(), r);
    }

    // A child of 15 or more is kept as read by every save: only the younger ones are held to the boxes.
    const int curYear = SlotHeader::decode(s[7]).currentYear;
    for (int i = 0; i < SlotLayout::ChildCount; ++i) {
        relations::ChildRecord r;
        r.bytes = s[8].mid(SlotLayout::ChildSize * i, SlotLayout::ChildSize);
        // Hides the file name of the same name above; check already holds that one.
        const QString name = r.listName();
        // An entry without a name is passed over. The age comes from the child's birth code and
        // the current year in this save's header, so the same child may be checked in one slot and
        // left out in another.
        if (name.isEmpty() || relations::childIsReadOnly(relations::childAge(r.birthCode(), curYear)))
            continue;
        check.fields(QStringLiteral("자녀 %1 (%2)").arg(i).arg(name.trimmed()), relations::childFields(), r);
    }

    const ActiveOfficerTable active = ActiveOfficerTable::fromBytes(s[3]);
    for (int i = 0; i < ActiveOfficerLayout::Count; ++i) {
        const int officer = active.entries[size_t(i)];
        // An empty entry is normal and must be sorted out before the range test.
        if (officer == NoOfficer) continue;
        // The range test has to come before the look-up in named, which has only count elements:
        // the number count itself would already read past its end.
        if (officer < 0 || officer >= count)
            check.add(QStringLiteral("활동 장수 %1").arg(i),
                      QStringLiteral("장수 번호 %1: 없는 장수입니다").arg(officer));
        else if (!named[size_t(officer)])
            check.add(QStringLiteral("활동 장수 %1").arg(i),
                      QStringLiteral("장수 %1: 이름이 없는 장수입니다").arg(officer));
    }

    // Only the keys matter here: they are the codes of the forces for which a ruler was found
    // among the officer records.
    const QHash<int, int> rulers = forcerulers::forceRulersOfRecords(s[0]);
    for (int f = 0; f < SlotLayout::ForceCount; ++f) {
        // char may be signed: without the cast a byte of C8 would give -56, not 200, and would not
        // match its force code.
        const int code = quint8(s[4].at(SlotLayout::ForceSize * f + ForceEntryLayout::Code));
        if (code == forcerulers::RulerLayout::NoForce || rulers.contains(code)) continue;
        check.add(QStringLiteral("세력 항목 %1").arg(f),
                  QStringLiteral("세력 %1에 군주가 없습니다").arg(code));
    }

    for (int i = 0; i < SlotLayout::ItemCount; ++i) {
        // The owner is stored as a signed 16-bit little-endian number and is read so on any
        // machine: FF FF gives -1.
        const qint16 owner = qFromLittleEndian<qint16>(s[5].constData() + SlotLayout::ItemOwnerSize * i);
        // Any number outside the officers stands for no owner (a merchant holds the item).
        if (owner >= 0 && owner < count && !named[size_t(owner)])
            check.add(QStringLiteral("아이템 %1").arg(i),
                      QStringLiteral("소유자 장수 %1: 이름이 없는 장수입니다").arg(owner));
    }
}

}  // namespace

// The executable, pictures and palettes are tested as whole files only, for presence, reading and
// length; the path that usableFile returns for them is not used further. Findings come in the
// order of these calls, with the slots last.
QList<Finding> checkGameFolder(const QString& folder) {
    QList<Finding> findings;
    QString path;
    usableFile(folder, gamefolder::kExecutable, 0, false, &findings, &path);
    checkScenario(folder, &findings);
    checkSystemSave(folder, &findings);
    usableFile(folder, gamefolder::kPictures, PictureLayout::StoreMinimumSize, false, &findings, &path);
    usableFile(folder, gamefolder::kPalettes, PictureLayout::PaletteMinimumSize, false, &findings, &path);
    for (int slot = 1; slot <= gamefolder::kSlotCount; ++slot) checkSlot(folder, slot, &findings);
    return findings;
}

// The texts are filled in by one arg() call, so a "%1" inside a record or reason stays as it is.
QString findingText(const Finding& finding) {
    return finding.record.isEmpty()
               ? QStringLiteral("%1: %2").arg(finding.file, finding.reason)
               : QStringLiteral("%1, %2: %3").arg(finding.file, finding.record, finding.reason);
}

}  // namespace gamecheck
