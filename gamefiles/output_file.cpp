#include "gamefiles/output_file.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "gamefiles/game_folder.h"

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <sys/stat.h>
#endif

namespace gamefiles {

namespace outputfile {

namespace {

constexpr int kMaxLinks = 64;    // hops of a chain of symbolic links, as far as QSaveFile follows one
constexpr int kMaxDepth = 1024;  // folders from a file up to the root

qint64& writeBudget() {
    static qint64 budget = -1;
    return budget;
}

// What makes a file or folder itself, whatever path reaches it (links followed).
struct FileId {
    quint64 device = 0;
    quint64 index = 0;
    bool valid = false;
    bool operator==(const FileId& other) const {
        return valid && other.valid && device == other.device && index == other.index;
    }
};

FileId fileId(const QString& path) {
#ifdef Q_OS_WIN
    // The volume and file index name a file on Windows as device and inode do elsewhere; a folder opens
    // only with backup semantics.
    const QString native = QDir::toNativeSeparators(path);
    const HANDLE handle = CreateFileW(reinterpret_cast<const wchar_t*>(native.utf16()), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return {};
    BY_HANDLE_FILE_INFORMATION info;
    const bool ok = GetFileInformationByHandle(handle, &info);
    CloseHandle(handle);
    if (!ok) return {};
    return {info.dwVolumeSerialNumber, (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow, true};
#else
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return {};
    return {quint64(info.st_dev), quint64(info.st_ino), true};
#endif
}

// True when folder (an existing folder) is the game folder or lies below it.
bool insideGameFolder(const QString& folder, const FileId& game) {
    QString dir = QFileInfo(folder).canonicalFilePath();
    for (int depth = 0; !dir.isEmpty() && depth < kMaxDepth; ++depth) {
        if (fileId(dir) == game) return true;
        const QString up = QFileInfo(dir).path();
        if (up == dir) break;
        dir = up;
    }
    return false;
}

// True when path, by its folder and name, is a file of the game folder: an existing entry there or below,
// or in the game folder itself a known name or another spelling of an entry's name.
bool namedInGameFolder(const QString& path, const QString& gameFolder, const FileId& game) {
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString name = path.mid(slash + 1);
    if (slash < 0 || name.isEmpty() || name == u'.' || name == QLatin1String("..")) return false;
    // "/x" and "C:/x" keep the root's slash: "C:" alone is the current folder of drive C.
    QString folder = path.left(slash);
    if (folder.isEmpty() || folder.endsWith(u':')) folder = path.left(slash + 1);
    // The folder as spelt (".." taken back through a linked folder, as the system opens it) and as cleaned
    // (".." taken back textually, as Qt may hand it on).
    for (const QString& spelling : {folder, QDir::cleanPath(folder)}) {
        if (!QFileInfo(spelling).isDir() || !insideGameFolder(spelling, game)) continue;
        const QFileInfo entry(QDir(spelling).filePath(name));
        if (entry.exists() || entry.isSymLink()) return true;
        if (fileId(spelling) != game) continue;
        if (gamefolder::knownFileNames().contains(name, Qt::CaseInsensitive)) return true;
        const QStringList entries =
            QDir(gameFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        if (entries.contains(name, Qt::CaseInsensitive)) return true;
    }
    return false;
}

// True when the existing file at path is one of the files in the game folder or below it.
bool sameFileAsGameFile(const QString& path, const QString& gameFolder) {
    const FileId target = fileId(path);
    if (!target.valid) return false;
    QDirIterator files(gameFolder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        if (fileId(files.next()) == target) return true;
    }
    return false;
}

}  // namespace

bool isGameFile(const QString& path, const QString& gameFolder) {
    if (path.isEmpty() || gameFolder.isEmpty()) return false;
    const FileId game = fileId(gameFolder);
    if (!game.valid) return false;
    // Not QFileInfo::absoluteFilePath: the path is kept as spelt, so that ".." is seen both ways.
    QString current = QDir::fromNativeSeparators(path);
    if (QFileInfo(current).isRelative()) current = QDir::currentPath() + u'/' + current;
    // Each link of a chain is a name in some folder; QSaveFile writes the file at its end.
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        if (namedInGameFolder(current, gameFolder, game)) return true;
        const QFileInfo info(current);
        if (!info.isSymLink()) break;
        const QString next = info.symLinkTarget();
        if (next.isEmpty()) break;
        current = next;
    }
    return sameFileAsGameFile(path, gameFolder);
}

QString gameFileMessage(const QString& path, const QString& gameFolder) {
    return QStringLiteral(
               "%1: 게임 폴더의 파일이므로 쓰지 않았습니다. 게임 폴더 밖에 쓰거나 게임이 쓰지 "
               "않는 새 이름을 고르십시오.\n게임 폴더: %2")
        .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(gameFolder));
}

bool writeOutputFile(const QString& path, QByteArrayView bytes, const QString& gameFolder, QString* error) {
    const auto fail = [&](const QString& reason) {
        if (error) *error = reason;
        return false;
    };
    const auto writeFailure = [&](const QString& reason) {
        return fail(
            QStringLiteral("%1 파일을 쓸 수 없습니다.\n%2").arg(QDir::toNativeSeparators(path), reason));
    };
    if (isGameFile(path, gameFolder)) return fail(gameFileMessage(path, gameFolder));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return writeFailure(file.errorString());
    const qint64 budget = writeBudget();
    if (budget >= 0 && budget < bytes.size()) {
        file.write(bytes.data(), budget);
        file.cancelWriting();
        return writeFailure(QStringLiteral("디스크에 자리가 없습니다."));
    }
    if (file.write(bytes.data(), bytes.size()) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return writeFailure(reason);
    }
    if (!file.commit()) return writeFailure(file.errorString());
    return true;
}

void setWriteBudget(qint64 bytes) {
    writeBudget() = bytes;
}

}  // namespace outputfile

}  // namespace gamefiles
