#pragma once
// The tab "육  아" of the relations panel: the 16 children of the opened save. A child is chosen in the list,
// its names, age, sex, abilities and description are edited, and a save writes all 16 records and
// descriptions with only the shown child's fields taken from the boxes. Children of 15 or more are shown
// read-only; a save with no named child shows the cover 육아_숨기기_창 over the fields.
//
// The relations panel holds this tab and calls open() when it opens, isChanged()/save()/discard() from its
// save and close sequences, and showFace() when the tab comes on show (another tab may have rendered another
// face into the preview file since).

#include <QList>
#include <QWidget>
#include <array>

#include "relations/children.h"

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
    ChildrenTab(widgets::EditorHost& host, QWidget* parent);
    // The caption of the tab in 장수관계_탭 (with its two spaces).
    static QString caption() { return QStringLiteral("육  아"); }

    // Reads the open save's children and descriptions, fills the list and shows the first child (or the
    // cover when no child is named). False, with the player told why, when the slot file cannot be read.
    bool open();
    // ChildrenChanged: the child on show was edited and not saved.
    bool isChanged() const { return ChildrenChanged; }
    // 서브_육아_육아데이터_세이브_루틴: the boxes into the shown child's record, then all children written.
    // False when nothing was written (a refused value or a failed write; the player has been told why).
    bool save();
    // For a save that writes the children with other sections in one write: the children as they are to
    // be written, the boxes taken into the shown child's record. False (the player told why) when a value
    // is refused. After the write succeeded, saved() takes them as the children read.
    bool composeSave(relations::Children* toWrite);
    void saved(const relations::Children& written);
    // Drops the unsaved edits: the flag is cleared and the child on show is shown as read.
    void discard();
    // Reads the children again from the file (the edits are lost), the child on show staying chosen: the
    // answer 다시 읽기 when the game changed them since they were read.
    void reload();
    // The face of the child on show in 이미지_사진(10), rendered afresh (nothing when no child is on show).
    void showFace();

    // The record of the child on show (-1 when none), and the children as read or last saved.
    int childOnShow() const { return CurrentChildRow >= 0 ? m_rows.value(CurrentChildRow).record : -1; }
    const relations::Children& children() const { return m_children; }

    void 서브_육아_육아데이터_로드_루틴();
    bool 서브_육아_육아데이터_세이브_루틴();

signals:
    // ChildrenChanged was set by an edit of the player.
    void edited();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void selectChild(int row);  // the one path of the list's choice, by the player or by code
    void markChanged();
    relations::ChildValues valuesOnShow() const;

    widgets::EditorHost& m_host;
    relations::Children m_children;
    QList<relations::ChildListEntry> m_rows;  // row r of the list stands for m_rows[r].record
    bool ChildrenChanged = false;
    int CurrentChildRow = -1;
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
