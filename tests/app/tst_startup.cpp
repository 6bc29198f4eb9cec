#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "app/game_folder_dialog.h"
#include "app/startup.h"
#include "common/test_util.h"
#include "common/widget_util.h"
#include "gamefiles/backup.h"
#include "gamefiles/settings_file.h"
#include "widgets/file_lists.h"
#include "widgets/message.h"

using namespace app;
using namespace gamefiles;
using namespace widgets;

// What the test does with the game-folder dialog once it is on screen.
enum class DialogAction { Close, Escape, PressOkWithoutSelection, SelectExecutableAndOk };

class TstStartup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void ownFilesStayInTheTestFolder();
    void init();
    void validSettingsOpenWithoutDialog();
    void dialogIsShown_data();
    void dialogIsShown();
    void leavingWithoutChoiceEndsWithMessage_data();
    void leavingWithoutChoiceEndsWithMessage();
    void okWithoutExecutableDoesNothing();
    void folderListFindsAsTyped();
    void qtTextsAreKorean();
    void scaleIsRemembered_data();
    void scaleIsRemembered();
    void rememberedScaleIsSetBeforeStart();

private:
    // Runs the start-up check; answers the dialog(s) with `action`. Returns the check's result.
    bool runCheck(DialogAction action, QString* folder, int* dialogsShown);
    void writeSettings(const QByteArray& content);

    QTemporaryDir m_game;
    QStringList m_messages;
};

// The game folder is recognised by its executable, so a two-byte file of that name is enough. The
// hook collects the messages that the start-up check would show.
void TstStartup::initTestCase() {
    QApplication::setApplicationName(QStringLiteral("domurin8-editor"));
    QVERIFY(testutil::writeAll(m_game.filePath(QStringLiteral("tol8.exe")), "MZ"));
    setMessageHook([this](MessageKind, const QString& text) { m_messages << text; });
}

void TstStartup::cleanupTestCase() {
    // Windows removes no folder that is a working directory: leave the game folder before it goes.
    QDir::setCurrent(QDir::tempPath());
}

// No test may read or write the player's own settings file, INI or backups (C:\_Tol_.tmx on Windows).
void TstStartup::ownFilesStayInTheTestFolder() {
    const QString folder = settingsfile::testFolder();
    QVERIFY(!folder.isEmpty());
    QVERIFY(QFileInfo(folder).isAbsolute());
    for (const QString& path : {settingsfile::path(), settingsfile::optionsPath(), backup::backupRoot()})
        QVERIFY2(path.startsWith(folder + QLatin1Char('/')), qPrintable(path));
    QVERIFY(settingsfile::path().compare(QStringLiteral("C:/_Tol_.tmx"), Qt::CaseInsensitive) != 0);
}

void TstStartup::init() {
    // Without this, the folder stored by one test would let the next one pass the check without a
    // dialog.
    QFile::remove(settingsfile::path());
    m_messages.clear();
    QDir::setCurrent(m_game.path());  // the dialog's lists start at the working directory
}

// The directory may not exist yet on a first run, so it is created before the file is written.
void TstStartup::writeSettings(const QByteArray& content) {
    QDir().mkpath(QFileInfo(settingsfile::path()).absolutePath());
    QVERIFY(testutil::writeAll(settingsfile::path(), content));
}

// runStartupCheck blocks while its dialog is open, so the answer has to come from a timer that
// fires inside the dialog's event loop. The timer is local and stops when the function returns,
// which keeps the lambda from outliving the variables it refers to.
bool TstStartup::runCheck(DialogAction action, QString* folder, int* dialogsShown) {
    *dialogsShown = 0;
    // Polls for the dialog while the check runs; each dialog is answered once.
    QTimer poll;
    // Remembers the dialog already dealt with. A QPointer turns null when that dialog is
    // destroyed, so a second dialog created at the same address still counts as new.
    QPointer<GameFolderDialog> answered;
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* dialog = qobject_cast<GameFolderDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog == answered) return;
        // Set before acting, because the simulated input can let the timer fire again while the
        // same dialog is still open.
        answered = dialog;
        ++*dialogsShown;
        auto* files = dialog->findChild<QListWidget*>(QStringLiteral("파일"));
        auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("OKButton"));
        switch (action) {
            case DialogAction::Close:
                dialog->close();
                break;
            case DialogAction::Escape:
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog,
                                Qt::Key_Escape);
                break;
            case DialogAction::PressOkWithoutSelection:
                QVERIFY(!ok->isEnabled());  // 확인 waits for the executable
                QTest::mouseClick(ok, Qt::LeftButton);
                // The click on the disabled button must have no effect. The dialog is then closed
                // so that the check can return.
                QVERIFY(dialog->isVisible());
                dialog->close();
                break;
            case DialogAction::SelectExecutableAndOk:
                // The working directory is the game folder, so the list must offer the executable
                // and nothing else.
                QCOMPARE(files->count(), 1);
                QCOMPARE(files->item(0)->text(), QStringLiteral("tol8.exe"));
                QVERIFY(!ok->isEnabled());
                // Item views take mouse events on their viewport, and visualItemRect gives the row
                // in the viewport's coordinates.
                QTest::mouseClick(files->viewport(), Qt::LeftButton, {},
                                  files->visualItemRect(files->item(0)).center());
                QVERIFY(ok->isEnabled());
                QTest::mouseClick(ok, Qt::LeftButton);
                break;
        }
    });
    poll.start(5);
    return runStartupCheck(folder);
}

void TstStartup::validSettingsOpenWithoutDialog() {
    writeSettings(QDir::toNativeSeparators(m_game.path()).toLocal8Bit() + "\r\n");
    QString folder;
    int shown = 0;
    // No dialog is expected. Close is passed so that one appearing by mistake is dismissed and
    // counted, instead of leaving the test waiting.
    QVERIFY(runCheck(DialogAction::Close, &folder, &shown));
    QCOMPARE(shown, 0);
    QCOMPARE(folder, QDir::toNativeSeparators(m_game.path()));
}

// Three settings that give no usable folder. The exists column separates a missing file from an
// empty one, since both have empty content.
void TstStartup::dialogIsShown_data() {
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("settings");
    QTest::newRow("no settings file") << false << QByteArray();
    QTest::newRow("empty settings file") << true << QByteArray();
    QTest::newRow("folder without the game") << true << QByteArray("/nonexistent/game\r\n");
}

void TstStartup::dialogIsShown() {
    QFETCH(bool, exists);
    QFETCH(QByteArray, settings);
    if (exists) writeSettings(settings);
    QString folder;
    int shown = 0;
    QVERIFY(runCheck(DialogAction::SelectExecutableAndOk, &folder, &shown));
    QCOMPARE(shown, 1);
    QVERIFY(m_messages.isEmpty());
    // The folder is stored without the executable's name, as one line ended by CR LF, and is the one in
    // effect.
    const QByteArray expected = QDir::toNativeSeparators(m_game.path()).toLocal8Bit() + "\r\n";
    QCOMPARE(testutil::readAll(settingsfile::path()), expected);
    QCOMPARE(folder, QDir::toNativeSeparators(m_game.path()));
}

void TstStartup::leavingWithoutChoiceEndsWithMessage_data() {
    QTest::addColumn<DialogAction>("action");
    QTest::newRow("close box") << DialogAction::Close;
    QTest::newRow("Escape") << DialogAction::Escape;
}

// Leaving the dialog must end the check with false and one message, and must write no settings.
// The close box and Escape have to behave alike.
void TstStartup::leavingWithoutChoiceEndsWithMessage() {
    QFETCH(DialogAction, action);
    QString folder;
    int shown = 0;
    QVERIFY(!runCheck(action, &folder, &shown));
    QCOMPARE(m_messages, QStringList{QStringLiteral("도뮤린폴더를 지정하지않았습니다. 종료됩니다.")});
    QVERIFY(!QFile::exists(settingsfile::path()));

    // Also with an older settings file whose folder lost the game: the old file stays as it was.
    writeSettings("/old/place\r\n");
    m_messages.clear();
    QVERIFY(!runCheck(action, &folder, &shown));
    QCOMPARE(m_messages.size(), 1);
    // Compared byte for byte, so even rewriting the same folder in another form would be noticed.
    QCOMPARE(testutil::readAll(settingsfile::path()), QByteArray("/old/place\r\n"));
}

// The checks on the button itself are made in runCheck. Here the result is false because the
// dialog is closed afterwards without a choice.
void TstStartup::okWithoutExecutableDoesNothing() {
    QString folder;
    int shown = 0;
    QVERIFY(!runCheck(DialogAction::PressOkWithoutSelection, &folder, &shown));
    QCOMPARE(shown, 1);
    QVERIFY(!QFile::exists(settingsfile::path()));
}

// The folder names are chosen so that the typed letters matter: Game and Gamma share "gam", and
// only a fourth letter tells them apart.
void TstStartup::folderListFindsAsTyped() {
    QTemporaryDir root;
    for (const char* name : {"Alpha", "Beta", "Game", "Gamma"}) QVERIFY(QDir(root.path()).mkdir(name));
    GameFolderDialog dialog;
    auto* folders = dialog.findChild<DirectoryList*>(QStringLiteral("폴더"));
    folders->setPath(root.path());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(testutil::clickInto(folders));
    // The list may indent its entries, so the text is trimmed before it is compared.
    const auto current = [&] { return folders->currentItem()->text().trimmed(); };
    // The first letters choose the first folder that begins with them, in any letter case; a pause starts
    // a new search.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("gam"));
    QCOMPARE(current(), QStringLiteral("Game"));
    // Typed without a pause, so it extends the search to "gamm" and moves on from Game to Gamma.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("m"));
    QCOMPARE(current(), QStringLiteral("Gamma"));
    // Waits a little longer than Qt's interval for keyboard searches. Otherwise the next key would
    // extend the search to "gammB", which matches nothing.
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("B"));
    QCOMPARE(current(), QStringLiteral("Beta"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));  // no match: the row stays
    QCOMPARE(current(), QStringLiteral("Beta"));
    // Enter opens the folder found.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(folders->path(), QDir(root.path()).filePath(QStringLiteral("Beta")));
    m_messages.clear();
}

void TstStartup::qtTextsAreKorean() {
    QVERIFY(installQtTranslations());
    QVERIFY(installQtTranslations());  // a second call installs nothing more
    QMessageBox box(QMessageBox::Information, QStringLiteral("t"), QStringLiteral("x"),
                    QMessageBox::Ok | QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("확인"));
    // The mnemonic is removed because it is not present on every platform, so both "예(&Y)" and "예"
    // pass.
    QCOMPARE(box.button(QMessageBox::Yes)->text().remove(QStringLiteral("(&Y)")), QStringLiteral("예"));
    QCOMPARE(box.button(QMessageBox::No)->text().remove(QStringLiteral("(&N)")), QStringLiteral("아니요"));
    QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("취소"));
    QLineEdit edit;
    // The caller owns the menu returned here, hence the unique_ptr.
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (QAction* action : menu->actions())
        if (!action->isSeparator()) texts << action->text().section(QLatin1Char('\t'), 0, 0);
    QVERIFY2(texts.contains(QStringLiteral("붙여넣기(&P)")), qPrintable(texts.join('|')));
}

// Anything that is not a known scale reads as 100: a missing file, a number outside the list such
// as 130, or text.
void TstStartup::scaleIsRemembered_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("read");
    QTest::newRow("nothing stored") << QByteArray() << 100;
    QTest::newRow("125") << QByteArray("[display]\nscalePercent=125\n") << 125;
    QTest::newRow("200") << QByteArray("[display]\nscalePercent=200\n") << 200;
    QTest::newRow("not a scale of the list") << QByteArray("[display]\nscalePercent=130\n") << 100;
    QTest::newRow("not a number") << QByteArray("[display]\nscalePercent=big\n") << 100;
}

// Reads a prepared options file, then writes through the interface and reads again. The file is
// removed at both ends, so no scale is left for other tests.
void TstStartup::scaleIsRemembered() {
    QFETCH(QByteArray, stored);
    QFETCH(int, read);
    QFile::remove(settingsfile::optionsPath());
    if (!stored.isEmpty()) {
        QDir().mkpath(QFileInfo(settingsfile::optionsPath()).absolutePath());
        // QSettings keeps the file it wrote last by its size and time, and file times move in steps of a few
        // milliseconds: a blank first line gives this file another size than the one the last row wrote.
        QVERIFY(testutil::writeAll(settingsfile::optionsPath(), "\n" + stored));
    }
    QCOMPARE(settingsfile::readScalePercent(), read);
    // Written and read again; a value outside the list is refused and changes nothing.
    QVERIFY(!settingsfile::writeScalePercent(175));
    // The refused 175 must leave the earlier result in place, for instance 125 in the row that
    // stored 125.
    QCOMPARE(settingsfile::readScalePercent(), read);
    QVERIFY(settingsfile::writeScalePercent(150));
    QCOMPARE(settingsfile::readScalePercent(), 150);
    // The game's settings file is not touched.
    QVERIFY(!QFile::exists(settingsfile::path()));
    QFile::remove(settingsfile::optionsPath());
}

// Qt reads QT_SCALE_FACTOR when the application object is created. That has already happened here,
// so the test checks the variable and the returned percentage, not the size of widgets.
void TstStartup::rememberedScaleIsSetBeforeStart() {
    const QByteArray before = qgetenv("QT_SCALE_FACTOR");
    const auto restore = qScopeGuard([&] {
        // A null value means that the variable was not set, so it is removed again instead of
        // being set to an empty text.
        if (before.isNull())
            qunsetenv("QT_SCALE_FACTOR");
        else
            qputenv("QT_SCALE_FACTOR", before);
        QFile::remove(settingsfile::optionsPath());
    });
    // A factor inherited from the environment would win over the remembered scale and spoil the
    // first check.
    qunsetenv("QT_SCALE_FACTOR");
    QFile::remove(settingsfile::optionsPath());
    QCOMPARE(applyRememberedScale(), 100);
    QVERIFY(qgetenv("QT_SCALE_FACTOR").isEmpty());  // the default sets nothing

    QVERIFY(settingsfile::writeScalePercent(125));
    QCOMPARE(applyRememberedScale(), 125);
    // The percentage becomes a factor: 125 / 100 gives "1.25".
    QCOMPARE(qgetenv("QT_SCALE_FACTOR"), QByteArray("1.25"));

    // A factor set in the environment wins over the remembered one.
    qputenv("QT_SCALE_FACTOR", "2");
    // The stored scale is still 125, so 200 can come only from the factor 2 in the environment,
    // and that variable must stay as it was.
    QCOMPARE(applyRememberedScale(), 200);
    QCOMPARE(qgetenv("QT_SCALE_FACTOR"), QByteArray("2"));
}

// Creates the QApplication before the tests run, as dialogs, translations and the focus widget
// need it.
QTEST_MAIN(TstStartup)
#include "tst_startup.moc"
