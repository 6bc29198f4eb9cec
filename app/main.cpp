#include <QApplication>
#include <QTimer>

#include "app/main_window.h"
#include "app/startup.h"
#include "gamefiles/journal.h"
#include "widgets/message.h"

using namespace app;
using namespace widgets;

int main(int argc, char* argv[]) {
    // The name comes first: the remembered scale lives in the config folder named after it, and it must be
    // in the environment before the application object reads it.
    QApplication::setApplicationName(QStringLiteral("domurin8-editor"));
    applyRememberedScale();
    QApplication app(argc, argv);
    setUpApplication();

    QString folder;
    if (!runStartupCheck(&folder)) return 0;

    // A save that a killed program or a power cut left half done is put back before anything is read.
    const QStringList recovered = gamefiles::journal::recover(folder);
    MainWindow window(folder);
    window.show();
    if (!recovered.isEmpty())
        QTimer::singleShot(0, &window, [&window, recovered] {
            for (const QString& text : recovered) showInformation(&window, text);
        });
    return app.exec();
}
