// The officer table window used as a player uses it: opened by the 일람 button, sorted by header clicks,
// filtered by a typed name and a chosen force, a double-clicked row shown in the officer panel (after the
// save question when the officer on show was edited), and its size remembered from one opening to the next.
#include <QAction>
#include <QApplication>
#include <QCollator>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "app/main_window.h"
#include "common/panel_fixture.h"
#include "common/test_util.h"
#include "gamefiles/settings_file.h"
#include "officer/officer_panel.h"
#include "officer/officer_table_window.h"

using namespace gamefiles;
using namespace officer;
using namespace widgets;

using namespace testutil;

namespace {
// The texts of a column, top to bottom, as the view shows them.
QStringList shownColumn(QTableView* view, int column) {
    QStringList texts;
    for (int r = 0; r < view->model()->rowCount(); ++r)
        texts << view->model()->index(r, column).data().toString();
    return texts;
}

// The section is scrolled into view before its position is read, since that position is relative
// to the visible part. The click goes to the middle, away from the edges where a press would
// resize the column: a section at 120 that is 80 wide is clicked at 160. column is the logical
// index, so a moved column is still found.
void clickHeader(QTableView* view, int column) {
    QHeaderView* header = view->horizontalHeader();
    view->scrollTo(view->model()->index(0, column));
    const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
}

// row is a position in the current sorting. The row is scrolled into view first so that its
// rectangle lies inside the viewport that gets the clicks.
void doubleClickRow(QTableView* view, int row) {
    const QModelIndex index = view->model()->index(row, 1);
    view->scrollTo(index);
    // A double-click as the mouse makes it: a click, then the second press.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}
}  // namespace

// Each test gets a new main window with slot 1 loaded and the officer panel open, then opens the
// table through the panel's button. The tests read the view's model for what the player sees and
// window->table() for the full set of officers behind it, and compare the two. The fixture answers
// the save question and counts how often it was asked.
class TstOfficerTableWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void opensWithEveryNamedOfficer();
    void sortsByHeaderClicks_data();
    void sortsByHeaderClicks();
    void findAndForceFilter();
    void doubleClickShowsTheOfficer_data();
    void doubleClickShowsTheOfficer();
    void doubleClickFromAnotherPanel_data();
    void doubleClickFromAnotherPanel();
    void sizeAndColumnsRemembered();

private:
    void openPanel();
    OfficerTableWindow* openTable();
    PanelFixture m_game;
};

void TstOfficerTableWindow::initTestCase() {
    QString error;
    QVERIFY2(m_game.writeMaster({1}, &error), qPrintable(error));
}

void TstOfficerTableWindow::init() {
    QFile::remove(settingsfile::optionsPath());  // each test starts with the window's first layout
    openPanel();
}

// Kept apart from init() so that a test can open everything a second time without the stored
// options being removed in between.
void TstOfficerTableWindow::openPanel() {
    m_game.openWindow();
    m_game.openSlot(1);
    m_game.clickButton(QStringLiteral("장수편집버튼"));
}

void TstOfficerTableWindow::cleanup() {
    m_game.closeWindow();
}

// Null when the window is not on screen in time; the row and header clicks need it laid out, so
// each test checks the result first.
OfficerTableWindow* TstOfficerTableWindow::openTable() {
    m_game.clickButton(QStringLiteral("장수일람_버튼"));
    auto* window = m_game.child<OfficerTableWindow>(QStringLiteral("장수일람"));
    if (!QTest::qWaitForWindowExposed(window)) return nullptr;
    return window;
}

void TstOfficerTableWindow::opensWithEveryNamedOfficer() {
    OfficerTableWindow* window = openTable();
    QVERIFY(window);
    QVERIFY(window->isWindow());
    auto* view = m_game.child<QTableView>(QStringLiteral("장수일람_표"));
    const QList<OfficerRow>& rows = window->table().rows();
    QVERIFY(rows.size() > 10);
    QCOMPARE(view->model()->rowCount(), rows.size());
    QCOMPARE(view->model()->columnCount(), int(OfficerColumn::Count));
    QCOMPARE(view->model()->headerData(OfficerColumn::Ability1, Qt::Horizontal).toString(),
             QStringLiteral("무력"));
    // The officer list's names, in number order to start with; no separator is a row.
    QStringList listed;
    auto* list = m_game.child<QComboBox>(QStringLiteral("장수리스트_콤보"));
    // The check goes one way: every name in the table must be in the panel's list, while the list
    // may hold entries, such as separators, that are no rows.
    for (int r = 0; r < list->count(); ++r) listed << list->itemText(r);
    QStringList numbers = shownColumn(view, OfficerColumn::Number);
    QVERIFY(!numbers.contains(QStringLiteral("658")));
    QVERIFY(!numbers.contains(QStringLiteral("659")));
    for (const QString& name : shownColumn(view, OfficerColumn::Name)) QVERIFY(listed.contains(name));
    // Both halves of the label take the same number, as nothing is filtered yet: 600 officers read
    // "600 / 600 명".
    QCOMPARE(m_game.child<QLabel>(QStringLiteral("장수일람_수"))->text(),
             QStringLiteral("%1 / %1 명").arg(rows.size()));
    // Non-modal: the panel still takes clicks while the table is open.
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(clickInto(m_game.child(QStringLiteral("능력치(1)"))));
}

void TstOfficerTableWindow::sortsByHeaderClicks_data() {
    QTest::addColumn<int>("column");
    QTest::newRow("무력") << int(OfficerColumn::Ability1);
    QTest::newRow("소지금") << int(OfficerColumn::Money);
    QTest::newRow("이름") << int(OfficerColumn::Name);
}

void TstOfficerTableWindow::sortsByHeaderClicks() {
    QFETCH(int, column);
    QVERIFY(openTable());
    auto* view = m_game.child<QTableView>(QStringLiteral("장수일람_표"));
    // The column's own description decides how it is checked, by value for numbers and by Korean
    // collation for names.
    const bool number = officerColumns()[column].number;
    QCollator korean{QLocale(QLocale::Korean)};
    korean.setNumericMode(true);
    // Compares neighbours only, which is enough for a whole column, and lets equal ones pass in
    // both directions. For numbers the two comparisons give -1, 0 or 1: 9 before 10 gives 0 - 1 =
    // -1, which is in order when ascending and out of order when descending.
    auto ordered = [&](const QStringList& texts, bool ascending) {
        for (int i = 1; i < texts.size(); ++i) {
            const int order =
                number ? (texts[i - 1].toInt() > texts[i].toInt()) - (texts[i - 1].toInt() < texts[i].toInt())
                       : korean.compare(texts[i - 1], texts[i]);
            if (ascending ? order > 0 : order < 0) return false;
        }
        return true;
    };
    // The first click on a column that is not yet the sorted one must sort upwards, and the second
    // click turns the order round.
    clickHeader(view, column);
    const QStringList up = shownColumn(view, column);
    QVERIFY(ordered(up, true));
    // A column with one and the same value throughout would count as ordered both ways, so the
    // ends must differ for the test to mean something.
    QVERIFY(up.first() != up.last());
    clickHeader(view, column);
    const QStringList down = shownColumn(view, column);
    QVERIFY(ordered(down, false));
    QCOMPARE(down.first(), up.last());
    if (number) {
        // Numbers as numbers: 9 before 10, which text order would turn round.
        QVERIFY(down.first().toInt() >= down.last().toInt());
    }
}

void TstOfficerTableWindow::findAndForceFilter() {
    OfficerTableWindow* window = openTable();
    QVERIFY(window);
    auto* view = m_game.child<QTableView>(QStringLiteral("장수일람_표"));
    auto* count = m_game.child<QLabel>(QStringLiteral("장수일람_수"));
    const int all = window->table().rows().size();
    // The first letter of an officer in the middle of the table: fewer rows, each one holding it.
    const QString letter = window->table().rows()[all / 2].texts[OfficerColumn::Name].left(1);
    QVERIFY(clickInto(m_game.child(QStringLiteral("장수일람_찾기"))));
    typeKeys(letter);
    QStringList names = shownColumn(view, OfficerColumn::Name);
    QVERIFY(!names.isEmpty());
    QVERIFY(names.size() < all);
    for (const QString& name : names) QVERIFY2(name.contains(letter), qPrintable(name));
    QCOMPARE(count->text(), QStringLiteral("%1 / %2 명").arg(names.size()).arg(all));
    // The filter was a single letter, so one Backspace empties the box and all rows must come back
    // without any further key.
    pressKey(Qt::Key_Backspace);
    QCOMPARE(view->model()->rowCount(), all);
    // The clear button at the end of the box: on show while the box holds text; a click empties the box.
    auto* find = m_game.child<QLineEdit>(QStringLiteral("장수일람_찾기"));
    auto* clear = m_game.child<QAction>(QStringLiteral("장수일람_찾기_지우기"));
    // The line edit puts its action on a tool button of its own, which has no name to look up. It
    // is recognised by having the clear action as its default action.
    QToolButton* clearButton = nullptr;
    for (QToolButton* button : find->findChildren<QToolButton*>())
        if (button->defaultAction() == clear) clearButton = button;
    QVERIFY(clearButton);
    QVERIFY(!clearButton->isVisible());
    typeKeys(letter);
    QVERIFY(clearButton->isVisible());
    QTest::mouseClick(clearButton, Qt::LeftButton);
    QCOMPARE(find->text(), QString());
    QCOMPARE(view->model()->rowCount(), all);
    QVERIFY(!clearButton->isVisible());

    // A force: only its officers, counted.
    auto* force = m_game.child<QComboBox>(QStringLiteral("장수일람_세력"));
    QCOMPARE(force->itemText(0), QStringLiteral("전체"));
    // 전체 plus at least two forces; with a single force the filter might hide nobody by force.
    QVERIFY(force->count() > 2);
    chooseRow(force, 1);
    const QString chosen = force->currentText();
    int expected = 0;
    // The expected count is taken from the unfiltered rows, independently of the view; each
    // comparison adds 0 or 1.
    for (const OfficerRow& row : window->table().rows())
        expected += row.texts[OfficerColumn::ForceName] == chosen;
    const QStringList forces = shownColumn(view, OfficerColumn::ForceName);
    QCOMPARE(forces.size(), expected);
    QVERIFY(expected > 0);
    for (const QString& f : forces) QCOMPARE(f, chosen);
    QCOMPARE(count->text(), QStringLiteral("%1 / %2 명").arg(expected).arg(all));
    chooseRow(force, 0);
    QCOMPARE(view->model()->rowCount(), all);
}

// Without edits no question is asked and the answer column has no effect. 취소 is the one case in
// which the officer on show must stay.
void TstOfficerTableWindow::doubleClickShowsTheOfficer_data() {
    QTest::addColumn<bool>("edited");
    QTest::addColumn<int>("answer");  // SaveAnswer, when edited
    QTest::addColumn<bool>("shown");
    QTest::newRow("no edits") << false << int(SaveAnswer::Discard) << true;
    QTest::newRow("edited, 아니오") << true << int(SaveAnswer::Discard) << true;
    QTest::newRow("edited, 취소") << true << int(SaveAnswer::Cancel) << false;
}

void TstOfficerTableWindow::doubleClickShowsTheOfficer() {
    QFETCH(bool, edited);
    QFETCH(int, answer);
    QFETCH(bool, shown);
    auto* panel = m_game.child<OfficerPanel>(QStringLiteral("officerPanel"));
    const int before = panel->officerOnShow();
    if (edited) {
        QVERIFY(clickInto(m_game.child(QStringLiteral("능력치(1)"))));
        retype(QStringLiteral("77"));
    }
    // Read after the typing and before the table is opened. None of the rows answers 예, so the
    // file must be the same at the end of each.
    const QByteArray file = readAll(m_game.filePath(QStringLiteral("svd_00.sav")));
    QVERIFY(openTable());
    auto* view = m_game.child<QTableView>(QStringLiteral("장수일람_표"));
    // Finds the first row of another officer, so that a change of the officer on show can be seen
    // at all.
    int row = 0;
    while (view->model()->index(row, OfficerColumn::Number).data().toInt() == before) ++row;
    const int n = view->model()->index(row, OfficerColumn::Number).data().toInt();
    m_game.answer = SaveAnswer(answer);
    doubleClickRow(view, row);
    QCOMPARE(m_game.questions, edited ? 1 : 0);
    QCOMPARE(panel->officerOnShow(), shown ? n : before);
    QCOMPARE(m_game.child<QLineEdit>(QStringLiteral("장수번호"))->text(),
             QString::number(shown ? n : before));
    // The typed 77 must still stand exactly when the switch was cancelled. When the other officer
    // is shown, or nothing was typed, the box must hold something else, so the expected side is
    // simply !shown.
    QCOMPARE(m_game.child<QLineEdit>(QStringLiteral("능력치(1)"))->text() == QStringLiteral("77"), !shown);
    QCOMPARE(readAll(m_game.filePath(QStringLiteral("svd_00.sav"))), file);
}

void TstOfficerTableWindow::doubleClickFromAnotherPanel_data() {
    QTest::addColumn<bool>("edited");  // 금 typed in the city panel, not saved
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("shown");
    QTest::newRow("no edits") << false << int(SaveAnswer::Discard) << true;
    QTest::newRow("edited, 아니오") << true << int(SaveAnswer::Discard) << true;
    QTest::newRow("edited, 취소") << true << int(SaveAnswer::Cancel) << false;
}

void TstOfficerTableWindow::doubleClickFromAnotherPanel() {
    // The officer table stays open while the city panel is on show; a double-click there brings the officer
    // panel forward with that officer, after the city panel's own question.
    QFETCH(bool, edited);
    QFETCH(int, answer);
    QFETCH(bool, shown);
    QVERIFY(openTable());
    // Closing the officer panel leaves the table window open, and the city panel then takes its
    // place in the main window.
    m_game.clickButton(QStringLiteral("장수닫음_버튼"));
    m_game.clickButton(QStringLiteral("도시편집버튼"));
    QVERIFY(m_game.child(QStringLiteral("도시상자_바탕"))->isVisible());
    if (edited) {
        QVERIFY(clickInto(m_game.child(QStringLiteral("금"))));
        retype(QStringLiteral("777"));
    }
    auto* view = m_game.child<QTableView>(QStringLiteral("장수일람_표"));
    QVERIFY(view->isVisible());
    // The number is read before the double-click, from the same row that is clicked, so the later
    // check does not depend on what the click does to the table.
    const int n = view->model()->index(3, OfficerColumn::Number).data().toInt();
    m_game.answer = SaveAnswer(answer);
    doubleClickRow(view, 3);
    QCOMPARE(m_game.questions, edited ? 1 : 0);
    // Exactly one of the two panels is visible afterwards: the officer panel after the switch, the
    // city panel when the player cancelled.
    QCOMPARE(m_game.child(QStringLiteral("장수상자_바탕"))->isVisible(), shown);
    QCOMPARE(m_game.child(QStringLiteral("도시상자_바탕"))->isVisible(), !shown);
    if (shown) {
        QCOMPARE(m_game.child<OfficerPanel>(QStringLiteral("officerPanel"))->officerOnShow(), n);
    } else {
        // After 취소 the unsaved 777 is still in its box, and the notice label tells the player that
        // the panel stayed.
        QCOMPARE(m_game.child<QLineEdit>(QStringLiteral("금"))->text(), QStringLiteral("777"));
        QVERIFY2(
            m_game.child<QLabel>(QStringLiteral("저장알림_라벨"))->text().contains(QStringLiteral("머물러")),
            qPrintable(m_game.child<QLabel>(QStringLiteral("저장알림_라벨"))->text()));
    }
}

void TstOfficerTableWindow::sizeAndColumnsRemembered() {
    OfficerTableWindow* window = openTable();
    QVERIFY(window);
    auto* view = m_game.child<QTableView>(QStringLiteral("장수일람_표"));
    window->resize(700, 420);
    view->horizontalHeader()->resizeSection(OfficerColumn::Name, 150);
    // moveSection() takes visual positions. The logical index of 소지금 serves as the starting one
    // only because the columns are still in their first order.
    view->horizontalHeader()->moveSection(OfficerColumn::Money, 2);
    window->close();
    // The main window is closed as well, so the second opening starts from the stored options and
    // not from a table window still in memory. init() must not run in between, as it removes those
    // options.
    m_game.closeWindow();
    openPanel();
    window = openTable();
    QVERIFY(window);
    view = m_game.child<QTableView>(QStringLiteral("장수일람_표"));
    QCOMPARE(window->size(), QSize(700, 420));
    QCOMPARE(view->horizontalHeader()->sectionSize(OfficerColumn::Name), 150);
    // Asked by logical index: the column keeps its number for the code while its place on the
    // screen is the remembered 2.
    QCOMPARE(view->horizontalHeader()->visualIndex(OfficerColumn::Money), 2);
}

QTEST_MAIN(TstOfficerTableWindow)
#include "tst_officer_table_window.moc"
