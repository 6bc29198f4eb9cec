// Renders the main window on a game folder to PNG files without showing it, for the README and for a
// quick look at the panels: domurin8-screenshot GAME_FOLDER OUT_PREFIX
#include <QAbstractButton>
#include <QApplication>
#include <QTabWidget>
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
    // The first existing slot, then the officer panel with each of its tabs.
    for (int n = 1; n <= 9; ++n) {
        auto* open = window.findChild<QAbstractButton*>(QStringLiteral("오픈(%1)").arg(n));
        if (open && open->isEnabled()) {
            open->click();
            break;
        }
    }
    window.findChild<QAbstractButton*>(QStringLiteral("장수편집버튼"))->click();
    auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("장수변경_탭"));
    for (int t = 0; tabs && t < tabs->count(); ++t) {
        tabs->setCurrentIndex(t);
        QTest::qWait(20);
        window.grab().save(prefix + QStringLiteral("officer%1.png").arg(t));
    }
    window.findChild<QAbstractButton*>(QStringLiteral("장수닫음_버튼"))->click();
    window.findChild<QAbstractButton*>(QStringLiteral("세력버튼"))->click();
    auto* graphicTabs = window.findChild<QTabWidget*>(QStringLiteral("이미지변경_탭"));
    for (int t = 0; graphicTabs && t < graphicTabs->count(); ++t) {
        graphicTabs->setCurrentIndex(t);
        QTest::qWait(20);
        window.grab().save(prefix + QStringLiteral("graphics%1.png").arg(t));
    }
    return 0;
}
