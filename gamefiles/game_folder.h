#pragma once
// The game folder and the names of its files. Names are matched without regard to case, because the game
// itself names the same file "D_sce.t8" in one place and "d_sce.t8" in another, and a folder copied from
// Windows onto a case-sensitive file system keeps whatever case the copy gave it.

#include <QString>
#include <QStringList>

namespace gamefiles {

namespace gamefolder {

inline const QString kExecutable = QStringLiteral("Tol8.exe");
inline const QString kScenario = QStringLiteral("D_sce.t8");
inline const QString kSystemSave = QStringLiteral("svd_sys.sav");
inline const QString kPictures = QStringLiteral("G_MAINDY.T8");
inline const QString kPalettes = QStringLiteral("P_main.t8");
inline const QString kPreview = QStringLiteral("_pic_.bmp");
constexpr int kSlotCount = 9;

// "svd_00.sav" for slot 1 ... "svd_08.sav" for slot 9.
QString slotFileName(int slot);

// Every file name of the game folder that the game or the editor knows: the executable, the scenario, the
// system save, the picture store, the palettes, the preview picture and the nine save slots.
QStringList knownFileNames();

// Full path of file `name` in folder: the existing file whose name equals name without regard to case, or,
// when there is none, folder + "/" + name (so that an error message names the file the editor looked for).
QString filePath(const QString& folder, const QString& name);

// The path of an existing file with its name spelt as on disk, where the file system ignores letter case
// (Windows): messages, backups and the backup dialog name the file the player sees. Elsewhere, and for a
// missing file, path itself.
QString onDiskPath(const QString& path);

// The full paths of the files of folder named as in names (any letter case, an exact match first), from at
// most one listing of the folder; an empty text where the folder holds no such file.
QStringList filePaths(const QString& folder, const QStringList& names);

// True when folder holds a file of that name (any letter case).
bool hasFile(const QString& folder, const QString& name);

// A folder is a game folder exactly when it holds the game executable.
inline bool isGameFolder(const QString& folder) {
    return !folder.isEmpty() && hasFile(folder, kExecutable);
}

}  // namespace gamefolder

}  // namespace gamefiles
