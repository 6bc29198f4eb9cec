/*
 * Holds the editing state of one officer between load and save: the records as read, the face, the
 * skill levels, the affiliation boxes and the item owners. Force codes are read first, since load
 * decodes the affiliation against them; items are loaded after the officer because they need his
 * number. Edits change only this state and go through mark, and save gathers it into one request
 * for saveOfficer.
 */
#include "officer/officer_editor.h"

#include "gamefiles/force_rulers.h"

using namespace gamefiles;

namespace officer {

// The switch has no default, so a compiler that warns about unhandled enumerators points out a new
// action missing here; until it is listed, it falls through to false.
bool marksChanged(Action action) {
    switch (action) {
        case Action::TypeInBox:
        case Action::ChooseSex:
        case Action::ChooseHealth:
        case Action::ChoosePrivilege:
        case Action::ChooseStrategy:
        case Action::ToggleRun:
        case Action::ChooseAffiliation:
        case Action::OpenRankList:
        case Action::StepFace:
        case Action::RestoreFace:
        case Action::ClickTactic:
        case Action::AllTactics:
        case Action::ClickSpecialty:
        case Action::AllSpecialties:
        case Action::EditItems:
            return true;
        case Action::LimitByBox:
            // A limit applied to a loaded value is shown, not an edit: it is written by the next save only.
            return false;
    }
    return false;
}

// Both lists are emptied first, so a failed read leaves no entries of an earlier slot. When the
// codes cannot be read, the rulers are not tried and stay empty.
bool OfficerEditor::readForces(const QString& slotPath, QString* error) {
    m_forceCodes.clear();
    m_rulers.clear();
    return readForceCodes(slotPath, &m_forceCodes, error) &&
           forcerulers::readForceRulers(slotPath, &m_rulers, error);
}

bool OfficerEditor::load(const QString& slotPath, int n, qint16 face, int curYear, OfficerValues* shown,
                         QString* error) {
    OfficerRecords records;
    if (!readOfficerRecords(slotPath, n, &records, error)) return false;
    // Members change only from here on, so a failed read keeps the previous officer and his edits.
    m_records = records;
    m_officer = n;
    m_face = face;
    const OfficerValues v = officerValues(records, curYear, face);
    m_skills = {v.tactics, v.specialties};
    m_affiliation.load(decodeAffiliation(m_forceCodes, records.officer, records.location), forceRowCount());
    m_modified = false;
    if (shown) *shown = v;
    return true;
}

void OfficerEditor::reset() {
    m_officer = -1;
    m_modified = false;
    m_items.reset();
}

// Takes the officer number from m_officer, so load must have run; after reset it would pass -1.
bool OfficerEditor::loadItems(const QString& gameFolder, const QString& slotPath, QString* error) {
    return m_items.load(gameFolder, slotPath, m_officer, error);
}

// A refused purchase returns before mark and does not count as an edit.
bool OfficerEditor::buyItem(int i) {
    if (!m_items.buy(i)) return false;
    mark(Action::EditItems);
    return true;
}

void OfficerEditor::restoreItems() {
    m_items.restore();
    mark(Action::EditItems);
}

void OfficerEditor::stepFace(int button) {
    mark(Action::StepFace);
    m_face = qint16(steppedFace(m_face, button));
}

void OfficerEditor::restoreFace(qint16 storedFace) {
    mark(Action::RestoreFace);
    m_face = storedFace;
}

void OfficerEditor::clickTactic(int k) {
    mark(Action::ClickTactic);
    m_skills.clickTactic(k);
}

void OfficerEditor::allTactics() {
    mark(Action::AllTactics);
    m_skills.allTactics();
}

void OfficerEditor::clickSpecialty(int k) {
    mark(Action::ClickSpecialty);
    m_skills.clickSpecialty(k);
}

void OfficerEditor::allSpecialties() {
    mark(Action::AllSpecialties);
    m_skills.allSpecialties();
}

void OfficerEditor::pickAffiliation(AffiliationBox box, int row) {
    switch (box) {
        case AffiliationBox::Force:
            m_affiliation.pickForce(row);
            break;
        case AffiliationBox::Place:
            m_affiliation.pickPlace(row);
            break;
        case AffiliationBox::Status:
            m_affiliation.pickStatus(row);
            break;
        case AffiliationBox::Rank:
            m_affiliation.pickRank(row);
            break;
    }
    // Picking the row already remembered right after a load leaves changed() false, so the officer
    // is not marked.
    if (m_affiliation.changed()) mark(Action::ChooseAffiliation);
}

// Face, tactics and specialties come from the editor's own state and replace whatever boxes
// carries for them; the other values are taken from boxes.
bool OfficerEditor::save(const QString& slotPath, const OfficerValues& boxes, int curYear,
                         bool* activeTableFull, QString* error, recordio::WriteFailure* failure) {
    OfficerSaveRequest request;
    request.officer = m_officer;
    request.read = m_records;
    request.values = boxes;
    request.values.face = m_face;
    request.values.tactics = m_skills.tactics;
    request.values.specialties = m_skills.specialties;
    request.affiliation = m_affiliation;
    request.forceCodes = m_forceCodes;
    request.itemOwners = m_items.owners();
    request.itemOwnersRead = m_items.ownersRead();
    OfficerRecords saved;
    // On failure nothing below runs, so the edits and the modified flag survive for another try.
    if (!saveOfficer(slotPath, request, curYear, &saved, activeTableFull, error, failure)) return false;
    // The next save passes these records as its read state, so they must match what was just
    // written.
    m_records = saved;
    m_items.saved();
    m_modified = false;
    return true;
}

}  // namespace officer
