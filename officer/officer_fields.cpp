/*
 * Builds the table of the officer's number fields, in which a row ties a key and a header to a
 * getter, a setter, the range that may be stored and the limit of the box. The byte and word
 * accessors take the record offset as a template argument, which makes them plain functions that a
 * row can hold. Rows are found by position, so the appends must follow the order of
 * OfficerFieldId.
 */
#include "officer/officer_fields.h"

#include <utility>

using namespace gamefiles;
using gamefiles::fields::Range;

namespace officer {

namespace {
using namespace OfficerLayout;

template <int Offset>
qint64 getByte(const OfficerRecords& r) {
    return r.officer.byte(Offset);
}
template <int Offset>
void setByte(OfficerRecords* r, qint64 v) {
    r->officer.setByte(Offset, int(v));
}
template <int Offset>
qint64 getWord(const OfficerRecords& r) {
    return r.officer.word(Offset);
}
template <int Offset>
void setWord(OfficerRecords* r, qint64 v) {
    // The cast keeps the low 16 bits and checks nothing: 65536 would be stored as 0, so the range
    // must be applied before this call.
    r->officer.setWord(Offset, quint16(v));
}

// A field of one byte of the officer record at Offset.
template <int Offset>
OfficerField byteField(const char* key, const QString& header, qint64 boxLimit, bool batch) {
    // The box limit is passed twice, as limit and as replacement: with a limit of 100, a stored
    // 120 shows as 100.
    return {key,      header, getByte<Offset>, setByte<Offset>, fields::Ranges::UnsignedByte, boxLimit,
            boxLimit, batch};
}
template <int Offset>
OfficerField wordField(const char* key, const QString& header, bool batch) {
    return {key, header, getWord<Offset>, setWord<Offset>, fields::Ranges::UnsignedWord, 65535, 65535, batch};
}

// The ability and experience rows, one per ability.
template <int... I>
void addAbilities(QList<OfficerField>* t, std::integer_sequence<int, I...>) {
    const char* abilityKeys[kAbilityCount] = {"strength", "intelligence", "politics", "charm"};
    const char* experienceKeys[kAbilityCount] = {"strength_exp", "intelligence_exp", "politics_exp",
                                                 "charm_exp"};
    // Two separate folds put the four abilities in rows 1 to 4 and the experiences in rows 5 to 8.
    // A single fold would alternate them, and row 5, Experience1, would hold the third ability.
    constexpr int kAbilityBox = 100, kExperienceBox = 100;
    (t->append(byteField<Abilities + I>(abilityKeys[I], kAbilityCaptions[I], kAbilityBox, true)), ...);
    (t->append(byteField<Experience + I>(experienceKeys[I], kExperienceNames[I], kExperienceBox, true)), ...);
}

QList<OfficerField> makeFields() {
    QList<OfficerField> t;
    t.append({"face", QStringLiteral("얼굴"), [](const OfficerRecords& r) -> qint64 { return r.name.face(); },
              [](OfficerRecords* r, qint64 v) { r->name.setFace(qint16(v)); }, Range{0, kHighestFace},
              fields::kNoBoxLimit, fields::kNoBoxLimit, true});
    addAbilities(&t, std::make_integer_sequence<int, kAbilityCount>());
    t.append(byteField<Loyalty>("loyalty", QStringLiteral("충성"), 100, true));
    t.append(byteField<ActionPoints>("action_points", QStringLiteral("행동력"), 200, false));
    t.append(byteField<Stipend>("stipend", QStringLiteral("봉록"), 255, false));
    t.append(wordField<Merit>("merit", QStringLiteral("공적"), true));
    t.append(wordField<Fame>("fame", QStringLiteral("명성"), true));
    // Above 10000 the box shows 9999: the limit itself may be typed, the replacement is one less.
    t.append({"money", QStringLiteral("소지금"),
              [](const OfficerRecords& r) -> qint64 { return r.officer.money(); },
              [](OfficerRecords* r, qint64 v) { r->officer.setMoney(qint16(v)); }, fields::Ranges::SignedWord,
              10000, 9999, true});
    // The name record keeps the year as its distance from this base, so code 10 means base + 10.
    // The box limit of 255 is compared with the year, not with the code.
    constexpr int kBirthBase = OfficerNameLayout::BirthBase;
    t.append({"birth_year", QStringLiteral("출생"),
              [](const OfficerRecords& r) -> qint64 { return r.name.birthCode() + kBirthBase; },
              [](OfficerRecords* r, qint64 v) { r->name.setBirthCode(int(v - kBirthBase)); },
              Range{kBirthBase, kBirthBase + 255}, 255, 255, true});
    // Checks the number of rows and not their order: two swapped rows would pass.
    Q_ASSERT(t.size() == OfficerFieldId::Count);
    return t;
}
}  // namespace

const QList<OfficerField>& officerFields() {
    static const QList<OfficerField> table = makeFields();
    return table;
}

}  // namespace officer
