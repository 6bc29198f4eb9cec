#include <QApplication>

#include "app/main_window.h"
#include "app/startup.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("domurin8-editor"));
    QApplication::setApplicationDisplayName(QStringLiteral("도뮤린8 에디터"));

    QString folder;
    if (!runStartupCheck(&folder)) return 0;

    MainWindow window(folder);
    window.show();
    return app.exec();
}
