/*
 * Prepares the program on both sides of creating its application object: the scale goes into the
 * environment beforehand, while the translator and the folder dialog need the object to exist.
 * Folder and scale come from the settings file, which is also how the dialog's choice gets back
 * here.
 */
#include "app/startup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "app/game_folder_dialog.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/settings_file.h"
#include "widgets/dialogs.h"
#include "widgets/unhinted_text.h"

using namespace gamefiles;

namespace app {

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
    // Also tests a folder just chosen above, so an unsuitable one brings the dialog up again.
    if (!gamefolder::isGameFolder(current)) {
        if (!askForFolder()) return false;
        current = settingsfile::readFolder();
    }
    *folder = current;
    return true;
}

bool installQtTranslations() {
    // Set only after success, so repeated calls install one translator and a failed call can be
    // retried.
    static QTranslator* installed = nullptr;
    if (installed) return true;
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_ko"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    installed = translator;
    return true;
}

void setUpApplication() {
    QApplication::setApplicationDisplayName(widgets::programName());
    installQtTranslations();
    widgets::useUnhintedText();
}

int applyRememberedScale() {
    const QByteArray set = qgetenv("QT_SCALE_FACTOR");
    if (!set.isEmpty()) {
        bool ok = false;
        const double factor = set.toDouble(&ok);
        // Rounds to the nearest percent: 1.25 gives 125, and text that is no number counts as 100.
        return ok ? int(factor * 100 + 0.5) : 100;
    }
    const int percent = settingsfile::readScalePercent();
    if (percent != 100) qputenv("QT_SCALE_FACTOR", QByteArray::number(percent / 100.0));
    return percent;
}

}  // namespace app
