#pragma once
// The relations panel: the relationships, the intimacy of the chosen player, the player officers and the
// children of the open save slot on the four tabs of one tab control, with the faces of the officers
// chosen on each tab. Every rule and every write lies in RelationsEditor and, for the children, in
// ChildrenEditor; the panel shows their rows and passes them the rows the player chose. The save and close
// buttons are the officer panel's; the main window routes them here while the relations task is open.

#include <QWidget>
#include <array>

#include "relations/children_editor.h"
#include "relations/relations_editor.h"
#include "widgets/editor_host.h"

class QComboBox;
class QListWidget;
class QPushButton;
class QTabWidget;
namespace widgets {
class FindBox;
class PictureDisplay;
}  // namespace widgets

namespace relations {

class ChildrenTab;

class RelationsPanel : public QWidget, public widgets::EditorPanel {
    Q_OBJECT
public:
    RelationsPanel(widgets::EditorHost& host, QWidget* parent);

    // 서브_관계상자_초기화_루틴: reads the slot's relations and fills every list.
    void open() override;
    void saveClicked() override;   // 장수저장_버튼 while the relations task is open
    void closeClicked() override;  // 장수닫음_버튼 while the relations task is open
    bool leave() override;

    const RelationsEditor& editor() const { return m_editor; }
    // The player choice of the intimacy tab (플레이어장수_콤보): the one path of the player's choice and of
    // the code. Pending intimacy edits are offered for saving first.
    void choosePlayer(int row);

private:
    QWidget* buildRelationshipTab();
    QWidget* buildIntimacyTab();
    QWidget* buildPlayerTab();
    // The children tab ("육  아"), a widget of its own with its one objectName 육아_탭.
    QWidget* makeChildrenTab();

    // ---- Filling the lists from the editor ----
    void fillPlayerLists();  // 플레이어장수_리스트박스 and 플레이어장수_콤보
    void showIntimacyLines();
    void showRelationshipLines();

    // ---- Selections: one path each, run once per change ----
    void chooseRelationOfficer(int item, int row);  // 관계_장수리스트_콤보 item 1 or 2
    void selectIntimacyRow(int row, bool select);   // current row of 활동_장수리스트_리스트박스
    void intimacyRowClicked();
    void selectPlayerRow(int row);        // 플레이어장수_리스트박스
    void selectPlayerActiveRow(int row);  // 플레이어장수_활동장수_리스트박스

    // ---- Buttons ----
    void addRelationship();
    void deleteRelationships();
    void restoreRelationships();
    void changeIntimacy(int value);
    void selectAllIntimacyRows();
    void restoreIntimacy();
    void setPlayerOfficer();
    void deletePlayerOfficer();
    void restorePlayerOfficers();

    // ---- Pictures ----
    void tabShown(int tab);
    void showFace(int item, int officer);  // item of 이미지_사진 (5 ... 9); officer -1 empties it
    void showRelationFaces();
    void showIntimacyFace();
    void showPlayerFace();
    void showPlayerActiveFace();

    // ---- Saving ----
    // Offers pending intimacy and relationship edits for saving before a reload drops them; false when the
    // save was asked for and failed (the reload must not run then).
    bool keepPendingIntimacy();
    // 다시 읽기 after the game changed the file: every edit dropped, every tab read again, the tab on show
    // kept.
    void reopen();
    // Writes every changed section; false (the player told why) when a write failed.
    bool saveSections();
    // The children section: its change flag and its discard (its save is part of saveSections()).
    bool childrenChanged() const;
    void discardChildren();
    // The footer line of the main window names the slot file just written.
    void reportSaved();
    bool reportFailure(bool ok, const QString& error);

    widgets::EditorHost& m_host;
    RelationsEditor m_editor;
    ChildrenEditor m_childrenEditor;  // the children tab's
    bool m_opened = false;
    bool m_faceErrorShown = false;
    // 얼굴표시유무_텍스트박스: while false, the face of the intimacy tab does not follow the current row.
    bool 얼굴표시유무 = true;
    int ActiveIntimacyRow = 0;
    int PlayerListRow = 0;
    int PlayerActiveRow = 0;
    // What the lines of 활동_장수친밀_정보창 show: the name and the level of each row.
    QStringList m_intimacyNames;
    QList<int> m_intimacyLevels;

    QTabWidget* m_장수관계_탭 = nullptr;
    std::array<widgets::PictureDisplay*, 11> m_이미지_사진{};  // items 5 ... 10 are this panel's

    std::array<widgets::FindBox*, 2> m_관계_장수리스트_콤보{};
    QComboBox* m_관계_장수관계_조정_콤보 = nullptr;
    QListWidget* m_관계_장수관계_정보창 = nullptr;

    QComboBox* m_플레이어장수_콤보 = nullptr;
    widgets::FindBox* m_활동_장수리스트_텍스트박스 = nullptr;
    QListWidget* m_활동_장수리스트_리스트박스 = nullptr;
    QListWidget* m_활동_장수친밀_정보창 = nullptr;
    QPushButton* m_친밀도_전체선택_버튼 = nullptr;

    QListWidget* m_플레이어장수_리스트박스 = nullptr;
    QListWidget* m_플레이어장수_활동장수_리스트박스 = nullptr;
    widgets::FindBox* m_플레이어장수_활동장수_텍스트박스 = nullptr;

    QWidget* m_children = nullptr;  // the page of tab 3
    ChildrenTab* m_childrenTab = nullptr;
};

}  // namespace relations
