#pragma once
// The one setting of the editor: the game folder, kept as one line (ended by CR LF) in "_Tol_.tmx".
// On Windows the file is "C:\_Tol_.tmx", where the game's players have always had it; elsewhere it lives in
// the application's config folder, so XDG_CONFIG_HOME moves it.

#include <QString>

namespace settingsfile {

QString path();

// The first line of the settings file, exactly as stored (no trimming). Empty when the file is missing,
// unreadable or holds no line: each of those counts as "no folder chosen yet".
QString readFolder();

// Writes folder as the file's only line; creates the config folder when needed.
bool writeFolder(const QString& folder);

}  // namespace settingsfile
