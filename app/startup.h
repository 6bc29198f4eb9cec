#pragma once
#include <QString>

// Makes sure the game folder is known before the main window is built: reads the settings file and shows
// the game-folder dialog when the file is missing, empty or names a folder without the game. Returns false
// when the player left the dialog without a choice; the program must then end without writing anything.
bool runStartupCheck(QString* folder);
