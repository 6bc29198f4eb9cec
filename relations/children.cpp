/*
 * Translates the children of a save slot between raw record bytes and the values an editor tab
 * shows. readChildren fills a Children, childValues draws one child's values from it,
 * applyChildValues checks edited values and puts them back, and childrenPatches turns the whole
 * set into the writes of a save. Nothing here writes the file itself. The setters patch single
 * fields inside the bytes as read, so whatever they do not cover goes back unchanged.
 */
#include "relations/children.h"

#include <QtEndian>
#include <utility>

#include "gamefiles/bits.h"
#include "gamefiles/field_checks.h"
#include "gamefiles/name_tables.h"
#include "gamefiles/sections.h"

using namespace gamefiles;

namespace relations {

using namespace ChildLayout;

QString ChildRecord::namePart(int part) const {
    // Parts count from 1 while the offset array counts from 0: part 2 starts at byte 5.
    return namefields::shownText(QByteArrayView(bytes).sliced(Parts[part - 1], namefields::kPartWidth));
}

bool ChildRecord::setNames(const std::array<QString, 3>& parts, QString* refused) {
    return namefields::patchNames(&bytes, Parts, FullName, parts, refused);
}

QString ChildRecord::listName() const {
    return composeRecordName(bytes, NameLayout::Custom);
}

qint16 ChildRecord::face() const {
    // The low byte comes first: bytes 44 and 1 give face 300, whatever the machine's own byte
    // order.
    return qFromLittleEndian<qint16>(bytes.constData() + Face);
}
bool ChildRecord::male() const {
    return getBits(quint8(bytes.at(Sex)), SexBit, 1) == 1;
}
void ChildRecord::setMale(bool male) {
    bytes[Sex] = char(setBits(quint8(bytes.at(Sex)), SexBit, 1, male ? 1 : 0));
}

QString ChildDescription::text() const {
    return namefields::textBeforeNul(bytes);
}

bool ChildDescription::setText(const QString& text) {
    // Bytes behind the NUL are not part of the text; encoding an unedited description again would
    // replace them with fill.
    if (text == this->text()) return true;
    QByteArray field;
    // Encoded into a separate array, so a refused text leaves the stored bytes alone.
    if (!namefields::encodeEndedText(text, DescriptionSize, &field)) return false;
    bytes = field;
    return true;
}

const std::array<QString, kChildAbilityCount> kChildAbilityNames{
    QStringLiteral("무력"), QStringLiteral("지력"), QStringLiteral("정치력"), QStringLiteral("매력")};

namespace {
// A field's getter receives only the record, so each ability index needs a function of its own.
template <int I>
qint64 ability(const ChildRecord& r) {
    return r.ability(I);
}
template <int I>
void setAbility(ChildRecord* r, qint64 v) {
    // The record keeps just the low byte, so 300 would be stored as 44; the range has to be
    // checked before this is called.
    r->setAbility(I, int(v));
}
// Expands to one field per index in rising order. childValues and applyChildValues rely on row i
// being ability i.
template <int... I>
QList<ChildField> makeFields(std::integer_sequence<int, I...>) {
    const char* keys[kChildAbilityCount] = {"strength", "intelligence", "politics", "charm"};
    return {ChildField{keys[I], kChildAbilityNames[I], ability<I>, setAbility<I>,
                       fields::Ranges::UnsignedByte, kChildAbilityMax, kChildAbilityMax}...};
}
}  // namespace

const QList<ChildField>& childFields() {
    static const QList<ChildField> table = makeFields(std::make_integer_sequence<int, kChildAbilityCount>());
    return table;
}

bool readChildren(const recordio::Source& slotFile, Children* children, QString* error) {
    QList<QByteArray> records, descriptions;
    // Both sections are read into local lists first, so children is touched only when both reads
    // succeeded.
    if (!recordio::readRecords(slotFile, SlotLayout::ChildOffset, SlotLayout::ChildSize, Count, &records,
                               error) ||
        !recordio::readRecords(slotFile, SlotLayout::ChildDescOffset, SlotLayout::ChildDescSize, Count,
                               &descriptions, error))
        return false;
    for (int i = 0; i < Count; ++i) {
        children->records[i].bytes = records[i];
        children->descriptions[i].bytes = descriptions[i];
    }
    return true;
}

QList<ChildListEntry> childList(const Children& children) {
    QList<ChildListEntry> rows;
    for (int i = 0; i < Count; ++i) {
        const QString name = children.records[i].listName();
        // The record index travels with the name: if only records 0 and 2 are named, row 1 stands
        // for record 2.
        if (!name.isEmpty()) rows.append({name, i});
    }
    return rows;
}

ChildValues childValues(const Children& children, int record, int curYear) {
    // An index outside 0..15 yields default values, with empty names and readOnly false.
    if (record < 0 || record >= Count) return {};
    const ChildRecord& r = children.records[record];
    ChildValues v;
    for (int p = 0; p < 3; ++p) v.nameParts[p] = r.namePart(p + 1);
    // Birth byte 100 in year 205 means born in 200, so the age is 205 - 200 + 1 = 6.
    v.age = childAge(r.birthCode(), curYear);
    v.male = r.male();
    for (int i = 0; i < kChildAbilityCount; ++i)
        v.abilities[i] = int(childFields()[i].boxed(childFields()[i].get(r)));
    v.description = children.descriptions[record].text();
    v.readOnly = childIsReadOnly(v.age);
    v.face = r.face();
    return v;
}

// Works on copies of the record and description and puts both back only after the last check, so a
// refusal changes nothing. Whether the child is read-only is judged by the stored birth byte, not
// by v.age. A record index out of range returns false without a message.
bool applyChildValues(const ChildValues& v, int curYear, int record, Children* children, QString* error) {
    if (record < 0 || record >= Count) return false;
    ChildRecord r = children->records[record];
    // A grown-up child's fields cannot be edited (the age box even shows 14 for him): nothing is taken.
    if (childIsReadOnly(childAge(r.birthCode(), curYear))) return true;

    if (v.age < 0 || v.age > kChildAgeMax) {
        if (error) *error = fieldchecks::outOfRangeMessage(QStringLiteral("나이"), 0, kChildAgeMax);
        return false;
    }
    // Age 5 in year 205 gives 205 - 100 - 5 + 1 = 101. Age 14 first fits in year 113, where the
    // result is 0; in 112 it is -1.
    const int birth = childBirthCode(v.age, curYear);
    // setBirthCode keeps only the low byte, so an unchecked -1 would be stored as 255, a birth
    // year of 355.
    if (birth < 0 || birth > 255) {
        if (error)
            *error = QStringLiteral(
                         "현재 연도(%1년)에서는 나이 %2을(를) 저장할 수 없습니다.\n저장하지 않았습니다.")
                         .arg(curYear)
                         .arg(v.age);
        return false;
    }
    for (int i = 0; i < kChildAbilityCount; ++i)
        if (!childFields()[i].store(&r, v.abilities[i], error)) return false;
    QString refused;
    if (!r.setNames(v.nameParts, &refused)) {
        if (error) *error = namefields::unstorableTextMessage(QStringLiteral("이름"), refused);
        return false;
    }
    ChildDescription d = children->descriptions[record];
    if (!d.setText(v.description)) {
        if (error) *error = namefields::unstorableTextMessage(QStringLiteral("설명"), v.description);
        return false;
    }

    // Neither of these setters can fail, so they may follow the last refusal.
    r.setBirthCode(birth);
    r.setMale(v.male);
    children->records[record] = r;
    children->descriptions[record] = d;
    return true;
}

namespace {
// The sixteen records and the sixteen descriptions, each laid one after another as the file holds them.
std::pair<QByteArray, QByteArray> childSections(const Children& children) {
    QByteArray records, descriptions;
    records.reserve(SlotLayout::ChildSize * Count);
    descriptions.reserve(SlotLayout::ChildDescSize * Count);
    for (int i = 0; i < Count; ++i) {
        records += children.records[i].bytes;
        descriptions += children.descriptions[i].bytes;
    }
    return {records, descriptions};
}
}  // namespace

QList<recordio::Patch> childrenPatches(const Children& children, const Children* read) {
    const auto [records, descriptions] = childSections(children);
    // Two patches because the sections do not touch: the records end at 181346 + 2368 = 183714 and
    // the descriptions start at 183730. Their order matters, as the expected bytes below are
    // assigned by index.
    QList<recordio::Patch> patches{{SlotLayout::ChildOffset, records},
                                   {SlotLayout::ChildDescOffset, descriptions}};
    // read must be a copy kept from before the edits; passing the edited children would make the
    // expected bytes differ from the file.
    if (read) {
        const auto [recordsRead, descriptionsRead] = childSections(*read);
        patches[0].expected = recordsRead;
        patches[1].expected = descriptionsRead;
    }
    return patches;
}

}  // namespace relations
