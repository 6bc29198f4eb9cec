#include <QApplication>

#include "app/main_window.h"
#include "app/startup.h"
#include "widgets/dialogs.h"

using namespace app;
using namespace widgets;

int main(int argc, char* argv[]) {
    // The name comes first: the remembered scale lives in the config folder named after it, and it must be
    // in the environment before the application object reads it.
    QApplication::setApplicationName(QStringLiteral("domurin8-editor"));
    applyRememberedScale();
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(programName());
    installQtTranslations();

    QString folder;
    if (!runStartupCheck(&folder)) return 0;

    MainWindow window(folder);
    window.show();
    return app.exec();
}
