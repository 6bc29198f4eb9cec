#pragma once
// The relations of one open save slot without widgets: the player officers, the intimacy of the chosen
// player and the relationship table, with their change flags and the panel's save rules. A panel shows
// the rows and texts given here and passes the rows the user chose; it never computes an offset.
//
// Rows:
//   activeRows()           both active-officer lists (intimacy tab, player tab): entries of the table
//   relationOfficerRows()  both officer combos of the relationship tab: every officer named in the slot
//   playerRows()           the player list: officers, then "장수 추가" while fewer than eight
//   playerChoiceRows()     the player choice: the players as read, each with the slot of its intimacy block
//   intimacyLines()        one line per active row: level, "▶", name without courtesy name
//   relationshipLines()    one line per relationship: label, name of B, "--", name of A
//
// Saving: the relationship table and the intimacy block are written together when either changed; the
// player slots when they changed. A save composes every record it writes into one list and writes it with
// one call, so a failure part way leaves the file as it was. A reload of the player list chooses the first
// player again and reloads the intimacy, so pending intimacy edits are lost by it: the panel asks first
// (intimacyPending()).

#include <QList>
#include <QString>
#include <QStringList>

#include "gamefiles/active_officers.h"
#include "relations/intimacy.h"
#include "relations/player_officers.h"
#include "relations/relations_common.h"
#include "relations/relationships.h"

namespace gamefiles {
class NameTables;
}  // namespace gamefiles

namespace relations {

// What the player does on the relations panel, for the one rule of which actions mark which section as
// changed (the children editor keeps its own mark).
enum class RelationsAction {
    AddRelationship,      // 관계_장수관계_추가 that put a relationship into the table
    DeleteRelationships,  // 관계_장수관계_삭제_버튼
    ChangeIntimacy,       // a 친밀_장수_친밀변경_버튼
    SetPlayerOfficer,     // 플레이어장수_설정_버튼 that put an officer into the list
    DeletePlayerOfficer,  // 플레이어장수_삭제_버튼 that took one out
    ChooseOfficers,       // a row of 관계_장수리스트_콤보 item 1 or 2
    ChoosePlayer,         // a row of 플레이어장수_콤보 (it loads that player's block)
    SelectRows,           // rows selected in a list, 친밀도_전체선택_버튼
};
enum class RelationsSection { None, Relationships, Intimacy, PlayerOfficers };
// The section whose change flag the action sets (None: the action changes nothing a save writes).
RelationsSection markedSection(RelationsAction action);

class RelationsEditor {
public:
    struct SetOutcome {
        PlayerOfficers::SetResult result = PlayerOfficers::SetResult::Unchanged;
        int selectRow = -1;  // the player row to select afterwards; -1 to leave the selection
    };

    // ---- Opening ----------------------------------------------------------------------------------------
    // Reads the active-officer table, the player slots, the relationship table and the intimacy block of
    // the first player, builds every list and clears the change flags. names must outlive the editor;
    // column is the open save slot's column of the name table. On failure the editor stays as it was.
    bool open(const QString& slotPath, const gamefiles::NameTables* names, int column, QString* error);

    const QString& slotPath() const { return m_slotPath; }
    const relations::SlotOfficerNames& names() const { return m_names; }
    qint16 face(int officer) const { return m_names.face(officer); }
    const gamefiles::ActiveOfficerTable& activeOfficers() const { return m_active; }

    const QStringList& activeRows() const { return m_activeRows; }
    int activeOfficerAtRow(int row) const { return m_active.officerAtRow(row); }
    const QStringList& relationOfficerRows() const { return m_relationOfficerRows; }
    int relationOfficerAtRow(int row) const;  // -1 outside the list

    // ---- Player officers ---------------------------------------------------------------------------------
    // Load: the player list and the player choice from the file, then the first player is chosen.
    bool 서브_세이브장수_플레이어장수_할당_루틴(QString* error);

    const PlayerOfficers& players() const { return m_players; }
    QStringList playerRows() const;
    QStringList playerChoiceRows() const;
    int playerOfficerAtRow(int row) const { return m_players.officerAtRow(row); }  // -1 for "장수 추가"
    bool isAddPlayerRow(int row) const { return m_players.isAddRow(row); }
    // Puts the officer of an active row into a player row. NoRoom asks the panel for kNoMoreRows.
    SetOutcome setPlayerOfficer(int playerRow, int activeRow);
    bool canDeletePlayerOfficer(int playerRow) const { return m_players.canRemove(playerRow); }
    bool deletePlayerOfficer(int playerRow);
    // Restore: the load, and the list counts as unchanged.
    bool restorePlayerOfficers(QString* error);
    bool playerOfficersChanged() const { return PlayerOfficersChanged; }

    // ---- Intimacy -----------------------------------------------------------------------------------------
    // Chooses a row of the player choice and loads the intimacy block of that player's slot; -1 chooses
    // nobody (nothing is shown). Drops pending intimacy edits: ask first.
    bool choosePlayer(int choiceRow, QString* error);
    int chosenPlayer() const { return m_chosenPlayer; }  // row of the player choice, -1 for none
    int intimacySlot() const;                            // player slot of the block shown, -1 for none
    // Load: the block of the chosen player's slot (nothing when no player is chosen).
    bool 서브_세이브장수_장수친밀_할당_루틴(QString* error);

    int intimacyValue(int activeRow) const;  // -1 outside the list
    QString intimacyLine(int activeRow) const;
    QStringList intimacyLines() const;  // empty while no player is chosen
    // The change buttons: stores value (4, 9, 19, 29, 30 or 31) for every given active row. False for any
    // other value and while no player is chosen.
    bool changeIntimacy(const QList<int>& activeRows, int value);
    // Restore: the load; a pending relationship change stays.
    bool restoreIntimacy(QString* error);
    bool intimacyChanged() const { return IntimacyChanged; }
    bool intimacyPending() const { return IntimacyChanged; }

    // The select-all button: its caption, and the toggle, which returns true when every active row is to be
    // selected now (false: every row deselected).
    QString selectAllCaption() const;
    bool toggleSelectAll();

    // ---- Relationships ------------------------------------------------------------------------------------
    bool 서브_세이브장수_장수관계_할당_루틴(QString* error);

    const RelationshipTable& relationships() const { return m_relations; }
    QStringList relationshipLines() const;
    // The rows chosen in the two officer combos; -1 keeps that combo's remembered officer.
    void chooseRelationOfficers(int rowA, int rowB);
    int relationOfficerA() const { return RelationOfficerA; }
    int relationOfficerB() const { return RelationOfficerB; }
    // Adds a relationship of the kind row between RelationOfficerA and B. Full asks for kNoMoreRows, Exists
    // for existingRelationshipMessage(); only Added marks the table as changed.
    RelationshipTable::AddResult addRelationship(int kindRow);
    // "이미 있는 관계입니다." and the line of the relationship the table holds already; empty when none.
    QString existingRelationshipMessage(int kindRow) const;
    // The line of the relationship list that holds it already; -1 when none.
    int existingRelationshipRow(int kindRow) const;
    void deleteRelationships(const QList<int>& lines);
    bool restoreRelationships(QString* error);
    bool relationshipsChanged() const { return RelationshipsChanged; }

    // ---- Saving and closing -------------------------------------------------------------------------------
    // The player did `action`: sets the change flag of the section markedSection(action) names.
    void note(RelationsAction action);
    bool anyChanged() const { return RelationshipsChanged || IntimacyChanged || PlayerOfficersChanged; }
    // The records a save writes: the relationship table (all eight copies) and the chosen player's intimacy
    // block when either changed, then the officer records' player flags and the eight references when the
    // player list changed. Reads the officer records for the flags; false when that fails.
    bool savePatches(bool withPlayers, QList<gamefiles::recordio::Patch>* patches, QString* error) const;
    // The relationship table and the intimacy block, when either changed, in one write. Used before a
    // reload that would drop intimacy edits.
    bool savePendingIntimacy(QString* error, gamefiles::recordio::WriteFailure* failure = nullptr);
    // The save button: every changed section and then `more` (the children) in one write to the slot file.
    // On success the flags are cleared, every section written expects its written bytes at the next save
    // and the player list is read again; on a failure nothing is written and everything stays pending. Each
    // section is written only while the file still holds it as it was read (the relationship table's first
    // copy, the intimacy block, the player references): when the game changed one since, *failure (may be
    // null) is WriteFailure::Changed.
    bool save(QString* error, const QList<gamefiles::recordio::Patch>& more = {},
              gamefiles::recordio::WriteFailure* failure = nullptr);
    // Closing without saving: the pending changes are forgotten.
    void discardChanges();

private:
    // Every write of the editor: writeRecords, then the copies as read (relationship table, intimacy block,
    // player references) take the written bytes, so the next save expects what this one wrote.
    bool write(const QList<gamefiles::recordio::Patch>& patches, QString* error,
               gamefiles::recordio::WriteFailure* failure = nullptr);
    bool writeAndReload(bool withPlayers, const QList<gamefiles::recordio::Patch>& more, QString* error,
                        gamefiles::recordio::WriteFailure* failure);
    // The relationship table's eight copies, the first expected to hold the table as read.
    QList<gamefiles::recordio::Patch> relationshipPatches() const;
    // The chosen player's intimacy block, expected to hold the block as read; false for values outside 0..31.
    bool intimacyPatch(int slot, gamefiles::recordio::Patch* patch, QString* error) const;
    // The player flags and references; each reference expected to be as read.
    bool playerPatches(QList<gamefiles::recordio::Patch>* patches, QString* error) const;

    QString m_slotPath;
    relations::SlotOfficerNames m_names;
    gamefiles::ActiveOfficerTable m_active;
    QStringList m_activeRows;
    QList<int> m_relationOfficers;
    QStringList m_relationOfficerRows;

    PlayerOfficers m_players;
    bool PlayerOfficersChanged = false;
    std::array<qint16, kMaxPlayers> m_refsRead{};  // the player references as last read

    int m_chosenPlayer = -1;
    IntimacyArray IntimacyValues{};
    QByteArray m_intimacyRead;  // the block of the chosen player as read
    bool IntimacyChanged = false;
    bool m_allSelected = false;

    QString relationshipLine(const RelationshipEntry& e) const;
    RelationshipTable m_relations;
    QByteArray m_relationsRead;  // the table's first copy as read
    int RelationOfficerA = -1, RelationOfficerB = -1;
    bool RelationshipsChanged = false;
};

}  // namespace relations
