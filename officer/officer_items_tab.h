#pragma once
// The tab "보물" of the officer panel: the scenario's items, who holds each of them in the opened save,
// the item's picture, kind, effect and specialty, the list of the items the officer on show holds, and the
// buttons that give the item on show to the officer on show or put every owner back as read. The owners are
// written by the officer save.

#include <QWidget>
#include <array>
#include <functional>
#include <vector>

#include "gamefiles/item_table.h"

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

class OfficerItemsTab : public QWidget {
    Q_OBJECT
public:
    // specialtyPicture(button) is the "on" picture of specialty button 1 ... 26.
    OfficerItemsTab(widgets::EditorHost& host, std::function<QPixmap(int)> specialtyPicture, QWidget* parent);

    // Reads the item table and the owners of the opened save and shows item 0. The officer is the one the
    // buy button gives items to.
    void 서브_장수_아이템데이터_할당_루틴(int officer);
    void ItemLoadRtn(qint16 Item_ListIndex);
    void ItemBuyRtn(qint16 Item_ListIndex);
    // Renders the picture of the item on show again (the face preview shares the preview file).
    void showItemPicture();
    void reset();

    // The owners to save; empty when the item table or the owners could not be read.
    const std::vector<qint16>& itemOwners() const { return ItemOwner; }
    // The owners as they were read for the officer on show, for the check that the file still holds them.
    const std::vector<qint16>& itemOwnersRead() const { return ItemOwnerOriginal; }

signals:
    void edited();  // an item was given to the officer, or every owner put back as read

private:
    void selectItemRow(int row);  // the one path of every item choice
    void restoreItems();
    QString ownerName(int owner) const;
    void showOwnedItems();  // the list of the items the officer on show holds

    widgets::EditorHost& m_host;
    std::function<QPixmap(int)> m_specialtyPicture;
    int m_officer = -1;
    std::vector<gamefiles::ItemRecord> m_items;
    std::vector<qint16> ItemOwner;
    std::vector<qint16> ItemOwnerOriginal;
    qint16 CurrentItemNo = 0;
    qint16 CurrentItemPicture = 0;

    widgets::FindBox* m_아이템리스트_콤보 = nullptr;
    widgets::PictureDisplay* m_아이템사진 = nullptr;  // element 4 of 이미지_사진
    QLabel *m_아이템종류 = nullptr, *m_파워 = nullptr, *m_소유장수 = nullptr;
    widgets::PictureButton* m_특기 = nullptr;
    std::array<QLineEdit*, 3> m_몰라{};
    QListWidget* m_가진보물_리스트박스 = nullptr;
};

}  // namespace officer
