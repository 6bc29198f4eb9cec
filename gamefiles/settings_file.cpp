/*
 * Locates, reads and writes two small files: the one-line file that names the game folder and the
 * INI file that holds the display scale. Each call works out the file's place anew, and a
 * non-empty test folder takes precedence over the platform's usual place. Only the test folder is
 * remembered between calls. Readers answer a missing or unusable value with an empty text or the
 * default scale, while writers return false.
 */
#include "gamefiles/settings_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <optional>

namespace gamefiles {

namespace settingsfile {

namespace {
// Unset until a test program places the files; a program that a test starts (the command line, killed part
// way through a save) is told the test's folder through DOMURIN8_TEST_HOME.
std::optional<QString>& testFolderSetting() {
    static std::optional<QString> folder;
    return folder;
}
}  // namespace

void placeOwnFilesForTests(const QString& folder) {
    testFolderSetting() = folder;
}

QString testFolder() {
    // Even an empty answer is stored, so the environment is asked only once, and not at all after
    // placeOwnFilesForTests was called.
    if (!testFolderSetting()) testFolderSetting() = qEnvironmentVariable("DOMURIN8_TEST_HOME");
    return *testFolderSetting();
}

QString path() {
    if (!testFolder().isEmpty()) return QDir(testFolder()).filePath(QStringLiteral("_Tol_.tmx"));
#ifdef Q_OS_WIN
    return QStringLiteral("C:/_Tol_.tmx");
#else
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("_Tol_.tmx"));
#endif
}

QString readFolder() {
    QFile file(path());
    if (!file.open(QIODevice::ReadOnly)) return {};
    return folderOfSettings(file.readLine());
}

QString folderOfSettings(QByteArrayView bytes) {
    const qsizetype end = bytes.indexOf('\n');
    QByteArrayView line = end < 0 ? bytes : bytes.first(end + 1);
    // Chopping LF first exposes the CR: "D:/g\r\n" becomes "D:/g". Bytes without a line feed are
    // taken whole.
    if (line.endsWith('\n')) line.chop(1);
    if (line.endsWith('\r')) line.chop(1);
    return QString::fromLocal8Bit(line);
}

bool writeFolder(const QString& folder) {
    const QString file = path();
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const QByteArray line = folder.toLocal8Bit() + "\r\n";
    // QFile buffers its writes, so a failure such as a full disk may show only at the flush.
    return out.write(line) == line.size() && out.flush();
}

QString optionsPath() {
    if (!testFolder().isEmpty()) return QDir(testFolder()).filePath(QStringLiteral("domurin8-editor.ini"));
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("domurin8-editor.ini"));
}

namespace {
const QString kScaleKey = QStringLiteral("display/scalePercent");

bool isScale(int percent) {
    for (int p : kScalePercents)
        if (p == percent) return true;
    return false;
}
}  // namespace

int readScalePercent() {
    // Most players never change the scale: without the file there is nothing to parse.
    const QString file = optionsPath();
    if (!QFileInfo::exists(file)) return kScalePercents[0];
    bool ok = false;
    const int percent = QSettings(file, QSettings::IniFormat).value(kScaleKey).toInt(&ok);
    // A stored 110 parses but is not an offered scale, so it gives 100 just as unreadable text
    // does.
    return ok && isScale(percent) ? percent : kScalePercents[0];
}

bool writeScalePercent(int percent) {
    if (!isScale(percent)) return false;
    QSettings settings(optionsPath(), QSettings::IniFormat);
    settings.setValue(kScaleKey, percent);
    // setValue changes only memory; without the sync, status could not yet tell whether the file
    // was written.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

}  // namespace settingsfile

}  // namespace gamefiles
