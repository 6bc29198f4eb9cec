#include "app/startup.h"

#include "app/game_folder_dialog.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/settings_file.h"

namespace {
bool askForFolder() {
    GameFolderDialog dialog;
    dialog.exec();
    return dialog.folderChosen();
}
}  // namespace

bool runStartupCheck(QString* folder) {
    QString current = settingsfile::readFolder();
    if (current.isEmpty()) {
        if (!askForFolder()) return false;
        current = settingsfile::readFolder();
    }
    if (!gamefolder::isGameFolder(current)) {
        if (!askForFolder()) return false;
        current = settingsfile::readFolder();
    }
    *folder = current;
    return true;
}
