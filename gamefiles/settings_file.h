#pragma once
// The settings of the editor. The game folder is kept as one line (ended by CR LF) in "_Tol_.tmx": on
// Windows "C:\_Tol_.tmx", where the game's players have always had it; elsewhere in the application's config
// folder, so XDG_CONFIG_HOME moves it. The editor's own choices (the display scale) live in an INI file of
// that config folder on every system, so the game's file keeps its one line.

#include <QByteArrayView>
#include <QString>

namespace gamefiles {

namespace settingsfile {

QString path();

// The first line of the settings file, exactly as stored (no trimming). Empty when the file is missing,
// unreadable or holds no line: each of those counts as "no folder chosen yet".
QString readFolder();
// The folder the settings file's bytes name: its first line, without the line end, in the local code page.
QString folderOfSettings(QByteArrayView bytes);

// Writes folder as the file's only line; creates the config folder when needed.
bool writeFolder(const QString& folder);

// The INI file of the editor's own choices: "domurin8-editor.ini" in the application's config folder.
QString optionsPath();

// For tests only: the settings file, the INI file and the backups live in folder instead, on every platform,
// so that no test ever reads or writes the player's own C:\_Tol_.tmx, INI or backups. An empty folder gives
// the usual places back. A program a test starts learns the folder from DOMURIN8_TEST_HOME.
void placeOwnFilesForTests(const QString& folder);
// The folder placeOwnFilesForTests named, else DOMURIN8_TEST_HOME; empty outside tests.
QString testFolder();

// The scales the window can be drawn at, in percent; the first is the default.
inline constexpr int kScalePercents[] = {100, 125, 150, 200};

// The remembered 화면 배율 in percent: 100 when none is remembered or the stored value is not one of
// kScalePercents.
int readScalePercent();
// Remembers percent (one of kScalePercents); false when it is not one of them or cannot be written.
bool writeScalePercent(int percent);

}  // namespace settingsfile

}  // namespace gamefiles
