/*
 * Keeps the face and skills of the officer on show as working state between a load and a save. A
 * load copies them out of the record, the edit methods change them in memory and mark the officer
 * modified, and a save joins them with the boxes' values before handing everything to the record
 * layer.
 */
#include "newofficer/newofficer_editor.h"

using namespace gamefiles;

namespace newofficer {

bool NewOfficerEditor::load(int n, Values* shown, QString* error) {
    Values v;
    if (!m_records.load(qint16(n), &v, error)) return false;
    m_officer = n;
    Ch_FaceNo = v.face;
    m_skills = {v.tactics, v.specialties};
    m_modified = false;
    if (shown) *shown = v;
    return true;
}

void NewOfficerEditor::stepFace(int button) {
    mark(Action::StepFace);
    Ch_FaceNo = qint16(steppedFace(Ch_FaceNo, button));
}

void NewOfficerEditor::restoreFace() {
    mark(Action::RestoreFace);
    Ch_FaceNo = storedFace();
}

void NewOfficerEditor::clickTactic(int k) {
    mark(Action::ClickTactic);
    m_skills.clickTactic(k);
}

void NewOfficerEditor::allTactics() {
    mark(Action::AllTactics);
    m_skills.allTactics();
}

void NewOfficerEditor::clickSpecialty(int k) {
    mark(Action::ClickSpecialty);
    m_skills.clickSpecialty(k);
}

void NewOfficerEditor::allSpecialties() {
    mark(Action::AllSpecialties);
    m_skills.allSpecialties();
}

bool NewOfficerEditor::save(const Values& boxes, NameTables* names, Saved* saved, QString* error,
                            recordio::WriteFailure* failure) {
    if (failure) *failure = recordio::WriteFailure::Failed;
    if (m_officer < 0) return false;
    Values v = boxes;
    // The boxes carry no face, tactics or specialties of their own, so whatever the caller left in
    // those fields is overwritten here.
    v.face = Ch_FaceNo;
    v.tactics = m_skills.tactics;
    v.specialties = m_skills.specialties;
    if (!m_records.save(qint16(m_officer), v, names, saved, error, failure)) return false;
    m_modified = false;
    return true;
}

}  // namespace newofficer
