#pragma once
// The core of the new-officer dialog: the officers it lists, the values it shows for a custom or an original
// officer and how they go back into the record, the load and save routines with their working copies, and
// the dialog's editing rules (limits, tactic and specialty clicks, face steps, which edits mark the officer
// as changed). The dialog shows values and calls these functions; it never sees a byte offset.
//
// Officer numbers: 0..657 original officers (scenario file D_sce.t8), 658 and 659 the separator entries
// "=========" (no record), 660..759 custom officers (system save svd_sys.sav).

#include <QList>
#include <QString>
#include <array>
#include <utility>

#include "gamefiles/game_tables.h"
#include "gamefiles/name_fields.h"
#include "gamefiles/record_io.h"
#include "newofficer/custom_officer.h"
#include "newofficer/original_officer.h"

namespace gamefiles {
class NameTables;
}  // namespace gamefiles

namespace newofficer {

constexpr int kFirstCustom = 660, kLastCustom = 759, kLastOriginal = 657;

enum class Family { Original, Separator, Custom, None };
// Original for 0..657, Separator for 658 and 659, Custom for 660..759, None otherwise.
Family familyOf(int officer);
// Only a custom officer has a place for experience; an original officer's experience boxes show 0 and what
// is typed there is not stored.
inline bool storesExperience(int officer) {
    return familyOf(officer) == Family::Custom;
}
// The separators have no record and are never written.
inline bool canSave(int officer) {
    return familyOf(officer) == Family::Custom || familyOf(officer) == Family::Original;
}

// ---- Field limits of the dialog's boxes ------------------------------------------------------------------
// A number box replaces a text that is not a number by "0" and a number above its maximum by the maximum;
// the maxima are those of newofficer/newofficer_fields.h.
// Bytes a name box may hold in code page 949 (each name part is a 4-byte field).
constexpr int kNamePartBytes = gamefiles::namefields::kPartWidth;
// The ability names (kAbilityNames, kExperienceNames, kAbilityCount) are those of gamefiles/game_tables.h.
using gamefiles::kAbilityCount;
using gamefiles::kAbilityNames;
using gamefiles::kExperienceNames;

// ---- Values on show ------------------------------------------------------------------------------------
struct Values {
    std::array<QString, 3> nameParts;  // 바꿀이름(1..3): 성, 이름, 자 as shown
    std::array<int, gamefiles::kAbilityCount> abilities{};
    std::array<int, gamefiles::kAbilityCount> experience{};  // always 0 for an original officer
    int birthYear = 0;
    int sexRow = 0;   // 성별_콤보: 0 "남", 1 "여"
    qint16 face = 0;  // Ch_FaceNo
    std::array<bool, gamefiles::kSpecialtyCount>
        specialties{};  // SpecialtyFlags, specialty button k at k - 1
    std::array<int, gamefiles::kTacticCount>
        tactics{};  // TacticLevels, tactic button k at k - 1; 0..6, custom 0..8
    bool operator==(const Values&) const = default;
};

// The values the dialog shows for a record, already limited as its boxes limit them: abilities and
// experience to 100, the birth year to 255.
Values customValues(const CustomOfficerRecord& record);
Values originalValues(const OriginalOfficerRecord& record);
// What a separator entry shows: empty names, every number 0, face 0.
Values separatorValues();

// Puts the values into the record. Refused, with a Korean message naming the field and the record left as it
// was, when a value does not fit its field: abilities and experience outside 0..100, a birth year outside
// 100..255 (custom; byte 36 holds the year minus 100) or 0..255 (original), a face outside 0..845, a tactic
// level outside 0..8 (custom) or 0..6 (original), or a name part with a character code page 949 cannot hold.
// An original officer's experience is ignored. A name part whose text is what its field shows keeps its
// stored bytes, and the full name is rebuilt only when 성 or 이름 changed, so an unchanged save moves no name
// byte.
bool applyCustomValues(const Values& values, CustomOfficerRecord* record, QString* error);
bool applyOriginalValues(const Values& values, OriginalOfficerRecord* record, QString* error);

// The list text of an officer after a save: 성 and 이름 joined, one space, 자 (each trimmed).
QString savedListText(const std::array<QString, 3>& nameParts);

// ---- The officer list ----------------------------------------------------------------------------------
struct ListEntry {
    QString text;
    qint16 officer = 0;  // the officer the entry stands for
};
// SinJangsuListRtn: one entry per officer 0..759 whose column-0 name is not empty, in officer-number order
// (the original officers, the two separators, the named custom officers).
QList<ListEntry> SinJangsuListRtn(const gamefiles::NameTables& names);

// ---- Load and save -------------------------------------------------------------------------------------
// What a save leaves for the list and the name table (the name table is already updated).
struct Saved {
    qint16 officer = 0;
    QString listText;  // the entry's new text
    qint16 face = 0;
    QString fileName;  // the file written: svd_sys.sav or D_sce.t8
};

// The dialog's two working copies: the custom record and the original record read by the last load of each
// family. A save writes the working copy of its family with the values put into it, so every byte the dialog
// does not edit goes back as it was read.
class WorkingRecords {
public:
    explicit WorkingRecords(QString gameFolder) : m_folder(std::move(gameFolder)) {}

    // Read custom officer n (660..759) / original officer n (0..657) into the working copy and give the
    // values to show. OrgDataLoadtRtn also takes 658 and 659: it reads nothing and gives separatorValues().
    bool SinDataLoadtRtn(qint16 n, Values* shown, QString* error);
    bool OrgDataLoadtRtn(qint16 n, Values* shown, QString* error);
    // Load officer n: SinDataLoadtRtn for 660 and above, OrgDataLoadtRtn below.
    bool load(qint16 n, Values* shown, QString* error);

    // Write the values into custom record n / original record n of the file (one record, checked after the
    // write), then set column 0 of the name table through 장수구조_이름바꾸기 (names may be null) and tell
    // the caller the entry's new text. The working copy is used when it was read for n; otherwise record n is
    // read first, so no other officer's bytes are ever written there. Refused with a Korean message (nothing
    // written) for a value that does not fit, for a separator and for a number outside the routine's family.
    // The working copy is written only while the file still holds it as read: when the game changed the
    // record since, nothing is written and *failure (may be null) is WriteFailure::Changed.
    bool SaveSinJangsuRTN(qint16 n, const Values& values, gamefiles::NameTables* names, Saved* saved,
                          QString* error, gamefiles::recordio::WriteFailure* failure = nullptr);
    bool SaveOrgJangsuRTN(qint16 n, const Values& values, gamefiles::NameTables* names, Saved* saved,
                          QString* error, gamefiles::recordio::WriteFailure* failure = nullptr);
    // Save the officer on show: SaveSinJangsuRTN for 660 and above, SaveOrgJangsuRTN below.
    bool save(qint16 n, const Values& values, gamefiles::NameTables* names, Saved* saved, QString* error,
              gamefiles::recordio::WriteFailure* failure = nullptr);

    // 복구: the face stored in the working copy of officer n (0 for a separator or an officer not loaded).
    qint16 storedFace(qint16 n) const;

    // The working copies and the officers they were read for (-1 before the first load).
    const CustomOfficerRecord& customRecord() const { return m_custom; }
    const OriginalOfficerRecord& originalRecord() const { return m_original; }
    int customOfficer() const { return m_customOfficer; }
    int originalOfficer() const { return m_originalOfficer; }

private:
    QString m_folder;
    CustomOfficerRecord m_custom;
    OriginalOfficerRecord m_original;
    int m_customOfficer = -1, m_originalOfficer = -1;
};

// File offsets of the records.
qint64 customOffset(int officer);    // 660..759
qint64 originalOffset(int officer);  // 0..657

// ---- Editing rules -------------------------------------------------------------------------------------
// The tactic-level cycle (nextTacticLevel, kAllTacticsLevel) is the one of gamefiles/game_tables.h.
using gamefiles::kAllTacticsLevel;
using gamefiles::nextTacticLevel;
static_assert(gamefiles::kAllTacticsLevel == OriginalOfficerLayout::HighestLevel);

// The face step buttons 얼굴이동(1..8) follow steppedFace and kFaceStepCaptions of gamefiles/game_tables.h.

// What the user does in the dialog, for the rule of which actions mark the officer on show as changed.
enum class Action {
    TypeInBox,       // a key in a name, ability, experience or birth-year box
    LimitByBox,      // a box replacing its text by its change check (also while loading)
    ChooseSex,       // a choice in 성별_콤보
    StepFace,        // 얼굴이동
    RestoreFace,     // 복구
    ClickSpecialty,  // 특기_버튼
    AllSpecialties,  // 전체특기
    ClickTactic,     // 전법_버튼 or 전법_레벨
    AllTactics,      // 전체전법
};
// True when the action sets SinJangsuEditing: every edit of the player does, so that leaving the officer
// asks first; only a box limiting a loaded value does not.
bool marksChanged(Action action);

}  // namespace newofficer
