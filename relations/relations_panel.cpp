#include "relations/relations_panel.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "gamefiles/picture_store.h"
#include "relations/children_tab.h"
#include "widgets/banded_paint.h"
#include "widgets/captions.h"
#include "widgets/find_box.h"
#include "widgets/leave.h"
#include "widgets/message.h"
#include "widgets/names.h"
#include "widgets/picture_display.h"

using namespace gamefiles;
using namespace widgets;

namespace relations {

namespace {
// A small face (64 x 80) at one and a half times its size inside a one-pixel frame.
constexpr QSize kFaceSize{98, 122};

// A list that already holds exactly these rows is not filled again: reopening the panel on the same save
// would otherwise rebuild some 4000 rows of officer names (and have every list measured anew), to show
// the same texts. It is put back in the state a fresh fill leaves, so nothing of the last opening shows.
//
// The rows a box or list was last filled with are kept beside it: comparing them is much quicker than
// reading some 4000 item texts back through the item models. A box whose count differs is filled anew.
const char* const kFilledRows = "filledRows";

bool holdsRows(QWidget* widget, int count, const QStringList& rows) {
    return count == rows.size() && widget->property(kFilledRows).toStringList() == rows;
}

void fillQuietly(QComboBox* box, const QStringList& rows, int current) {
    const QSignalBlocker blocker(box);
    const bool same = holdsRows(box, box->count(), rows);
    if (!same) {
        box->clear();
        box->addItems(rows);
        box->setProperty(kFilledRows, rows);
    }
    box->setCurrentIndex(current >= 0 && current < rows.size() ? current : -1);
    if (same && box->isEditable())
        box->setEditText(box->currentIndex() >= 0 ? box->currentText() : QString());
}

void fillQuietly(QListWidget* list, const QStringList& rows) {
    const QSignalBlocker blocker(list);
    if (!holdsRows(list, list->count(), rows)) {
        list->clear();
        list->addItems(rows);
        list->setProperty(kFilledRows, rows);
        return;
    }
    list->selectionModel()->clear();
    list->scrollToTop();
    list->horizontalScrollBar()->setValue(0);
}

// Shows row in a combo box without running its handlers (a find box then shows the row's text).
void showRowQuietly(QComboBox* box, int row) {
    const QSignalBlocker blocker(box);
    box->setCurrentIndex(row >= 0 && row < box->count() ? row : -1);
}

QPushButton* button(const QString& name, const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

QListWidget* listBox(const QString& name, QAbstractItemView::SelectionMode mode, QWidget* parent) {
    auto* list = new ListWidget(parent);
    list->setObjectName(name);
    list->setSelectionMode(mode);
    list->setUniformItemSizes(true);  // keeps the lists of 824 rows quick to fill
    list->setSpacing(1);              // a little air between the rows, which are read line by line
    return list;
}

}  // namespace

RelationsPanel::RelationsPanel(EditorHost& host, QWidget* parent) : QWidget(parent), m_host(host) {
    setObjectName(QStringLiteral("relationsPanel"));
    for (int item = 5; item <= 9; ++item) {
        m_이미지_사진[item] = new PictureDisplay(indexedName(u"이미지_사진", item), kFaceSize,
                                                 PictureDisplay::Mode::Stretch, this);
        m_이미지_사진[item]->setFrameShape(QFrame::Box);
    }

    m_장수관계_탭 = new TabWidget(this);
    m_장수관계_탭->setObjectName(QStringLiteral("장수관계_탭"));
    m_장수관계_탭->addTab(buildRelationshipTab(), QStringLiteral("장수관계"));
    m_장수관계_탭->addTab(buildIntimacyTab(), QStringLiteral("친밀도"));
    m_장수관계_탭->addTab(buildPlayerTab(), QStringLiteral("플레이어장수"));
    m_children = makeChildrenTab();
    m_장수관계_탭->addTab(m_children, QStringLiteral("육  아"));
    connect(m_장수관계_탭, &QTabWidget::currentChanged, this, &RelationsPanel::tabShown);

    auto* layout = new QVBoxLayout(this);
    // The bottom margin leaves room for the shared save and close buttons below the tabs.
    layout->setContentsMargins(12, 10, 12, 46);
    layout->addWidget(m_장수관계_탭);
}

QWidget* RelationsPanel::buildRelationshipTab() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(14, 12, 14, 10);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);

    for (int item = 1; item <= 2; ++item) {
        auto* box = new FindBox(indexedName(u"관계_장수리스트_콤보", item), page);
        box->setToolTip(QStringLiteral("이름을 넣고 Enter를 누르면 찾습니다"));
        box->setMinimumWidth(130);
        connect(box, &FindBox::rowChosen, this, [this, item](int row) { chooseRelationOfficer(item, row); });
        m_관계_장수리스트_콤보[item - 1] = box;
        const int column = item == 1 ? 0 : 1;
        grid->addWidget(caption(item == 1 ? QStringLiteral("장수 1") : QStringLiteral("장수 2"), page,
                                CaptionStyle::Heading),
                        0, column);
        grid->addWidget(box, 1, column);
        grid->addWidget(m_이미지_사진[item + 4], 2, column, Qt::AlignHCenter | Qt::AlignTop);
    }

    m_관계_장수관계_조정_콤보 = new QComboBox(page);
    m_관계_장수관계_조정_콤보->setObjectName(QStringLiteral("관계_장수관계_조정_콤보"));
    m_관계_장수관계_조정_콤보->addItems(relations::relationKindRows());
    auto* kindRow = new QHBoxLayout;
    kindRow->setSpacing(8);
    kindRow->addWidget(new QLabel(QStringLiteral("관계"), page));
    kindRow->addWidget(m_관계_장수관계_조정_콤보, 1);
    grid->addLayout(kindRow, 3, 0, 1, 2);

    auto* add = button(QStringLiteral("관계_장수관계_추가"), QStringLiteral("추가"), page);
    add->setToolTip(QStringLiteral("장수 1과 장수 2 사이에 고른 관계를 더합니다"));
    auto* remove = button(QStringLiteral("관계_장수관계_삭제_버튼"), QStringLiteral("삭제"), page);
    remove->setToolTip(QStringLiteral("목록에서 고른 관계를 모두 지웁니다"));
    auto* restore = button(QStringLiteral("관계_장수관계_복구_버튼"), QStringLiteral("복구"), page);
    restore->setToolTip(QStringLiteral("파일의 관계를 다시 읽습니다"));
    connect(add, &QPushButton::clicked, this, &RelationsPanel::addRelationship);
    connect(remove, &QPushButton::clicked, this, &RelationsPanel::deleteRelationships);
    connect(restore, &QPushButton::clicked, this, &RelationsPanel::restoreRelationships);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    for (QPushButton* b : {add, remove, restore}) buttons->addWidget(b);
    grid->addLayout(buttons, 4, 0, 1, 2);
    QLabel* hint =
        wrappedText(QStringLiteral("장수 1, 장수 2와 관계를 고르고 추가를 누르세요. 맞수는 두 사람 "
                                   "쪽에서 한 줄씩 들어갑니다. 이미 있는 관계는 다시 더하지 않습니다."),
                    page);
    hint->setStyleSheet(QStringLiteral("color: #7a6038;"));
    grid->addWidget(hint, 5, 0, 1, 2, Qt::AlignTop);

    m_관계_장수관계_정보창 =
        listBox(QStringLiteral("관계_장수관계_정보창"), QAbstractItemView::ExtendedSelection, page);
    m_관계_장수관계_정보창->setToolTip(QStringLiteral("Ctrl이나 Shift를 누른 채 여러 줄을 고를 수 있습니다"));
    grid->addWidget(caption(QStringLiteral("관계 목록"), page, CaptionStyle::Heading), 0, 2);
    grid->addWidget(m_관계_장수관계_정보창, 1, 2, 5, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(5, 1);
    return page;
}

QWidget* RelationsPanel::buildIntimacyTab() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(14, 12, 14, 10);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);

    m_플레이어장수_콤보 = new QComboBox(page);
    m_플레이어장수_콤보->setObjectName(QStringLiteral("플레이어장수_콤보"));
    m_플레이어장수_콤보->setMinimumWidth(130);
    m_플레이어장수_콤보->setToolTip(QStringLiteral("친밀도를 볼 플레이어장수"));
    connect(m_플레이어장수_콤보, &QComboBox::activated, this, &RelationsPanel::choosePlayer);
    auto* playerRow = new QHBoxLayout;
    playerRow->setSpacing(8);
    playerRow->addWidget(caption(QStringLiteral("플레이어장수"), page, CaptionStyle::Heading));
    playerRow->addWidget(m_플레이어장수_콤보);
    playerRow->addStretch();
    grid->addLayout(playerRow, 0, 0, 1, 3);

    m_활동_장수리스트_텍스트박스 = new FindBox(QStringLiteral("활동_장수리스트_텍스트박스"), page);
    m_활동_장수리스트_텍스트박스->setToolTip(QStringLiteral("이름을 넣고 Enter를 누르면 찾습니다"));
    connect(m_활동_장수리스트_텍스트박스, &FindBox::rowChosen, this,
            [this](int row) { selectIntimacyRow(row, true); });
    m_활동_장수리스트_리스트박스 =
        listBox(QStringLiteral("활동_장수리스트_리스트박스"), QAbstractItemView::ExtendedSelection, page);
    m_활동_장수리스트_리스트박스->setToolTip(
        QStringLiteral("Ctrl이나 Shift를 누른 채 여러 장수를 고를 수 있습니다"));
    connect(m_활동_장수리스트_리스트박스, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) intimacyRowClicked();
    });
    m_활동_장수친밀_정보창 =
        listBox(QStringLiteral("활동_장수친밀_정보창"), QAbstractItemView::NoSelection, page);
    // The display list has one line per row of the officer list: the two scroll together.
    QScrollBar* names = m_활동_장수리스트_리스트박스->verticalScrollBar();
    QScrollBar* levels = m_활동_장수친밀_정보창->verticalScrollBar();
    connect(names, &QScrollBar::valueChanged, levels, &QScrollBar::setValue);
    connect(levels, &QScrollBar::valueChanged, names, &QScrollBar::setValue);

    grid->addWidget(m_활동_장수리스트_텍스트박스, 1, 0);
    grid->addWidget(m_활동_장수리스트_리스트박스, 2, 0);
    grid->addWidget(caption(QStringLiteral("친밀도"), page, CaptionStyle::Heading), 1, 1, Qt::AlignBottom);
    grid->addWidget(m_활동_장수친밀_정보창, 2, 1);

    auto* side = new QVBoxLayout;
    side->setSpacing(6);
    side->addWidget(m_이미지_사진[7], 0, Qt::AlignHCenter);
    auto* changes = new QGridLayout;
    changes->setSpacing(4);
    int i = 0;
    for (const IntimacyChange& change : relations::intimacyChanges()) {
        // The index of a change button is the value it stores.
        auto* b = button(indexedName(u"친밀_장수_친밀변경_버튼", change.value), change.caption, page);
        b->setToolTip(QStringLiteral("고른 장수의 친밀도를 %1(으)로 바꿉니다").arg(change.caption));
        connect(b, &QPushButton::clicked, this, [this, value = change.value] { changeIntimacy(value); });
        changes->addWidget(b, i / 2, i % 2);
        ++i;
    }
    side->addLayout(changes);
    m_친밀도_전체선택_버튼 = button(QStringLiteral("친밀도_전체선택_버튼"), QStringLiteral("전체선택"), page);
    connect(m_친밀도_전체선택_버튼, &QPushButton::clicked, this, &RelationsPanel::selectAllIntimacyRows);
    auto* restore = button(QStringLiteral("친밀_장수_친밀복구_버튼"), QStringLiteral("복구"), page);
    restore->setToolTip(QStringLiteral("이 플레이어의 친밀도를 파일에서 다시 읽습니다"));
    connect(restore, &QPushButton::clicked, this, &RelationsPanel::restoreIntimacy);
    side->addWidget(m_친밀도_전체선택_버튼);
    side->addWidget(restore);
    side->addStretch();
    grid->addLayout(side, 1, 2, 2, 1);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 3);
    grid->setRowStretch(2, 1);
    return page;
}

QWidget* RelationsPanel::buildPlayerTab() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(14, 12, 14, 10);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);

    m_플레이어장수_리스트박스 =
        listBox(QStringLiteral("플레이어장수_리스트박스"), QAbstractItemView::SingleSelection, page);
    connect(m_플레이어장수_리스트박스, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) selectPlayerRow(row);
    });
    m_플레이어장수_활동장수_리스트박스 =
        listBox(QStringLiteral("플레이어장수_활동장수_리스트박스"), QAbstractItemView::SingleSelection, page);
    connect(m_플레이어장수_활동장수_리스트박스, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) selectPlayerActiveRow(row);
    });
    m_플레이어장수_활동장수_텍스트박스 =
        new FindBox(QStringLiteral("플레이어장수_활동장수_텍스트박스"), page);
    m_플레이어장수_활동장수_텍스트박스->setToolTip(QStringLiteral("이름을 넣고 Enter를 누르면 찾습니다"));
    connect(m_플레이어장수_활동장수_텍스트박스, &FindBox::rowChosen, this,
            &RelationsPanel::selectPlayerActiveRow);

    auto* set = button(QStringLiteral("플레이어장수_설정_버튼"), QStringLiteral("<<< 설정<<<"), page);
    set->setToolTip(QStringLiteral("고른 활동장수를 플레이어장수 목록의 고른 줄에 넣습니다"));
    auto* remove = button(QStringLiteral("플레이어장수_삭제_버튼"), QStringLiteral("삭제"), page);
    remove->setToolTip(QStringLiteral("고른 플레이어장수를 뺍니다"));
    auto* restore = button(QStringLiteral("플레이어장수_복구_버튼"), QStringLiteral("복구"), page);
    restore->setToolTip(QStringLiteral("플레이어장수를 파일에서 다시 읽습니다"));
    connect(set, &QPushButton::clicked, this, &RelationsPanel::setPlayerOfficer);
    connect(remove, &QPushButton::clicked, this, &RelationsPanel::deletePlayerOfficer);
    connect(restore, &QPushButton::clicked, this, &RelationsPanel::restorePlayerOfficers);

    // Room for eight officers and the row "장수 추가", no more.
    const int rowHeight = m_플레이어장수_리스트박스->fontMetrics().height() + 2;
    m_플레이어장수_리스트박스->setFixedHeight(9 * rowHeight + 2 * m_플레이어장수_리스트박스->frameWidth() +
                                              4);
    auto* left = new QVBoxLayout;
    left->setSpacing(6);
    left->addWidget(caption(QStringLiteral("플레이어장수"), page, CaptionStyle::Heading));
    left->addWidget(m_플레이어장수_리스트박스);
    left->addSpacing(6);
    left->addWidget(m_이미지_사진[8], 0, Qt::AlignHCenter);
    left->addStretch();
    grid->addLayout(left, 0, 0, 4, 1);

    auto* middle = new QVBoxLayout;
    middle->addStretch();
    for (QPushButton* b : {set, remove, restore}) middle->addWidget(b);
    middle->addStretch();
    grid->addLayout(middle, 1, 1, 3, 1);

    grid->addWidget(caption(QStringLiteral("활동장수"), page, CaptionStyle::Heading), 0, 2);
    grid->addWidget(m_플레이어장수_활동장수_텍스트박스, 1, 2);
    grid->addWidget(m_플레이어장수_활동장수_리스트박스, 2, 2, 2, 1);
    grid->addWidget(m_이미지_사진[9], 2, 3, 2, 1, Qt::AlignTop);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(2, 1);
    return page;
}

QWidget* RelationsPanel::makeChildrenTab() {
    // The children editor is its own widget, with 이미지_사진 item 10.
    m_childrenTab = new ChildrenTab(m_host, m_childrenEditor, this);
    return m_childrenTab;
}

// ---- Opening
// ------------------------------------------------------------------------------------------------

void RelationsPanel::open() {
    m_faceErrorShown = false;
    얼굴표시유무 = true;
    QString error;
    if (!m_editor.open(m_host.openedSaveFile(), &m_host.names(), m_host.openedSlot(), &error)) {
        m_opened = false;
        showError(this, error);
        m_host.closePanels();
        return;
    }
    m_opened = true;
    {
        const QSignalBlocker blocker(m_장수관계_탭);
        m_장수관계_탭->setCurrentIndex(0);
    }
    for (FindBox* box : m_관계_장수리스트_콤보) fillQuietly(box, m_editor.relationOfficerRows(), -1);
    fillQuietly(m_관계_장수관계_조정_콤보, relations::relationKindRows(), kNoRelationKindRow);
    for (FindBox* box : {m_활동_장수리스트_텍스트박스, m_플레이어장수_활동장수_텍스트박스})
        fillQuietly(box, m_editor.activeRows(), -1);
    for (QListWidget* list : {m_활동_장수리스트_리스트박스, m_플레이어장수_활동장수_리스트박스})
        fillQuietly(list, m_editor.activeRows());
    m_친밀도_전체선택_버튼->setText(m_editor.selectAllCaption());
    ActiveIntimacyRow = PlayerListRow = PlayerActiveRow = 0;

    // The children list is read and its first child chosen (a file too short for it has been refused above).
    m_childrenTab->open();

    fillPlayerLists();
    showRelationshipLines();
    showIntimacyLines();
    if (!m_editor.relationOfficerRows().isEmpty()) {
        // Both officers on their first row, as two choices would leave them, with the two faces drawn once.
        for (FindBox* box : m_관계_장수리스트_콤보) showRowQuietly(box, 0);
        m_editor.chooseRelationOfficers(0, 0);
        showRelationFaces();
    }
    if (m_플레이어장수_리스트박스->count() > 0) selectPlayerRow(0);
    if (!m_editor.activeRows().isEmpty()) {
        selectPlayerActiveRow(0);
        // The intimacy tab starts on its first officer, shown but not selected: the change buttons act on
        // the rows the player selects.
        selectIntimacyRow(0, false);
    }
}

// The player choice is filled with the chosen player as its current row, so a refill doesn't
// change whose intimacy is on show. The player list loses its current row, which is why the
// callers go on to selectPlayerRow().
void RelationsPanel::fillPlayerLists() {
    fillQuietly(m_플레이어장수_리스트박스, m_editor.playerRows());
    fillQuietly(m_플레이어장수_콤보, m_editor.playerChoiceRows(), m_editor.chosenPlayer());
}

void RelationsPanel::showIntimacyLines() {
    // A line is made of the officer's name and his level: the two as shown are kept, so that only the lines
    // whose name or level differ are made and rewritten (a reopen on the same values rewrites none).
    const QStringList& names = m_editor.chosenPlayer() < 0 ? QStringList() : m_editor.activeRows();
    QList<int> levels(names.size());
    for (int row = 0; row < names.size(); ++row) levels[row] = m_editor.intimacyValue(row);
    QListWidget* list = m_활동_장수친밀_정보창;
    if (list->count() != names.size() || m_intimacyNames.size() != names.size()) {
        list->setProperty(kFilledRows, QVariant());  // its lines are rewritten one by one below
        fillQuietly(list, m_editor.intimacyLines());
    } else if (levels != m_intimacyLevels || names != m_intimacyNames) {
        // Another player's block has as many lines: only the lines that differ are rewritten.
        for (int row = 0; row < names.size(); ++row)
            if (levels[row] != m_intimacyLevels[row] || names[row] != m_intimacyNames[row])
                list->item(row)->setText(m_editor.intimacyLine(row));
    }
    m_intimacyNames = names;
    m_intimacyLevels = levels;
}

// The refill also drops the selection. Line numbers belong to the table as it was, so lines picked
// before a change are not carried over to the new list.
void RelationsPanel::showRelationshipLines() {
    fillQuietly(m_관계_장수관계_정보창, m_editor.relationshipLines());
}

// ---- Selections
// ---------------------------------------------------------------------------------------------

void RelationsPanel::chooseRelationOfficer(int item, int row) {
    // item is 1 or 2, while the array of boxes starts at 0.
    FindBox* box = m_관계_장수리스트_콤보[item - 1];
    if (row < 0 || row >= box->count()) return;
    showRowQuietly(box, row);
    // Both rows are handed over although one box changed. A box without a current row gives -1,
    // which leaves its remembered officer alone.
    m_editor.chooseRelationOfficers(m_관계_장수리스트_콤보[0]->currentIndex(),
                                    m_관계_장수리스트_콤보[1]->currentIndex());
    showRelationFaces();
}

// Makes a row current, with or without selecting it. The find box selects the row found, while
// open() and selectAllIntimacyRows() leave the selection alone, because changeIntimacy() works on
// the selected rows and not on the current one.
void RelationsPanel::selectIntimacyRow(int row, bool select) {
    QListWidget* list = m_활동_장수리스트_리스트박스;
    if (row < 0 || row >= list->count()) return;
    {
        const QSignalBlocker blocker(list);
        // ClearAndSelect leaves just this row selected. NoUpdate moves the current row and keeps
        // the selection: after select-all, a plain setCurrentRow(0) would cut it down to one
        // officer.
        const auto command = select ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::NoUpdate;
        list->setCurrentRow(row, command);
    }
    list->scrollToItem(list->item(row));
    // Called directly because the signal is blocked. The signal would not do in any case: it is
    // not emitted when the row is current already, and the face would then not be drawn.
    intimacyRowClicked();
}

void RelationsPanel::intimacyRowClicked() {
    const int row = m_활동_장수리스트_리스트박스->currentRow();
    if (row < 0) return;
    ActiveIntimacyRow = row;
    showIntimacyFace();
}

// Sets the list row and PlayerListRow together. The set and delete buttons use PlayerListRow,
// which outlasts a refill that clears the list's own current row. A row outside the list is
// ignored and the remembered one stays, so after a refill the new rows must be in place before
// this is called.
void RelationsPanel::selectPlayerRow(int row) {
    QListWidget* list = m_플레이어장수_리스트박스;
    if (row < 0 || row >= list->count()) return;
    {
        const QSignalBlocker blocker(list);
        list->setCurrentRow(row);
    }
    PlayerListRow = row;
    showPlayerFace();
}

void RelationsPanel::selectPlayerActiveRow(int row) {
    QListWidget* list = m_플레이어장수_활동장수_리스트박스;
    if (row < 0 || row >= list->count()) return;
    {
        const QSignalBlocker blocker(list);
        list->setCurrentRow(row);
    }
    list->scrollToItem(list->item(row));
    // This row is what the set button puts into the player list, and showPlayerActiveFace() reads
    // it next, so it is stored before the call.
    PlayerActiveRow = row;
    showPlayerActiveFace();
}

void RelationsPanel::choosePlayer(int row) {
    // Choosing the same player again would otherwise ask about pending edits and read the block
    // over them for nothing.
    if (row == m_editor.chosenPlayer()) return;
    // Choosing another player reads his block over the values on show: pending edits are offered first.
    if (!keepPendingIntimacy()) {
        // The box already shows the row the user picked, while the editor still holds the earlier
        // player; it is put back so that the name matches the values on show.
        showRowQuietly(m_플레이어장수_콤보, m_editor.chosenPlayer());
        return;
    }
    QString error;
    reportFailure(m_editor.choosePlayer(row, &error), error);
    // The row is taken from the editor and not from the argument, so after a failed load the box
    // shows the player the editor really has.
    showRowQuietly(m_플레이어장수_콤보, m_editor.chosenPlayer());
    showIntimacyLines();
}

// ---- Buttons
// ------------------------------------------------------------------------------------------------

void RelationsPanel::addRelationship() {
    const auto result = m_editor.addRelationship(m_관계_장수관계_조정_콤보->currentIndex());
    if (result == RelationshipTable::AddResult::Full) {
        showInformation(this, relations::kNoMoreRows);
        return;
    }
    if (result == RelationshipTable::AddResult::Exists) {
        // The line it has already is chosen in the list, where the player can see it.
        const int kindRow = m_관계_장수관계_조정_콤보->currentIndex();
        const int line = m_editor.existingRelationshipRow(kindRow);
        // existingRelationshipRow() gives -1 when the table holds no such relationship. The upper
        // bound keeps item(line) from being null in the scroll call.
        if (line >= 0 && line < m_관계_장수관계_정보창->count()) {
            m_관계_장수관계_정보창->clearSelection();
            m_관계_장수관계_정보창->setCurrentRow(line);
            m_관계_장수관계_정보창->scrollToItem(m_관계_장수관계_정보창->item(line));
        }
        showInformation(this, m_editor.existingRelationshipMessage(kindRow));
        return;
    }
    // Only an added relationship changes the lines. A result other than the three handled here
    // leaves the list as it is, without a message.
    if (result == RelationshipTable::AddResult::Added) showRelationshipLines();
}

void RelationsPanel::deleteRelationships() {
    QList<int> lines;
    for (int row = 0; row < m_관계_장수관계_정보창->count(); ++row)
        if (m_관계_장수관계_정보창->item(row)->isSelected()) lines.append(row);
    m_editor.deleteRelationships(lines);
    showRelationshipLines();
}

void RelationsPanel::restoreRelationships() {
    QString error;
    reportFailure(m_editor.restoreRelationships(&error), error);
    // Redrawn after a failure too, so the list agrees with the table the editor holds in either
    // case.
    showRelationshipLines();
}

void RelationsPanel::changeIntimacy(int value) {
    QList<int> rows;
    QListWidget* list = m_활동_장수리스트_리스트박스;
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->isSelected()) rows.append(row);
    if (!m_editor.changeIntimacy(rows, value)) return;
    for (int row : rows)
        if (QListWidgetItem* line = m_활동_장수친밀_정보창->item(row)) {
            line->setText(m_editor.intimacyLine(row));
            if (row < m_intimacyLevels.size()) m_intimacyLevels[row] = m_editor.intimacyValue(row);
        }
}

// The button switches between selecting and deselecting all rows. toggleSelectAll() decides which
// and changes the state, so the caption is read after it.
void RelationsPanel::selectAllIntimacyRows() {
    QListWidget* list = m_활동_장수리스트_리스트박스;
    얼굴표시유무 = false;
    {
        const QSignalBlocker blocker(list);
        if (m_editor.toggleSelectAll())
            list->selectAll();
        else
            list->clearSelection();
    }
    m_친밀도_전체선택_버튼->setText(m_editor.selectAllCaption());
    얼굴표시유무 = true;
    // Runs after the face switch is on again, since showIntimacyFace() returns early while it is
    // off. It goes back to the first officer and keeps the selection just made.
    selectIntimacyRow(0, false);
}

// Unlike choosePlayer(), this reads the block again without asking, so unsaved intimacy values of
// this player are dropped.
void RelationsPanel::restoreIntimacy() {
    QString error;
    reportFailure(m_editor.restoreIntimacy(&error), error);
    showIntimacyLines();
}

void RelationsPanel::setPlayerOfficer() {
    const RelationsEditor::SetOutcome outcome = m_editor.setPlayerOfficer(PlayerListRow, PlayerActiveRow);
    if (outcome.result == PlayerOfficers::SetResult::NoRoom) showInformation(this, relations::kNoMoreRows);
    // A negative selectRow means there is no row to move to, so the lists and the current row
    // stay. Otherwise the list is refilled before the selection, because a newly added row doesn't
    // exist in it until then.
    if (outcome.selectRow < 0) return;
    fillPlayerLists();
    selectPlayerRow(outcome.selectRow);
}

void RelationsPanel::deletePlayerOfficer() {
    if (!m_editor.deletePlayerOfficer(PlayerListRow)) return;
    fillPlayerLists();
    // The same row stays chosen as far as the shorter list allows. Deleting the third of three
    // officers (row 2) leaves two officers and "장수 추가", so row 2 is now the add row and its face
    // is empty.
    selectPlayerRow(qMin(PlayerListRow, m_플레이어장수_리스트박스->count() - 1));
}

void RelationsPanel::restorePlayerOfficers() {
    // The reload chooses the first player again and reads his intimacy: pending edits are offered first.
    if (!keepPendingIntimacy()) return;
    QString error;
    reportFailure(m_editor.restorePlayerOfficers(&error), error);
    fillPlayerLists();
    selectPlayerRow(0);
    showIntimacyLines();
}

// ---- Pictures
// -----------------------------------------------------------------------------------------------

void RelationsPanel::tabShown(int tab) {
    // The numbers follow the order in which the constructor adds the tabs. A tab inserted before
    // the last one has to be given its case here, or the wrong faces are drawn.
    switch (tab) {
        case 0:
            showRelationFaces();
            break;
        case 1:
            showIntimacyFace();
            break;
        case 2:
            // Both faces of the tab follow its selected rows, whatever changed while another tab was shown.
            showPlayerFace();
            showPlayerActiveFace();
            break;
        default:
            m_childrenTab->showFace();
            break;
    }
}

void RelationsPanel::showFace(int item, int officer) {
    PictureDisplay* display = m_이미지_사진[item];
    if (officer < 0) {
        display->showImage(QImage());
        return;
    }
    // A face on a tab not on show is drawn when its tab is shown (tabShown): opening the panel renders
    // only the faces the player sees.
    if (!display->isVisibleTo(m_장수관계_탭)) return;
    QString error;
    PictureConverter& pictures = m_host.pictures();
    if (!pictures.TolBmpHeader(PictureTypes::SmallFace, m_editor.face(officer), kFacePalette, &error) &&
        !m_faceErrorShown) {
        m_faceErrorShown = true;  // once per opening: every face would show the same message
        showError(this, error);
    }
    display->showImage(pictures.renderedImage());
}

void RelationsPanel::showRelationFaces() {
    showFace(5, m_editor.relationOfficerA());
    showFace(6, m_editor.relationOfficerB());
}

void RelationsPanel::showIntimacyFace() {
    const int row = m_활동_장수리스트_리스트박스->currentRow();
    // The switch is off while select-all changes the selection. Without a current row there is no
    // officer to show, and the picture stays.
    if (!얼굴표시유무 || row < 0) return;
    showRowQuietly(m_활동_장수리스트_텍스트박스, row);
    showFace(7, m_editor.activeOfficerAtRow(row));
}

void RelationsPanel::showPlayerFace() {
    showFace(8, m_editor.playerOfficerAtRow(PlayerListRow));  // empty for the row "장수 추가"
}

void RelationsPanel::showPlayerActiveFace() {
    // With no active officers the remembered row is 0 and the count is 0, so this returns before
    // asking for an officer who isn't there.
    if (PlayerActiveRow >= m_플레이어장수_활동장수_리스트박스->count()) return;
    showRowQuietly(m_플레이어장수_활동장수_텍스트박스, PlayerActiveRow);
    showFace(9, m_editor.activeOfficerAtRow(PlayerActiveRow));
}

// ---- Saving and closing
// -------------------------------------------------------------------------------------

bool RelationsPanel::reportFailure(bool ok, const QString& error) {
    if (!ok) showError(this, error);
    return ok;
}

// Tells the caller whether it may go on to read over the intimacy values; on false it must leave
// everything as it is. A save made here covers the relationship table and the intimacy block,
// while changes to the player list and the children stay pending.
bool RelationsPanel::keepPendingIntimacy() {
    return leaveEntry(this, m_editor.intimacyPending(), [this] {
        QString error;
        recordio::WriteFailure failure = recordio::WriteFailure::None;
        if (m_editor.savePendingIntimacy(&error, &failure)) {
            reportSaved();
            return true;
        }
        // When the slot was changed meanwhile, the user may read it again. The answer is false
        // even then: reopen() has rebuilt the lists, so the row the caller was about to use
        // belongs to the old ones.
        if (failure != recordio::WriteFailure::Changed)
            showError(this, error);
        else if (askFileChanged(this, error) == ChangedAnswer::Reload)
            reopen();
        return false;
    });
}

void RelationsPanel::reopen() {
    // Taken before open(), which goes back to tab 0. Setting it again at the end is done with
    // signals on, so for a tab other than 0 tabShown() draws its faces from the new data.
    const int tab = m_장수관계_탭->currentIndex();
    m_editor.discardChanges();
    open();
    m_장수관계_탭->setCurrentIndex(tab);
}

void RelationsPanel::reportSaved() {
    m_host.reportSaved({QFileInfo(m_editor.slotPath()).fileName()});
}

bool RelationsPanel::saveSections() {
    // The children as they are to be written; a refused value is shown and nothing is written.
    const bool children = childrenChanged();
    QString error;
    relations::Children childrenToWrite;
    if (children && !m_childrenEditor.compose(m_childrenTab->boxValues(), &childrenToWrite, &error)) {
        showError(this, error);
        return false;
    }
    const bool anything = children || m_editor.anyChanged();
    const bool players = m_editor.playerOfficersChanged();
    // Every changed section in one write: the relationships and the intimacy, the player list, the children.
    recordio::WriteFailure failure = recordio::WriteFailure::None;
    const bool ok = m_editor.save(
        &error, children ? m_childrenEditor.patches(childrenToWrite) : QList<recordio::Patch>{}, &failure);
    if (failure == recordio::WriteFailure::Changed) {
        // The game changed a section since it was read: nothing was written. 다시 읽기 shows every tab as
        // the file holds it now (all edits on the panel are lost); 취소 keeps them on show, unsaved.
        if (askFileChanged(this, error) == ChangedAnswer::Reload) reopen();
        return false;
    }
    if (ok && children) {
        m_childrenEditor.saved(childrenToWrite);
        m_childrenTab->showSaved();
    }
    // A written player list is read again with its first player chosen: the lists show the file now.
    fillPlayerLists();
    const bool reread = ok && players;
    selectPlayerRow(reread ? 0 : qMin(PlayerListRow, m_플레이어장수_리스트박스->count() - 1));
    showIntimacyLines();
    if (!reportFailure(ok, error)) return false;
    if (anything) reportSaved();
    return true;
}

bool RelationsPanel::childrenChanged() const {
    return m_childrenEditor.modified();
}

void RelationsPanel::discardChildren() {
    m_childrenTab->discard();
}

void RelationsPanel::saveClicked() {
    if (!m_opened) return;
    saveSections();
}

bool RelationsPanel::leave() {
    // One question for every changed section; a failed save keeps the panel open with the edits on show.
    return leaveEntry(
        this, m_opened && (m_editor.anyChanged() || childrenChanged()), [this] { return saveSections(); },
        [this] {
            // Both halves are needed: the editor's flags don't cover the children, and either one
            // left set would bring the same question up again at the next leave.
            m_editor.discardChanges();
            discardChildren();
        });
}

// leave() returns false when the panel is to stay, for example after a save that failed, and the
// edits then remain on show.
void RelationsPanel::closeClicked() {
    if (leave()) m_host.closePanels();
}

}  // namespace relations
