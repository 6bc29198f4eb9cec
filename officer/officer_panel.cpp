/*
 * Edits one officer of the opened save across five tabs: abilities, affiliation and other values,
 * tactics, specialties and items. open() fills the lists and picks the first officer; from then on
 * selectOfficerRow settles pending edits through leave(), loads the next officer into the editor
 * and copies the values to the widgets. Typed values stay in the widgets until a save collects
 * them with valuesOnShow, whereas affiliation, skills, face and item owners change in the editor
 * at once and are drawn again from there. Item pictures and faces share one preview file, so the
 * order in which they are drawn matters.
 */
#include "officer/officer_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

#include "gamefiles/force_rulers.h"
#include "gamefiles/name_tables.h"
#include "gamefiles/picture_import.h"
#include "gamefiles/picture_store.h"
#include "gamefiles/sections.h"
#include "officer/officer_fields.h"
#include "officer/officer_items_tab.h"
#include "officer/officer_table_window.h"
#include "widgets/banded_paint.h"
#include "widgets/captions.h"
#include "widgets/edit_boxes.h"
#include "widgets/editor_host.h"
#include "widgets/face_display.h"
#include "widgets/face_steps.h"
#include "widgets/file_lists.h"
#include "widgets/find_box.h"
#include "widgets/image_buttons.h"
#include "widgets/leave.h"
#include "widgets/message.h"
#include "widgets/names.h"
#include "widgets/officer_pictures.h"
#include "widgets/skill_pages.h"

using namespace gamefiles;
using namespace widgets;

namespace officer {

using officer::Action;
using officer::AffiliationBox;

namespace {

QComboBox* combo(const QString& name, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    return box;
}

// Keeps the selection of a combo box in step with the model without running its handlers.
void selectQuietly(QComboBox* box, int row, const QString& placeholder = QString()) {
    const QSignalBlocker blocker(box);
    // Set on each call, so that a call without a placeholder also removes the one left by the
    // previous officer.
    box->setPlaceholderText(placeholder);
    // A row outside the list leaves the box without a selection, and the placeholder shows
    // instead: in a box of four rows, both -1 and 4 become -1.
    box->setCurrentIndex(row >= 0 && row < box->count() ? row : -1);
}

// Turns a left click on a label into an action.
class LabelClickFilter : public QObject {
public:
    LabelClickFilter(std::function<void()> action, QObject* parent)
        : QObject(parent), m_action(std::move(action)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Acting on the release and returning true consumes the event; all other events go on to
        // the label as usual.
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_action();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_action;
};

void fillQuietly(QComboBox* box, const QStringList& rows) {
    // Emptying and filling a combo box can move its current row; blocked, that does not reach a
    // handler. Callers set the wanted row afterwards.
    const QSignalBlocker blocker(box);
    box->clear();
    box->addItems(rows);
}
}  // namespace

// m_장수리스트_콤보 is copied from m_header.list, so m_header must be declared before it in the class:
// members are initialized in the order of their declaration, not in the order written here.
OfficerPanel::OfficerPanel(EditorHost& host, QWidget* parent)
    : QWidget(parent),
      m_host(host),
      m_header(this, {QStringLiteral("장수이름_라벨"), true}, [this](int row) { selectOfficerRow(row); }),
      m_장수리스트_콤보(m_header.list) {
    setObjectName(QStringLiteral("officerPanel"));
    // Image stores: hidden, created before the buttons that show their pictures.
    m_skills = makeSkillStores(this);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(14, 12, 14, 10);
    layout->setHorizontalSpacing(12);
    layout->setVerticalSpacing(8);
    m_header.createFace(
        m_host, {QStringLiteral("이미지_사진(3)"), false}, [this](int k) { moveFace(k); },
        [this] { restoreFace(); });

    auto* tableButton = new QPushButton(QStringLiteral("일람"), this);
    tableButton->setObjectName(QStringLiteral("장수일람_버튼"));
    // officerTable() makes the window if it does not exist yet, so the button also works before
    // the queued creation has run.
    connect(tableButton, &QPushButton::clicked, this, [this] { officerTable()->showTable(); });
    layout->addLayout(m_header.topRow(tableButton), 0, 0, 1, 2);
    layout->addLayout(m_header.faceColumn(), 1, 0);
    // An image file dropped on the face is imported as the graphics panel imports a file from its lists.
    acceptImageDrops(m_header.face, [this](const QString& path) { importFaceImage(path); });

    m_장수변경_탭 = new TabWidget(this);
    m_장수변경_탭->setObjectName(QStringLiteral("장수변경_탭"));
    // The order of the addTab calls fixes the tab numbers: abilities 0, info 1, tactics 2,
    // specialties 3, items 4. The currentChanged handler below tests for 4 and open() returns to
    // 0, so a new tab in between means changing those numbers.
    m_장수변경_탭->addTab(buildAbilityTab(), QStringLiteral("능력"));
    m_장수변경_탭->addTab(buildInfoTab(), QStringLiteral("정보"));
    m_tactics = makeTacticPage(
        this, [this](int k) { clickTactic(k); }, [this] { allTactics(); });
    m_specialtyPage = makeSpecialtyPage(
        this, [this](int k) { clickSpecialty(k); }, [this] { allSpecialties(); });
    m_장수변경_탭->addTab(m_tactics.page, QStringLiteral("전법"));
    m_장수변경_탭->addTab(m_specialtyPage.page, QStringLiteral("특기"));
    // The tab works on this panel's editor, so its changes of owner belong to the same officer
    // save. The callback turns a button number counted from 1 into an index counted from 0: button
    // 26 reads specialties[25].
    m_보물 = new OfficerItemsTab(
        m_host, m_editor, [this](int button) { return m_skills.specialties[button - 1]->on(); }, this);
    m_장수변경_탭->addTab(m_보물, QStringLiteral("보물"));
    connect(m_장수변경_탭, &QTabWidget::currentChanged, this, [this](int tab) {
        // The face preview may have overwritten the preview file since the item was shown.
        if (tab == 4) m_보물->showItemPicture();
    });
    layout->addWidget(m_장수변경_탭, 1, 1);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(1, 1);
    layout->addItem(new QSpacerItem(10, 40), 2, 0);  // room for the shared save and close buttons
}

void OfficerPanel::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    // The table window is made (hidden) while the player looks at the panel just painted: building it is as
    // much work as reading and showing the table, and a click on 일람 then only does the second.
    if (m_장수일람 || m_tableQueued) return;
    // Keeps further paints from queueing a second timer before the first one has run.
    m_tableQueued = true;
    // A timer of 0 ms fires only after control is back in the event loop, so this paint is
    // finished first. If the panel is hidden by then, nothing is made, and with the flag cleared
    // the next paint queues it again.
    QTimer::singleShot(0, this, [this] {
        m_tableQueued = false;
        if (isVisible()) officerTable();
    });
}

OfficerTableWindow* OfficerPanel::officerTable() {
    // Made once, after the panel's first paint or on the first click on 일람, whichever comes first.
    if (!m_장수일람) {
        m_장수일람 = new OfficerTableWindow(m_host, this);
        connect(m_장수일람, &TableWindow::entryChosen, this, [this](int n) {
            // From the table while another panel is on show: this panel comes forward first, after that
            // one's own question.
            if (!isVisible() && !m_host.bringForward(this)) {
                // The other panel kept its place, so the officer is not switched behind it; the
                // player is told why the click in the table had no effect.
                m_host.tell(QStringLiteral("지금 패널에 머물러 장수 %1을(를) 보이지 않았습니다.").arg(n));
                return;
            }
            showOfficer(n);
        });
    }
    return m_장수일람;
}

QWidget* OfficerPanel::buildAbilityTab() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(18, 16, 18, 12);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    m_바꿀이름 = officerparts::makeNameBoxes(page, 70, QString(), [this] { mark(Action::TypeInBox); });
    // Each name part takes two columns, caption and box: part 0 uses columns 0 and 1, part 2
    // columns 4 and 5.
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(caption(officerparts::namePartCaptions()[i], page), 0, i * 2);
        grid->addWidget(m_바꿀이름[i], 0, i * 2 + 1);
    }
    // The limits of the first ability and the first experience field are handed over for the whole
    // grid.
    m_abilities.emplace(
        page, grid,
        officerparts::AbilityGridPlace{1, 3, int(officerField(OfficerFieldId::Ability1).boxLimit),
                                       int(officerField(OfficerFieldId::Experience1).boxLimit)},
        [this] { mark(Action::TypeInBox); });
    const OfficerField& birth = officerField(OfficerFieldId::BirthYear);
    m_출생 = new NumberBox(QStringLiteral("출생"), int(birth.boxLimit), int(birth.boxReplacement), page);
    m_출생->setToolTip(QStringLiteral("출생년도를 바꿉니다."));
    m_출생->setFixedWidth(70);
    connect(m_출생, &EditBox::keyTyped, this, [this] { mark(Action::TypeInBox); });
    m_성별_콤보 = combo(QStringLiteral("성별_콤보"), page);
    // activated is sent only for a choice by the player, so selecting a row while an officer is
    // loaded does not count as an edit. The other combo boxes rely on the same rule.
    connect(m_성별_콤보, &QComboBox::activated, this, [this] { mark(Action::ChooseSex); });
    grid->addWidget(caption(QStringLiteral("출생"), page), 6, 0);
    grid->addWidget(m_출생, 6, 1);
    grid->addWidget(caption(QStringLiteral("성별"), page), 6, 2);
    grid->addWidget(m_성별_콤보, 6, 3);
    grid->setRowStretch(7, 1);
    grid->setColumnStretch(6, 1);
    return page;
}

QWidget* OfficerPanel::buildInfoTab() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(14, 12, 14, 10);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);

    // Makes one number box and stores it in the member passed by reference. Limit and replacement
    // are functions instead of numbers, so a box can have a limit that changes while the panel
    // exists.
    const auto number = [&](NumberBox*& box, const QString& name, std::function<double()> limit,
                            std::function<int(double)> replacement) {
        box = new NumberBox(name, std::move(limit), std::move(replacement), page);
        box->setToolTip(name.chopped(2));  // "충성_값" -> "충성 (0~100)"
        box->setFixedWidth(72);
        connect(box, &EditBox::keyTyped, this, [this] { mark(Action::TypeInBox); });
    };
    // These wrap a constant for number(): fixed(100) gives a function that returns 100.0 at each
    // call, and same(0) one that returns 0 whatever value it is given.
    const auto fixed = [](int v) { return [v] { return double(v); }; };
    const auto same = [](int v) { return [v](double) { return v; }; };
    // The boxes of fields of the officer field table take its limit and replacement; 임관's limit follows the
    // current year.
    const auto field = [&](NumberBox*& box, const QString& name, int id) {
        const OfficerField& f = officerField(id);
        number(box, name, fixed(int(f.boxLimit)), same(int(f.boxReplacement)));
    };
    field(m_충성_값, QStringLiteral("충성_값"), OfficerFieldId::Loyalty);
    field(m_봉록_값, QStringLiteral("봉록_값"), OfficerFieldId::Stipend);
    // The year is read when the limit is asked for, not when the tab is built: in the year 207 the
    // function gives 107, in 208 it gives 108.
    number(
        m_임관_값, QStringLiteral("임관_값"), [this] { return double(m_host.currentYear() - 100); }, same(0));
    field(m_공적_값, QStringLiteral("공적_값"), OfficerFieldId::Merit);
    field(m_행동력_값, QStringLiteral("행동력_값"), OfficerFieldId::ActionPoints);
    field(m_소지금_값, QStringLiteral("소지금_값"), OfficerFieldId::Money);
    field(m_명성_값, QStringLiteral("명성_값"), OfficerFieldId::Fame);

    m_세력_콤보 = combo(QStringLiteral("세력_콤보"), page);
    m_세력군주_라벨 = new QLabel(page);
    m_세력군주_라벨->setObjectName(QStringLiteral("세력군주_라벨"));
    m_세력군주_라벨->setStyleSheet(QStringLiteral("color: #4a3418;"));
    m_군단_콤보 = combo(QStringLiteral("군단_콤보"), page);
    m_소재_콤보 = combo(QStringLiteral("소재_콤보"), page);
    m_신분_콤보 = combo(QStringLiteral("신분_콤보"), page);
    m_직위_콤보 = new PopupComboBox(QStringLiteral("직위_콤보"), page);
    m_전략_콤보 = combo(QStringLiteral("전략_콤보"), page);
    m_건강_콤보 = combo(QStringLiteral("건강_콤보"), page);
    m_특권_콤보 = combo(QStringLiteral("특권_콤보"), page);
    m_실행_체크 = new QCheckBox(QStringLiteral("실행"), page);
    m_실행_체크->setObjectName(QStringLiteral("실행_체크"));
    m_소재_콤보->setMaxVisibleItems(20);

    // A click on the force or the location label opens the city map as a picker.
    auto* forceLabel = caption(QStringLiteral("세력"), page);
    forceLabel->setObjectName(QStringLiteral("세력글자"));
    auto* corpsLabel = caption(QStringLiteral("군단"), page);
    corpsLabel->setObjectName(QStringLiteral("군단글자"));
    auto* placeLabel = caption(QStringLiteral("소재"), page);
    placeLabel->setObjectName(QStringLiteral("소재글자"));
    for (QLabel* label : {forceLabel, placeLabel}) {
        label->setCursor(Qt::PointingHandCursor);
        label->setToolTip(QStringLiteral("지도에서 도시를 고릅니다."));
        label->setStyleSheet(QStringLiteral("color: #1a4a8a; text-decoration: underline;"));
        // Worked out here and captured by value, so each label keeps its own purpose after the
        // loop has ended.
        const CityPick purpose = label == forceLabel ? CityPick::Force : CityPick::Place;
        // The label is the filter's parent and deletes it along with itself.
        label->installEventFilter(new LabelClickFilter([this, purpose] { pickOnMap(purpose); }, label));
    }

    grid->addWidget(forceLabel, 0, 0);
    auto* force = new QHBoxLayout;
    force->setSpacing(6);
    force->addWidget(m_세력_콤보, 2);
    force->addWidget(m_세력군주_라벨, 3);
    grid->addLayout(force, 0, 1);
    grid->addWidget(corpsLabel, 0, 2);
    grid->addWidget(m_군단_콤보, 0, 3);
    grid->addWidget(placeLabel, 1, 0);
    grid->addWidget(m_소재_콤보, 1, 1);
    grid->addWidget(caption(QStringLiteral("신분"), page), 1, 2);
    grid->addWidget(m_신분_콤보, 1, 3);
    grid->addWidget(caption(QStringLiteral("직위"), page), 2, 0);
    grid->addWidget(m_직위_콤보, 2, 1);
    grid->addWidget(caption(QStringLiteral("전략"), page), 2, 2);
    grid->addWidget(m_전략_콤보, 2, 3);

    const QList<QPair<QString, QWidget*>> values{
        {QStringLiteral("충성"), m_충성_값},     {QStringLiteral("봉록"), m_봉록_값},
        {QStringLiteral("임관"), m_임관_값},     {QStringLiteral("공적"), m_공적_값},
        {QStringLiteral("행동력"), m_행동력_값}, {QStringLiteral("소지금"), m_소지금_값},
        {QStringLiteral("명성"), m_명성_값},     {QStringLiteral("건강"), m_건강_콤보},
        {QStringLiteral("특권"), m_특권_콤보}};
    for (int i = 0; i < values.size(); ++i) {
        // Two values share a row, each with a caption and a box: index 3 goes to row 4, column 2,
        // and index 8 to row 7, column 0. That leaves the right half of row 7 for the check box.
        const int row = 3 + i / 2, column = (i % 2) * 2;
        grid->addWidget(caption(values[i].first, page), row, column);
        grid->addWidget(values[i].second, row, column + 1);
    }
    grid->addWidget(m_실행_체크, 7, 3);
    grid->setRowStretch(8, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    // These four boxes depend on each other, so a choice goes through affiliationChosen, which
    // lets the editor work out the consequences and redraws the whole group. The boxes further
    // down only report their action.
    connect(m_세력_콤보, &QComboBox::activated, this,
            [this](int row) { affiliationChosen(AffiliationBox::Force, row); });
    connect(m_소재_콤보, &QComboBox::activated, this,
            [this](int row) { affiliationChosen(AffiliationBox::Place, row); });
    connect(m_신분_콤보, &QComboBox::activated, this,
            [this](int row) { affiliationChosen(AffiliationBox::Status, row); });
    connect(m_직위_콤보, &QComboBox::activated, this,
            [this](int row) { affiliationChosen(AffiliationBox::Rank, row); });
    // Opening the list is reported as an action of its own, apart from the choice of a row in it.
    connect(m_직위_콤보, &PopupComboBox::popupOpened, this, [this] { mark(Action::OpenRankList); });
    connect(m_건강_콤보, &QComboBox::activated, this, [this] { mark(Action::ChooseHealth); });
    connect(m_특권_콤보, &QComboBox::activated, this, [this] { mark(Action::ChoosePrivilege); });
    connect(m_전략_콤보, &QComboBox::activated, this, [this] { mark(Action::ChooseStrategy); });
    // clicked, not toggled: a check set by a load is no edit.
    connect(m_실행_체크, &QCheckBox::clicked, this, [this] { mark(Action::ToggleRun); });
    return page;
}

// The name table has a column for each save slot. Names, faces and row numbers must all be read
// with the same column, or a list row would lead to another officer.
int OfficerPanel::listColumn() const {
    return m_host.openedSlot();
}

void OfficerPanel::fillFixedLists() {
    fillQuietly(m_성별_콤보, {QStringLiteral("남"), QStringLiteral("여")});
    fillQuietly(m_직위_콤보, rankRows());
    fillQuietly(m_특권_콤보,
                {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    QStringList strategies;
    // The row equals the value here, 0 to 7, as it does for the four privilege rows above.
    for (int i = 0; i < 8; ++i) strategies << QString::number(i);
    fillQuietly(m_전략_콤보, strategies);
    fillQuietly(m_건강_콤보, {QStringLiteral("양호"), QStringLiteral("경증"), QStringLiteral("중증")});
    QStringList cities;
    // Cities count from 1 and rows from 0, so row 0 is city 1; pickOnMap relies on this offset.
    for (int c = 1; c <= kCityCount; ++c) cities << m_host.names().cityName(c);
    fillQuietly(m_소재_콤보, cities);
    fillQuietly(m_군단_콤보, {});
    // Left empty here, since the choices depend on the officer; showAffiliation fills this box for
    // each one.
    fillQuietly(m_신분_콤보, {});
}

void OfficerPanel::open() {
    // Comes first because selectOfficerRow below calls leave(), which must not ask about edits
    // that belong to the save opened before.
    m_editor.reset();
    m_header.face->resetErrorReport();  // once per opening: every officer would show the same message
    fillFixedLists();
    const int column = listColumn();
    const NameTables& names = m_host.names();
    QStringList rows;
    // Officers without a name get no row, so a row is not an officer number: if officer 1 had no
    // name, row 1 would be officer 2. officerAtRow translates between them.
    for (int n = 0; n < kOfficerCount; ++n)
        if (!names.officerName(n, column).isEmpty()) rows << names.officerName(n, column);
    fillQuietly(m_장수리스트_콤보, rows);
    // The forces must be read before the first officer is shown, because showAffiliation looks up
    // its row and its ruler in that list.
    서브_세이브장수_세력미리일기_루틴(0);

    // Stays 0, the first officer in the list, if the player's own officer has no row.
    int playerRow = 0;
    for (int r = 0; r < rows.size(); ++r)
        if (names.officerAtRow(r, column) == m_host.openedPlayerOfficer()) {
            playerRow = r;
            break;
        }
    if (!rows.isEmpty()) selectOfficerRow(playerRow);
    m_장수변경_탭->setCurrentIndex(0);
    if (m_장수일람 && m_장수일람->isVisible()) m_장수일람->showTable();  // another save may have been opened
}

void OfficerPanel::서브_세이브장수_세력미리일기_루틴(qint16) {
    QString error;
    if (!m_editor.readForces(m_host.openedSaveFile(), &error)) showError(this, error);
    QStringList rows;
    // One row for each code, in the editor's order, and then the row for no force. With five
    // codes, rows 0 to 4 are forces and row 5 is none; showAffiliation and showForceRulers count
    // on this.
    for (int code : m_editor.forceCodes()) rows << forceRowText(code);
    rows << QStringLiteral("없음");
    fillQuietly(m_세력_콤보, rows);
    showForceRulers();
}

QString OfficerPanel::rulerName(int code) const {
    // A negative number means that the force has no ruler. The empty name returned then is what
    // the callers test to choose their wording.
    const int ruler = m_editor.rulerOf(code);
    return ruler < 0 ? QString() : m_host.names().officerName(ruler, listColumn()).trimmed();
}

void OfficerPanel::showForceRulers() {
    const QList<int>& codes = m_editor.forceCodes();
    // Only tooltips are written, so the selected row and the row texts stay as they are and the
    // method can run again after a save. Both counts limit the loop.
    for (int row = 0; row < codes.size() && row < m_세력_콤보->count(); ++row) {
        const QString name = rulerName(codes[row]);
        m_세력_콤보->setItemData(row,
                                 name.isEmpty()
                                     ? QStringLiteral("세력 %1 · 군주 없음").arg(codes[row])
                                     : QStringLiteral("세력 %1 · 군주 %2").arg(codes[row]).arg(name),
                                 Qt::ToolTipRole);
    }
    if (m_세력_콤보->count() > codes.size())
        m_세력_콤보->setItemData(int(codes.size()), QStringLiteral("없음: 어느 세력에도 속하지 않은 장수"),
                                 Qt::ToolTipRole);
}

bool OfficerPanel::leave() {
    // Passes on whether there are pending edits, how to save them and how to drop them. Callers go
    // on only if the result is true, and they must ask before loading anything, since a load
    // replaces the values in the widgets.
    return leaveEntry(
        this, m_editor.modified(),
        [this] { return 서브_세이브장수_장수데이터_저장_루틴(qint16(officerOnShow())); },
        [this] { m_editor.clearModified(); });
}

void OfficerPanel::showOfficerRow() {
    // The list goes back to the officer still on show.
    for (int r = 0; r < m_장수리스트_콤보->count(); ++r)
        if (m_host.names().officerAtRow(r, listColumn()) == officerOnShow()) m_장수리스트_콤보->showRow(r);
}

void OfficerPanel::selectOfficerRow(int row) {
    if (row < 0 || row >= m_장수리스트_콤보->count()) return;
    // On a refusal the list already points to the new row, so it is set back while officer and
    // edits stay untouched.
    if (!leave()) {
        showOfficerRow();
        return;
    }
    // Looked up after leave(), because a save made there may have changed the name table that the
    // rows depend on.
    const int n = m_host.names().officerAtRow(row, listColumn());
    if (!서브_세이브장수_장수데이터_로드_루틴(qint16(n))) {
        showOfficerRow();
        return;
    }
    {
        const QSignalBlocker blocker(m_장수리스트_콤보);
        // Needed when the call did not come from the list itself, as from open() or the table
        // window; blocked so that it does not start another selection.
        m_장수리스트_콤보->setCurrentIndex(row);
    }
    m_header.showOfficer(m_장수리스트_콤보->itemText(row), n);
}

bool OfficerPanel::showOfficer(int n) {
    for (int r = 0; r < m_장수리스트_콤보->count(); ++r)
        if (m_host.names().officerAtRow(r, listColumn()) == n) {
            selectOfficerRow(r);
            // selectOfficerRow returns nothing and may have been stopped by the player or by a
            // failed load, so success is read from the officer now on show. An officer without a
            // row gives false.
            return officerOnShow() == n;
        }
    return false;
}

bool OfficerPanel::서브_세이브장수_장수데이터_로드_루틴(qint16 Jangsu_ListIndex) {
    const int n = Jangsu_ListIndex;
    QString error;
    OfficerValues v;
    // A failure returns before the first widget is set, so the display never mixes two officers.
    if (!m_editor.load(m_host.openedSaveFile(), n, m_host.names().officerFace(n, listColumn()),
                       m_host.currentYear(), &v, &error)) {
        showError(this, error);
        return false;
    }

    m_임관_값->setValue(v.appointment);
    m_abilities->show(v.abilities, v.experience);
    m_충성_값->setValue(v.loyalty);
    m_행동력_값->setValue(v.actionPoints);
    m_봉록_값->setValue(v.stipend);
    m_공적_값->setValue(v.merit);
    m_명성_값->setValue(v.fame);
    selectQuietly(m_건강_콤보, v.healthRow);
    m_실행_체크->setChecked(v.실행);
    selectQuietly(m_특권_콤보, v.privilegeRow);
    selectQuietly(m_전략_콤보, v.strategyRow);
    showSkills(m_skills, m_tactics, m_specialtyPage, m_editor.skills());
    m_소지금_값->setValue(v.money);
    m_출생->setEnabled(true);
    m_출생->setValue(v.birthYear);
    selectQuietly(m_성별_콤보, v.sexRow);
    for (int p = 0; p < 3; ++p) m_바꿀이름[p]->setText(v.nameParts[p]);

    // Needs the officer already in the editor. An error in the item table is reported by the tab
    // and does not make this load fail.
    m_보물->서브_장수_아이템데이터_할당_루틴();

    // Drawn after the items, so that the shared preview file is left holding the face.
    showFace();

    showAffiliation();
    return true;
}

// Collects only what lives in the widgets. Affiliation, skills, face and item owners are missing
// here because the editor already holds them.
OfficerValues OfficerPanel::valuesOnShow() const {
    OfficerValues v;
    v.abilities = m_abilities->abilities();
    v.experience = m_abilities->experience();
    v.loyalty = m_충성_값->value();
    v.actionPoints = m_행동력_값->value();
    v.stipend = m_봉록_값->value();
    v.appointment = m_임관_값->value();
    v.merit = m_공적_값->value();
    v.fame = m_명성_값->value();
    v.money = m_소지금_값->value();
    v.birthYear = m_출생->value();
    // A box without a selection has index -1; qMax makes it 0, so the editor is handed a usable
    // row number in this and the next three lines.
    v.sexRow = qMax(0, m_성별_콤보->currentIndex());
    v.healthRow = qMax(0, m_건강_콤보->currentIndex());
    v.privilegeRow = qMax(0, m_특권_콤보->currentIndex());
    v.strategyRow = qMax(0, m_전략_콤보->currentIndex());
    v.실행 = m_실행_체크->isChecked();
    for (int p = 0; p < 3; ++p) v.nameParts[p] = m_바꿀이름[p]->text();
    return v;
}

bool OfficerPanel::서브_세이브장수_장수데이터_저장_루틴(qint16 Jangsu_ListIndex) {
    const int n = Jangsu_ListIndex;
    // The values come from the widgets, so only the officer on show can be saved; any other number
    // is refused.
    if (n < 0 || n >= kOfficerCount || n != officerOnShow()) return false;
    // A syllable still in the input method's composition belongs to the name being saved.
    QGuiApplication::inputMethod()->commit();

    QString error;
    bool tableFull = false;
    recordio::WriteFailure failure = recordio::WriteFailure::None;
    if (!m_editor.save(m_host.openedSaveFile(), valuesOnShow(), m_host.currentYear(), &tableFull, &error,
                       &failure)) {
        // Nothing was written: the officer and his edits stay on show, still unsaved, unless the game changed
        // the file and the player chooses to see the officer as it holds him now.
        if (failure != recordio::WriteFailure::Changed)
            showError(this, error);
        else if (askFileChanged(this, error) == ChangedAnswer::Reload)
            서브_세이브장수_장수데이터_로드_루틴(qint16(n));
        // False also after a reload: the edits were not written, so a caller that wanted to move
        // on stays with this officer.
        return false;
    }
    // The name table follows the saved name and face before the other views are told of the save, so that
    // they read the new name; then the list row, and the officer is shown anew.
    const QString display =
        officerDisplayName(m_바꿀이름[0]->text(), m_바꿀이름[1]->text(), m_바꿀이름[2]->text());
    int row = -1;
    // Found before setOfficerName runs, because the mapping of rows to officers follows the names
    // in that table. The loop ends at the first match; without one, row stays -1 and the list is
    // left alone.
    for (int r = 0; r < m_장수리스트_콤보->count() && row < 0; ++r)
        if (m_host.names().officerAtRow(r, listColumn()) == n) row = r;
    m_host.names().setOfficerName(n, listColumn(), display, faceNumber());
    m_host.reportSaved({QFileInfo(m_host.openedSaveFile()).fileName()});
    // The save itself succeeded, so this is a notice, and the method goes on to return true.
    if (tableFull)
        showInformation(this,
                        QStringLiteral("활동 장수 목록에 빈 자리가 없어 이 장수를 목록에 넣지 못했습니다.\n"
                                       "나머지 내용은 저장했습니다."));
    if (row >= 0) {
        const QSignalBlocker blocker(m_장수리스트_콤보);
        m_장수리스트_콤보->setItemText(row, display);
        // When leave() starts the save, the list may already point to the officer the player wants
        // next; the heading is then not this row's to change.
        if (m_장수리스트_콤보->currentIndex() == row) m_header.name->setText(display);
    }
    showForceRulers();                                // the saved officer may rule a force
    서브_세이브장수_장수데이터_로드_루틴(qint16(n));  // also shows item 0 again and the face
    m_장수리스트_콤보->setFocus();
    return true;
}

void OfficerPanel::saveClicked() {
    // Negative means that no officer is on show, for example with an empty list. The result of the
    // save is not needed here, as the routine tells the player about a failure itself.
    if (officerOnShow() < 0) return;
    서브_세이브장수_장수데이터_저장_루틴(qint16(officerOnShow()));
    m_장수리스트_콤보->setFocus();
}

void OfficerPanel::closeClicked() {
    // A false answer from leave() keeps the panels open with the edits still in them.
    if (leave()) m_host.closePanels();
}

void OfficerPanel::showFace() {
    m_header.showFace(faceNumber());
}

void OfficerPanel::moveFace(int button) {
    // Changes the number in the editor only; the name table follows once the officer is saved.
    m_editor.stepFace(button);
    showFace();
}

void OfficerPanel::restoreFace() {
    // The name table receives the new face after each successful save, so this returns to the last
    // saved face, not to the one from when the panel was opened.
    m_editor.restoreFace(m_host.names().officerFace(officerOnShow(), listColumn()));
    showFace();
}

void OfficerPanel::importFaceImage(const QString& path) {
    if (officerOnShow() < 0) return;
    // The picture store is a file of its own: the face is stored at once after its own question, and the
    // officer's edits in the save stay pending, as they were.
    const qint16 face = faceNumber();
    PictureConverter& pictures = m_host.pictures();
    QString error;
    if (!pictureimport::convertImageFile(pictures, path, PictureTypes::SmallFace, face, kFacePalette,
                                         &error)) {
        showError(this, QStringLiteral("이 그림으로 얼굴을 바꾸지 못했습니다.\n%1").arg(error));
        showFace();  // the stored face again, also in the preview file
        return;
    }
    // The converted picture is shown before the question, so the player decides on what would
    // really be stored.
    m_header.face->showImage(pictures.renderedImage());
    const QString store = QFileInfo(pictures.storePath()).fileName();
    if (askYesNo(this, QStringLiteral("얼굴 %1번을 이 그림으로 바꿀까요?\n그림 파일 %2에 바로 저장합니다.")
                           .arg(face)
                           .arg(store))) {
        if (pictures.TolBmpDataSave(PictureTypes::SmallFace, face, &error))
            m_host.reportSaved({store});
        else
            showError(this, error);
    }
    showFace();  // the face as stored now
}

void OfficerPanel::showTactic(int k) {
    // The level is read from the editor, so a button can be redrawn after any change without
    // knowing what changed. k counts from 1.
    showTacticLevel(m_skills, m_tactics, k, m_editor.tacticLevel(k));
}

void OfficerPanel::showSpecialty(int k) {
    showSpecialtyFlag(m_skills, m_specialtyPage, k, m_editor.specialty(k));
}

void OfficerPanel::clickTactic(int k) {
    // The editor works out the new level first; drawing before that would show the old one.
    // Specialties follow the same order.
    m_editor.clickTactic(k);
    showTactic(k);
}

void OfficerPanel::allTactics() {
    m_editor.allTactics();
    // One call can change many levels, so each button from 1 to kTacticCount is drawn again, not
    // just one.
    for (int k = 1; k <= kTacticCount; ++k) showTactic(k);
}

void OfficerPanel::clickSpecialty(int k) {
    m_editor.clickSpecialty(k);
    showSpecialty(k);
}

void OfficerPanel::allSpecialties() {
    m_editor.allSpecialties();
    // Redraws each flag from the editor for the same reason as the tactics.
    for (int k = 1; k <= kSpecialtyCount; ++k) showSpecialty(k);
}

void OfficerPanel::affiliationChosen(AffiliationBox box, int row) {
    const auto statusText = [this] {
        const AffiliationEditor& a = m_editor.affiliation();
        // value() returns an empty text if the row is outside the list, so an officer without a
        // status needs no check of his own.
        return a.statusList().value(a.statusRow());
    };
    // Must be taken before the pick. The text is kept and not the row, because the pick can
    // replace the status list, and the same row number could then mean another status.
    const QString before = statusText();
    m_editor.pickAffiliation(box, row);
    showAffiliation();
    // A place that moves the officer into or out of a force's service changes his status too: said, so that
    // the change in the other box is not missed.
    const QString after = statusText();
    // Reported only for a choice of place; an unchanged status or an empty new one gives no
    // message.
    if (box == AffiliationBox::Place && after != before && !after.isEmpty())
        m_host.tell(
            before.isEmpty()
                ? QStringLiteral("소재를 바꾸어 신분이 %1(으)로 바뀌었습니다.").arg(after)
                : QStringLiteral("소재를 바꾸어 신분이 %1에서 %2(으)로 바뀌었습니다.").arg(before, after));
}

void OfficerPanel::showAffiliation() {
    const AffiliationEditor& a = m_editor.affiliation();
    const OfficerRecords& records = m_editor.records();
    const quint8 code = records.officer.byte(OfficerLayout::ForceCode);
    // A code without a row, as an emperor's, leaves the box unselected with its text as
    // placeholder.
    selectQuietly(m_세력_콤보, a.forceRow(), forceRowText(code));
    // The label names the ruler of the force on show; an emperor's box has no row, so his own code counts.
    const int row = m_세력_콤보->currentIndex();
    const QList<int>& codes = m_editor.forceCodes();
    // With five codes, row 2 shows codes[2], row 5 is the row for no force and gives -1, and an
    // unselected box falls back to the code in the officer's record.
    const int shownCode = row < 0 ? int(code) : row < codes.size() ? codes[row] : -1;
    // Two ways to have no force: -1 from the last row of the list, or the record's own code for
    // none when no row is selected.
    if (shownCode < 0 || shownCode == forcerulers::RulerLayout::NoForce) {
        m_세력군주_라벨->setText(QStringLiteral("없음"));
        m_세력군주_라벨->setToolTip(QString());
    } else {
        const QString name = rulerName(shownCode);
        m_세력군주_라벨->setText(forcerulers::forceCaption(shownCode, 함수_장수이름만찾기_루틴(name)));
        m_세력군주_라벨->setToolTip(name.isEmpty()
                                        ? QStringLiteral("세력 %1 · 군주 없음").arg(shownCode)
                                        : QStringLiteral("세력 %1 · 군주 %2").arg(shownCode).arg(name));
    }
    // A location that has no row is shown as its raw number: place 60 without a row appears as
    // "(60)".
    selectQuietly(m_소재_콤보, a.placeRow(), QStringLiteral("(%1)").arg(records.location.place()));
    // Refilled only if the texts differ. The counts are compared first, so the loop runs only on
    // lists of equal length and its index fits both.
    if (m_신분_콤보->count() != a.statusList().size() || [&] {
            for (int i = 0; i < m_신분_콤보->count(); ++i)
                if (m_신분_콤보->itemText(i) != a.statusList()[i]) return true;
            return false;
        }())
        fillQuietly(m_신분_콤보, a.statusList());
    selectQuietly(m_신분_콤보, a.statusRow(), QStringLiteral("-"));
    // A rank without a row shows the bits from the record in parentheses, so the player still sees
    // that a value is there.
    selectQuietly(m_직위_콤보, a.rankRow(), QStringLiteral("(%1)").arg(records.officer.rankBits()));
    m_직위_콤보->setEnabled(a.rankEnabled());
}

void OfficerPanel::pickOnMap(CityPick purpose) {
    if (officerOnShow() < 0) return;
    // The map opens on the officer's city; a location without a row keeps the map's current city.
    const int placeRow = m_소재_콤보->currentIndex();
    // A row becomes a city number by adding 1, so row 0 opens the map on city 1. The callback
    // captures the purpose by value, as it is used after the click has been handled.
    m_host.pickCity(purpose, placeRow >= 0 ? placeRow + 1 : 0, [this, purpose](const PickedCity& picked) {
        if (purpose == CityPick::Place) {
            affiliationChosen(AffiliationBox::Place, placeRowOfCity(picked.city));
            return;
        }
        // Looked up when the city is picked, in the same codes that fill the force box. A city
        // whose force is not among them yields no row, and the officer keeps his force.
        const std::optional<int> row = forceRowOfCode(m_editor.forceCodes(), picked.forceCode);
        if (!row) {
            showInformation(this, QStringLiteral("이 도시의 세력은 장수의 세력 목록에 없습니다.\n"
                                                 "세력을 바꾸지 않았습니다."));
            return;
        }
        // Takes the same path as a choice in the box itself, so the dependent boxes are updated in
        // the same way.
        affiliationChosen(AffiliationBox::Force, *row);
    });
}

}  // namespace officer
