// The save history from the main window: Ctrl+Z undoes the newest save after a question that names it, the
// history window undoes a row and says why another cannot be, and the backup dialog shows what a restore
// would undo. Saves are made through the one write path, each under its label.
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <memory>

#include "app/backup_dialog.h"
#include "app/history_window.h"
#include "app/main_window.h"
#include "common/test_util.h"
#include "common/widget_util.h"
#include "gamefiles/backup.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/journal.h"
#include "gamefiles/record_io.h"
#include "gamefiles/sections.h"
#include "officer/officer_record.h"
#include "tools/demo_folder.h"
#include "widgets/message.h"

using namespace app;
using namespace gamefiles;
using namespace widgets;
using namespace testutil;

namespace {
// Several expected texts below spell out "장수 12" and the name shown beside it, so a change of this
// number has to be carried into those strings too.
constexpr int kOfficer = 12;
// Byte position of one ability inside the slot file: start of the officer table, plus twelve whole
// records, plus the field offset. The tests treat an ability as a single byte; 0 shows up in the
// dialogs as 무력 and 1 as 지력.
qint64 abilityAt(int ability) {
    return SlotLayout::OfficerOffset + SlotLayout::OfficerSize * kOfficer +
           officer::OfficerLayout::Abilities + ability;
}
}  // namespace

// The slot functions share the members below: the hooks set once in initTestCase() write to the
// two lists and read the answer, while init() gives each test, and each data row, a new game copy,
// backup folder and main window.
class TstHistoryWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void ctrlZUndoesTheNewestSave_data();
    void ctrlZUndoesTheNewestSave();
    void windowUndoesARowAndSaysWhyNotAnother();
    void backupDialogShowsWhatARestoreUndoes();

private:
    QString slotPath() const { return gamefolder::filePath(m_game->path(), gamefolder::slotFileName(1)); }
    void save(int ability, int value);
    // Written once and then only copied from, so saves made by one test can't reach the next.
    QTemporaryDir m_master;
    std::unique_ptr<QTemporaryDir> m_game, m_backups;
    MainWindow* m_window = nullptr;
    QStringList m_messages, m_questions;
    // What the question hook replies. init() sets it back to true, so the "no" row doesn't carry
    // over into later tests.
    bool m_answer = true;
};

void TstHistoryWindow::initTestCase() {
    demo::Options options;
    options.saveSlots = {1};
    options.pictures = false;
    QString error;
    QVERIFY2(demo::writeDemoFolder(m_master.path(), options, &error), qPrintable(error));
    setMessageHook([this](MessageKind, const QString& text) { m_messages << text; });
    setQuestionHook([this](const QString& text) {
        m_questions << text;
        return m_answer;
    });
    setSaveQuestionHook([] { return SaveAnswer::Discard; });
}

void TstHistoryWindow::init() {
    m_game = std::make_unique<QTemporaryDir>();
    QVERIFY(copyGameFolder(m_master.path(), m_game->path()));
    m_backups = std::make_unique<QTemporaryDir>();
    // The session is pointed at the new, empty folder before the window exists and before any
    // save, so the history holds only what the running test writes.
    backup::resetSession(m_backups->path());
    m_messages.clear();
    m_questions.clear();
    m_answer = true;
    m_window = new MainWindow(m_game->path());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TstHistoryWindow::cleanup() {
    // The window goes first, while its game folder still exists; the next init() replaces that
    // folder.
    delete m_window;
    m_window = nullptr;
    backup::resetSession();
}

void TstHistoryWindow::save(int ability, int value) {
    // The label must be a named object: it has to stay alive until writeRecords() returns, and a
    // bare temporary would be gone at the end of its own statement.
    const journal::SaveLabel label(QStringLiteral("장수 %1").arg(kOfficer));
    QString error;
    QVERIFY2(recordio::writeRecords(
                 slotPath(), {recordio::Patch(abilityAt(ability), QByteArray(1, char(value)))}, &error),
             qPrintable(error));
}

void TstHistoryWindow::ctrlZUndoesTheNewestSave_data() {
    QTest::addColumn<bool>("answer");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TstHistoryWindow::ctrlZUndoesTheNewestSave() {
    QFETCH(bool, answer);
    const QByteArray original = readAll(slotPath());
    // The two saves touch different bytes, so undoing the newest must take back only the 98 and
    // leave the 99 in place.
    save(0, 99);
    const QByteArray first = readAll(slotPath());
    save(1, 98);
    const QByteArray second = readAll(slotPath());
    m_answer = answer;
    m_window->activateWindow();
    m_window->setFocus();
    pressKey(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_questions.size(), 1);
    QVERIFY2(m_questions[0].contains(QStringLiteral("마지막 저장을 되돌릴까요?")) &&
                 m_questions[0].contains(QStringLiteral("장수 12")) &&
                 m_questions[0].contains(QStringLiteral("지력 %1→98").arg(quint8(original[abilityAt(1)]))),
             qPrintable(m_questions[0]));
    // Whole files are compared: "yes" must give exactly the bytes after the first save, "no" must
    // leave those after the second.
    QCOMPARE(readAll(slotPath()), answer ? first : second);
    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('\n')));
}

void TstHistoryWindow::windowUndoesARowAndSaysWhyNotAnother() {
    save(0, 99);
    save(0, 80);
    // Both saves write the same byte, so the expected file is the present one with 80 put back to
    // 99.
    const QByteArray afterFirst = [this] {
        QByteArray b = readAll(slotPath());
        b[abilityAt(0)] = char(99);
        return b;
    }();
    // A failed QVERIFY inside the lambda leaves only the lambda, so this flag tells the test that
    // it ran to its end.
    bool checked = false;
    // Queued before the click that opens the window: the modal window's own event loop runs it
    // while clickNamed() is still waiting.
    QTimer::singleShot(0, this, [&] {
        auto* window = qobject_cast<HistoryWindow*>(QApplication::activeModalWidget());
        QVERIFY(window);
        auto* list = namedChild<QTreeView>(window, QStringLiteral("저장기록_목록"));
        auto* undo = namedChild<QPushButton>(window, QStringLiteral("저장되돌리기_버튼"));
        QCOMPARE(list->model()->rowCount(), 2);
        QVERIFY(namedChild<QLabel>(window, QStringLiteral("저장기록한도_라벨"))
                    ->text()
                    .contains(QStringLiteral("500.0 MB")));
        // The older save: its bytes were written over by the newer one, which is named.
        const auto clickRow = [list](int row) {
            // visualRect() gives viewport coordinates, so the click goes to the viewport and not
            // to the view itself.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualRect(list->model()->index(row, 0)).center());
        };
        clickRow(1);
        QVERIFY(!undo->isEnabled());
        QVERIFY2(namedChild<QLabel>(window, QStringLiteral("저장기록이유_라벨"))
                     ->text()
                     .contains(QStringLiteral("나중 저장")),
                 qPrintable(namedChild<QLabel>(window, QStringLiteral("저장기록이유_라벨"))->text()));
        clickRow(0);
        QVERIFY(undo->isEnabled());
        QTest::mouseClick(undo, Qt::LeftButton);
        QCOMPARE(list->model()->rowCount(), 3);  // the undo is listed, newest first
        QVERIFY(list->model()->index(0, 0).data().toString().contains(QStringLiteral("되돌리기: ")));
        checked = true;
        window->accept();
    });
    clickNamed(m_window, QStringLiteral("저장기록_버튼"));
    QVERIFY(checked);
    QCOMPARE(readAll(slotPath()), afterFirst);
    QCOMPARE(m_questions.size(), 1);
    // The question describes the save being undone, 99→80, though the undo itself moves the byte
    // from 80 to 99.
    QVERIFY(m_questions[0].contains(QStringLiteral("무력 99→80")));
}

void TstHistoryWindow::backupDialogShowsWhatARestoreUndoes() {
    // Read before the save, and as unsigned, so that a byte above 127 wouldn't print as negative.
    const int was = quint8(readAll(slotPath())[abilityAt(0)]);
    save(0, 99);
    QString shown;
    QTimer::singleShot(0, this, [&] {
        auto* dialog = qobject_cast<BackupDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        auto* list = namedChild<QListWidget>(dialog, QStringLiteral("백업_리스트"));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        // A second timer for the second modal level: it must be queued before the button click
        // below, which returns only once the changes window is closed. Only then can the outer
        // dialog be accepted.
        QTimer::singleShot(0, this, [&] {
            QWidget* changes = QApplication::activeModalWidget();
            shown = namedChild<QPlainTextEdit>(changes, QStringLiteral("변경내용_목록"))->toPlainText();
            clickNamed(changes, QStringLiteral("닫기_버튼"));
        });
        clickNamed(dialog, QStringLiteral("변경내용보기_버튼"));
        dialog->accept();
    });
    clickNamed(m_window, QStringLiteral("백업복원_버튼"));
    // If either lambda stopped early, the text would still be empty and this check would fail, so
    // no separate flag is needed.
    QVERIFY2(shown.contains(QStringLiteral("장수 12 원소 본초 · 무력 %1→99").arg(was)), qPrintable(shown));
}

// Q_OBJECT sits in a .cpp file here, so the moc output has to be included at the end, after the
// class is defined.
QTEST_MAIN(TstHistoryWindow)
#include "tst_history_window.moc"
