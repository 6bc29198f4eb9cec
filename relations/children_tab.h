#pragma once
// The tab "육  아" of the relations panel: the 16 children of the opened save. A child is chosen in the list,
// its names, age, sex, abilities and description are edited, and a save writes all 16 records and
// descriptions with only the shown child's fields taken from the boxes. Children of 15 or more are shown
// read-only; a save with no named child shows the cover 육아_숨기기_창 over the fields.
//
// The tab shows the relations panel's children editor and forwards the player's actions to it. The panel
// calls open() when it opens, boxValues() and showSaved() from its save, discard() from its close
// sequence, and showFace() when the tab comes on show (another tab may have rendered another face into the
// preview file since).

#include <QWidget>
#include <array>

#include "relations/children_editor.h"

class QCheckBox;
class QLineEdit;
namespace widgets {
class EditBox;
class EditorHost;
class FindBox;
class NumberBox;
class PictureDisplay;
}  // namespace widgets

namespace relations {

class ChildrenTab : public QWidget {
    Q_OBJECT
public:
    // The editor is the relations panel's; it outlives the tab.
    ChildrenTab(widgets::EditorHost& host, ChildrenEditor& editor, QWidget* parent);

    // Reads the open save's children and descriptions, fills the list and shows the first child (or the
    // cover when no child is named). False, with the player told why, when the slot file cannot be read.
    bool open();
    // The boxes' values for a save, a syllable still in the input method's composition committed first.
    ChildValues boxValues() const;
    // After the editor's children were saved: the list row follows the stored name and the child on show is
    // shown as stored.
    void showSaved();
    // Drops the unsaved edits: the child on show is shown as read.
    void discard();
    // Reads the children again from the file (the edits are lost), the child on show staying chosen: the
    // answer 다시 읽기 when the game changed them since they were read.
    void reload();
    // The face of the child on show in 이미지_사진(10), rendered afresh (nothing when no child is on show).
    void showFace();

    const ChildrenEditor& editor() const { return m_editor; }

    void 서브_육아_육아데이터_로드_루틴();
    // The boxes into the shown child's record, then all children written. False when nothing was written
    // (a refused value or a failed write; the player has been told why).
    bool 서브_육아_육아데이터_세이브_루틴();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void selectChild(int row);  // the one path of the list's choice, by the player or by code
    void note(ChildAction action) { m_editor.note(action); }
    void fillList();

    widgets::EditorHost& m_host;
    ChildrenEditor& m_editor;
    bool m_faceErrorShown = false;

    widgets::FindBox* m_육아_리스트_콤보 = nullptr;
    std::array<widgets::EditBox*, 3> m_육아_바꿀육아이름{};
    widgets::NumberBox* m_육아_나이 = nullptr;
    QLineEdit* m_육아_나이2 = nullptr;
    QCheckBox* m_육아_성별 = nullptr;
    std::array<widgets::NumberBox*, relations::kChildAbilityCount> m_육아_능력치{};
    widgets::EditBox* m_육아_설명_텍스트박스 = nullptr;
    widgets::PictureDisplay* m_사진 = nullptr;  // 이미지_사진(10)
    QWidget* m_육아_숨기기_창 = nullptr;
};

}  // namespace relations
