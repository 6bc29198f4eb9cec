#pragma once
// The ways a path can name a file of the game folder, for the tests that every file written on request
// refuses them all. Each way makes what it needs (a link among the outputs, a file in the game folder) and
// says which file of the game folder must stay exactly as it was.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace testutil {

enum class GameFileNaming {
    Exact,              // game/svd_00.sav
    OtherCase,          // game/SVD_SYS.SAV
    DotDot,             // game/../<game>/D_sce.t8
    LinkToFile,         // outside/out: a symbolic link to game/P_main.t8
    LinkToFolder,       // outside/game-link/Tol8.exe, game-link a symbolic link to the game folder
    HardLink,           // outside/out: a hard link of game/svd_00.sav
    MissingKnownName,   // game/svd_08.sav, a save slot the game has not written yet
    OtherFileThere,     // game/notes.txt, a file the editor does not know
    FileBelow,          // game/data/map.dat, a file in a folder of the game folder
    LinkToMissingName,  // outside/out: a symbolic link to game/svd_08.sav, which does not exist
};

// Every way, with the name of its test row.
QList<QPair<QString, GameFileNaming>> gameFileNamings();

struct NamedGameFile {
    QString output;     // the path to hand to the output; empty when the platform cannot make the link
    QString gameFile;   // the file of the game folder the output would replace
    QByteArray before;  // its bytes before (empty and missing for MissingKnownName, LinkToMissingName)
    bool existed = false;
    // True when the game file is as before (still missing when it was).
    bool unchanged() const;
};

// Makes what `way` needs in the game folder `game` and the folder of outputs `outside`.
NamedGameFile nameGameFile(GameFileNaming way, const QString& game, const QString& outside);

}  // namespace testutil
