// Renders the main window on a game folder to PNG files without showing it, for the README and for a
// quick look at the panels: domurin8-screenshot GAME_FOLDER OUT_PREFIX
#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include "app/main_window.h"
#include "app/message.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 3) {
        qWarning("usage: domurin8-screenshot GAME_FOLDER OUT_PREFIX");
        return 2;
    }
    setMessageHook([](MessageKind, const QString& text) { qWarning("%s", qPrintable(text)); });
    const QString prefix = QString::fromLocal8Bit(argv[2]);
    MainWindow window(QString::fromLocal8Bit(argv[1]));
    window.show();
    QTest::qWait(50);
    window.grab().save(prefix + QStringLiteral("main.png"));
    window.findChild<QAbstractButton*>(QStringLiteral("열기버튼"))->click();
    QTest::qWait(50);
    window.grab().save(prefix + QStringLiteral("slots.png"));
    return 0;
}
