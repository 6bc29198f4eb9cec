/*
 * Drives the backup dialog through a real MainWindow: a save made in the editor leaves a backup,
 * the dialog lists it, and a restore or removal is then checked against the bytes on disk and the
 * values on show. One demo game folder is written for the whole run and copied afresh for each
 * test, with a separate temporary folder for backups. Messages and questions go to hooks that
 * record them and answer from a member, so a test sets its answer before it opens the dialog. The
 * dialog is modal, so the steps on it are queued on a timer before the click that opens it.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>
#include <functional>
#include <memory>

#include "app/backup_dialog.h"
#include "app/main_window.h"
#include "common/test_util.h"
#include "common/widget_util.h"
#include "gamefiles/backup.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/name_tables.h"
#include "gamefiles/record_io.h"
#include "gamefiles/sections.h"
#include "gamefiles/slot_list.h"
#include "officer/officer_record.h"
#include "tools/demo_folder.h"
#include "widgets/dialogs.h"
#include "widgets/message.h"

using namespace app;
using namespace gamefiles;
using namespace officer;
using namespace widgets;

namespace {
// Object names of the main window's buttons, not their captions; two tests compare the restore
// button's state and place with these.
const QStringList kMainButtons{"가이드버튼", "열기버튼", "장수편집버튼", "도시편집버튼",
                               "관계버튼",   "세력버튼", "신장수버튼",   "종료버튼"};
// The strength of the officer the officer panel shows first: the player's own officer of slot 1.
qint64 strengthOffset() {
    // The officer number is multiplied directly, so records count from 0: officer 2 would start
    // two record sizes past the table's offset. Strength is the first byte of the abilities.
    return SlotLayout::OfficerOffset + SlotLayout::OfficerSize * demo::slotInfo(1).playerOfficer +
           OfficerLayout::Abilities;
}
}  // namespace

// A failed QVERIFY or QCOMPARE returns from the function or lambda it stands in and no further, so
// a caller of these helpers goes on after a failure inside them.
class TstBackupDialog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void buttonFollowsTheMainButtons_data();
    void buttonFollowsTheMainButtons();
    void buttonSitsBelowTheEight();
    void restoreAfterPanelSaveCanBeUndone();
    void openSaveFollowsRestoredSlot();
    void restoredScenarioNamesAreReadAgain();
    void nothingRestored_data();
    void nothingRestored();
    void questionAnsweredInItsDialog();
    void oldBackupsAreRemovedAfterAQuestion_data();
    void oldBackupsAreRemovedAfterAQuestion();
    void escapeClosesTheDialog();

private:
    template <typename T = QWidget>
    T* child(const QString& name) const {
        return testutil::namedChild<T>(m_window, name);
    }
    void click(const QString& name) { testutil::clickNamed(m_window, name); }
    // Files are numbered from 00 and slots from 1, so svd_00.sav is slot 1, the slot these tests
    // open and edit.
    QString slotPath() const { return m_game->filePath(QStringLiteral("svd_00.sav")); }
    // Names in the top level of the game folder, hidden ones and subfolders included, so that a
    // leftover file of any kind shows up in cleanup(). Contents are not compared here.
    QSet<QString> gameFiles() const {
        const QStringList names =
            QDir(m_game->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        return QSet<QString>(names.begin(), names.end());
    }
    void openWindow();
    void openSlot(int slot) {
        click(QStringLiteral("열기버튼"));
        click(QStringLiteral("오픈(%1)").arg(slot));
    }
    // Saves the first officer the officer panel shows with strength typed in.
    void saveStrength(int strength);
    // Opens the backup dialog by its button, runs steps on it and closes it with 닫기_버튼.
    void inBackupDialog(const std::function<void(BackupDialog*)>& steps);
    // Items are drawn on the list's viewport and visualItemRect() is in its coordinates, so the
    // click goes there. Nothing is scrolled: the row must already be in view.
    static void chooseRow(QListWidget* list, int row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    }
    // Chooses the row of a backup in the open dialog and presses 되돌리기_버튼.
    static void restoreRow(BackupDialog* dialog, int row) {
        auto* list = testutil::namedChild<QListWidget>(dialog, QStringLiteral("백업_리스트"));
        chooseRow(list, row);
        // Shows that the click landed on the wanted row; otherwise another backup would be
        // restored and the failure would appear much later.
        QCOMPARE(list->currentRow(), row);
        auto* restore = testutil::namedChild<QPushButton>(dialog, QStringLiteral("되돌리기_버튼"));
        // A click on a disabled button does nothing, so a missing choice is reported here and not
        // as a restore without effect.
        QVERIFY(restore->isEnabled());
        QTest::mouseClick(restore, Qt::LeftButton);
    }

    QTemporaryDir m_master;
    // Replaced in init(). Assigning a new QTemporaryDir deletes the folder of the test before.
    std::unique_ptr<QTemporaryDir> m_game, m_backups;
    QSet<QString> m_gameFilesBefore;
    // Owned by the test and deleted in cleanup(). A test that deletes it earlier must set it back
    // to null, or cleanup() would delete it twice.
    MainWindow* m_window = nullptr;
    QStringList m_messages, m_questions;
    // Read by the question hook at the moment a question is asked; true stands for yes.
    bool m_answer = true;
};

void TstBackupDialog::initTestCase() {
    demo::Options options;
    options.saveSlots = {1, 3};
    QString error;
    QVERIFY2(demo::writeDemoFolder(m_master.path(), options, &error), qPrintable(error));
    // The hooks are set once and stay for the whole run. A test that takes one away has to put it
    // back before it can fail.
    setMessageHook([this](MessageKind, const QString& text) { m_messages << text; });
    setQuestionHook([this](const QString& text) {
        m_questions << text;
        return m_answer;
    });
    // Unsaved edits are dropped without a dialog, which would otherwise wait for a click that no
    // test makes.
    setSaveQuestionHook([] { return SaveAnswer::Discard; });
}

void TstBackupDialog::init() {
    // The small files are copied for each test; the picture store is never written here, so it is linked.
    m_game = std::make_unique<QTemporaryDir>();
    QVERIFY(testutil::copyGameFolder(m_master.path(), m_game->path()));
    // Taken after the copy and before a window exists, so that cleanup() sees just what the test
    // itself added or removed.
    m_gameFilesBefore = gameFiles();
    m_backups = std::make_unique<QTemporaryDir>();
    // Sends this test's backups to its own folder and starts a new run of the editor, so nothing
    // carries over from the previous test.
    backup::resetSession(m_backups->path());
    m_messages.clear();
    m_questions.clear();
    m_answer = true;
}

void TstBackupDialog::cleanup() {
    // The window goes first, so that anything written while it closes is still counted below.
    delete m_window;
    m_window = nullptr;
    // The only file the editor may add to the game folder is its preview picture.
    QSet<QString> added = gameFiles() - m_gameFilesBefore;
    added.remove(gamefolder::kPreview);
    QVERIFY2(added.isEmpty(), qPrintable(QStringList(added.begin(), added.end()).join(' ')));
    // The set difference above finds added names but not missing ones; the equal count finds
    // those. With 10 files before and a preview now, 11 - 1 must be 10. This relies on the copied
    // folder holding no preview of its own.
    QCOMPARE(gameFiles().contains(gamefolder::kPreview) ? gameFiles().size() - 1 : gameFiles().size(),
             m_gameFilesBefore.size());
    backup::resetSession();
}

void TstBackupDialog::openWindow() {
    m_window = new MainWindow(m_game->path());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

// Goes through the panel as a player would, since it is the editor's own save that makes the
// backup. Closing the panel afterwards matters: the main buttons and the restore button are
// disabled while it is open.
void TstBackupDialog::saveStrength(int strength) {
    click(QStringLiteral("장수편집버튼"));
    QVERIFY(testutil::clickInto(child(QStringLiteral("능력치(1)"))));
    testutil::retype(QString::number(strength));
    click(QStringLiteral("장수저장_버튼"));
    click(QStringLiteral("장수닫음_버튼"));
    // Messages from earlier steps count too, so this has to be called before anything that reports
    // to the player.
    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('\n')));
}

// The click that opens the dialog returns only once the dialog is closed. The timer set before it
// fires inside the dialog's own event loop, and the captured references stay valid because this
// function is still waiting at the click.
void TstBackupDialog::inBackupDialog(const std::function<void(BackupDialog*)>& steps) {
    bool ran = false;
    QTimer::singleShot(0, this, [&] {
        auto* dialog = qobject_cast<BackupDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QCOMPARE(dialog->objectName(), QStringLiteral("백업대화상자"));
        // Set before the steps run, so it tells that the dialog came up, not that the steps
        // passed.
        ran = true;
        steps(dialog);
        // Reached even when a check in the steps fails, as that leaves only the steps. Without
        // this click the call below would never return.
        QTest::mouseClick(testutil::namedChild<QPushButton>(dialog, QStringLiteral("닫기_버튼")),
                          Qt::LeftButton);
    });
    click(QStringLiteral("백업복원_버튼"));
    QVERIFY(ran);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void TstBackupDialog::buttonFollowsTheMainButtons_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("close");
    QTest::newRow("slot list") << "열기버튼"
                               << "취소";
    QTest::newRow("officer") << "장수편집버튼"
                             << "장수닫음_버튼";
    QTest::newRow("city") << "도시편집버튼"
                          << "도시닫음_버튼";
    // The relations panel closes by the button of the same name as the officer panel's.
    QTest::newRow("relations") << "관계버튼"
                               << "장수닫음_버튼";
    QTest::newRow("graphics") << "세력버튼"
                              << "그래픽닫음_버튼";
}

void TstBackupDialog::buttonFollowsTheMainButtons() {
    QFETCH(QString, button);
    QFETCH(QString, close);
    openWindow();
    auto* restore = child<QPushButton>(QStringLiteral("백업복원_버튼"));
    QCOMPARE(restore->text(), QStringLiteral("백업 되돌리기"));
    // True only if the eight buttons and the restore button share the given state and the restore
    // button is visible, so one button out of step fails the check.
    const auto followsMainButtons = [&](bool enabled) {
        for (const QString& name : kMainButtons)
            if (child(name)->isEnabled() != enabled) return false;
        return restore->isEnabled() == enabled && restore->isVisible();
    };
    QVERIFY(followsMainButtons(true));
    openSlot(1);
    QVERIFY(followsMainButtons(true));
    click(button);
    QVERIFY(followsMainButtons(false));
    click(QStringLiteral("백업복원_버튼"));  // disabled: no dialog
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    click(close);
    QVERIFY(followsMainButtons(true));
}

void TstBackupDialog::buttonSitsBelowTheEight() {
    openWindow();
    const QRect restore = child(QStringLiteral("백업복원_버튼"))->geometry();
    QVERIFY(m_window->centralWidget()->rect().contains(restore));
    for (const QString& name : kMainButtons) {
        const QRect button = child(name)->geometry();
        // QRect::bottom() is the last row inside the rectangle: a button at top 0 with height 20
        // has bottom 19, so 20 is the first top that passes.
        QVERIFY2(restore.top() > button.bottom(), qPrintable(name));
    }
    // Geometry is relative to the parent, so only direct children of the central widget can be
    // compared with the button's rectangle. Hidden labels cover nothing and are skipped.
    for (QLabel* label : m_window->centralWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (label->isVisible()) QVERIFY2(!label->geometry().intersects(restore), qPrintable(label->text()));
}

void TstBackupDialog::restoreAfterPanelSaveCanBeUndone() {
    const QByteArray original = testutil::readAll(slotPath());
    openWindow();
    openSlot(1);
    saveStrength(77);
    const QByteArray saved = testutil::readAll(slotPath());
    QCOMPARE(quint8(saved[strengthOffset()]), quint8(77));
    QVERIFY(saved != original);

    inBackupDialog([&](BackupDialog* dialog) {
        auto* list = testutil::namedChild<QListWidget>(dialog, QStringLiteral("백업_리스트"));
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->item(0)->text(), backup::rowText(dialog->entries().first()));
        QVERIFY2(list->item(0)->text().startsWith(QStringLiteral("세이브 1 · ")),
                 qPrintable(list->item(0)->text()));
        // The list takes the focus with a current row but nothing chosen: 되돌리기 waits for a choice.
        QVERIFY(testutil::clickInto(list));
        QVERIFY(list->selectedItems().isEmpty());
        QVERIFY(!testutil::namedChild<QPushButton>(dialog, QStringLiteral("되돌리기_버튼"))->isEnabled());
        // Kept before the restore, because the restore puts a new entry first and the question
        // names the time of the old one.
        const QString when = backup::whenText(dialog->entries().first().time);
        restoreRow(dialog, 0);
        QCOMPARE(
            m_questions,
            QStringList{QStringLiteral("세이브 1을(를) %1의 백업으로 되돌릴까요? 그 뒤의 변경은 없어집니다.")
                            .arg(when)});
        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages.first().contains(QStringLiteral("되돌렸습니다")), qPrintable(m_messages.first()));
        QCOMPARE(testutil::readAll(slotPath()), original);

        // What the restore replaced was copied first: the newest row, which undoes the restore.
        QCOMPARE(list->count(), 2);
        // Entries run from newest to oldest: first() is the copy the restore just made, last() the
        // one from the panel's save.
        QCOMPARE(testutil::readAll(dialog->entries().first().path), saved);
        QCOMPARE(testutil::readAll(dialog->entries().last().path), original);
        // The restore's copy carries a different run value from the save's copy, although the
        // session was not reset between them.
        QVERIFY(dialog->entries().first().run != dialog->entries().last().run);
        restoreRow(dialog, 0);
        QCOMPARE(testutil::readAll(slotPath()), saved);
    });
    // One message for each of the two restores; closing the dialog adds none.
    QCOMPARE(m_messages.size(), 2);
}

void TstBackupDialog::openSaveFollowsRestoredSlot() {
    // The player saves through the editor, then the game saves the slot again a few years later.
    openWindow();
    openSlot(1);
    saveStrength(60);
    const QByteArray edited = testutil::readAll(slotPath());
    const demo::SlotInfo info = demo::slotInfo(1);
    // Picks whichever of the two is not already the player's officer, so that the change of ruler
    // can be seen.
    const int otherRuler = info.playerOfficer == demo::kLiuBei ? demo::kCaoCao : demo::kLiuBei;
    QByteArray later = edited;
    // The header holds the year as one byte counted from 100: a slot in year 190 moved on by 5
    // would store 95.
    later[SlotLayout::HeaderOffset + SlotHeaderLayout::CurrentYear] = char(info.year + 5 - 100);
    qToLittleEndian<qint16>(qint16(otherRuler),
                            later.data() + SlotLayout::HeaderOffset + SlotHeaderLayout::PlayerOfficer);
    QVERIFY(testutil::writeAll(slotPath(), later));
    // Opening the slot again makes the window read the later file, so the checks after the restore
    // start from values that really differ.
    openSlot(1);
    QCOMPARE(m_window->currentYear(), qint16(info.year + 5));
    QCOMPARE(m_window->openedPlayerOfficer(), qint16(otherRuler));

    // The backup from before the editor's save is the file as the game left it at the start of this run.
    inBackupDialog([&](BackupDialog* dialog) {
        // Still one entry: the write made outside the editor left no backup.
        QCOMPARE(dialog->entries().size(), 1);
        restoreRow(dialog, 0);
        QCOMPARE(dialog->entries().size(), 2);
        QCOMPARE(testutil::readAll(dialog->entries().first().path), later);
    });
    QCOMPARE(testutil::readAll(slotPath()), demo::slotFile(1));
    // The slot is not opened again here, so these values show that the restore itself made the
    // window read the file anew.
    QCOMPARE(m_window->currentYear(), qint16(info.year));
    QCOMPARE(m_window->openedPlayerOfficer(), qint16(info.playerOfficer));
    QCOMPARE(m_window->slotSummary(1).playerOfficer, qint16(info.playerOfficer));
    QCOMPARE(child<QLabel>(QStringLiteral("년(1)"))->text(), QString::number(info.year));
    QCOMPARE(child<QLabel>(QStringLiteral("월(1)"))->text(), QString::number(info.month));
    QCOMPARE(child<QLabel>(QStringLiteral("이름(1)"))->text(),
             m_window->names().officerName(info.playerOfficer, 1));
    // The comparison above would also hold for two empty names; this rules that out.
    QVERIFY(!child<QLabel>(QStringLiteral("이름(1)"))->text().isEmpty());
    QCOMPARE(child(QStringLiteral("오픈(1)"))->toolTip(), slotToolTip(m_window->slotSummary(1)));
    QCOMPARE(child<QLabel>(QStringLiteral("보기파일번호"))->text(), QStringLiteral("1"));

    // The officer panel shows the restored save.
    click(QStringLiteral("장수편집버튼"));
    // The expected strength comes from the demo file's byte, so a panel still holding the typed 60
    // would fail unless the two happened to be equal.
    QCOMPARE(child<QLineEdit>(QStringLiteral("능력치(1)"))->text(),
             QString::number(quint8(demo::slotFile(1)[strengthOffset()])));
    click(QStringLiteral("장수닫음_버튼"));
}

void TstBackupDialog::restoredScenarioNamesAreReadAgain() {
    // The scenario file is written (and backed up) before the window reads its names.
    const QString scenario = m_game->filePath(QStringLiteral("D_sce.t8"));
    QString error;
    // No city index is added to the offset, so this is the first city's name. Padding with spaces
    // to the full field width leaves no letters of the old name behind.
    QVERIFY2(recordio::writeRecord(scenario, ScenarioLayout::CityNameOffset + NameLayout::CityNameField,
                                   QByteArray("XY").leftJustified(NameLayout::CityNameWidth, ' '), &error),
             qPrintable(error));
    // No slot is opened in this test: the scenario file can be listed and restored without one.
    openWindow();
    QVERIFY(m_window->names().cityName(1).startsWith(QStringLiteral("XY")));
    inBackupDialog([&](BackupDialog* dialog) {
        QCOMPARE(dialog->entries().size(), 1);
        QCOMPARE(dialog->entries().first().fileName, QStringLiteral("D_sce.t8"));
        QCOMPARE(testutil::namedChild<QListWidget>(dialog, QStringLiteral("백업_리스트"))->item(0)->text(),
                 QStringLiteral("시나리오·아이템 (D_sce.t8) · %1 · %2")
                     .arg(dialog->entries().first().time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                          backup::sizeText(demo::scenarioFile().size())));
        restoreRow(dialog, 0);
    });
    QCOMPARE(testutil::readAll(scenario), demo::scenarioFile());
    QCOMPARE(m_window->names().cityName(1).trimmed(), demo::cityName(1));
}

void TstBackupDialog::nothingRestored_data() {
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("lengthChange");
    QTest::addColumn<QString>("message");
    // An empty message means that none may appear; the other rows give a word the single message
    // must contain.
    QTest::newRow("answered no") << false << 0 << QString();
    QTest::newRow("longer backup") << true << 1 << QStringLiteral("크기");
    QTest::newRow("shorter backup") << true << -1 << QStringLiteral("크기");
}

void TstBackupDialog::nothingRestored() {
    QFETCH(bool, answer);
    QFETCH(int, lengthChange);
    QFETCH(QString, message);
    openWindow();
    openSlot(1);
    saveStrength(55);
    const QByteArray saved = testutil::readAll(slotPath());
    const QList<backup::BackupEntry> before = backup::listBackups(m_game->path());
    QCOMPARE(before.size(), 1);
    QByteArray copy = testutil::readAll(before.first().path);
    // One byte more or less than the slot file is enough for the backup to be refused.
    if (lengthChange > 0) copy.append(char(0x55));
    if (lengthChange < 0) copy.chop(1);
    QVERIFY(testutil::writeAll(before.first().path, copy));

    m_answer = answer;
    inBackupDialog([&](BackupDialog* dialog) { restoreRow(dialog, 0); });
    // The question comes once in each row, also for a backup of the wrong length.
    QCOMPARE(m_questions.size(), 1);
    QCOMPARE(testutil::readAll(slotPath()), saved);
    // A restore that does not happen leaves no extra copy of the current file in the list.
    QCOMPARE(backup::listBackups(m_game->path()).size(), 1);
    if (message.isEmpty()) {
        QVERIFY(m_messages.isEmpty());
    } else {
        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages.first().contains(message), qPrintable(m_messages.first()));
    }
}

void TstBackupDialog::questionAnsweredInItsDialog() {
    openWindow();
    openSlot(1);
    saveStrength(42);
    // Without a hook the question appears as a real YesNoDialog, which this test answers with the
    // mouse.
    setQuestionHook({});
    QString asked, when;
    inBackupDialog([&](BackupDialog* dialog) {
        when = backup::whenText(dialog->entries().first().time);
        // Queued before restoreRow(), whose click on the restore button opens the question and
        // waits. The timer fires inside the question's event loop, one level below the backup
        // dialog's.
        QTimer::singleShot(0, this, [&] {
            auto* question = qobject_cast<YesNoDialog*>(QApplication::activeModalWidget());
            QVERIFY(question);
            for (QLabel* label : question->findChildren<QLabel*>()) asked += label->text();
            QTest::mouseClick(testutil::namedChild<QPushButton>(question, QStringLiteral("OKButton")),
                              Qt::LeftButton);
        });
        restoreRow(dialog, 0);
    });
    // Put back before the first check of this function, because a failed check returns at once and
    // later tests would then meet real dialogs.
    setQuestionHook([this](const QString& text) {
        m_questions << text;
        return m_answer;
    });
    QCOMPARE(asked,
             QStringLiteral("세이브 1을(를) %1의 백업으로 되돌릴까요? 그 뒤의 변경은 없어집니다.").arg(when));
    QCOMPARE(testutil::readAll(slotPath()), demo::slotFile(1));
}

void TstBackupDialog::oldBackupsAreRemovedAfterAQuestion_data() {
    QTest::addColumn<bool>("answer");
    QTest::newRow("예") << true;
    QTest::newRow("아니오") << false;
}

void TstBackupDialog::oldBackupsAreRemovedAfterAQuestion() {
    QFETCH(bool, answer);
    // Three runs of the editor: each saved slot 1 once.
    for (int strength : {51, 52}) {
        // Each round is a full run: the window is deleted before the session is reset. The third
        // run follows the loop and stays open. The copies then hold the original file, the one
        // with strength 51 and the one with 52, while the slot itself has 53.
        openWindow();
        openSlot(1);
        saveStrength(strength);
        delete m_window;
        m_window = nullptr;
        backup::resetSession(m_backups->path());
    }
    openWindow();
    openSlot(1);
    saveStrength(53);
    const QList<backup::BackupEntry> before = backup::listBackups(m_game->path());
    QCOMPARE(before.size(), 3);
    const QByteArray first = testutil::readAll(before.last().path),
                     newest = testutil::readAll(before.first().path);
    // Backups are whole copies of the slot file, so the space shown is the number of copies times
    // this size.
    const qint64 slotSize = demo::slotFile(1).size();
    m_answer = answer;
    inBackupDialog([&](BackupDialog* dialog) {
        auto* list = testutil::namedChild<QListWidget>(dialog, QStringLiteral("백업_리스트"));
        auto* space = testutil::namedChild<QLabel>(dialog, QStringLiteral("백업공간_라벨"));
        auto* remove = testutil::namedChild<QPushButton>(dialog, QStringLiteral("오래된백업지우기_버튼"));
        QCOMPARE(list->count(), 3);
        QCOMPARE(space->text(),
                 QStringLiteral("백업 3개가 %1를 차지합니다.").arg(backup::sizeText(3 * slotSize)));
        // The folder is named without the hash that tells game folders apart.
        const QString folder = testutil::namedChild<QLabel>(dialog, QStringLiteral("백업폴더_라벨"))->text();
        QCOMPARE(folder, QStringLiteral("백업 폴더: %1").arg(QDir::toNativeSeparators(m_backups->path())));
        QVERIFY(remove->isEnabled());
        QTest::mouseClick(remove, Qt::LeftButton);
        QCOMPARE(m_questions.size(), 1);
        // One of three is offered for removal: the middle copy, with strength 51.
        QVERIFY2(m_questions.first().startsWith(
                     QStringLiteral("오래된 백업 1개(%1)를 지울까요?").arg(backup::sizeText(slotSize))),
                 qPrintable(m_questions.first()));
        // The first copy (the file before the editor ever changed it) and this run's copy stay.
        QCOMPARE(list->count(), answer ? 2 : 3);
        // After a yes nothing old is left to remove and the button turns off; after a no the same
        // backup can still be removed.
        QCOMPARE(remove->isEnabled(), !answer);
        QCOMPARE(space->text(), QStringLiteral("백업 %1개가 %2를 차지합니다.")
                                    .arg(answer ? 2 : 3)
                                    .arg(backup::sizeText((answer ? 2 : 3) * slotSize)));
    });
    const QList<backup::BackupEntry> after = backup::listBackups(m_game->path());
    QCOMPARE(after.size(), answer ? 2 : 3);
    QCOMPARE(testutil::readAll(after.last().path), first);
    QCOMPARE(testutil::readAll(after.first().path), newest);
    QCOMPARE(first, demo::slotFile(1));
    QVERIFY(m_messages.isEmpty());
}

void TstBackupDialog::escapeClosesTheDialog() {
    openWindow();
    bool shown = false;
    // Written out here because inBackupDialog() closes the dialog by its button, and this test
    // needs Escape to do it.
    QTimer::singleShot(0, this, [&] {
        auto* dialog = qobject_cast<BackupDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        shown = true;
        // Nothing has been saved in this test, so there is no backup to remove.
        QVERIFY(
            !testutil::namedChild<QPushButton>(dialog, QStringLiteral("오래된백업지우기_버튼"))->isEnabled());
        // A key press goes to the widget with the focus, as from a keyboard, so a child that
        // swallowed Escape would be noticed. The dialog gets the key itself when the focus is not
        // inside it.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && dialog->isAncestorOf(focus) ? focus : dialog, Qt::Key_Escape);
    });
    click(QStringLiteral("백업복원_버튼"));
    QVERIFY(shown);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

// The moc include below is needed because the Q_OBJECT class is defined in a source file and not
// in a header.
QTEST_MAIN(TstBackupDialog)
#include "tst_backup_dialog.moc"
