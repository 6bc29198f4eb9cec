// Batch edits, export and import in the officer table window as a player uses them: rows chosen by clicks,
// the field, operation and value boxes, the preview dialog answered by its buttons, the file dialogs
// answered through their hook; then the slot file compared byte by byte.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <limits>
#include <optional>

#include "app/main_window.h"
#include "common/fail_device.h"
#include "common/game_file_paths.h"
#include "common/panel_fixture.h"
#include "common/preview_answer.h"
#include "common/test_util.h"
#include "gamefiles/cp949.h"
#include "gamefiles/output_file.h"
#include "gamefiles/sections.h"
#include "gamefiles/settings_file.h"
#include "officer/officer_panel.h"
#include "officer/officer_record.h"
#include "officer/officer_table_window.h"

using namespace gamefiles;
using namespace officer;
using namespace widgets;

using namespace testutil;

namespace {
// Column index of the ability headed 무력. It indexes the view's model and OfficerRow::values alike,
// so one constant serves for shown cells and for stored numbers.
constexpr int kStrength = OfficerColumn::Ability1;

// Position in the slot file of officer n's 무력: the start of the officer block, plus n whole
// records, plus the place of the abilities within a record. 무력 is the first ability and takes one
// byte, so nothing more is added. n is the officer's number, counted from 0, not a row of the
// table.
qint64 strengthOffset(int n) {
    return SlotLayout::OfficerOffset + SlotLayout::OfficerSize * n + OfficerLayout::Abilities;
}

}  // namespace

// Every test runs against the same master files, written once, but with a freshly opened main
// window on slot 1 and the officer panel on show. A test opens the table, fills its boxes through
// batch() or answers its file dialogs through fileHook(), and clicks a button. It then holds the
// slot file's bytes, the messages gathered by the fixture and the shown cells against what was
// there before the click.
class TstOfficerTableEdits : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void batchAtLeastOnThreeOfficers_data();
    void batchAtLeastOnThreeOfficers();
    void previewWritesNothing();
    void ctrlAChoosesTheShownRows();
    void batchOverEditedOfficerOnShow_data();
    void batchOverEditedOfficerOnShow();
    void exportThenImportUnchanged_data();
    void exportThenImportUnchanged();
    void exportOverGameFileRefused_data();
    void exportOverGameFileRefused();
    void failedExportLeavesTheOldFile();
    void importSpreadsheetCsv();
    void importWithRefusedRowsWritesNothing_data();
    void importWithRefusedRowsWritesNothing();
    void facesOnlyForPaintedRows();
    void panelSaveShownInTable();

private:
    QString slotPath() const { return m_game.filePath(QStringLiteral("svd_00.sav")); }
    OfficerTableWindow* openTable();
    QTableView* view() const { return m_game.child<QTableView>(QStringLiteral("장수일람_표")); }
    // Rows (as shown, sorted by number) of officers other than the one on show with 무력 below 80.
    QList<int> weakRows(int count) const;
    void chooseRows(const QList<int>& rows);
    void batch(const QString& field, const QString& operation, const QString& value);
    QString shownValue(int n, int column) const;
    // A file dialog answered with path; returns the table window's file as written or read.
    void fileHook(const QString& path);

    PanelFixture m_game;
    QTemporaryDir m_files;
};

void TstOfficerTableEdits::initTestCase() {
    QString error;
    QVERIFY2(m_game.writeMaster({1}, &error), qPrintable(error));
}

void TstOfficerTableEdits::init() {
    // A stored layout from an earlier test would change the window's size and columns, so the
    // options go before the window that reads them is opened.
    QFile::remove(settingsfile::optionsPath());
    m_game.openWindow();
    m_game.openSlot(1);
    m_game.clickButton(QStringLiteral("장수편집버튼"));
    // Tests count messages from zero, so whatever opening the slot or the panel reported is
    // dropped here.
    m_game.messages.clear();
}

void TstOfficerTableEdits::cleanup() {
    // The hook is set by a free function and not on a window, so it is taken back explicitly;
    // otherwise the path of one test could still answer the dialogs of the next.
    setTableFileHook({});
    m_game.closeWindow();
}

// Clicks the panel's list button and waits until the window is really on screen, since mouse
// clicks on rows need a laid-out viewport. Returns null when the window does not show in time,
// which is why callers check the result before they go on.
OfficerTableWindow* TstOfficerTableEdits::openTable() {
    m_game.clickButton(QStringLiteral("장수일람_버튼"));
    auto* window = m_game.child<OfficerTableWindow>(QStringLiteral("장수일람"));
    if (!QTest::qWaitForWindowExposed(window)) return nullptr;
    return window;
}

// Walks the rows from the top and stops once count are found. The list is shorter when too few
// officers qualify, so the caller has to check its size. The rows are positions in the current
// sorting and filter and lose their meaning when either changes.
QList<int> TstOfficerTableEdits::weakRows(int count) const {
    const int onShow = m_game.child<OfficerPanel>(QStringLiteral("officerPanel"))->officerOnShow();
    QList<int> rows;
    QAbstractItemModel* model = view()->model();
    for (int r = 0; r < model->rowCount() && rows.size() < count; ++r)
        if (model->index(r, kStrength).data().toInt() < 80 &&
            model->index(r, OfficerColumn::Number).data().toInt() != onShow)
            rows << r;
    return rows;
}

// The first click has no modifier and so replaces any earlier choice; the following ones hold Ctrl
// and add to it. Each row is scrolled into view first, because visualRect() of a row out of sight
// lies outside the viewport and the click would miss it.
void TstOfficerTableEdits::chooseRows(const QList<int>& rows) {
    for (int i = 0; i < rows.size(); ++i) {
        const QModelIndex index = view()->model()->index(rows[i], OfficerColumn::Name);
        view()->scrollTo(index);
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, i == 0 ? Qt::NoModifier : Qt::ControlModifier,
                          view()->visualRect(index).center());
    }
}

// Fills the three boxes and presses nothing: the caller decides between 미리보기 and 적용. findText()
// gives -1 for an entry that does not exist, and the comparisons with currentText() turn that into
// a failure here and not a batch on the wrong field.
void TstOfficerTableEdits::batch(const QString& field, const QString& operation, const QString& value) {
    auto* fields = m_game.child<QComboBox>(QStringLiteral("장수일람_필드_콤보"));
    chooseRow(fields, fields->findText(field));
    QCOMPARE(fields->currentText(), field);
    auto* operations = m_game.child<QComboBox>(QStringLiteral("장수일람_연산_콤보"));
    chooseRow(operations, operations->findText(operation));
    QCOMPARE(operations->currentText(), operation);
    QVERIFY(clickInto(m_game.child(QStringLiteral("장수일람_값"))));
    retype(value);
}

// Finds the officer by number and not by row, so the answer stays right after a batch or a sort
// moves him. A number that is not among the shown rows gives a null string, which equals no
// expected value.
QString TstOfficerTableEdits::shownValue(int n, int column) const {
    QAbstractItemModel* model = view()->model();
    for (int r = 0; r < model->rowCount(); ++r)
        if (model->index(r, OfficerColumn::Number).data().toInt() == n)
            return model->index(r, column).data().toString();
    return {};
}

// The hook ignores both of its arguments, so one call answers the export and the import that
// follows it with the same path.
void TstOfficerTableEdits::fileHook(const QString& path) {
    setTableFileHook([path](bool, const QString&) { return path; });
}

// The failing row also presses 적용, yet expects nothing written: it differs from the first row only
// in the disk, and from 취소 in the message the player must get.
void TstOfficerTableEdits::batchAtLeastOnThreeOfficers_data() {
    QTest::addColumn<QString>("answer");  // the preview's button
    QTest::addColumn<bool>("failingWrite");
    QTest::addColumn<bool>("written");
    QTest::newRow("적용") << QStringLiteral("적용") << false << true;
    QTest::newRow("취소") << QStringLiteral("취소") << false << false;
    QTest::newRow("write fails") << QStringLiteral("적용") << true << false;
}

void TstOfficerTableEdits::batchAtLeastOnThreeOfficers() {
    QFETCH(QString, answer);
    QFETCH(bool, failingWrite);
    QFETCH(bool, written);
    QVERIFY(openTable());
    const QList<int> rows = weakRows(3);
    QCOMPARE(rows.size(), 3);
    // Numbers and old values are noted before the batch, because the shown cells change with it
    // and the preview lines are checked against the old ones.
    QList<int> officers, before;
    for (int r : rows) {
        officers << view()->model()->index(r, OfficerColumn::Number).data().toInt();
        before << view()->model()->index(r, kStrength).data().toInt();
    }
    chooseRows(rows);
    batch(QStringLiteral("무력"), QStringLiteral("최소"), QStringLiteral("80"));
    // Taken after the boxes are filled and right before the click, so a difference found later can
    // only come from the click.
    const QByteArray file = readAll(slotPath());

    // Lives until the test returns, and only in the failing row. With room for one record the
    // first officer gets through and the second does not, so the later comparison with the old
    // bytes demands that the first one is not left changed either.
    std::unique_ptr<FailingWrites> failing;
    if (failingWrite)
        failing = std::make_unique<FailingWrites>(SlotLayout::OfficerSize);  // the second record fails
    // The preview opens and is answered within the click below, so its answerer has to exist
    // before the button is pressed.
    PreviewAnswer preview(answer);
    m_game.clickButton(QStringLiteral("장수일람_적용_버튼"));
    QVERIFY(preview.shown());
    QVERIFY(preview.offeredApply());
    QCOMPARE(preview.lines().size(), 3);
    // Line i belongs to officers[i] because the rows were gathered from the top of a table sorted
    // by number. For officer 12 with 54 the line starts with "12 " and ends with "무력: 54 → 80";
    // the space keeps officer 12 from matching a line of officer 120.
    for (int i = 0; i < 3; ++i)
        QVERIFY2(preview.lines()[i].startsWith(QString::number(officers[i]) + u' ') &&
                     preview.lines()[i].endsWith(QStringLiteral("무력: %1 → 80").arg(before[i])),
                 qPrintable(preview.lines()[i]));

    const QByteArray after = readAll(slotPath());
    if (!written) {
        QCOMPARE(after, file);
        // A player who cancels is told nothing, while a failed write gives exactly one message.
        QCOMPARE(m_game.messages.size(), failingWrite ? 1 : 0);
        if (failingWrite)
            QVERIFY2(m_game.messages.first().contains(QStringLiteral("저장되지 않았습니다")),
                     qPrintable(m_game.messages.first()));
        for (int i = 0; i < 3; ++i) QCOMPARE(shownValue(officers[i], kStrength), QString::number(before[i]));
        return;
    }
    // Exactly the 무력 byte of the three officers, and the table, the choice and the footer follow.
    QList<QPair<qint64, qint64>> expected;
    // A range holds its first and last changed offset, both included, so a single changed byte at
    // 500 is {500, 500}. A batch that touched a neighbouring byte would widen a range and fail the
    // comparison.
    for (int n : officers) expected.append({strengthOffset(n), strengthOffset(n)});
    std::sort(expected.begin(), expected.end());
    QCOMPARE(diffRanges(file, after), expected);
    for (int n : officers) {
        QCOMPARE(quint8(after[strengthOffset(n)]), quint8(80));
        QCOMPARE(shownValue(n, kStrength), QStringLiteral("80"));
    }
    // Writing refreshes the table, and the three rows must still be chosen afterwards so that the
    // player can go on with another batch.
    QCOMPARE(view()->selectionModel()->selectedRows().size(), 3);
    QVERIFY(
        m_game.child<QLabel>(QStringLiteral("저장알림_라벨"))->text().contains(QStringLiteral("svd_00.sav")));
    QVERIFY2(m_game.messages.isEmpty(), qPrintable(m_game.messages.join('\n')));
}

void TstOfficerTableEdits::previewWritesNothing() {
    // 미리보기 over every shown row (Ctrl+A): changes and out-of-range refusals listed, nothing written.
    QVERIFY(openTable());
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {},
                      view()->visualRect(view()->model()->index(0, 1)).center());
    QTest::keyClick(view(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(view()->selectionModel()->selectedRows().size(), view()->model()->rowCount());
    // Adding 60 splits the officers into both kinds of line: 30 becomes 90 and fits, while 50
    // would become 110 and is refused.
    batch(QStringLiteral("무력"), QStringLiteral("더하기"), QStringLiteral("60"));
    const QByteArray file = readAll(slotPath());
    PreviewAnswer preview(QStringLiteral("닫기"));
    m_game.clickButton(QStringLiteral("장수일람_미리보기_버튼"));
    QVERIFY(preview.shown());
    // Some of the changes are valid, as checked below, yet the dialog opened by 미리보기 offers no 적용;
    // only the 적용 button of the table leads to one that does.
    QVERIFY(!preview.offeredApply());
    const int refused =
        int(std::count_if(preview.lines().begin(), preview.lines().end(), [](const QString& l) {
            return l.startsWith(QStringLiteral("거부")) && l.contains(QStringLiteral("범위"));
        }));
    QVERIFY(refused > 0);  // officers of 무력 above 40 do not fit
    QVERIFY(preview.lines().size() - refused > 0);
    // Each chosen row gives exactly one line, a change or a refusal, so no officer drops out of
    // the list silently.
    QCOMPARE(preview.lines().size(), view()->model()->rowCount());
    QCOMPARE(readAll(slotPath()), file);

    // A value that is no number is refused before any preview.
    batch(QStringLiteral("무력"), QStringLiteral("값으로"), QStringLiteral("abc"));
    m_game.clickButton(QStringLiteral("장수일람_적용_버튼"));
    // One message in the whole test: the preview before it reported its refusals in the dialog and
    // not as messages.
    QCOMPARE(m_game.messages.size(), 1);
    QVERIFY(m_game.messages.first().contains(QStringLiteral("숫자가 아닙니다")));
    QCOMPARE(readAll(slotPath()), file);
}

void TstOfficerTableEdits::ctrlAChoosesTheShownRows() {
    // Ctrl+A after a typed name chooses the rows the find box lets through, no hidden one.
    OfficerTableWindow* window = openTable();
    QVERIFY(window);
    // Taking the letter from an existing name guarantees at least one match. The check on the
    // shown count then makes sure that some rows are hidden, without which the test would prove
    // nothing.
    const QString letter =
        window->table().rows()[window->table().rows().size() / 2].texts[OfficerColumn::Name].left(1);
    QVERIFY(clickInto(m_game.child(QStringLiteral("장수일람_찾기"))));
    typeKeys(letter);
    const int shown = window->shownRows();
    QVERIFY(shown > 0 && shown < window->table().rows().size());
    QList<int> expected;
    // Shown rows are turned into table entries, since chosenEntries() answers in entries. The list
    // is sorted because the comparison is by ascending entry, whatever order the view shows.
    for (int r = 0; r < shown; ++r) expected << window->shownEntry(r);
    std::sort(expected.begin(), expected.end());
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {},
                      view()->visualRect(view()->model()->index(0, 1)).center());
    QTest::keyClick(view(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(window->chosenEntries(), expected);
}

// The strength column is the byte expected in the file, with -1 for the rows where the whole file
// must stay as it was. Both -1 rows stop the batch before its preview, one by the player's answer
// and one by the failed save.
void TstOfficerTableEdits::batchOverEditedOfficerOnShow_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("strength");    // 무력 of the officer on show afterwards, -1: as before
    QTest::addColumn<bool>("diskFails");  // the panel's save fails on the disk
    QTest::newRow("예: his edit saved, then the batch") << int(SaveAnswer::Save) << 90 << false;
    QTest::newRow("아니오: the edit dropped") << int(SaveAnswer::Discard) << 90 << false;
    QTest::newRow("취소: nothing written") << int(SaveAnswer::Cancel) << -1 << false;
    QTest::newRow("예, his save fails: nothing written") << int(SaveAnswer::Save) << -1 << true;
}

void TstOfficerTableEdits::batchOverEditedOfficerOnShow() {
    // The officer on show has 능력치(1) and 충성 typed but not saved; a batch sets his 무력 to at least 90.
    QFETCH(int, answer);
    QFETCH(int, strength);
    QFETCH(bool, diskFails);
    auto* panel = m_game.child<OfficerPanel>(QStringLiteral("officerPanel"));
    const int n = panel->officerOnShow();
    const QByteArray file = readAll(slotPath());
    const int old = quint8(file[strengthOffset(n)]);
    // Below 85 the typed 85 is a real edit, and both the old value and 85 lie below 90, so the
    // batch has something to change whichever of the two it starts from.
    QVERIFY(old < 85);
    QVERIFY(clickInto(m_game.child(QStringLiteral("능력치(1)"))));
    retype(QStringLiteral("85"));
    QVERIFY(panel->isEditing());
    QVERIFY(openTable());
    // The officer on show must be a row of the table for this search to end.
    int row = 0;
    while (view()->model()->index(row, OfficerColumn::Number).data().toInt() != n) ++row;
    chooseRows({row});
    batch(QStringLiteral("무력"), QStringLiteral("최소"), QStringLiteral("90"));
    // The save question is asked within the click, so its answer is set beforehand, like the
    // preview's.
    m_game.answer = SaveAnswer(answer);
    PreviewAnswer preview(QStringLiteral("적용"));
    {
        // A failing disk fails the panel's save, the first write of the click: the batch must not follow.
        std::optional<testutil::FailingAt> failing;
        // The optional keeps the failure within this block: the disk works again before the file
        // is read back and compared.
        if (diskFails) failing.emplace(std::numeric_limits<qint64>::max(), 0);
        m_game.clickButton(QStringLiteral("장수일람_적용_버튼"));
    }
    // One question for the whole click: choosing the row does not ask, and the batch does not ask
    // a second time.
    QCOMPARE(m_game.questions, 1);
    const QByteArray after = readAll(slotPath());
    if (strength < 0) {
        QCOMPARE(m_game.messages.size(), diskFails ? 1 : 0);
        if (diskFails)
            QVERIFY2(m_game.messages.first().contains(QStringLiteral("저장되지 않았습니다")),
                     qPrintable(m_game.messages.first()));
        // The question comes before the preview, so a cancelled or failed save means that no
        // preview opens. The typed 85 stays in the panel, still unsaved, and the player loses
        // nothing.
        QVERIFY(!preview.shown());
        QCOMPARE(after, file);
        QVERIFY(panel->isEditing());
        QCOMPARE(m_game.child<QLineEdit>(QStringLiteral("능력치(1)"))->text(), QStringLiteral("85"));
        return;
    }
    QVERIFY(preview.shown());
    // 예 saved 85 first: the preview compares against it.
    QVERIFY2(preview.lines().value(0).endsWith(
                 QStringLiteral("%1 → 90").arg(answer == int(SaveAnswer::Save) ? 85 : old)),
             qPrintable(preview.lines().value(0)));
    QCOMPARE(quint8(after[strengthOffset(n)]), quint8(strength));
    // With 아니오 the typed 85 never reaches the file, so one byte differs from the start. With 예 the
    // panel's own save writes the officer too, and only the final 90 is checked.
    if (answer == int(SaveAnswer::Discard))  // the batch alone: his 무력 byte
        QCOMPARE(diffRanges(file, after),
                 (QList<QPair<qint64, qint64>>{{strengthOffset(n), strengthOffset(n)}}));
    // The panel shows the officer as written, with nothing left to save.
    QVERIFY(!panel->isEditing());
    QCOMPARE(m_game.child<QLineEdit>(QStringLiteral("능력치(1)"))->text(), QString::number(strength));
    QCOMPARE(shownValue(n, kStrength), QString::number(strength));
}

void TstOfficerTableEdits::exportThenImportUnchanged_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("chosenOnly");
    QTest::newRow("CSV, all rows") << QStringLiteral("officers.csv") << false;
    QTest::newRow("JSON, all rows") << QStringLiteral("officers.json") << false;
    // The upper-case ending checks that the format is chosen from the name without regard to case.
    QTest::newRow("JSON, chosen rows") << QStringLiteral("chosen.JSON") << true;
}

// A round trip: what is exported must equal exportOfficers() for the same table, and reading it
// back must find nothing to change. An empty chosen list stands for all rows, so the first two
// data rows leave it empty.
void TstOfficerTableEdits::exportThenImportUnchanged() {
    QFETCH(QString, name);
    QFETCH(bool, chosenOnly);
    OfficerTableWindow* window = openTable();
    QVERIFY(window);
    const QString path = m_files.filePath(name);
    QList<int> chosen;
    if (chosenOnly) {
        chooseRows({2, 5});
        chosen = window->chosenEntries();
        QTest::mouseClick(m_game.child(QStringLiteral("장수일람_고른행만_체크")), Qt::LeftButton);
    }
    fileHook(path);
    m_game.clickButton(QStringLiteral("장수일람_내보내기_버튼"));
    const tablefile::Format format =
        name.endsWith(QStringLiteral("csv")) ? tablefile::Format::Csv : tablefile::Format::Json;
    QCOMPARE(readAll(path), exportOfficers(window->table(), format, chosen));
    // The format is recognised from the content alone; the file's name is not passed.
    QCOMPARE(tablefile::detectFormat(readAll(path)), format);
    QCOMPARE(m_game.messages.size(), 1);  // how many rows went where
    const QByteArray file = readAll(slotPath());
    // No preview is expected. The answerer is there so that one opening by mistake would be
    // noticed by shown().
    PreviewAnswer preview(QStringLiteral("적용"));
    m_game.clickButton(QStringLiteral("장수일람_가져오기_버튼"));
    QVERIFY(!preview.shown());
    QCOMPARE(m_game.messages.size(), 2);
    QVERIFY(m_game.messages.last().contains(QStringLiteral("바뀐 값이 없습니다")));
    QCOMPARE(readAll(slotPath()), file);
}

void TstOfficerTableEdits::exportOverGameFileRefused_data() {
    QTest::addColumn<int>("naming");
    // The rows come from the shared list of namings, so a naming added there is tested here as
    // well.
    for (const auto& [name, naming] : gameFileNamings()) QTest::newRow(qPrintable(name)) << int(naming);
}

void TstOfficerTableEdits::exportOverGameFileRefused() {
    // 내보내기 answered with a file of the game folder: one error, the file as it was.
    QFETCH(int, naming);
    QVERIFY(openTable());
    // A second folder gives the naming a place outside the game folder, from which a link can
    // still lead to a game file. An empty output means that the platform refused to make the link,
    // and the row is skipped and not failed.
    QTemporaryDir outside;
    const NamedGameFile named = nameGameFile(GameFileNaming(naming), m_game.path(), outside.path());
    if (named.output.isEmpty()) QSKIP("this platform cannot make that link here");
    fileHook(named.output);
    m_game.clickButton(QStringLiteral("장수일람_내보내기_버튼"));
    QCOMPARE(m_game.messages.size(), 1);
    QVERIFY2(m_game.messages.first().contains(QStringLiteral("게임 폴더의 파일이므로 쓰지 않았습니다")),
             qPrintable(m_game.messages.first()));
    QVERIFY(named.unchanged());
}

void TstOfficerTableEdits::failedExportLeavesTheOldFile() {
    // A disk that fills up during 내보내기: the older export stays whole, and the player is told.
    QVERIFY(openTable());
    QTemporaryDir files;
    const QString path = files.filePath(QStringLiteral("older.csv"));
    QVERIFY(writeAll(path, "an older export"));
    fileHook(path);
    outputfile::setWriteBudget(100);
    m_game.clickButton(QStringLiteral("장수일람_내보내기_버튼"));
    // The budget holds for the whole process, so it is lifted before the first check: a failing
    // check leaves the function at once and would carry the limit into later tests.
    outputfile::setWriteBudget(-1);
    QCOMPARE(m_game.messages.size(), 1);
    QVERIFY2(m_game.messages.first().contains(QStringLiteral("파일을 쓸 수 없습니다")),
             qPrintable(m_game.messages.first()));
    QCOMPARE(readAll(path), QByteArray("an older export"));
    // Hidden files are listed too, so a half-written temporary file left beside the old export
    // would show up here.
    QCOMPARE(QDir(files.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"older.csv"});
}

void TstOfficerTableEdits::importSpreadsheetCsv() {
    // The export as a Korean spreadsheet saves it after three cells were changed: code page 949, CRLF,
    // every field quoted. Exactly those three values are written.
    OfficerTableWindow* window = openTable();
    QVERIFY(window);
    const QString path = m_files.filePath(QStringLiteral("edited.csv"));
    fileHook(path);
    m_game.clickButton(QStringLiteral("장수일람_내보내기_버튼"));
    const QString text = tablefile::decodeCsvText(readAll(path));
    QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    const QList<OfficerRow>& rows = window->table().rows();
    // Row 3: 무력 and 충성; row 10: 소지금.
    struct Edit {
        int row, column, value;
    };
    // Each new value differs from the present one: 50 is written unless the officer already has
    // 50, then 51. An unchanged cell would give no preview line, and the count of three below
    // would fail.
    const QList<Edit> edits{
        {3, kStrength, rows[3].values[kStrength] == 50 ? 51 : 50},
        {3, OfficerColumn::Loyalty, rows[3].values[OfficerColumn::Loyalty] == 60 ? 61 : 60},
        {10, OfficerColumn::Money, rows[10].values[OfficerColumn::Money] + 123}};
    for (const Edit& e : edits) {
        // A plain split is enough as long as no cell holds a comma; the comparison with the column
        // count catches a row where one does.
        QStringList cells = lines[e.row + 1].split(u',');
        QCOMPARE(cells.size(), int(OfficerColumn::Count));
        cells[e.column] = QString::number(e.value);
        lines[e.row + 1] = cells.join(u',');
    }
    QString quoted;
    for (const QString& line : lines) {
        QStringList cells = line.split(u',');
        for (QString& c : cells) c = u'"' + c + u'"';
        quoted += cells.join(u',') + QStringLiteral("\r\n");
    }
    QByteArray cp949;
    // encode() reports failure through its result, so a character without a place in the code page
    // stops the test here and does not reach the file.
    QVERIFY(cp949::encode(quoted, &cp949));
    QVERIFY(writeAll(path, cp949));

    const QByteArray file = readAll(slotPath());
    PreviewAnswer preview(QStringLiteral("적용"));
    m_game.clickButton(QStringLiteral("장수일람_가져오기_버튼"));
    QVERIFY(preview.shown());
    QCOMPARE(preview.lines().size(), 3);
    const QByteArray after = readAll(slotPath());
    // Uses the officer's number from the row and not the row itself: separators are no rows, so
    // the two can drift apart further down the table.
    const auto offset = [&](const Edit& e) {
        const qint64 record = SlotLayout::OfficerOffset + SlotLayout::OfficerSize * rows[e.row].officer;
        return e.column == kStrength                ? record + OfficerLayout::Abilities
               : e.column == OfficerColumn::Loyalty ? record + OfficerLayout::Loyalty
                                                    : record + OfficerLayout::Money;
    };
    // Starts from the bytes before the import and changes only the three values, so the full
    // comparison also proves that nothing else in the file moved.
    QByteArray expected = file;
    for (const Edit& e : edits) {
        const qint64 at = offset(e);
        // 소지금 is stored low byte first. 200 + 123 = 323 is 0x143, so 0x43 goes to the first byte
        // and 0x01 to the next.
        if (e.column == OfficerColumn::Money) {
            expected[at] = char(e.value & 0xFF);
            expected[at + 1] = char((e.value >> 8) & 0xFF);
        } else {
            expected[at] = char(e.value);
        }
    }
    QCOMPARE(diffRanges(file, after), diffRanges(file, expected));
    QCOMPARE(after, expected);
    for (const Edit& e : edits) QCOMPARE(shownValue(rows[e.row].officer, e.column), QString::number(e.value));
}

void TstOfficerTableEdits::importWithRefusedRowsWritesNothing_data() {
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("reason");  // in the refused line
    QTest::addColumn<int>("line");
    // A and B stand for the numbers of the first two rows.
    const QByteArray header = "번호,무력\r\n";
    QTest::newRow("separator") << header + "A,70\r\n658,70\r\n" << QStringLiteral("구분") << 3;
    QTest::newRow("officer 900") << header + "A,70\r\n900,70\r\n" << QStringLiteral("없는 번호") << 3;
    QTest::newRow("not a number") << header + "A,abc\r\n" << QStringLiteral("숫자가 아닙니다") << 2;
    QTest::newRow("beyond the field") << header + "A,70\r\nB,300\r\n" << QStringLiteral("범위") << 3;
    QTest::newRow("duplicated row") << header + "A,70\r\nA,71\r\n" << QStringLiteral("이미 있습니다") << 3;
    QTest::newRow("header only") << header << QStringLiteral("머리글만") << 1;
    QTest::newRow("truncated line") << header + "A,70\r\nB\r\n" << QStringLiteral("잘렸") << 3;
    QTest::newRow("quote left open") << header + "A,\"70\r\n" << QStringLiteral("따옴표") << 2;
}

void TstOfficerTableEdits::importWithRefusedRowsWritesNothing() {
    QFETCH(QByteArray, csv);
    QFETCH(QString, reason);
    QFETCH(int, line);
    OfficerTableWindow* window = openTable();
    QVERIFY(window);
    // The letters are replaced throughout the bytes. That touches only the placeholders, because
    // the Korean header in UTF-8 has no byte in the ASCII range besides its comma and line end.
    csv.replace('A', QByteArray::number(window->table().rows()[0].officer));
    csv.replace('B', QByteArray::number(window->table().rows()[1].officer));
    const QString path = m_files.filePath(QStringLiteral("bad.csv"));
    QVERIFY(writeAll(path, csv));
    fileHook(path);
    const QByteArray file = readAll(slotPath());
    PreviewAnswer preview(QStringLiteral("적용"));
    m_game.clickButton(QStringLiteral("장수일람_가져오기_버튼"));
    QVERIFY(preview.shown());
    // The preview opens to show the reason but without 적용, so the prepared answer finds nothing to
    // press and the file stays as it was.
    QVERIFY(!preview.offeredApply());
    const QStringList refused = preview.lines().filter(QStringLiteral("거부"));
    QCOMPARE(refused.size(), 1);
    QVERIFY2(refused.first().contains(reason), qPrintable(refused.first()));
    QVERIFY2(refused.first().contains(QStringLiteral("%1번째 줄").arg(line)), qPrintable(refused.first()));
    QCOMPARE(readAll(slotPath()), file);
}

void TstOfficerTableEdits::facesOnlyForPaintedRows() {
    OfficerTableWindow* window = openTable();
    QVERIFY(window);
    // Faces are made while rows are painted, so the pending paint events must run before the count
    // means anything.
    QApplication::processEvents();
    const int rows = window->table().rows().size();
    const int first = window->renderedFaces();
    QVERIFY(first > 0);
    // Only about one screen of rows may have cost a face. A quarter of the table leaves room for a
    // tall window and still fails if every row is rendered.
    QVERIFY2(first < rows / 4, qPrintable(QString::number(first)));
    // The face in the first row is the stored picture of the officer's face.
    const QModelIndex index = view()->model()->index(0, OfficerColumn::Face);
    const QPixmap face = index.data(Qt::DecorationRole).value<QPixmap>();
    QVERIFY(!face.isNull());
    QCOMPARE(window->renderedFaces(), first);  // asked again: from the cache
    view()->scrollToBottom();
    QApplication::processEvents();
    // repaint() paints at once, so the rows at the bottom have asked for their faces before the
    // count is read. Two screens of faces must still stay below half of the table.
    view()->viewport()->repaint();
    QVERIFY(window->renderedFaces() > first);
    QVERIFY(window->renderedFaces() < rows / 2);
}

void TstOfficerTableEdits::panelSaveShownInTable() {
    auto* panel = m_game.child<OfficerPanel>(QStringLiteral("officerPanel"));
    const int n = panel->officerOnShow();
    QVERIFY(openTable());
    QVERIFY(clickInto(m_game.child(QStringLiteral("능력치(1)"))));
    retype(QStringLiteral("97"));
    // The table shows what is saved, not what is being typed: 97 may appear only after the save
    // button. This also makes sure that the officer did not have 97 to begin with.
    QVERIFY(shownValue(n, kStrength) != QStringLiteral("97"));
    m_game.clickButton(QStringLiteral("장수저장_버튼"));
    QCOMPARE(shownValue(n, kStrength), QStringLiteral("97"));
}

QTEST_MAIN(TstOfficerTableEdits)
#include "tst_officer_table_edits.moc"
