/*
 * Shows the items of the game and lets the officer on show take them over. 서브_장수_아이템데이터_할당_루틴
 * reads the item table and the owners for an officer, keeping one copy of the owners to edit and
 * one as read. Choosing a row goes through selectItemRow to ItemLoadRtn, which fills the labels
 * and pictures. A buy or a restore changes only the copy in memory, refreshes the list of owned
 * items and emits edited; nothing here writes to the file.
 */
#include "officer/officer_items_tab.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>

#include "gamefiles/game_tables.h"
#include "gamefiles/name_tables.h"
#include "gamefiles/picture_store.h"
#include "officer/item_owners.h"
#include "widgets/edit_boxes.h"
#include "widgets/editor_host.h"
#include "widgets/find_box.h"
#include "widgets/image_buttons.h"
#include "widgets/message.h"
#include "widgets/officer_pictures.h"
#include "widgets/picture_display.h"

using namespace gamefiles;
using namespace widgets;

namespace officer {

namespace {
QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}
}  // namespace

// Builds the widgets, connects them and lays them out. No item data is read here, so the tab stays
// empty until an officer is assigned.
OfficerItemsTab::OfficerItemsTab(EditorHost& host, std::function<QPixmap(int)> specialtyPicture,
                                 QWidget* parent)
    : QWidget(parent), m_host(host), m_specialtyPicture(std::move(specialtyPicture)) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(14, 12, 14, 10);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);

    m_아이템리스트_콤보 = new FindBox(QStringLiteral("아이템리스트_콤보"), this);
    connect(m_아이템리스트_콤보, &FindBox::rowChosen, this, &OfficerItemsTab::selectItemRow);

    m_아이템사진 = new PictureDisplay(QStringLiteral("이미지_사진(4)"), QSize(122, 122),
                                      PictureDisplay::Mode::Fit, this);
    m_아이템사진->setFrameShape(QFrame::Box);
    m_아이템종류 = new QLabel(this);
    m_아이템종류->setObjectName(QStringLiteral("아이템종류"));
    m_파워 = new QLabel(this);
    m_파워->setObjectName(QStringLiteral("파워"));
    m_소유장수 = new QLabel(this);
    m_소유장수->setObjectName(QStringLiteral("소유장수"));
    m_특기 = new PictureButton(QStringLiteral("특기"), officerpictures::kToggleSize, this);
    // The button only displays the item's specialty, so it is disabled and takes no clicks.
    m_특기->setEnabled(false);
    for (int i = 0; i < 3; ++i) {
        m_몰라[i] = new QLineEdit(this);
        m_몰라[i]->setObjectName(QStringLiteral("몰라%1").arg(i + 1));
        showAsReadOnly(m_몰라[i]);
        m_몰라[i]->setFixedWidth(48);
    }
    // The items the officer on show holds, as the buys so far leave them; a click shows the item.
    m_가진보물_리스트박스 = new QListWidget(this);
    m_가진보물_리스트박스->setObjectName(QStringLiteral("가진보물_리스트박스"));
    m_가진보물_리스트박스->setToolTip(
        QStringLiteral("이 장수가 가진 보물입니다. 누르면 그 보물을 보여 줍니다."));
    m_가진보물_리스트박스->setFixedWidth(120);
    // The row "없음" carries no item index. Without the isValid test its missing data would convert
    // to 0 and show the first item.
    const auto showOwned = [this](QListWidgetItem* row) {
        if (row && row->data(Qt::UserRole).isValid()) selectItemRow(row->data(Qt::UserRole).toInt());
    };
    // Both signals are needed: currentItemChanged follows the arrow keys, while itemClicked also
    // fires for the row that is already current, which brings its item back after another was
    // chosen in the box above.
    connect(m_가진보물_리스트박스, &QListWidget::itemClicked, this, showOwned);
    connect(m_가진보물_리스트박스, &QListWidget::currentItemChanged, this, showOwned);
    auto* buy = new QPushButton(QStringLiteral("ITEM 구입"), this);
    buy->setObjectName(QStringLiteral("아이템구입"));
    buy->setToolTip(QStringLiteral("아이템 구입 (공짜, 다른장수꺼 삥)"));
    connect(buy, &QPushButton::clicked, this, [this] {
        // With nothing selected the index is below 0, which ItemBuyRtn refuses.
        ItemBuyRtn(qint16(m_아이템리스트_콤보->currentIndex()));
        m_아이템리스트_콤보->setFocus();
    });
    auto* restore = new QPushButton(QStringLiteral("복구"), this);
    restore->setObjectName(QStringLiteral("아이템복구_버튼"));
    connect(restore, &QPushButton::clicked, this, &OfficerItemsTab::restoreItems);

    grid->addWidget(m_아이템리스트_콤보, 0, 0, 1, 5);
    grid->addWidget(m_아이템사진, 1, 0, 5, 1, Qt::AlignTop);
    grid->addWidget(caption(QStringLiteral("종류"), this), 1, 1);
    grid->addWidget(m_아이템종류, 1, 2);
    grid->addWidget(caption(QStringLiteral("효과"), this), 2, 1);
    grid->addWidget(m_파워, 2, 2);
    grid->addWidget(caption(QStringLiteral("소유장수"), this), 3, 1);
    grid->addWidget(m_소유장수, 3, 2);
    grid->addWidget(caption(QStringLiteral("특기"), this), 4, 1);
    grid->addWidget(m_특기, 4, 2);
    auto* unknowns = new QHBoxLayout;
    for (QLineEdit* box : m_몰라) unknowns->addWidget(box);
    unknowns->addStretch();
    grid->addLayout(unknowns, 6, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("가진 보물"), this), 1, 4);
    grid->addWidget(m_가진보물_리스트박스, 2, 4, 4, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(buy);
    buttons->addWidget(restore);
    buttons->addStretch();
    grid->addLayout(buttons, 7, 0, 1, 5);
    // The empty row 8 and column 3 take up the spare space, so the fields stay together at the top
    // left and the owned items stay at the right.
    grid->setRowStretch(8, 1);
    grid->setColumnStretch(3, 1);
}

// Resets the row that selectItemRow falls back to and the picture that showItemPicture draws. The
// widgets and the owner lists keep their contents.
void OfficerItemsTab::reset() {
    CurrentItemNo = 0;
    CurrentItemPicture = 0;
}

// Both tables are read into locals, and the members are replaced only once the two reads have
// succeeded. If either fails, items and owners are emptied together, so no buy can work on half of
// the data. m_officer is set first because showOwnedItems compares the owners with it.
void OfficerItemsTab::서브_장수_아이템데이터_할당_루틴(int officer) {
    m_officer = officer;
    QString error;
    std::vector<ItemRecord> items;
    std::vector<qint16> owners;
    if (!readItemTable(m_host.gameFolder(), &items, &error) ||
        !readItemOwners(m_host.openedSaveFile(), &owners, &error)) {
        // Without the item table the officer can still be edited; his items are then left alone.
        m_items.clear();
        ItemOwner.clear();
        ItemOwnerOriginal.clear();
        // Clearing the box would otherwise report a row change and run selectItemRow in the middle
        // of the update.
        const QSignalBlocker blocker(m_아이템리스트_콤보);
        m_아이템리스트_콤보->clear();
        showOwnedItems();
        showError(this, error);
        return;
    }
    // The list is filled again only when the table changed since the last officer: the rows follow the
    // file, and switching officers does not rebuild a list that looks the same.
    const bool sameTable =
        std::equal(items.begin(), items.end(), m_items.begin(), m_items.end(),
                   [](const ItemRecord& a, const ItemRecord& b) { return a.bytes == b.bytes; });
    // The move has to follow the comparison, which needs the old m_items and the unmoved new ones.
    m_items = std::move(items);
    if (!sameTable || m_아이템리스트_콤보->count() != int(m_items.size())) {
        QStringList rows;
        rows.reserve(int(m_items.size()));
        for (const ItemRecord& item : m_items) rows << item.name();
        const QSignalBlocker blocker(m_아이템리스트_콤보);
        m_아이템리스트_콤보->clear();
        m_아이템리스트_콤보->addItems(rows);
    }
    // Both copies start equal. ItemBuyRtn changes only the first, which leaves the second for
    // restoreItems to go back to.
    ItemOwner = owners;
    ItemOwnerOriginal = owners;
    showOwnedItems();
    selectItemRow(0);
}

// Rebuilds the list from ItemOwner, so buys not yet saved show up at once. The loop stops at the
// shorter of the two vectors, since it reads an owner and a name for each index.
void OfficerItemsTab::showOwnedItems() {
    // Without the blocker, clearing and refilling could fire currentItemChanged, and showOwned
    // would then switch the item on display.
    const QSignalBlocker blocker(m_가진보물_리스트박스);
    m_가진보물_리스트박스->clear();
    for (int i = 0; i < int(ItemOwner.size()) && i < int(m_items.size()); ++i) {
        if (ItemOwner[i] != m_officer) continue;
        auto* row = new QListWidgetItem(m_items[i].name(), m_가진보물_리스트박스);
        // List rows and item indexes differ, so the index travels with the row: an officer holding
        // items 3 and 7 gets rows 0 and 1 carrying 3 and 7.
        row->setData(Qt::UserRole, i);
    }
    if (m_가진보물_리스트박스->count() == 0) {
        auto* none = new QListWidgetItem(QStringLiteral("없음"), m_가진보물_리스트박스);
        // Without flags the placeholder can be neither selected nor clicked.
        none->setFlags(Qt::NoItemFlags);
    }
}

// The one way to show an item, whether it comes from the box, the owned list or the code. A row
// outside the table falls back to CurrentItemNo, and the second test catches the case where that
// does not fit either, as with an empty table.
void OfficerItemsTab::selectItemRow(int row) {
    if (row < 0 || row >= int(m_items.size())) row = CurrentItemNo;
    if (row < 0 || row >= int(m_items.size())) return;
    {
        // The blocker lives only in this inner block. It keeps setCurrentIndex from calling back
        // into this method, and the box sends signals again before the item is loaded.
        const QSignalBlocker blocker(m_아이템리스트_콤보);
        m_아이템리스트_콤보->setCurrentIndex(row);
    }
    ItemLoadRtn(qint16(row));
}

void OfficerItemsTab::showItemPicture() {
    if (m_items.empty()) return;
    QString error;
    PictureConverter& pictures = m_host.pictures();
    // An item picture is rendered with its own number as palette index; the face number is not touched.
    pictures.TolBmpHeader(PictureTypes::ItemPicture, CurrentItemPicture, CurrentItemPicture, &error);
    m_아이템사진->showImage(pictures.renderedImage());
}

// An owner that is not an officer number is never looked up. It shows as "상인", and so does an
// officer whose name comes back empty. Names are taken for the opened slot.
QString OfficerItemsTab::ownerName(int owner) const {
    const QString name =
        isOfficerNumber(owner) ? m_host.names().officerName(owner, m_host.openedSlot()) : QString();
    return name.isEmpty() ? QStringLiteral("상인") : name;
}

void OfficerItemsTab::ItemLoadRtn(qint16 Item_ListIndex) {
    const int i = Item_ListIndex;
    if (i < 0 || i >= int(m_items.size())) return;
    const ItemRecord& item = m_items[i];
    // Must be set before showItemPicture, which takes the picture number from this member and not
    // from a parameter.
    CurrentItemPicture = item.picture();
    CurrentItemNo = item.itemNo();
    showItemPicture();
    m_몰라[0]->setText(QString::number(item.unknown1()));
    m_몰라[1]->setText(QString::number(item.unknown2()));
    m_몰라[2]->setText(QString::number(item.unknown3()));
    m_소유장수->setText(ownerName(ItemOwner[i]));
    // The name table is indexed only when the item says its kind has a name; other kinds get their
    // text from itemKindText, which avoids reading past the list.
    m_아이템종류->setText(item.hasKindName() ? itemKindNames()[item.kind()] : itemKindText(item.kind()));
    m_파워->setText(item.powerText());
    // The item stores the game's specialty number, which is mapped to the button's number before
    // the picture is fetched. An item without one gets an empty pixmap, which replaces the picture
    // of the item shown before.
    m_특기->setPicture(item.hasSpecialty() ? m_specialtyPicture(SpecialtyButtonOfGame[item.specialty()])
                                           : QPixmap());
}

// An item has a single owner entry, so overwriting it also takes the item from whoever held it: if
// officer 17 had it and officer 5 is on show, the entry goes from 17 to 5. The bounds test also
// makes this do nothing after a failed read, when ItemOwner is empty.
void OfficerItemsTab::ItemBuyRtn(qint16 Item_ListIndex) {
    const int i = Item_ListIndex;
    if (i < 0 || i >= int(ItemOwner.size()) || m_officer < 0) return;
    ItemOwner[i] = qint16(m_officer);
    m_소유장수->setText(ownerName(m_officer));
    showOwnedItems();
    emit edited();
}

// Undoes the buys of all items since the owners were last read, not just the one on display.
// Selecting row 0 reloads the owner label, which could otherwise still name the buyer. edited is
// emitted even when no owner differed.
void OfficerItemsTab::restoreItems() {
    ItemOwner = ItemOwnerOriginal;
    showOwnedItems();
    selectItemRow(0);
    emit edited();
}

}  // namespace officer
