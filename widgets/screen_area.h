#pragma once
// The part of the screen a window may take.

#include <QRect>

class QWidget;

namespace widgets {

// The available area of window's screen (the primary screen before it has one), in the running program's
// pixels. Tests set DOMURIN8_TEST_SCREEN ("1920x1080") to stand for a screen of that size: the offscreen
// platform's own is smaller than the editor's window.
QRect availableScreenArea(const QWidget* window);

// Where a window of `size` opens beside `owner` (the frame of the window it belongs to) within `area`: to its
// right when there is room, else to its left, else over it, kept inside the area.
QRect placeBeside(const QRect& owner, const QSize& size, const QRect& area);

}  // namespace widgets
