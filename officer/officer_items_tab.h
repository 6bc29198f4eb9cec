#pragma once
// The tab "보물" of the officer panel: the scenario's items, who holds each of them in the opened save,
// the item's picture, kind, effect and specialty, the list of the items the officer on show holds, and the
// buttons that give the item on show to the officer on show or put every owner back as read. It shows the
// officer editor's items and forwards the clicks to it; the owners are written by the officer save.

#include <QWidget>
#include <array>
#include <functional>

namespace widgets {
class EditorHost;
class FindBox;
}  // namespace widgets
class QLabel;
class QLineEdit;
class QListWidget;
namespace widgets {
class PictureButton;
class PictureDisplay;
}  // namespace widgets

namespace officer {

class OfficerEditor;

class OfficerItemsTab : public QWidget {
    Q_OBJECT
public:
    // specialtyPicture(button) is the "on" picture of specialty button 1 ... 26. The editor is the officer
    // panel's; it outlives the tab.
    OfficerItemsTab(widgets::EditorHost& host, OfficerEditor& editor,
                    std::function<QPixmap(int)> specialtyPicture, QWidget* parent);

    // Reads the item table and the owners of the opened save for the officer on show and shows item 0.
    void 서브_장수_아이템데이터_할당_루틴();
    void ItemLoadRtn(qint16 Item_ListIndex);
    void ItemBuyRtn(qint16 Item_ListIndex);
    // Renders the picture of the item on show again (the face preview shares the preview file).
    void showItemPicture();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void selectItemRow(int row);  // the one path of every item choice
    void restoreItems();
    QString ownerName(int owner) const;
    void showOwnedItems();  // the list of the items the officer on show holds

    widgets::EditorHost& m_host;
    OfficerEditor& m_editor;
    std::function<QPixmap(int)> m_specialtyPicture;

    widgets::FindBox* m_아이템리스트_콤보 = nullptr;
    widgets::PictureDisplay* m_아이템사진 = nullptr;  // element 4 of 이미지_사진
    bool m_pictureStale = false;                      // an item was chosen while the tab was hidden
    QLabel *m_아이템종류 = nullptr, *m_파워 = nullptr, *m_소유장수 = nullptr;
    widgets::PictureButton* m_특기 = nullptr;
    std::array<QLineEdit*, 3> m_몰라{};
    QListWidget* m_가진보물_리스트박스 = nullptr;
};

}  // namespace officer
