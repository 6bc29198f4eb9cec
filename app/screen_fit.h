#pragma once
// Whether the main window fits the screen at each display scale. The window is laid out for one size; the
// scale enlarges it whole, so a scale whose window is larger than the screen would put the title bar or the
// save and close buttons out of reach.

#include <QList>
#include <QRect>
#include <QSize>

namespace app {

// The percentage the running program is drawn at (QT_SCALE_FACTOR, as applyRememberedScale set it).
int runningScalePercent();

// True when a window whose frame is `frame` at the running scale `running` (percent) still fits `available`
// at scale `percent`.
bool fitsAt(QSize frame, int running, int percent, QSize available);

// The scales of settingsfile::kScalePercents that fit, always with 100 %.
QList<int> fittingScales(QSize frame, int running, QSize available);

}  // namespace app
