#pragma once
// The new-officer dialog 신장수대화상자: the scenario's original officers and the custom officers of the
// system save in one list, edited through one set of controls (names, abilities, experience, birth year,
// sex, face, tactics and specialties) and saved into the record of their own file. The dialog is modal and
// only hides when it is closed, so that its next showing continues with the list and the officer of the last
// use.

#include <QDialog>
#include <QList>
#include <array>
#include <optional>

#include "newofficer/newofficer_editor.h"
#include "newofficer/newofficer_io.h"
#include "widgets/ability_grid.h"
#include "widgets/officer_header.h"
#include "widgets/skill_pages.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
namespace widgets {
class EditBox;
class EditorHost;
class FindBox;
class ImageButton;
class ImageStore;
class NumberBox;
class PictureButton;
class FaceDisplay;
class ToggleStore;
}  // namespace widgets

namespace newofficer {

class NewOfficerDialog : public QDialog {
    Q_OBJECT
public:
    // Runs the dialog's load: the list is filled from column 0 of the name table and officer 0 is shown.
    NewOfficerDialog(widgets::EditorHost& host, QWidget* parent);

    // Officer selection: the one path of the list's choice, by the player or by code.
    void selectRow(int row);
    // 저장_버튼: saves the officer on show; false when nothing was written (the player has been told why).
    bool saveOfficerOnShow();
    // 닫음_버튼: asks to save a changed officer, gives the main buttons back and hides the dialog.
    void closeDialog();

    // The files were written elsewhere in the editor (a restore) while the dialog was hidden: the list and
    // the officer on show are read again, as the files hold them now.
    void readAgain();

    bool isEditing() const { return m_editor.modified(); }
    int officerOnShow() const { return m_editor.officer(); }
    qint16 faceNumber() const { return m_editor.face(); }

protected:
    // The close box and Escape close the dialog the same way as 닫음_버튼.
    void reject() override;
    // Escape that closes an open list or cancels a composing syllable does only that.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildPerson();
    QWidget* buildAbilityTab();

    void SinJangsuListRtn();
    bool loadOfficer(int n);  // SinDataLoadtRtn or OrgDataLoadtRtn, then the values into the boxes
    void showValues(const newofficer::Values& v);
    newofficer::Values valuesOnShow() const;
    void leaveOfficer();  // the save question for a changed officer, before another is shown or on closing
    void showFace();
    void moveFace(int button);
    void restoreFace();
    void clickTactic(int k);
    void allTactics();
    void clickSpecialty(int k);
    void allSpecialties();
    void showTactic(int k);
    void showSpecialty(int k);
    void mark(newofficer::Action action) { m_editor.mark(action); }
    int rowOf(int officer) const;

    widgets::EditorHost& m_host;
    // The officer on show (the number in 장수번호), his face, tactics and specialties, and his edits.
    newofficer::NewOfficerEditor m_editor;
    QList<newofficer::ListEntry> m_entries;  // entry r of the list stands for m_entries[r].officer

    // 장수리스트_콤보, 장수이름, 장수번호, the face 사진 with 임시얼굴번호_라벨, 얼굴번호 and the steps.
    widgets::officerparts::OfficerHeader m_header;
    widgets::FindBox* m_장수리스트_콤보 = nullptr;
    std::array<widgets::EditBox*, 3> m_바꿀이름{};
    QComboBox* m_성별_콤보 = nullptr;
    widgets::NumberBox* m_출생 = nullptr;
    QTabWidget* m_SSTab1 = nullptr;
    std::optional<widgets::officerparts::AbilityGrid> m_abilities;  // 능력치(1..4), 경험치(1..4)
    widgets::SkillStores m_skills;
    widgets::TacticPage m_tactics;
    widgets::SpecialtyPage m_specialtyPage;
    widgets::ImageStore *m_저장_업다운 = nullptr, *m_닫음_업다운 = nullptr;
    widgets::ImageButton *m_저장_버튼 = nullptr, *m_닫음_버튼 = nullptr;
};

}  // namespace newofficer
