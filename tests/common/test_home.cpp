// Linked into every test program: before a test runs, the editor's own files (the settings file, the INI file
// and the backups) are moved into a folder of this test's, and QStandardPaths into its test mode, so that no
// test reads or writes the player's C:\_Tol_.tmx, INI or backups on any platform. ctest names the folder
// (DOMURIN8_TEST_HOME, emptied after the test); a test program started by hand gets a temporary one.

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "gamefiles/settings_file.h"

namespace {
QTemporaryDir* ownHome = nullptr;

void removeOwnHome() {
    delete ownHome;
    ownHome = nullptr;
}

void placeTestHome() {
    QStandardPaths::setTestModeEnabled(true);
    QString home = qEnvironmentVariable("DOMURIN8_TEST_HOME");
    if (home.isEmpty()) {
        ownHome = new QTemporaryDir;
        home = ownHome->path();
        qAddPostRoutine(removeOwnHome);
    }
    // Absolute from the start, drive and all: tests change the working directory, and on Windows its drive.
#ifdef Q_OS_WIN
    if (home.startsWith(u'/') && !home.startsWith(u"//")) home.prepend(QDir::currentPath().left(2));
#endif
    home = QDir(home).absolutePath();
    QDir().mkpath(home);
    gamefiles::settingsfile::placeOwnFilesForTests(home);
    qputenv("DOMURIN8_TEST_HOME", home.toLocal8Bit());  // for the programs a test starts
    // A screen of a player's size: the offscreen platform's own is smaller than the editor's window.
    if (qEnvironmentVariableIsEmpty("DOMURIN8_TEST_SCREEN")) qputenv("DOMURIN8_TEST_SCREEN", "1920x1080");
}
}  // namespace

Q_COREAPP_STARTUP_FUNCTION(placeTestHome)
