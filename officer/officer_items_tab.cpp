/*
 * Shows one item of the scenario at a time next to a list of what the current officer holds. The
 * records, the owners and the current item live in the officer editor; the widgets only display
 * them and are refreshed after each change. A choice in the combo or in the held list, a fresh
 * load and a restore all pass through selectItemRow, which moves the combo and lets ItemLoadRtn
 * fill the labels. The picture may lag behind: it is drawn at once on a visible tab and otherwise
 * waits for the next showEvent.
 */
#include "officer/officer_items_tab.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

#include "gamefiles/game_tables.h"
#include "gamefiles/item_table.h"
#include "gamefiles/name_tables.h"
#include "gamefiles/picture_store.h"
#include "officer/officer_editor.h"
#include "widgets/captions.h"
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

OfficerItemsTab::OfficerItemsTab(EditorHost& host, OfficerEditor& editor,
                                 std::function<QPixmap(int)> specialtyPicture, QWidget* parent)
    : QWidget(parent), m_host(host), m_editor(editor), m_specialtyPicture(std::move(specialtyPicture)) {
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
    // The button only displays the specialty of the item on show; disabled, it takes no clicks.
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
    // The row's user data carries the item number. The row can be null when the list loses its
    // current entry, and the placeholder row has no data, so both are ignored.
    const auto showOwned = [this](QListWidgetItem* row) {
        if (row && row->data(Qt::UserRole).isValid()) selectItemRow(row->data(Qt::UserRole).toInt());
    };
    connect(m_가진보물_리스트박스, &QListWidget::itemClicked, this, showOwned);
    // The arrow keys change the current row without a click, while a click on the row that is
    // already current changes nothing; each signal covers the case the other misses.
    connect(m_가진보물_리스트박스, &QListWidget::currentItemChanged, this, showOwned);
    auto* buy = new QPushButton(QStringLiteral("아이템 구입"), this);
    buy->setObjectName(QStringLiteral("아이템구입"));
    buy->setToolTip(QStringLiteral("아이템 구입 (공짜, 다른장수꺼 삥)"));
    connect(buy, &QPushButton::clicked, this, [this] {
        // The combo's row serves as item number, because the rows are filled in table order
        // without gaps.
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
    // Row 8 and column 3 have no widget of their own; they take the spare space and keep the
    // controls together at the top.
    grid->setRowStretch(8, 1);
    grid->setColumnStretch(3, 1);
}

void OfficerItemsTab::서브_장수_아이템데이터_할당_루틴() {
    QString error;
    // No officer number is passed: the editor must already have loaded the officer, which the
    // panel's load routine does before it calls this method.
    if (!m_editor.loadItems(m_host.gameFolder(), m_host.openedSaveFile(), &error)) {
        // Without the item table the officer can still be edited; his items are then left alone.
        const QSignalBlocker blocker(m_아이템리스트_콤보);
        m_아이템리스트_콤보->clear();
        showOwnedItems();
        showError(this, error);
        return;
    }
    // The list is filled again only when the table changed since the last officer: the rows follow the
    // file, and switching officers does not rebuild a list that looks the same.
    if (m_editor.items().tableChanged() ||
        m_아이템리스트_콤보->count() != int(m_editor.items().items().size())) {
        QStringList rows;
        rows.reserve(int(m_editor.items().items().size()));
        for (const ItemRecord& item : m_editor.items().items()) rows << item.name();
        // A changed table may still give the same names, so the texts are compared before the list
        // is touched. Different counts settle it at once, which also keeps the loop inside both
        // lists.
        bool same = m_아이템리스트_콤보->count() == rows.size();
        for (int r = 0; same && r < rows.size(); ++r) same = m_아이템리스트_콤보->itemText(r) == rows[r];
        if (!same) {
            const QSignalBlocker blocker(m_아이템리스트_콤보);
            m_아이템리스트_콤보->clear();
            m_아이템리스트_콤보->addItems(rows);
        }
    }
    showOwnedItems();
    // ItemLoadRtn runs even if the combo already stands on row 0, so the owner label follows the
    // owners just read.
    selectItemRow(0);
}

void OfficerItemsTab::showOwnedItems() {
    const QSignalBlocker blocker(m_가진보물_리스트박스);
    // Signals are blocked while the rows are replaced, so that a changing current row does not
    // switch the item on show.
    m_가진보물_리스트박스->clear();
    const OfficerItemsEditor& items = m_editor.items();
    for (const int i : items.itemsHeldBy(items.officer())) {
        auto* row = new QListWidgetItem(items.items()[size_t(i)].name(), m_가진보물_리스트박스);
        // A row here is not an item number: an officer holding items 4 and 17 gets rows 0 and 1,
        // which carry 4 and 17.
        row->setData(Qt::UserRole, i);
    }
    if (m_가진보물_리스트박스->count() == 0) {
        auto* none = new QListWidgetItem(QStringLiteral("없음"), m_가진보물_리스트박스);
        // Without flags the placeholder can be neither selected nor clicked.
        none->setFlags(Qt::NoItemFlags);
    }
}

void OfficerItemsTab::selectItemRow(int row) {
    const int count = int(m_editor.items().items().size());
    // A row outside the table, such as -1, falls back to the editor's current item. If that is
    // outside too, as it must be with an empty table, nothing changes.
    if (row < 0 || row >= count) row = m_editor.items().currentItemNo();
    if (row < 0 || row >= count) return;
    {
        const QSignalBlocker blocker(m_아이템리스트_콤보);
        // Blocked, so that moving the combo cannot come back here as another choice.
        m_아이템리스트_콤보->setCurrentIndex(row);
    }
    ItemLoadRtn(qint16(row));
}

void OfficerItemsTab::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Catches up on the picture that ItemLoadRtn skipped while the tab was hidden.
    if (m_pictureStale) showItemPicture();
}

void OfficerItemsTab::showItemPicture() {
    // Cleared before the check for a loaded table, so a tab without items does not try again each
    // time it is shown.
    m_pictureStale = false;
    if (!m_editor.items().isLoaded()) return;
    QString error;
    PictureConverter& pictures = m_host.pictures();
    // An item picture is rendered with its own number as palette index; the face number is not touched.
    const qint16 picture = m_editor.items().currentItemPicture();
    pictures.TolBmpHeader(PictureTypes::ItemPicture, picture, picture, &error);
    m_아이템사진->showImage(pictures.renderedImage());
}

// An owner who is no officer number, or whose name is empty in the opened slot, is shown as the
// merchant.
QString OfficerItemsTab::ownerName(int owner) const {
    const QString name =
        isOfficerNumber(owner) ? m_host.names().officerName(owner, m_host.openedSlot()) : QString();
    return name.isEmpty() ? QStringLiteral("상인") : name;
}

void OfficerItemsTab::ItemLoadRtn(qint16 Item_ListIndex) {
    const int i = Item_ListIndex;
    // Has to come first: a refusal keeps the index below from being used, and showItemPicture asks
    // the editor for the current item instead of taking a number.
    if (!m_editor.showItem(i)) return;
    const ItemRecord& item = m_editor.items().items()[size_t(i)];
    // A hidden tab draws its picture when it is shown (OfficerPanel renders it then, the preview file
    // holding the face until that moment): an officer switch renders only what the player sees.
    if (isVisible())
        showItemPicture();
    else
        m_pictureStale = true;
    m_몰라[0]->setText(QString::number(item.unknown1()));
    m_몰라[1]->setText(QString::number(item.unknown2()));
    m_몰라[2]->setText(QString::number(item.unknown3()));
    m_소유장수->setText(ownerName(m_editor.items().owner(i)));
    // Only a kind that has a name may index the name table; the others get their text from
    // itemKindText.
    m_아이템종류->setText(item.hasKindName() ? itemKindNames()[item.kind()] : itemKindText(item.kind()));
    m_파워->setText(item.powerText());
    // The record holds the game's specialty number, while the pictures go by button number, so the
    // table translates it first. Without a specialty an empty pixmap removes the previous item's
    // picture.
    m_특기->setPicture(item.hasSpecialty() ? m_specialtyPicture(SpecialtyButtonOfGame[item.specialty()])
                                           : QPixmap());
}

void OfficerItemsTab::ItemBuyRtn(qint16 Item_ListIndex) {
    // A refused buy leaves the display as it is. After an accepted one the item belongs to the
    // officer on show, so his name goes straight into the owner label.
    if (!m_editor.buyItem(Item_ListIndex)) return;
    m_소유장수->setText(ownerName(m_editor.items().officer()));
    showOwnedItems();
}

void OfficerItemsTab::restoreItems() {
    m_editor.restoreItems();
    showOwnedItems();
    // Goes through ItemLoadRtn, which puts the restored owner into the label; the view therefore
    // jumps back to item 0.
    selectItemRow(0);
}

}  // namespace officer
