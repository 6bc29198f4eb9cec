// The city table window used as a player uses it: opened by the 일람 button beside the city box, the 50
// cities sorted by a header click, found by a typed name, filtered by force, and a double-clicked row shown
// in the city panel (after the save question when the city on show was edited); a batch over chosen cities
// written as one save and shown in the panel, and a panel save shown in the table.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <algorithm>

#include "app/main_window.h"
#include "city/city_panel.h"
#include "city/city_table_window.h"
#include "common/game_file_paths.h"
#include "common/panel_fixture.h"
#include "common/preview_answer.h"
#include "common/test_util.h"
#include "gamefiles/sections.h"
#include "gamefiles/settings_file.h"
#include "widgets/screen_area.h"
#include "widgets/table_window.h"

using namespace city;
using namespace gamefiles;
using namespace widgets;

using namespace testutil;

namespace {
// Reads the display texts through the view's own model, so the rows come in the order and number
// the user sees after sorting and filtering.
QStringList shownColumn(QTableView* view, int column) {
    QStringList texts;
    for (int r = 0; r < view->model()->rowCount(); ++r)
        texts << view->model()->index(r, column).data().toString();
    return texts;
}

// Clicks the middle of a column's header. The column is scrolled into view first, because
// sectionViewportPosition() counts from the visible edge and a column further right would put the
// click outside the header. The model needs at least one row: without one the index is invalid and
// nothing scrolls.
void clickHeader(QTableView* view, int column) {
    QHeaderView* header = view->horizontalHeader();
    view->scrollTo(view->model()->index(0, column));
    const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
    // The click goes to the viewport, the child widget on which a header receives its mouse
    // events.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
}
}  // namespace

// Each test drives the real main window through m_game: init() opens slot 1 and the city panel,
// and openTable() then opens the table from there. The tests click and type as a user would, then
// compare the panel, the table and the bytes of svd_00.sav. The fixture also holds the answer to
// the save question, the number of questions asked and the messages shown, so an answer must be
// set before the click that leads to the question.
class TstCityTableWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void fiftyCitiesSortedFoundAndFiltered();
    void doubleClickShowsTheCity_data();
    void doubleClickShowsTheCity();
    void batchGoldOnChosenCities_data();
    void batchGoldOnChosenCities();
    void panelSaveShownInTable();
    void exportOverGameFileRefused_data();
    void exportOverGameFileRefused();
    void opensBesideTheMainWindowAndClosesWithEscape();
    void applySaysWhatItSkips();

private:
    CityTableWindow* openTable();
    PanelFixture m_game;
};

void TstCityTableWindow::initTestCase() {
    QString error;
    QVERIFY2(m_game.writeMaster({1}, &error), qPrintable(error));
}

void TstCityTableWindow::init() {
    // Options stored by an earlier test or run would otherwise carry over into this window, so the
    // file goes before the window is opened.
    QFile::remove(settingsfile::optionsPath());
    m_game.openWindow();
    m_game.openSlot(1);
    m_game.clickButton(QStringLiteral("도시편집버튼"));
}

void TstCityTableWindow::cleanup() {
    // The export test sets a hook that refers to one of its local variables. It is removed here
    // because cleanup() also runs when a check has ended the test early, and the hook must not be
    // called after that variable is gone.
    setTableFileHook({});
    m_game.closeWindow();
}

// Returns null when the window does not appear in time, so callers check the result before they
// use the table.
CityTableWindow* TstCityTableWindow::openTable() {
    m_game.clickButton(QStringLiteral("도시일람_버튼"));
    auto* window = m_game.child<CityTableWindow>(QStringLiteral("도시일람"));
    return QTest::qWaitForWindowExposed(window) ? window : nullptr;
}

void TstCityTableWindow::fiftyCitiesSortedFoundAndFiltered() {
    CityTableWindow* window = openTable();
    QVERIFY(window);
    auto* view = m_game.child<QTableView>(QStringLiteral("도시일람_표"));
    auto* count = m_game.child<QLabel>(QStringLiteral("도시일람_수"));
    QCOMPARE(view->model()->rowCount(), 50);
    QCOMPARE(count->text(), QStringLiteral("50 / 50 곳"));
    QCOMPARE(shownColumn(view, CityColumn::Number).first(), QStringLiteral("1"));
    QCOMPARE(shownColumn(view, CityColumn::Number).last(), QStringLiteral("50"));

    // Gold as numbers, largest first after the second click.
    clickHeader(view, CityColumn::Gold);
    clickHeader(view, CityColumn::Gold);
    const QStringList gold = shownColumn(view, CityColumn::Gold);
    // The texts are compared as numbers: a column sorted as text would put 900 above 1000 and fail
    // here.
    for (int i = 1; i < gold.size(); ++i) QVERIFY(gold[i - 1].toInt() >= gold[i].toInt());
    // Without this check a column holding one value throughout would pass the loop above whatever
    // the order.
    QVERIFY(gold.first().toInt() > gold.last().toInt());

    // The name comes from the window's table, whose rows stay in city order, and not from the
    // view, which is now sorted by gold. Index 16 is city 17.
    const QString name = window->table().rows()[16].texts[CityColumn::Name];
    QVERIFY(clickInto(m_game.child(QStringLiteral("도시일람_찾기"))));
    typeKeys(name);
    QVERIFY(shownColumn(view, CityColumn::Name).contains(name));
    // The search matches part of a name, so several cities may remain. The count below is
    // therefore taken from the view and not assumed to be 1.
    for (const QString& shown : shownColumn(view, CityColumn::Name)) QVERIFY(shown.contains(name));
    QCOMPARE(count->text(), QStringLiteral("%1 / 50 곳").arg(view->model()->rowCount()));
    // The search is emptied before the force filter is tried, since both together would show fewer
    // rows than the force alone has.
    pressKey(Qt::Key_A, Qt::ControlModifier);
    pressKey(Qt::Key_Backspace);
    QCOMPARE(view->model()->rowCount(), 50);

    auto* force = m_game.child<QComboBox>(QStringLiteral("도시일람_세력"));
    chooseRow(force, 1);
    int expected = 0;
    for (const CityRow& row : window->table().rows())
        expected += row.texts[CityColumn::ForceName] == force->currentText();
    // With a force that holds no city, a filter that hides everything would pass the checks below.
    QVERIFY(expected > 0);
    QCOMPARE(view->model()->rowCount(), expected);
    for (const QString& f : shownColumn(view, CityColumn::ForceName)) QCOMPARE(f, force->currentText());
}

void TstCityTableWindow::opensBesideTheMainWindowAndClosesWithEscape() {
    CityTableWindow* window = openTable();
    QVERIFY(window);
    // It belongs to the main window (so it stays above it) and opens on the screen, beside it when there is
    // room.
    QWidget* main = m_game.window();
    // The direct parent may be a widget inside the main window, so the comparison goes up to its
    // top-level window.
    QCOMPARE(window->parentWidget()->window(), main);
    const QRect screen = widgets::availableScreenArea(main);
    QVERIFY(screen.contains(window->frameGeometry().topLeft()));
    // The place beside the main window is required only if the table fits there. With a main
    // window ending at 1000, a table 600 wide and a screen ending at 1919, 1600 is below 1919 and
    // the table must start to the right of 1000.
    if (main->frameGeometry().right() + window->frameGeometry().width() < screen.right())
        QVERIFY(window->frameGeometry().left() > main->frameGeometry().right());
    // Escape in its open force list closes only the list; the next one closes the window.
    auto* force = m_game.child<QComboBox>(QStringLiteral("도시일람_세력"));
    force->setFocus();
    force->showPopup();
    QWidget* popup = QApplication::activePopupWidget();
    QVERIFY(popup);
    // The key goes straight to the widget named here, so it has to be the one inside the open list
    // that has the focus, or the list itself when none has.
    QTest::keyClick(popup->focusWidget() ? popup->focusWidget() : popup, Qt::Key_Escape);
    QVERIFY(!QApplication::activePopupWidget());
    QVERIFY(window->isVisible());
    // Events left over from closing the list are handled first. Then the table window is made
    // active and the focus leaves the force box, so the second Escape is meant for the window and
    // not for the box.
    QCoreApplication::processEvents();
    QApplication::setActiveWindow(window);
    m_game.child(QStringLiteral("도시일람_표"))->setFocus();
    pressKey(Qt::Key_Escape);
    QVERIFY(!window->isVisible());
}

void TstCityTableWindow::applySaysWhatItSkips() {
    // 금 더하기 over every city, by an amount that takes the richer ones past the field: those are refused,
    // the question before the write says how many it skips, and only the others are written.
    CityTableWindow* window = openTable();
    QVERIFY(window);
    QList<int> gold;
    for (const CityRow& row : window->table().rows()) gold << row.values[CityColumn::Gold];
    QList<int> sorted = gold;
    std::sort(sorted.begin(), sorted.end());
    // With 50 cities this is the 26th smallest value. It divides the cities into those that can
    // take the amount and those that cannot.
    const int middle = sorted[sorted.size() / 2];
    // If all cities held the same gold, none would lie above the middle value and no refusal could
    // be shown.
    if (sorted.first() == sorted.last()) QSKIP("every city holds the same gold");
    // The middle value lands exactly on the limit. With a middle of 5000 the amount is 9994999:
    // 5000 becomes 9999999 and is accepted, while 5001 would become 10000000 and is refused.
    const int add = 9999999 - middle;
    const qsizetype refused = std::count_if(gold.cbegin(), gold.cend(), [&](int g) { return g > middle; });
    // The test means something only when some cities are refused and others written.
    QVERIFY(refused > 0 && refused < gold.size());
    // The click gives the table the focus, so that Ctrl+A chooses its rows and not the text of
    // some box.
    QVERIFY(clickInto(m_game.child(QStringLiteral("도시일람_표"))));
    pressKey(Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(m_game.child<QLabel>(QStringLiteral("도시일람_일괄_안내"))->text(),
             QStringLiteral("범위 0~9999999 · 고른 행 50곳"));
    auto* operations = m_game.child<QComboBox>(QStringLiteral("도시일람_연산_콤보"));
    chooseRow(operations, operations->findText(QStringLiteral("더하기")));
    QVERIFY(clickInto(m_game.child(QStringLiteral("도시일람_값"))));
    typeKeys(QString::number(add));
    const QByteArray before = readAll(m_game.filePath(QStringLiteral("svd_00.sav")));
    // This must exist before the button is clicked, because the preview is shown and answered
    // while the click is still being handled.
    PreviewAnswer preview(QStringLiteral("적용"));
    m_game.clickButton(QStringLiteral("도시일람_적용_버튼"));
    QVERIFY(preview.shown());
    QVERIFY2(preview.summary().contains(QStringLiteral("거부된 %1건은 건너뛰고").arg(refused)),
             qPrintable(preview.summary()));
    const QByteArray after = readAll(m_game.filePath(QStringLiteral("svd_00.sav")));
    for (int c = 1; c <= kCityCount; ++c) {
        const quint32 stored = qFromLittleEndian<quint32>(after.constData() + SlotLayout::CityOffset +
                                                          SlotLayout::CitySize * (c - 1) + CityLayout::Gold);
        // A refused city keeps its old gold; it is not cut down to the limit. Every other city
        // holds the exact sum.
        QCOMPARE(qint64(stored), gold[c - 1] > middle ? qint64(gold[c - 1]) : qint64(gold[c - 1]) + add);
    }
    QVERIFY(after != before);
}

void TstCityTableWindow::doubleClickShowsTheCity_data() {
    QTest::addColumn<bool>("edited");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("shown");
    // No question is expected in this case, so the answer given here has no effect.
    QTest::newRow("no edits") << false << int(SaveAnswer::Discard) << true;
    QTest::newRow("edited, 아니오") << true << int(SaveAnswer::Discard) << true;
    QTest::newRow("edited, 취소") << true << int(SaveAnswer::Cancel) << false;
}

void TstCityTableWindow::doubleClickShowsTheCity() {
    QFETCH(bool, edited);
    QFETCH(int, answer);
    QFETCH(bool, shown);
    auto* panel = m_game.child<CityPanel>(QStringLiteral("cityPanel"));
    QVERIFY(panel->selectCity(3));
    if (edited) {
        QVERIFY(clickInto(m_game.child(QStringLiteral("금"))));
        retype(QStringLiteral("777"));
    }
    const QByteArray file = readAll(m_game.filePath(QStringLiteral("svd_00.sav")));
    QVERIFY(openTable());
    auto* view = m_game.child<QTableView>(QStringLiteral("도시일람_표"));
    // The table is newly opened and not sorted, so row 29 is city 30.
    const QModelIndex index = view->model()->index(29, CityColumn::Name);  // city 30
    const QString name = index.data().toString();
    m_game.answer = SaveAnswer(answer);
    // Row 30 may lie below the visible part. It is scrolled in first, because visualRect() gives
    // the place to click relative to what is on show.
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    QCOMPARE(m_game.questions, edited ? 1 : 0);
    auto* box = m_game.child<QComboBox>(QStringLiteral("도시이름_콤보"));
    // The box counts from 0: city 30 is index 29, and after 취소 the panel stays on city 3, index 2.
    QCOMPARE(box->currentIndex(), shown ? 29 : 2);
    if (shown) QCOMPARE(box->currentText().trimmed(), name.trimmed());
    // The typed 777 remains exactly when the other city was not shown. 아니오 drops it along with the
    // city, 취소 keeps it for further editing.
    QCOMPARE(m_game.child<QLineEdit>(QStringLiteral("금"))->text() == QStringLiteral("777"), !shown);
    // No case saves anything: the edit is absent, dropped or still only in the panel.
    QCOMPARE(readAll(m_game.filePath(QStringLiteral("svd_00.sav"))), file);
}

// The cases differ in whether the panel holds an unsaved edit and how its save question is
// answered. Only 취소 stops the batch; after 아니오 the typed gold is dropped and the batch goes ahead.
void TstCityTableWindow::batchGoldOnChosenCities_data() {
    QTest::addColumn<bool>("edited");  // 금 of the city on show typed, not saved
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("written");
    QTest::newRow("no edits") << false << int(SaveAnswer::Discard) << true;
    QTest::newRow("edited, 아니오") << true << int(SaveAnswer::Discard) << true;
    QTest::newRow("edited, 취소") << true << int(SaveAnswer::Cancel) << false;
}

void TstCityTableWindow::batchGoldOnChosenCities() {
    // Cities 3 to 5 by a click and a Shift-click, 금 값으로 5000: exactly their gold fields change, and city
    // 3 on show in the panel shows it.
    QFETCH(bool, edited);
    QFETCH(int, answer);
    QFETCH(bool, written);
    auto* panel = m_game.child<CityPanel>(QStringLiteral("cityPanel"));
    QVERIFY(panel->selectCity(3));
    if (edited) {
        QVERIFY(clickInto(m_game.child(QStringLiteral("금"))));
        retype(QStringLiteral("777"));
    }
    const QString slot = m_game.filePath(QStringLiteral("svd_00.sav"));
    const QByteArray file = readAll(slot);
    CityTableWindow* window = openTable();
    QVERIFY(window);
    auto* view = m_game.child<QTableView>(QStringLiteral("도시일람_표"));
    // Rows 2 and 4 are cities 3 and 5 in the unsorted table, and the Shift-click adds the row
    // between them.
    const QModelIndex first = view->model()->index(2, CityColumn::Name), last = view->model()->index(4, 1);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(first).center());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, view->visualRect(last).center());
    // The chosen entries are city numbers, not row indexes.
    QCOMPARE(window->chosenEntries(), (QList<int>{3, 4, 5}));
    auto* fields = m_game.child<QComboBox>(QStringLiteral("도시일람_필드_콤보"));
    chooseRow(fields, fields->findText(QStringLiteral("금")));
    // The bar says what the batch works on.
    QCOMPARE(m_game.child<QLabel>(QStringLiteral("도시일람_일괄_안내"))->text(),
             QStringLiteral("범위 0~9999999 · 고른 행 3곳"));
    QVERIFY(clickInto(m_game.child(QStringLiteral("도시일람_값"))));
    typeKeys(QStringLiteral("5000"));
    // Two answers are prepared: this one for the panel's unsaved edit and the next for the batch
    // preview. The save question comes first, so 취소 there ends the action before any preview
    // appears.
    m_game.answer = SaveAnswer(answer);
    PreviewAnswer preview(QStringLiteral("적용"));
    m_game.clickButton(QStringLiteral("도시일람_적용_버튼"));
    QCOMPARE(m_game.questions, edited ? 1 : 0);
    const QByteArray after = readAll(slot);
    if (!written) {
        QVERIFY(!preview.shown());
        QCOMPARE(after, file);
        // After 취소 the typed value is still in the panel and can be edited further or saved.
        QCOMPARE(m_game.child<QLineEdit>(QStringLiteral("금"))->text(), QStringLiteral("777"));
        return;
    }
    QVERIFY(preview.shown());
    // The expected file is the old one with three gold fields overwritten as 32-bit little-endian
    // numbers. City c starts at CitySize * (c - 1), so city 3 lies two records after the first.
    QByteArray expected = file;
    for (int c = 3; c <= 5; ++c)
        qToLittleEndian<quint32>(5000, expected.data() + SlotLayout::CityOffset +
                                           SlotLayout::CitySize * (c - 1) + CityLayout::Gold);
    QCOMPARE(diffRanges(file, after), diffRanges(file, expected));
    // Equal ranges show only where the bytes changed, so the whole file is compared as well to
    // check the values written.
    QCOMPARE(after, expected);
    // The panel must load city 3 again after the batch. Otherwise it would go on showing the old
    // gold, or the dropped 777, and a later panel save could write that over the batch.
    QCOMPARE(m_game.child<QLineEdit>(QStringLiteral("금"))->text(), QStringLiteral("5000"));
    QVERIFY(!panel->isChanged());
    // The open table shows the new values too, without being closed and opened again.
    for (int r = 2; r <= 4; ++r) QCOMPARE(view->model()->index(r, CityColumn::Gold).data().toInt(), 5000);
}

void TstCityTableWindow::panelSaveShownInTable() {
    auto* panel = m_game.child<CityPanel>(QStringLiteral("cityPanel"));
    QVERIFY(panel->selectCity(7));
    QVERIFY(openTable());  // the table window is made by its first opening
    auto* view = m_game.child<QTableView>(QStringLiteral("도시일람_표"));
    QVERIFY(clickInto(m_game.child(QStringLiteral("금"))));
    retype(QStringLiteral("4321"));
    // Typing in the panel does not reach the table before the save. This also shows that the demo
    // save did not hold 4321 already, which would make the last check empty.
    QVERIFY(view->model()->index(6, CityColumn::Gold).data().toInt() != 4321);
    m_game.clickButton(QStringLiteral("도시저장_버튼"));
    QCOMPARE(view->model()->index(6, CityColumn::Gold).data().toInt(), 4321);
}

void TstCityTableWindow::exportOverGameFileRefused_data() {
    QTest::addColumn<int>("naming");
    // There is one case for each way the helper can name a game file, passed as an int and turned
    // back into the enum in the test.
    for (const auto& [name, naming] : gameFileNamings()) QTest::newRow(qPrintable(name)) << int(naming);
}

void TstCityTableWindow::exportOverGameFileRefused() {
    // 내보내기 answered with a file of the game folder: one error, the file as it was.
    QFETCH(int, naming);
    QVERIFY(openTable());
    QTemporaryDir outside;
    const NamedGameFile named = nameGameFile(GameFileNaming(naming), m_game.path(), outside.path());
    // An empty output means that this kind of name could not be made here, so the case is skipped
    // and not failed.
    if (named.output.isEmpty()) QSKIP("this platform cannot make that link here");
    // Earlier messages are dropped, so the count below covers this export alone.
    m_game.messages.clear();
    // The hook answers in place of the file dialog and returns the prepared path. It holds a
    // reference to named, which is why cleanup() must remove it.
    setTableFileHook([&named](bool, const QString&) { return named.output; });
    m_game.clickButton(QStringLiteral("도시일람_내보내기_버튼"));
    QCOMPARE(m_game.messages.size(), 1);
    QVERIFY2(m_game.messages.first().contains(QStringLiteral("게임 폴더의 파일이므로 쓰지 않았습니다")),
             qPrintable(m_game.messages.first()));
    QVERIFY(named.unchanged());
}

// These tests need real widgets, so a QApplication is created, unlike in the table test without a
// window.
QTEST_MAIN(TstCityTableWindow)
#include "tst_city_table_window.moc"
