#pragma once
// The new-officer editor's state between two actions of the player: the officer on show (original or
// custom) with the working copies of his records, the face, tactic levels and specialty flags on show, and
// the one modified state with its rule of which actions set it. The dialog shows this editor and forwards
// the player's actions; the boxes' own values (names, numbers, sex) are handed in at the save.

#include <QString>

#include "gamefiles/game_tables.h"
#include "newofficer/newofficer_io.h"

namespace gamefiles {
class NameTables;
}  // namespace gamefiles

namespace newofficer {

class NewOfficerEditor {
public:
    explicit NewOfficerEditor(QString gameFolder) : m_records(std::move(gameFolder)) {}

    // Reads officer n (a separator reads nothing); on success he is the officer on show, nothing is modified
    // and *shown holds the values for the boxes. On failure nothing changes.
    bool load(int n, Values* shown, QString* error);
    int officer() const { return m_officer; }

    // SinJangsuEditing: an edit of the officer on show is not saved yet.
    bool modified() const { return m_modified && m_officer >= 0; }
    void mark(Action action) {
        if (marksChanged(action)) m_modified = true;
    }
    void clearModified() { m_modified = false; }

    qint16 face() const { return Ch_FaceNo; }
    qint16 storedFace() const { return m_records.storedFace(qint16(m_officer)); }
    void stepFace(int button);  // 얼굴이동(button)
    void restoreFace();         // 복구: the face of the record as read

    const gamefiles::SkillState& skills() const { return m_skills; }
    void clickTactic(int k);  // k 1..15
    void allTactics();
    void clickSpecialty(int k);  // k 1..26
    void allSpecialties();

    // Saves the officer on show: the boxes' values with the editor's face, tactics and specialties. On
    // success nothing is modified and *saved says what the list and the footer need; on failure nothing was
    // written, the edits stay and *error says why (*failure, may be null, is WriteFailure::Changed when the
    // game changed the record since it was read).
    bool save(const Values& boxes, gamefiles::NameTables* names, Saved* saved, QString* error,
              gamefiles::recordio::WriteFailure* failure = nullptr);

private:
    WorkingRecords m_records;
    int m_officer = -1;
    qint16 Ch_FaceNo = 0;
    gamefiles::SkillState m_skills;
    bool m_modified = false;
};

}  // namespace newofficer
