#pragma once
// The officer panel: one officer of the opened save, its five tabs, the officer list and the face preview.
// Loading fills the controls from the officer's three records; saving patches the controls' values into
// those records and writes them back, with every byte the editor does not own left as it was read.

#include <QWidget>
#include <array>
#include <optional>

#include "gamefiles/item_table.h"
#include "officer/officer_editor.h"
#include "widgets/ability_grid.h"
#include "widgets/editor_host.h"
#include "widgets/officer_header.h"
#include "widgets/skill_pages.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
namespace widgets {
class EditBox;
class NumberBox;
class PictureButton;
class PopupComboBox;
class ToggleStore;
class FindBox;
class FaceDisplay;
}  // namespace widgets

namespace officer {

class OfficerItemsTab;
class OfficerTableWindow;

class OfficerPanel : public QWidget, public widgets::EditorPanel {
    Q_OBJECT
public:
    OfficerPanel(widgets::EditorHost& host, QWidget* parent);

    void open() override;          // the panel was shown by the officer button
    void saveClicked() override;   // 장수저장_버튼
    void closeClicked() override;  // 장수닫음_버튼
    bool leave() override;

    // Returns false, with the player told why, when the officer's records cannot be read.
    bool 서브_세이브장수_장수데이터_로드_루틴(qint16 Jangsu_ListIndex);
    // Returns false when nothing was written (the player has been told why).
    bool 서브_세이브장수_장수데이터_저장_루틴(qint16 Jangsu_ListIndex);
    void 서브_세이브장수_세력미리일기_루틴(qint16 counter);

    bool isEditing() const { return m_editor.modified(); }
    int officerOnShow() const { return m_editor.officer(); }
    qint16 faceNumber() const { return m_editor.face(); }
    // Shows officer n through the list's one select path (the save question first); false when he is not
    // in the list or the player stayed on the officer on show.
    bool showOfficer(int n);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildAbilityTab();
    QWidget* buildInfoTab();

    void fillFixedLists();
    void selectOfficerRow(int row);  // the one path for the list's choice, by the player or by code
    void showOfficerRow();           // the list shows the officer on show again
    void showFace();
    void moveFace(int button);
    void restoreFace();
    // An image file dropped on the face: converted, shown, and stored as the face on show after 예.
    void importFaceImage(const QString& path);
    void clickTactic(int k);
    void allTactics();
    void clickSpecialty(int k);
    void allSpecialties();
    void showTactic(int k);
    void showSpecialty(int k);
    void affiliationChosen(officer::AffiliationBox box, int row);
    void pickOnMap(widgets::CityPick purpose);  // 세력글자 or 소재글자 clicked
    void showAffiliation();
    void showForceRulers();  // the force rows' tool tips name their rulers
    QString rulerName(int code) const;
    void mark(officer::Action action) { m_editor.mark(action); }
    OfficerValues valuesOnShow() const;
    int listColumn() const;
    OfficerTableWindow* officerTable();  // 장수일람, made on first use

    widgets::EditorHost& m_host;
    officer::OfficerEditor m_editor;  // the officer on show (the number in 장수번호) and his edits

    // 장수리스트_콤보, 장수이름_라벨, 장수번호, 십육진수, the face 이미지_사진(3) with its number and steps.
    widgets::officerparts::OfficerHeader m_header;
    widgets::FindBox* m_장수리스트_콤보 = nullptr;
    OfficerTableWindow* m_장수일람 = nullptr;  // made by officerTable() after the first paint or on first use
    bool m_tableQueued = false;                // the table window is to be made once the panel is painted
    QTabWidget* m_장수변경_탭 = nullptr;

    std::array<widgets::EditBox*, 3> m_바꿀이름{};
    std::optional<widgets::officerparts::AbilityGrid> m_abilities;  // 능력치(1..4), 경험치(1..4)
    widgets::NumberBox* m_출생 = nullptr;
    QComboBox* m_성별_콤보 = nullptr;

    QCheckBox* m_실행_체크 = nullptr;
    QComboBox* m_전략_콤보 = nullptr;
    QComboBox* m_소재_콤보 = nullptr;
    QComboBox* m_군단_콤보 = nullptr;
    QComboBox* m_세력_콤보 = nullptr;
    QLabel* m_세력군주_라벨 = nullptr;  // "7 · 조조": the ruler of the force on show
    QComboBox* m_신분_콤보 = nullptr;
    widgets::PopupComboBox* m_직위_콤보 = nullptr;
    QComboBox* m_건강_콤보 = nullptr;
    QComboBox* m_특권_콤보 = nullptr;
    widgets::NumberBox *m_충성_값 = nullptr, *m_봉록_값 = nullptr, *m_임관_값 = nullptr, *m_공적_값 = nullptr,
                       *m_행동력_값 = nullptr, *m_소지금_값 = nullptr, *m_명성_값 = nullptr;

    widgets::SkillStores m_skills;
    widgets::TacticPage m_tactics;
    widgets::SpecialtyPage m_specialtyPage;

    OfficerItemsTab* m_보물 = nullptr;
};

}  // namespace officer
