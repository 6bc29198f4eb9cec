/*
 * Finds the game's files in a folder whatever the letter case of their names. filePaths does the
 * matching in two passes, and filePath and hasFile are single-name calls of it that differ in how
 * they report an absent file.
 */
#include "gamefiles/game_folder.h"

#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace gamefiles {

namespace gamefolder {

QString onDiskPath(const QString& path) {
#ifdef Q_OS_WIN
    // Windows opens a file by its name in any letter case, so "svd_00.sav" opens "SVD_00.SAV"; the
    // directory entry tells the name as it is spelt on disk.
    WIN32_FIND_DATAW data;
    // Kept in a variable because utf16() points into this string, which must outlive the call
    // below.
    const QString native = QDir::toNativeSeparators(path);
    const HANDLE found = FindFirstFileW(reinterpret_cast<const wchar_t*>(native.utf16()), &data);
    if (found == INVALID_HANDLE_VALUE) return path;
    FindClose(found);
    // Only the last part of the path takes the spelling on disk; the folder part stays as the
    // caller wrote it.
    return QFileInfo(path).dir().filePath(QString::fromWCharArray(data.cFileName));
#else
    return path;
#endif
}

QString slotFileName(int slot) {
    return QStringLiteral("svd_0%1.sav").arg(slot - 1);
}

QStringList knownFileNames() {
    QStringList names{kExecutable, kScenario, kSystemSave, kPictures, kPalettes, kPreview};
    for (int slot = 1; slot <= kSlotCount; ++slot) names << slotFileName(slot);
    return names;
}

QStringList filePaths(const QString& folder, const QStringList& names) {
    const QDir dir(folder);
    QStringList paths;
    bool missing = false;
    for (const QString& name : names) {
        const QString exact = dir.filePath(name);
        const bool found = QFileInfo(exact).isFile();
        paths.append(found ? onDiskPath(exact) : QString());
        missing = missing || !found;
    }
    if (!missing) return paths;
    // Reached only when a direct lookup failed, so a complete folder costs no listing. Hidden and
    // System are named because the listing would otherwise leave such files out, though the direct
    // lookup accepts them.
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (!paths[i].isEmpty()) continue;
        for (const QString& entry : entries) {
            if (entry.compare(names[i], Qt::CaseInsensitive) == 0) {
                paths[i] = dir.filePath(entry);
                break;
            }
        }
    }
    return paths;
}

QString filePath(const QString& folder, const QString& name) {
    const QString found = filePaths(folder, {name}).first();
    return found.isEmpty() ? QDir(folder).filePath(name) : found;
}

bool hasFile(const QString& folder, const QString& name) {
    return !filePaths(folder, {name}).first().isEmpty();
}

}  // namespace gamefolder

}  // namespace gamefiles
