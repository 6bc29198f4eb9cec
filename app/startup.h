#pragma once
#include <QString>

namespace app {

// Makes sure the game folder is known before the main window is built: reads the settings file and shows
// the game-folder dialog when the file is missing, empty or names a folder without the game. Returns false
// when the player left the dialog without a choice; the program must then end without writing anything.
bool runStartupCheck(QString* folder);

// Installs Qt's own Korean texts (message-box buttons, the text boxes' context menus, the file dialog) on the
// running application. The translation file is mapped, not parsed, so this costs next to nothing at start.
// False when the file is not installed; the program then runs with Qt's English texts.
bool installQtTranslations();

// What the editor sets up once its application object exists: the program's name in window titles, Qt's
// Korean texts and the unhinted text (widgets::useUnhintedText). Timing programs that start as the editor
// does call it too.
void setUpApplication();

// Sets QT_SCALE_FACTOR from the remembered 화면 배율 before the application object is made, so the whole
// fixed-size window is drawn larger. A factor the player set in the environment is left alone. Returns the
// factor in effect as a percentage.
int applyRememberedScale();

}  // namespace app
