#include "gamefiles/settings_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace settingsfile {

QString path() {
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
    QByteArray line = file.readLine();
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
    return out.write(line) == line.size() && out.flush();
}

}  // namespace settingsfile
