/*
 * Finds the screen rectangle a window may use and picks a window's position next to its owner,
 * trying the right, the left and then an offset over it.
 */
#include "widgets/screen_area.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QWidget>

#include "gamefiles/settings_file.h"

namespace widgets {

QRect availableScreenArea(const QWidget* window) {
    if (!gamefiles::settingsfile::testFolder().isEmpty()) {
        const QStringList size = qEnvironmentVariable("DOMURIN8_TEST_SCREEN").split(u'x');
        if (size.size() == 2) return QRect(0, 0, size[0].toInt(), size[1].toInt());
    }
    const QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QRect placeBeside(const QRect& owner, const QSize& size, const QRect& area) {
    // QRect::right() is left + width - 1, so the 1 makes the frames touch: an owner at x 100, 200
    // wide, ends at 299 and the window starts at 300.
    QRect placed(QPoint(owner.right() + 1, owner.top()), size);
    if (placed.right() > area.right()) placed.moveRight(owner.left() - 1);
    if (placed.left() < area.left()) placed.moveTopLeft(owner.topLeft() + QPoint(40, 40));  // over it
    // Inside the screen, the title bar first.
    if (placed.right() > area.right()) placed.moveRight(area.right());
    if (placed.bottom() > area.bottom()) placed.moveBottom(area.bottom());
    // Left and top come last, so a window larger than the area keeps its top left corner visible.
    if (placed.left() < area.left()) placed.moveLeft(area.left());
    if (placed.top() < area.top()) placed.moveTop(area.top());
    return placed;
}

}  // namespace widgets
