#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/game_folder_dialog.h"
#include "app/startup.h"
#include "common/test_util.h"
#include "gamefiles/settings_file.h"
#include "widgets/message.h"

// What the test does with the game-folder dialog once it is on screen.
enum class DialogAction { Close, PressOkWithoutSelection, SelectExecutableAndOk };

class TstStartup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void validSettingsOpenWithoutDialog();
    void dialogIsShown_data();
    void dialogIsShown();
    void leavingWithoutChoiceEndsWithMessage();
    void okWithoutExecutableDoesNothing();

private:
    // Runs the start-up check; answers the dialog(s) with `action`. Returns the check's result.
    bool runCheck(DialogAction action, QString* folder, int* dialogsShown);
    void writeSettings(const QByteArray& content);

    QTemporaryDir m_game;
    QStringList m_messages;
};

void TstStartup::initTestCase() {
    QApplication::setApplicationName(QStringLiteral("domurin8-editor"));
    QVERIFY(testutil::writeAll(m_game.filePath(QStringLiteral("tol8.exe")), "MZ"));
    setMessageHook([this](MessageKind, const QString& text) { m_messages << text; });
}

void TstStartup::init() {
    QFile::remove(settingsfile::path());
    m_messages.clear();
    QDir::setCurrent(m_game.path());  // the dialog's lists start at the working directory
}

void TstStartup::writeSettings(const QByteArray& content) {
    QDir().mkpath(QFileInfo(settingsfile::path()).absolutePath());
    QVERIFY(testutil::writeAll(settingsfile::path(), content));
}

bool TstStartup::runCheck(DialogAction action, QString* folder, int* dialogsShown) {
    *dialogsShown = 0;
    // Polls for the dialog while the check runs; each dialog is answered once.
    QTimer poll;
    QPointer<GameFolderDialog> answered;
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* dialog = qobject_cast<GameFolderDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog == answered) return;
        answered = dialog;
        ++*dialogsShown;
        auto* files = dialog->findChild<QListWidget*>(QStringLiteral("파일"));
        auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("OKButton"));
        switch (action) {
            case DialogAction::Close:
                dialog->close();
                break;
            case DialogAction::PressOkWithoutSelection:
                QTest::mouseClick(ok, Qt::LeftButton);
                QVERIFY(dialog->isVisible());
                dialog->close();
                break;
            case DialogAction::SelectExecutableAndOk:
                QCOMPARE(files->count(), 1);
                QCOMPARE(files->item(0)->text(), QStringLiteral("tol8.exe"));
                files->setCurrentRow(0);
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
    QVERIFY(runCheck(DialogAction::Close, &folder, &shown));
    QCOMPARE(shown, 0);
    QCOMPARE(folder, QDir::toNativeSeparators(m_game.path()));
}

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

void TstStartup::leavingWithoutChoiceEndsWithMessage() {
    QString folder;
    int shown = 0;
    QVERIFY(!runCheck(DialogAction::Close, &folder, &shown));
    QCOMPARE(m_messages, QStringList{QStringLiteral("도뮤린폴더를 지정하지않았습니다. 종료됩니다.")});
    QVERIFY(!QFile::exists(settingsfile::path()));

    // Also with an older settings file whose folder lost the game: the old file stays as it was.
    writeSettings("/old/place\r\n");
    m_messages.clear();
    QVERIFY(!runCheck(DialogAction::Close, &folder, &shown));
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(testutil::readAll(settingsfile::path()), QByteArray("/old/place\r\n"));
}

void TstStartup::okWithoutExecutableDoesNothing() {
    QString folder;
    int shown = 0;
    QVERIFY(!runCheck(DialogAction::PressOkWithoutSelection, &folder, &shown));
    QCOMPARE(shown, 1);
    QVERIFY(!QFile::exists(settingsfile::path()));
}

QTEST_MAIN(TstStartup)
#include "tst_startup.moc"
