// The screenshot program: the editor itself (its own main) with this start-up hook, which waits for the main
// window, then uses it through its controls' names as a player would and saves PNG files of what it shows.
// It runs only when DOMURIN_SCREENSHOTS names an output prefix; scripts/screenshots.sh sets up a demo game
// folder and a private settings folder for it.
#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QMainWindow>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "widgets/message.h"

using namespace widgets;

namespace {

QWidget* mainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("도뮤린8에디터") && w->isVisible()) return w;
    return nullptr;
}

void click(QWidget* window, const QString& name) {
    if (auto* button = window->findChild<QAbstractButton*>(name)) QTest::mouseClick(button, Qt::LeftButton);
}

void shootTabs(QWidget* window, const QString& tabsName, const QString& prefix) {
    auto* tabs = window->findChild<QTabWidget*>(tabsName);
    for (int t = 0; tabs && t < tabs->count(); ++t) {
        QTabBar* bar = tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(t).center());
        QTest::qWait(20);
        window->grab().save(prefix + QString::number(t) + QStringLiteral(".png"));
    }
}

// A table window (장수일람, 도시일람) opened by its button on the panel on show, shot and closed again.
void shootTable(QWidget* window, const QString& name, const QString& file) {
    click(window, name + QStringLiteral("_버튼"));
    if (auto* table = window->findChild<QWidget*>(name)) {
        QTest::qWait(50);
        table->grab().save(file);
        table->close();
    }
}

void shoot(QWidget* window, const QString& prefix) {
    QTest::qWait(50);
    window->grab().save(prefix + QStringLiteral("main.png"));
    click(window, QStringLiteral("열기버튼"));
    QTest::qWait(50);
    window->grab().save(prefix + QStringLiteral("slots.png"));
    // The first existing slot, then the officer panel with each of its tabs.
    for (int n = 1; n <= 9; ++n) {
        auto* open = window->findChild<QAbstractButton*>(QStringLiteral("오픈(%1)").arg(n));
        if (open && open->isEnabled()) {
            QTest::mouseClick(open, Qt::LeftButton);
            break;
        }
    }
    click(window, QStringLiteral("장수편집버튼"));
    shootTabs(window, QStringLiteral("장수변경_탭"), prefix + QStringLiteral("officer"));
    // The city map as the officer panel's picker, opened by the force label of the info tab.
    if (auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("장수변경_탭"))) {
        QTabBar* bar = tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    }
    if (auto* label = window->findChild<QWidget*>(QStringLiteral("세력글자"))) {
        QTest::mouseClick(label, Qt::LeftButton);
        QTest::qWait(50);
        window->grab().save(prefix + QStringLiteral("officer-picker.png"));
        click(window, QStringLiteral("도시지도_취소"));
    }
    shootTable(window, QStringLiteral("장수일람"), prefix + QStringLiteral("officer-table.png"));
    click(window, QStringLiteral("장수닫음_버튼"));
    click(window, QStringLiteral("관계버튼"));
    shootTabs(window, QStringLiteral("장수관계_탭"), prefix + QStringLiteral("relations"));
    click(window, QStringLiteral("장수닫음_버튼"));
    // The city panel on a city with a force, with the mouse over another city.
    click(window, QStringLiteral("도시편집버튼"));
    click(window, QStringLiteral("도시버튼(12)"));
    if (auto* hover = window->findChild<QWidget*>(QStringLiteral("도시버튼(16)"))) {
        QTest::mouseMove(hover, hover->rect().center());
        QTest::qWait(50);
    }
    shootTabs(window, QStringLiteral("도시변경_탭"), prefix + QStringLiteral("city"));
    shootTable(window, QStringLiteral("도시일람"), prefix + QStringLiteral("city-table.png"));
    click(window, QStringLiteral("도시닫음_버튼"));
    click(window, QStringLiteral("세력버튼"));
    shootTabs(window, QStringLiteral("이미지변경_탭"), prefix + QStringLiteral("graphics"));
    click(window, QStringLiteral("그래픽닫음_버튼"));
    // The new-officer dialog runs modally: it is shot and closed from inside its own event loop.
    QTimer::singleShot(100, [prefix] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            dialog->grab().save(prefix + QStringLiteral("newofficer.png"));
            click(dialog, QStringLiteral("닫음_버튼"));
        }
    });
    click(window, QStringLiteral("신장수버튼"));
}

void startScreenshots() {
    const QString prefix = qEnvironmentVariable("DOMURIN_SCREENSHOTS");
    if (prefix.isEmpty()) return;
    setMessageHook([](MessageKind, const QString& text) { qWarning("%s", qPrintable(text)); });
    // Opening 그림·보물 with a save open asks first: the shots answer 예.
    setQuestionHook([](const QString&) { return true; });
    auto* poll = new QTimer(qApp);
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [poll, prefix] {
        QWidget* window = mainWindow();
        if (!window) return;
        poll->stop();
        shoot(window, prefix);
        QCoreApplication::exit(0);
    });
    poll->start();
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(startScreenshots)
