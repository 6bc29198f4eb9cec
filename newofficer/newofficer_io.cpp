#include "newofficer/newofficer_io.h"

#include <QList>

#include "gamefiles/field_checks.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/name_tables.h"
#include "gamefiles/record_io.h"
#include "gamefiles/sections.h"

using namespace gamefiles;

namespace newofficer {

namespace {
const QString kBirthName = QStringLiteral("출생");

using fieldchecks::Check;

// Checks shared by both families; the birth year and the highest tactic level differ.
bool checkValues(const Values& v, bool withExperience, int lowestBirth, int highestLevel, QString* error) {
    QList<Check> checks;
    for (int i = 0; i < kAbilityCount; ++i) {
        checks.append({kAbilityNames[i], v.abilities[i], 0, kAbilityMax});
        if (withExperience) checks.append({kExperienceNames[i], v.experience[i], 0, kExperienceMax});
    }
    checks.append({kBirthName, v.birthYear, lowestBirth, kBirthYearMax});
    checks.append({QStringLiteral("성별"), v.sexRow, 0, 1});
    checks.append({QStringLiteral("얼굴 번호"), v.face, 0, kHighestFace});
    for (int k = 0; k < kTacticCount; ++k)
        checks.append({QStringLiteral("%1 전법 레벨").arg(kTacticNames[k]), v.tactics[k], 0, highestLevel});
    return fieldchecks::checkAll(checks, error);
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

Family familyOf(int officer) {
    if (officer >= 0 && officer <= kLastOriginal) return Family::Original;
    if (officer == kFirstSeparator || officer == kSecondSeparator) return Family::Separator;
    if (officer >= kFirstCustom && officer <= kLastCustom) return Family::Custom;
    return Family::None;
}

qint64 customOffset(int officer) {
    return SystemSaveLayout::CustomOfficerOffset +
           SystemSaveLayout::CustomOfficerSize * (officer - SystemSaveLayout::FirstCustomOfficer);
}

qint64 originalOffset(int officer) {
    return ScenarioLayout::OriginalOfficerOffset + ScenarioLayout::OriginalOfficerSize * officer;
}

Values customValues(const CustomOfficerRecord& r) {
    Values v;
    for (int p = 0; p < 3; ++p) v.nameParts[p] = r.namePart(p + 1);
    for (int i = 0; i < kAbilityCount; ++i) {
        v.abilities[i] = qMin(r.ability(i), kAbilityMax);
        v.experience[i] = qMin(r.experience(i), kExperienceMax);
    }
    v.birthYear = qMin(r.birthCode() + CustomOfficerLayout::BirthBase, kBirthYearMax);
    v.sexRow = r.sex();
    v.face = r.face();
    for (int f = 0; f < kSpecialtyCount; ++f) v.specialties[f] = r.specialty(f);
    for (int k = 0; k < kTacticCount; ++k) v.tactics[k] = r.tacticLevel(k);
    return v;
}

Values originalValues(const OriginalOfficerRecord& r) {
    Values v;
    for (int p = 0; p < 3; ++p) v.nameParts[p] = r.namePart(p + 1);
    for (int i = 0; i < kAbilityCount; ++i) v.abilities[i] = qMin(r.ability(i), kAbilityMax);
    v.birthYear = qMin(r.birthYear(), kBirthYearMax);
    v.sexRow = r.sex();
    v.face = r.face();
    for (int f = 0; f < kSpecialtyCount; ++f) v.specialties[f] = r.specialty(f);
    for (int k = 0; k < kTacticCount; ++k) v.tactics[k] = r.tacticLevel(k);
    return v;
}

Values separatorValues() {
    return Values{};
}

bool applyCustomValues(const Values& v, CustomOfficerRecord* record, QString* error) {
    using namespace CustomOfficerLayout;
    if (!checkValues(v, true, BirthBase, HighestLevel, error)) return false;
    CustomOfficerRecord r = *record;
    if (!r.setNames(v.nameParts, error)) return false;
    r.setSex(v.sexRow);
    for (int i = 0; i < kAbilityCount; ++i) {
        r.setAbility(i, v.abilities[i]);
        r.setExperience(i, v.experience[i]);
    }
    r.setBirthCode(v.birthYear - BirthBase);
    r.setFace(v.face);
    r.setSpecialties(v.specialties);
    r.setTacticLevels(v.tactics);
    *record = r;
    return true;
}

bool applyOriginalValues(const Values& v, OriginalOfficerRecord* record, QString* error) {
    using namespace OriginalOfficerLayout;
    if (!checkValues(v, false, 0, HighestLevel, error)) return false;
    OriginalOfficerRecord r = *record;
    if (!r.setNames(v.nameParts, error)) return false;
    for (int i = 0; i < kAbilityCount; ++i) r.setAbility(i, v.abilities[i]);
    r.setBirthYear(v.birthYear);
    r.setSex(v.sexRow);
    r.setFace(v.face);
    r.setSpecialties(v.specialties);
    r.setTacticLevels(v.tactics);
    *record = r;
    return true;
}

QString savedListText(const std::array<QString, 3>& p) {
    return p[0].trimmed() + p[1].trimmed() + QLatin1Char(' ') + p[2].trimmed();
}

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

bool WorkingRecords::load(qint16 n, Values* shown, QString* error) {
    return n >= kFirstCustom ? SinDataLoadtRtn(n, shown, error) : OrgDataLoadtRtn(n, shown, error);
}

bool WorkingRecords::SaveSinJangsuRTN(qint16 n, const Values& values, NameTables* names, Saved* saved,
                                      QString* error, recordio::WriteFailure* failure) {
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
    if (m_customOfficer == n) patch.expected = m_custom.bytes;
    if (!recordio::writeRecords(customPath(m_folder), {patch}, error, failure)) return false;
    m_custom = r;
    m_customOfficer = n;
    Saved s{n, savedListText({r.namePart(1), r.namePart(2), r.namePart(3)}), r.face(),
            gamefolder::kSystemSave};
    if (names) names->장수구조_이름바꾸기(s.listText, s.officer, s.face);
    if (saved) *saved = s;
    return true;
}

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
    return false;
}

}  // namespace newofficer
