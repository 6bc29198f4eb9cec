/*
 * Sets up a path that leads to a file of the game folder and records that file's state, so that a
 * test can hand the path to a writer and then ask whether the file was touched. Each entry of the
 * list names a test row, its enum value picks the case in the set-up function, and the snapshot is
 * taken after that case has made its files. The later comparison reads the same file again.
 */
#include "common/game_file_paths.h"

#include <QDir>
#include <QFileInfo>

#include "common/test_util.h"

namespace testutil {

QList<QPair<QString, GameFileNaming>> gameFileNamings() {
    using enum GameFileNaming;
    return {{QStringLiteral("exact name"), Exact},
            {QStringLiteral("other letter case"), OtherCase},
            {QStringLiteral("through .."), DotDot},
            {QStringLiteral("symbolic link to the file"), LinkToFile},
            {QStringLiteral("symbolic link to the folder"), LinkToFolder},
            {QStringLiteral("hard link"), HardLink},
            {QStringLiteral("missing save slot"), MissingKnownName},
            {QStringLiteral("other file of the folder"), OtherFileThere},
            {QStringLiteral("file in a folder below"), FileBelow},
            {QStringLiteral("symbolic link to a missing save slot"), LinkToMissingName}};
}

// Existence is compared apart from the bytes, so a file newly created empty where none was counts
// as a change.
bool NamedGameFile::unchanged() const {
    return QFileInfo::exists(gameFile) == existed && readAll(gameFile) == before;
}

// Every case sets gameFile, but output stays empty when a link could not be made, so callers must
// test for that before using it. Three ways share the link name "out", so each needs a folder of
// outputs where that name is free.
NamedGameFile nameGameFile(GameFileNaming way, const QString& game, const QString& outside) {
    using enum GameFileNaming;
    const QDir dir(game);
    const QString link = QDir(outside).filePath(QStringLiteral("out"));
    NamedGameFile named;
    switch (way) {
        case Exact:
            named.gameFile = named.output = dir.filePath(QStringLiteral("svd_00.sav"));
            break;
        case OtherCase:
            named.gameFile = dir.filePath(QStringLiteral("svd_sys.sav"));
            named.output = dir.filePath(QStringLiteral("SVD_SYS.SAV"));
            break;
        case DotDot:
            named.gameFile = dir.filePath(QStringLiteral("D_sce.t8"));
            // With game /tmp/abc this gives /tmp/abc/../abc/D_sce.t8.
            named.output = game + QStringLiteral("/../") + dir.dirName() + QStringLiteral("/D_sce.t8");
            break;
        case LinkToFile:
            named.gameFile = dir.filePath(QStringLiteral("P_main.t8"));
            // Some platforms report a link made that is not there (wine): only one that reads as the file
            // counts.
            if (makeSymbolicLink(named.gameFile, link) && QFileInfo::exists(link) &&
                readAll(link) == readAll(named.gameFile))
                named.output = link;
            break;
        case LinkToFolder: {
            named.gameFile = dir.filePath(QStringLiteral("Tol8.exe"));
            const QString folderLink = QDir(outside).filePath(QStringLiteral("game-link"));
            if (makeSymbolicLink(game, folderLink) && QFileInfo(folderLink).isDir())
                named.output = folderLink + QStringLiteral("/Tol8.exe");
            break;
        }
        case HardLink:
            named.gameFile = dir.filePath(QStringLiteral("svd_00.sav"));
            if (makeHardLink(named.gameFile, link)) named.output = link;
            break;
        case MissingKnownName:
            named.gameFile = named.output = dir.filePath(QStringLiteral("svd_08.sav"));
            break;
        case OtherFileThere:
            named.gameFile = named.output = dir.filePath(QStringLiteral("notes.txt"));
            writeAll(named.gameFile, "the player's notes\n");
            break;
        case FileBelow:
            dir.mkdir(QStringLiteral("data"));
            named.gameFile = named.output = dir.filePath(QStringLiteral("data/map.dat"));
            writeAll(named.gameFile, QByteArray(64, '\x5a'));
            break;
        case LinkToMissingName:
            // Only a link the platform shows as one can be told from a plain file of that name.
            named.gameFile = dir.filePath(QStringLiteral("svd_08.sav"));
            // QFileInfo::exists follows the link and would say false here, because the target does
            // not exist; isSymLink looks at the link itself.
            if (makeSymbolicLink(named.gameFile, link) && QFileInfo(link).isSymLink()) named.output = link;
            break;
    }
    // Taken last, so that notes.txt and map.dat count as existing, with the bytes just written.
    named.existed = QFileInfo::exists(named.gameFile);
    named.before = readAll(named.gameFile);
    return named;
}

}  // namespace testutil
