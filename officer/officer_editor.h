#pragma once
// The officer editor's state between two actions of the player: the officer on show and his records as
// read, the face, tactic levels and specialty flags on show, the affiliation boxes with the force codes they
// were built from, and the one modified state with its rule of which actions set it. The save composes every
// record of the officer (and the item owners of the items editor it holds, and the active-officer entry)
// into one list written once. The officer panel shows this editor and forwards the player's actions; it holds
// no state of its own that a save needs.

#include <QHash>
#include <QList>
#include <QString>
#include <array>
#include <vector>

#include "gamefiles/game_tables.h"
#include "officer/affiliation.h"
#include "officer/officer_io.h"
#include "officer/officer_items_editor.h"

namespace officer {

// What the player does on the officer panel, for the rule of which actions mark the officer as changed.
enum class Action {
    TypeInBox,          // a key in a name, ability, experience, birth-year or number box
    LimitByBox,         // a number box replacing its text by its check (also while loading)
    ChooseSex,          // 성별_콤보
    ChooseHealth,       // 건강_콤보
    ChoosePrivilege,    // 특권_콤보
    ChooseStrategy,     // 전략_콤보
    ToggleRun,          // 실행_체크
    ChooseAffiliation,  // 세력, 소재, 신분 or 직위 took another row (in its box or on the map)
    OpenRankList,       // the list of 직위_콤보 opened
    StepFace,           // 얼굴이동
    RestoreFace,        // 복구
    ClickTactic,        // 전법_버튼 or 전법_레벨
    AllTactics,         // 전체전법
    ClickSpecialty,     // 특기_버튼
    AllSpecialties,     // 전체특기
    EditItems,          // 아이템구입 or 아이템복구_버튼
};
// True when the action marks the officer on show as changed (so that leaving him asks first).
bool marksChanged(Action action);

// The four affiliation boxes.
enum class AffiliationBox { Force, Place, Status, Rank };

class OfficerEditor {
public:
    // Reads the force entries of the slot for the force box (서브_세이브장수_세력미리일기_루틴's file part).
    // The codes are empty, and false returned with a Korean message, when they cannot be read.
    bool readForces(const QString& slotPath, QString* error);
    // The rulers of the forces are read with them, so that the panel can name each force by its ruler.
    const QList<int>& forceCodes() const { return m_forceCodes; }
    // The officer number of the ruler of force `code`, -1 when none is known.
    int rulerOf(int code) const { return m_rulers.value(code, -1); }
    int forceRowCount() const { return int(m_forceCodes.size()) + 1; }  // the codes and "없음"

    // Reads officer n's three records; on success he is the officer on show, with face `face` (the name
    // table's) and nothing modified, and *shown holds the values for the boxes. On failure nothing changes.
    bool load(const QString& slotPath, int n, qint16 face, int curYear, OfficerValues* shown, QString* error);
    int officer() const { return m_officer; }
    const OfficerRecords& records() const { return m_records; }
    // Shows no officer and item 0 (after the panel is opened anew).
    void reset();

    bool modified() const { return m_modified && m_officer >= 0; }
    void mark(Action action) {
        if (marksChanged(action)) m_modified = true;
    }
    void clearModified() { m_modified = false; }

    qint16 face() const { return m_face; }
    void stepFace(int button);            // 얼굴이동(button)
    void restoreFace(qint16 storedFace);  // 복구: the face of the name table

    const gamefiles::SkillState& skills() const { return m_skills; }
    int tacticLevel(int k) const { return m_skills.tacticLevel(k); }  // k 1..15
    void clickTactic(int k);
    void allTactics();
    bool specialty(int k) const { return m_skills.specialty(k); }  // k 1..26
    void clickSpecialty(int k);
    void allSpecialties();

    const AffiliationEditor& affiliation() const { return m_affiliation; }
    // A row chosen in one of the four boxes; marks the officer when the choice differs from what he had.
    void pickAffiliation(AffiliationBox box, int row);

    // The items of the tab "보물" for the officer on show: the item table of the game folder and the owners
    // of the slot, read again at every officer load (unsaved buys are dropped). False, with *error, when
    // either cannot be read: the officer can still be edited and his save leaves the owners alone.
    bool loadItems(const QString& gameFolder, const QString& slotPath, QString* error);
    const OfficerItemsEditor& items() const { return m_items; }
    bool showItem(int i) { return m_items.show(i); }
    // 아이템구입: item i to the officer on show, which marks him as changed. False when nothing changed.
    bool buyItem(int i);
    // 아이템복구_버튼: every owner as read, for all items; marks the officer as changed.
    void restoreItems();

    // The save of the officer on show: the boxes' values (numbers, names and choices) with the editor's face,
    // tactics, specialties and affiliation, and the item owners, composed and written in one step. On
    // success the officer is unmodified and his records and the owners are what was written; on failure
    // nothing was written, the edits stay and *error says why. The officer's records and the item owners
    // must still hold what was read; when the file changed since, *failure (may be null) is
    // WriteFailure::Changed and the panel asks whether to read the officer again.
    bool save(const QString& slotPath, const OfficerValues& boxes, int curYear, bool* activeTableFull,
              QString* error, gamefiles::recordio::WriteFailure* failure = nullptr);

private:
    int m_officer = -1;
    OfficerRecords m_records;
    QList<int> m_forceCodes;
    QHash<int, int> m_rulers;  // force code -> officer number of its ruler
    AffiliationEditor m_affiliation;
    qint16 m_face = 0;
    gamefiles::SkillState m_skills;
    OfficerItemsEditor m_items;
    bool m_modified = false;
};

}  // namespace officer
