/*
 * Moves officers between the game's files and the dialog's Values: a record is found by officer
 * number, read into a working copy and turned into values, and a save puts the values back and
 * writes the record. WorkingRecords keeps one custom and one original record, each tagged with the
 * officer it belongs to. A load replaces the copy of its family. A save edits a local copy, and
 * the working copy and the name table change only after the write has succeeded.
 */
#include "newofficer/newofficer_io.h"

#include <QList>

#include "gamefiles/field_checks.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/name_tables.h"
#include "gamefiles/record_io.h"
#include "gamefiles/sections.h"
#include "newofficer/newofficer_fields.h"

using namespace gamefiles;

namespace newofficer {

namespace {
using fieldchecks::Check;

// The dialog's values of the number fields of each table, in the table's order.
std::array<qint64, CustomFieldId::Count> customNumbers(const Values& v) {
    // The indexes must match the rows of customFields(), since storeNumbers pairs number f with
    // row f. A row added there without a line here would be stored as 0.
    std::array<qint64, CustomFieldId::Count> n{};
    for (int i = 0; i < kAbilityCount; ++i) {
        n[CustomFieldId::Ability1 + i] = v.abilities[i];
        n[CustomFieldId::Experience1 + i] = v.experience[i];
    }
    n[CustomFieldId::BirthYear] = v.birthYear;
    n[CustomFieldId::Face] = v.face;
    return n;
}
std::array<qint64, OriginalFieldId::Count> originalNumbers(const Values& v) {
    std::array<qint64, OriginalFieldId::Count> n{};
    for (int i = 0; i < kAbilityCount; ++i) n[OriginalFieldId::Ability1 + i] = v.abilities[i];
    n[OriginalFieldId::BirthYear] = v.birthYear;
    n[OriginalFieldId::Face] = v.face;
    return n;
}

// Stores every number field of the table, refusing (record untouched) the first that does not fit; then
// checks the choices both families share.
template <class R, size_t N>
bool storeNumbers(const QList<gamefiles::fields::Field<R>>& table, const std::array<qint64, N>& numbers,
                  const Values& v, int highestLevel, R* record, QString* error) {
    // All stores go to this copy, so a refusal at a later field does not leave the earlier ones in
    // the caller's record.
    R r = *record;
    for (size_t f = 0; f < N; ++f)
        if (!table[qsizetype(f)].store(&r, numbers[f], error)) return false;
    // Sex and tactic levels have no table row, so their ranges are checked here, before the
    // callers hand them to setters that report no failure. In a custom record level 8 becomes
    // nibble 15; a level 9 would need 16, which a nibble cannot hold.
    QList<Check> checks;
    checks.append({QStringLiteral("성별"), v.sexRow, 0, 1});
    for (int k = 0; k < kTacticCount; ++k)
        checks.append({QStringLiteral("%1 전법 레벨").arg(kTacticNames[k]), v.tactics[k], 0, highestLevel});
    if (!fieldchecks::checkAll(checks, error)) return false;
    *record = r;
    return true;
}

QString separatorMessage() {
    return QStringLiteral("구분선(%1)은 장수가 아니므로 저장할 수 없습니다.").arg(kSeparatorName);
}

QString wrongOfficerMessage(int n) {
    return QStringLiteral("%1번 장수는 이 목록에서 저장할 수 없습니다.").arg(n);
}

QString customPath(const QString& folder) {
    return gamefolder::filePath(folder, gamefolder::kSystemSave);
}
QString originalPath(const QString& folder) {
    return gamefolder::filePath(folder, gamefolder::kScenario);
}
}  // namespace

// The loads and saves ask this before they compute an offset, because customOffset and
// originalOffset do not check the number themselves.
Family familyOf(int officer) {
    if (officer >= 0 && officer <= kLastOriginal) return Family::Original;
    if (officer == kFirstSeparator || officer == kSecondSeparator) return Family::Separator;
    if (officer >= kFirstCustom && officer <= kLastCustom) return Family::Custom;
    return Family::None;
}

// Officer 662 is record 2, at 24 + 148 * 2 = 320.
qint64 customOffset(int officer) {
    return SystemSaveLayout::CustomOfficerOffset +
           SystemSaveLayout::CustomOfficerSize * (officer - SystemSaveLayout::FirstCustomOfficer);
}

qint64 originalOffset(int officer) {
    return ScenarioLayout::OriginalOfficerOffset + ScenarioLayout::OriginalOfficerSize * officer;
}

// Abilities, experience and birth year pass through boxed(), which applies the box limits; face,
// sex, specialties and tactics are taken as the record gives them. Birth code 200 means year 300
// and is shown as 255, and saving that value stores code 155.
Values customValues(const CustomOfficerRecord& r) {
    const QList<CustomField>& t = customFields();
    Values v;
    for (int p = 0; p < 3; ++p) v.nameParts[p] = r.namePart(p + 1);
    for (int i = 0; i < kAbilityCount; ++i) {
        const CustomField& a = t[CustomFieldId::Ability1 + i];
        const CustomField& e = t[CustomFieldId::Experience1 + i];
        v.abilities[i] = int(a.boxed(a.get(r)));
        v.experience[i] = int(e.boxed(e.get(r)));
    }
    const CustomField& birth = t[CustomFieldId::BirthYear];
    v.birthYear = int(birth.boxed(birth.get(r)));
    v.sexRow = r.sex();
    v.face = r.face();
    for (int f = 0; f < kSpecialtyCount; ++f) v.specialties[f] = r.specialty(f);
    for (int k = 0; k < kTacticCount; ++k) v.tactics[k] = r.tacticLevel(k);
    return v;
}

// This record has no experience, so v.experience keeps its default; applyOriginalValues does not
// write it either, as originalFields() has no row for it.
Values originalValues(const OriginalOfficerRecord& r) {
    const QList<OriginalField>& t = originalFields();
    Values v;
    for (int p = 0; p < 3; ++p) v.nameParts[p] = r.namePart(p + 1);
    for (int i = 0; i < kAbilityCount; ++i) {
        const OriginalField& a = t[OriginalFieldId::Ability1 + i];
        v.abilities[i] = int(a.boxed(a.get(r)));
    }
    const OriginalField& birth = t[OriginalFieldId::BirthYear];
    v.birthYear = int(birth.boxed(birth.get(r)));
    v.sexRow = r.sex();
    v.face = r.face();
    for (int f = 0; f < kSpecialtyCount; ++f) v.specialties[f] = r.specialty(f);
    for (int k = 0; k < kTacticCount; ++k) v.tactics[k] = r.tacticLevel(k);
    return v;
}

Values separatorValues() {
    return Values{};
}

// Everything that can be refused comes first: numbers, sex and levels, then the names. The setters
// after that cannot fail, and *record is assigned last, so a false return leaves it as it was.
bool applyCustomValues(const Values& v, CustomOfficerRecord* record, QString* error) {
    CustomOfficerRecord r = *record;
    if (!storeNumbers(customFields(), customNumbers(v), v, CustomOfficerLayout::HighestLevel, &r, error) ||
        !r.setNames(v.nameParts, error))
        return false;
    r.setSex(v.sexRow);
    r.setSpecialties(v.specialties);
    r.setTacticLevels(v.tactics);
    *record = r;
    return true;
}

bool applyOriginalValues(const Values& v, OriginalOfficerRecord* record, QString* error) {
    OriginalOfficerRecord r = *record;
    if (!storeNumbers(originalFields(), originalNumbers(v), v, OriginalOfficerLayout::HighestLevel, &r,
                      error) ||
        !r.setNames(v.nameParts, error))
        return false;
    r.setSex(v.sexRow);
    r.setSpecialties(v.specialties);
    r.setTacticLevels(v.tactics);
    *record = r;
    return true;
}

// The first two parts are joined without a gap and the third follows after a space: "A", "B", "C"
// gives "AB C". The space is there even when the third part is empty.
QString savedListText(const std::array<QString, 3>& p) {
    return p[0].trimmed() + p[1].trimmed() + QLatin1Char(' ') + p[2].trimmed();
}

// Numbers without a name are left out, so a list row is not an officer number; each entry carries
// its own number for that reason.
QList<ListEntry> SinJangsuListRtn(const NameTables& names) {
    QList<ListEntry> entries;
    entries.reserve(kLastCustom + 1);
    for (int n = 0; n <= kLastCustom; ++n) {
        const QString name = names.장수이름가져오기(qint16(n));
        if (!name.isEmpty()) entries.append({name, qint16(n)});
    }
    return entries;
}

bool WorkingRecords::SinDataLoadtRtn(qint16 n, Values* shown, QString* error) {
    if (familyOf(n) != Family::Custom) {
        if (error) *error = wrongOfficerMessage(n);
        return false;
    }
    CustomOfficerRecord r;
    if (!recordio::readRecord(customPath(m_folder), customOffset(n), CustomOfficerLayout::Size, &r.bytes,
                              error))
        return false;
    // Reached only after a successful read, so a failed load leaves the previous working copy and
    // its officer number together.
    m_custom = r;
    m_customOfficer = n;
    *shown = customValues(r);
    return true;
}

bool WorkingRecords::OrgDataLoadtRtn(qint16 n, Values* shown, QString* error) {
    const Family family = familyOf(n);
    if (family == Family::Separator) {
        // No record lies behind a separator: reading at its place would read the file's next section.
        *shown = separatorValues();
        return true;
    }
    if (family != Family::Original) {
        if (error) *error = wrongOfficerMessage(n);
        return false;
    }
    OriginalOfficerRecord r;
    if (!recordio::readRecord(originalPath(m_folder), originalOffset(n), OriginalOfficerLayout::Size,
                              &r.bytes, error))
        return false;
    m_original = r;
    m_originalOfficer = n;
    *shown = originalValues(r);
    return true;
}

// Only the lower bound is tested here; the chosen function checks the family exactly. A number
// above 759 therefore goes to SinDataLoadtRtn and is refused there.
bool WorkingRecords::load(qint16 n, Values* shown, QString* error) {
    return n >= kFirstCustom ? SinDataLoadtRtn(n, shown, error) : OrgDataLoadtRtn(n, shown, error);
}

bool WorkingRecords::SaveSinJangsuRTN(qint16 n, const Values& values, NameTables* names, Saved* saved,
                                      QString* error, recordio::WriteFailure* failure) {
    // Set first because the refusals and read errors below return before writeRecords is given the
    // pointer.
    if (failure) *failure = recordio::WriteFailure::Failed;
    if (familyOf(n) != Family::Custom) {
        if (error) *error = familyOf(n) == Family::Separator ? separatorMessage() : wrongOfficerMessage(n);
        return false;
    }
    // The working copy belongs to the officer last loaded; for any other officer start from his own bytes.
    CustomOfficerRecord r = m_custom;
    if (m_customOfficer != n && !recordio::readRecord(customPath(m_folder), customOffset(n),
                                                      CustomOfficerLayout::Size, &r.bytes, error))
        return false;
    if (!applyCustomValues(values, &r, error)) return false;
    // The record must still hold what was read for the officer on show: the game may have changed it since.
    recordio::Patch patch(customOffset(n), r.bytes);
    // Bytes read a moment ago for another officer are not compared; the check matters for a copy
    // that has been on show while the file could change.
    if (m_customOfficer == n) patch.expected = m_custom.bytes;
    if (!recordio::writeRecords(customPath(m_folder), {patch}, error, failure)) return false;
    // The copy must become what was just written, or a second save of the same officer would
    // expect the old bytes and be taken for a change by the game.
    m_custom = r;
    m_customOfficer = n;
    // The text comes from the record's name parts, not from the boxes, so the list shows the name
    // as it was stored.
    Saved s{n, savedListText({r.namePart(1), r.namePart(2), r.namePart(3)}), r.face(),
            gamefolder::kSystemSave};
    if (names) names->장수구조_이름바꾸기(s.listText, s.officer, s.face);
    if (saved) *saved = s;
    return true;
}

// Follows the same steps as SaveSinJangsuRTN, on the scenario file and with the separate original
// working copy, so saving one family does not disturb the copy of the other.
bool WorkingRecords::SaveOrgJangsuRTN(qint16 n, const Values& values, NameTables* names, Saved* saved,
                                      QString* error, recordio::WriteFailure* failure) {
    if (failure) *failure = recordio::WriteFailure::Failed;
    if (familyOf(n) != Family::Original) {
        if (error) *error = familyOf(n) == Family::Separator ? separatorMessage() : wrongOfficerMessage(n);
        return false;
    }
    OriginalOfficerRecord r = m_original;
    if (m_originalOfficer != n && !recordio::readRecord(originalPath(m_folder), originalOffset(n),
                                                        OriginalOfficerLayout::Size, &r.bytes, error))
        return false;
    if (!applyOriginalValues(values, &r, error)) return false;
    // The patch covers the whole record; bytes the setters did not touch are written back as read.
    recordio::Patch patch(originalOffset(n), r.bytes);
    if (m_originalOfficer == n) patch.expected = m_original.bytes;
    if (!recordio::writeRecords(originalPath(m_folder), {patch}, error, failure)) return false;
    m_original = r;
    m_originalOfficer = n;
    Saved s{n, savedListText({r.namePart(1), r.namePart(2), r.namePart(3)}), r.face(), gamefolder::kScenario};
    if (names) names->장수구조_이름바꾸기(s.listText, s.officer, s.face);
    if (saved) *saved = s;
    return true;
}

bool WorkingRecords::save(qint16 n, const Values& values, NameTables* names, Saved* saved, QString* error,
                          recordio::WriteFailure* failure) {
    return n >= kFirstCustom ? SaveSinJangsuRTN(n, values, names, saved, error, failure)
                             : SaveOrgJangsuRTN(n, values, names, saved, error, failure);
}

// Answers from the working copies without reading a file. When the copy belongs to another
// officer, or n is a separator or outside both families, the result is 0.
qint16 WorkingRecords::storedFace(qint16 n) const {
    switch (familyOf(n)) {
        case Family::Custom:
            return m_customOfficer == n ? m_custom.face() : 0;
        case Family::Original:
            return m_originalOfficer == n ? m_original.face() : 0;
        default:
            return 0;
    }
}

// The cases are listed without a default, so a compiler that warns about unhandled enum values can
// point here when an action is added.
bool marksChanged(Action action) {
    switch (action) {
        case Action::TypeInBox:
        case Action::ChooseSex:
        case Action::StepFace:
        case Action::RestoreFace:
        case Action::ClickSpecialty:
        case Action::AllSpecialties:
        case Action::ClickTactic:
        case Action::AllTactics:
            return true;
        case Action::LimitByBox:
            // A limit applied to a loaded value is shown, not an edit.
            return false;
    }
    // Reached only by a value that is none of the listed actions; it does not count as an edit.
    return false;
}

}  // namespace newofficer
