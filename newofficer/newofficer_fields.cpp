/*
 * Builds the two tables that describe the number fields of a custom and an original officer: key,
 * caption, getter, setter, stored range and box limits. Templates supply the accessors and rows
 * that both record types share. makeCustom and makeOriginal append the rows in the order of
 * CustomFieldId and OriginalFieldId, because the loads, the saves and the dialog pick rows by
 * those indexes. Each table is built on the first call and the same one is returned afterwards.
 */
#include "newofficer/newofficer_fields.h"

#include <utility>

using namespace gamefiles;
using gamefiles::fields::Range;

namespace newofficer {

namespace {
// The dialog's boxes: abilities and experience stop at 100, the birth year at 255.
constexpr int kAbilityBox = 100, kExperienceBox = 100, kBirthBox = 255;

// The ability index is a template argument, so each ability gets a plain function of its own and a
// table row needs no captured index.
template <class R, int I>
qint64 ability(const R& r) {
    return r.ability(I);
}
template <class R, int I>
void setAbility(R* r, qint64 v) {
    r->setAbility(I, int(v));
}
template <int I>
qint64 experience(const CustomOfficerRecord& r) {
    return r.experience(I);
}
template <int I>
void setExperience(CustomOfficerRecord* r, qint64 v) {
    r->setExperience(I, int(v));
}

template <class R>
fields::Field<R> faceField() {
    return {"face", QStringLiteral("얼굴"), [](const R& r) -> qint64 { return r.face(); },
            [](R* r, qint64 v) { r->setFace(qint16(v)); }, Range{0, kHighestFace}};
}

// The four ability rows, each over the byte it reads.
template <class R, int... I>
void addAbilities(QList<fields::Field<R>>* t, std::integer_sequence<int, I...>) {
    (t->append({"", kAbilityNames[I], ability<R, I>, setAbility<R, I>, fields::Ranges::UnsignedByte,
                kAbilityBox, kAbilityBox}),
     ...);
}
template <int... I>
void addExperience(QList<CustomField>* t, std::integer_sequence<int, I...>) {
    (t->append({"", kExperienceNames[I], experience<I>, setExperience<I>, fields::Ranges::UnsignedByte,
                kExperienceBox, kExperienceBox}),
     ...);
}

// The keys of the ability and experience rows, by ability.
constexpr const char* kAbilityKeys[kAbilityCount] = {"strength", "intelligence", "politics", "charm"};
constexpr const char* kExperienceKeys[kAbilityCount] = {"strength_exp", "intelligence_exp", "politics_exp",
                                                        "charm_exp"};

QList<CustomField> makeCustom() {
    QList<CustomField> t;
    addAbilities(&t, std::make_integer_sequence<int, kAbilityCount>());
    addExperience(&t, std::make_integer_sequence<int, kAbilityCount>());
    // addAbilities and addExperience append their rows with an empty key, so the keys are filled
    // in here by index; rows 0..3 and 4..7 must already exist.
    for (int i = 0; i < kAbilityCount; ++i) {
        t[CustomFieldId::Ability1 + i].key = kAbilityKeys[i];
        t[CustomFieldId::Experience1 + i].key = kExperienceKeys[i];
    }
    // Year 190 is stored as code 90. The byte can hold years 100..355 but the box stops at 255, so
    // code 200 (year 300) fits the record and not the box.
    constexpr int kBase = CustomOfficerLayout::BirthBase;
    t.append({"birth_year", QStringLiteral("출생"),
              [](const CustomOfficerRecord& r) -> qint64 { return r.birthCode() + kBase; },
              [](CustomOfficerRecord* r, qint64 v) { r->setBirthCode(int(v - kBase)); },
              Range{kBase, kBase + 255}, kBirthBox, kBirthBox});
    t.append(faceField<CustomOfficerRecord>());
    Q_ASSERT(t.size() == CustomFieldId::Count);
    return t;
}

QList<OriginalField> makeOriginal() {
    QList<OriginalField> t;
    addAbilities(&t, std::make_integer_sequence<int, kAbilityCount>());
    for (int i = 0; i < kAbilityCount; ++i) t[OriginalFieldId::Ability1 + i].key = kAbilityKeys[i];
    // This record takes the year itself, with no base subtracted.
    t.append({"birth_year", QStringLiteral("출생"),
              [](const OriginalOfficerRecord& r) -> qint64 { return r.birthYear(); },
              [](OriginalOfficerRecord* r, qint64 v) { r->setBirthYear(int(v)); },
              fields::Ranges::UnsignedWord, kBirthBox, kBirthBox});
    t.append(faceField<OriginalOfficerRecord>());
    Q_ASSERT(t.size() == OriginalFieldId::Count);
    return t;
}
}  // namespace

const QList<CustomField>& customFields() {
    static const QList<CustomField> table = makeCustom();
    return table;
}

const QList<OriginalField>& originalFields() {
    static const QList<OriginalField> table = makeOriginal();
    return table;
}

}  // namespace newofficer
