/*
 * Turns the byte differences between two states of a game file into a list of changed records with
 * readable field values. compareFiles takes two whole files, compareStretches takes changed
 * stretches over the surrounding bytes; both reduce their input to runs of differing bytes.
 * touchedRecords maps the runs to records through the section tables for the file's kind, and
 * compareRuns reads each such record in both states through a View and compares its fields as
 * shown text. Changed bits that no field's mask covers are listed as raw bytes, so a field's mask
 * has to match the bits its value stands for. changeText and recordLine turn the result into text.
 */
#include "history/file_changes.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <vector>

#include "city/city_record.h"
#include "gamefiles/force_rulers.h"
#include "gamefiles/item_table.h"
#include "gamefiles/name_fields.h"
#include "gamefiles/name_tables.h"
#include "gamefiles/sections.h"
#include "gamefiles/slot_list.h"
#include "newofficer/custom_officer.h"
#include "newofficer/newofficer_fields.h"
#include "newofficer/original_officer.h"
#include "officer/officer_fields.h"
#include "officer/officer_record.h"
#include "relations/children.h"
#include "relations/intimacy.h"
#include "relations/player_officers.h"
#include "relations/relationships.h"

using namespace gamefiles;

namespace history {

namespace {

// A file in one of its states: its bytes (possibly empty) with stretches laid over them.
struct View {
    // A reference, like the pointer below: the byte array and the stretches must outlive the View.
    const QByteArray& base;
    const QList<Stretch>* stretches = nullptr;
    // Chooses which side of each stretch is laid over the base; without stretches it has no
    // effect.
    bool after = false;
    // Each force's ruler in this state, read at the first force to name.
    mutable QHash<int, int> rulers;
    mutable bool rulersRead = false;

    // Returns exactly size bytes, whatever the base holds, so callers may index the result freely
    // within size. Bytes past the end of the base are zero: with a base of 10 bytes, read(8, 4)
    // gives have = 2, two bytes from the base and two zeros, and an offset of 20 clamps have to 0.
    // Where stretches overlap, the later one in the list wins.
    QByteArray read(qint64 offset, qint64 size) const {
        QByteArray out(size, '\0');
        const qint64 have = std::clamp<qint64>(base.size() - offset, 0, size);
        if (have > 0) memcpy(out.data(), base.constData() + offset, size_t(have));
        if (stretches) {
            for (const Stretch& s : *stretches) {
                const QByteArray& bytes = after ? s.after : s.before;
                // from and to bound the overlap of the request and the stretch in file offsets.
                // Reading 4 bytes at 8 with a stretch of 2 bytes at 9 gives 9 to 11, copied to
                // positions 1 and 2 of the result.
                const qint64 from = std::max(offset, s.offset),
                             to = std::min(offset + size, s.offset + bytes.size());
                if (from < to)
                    memcpy(out.data() + (from - offset), bytes.constData() + (from - s.offset),
                           size_t(to - from));
            }
        }
        return out;
    }
};

// Names a field's value by what the file holds beside the record (a force by its ruler, a year of service
// by the slot's year): the value as show gives it, and the file in the same state.
using Namer = QString (*)(const QString& shown, const View& file);

// One field of a record as a difference shows it: its name, the bits of the record it covers, its value
// (compared as shown; named, when it has a namer, only once it differs).
struct FieldView {
    QString header;
    // As long as the record, one mask byte for each record byte. compareRuns does not list a
    // change in these bits as raw bytes.
    QByteArray mask;
    std::function<QString(const QByteArray&)> show;
    Namer named = nullptr;
};

// A row of count records of equal size, record r starting at offset + size * r. The tables below
// fill it by position, so a new member placed between the others shifts the values in each of
// those lists.
struct Section {
    qint64 offset = 0, size = 0;
    int count = 0;
    int first = 0;   // the number of record 0
    QString kind;    // "장수": records of one kind and number are one record
    QString suffix;  // " (큰 그림)"
    bool picture = false;
    QList<FieldView> fields;
    QString (*name)(const View& after, int number) = nullptr;
    // Changes of a record's values that are too many to be fields of their own (a player's intimacy with
    // every officer): added to out, their bytes marked in described.
    void (*details)(const QByteArray& before, const QByteArray& after, const View& beforeFile,
                    const View& afterFile, QList<FieldChange>* out, QByteArray* described) = nullptr;
};

// The bits of a record's part that a field's setter touches, found by storing values into blank records.
template <class R>
QByteArray probeMask(const fields::Field<R>& f, QByteArray* (*part)(R*), int size) {
    QByteArray mask(size, '\0');
    // The ends of the range, their neighbours and the middle; the powers of two added below reach
    // single bits, and their negatives the sign bits.
    QList<qint64> values{f.range.low, f.range.high, f.range.low + 1, f.range.high - 1,
                         (f.range.low + f.range.high) / 2};
    for (int bit = 0; bit < 32; ++bit) values << (qint64(1) << bit) << -(qint64(1) << bit);
    // Two fills are needed because storing a value equal to the fill leaves no trace: a 0 stored
    // over 00 changes nothing, but over ff it shows all eight bits.
    for (const char fill : {'\0', '\xff'}) {
        R blank;
        *part(&blank) = QByteArray(size, fill);
        for (qint64 v : values) {
            // The setter gets only values the field allows, so bits that no allowed value can
            // change stay out of the mask.
            if (!f.range.contains(v) || v % f.step != 0) continue;
            R r = blank;
            f.set(&r, v);
            const QByteArray& b = *part(&r);
            // The XOR leaves the bits that no longer equal the fill. A setter that puts 3 into the
            // upper half of a byte turns 00 into 30, which marks bits 30; the other values add
            // theirs.
            for (int i = 0; i < size && i < b.size(); ++i) mask[i] = char(mask[i] | (b[i] ^ fill));
        }
    }
    return mask;
}

// Adds the fields of a table whose setters touch the given part of the record. One table can
// therefore serve several sections: officerFields is passed three times, with a different part
// each time, and each section picks up the fields stored in it.
template <class R>
void addTable(QList<FieldView>* out, const QList<fields::Field<R>>& table, QByteArray* (*part)(R*),
              int size) {
    for (const fields::Field<R>& f : table) {
        const QByteArray mask = probeMask(f, part, size);
        // An empty mask means that the setter writes nothing into this part, so the field does not
        // belong to this section.
        if (mask.count('\0') == mask.size()) continue;
        // The field is captured by copy, so the function does not depend on the table staying
        // alive.
        out->append({f.header, mask, [f, part](const QByteArray& bytes) {
                         // Only this part is filled from the file; the getter sees the other parts
                         // as a new record has them.
                         R r;
                         *part(&r) = bytes;
                         return QString::number(f.get(r));
                     }});
    }
}

// Marks width bytes starting at from: maskOf(8, 2, 3) sets bytes 2, 3 and 4 to ff and leaves the
// rest 00. from + width must not exceed size.
QByteArray maskOf(int size, int from, int width, quint8 bits = 0xff) {
    QByteArray mask(size, '\0');
    for (int i = from; i < from + width; ++i) mask[i] = char(bits);
    return mask;
}

void addText(QList<FieldView>* out, const QString& header, int size, int from, int width) {
    out->append({header, maskOf(size, from, width),
                 [from, width](const QByteArray& b) { return namefields::shownText(b.mid(from, width)); }});
}

void addNameParts(QList<FieldView>* out, int size, const std::array<int, 3>& parts) {
    for (int i = 0; i < 3; ++i)
        addText(out, namefields::kNamePartLabels[i], size, parts[i], namefields::kPartWidth);
}

void addByte(QList<FieldView>* out, const QString& header, int size, int at) {
    out->append(
        {header, maskOf(size, at, 1), [at](const QByteArray& b) { return QString::number(quint8(b[at])); }});
}

// The low byte comes first. Each byte is made unsigned before the two are joined, so that a low
// byte of 80 or more does not spread its sign over the high one; the final cast gives the sign
// back: ff ff becomes -1.
void addSignedWord(QList<FieldView>* out, const QString& header, int size, int at) {
    out->append({header, maskOf(size, at, 2), [at](const QByteArray& b) {
                     return QString::number(qint16(quint8(b[at]) | quint8(b[at + 1]) << 8));
                 }});
}

// Joins the three name parts into a display name. An empty result for three empty parts makes
// compareRuns show the record by its kind and number alone. sliced does no clipping, so bytes must
// hold the full record, which View::read provides.
QString partsName(const QByteArray& bytes, const std::array<int, 3>& parts) {
    std::array<QString, 3> p;
    for (int i = 0; i < 3; ++i)
        p[i] = namefields::shownText(QByteArrayView(bytes).sliced(parts[i], namefields::kPartWidth));
    if (p[0].isEmpty() && p[1].isEmpty() && p[2].isEmpty()) return QString();
    return officer::officerDisplayName(p[0], p[1], p[2]).trimmed();
}

QString officerName(const View& after, int n) {
    return partsName(after.read(SlotLayout::NameOffset + SlotLayout::NameSize * n, SlotLayout::NameSize),
                     officer::OfficerNameLayout::Parts);
}
// Children are numbered from 1, so child n is record n - 1 of the table.
QString childName(const View& after, int n) {
    return partsName(
        after.read(SlotLayout::ChildOffset + SlotLayout::ChildSize * (n - 1), SlotLayout::ChildSize),
        relations::ChildLayout::Parts);
}
// n is the officer's number as shown; subtracting the first custom number gives the record's index
// in the table.
QString customName(const View& after, int n) {
    const int i = n - SystemSaveLayout::FirstCustomOfficer;
    return partsName(
        after.read(SystemSaveLayout::CustomOfficerOffset + SystemSaveLayout::CustomOfficerSize * i,
                   SystemSaveLayout::CustomOfficerSize),
        newofficer::CustomOfficerLayout::Parts);
}
QString originalName(const View& after, int n) {
    using namespace newofficer::OriginalOfficerLayout;
    const QByteArray b =
        after.read(ScenarioLayout::OriginalOfficerOffset + ScenarioLayout::OriginalOfficerSize * n,
                   ScenarioLayout::OriginalOfficerSize);
    return partsName(b, Parts);
}
// The name takes 13 bytes starting at byte 1 of the record, the same bytes the item section covers
// with its name field.
QString itemName(const View& after, int n) {
    return namefields::textBeforeNul(
               after.read(ScenarioLayout::ItemOffset + ScenarioLayout::ItemSize * n, ScenarioLayout::ItemSize)
                   .mid(1, 13))
        .trimmed();
}
QString cityNameInScenario(const View& after, int c) {
    return namefields::shownText(
        after.read(ScenarioLayout::CityNameOffset + ScenarioLayout::CityNameSize * (c - 1),
                   ScenarioLayout::CityNameSize));
}

// "0 · 조조": a force by its code and the short name of its ruler in the file; "중립" for no force.
QString forceNamed(const QString& shown, const View& file) {
    // shown is the decimal text that addByte produced, so it converts back to the code without
    // loss.
    const int code = shown.toInt();
    if (code == forcerulers::RulerLayout::NoForce) return forcerulers::kNeutralText;
    // The whole officer table is read at most once for each View, and not at all when no force has
    // to be named. The cache is mutable because namers get the file as const.
    if (!file.rulersRead) {
        file.rulers = forcerulers::forceRulersOfRecords(
            file.read(SlotLayout::OfficerOffset, SlotLayout::OfficerSize * SlotLayout::OfficerCount));
        file.rulersRead = true;
    }
    // A force without a ruler in this state gives -1 and is captioned with an empty name.
    const int ruler = file.rulers.value(code, -1);
    return forcerulers::forceCaption(
        code, ruler < 0 ? QString() : 함수_장수이름만찾기_루틴(officerName(file, ruler)));
}

// 임관 as the officer panel shows it: years of service in the slot's current year.
QString appointmentNamed(const QString& shown, const View& file) {
    // Each state brings its own current year. compareRuns compares the stored bytes' values before
    // it calls this, so a new year alone does not report a change for the officers.
    const int year = quint8(file.read(SlotLayout::HeaderOffset + SlotHeaderLayout::CurrentYear, 1)[0]) +
                     SlotHeaderLayout::YearBase;
    return QString::number(officer::appointmentShown(shown.toInt(), year));
}

// "의형제 · 장수 12 유비 · 장수 13 관우", "없음": a relationship entry (its 32 bits as shown) by its kind
// and its two officers' names in the file.
QString relationNamed(const QString& shown, const View& file) {
    // Undoes the little-endian read in the relationship section: the value 0x04030201 becomes the
    // bytes 01 02 03 04 again.
    const quint32 v = shown.toUInt();
    relations::RelationshipEntry entry;
    for (int i = 0; i < relations::RelationshipLayout::EntrySize; ++i) entry.bytes[i] = quint8(v >> (8 * i));
    if (entry.isEmpty()) return QStringLiteral("없음");
    const auto officerText = [&file](int n) {
        // A number past the officer table gets no name, because its offset would lie in whatever
        // follows the name table.
        const QString name = n < SlotLayout::OfficerCount ? officerName(file, n) : QString();
        return (QStringLiteral("장수 %1 ").arg(n) + name).trimmed();
    };
    return QStringLiteral("%1 · %2 · %3")
        .arg(QString(relations::relationKindRows().value(entry.kind())).remove(u' '),
             officerText(entry.officerA()), officerText(entry.officerB()));
}

// The officer that entry i of the file's active-officer table holds: "장수 12 원소 본초"; "활동 장수 i" when
// the entry holds none.
QString activeOfficerText(const View& file, int i) {
    const qint16 n = qFromLittleEndian<qint16>(
        file.read(SlotLayout::ActiveOfficerOffset + SlotLayout::ActiveOfficerSize * i, 2).constData());
    // Without a usable officer number the entry's own index is shown, so the change can still be
    // told apart from others.
    if (n < 0 || n >= SlotLayout::OfficerCount) return QStringLiteral("활동 장수 %1").arg(i);
    return (QStringLiteral("장수 %1 ").arg(n) + officerName(file, n)).trimmed();
}

// A player slot's officer: "장수 12 원소 본초" through the active-officer table, "없음" for an empty slot.
QString playerRefNamed(const QString& shown, const View& file) {
    // The slot holds ActiveRefBase plus an index into the active-officer table. A value below the
    // base, or an index past the table, counts as no officer.
    const int ref = shown.toInt() - relations::ActiveRefBase;
    if (ref < 0 || ref >= SlotLayout::OfficerCount) return QStringLiteral("없음");
    return activeOfficerText(file, ref);
}

// A player's intimacy with each active officer that changed: "친밀도 장수 12 원소 본초 호의 12→신뢰 22".
void intimacyChanges(const QByteArray& before, const QByteArray& after, const View& beforeFile,
                     const View& afterFile, QList<FieldChange>* out, QByteArray* described) {
    using namespace relations::IntimacyLayout;
    // Names come from the later state alone, so both values of a change stand beside the same
    // officer.
    Q_UNUSED(beforeFile);
    const int at = int(SlotLayout::PlayerIntimacy);
    // Marking the whole block keeps compareRuns from listing the same changes a second time as raw
    // bytes.
    for (int i = at; i < at + Size; ++i) (*described)[i] = char(0xff);  // every bit belongs to a value
    for (int g = 0; g < Groups; ++g) {
        const QByteArrayView b = QByteArrayView(before).sliced(at + GroupBytes * g, GroupBytes),
                             a = QByteArrayView(after).sliced(at + GroupBytes * g, GroupBytes);
        // Equal bytes unpack to equal values, so an unchanged group is skipped before the costlier
        // unpacking.
        if (a == b) continue;
        const auto was = relations::unpackIntimacyGroup(b), now = relations::unpackIntimacyGroup(a);
        for (int k = 0; k < GroupValues; ++k) {
            if (was[k] == now[k]) continue;
            const auto shown = [](int v) {
                return (relations::intimacyLevelName(v) + u' ' + QString::number(v));
            };
            // Value k of group g belongs to entry GroupValues * g + k of the active-officer table,
            // which is how the packed position leads to a name.
            out->append({QStringLiteral("친밀도 ") + activeOfficerText(afterFile, GroupValues * g + k),
                         shown(was[k]), shown(now[k])});
        }
    }
}

// This function and the next two each pick one of an officer's three stored parts, so that
// addTable can probe and read the same field table against each of them.
QByteArray* officerPart(officer::OfficerRecords* r) {
    return &r->officer.bytes;
}
QByteArray* officerNamePart(officer::OfficerRecords* r) {
    return &r->name.bytes;
}
QByteArray* officerLocationPart(officer::OfficerRecords* r) {
    return &r->location.bytes;
}
template <class R>
QByteArray* wholeRecord(R* r) {
    return &r->bytes;
}

// Describes a slot save. Sections that share a kind and number are merged into one record by
// compareRuns, which is why officers, locations and names all use the same kind.
QList<Section> makeSlotSections() {
    using namespace SlotLayout;
    QList<Section> s;
    // With no fields in the list, changes in this section appear as raw bytes.
    s.append({HeaderOffset, HeaderSize, 1, 0, QStringLiteral("세이브 머리"), {}, false, {}, nullptr});
    // The table is treated as one record, so it is shown without a number.
    s.append({ActiveOfficerOffset,
              ActiveOfficerSize * OfficerCount,
              1,
              0,
              QStringLiteral("활동 장수 표"),
              {},
              false,
              {},
              nullptr});
    Section officers{OfficerOffset, OfficerSize, OfficerCount, 0, QStringLiteral("장수"), {},
                     false,         {},          officerName};
    addByte(&officers.fields, QStringLiteral("세력"), OfficerSize, officer::OfficerLayout::ForceCode);
    // last() must still be the field added just above, so the namer has to be set before anything
    // else is appended.
    officers.fields.last().named = forceNamed;
    addByte(&officers.fields, QStringLiteral("임관"), OfficerSize, officer::OfficerLayout::Appointment);
    officers.fields.last().named = appointmentNamed;
    addTable(&officers.fields, officer::officerFields(), officerPart, OfficerSize);
    s.append(officers);
    Section locations{LocationOffset, LocationSize, OfficerCount, 0, QStringLiteral("장수"), {},
                      false,          {},           officerName};
    // The shown value is bits 4 to 11 of a little-endian word: the bytes 50 01 make 0x0150,
    // shifted right by 4 gives 0x15, shown as 21.
    locations.fields.append({QStringLiteral("소재"), maskOf(LocationSize, 0, 2), [](const QByteArray& b) {
                                 return QString::number((quint8(b[0]) | quint8(b[1]) << 8) >> 4 & 0xff);
                             }});
    addTable(&locations.fields, officer::officerFields(), officerLocationPart, LocationSize);
    s.append(locations);
    Section names{NameOffset, NameSize, OfficerCount, 0, QStringLiteral("장수"), {}, false, {}, officerName};
    addNameParts(&names.fields, NameSize, officer::OfficerNameLayout::Parts);
    addTable(&names.fields, officer::officerFields(), officerNamePart, NameSize);
    s.append(names);
    // The 1 after the count makes record 0 city 1; the name tables of the scenario file count
    // cities the same way.
    Section cities{CityOffset, CitySize, CityCount, 1, QStringLiteral("도시"), {}, false, {}, nullptr};
    addTable(&cities.fields, city::cityFields(), wholeRecord<city::CityRecord>, CitySize);
    s.append(cities);
    Section forces{ForceOffset, ForceSize, ForceCount, 0,      QStringLiteral("세력 항목"),
                   {},          false,     {},         nullptr};
    addByte(&forces.fields, QStringLiteral("세력 코드"), ForceSize, ForceEntryLayout::Code);
    s.append(forces);
    Section players{PlayerOffset, PlayerSize, PlayerCount, 1, QStringLiteral("군주"), {}, false, {}, nullptr};
    // The plain number decides whether the slot changed; playerRefNamed then turns it into an
    // officer in each state.
    players.fields.append({QStringLiteral("장수"), maskOf(PlayerSize, PlayerSlotRef, PlayerSlotRefSize),
                           [](const QByteArray& b) {
                               return QString::number(
                                   qFromLittleEndian<qint16>(b.constData() + PlayerSlotRef));
                           },
                           playerRefNamed});
    // The intimacy values are not in the field list; this function reports them and marks their
    // bytes.
    players.details = intimacyChanges;
    s.append(players);
    Section owners{ItemOwnerOffset, ItemOwnerSize, ItemCount, 0, QStringLiteral("아이템"), {}, false, {},
                   nullptr};
    addSignedWord(&owners.fields, QStringLiteral("소유자"), ItemOwnerSize, 0);
    s.append(owners);
    // The eight copies of the relationship table are one table: an entry's change in every copy is one
    // change of "관계 j"; a copy that differs from the others shows its own values beside them.
    for (int k = 0; k < RelationCopies; ++k) {
        Section relation{RelationOffset + RelationCopyStride * k,
                         RelationSize,
                         ItemCount,
                         0,
                         QStringLiteral("관계"),
                         {},
                         false,
                         {},
                         nullptr};
        relation.fields.append(
            {QStringLiteral("관계"), maskOf(RelationSize, 0, RelationSize),
             [](const QByteArray& b) { return QString::number(qFromLittleEndian<quint32>(b.constData())); },
             relationNamed});
        s.append(relation);
    }
    Section children{ChildOffset, ChildSize, ChildCount, 1, QStringLiteral("자녀"), {}, false, {}, childName};
    addNameParts(&children.fields, ChildSize, relations::ChildLayout::Parts);
    addTable(&children.fields, relations::childFields(), wholeRecord<relations::ChildRecord>, ChildSize);
    s.append(children);
    // Same kind, count and first number as the section above, so a child's description and its
    // other fields end up in one entry.
    Section descriptions{ChildDescOffset, ChildDescSize, ChildCount, 1, QStringLiteral("자녀"), {}, false, {},
                         childName};
    descriptions.fields.append({QStringLiteral("설명"), maskOf(ChildDescSize, 0, ChildDescSize),
                                [](const QByteArray& b) { return namefields::shownText(b); }});
    s.append(descriptions);
    return s;
}

QList<Section> makeSystemSections() {
    using namespace SystemSaveLayout;
    // Numbering starts at FirstCustomOfficer, and customName takes the same number back off.
    Section custom{CustomOfficerOffset,
                   CustomOfficerSize,
                   CustomOfficerCount,
                   FirstCustomOfficer,
                   QStringLiteral("신장수"),
                   {},
                   false,
                   {},
                   customName};
    addNameParts(&custom.fields, CustomOfficerSize, newofficer::CustomOfficerLayout::Parts);
    addTable(&custom.fields, newofficer::customFields(), wholeRecord<newofficer::CustomOfficerRecord>,
             CustomOfficerSize);
    return {custom};
}

QList<Section> makeScenarioSections() {
    using namespace ScenarioLayout;
    Section cityNames{CityNameOffset, CityNameSize, SlotLayout::CityCount, 1, QStringLiteral("도시"), {},
                      false,          {},           cityNameInScenario};
    addText(&cityNames.fields, QStringLiteral("이름"), CityNameSize, 0, CityNameSize);
    Section items{ItemOffset, ItemSize, SlotLayout::ItemCount, 0, QStringLiteral("아이템"), {}, false,
                  {},         itemName};
    // The name is covered here as text; addTable below adds the numeric fields of the same record.
    items.fields.append({QStringLiteral("이름"), maskOf(ItemSize, 1, 13),
                         [](const QByteArray& b) { return namefields::textBeforeNul(b.mid(1, 13)); }});
    addTable(&items.fields, itemFields(), wholeRecord<ItemRecord>, ItemSize);
    // The suffix becomes part of the record's name and tells it apart in the text from an officer
    // in a slot save.
    Section originals{OriginalOfficerOffset,
                      OriginalOfficerSize,
                      OriginalOfficerCount,
                      0,
                      QStringLiteral("장수"),
                      QStringLiteral(" (시나리오)"),
                      false,
                      {},
                      originalName};
    addNameParts(&originals.fields, OriginalOfficerSize, newofficer::OriginalOfficerLayout::Parts);
    addTable(&originals.fields, newofficer::originalFields(), wholeRecord<newofficer::OriginalOfficerRecord>,
             OriginalOfficerSize);
    return {cityNames, items, originals};
}

// The records are flagged as pictures, so they are reported as different without a field or byte
// list. Large and small faces share a kind, but their suffixes keep them as two entries.
QList<Section> makePictureSections() {
    using namespace PictureLayout;
    return {{BigFaceOffset,
             BigFaceSize,
             FaceCount,
             0,
             QStringLiteral("얼굴"),
             QStringLiteral(" (큰 그림)"),
             true,
             {},
             nullptr},
            {SmallFaceOffset,
             SmallFaceSize,
             FaceCount,
             0,
             QStringLiteral("얼굴"),
             QStringLiteral(" (작은 그림)"),
             true,
             {},
             nullptr},
            {ItemPictureOffset,
             ItemPictureSize,
             ItemPictureCount,
             0,
             QStringLiteral("아이템 그림"),
             {},
             true,
             {},
             nullptr}};
}

QList<Section> makePaletteSections() {
    using namespace PictureLayout;
    // Palettes count from 0 up to and including HighestPalette, hence the + 1.
    return {
        {PaletteOffset, PaletteSize, HighestPalette + 1, 0, QStringLiteral("팔레트"), {}, true, {}, nullptr}};
}

// The tables are built together on the first call and kept, because probing the setters for masks
// is too much work to repeat for each comparison. An unknown kind gets an empty list, and all its
// changes then fall outside the records.
const QList<Section>& sectionsOf(FileKind kind) {
    static const QList<Section> slot = makeSlotSections(), system = makeSystemSections(),
                                scenario = makeScenarioSections(), pictures = makePictureSections(),
                                palettes = makePaletteSections(), none;
    switch (kind) {
        case FileKind::Slot:
            return slot;
        case FileKind::SystemSave:
            return system;
        case FileKind::Scenario:
            return scenario;
        case FileKind::PictureStore:
            return pictures;
        case FileKind::Palette:
            return palettes;
        case FileKind::Other:
            break;
    }
    return none;
}

struct Run {
    qint64 offset = 0, size = 0;
};

// The stretches where the first n bytes of a and b differ, as offsets from base.
void differingRuns(const char* a, const char* b, qint64 n, qint64 base, QList<Run>* out) {
    // Equal stretches are skipped 64 bytes at a time; bytes are compared one by one only inside a
    // chunk that differs.
    constexpr qint64 kChunk = 64;
    qint64 i = 0;
    const qint64 to = n;
    while (i < to) {
        // This n hides the parameter of the same name, whose value lives on in to.
        const qint64 n = std::min(kChunk, to - i);
        if (memcmp(a + i, b + i, size_t(n)) == 0) {
            i += n;
            continue;
        }
        for (const qint64 end = i + n; i < end; ++i) {
            if (a[i] == b[i]) continue;
            // A byte that follows the last run directly extends it, across chunks as well:
            // differences at 63 and 64 first give a run of one byte at 63, then grow it to two.
            if (!out->isEmpty() && out->last().offset + out->last().size == base + i)
                ++out->last().size;
            else
                out->append({base + i, 1});
        }
    }
}

// The records runs touch (section, record), in file order of their first changed byte, and the stretches
// outside every record.
void touchedRecords(const QList<Section>& sections, const QList<Run>& runs, QList<QPair<int, int>>* touched,
                    QList<Run>* outside) {
    // Holds the records already listed, since several runs may fall into one record.
    QSet<qint64> seen;
    for (const Run& run : runs) {
        qint64 pos = run.offset;
        const qint64 end = run.offset + run.size;
        // A run may cross records and gaps, so it is cut at their borders. With records of 10
        // bytes from offset 100, a run of 20 bytes at 105 touches record 0, goes on at 110 to
        // record 1 and at 120 to record 2, and ends at 125.
        while (pos < end) {
            int hit = -1;
            // For a position outside the sections this becomes the nearest section start ahead, or
            // the end of the run if none comes first.
            qint64 next = end;
            for (int s = 0; s < sections.size(); ++s) {
                const Section& sec = sections[s];
                const qint64 secEnd = sec.offset + sec.size * sec.count;
                if (pos >= sec.offset && pos < secEnd) {
                    hit = s;
                    break;
                }
                if (sec.offset > pos) next = std::min(next, sec.offset);
            }
            if (hit < 0) {
                outside->append({pos, next - pos});
                pos = next;
                continue;
            }
            const Section& sec = sections[hit];
            const int r = int((pos - sec.offset) / sec.size);
            // The section goes into the upper 32 bits and the record into the lower, so no two
            // pairs share a key.
            const qint64 key = qint64(hit) << 32 | r;
            if (!seen.contains(key)) {
                seen.insert(key);
                touched->append({hit, r});
            }
            pos = std::min(end, sec.offset + sec.size * (r + 1));
        }
    }
}

// The name of the thing a record belongs to: "장수 12", "얼굴 3 (큰 그림)"; an officer's three records share
// it.
QString entityOf(const Section& sec, int r) {
    // Cities start at 1, so their record 0 is number 1. A section with a single record carries no
    // number. compareRuns merges records by this text, so changing it changes what is merged.
    const int number = sec.first + r;
    return (sec.count == 1 ? sec.kind : sec.kind + QLatin1Char(' ') + QString::number(number)) + sec.suffix;
}

// Builds one RecordChange for each entity the runs touch, in the order of first touch, and adds
// one unnamed entry at the end for the bytes outside the records. Both views must describe the
// same file in its two states.
QList<RecordChange> compareRuns(FileKind kind, const QList<Run>& runs, const View& before,
                                const View& after) {
    const QList<Section>& sections = sectionsOf(kind);
    QList<QPair<int, int>> touched;
    QList<Run> outsideRuns;
    touchedRecords(sections, runs, &touched, &outsideRuns);
    QList<ByteChange> outside;
    for (const Run& o : outsideRuns)
        outside.append({o.offset, before.read(o.offset, o.size), after.read(o.offset, o.size)});
    QList<RecordChange> out;
    // Maps an entity to its index in out. An index stays valid when out grows, where a pointer
    // might not.
    QHash<QString, qsizetype> byEntity;
    for (const auto& [s, r] : touched) {
        const Section& sec = sections[s];
        const int number = sec.first + r;
        const QString entity = entityOf(sec, r);
        qsizetype at = byEntity.value(entity, -1);
        if (at < 0) {
            at = out.size();
            byEntity.insert(entity, at);
            RecordChange change;
            // The name is read from the later state, so a renamed record appears under its new
            // name.
            const QString name = sec.name ? sec.name(after, number) : QString();
            change.name = name.isEmpty() ? entity : entity + QLatin1Char(' ') + name;
            out.append(change);
        }
        // Taken after the append above, which may move the list's elements; it is used only until
        // the next turn of the loop.
        RecordChange& change = out[at];
        if (sec.picture) {
            change.picture = true;
            continue;
        }
        const qint64 offset = sec.offset + sec.size * r;
        const QByteArray b = before.read(offset, sec.size), a = after.read(offset, sec.size);
        QByteArray described(int(sec.size), '\0');
        for (const FieldView& f : sec.fields) {
            // Marked before the comparison, so a field's bits count as described even when its
            // shown value is the same.
            for (int i = 0; i < described.size(); ++i) described[i] = char(described[i] | f.mask[i]);
            QString was = f.show(b), now = f.show(a);
            // The plain values are compared before any naming. Otherwise a new ruler or a new year
            // would show up as a change in each officer who refers to it.
            if (was == now) continue;
            if (f.named) {
                // Bits the name does not read (a relationship's kept byte) leave the numbers to tell.
                const QString wasNamed = f.named(was, before), nowNamed = f.named(now, after);
                if (wasNamed != nowNamed) {
                    was = wasNamed;
                    now = nowNamed;
                }
            }
            const FieldChange field{f.header, was, now};
            // The same change can arrive from several sections, as with the copies of the
            // relationship table; equal header and values are listed once, while a differing copy
            // adds its own line.
            const bool listed =
                std::any_of(change.fields.begin(), change.fields.end(), [&field](const FieldChange& c) {
                    return c.header == field.header && c.before == field.before && c.after == field.after;
                });
            if (!listed) change.fields.append(field);
        }
        // Has to run before the byte loop below, which relies on the bits it marks.
        if (sec.details) sec.details(b, a, before, after, &change.fields, &described);
        for (int i = 0; i < described.size(); ++i) {
            // Keeps a byte only if an undescribed bit changed. With 12 before, 34 after and f0
            // described, the XOR is 26 and 06 remains, so the byte is listed; with ff described
            // nothing remains.
            if (((b[i] ^ a[i]) & ~described[i]) == 0) continue;
            ByteChange* last = change.bytes.isEmpty() ? nullptr : &change.bytes.last();
            // A byte directly after the last listed one joins it, so neighbouring changes form one
            // range. The pointer is fetched anew for each byte because append may move the
            // elements.
            if (last && last->offset + last->before.size() == offset + i) {
                last->before.append(b[i]);
                last->after.append(a[i]);
            } else {
                change.bytes.append({offset + i, QByteArray(1, b[i]), QByteArray(1, a[i])});
            }
        }
    }
    // A record whose changed bits a field covers without changing its shown value has nothing to show.
    out.removeIf([](const RecordChange& c) { return !c.picture && c.fields.isEmpty() && c.bytes.isEmpty(); });
    // The empty name marks this entry; recordLine puts a fixed label in its place.
    if (!outside.isEmpty()) out.append(RecordChange{QString(), {}, outside, false});
    return out;
}

// Shows at most the first 16 bytes; for 20 bytes the text ends with the total, "… (20바이트)".
QString hexBytes(const QByteArray& bytes) {
    constexpr int kShown = 16;
    QString text = QString::fromLatin1(bytes.left(kShown).toHex(' '));
    if (bytes.size() > kShown) text += QStringLiteral(" … (%1바이트)").arg(bytes.size());
    return text;
}

}  // namespace

// Looks at the file name alone, in lower case, so neither the folder nor the letter case matters.
FileKind fileKind(const QString& fileName) {
    const QString name = QFileInfo(fileName).fileName().toLower();
    if (name == QStringLiteral("svd_sys.sav")) return FileKind::SystemSave;
    // Matches svd_00.sav to svd_08.sav: 5 characters, a digit and 4 more make 10. The length is
    // tested first, so name[5] exists when it is read.
    if (name.size() == 10 && name.startsWith(QStringLiteral("svd_0")) &&
        name.endsWith(QStringLiteral(".sav")) && name[5] >= QLatin1Char('0') && name[5] <= QLatin1Char('8'))
        return FileKind::Slot;
    if (name == QStringLiteral("d_sce.t8")) return FileKind::Scenario;
    if (name == QStringLiteral("g_maindy.t8")) return FileKind::PictureStore;
    if (name == QStringLiteral("p_main.t8")) return FileKind::Palette;
    return FileKind::Other;
}

QList<RecordChange> compareFiles(const QString& fileName, const QByteArray& before, const QByteArray& after) {
    QList<Run> runs;
    const qint64 common = std::min(before.size(), after.size());
    differingRuns(before.constData(), after.constData(), common, 0, &runs);
    const qint64 longer = std::max(before.size(), after.size());
    // The tail that one file has beyond the other counts as one run. With 100 and 120 bytes it is
    // 20 bytes at offset 100, and the shorter file reads as zeros there.
    if (longer > common) runs.append({common, longer - common});
    // Without stretches each View reads its own whole file.
    const View b{before, nullptr, false, {}, false}, a{after, nullptr, true, {}, false};
    return compareRuns(fileKind(fileName), runs, b, a);
}

namespace {
QList<Run> stretchRuns(const QList<Stretch>& stretches) {
    QList<Run> runs;
    for (const Stretch& s : stretches) {
        const qint64 n = std::min(s.before.size(), s.after.size());
        differingRuns(s.before.constData(), s.after.constData(), n, s.offset, &runs);
    }
    // Stretches may come in any order, but touchedRecords lists records in the order of the runs
    // it gets, so they are sorted by file offset.
    std::sort(runs.begin(), runs.end(), [](const Run& x, const Run& y) { return x.offset < y.offset; });
    return runs;
}
}  // namespace

// Both views read the same surrounding bytes and differ only in the side of the stretches laid
// over them. With an empty around, bytes outside the stretches read as zero in both states: they
// add no differences, but names and values that depend on them are made from zeros.
QList<RecordChange> compareStretches(const QString& fileName, const QList<Stretch>& stretches,
                                     const QByteArray& around) {
    const View b{around, &stretches, false, {}, false}, a{around, &stretches, true, {}, false};
    return compareRuns(fileKind(fileName), stretchRuns(stretches), b, a);
}

// Counts entities as compareRuns merges them, with everything outside the records as one. No field
// is read, so no surrounding bytes are needed; the count can exceed the entries of
// compareStretches, which drops records with nothing to show.
int touchedRecordCount(const QString& fileName, const QList<Stretch>& stretches) {
    const QList<Section>& sections = sectionsOf(fileKind(fileName));
    QList<QPair<int, int>> touched;
    QList<Run> outside;
    touchedRecords(sections, stretchRuns(stretches), &touched, &outside);
    QSet<QString> entities;
    for (const auto& [s, r] : touched) entities.insert(entityOf(sections[s], r));
    return int(entities.size()) + (outside.isEmpty() ? 0 : 1);
}

QString changeText(const RecordChange& change) {
    QStringList parts;
    // Header and values go in with one arg call, so a percent sign followed by a digit inside a
    // name is not taken for a placeholder.
    for (const FieldChange& f : change.fields)
        parts << QStringLiteral("%1 %2→%3").arg(f.header, f.before, f.after);
    // A single byte is shown by its offset, a longer range by its first and last offset: 3 bytes
    // at 40 read 40..42. The closing arg call fills the two placeholders that either form leaves
    // for the bytes.
    for (const ByteChange& b : change.bytes)
        parts << (b.before.size() == 1 ? QStringLiteral("바이트 %1: %2→%3").arg(b.offset)
                                       : QStringLiteral("바이트 %1..%2: %3→%4")
                                             .arg(b.offset)
                                             .arg(b.offset + std::max(b.before.size(), b.after.size()) - 1))
                     .arg(hexBytes(b.before), hexBytes(b.after));
    if (change.picture) parts << QStringLiteral("그림이 다릅니다");
    return parts.join(QStringLiteral(", "));
}

QString recordLine(const RecordChange& change) {
    const QString name = change.name.isEmpty() ? QStringLiteral("기록 밖의 바이트") : change.name;
    return name + QStringLiteral(" · ") + changeText(change);
}

}  // namespace history
