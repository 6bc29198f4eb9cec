#include "app/screen_fit.h"

#include <cmath>

#include "gamefiles/settings_file.h"

namespace app {

int runningScalePercent() {
    bool ok = false;
    const double factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok && factor > 0 ? int(std::lround(factor * 100)) : 100;
}

bool fitsAt(QSize frame, int running, int percent, QSize available) {
    // The window's pixels grow with the scale while the screen's, counted at the running scale, stay.
    const double factor = double(percent) / double(running > 0 ? running : 100);
    return std::ceil(frame.width() * factor) <= available.width() &&
           std::ceil(frame.height() * factor) <= available.height();
}

QList<int> fittingScales(QSize frame, int running, QSize available) {
    QList<int> scales;
    for (const int percent : gamefiles::settingsfile::kScalePercents)
        if (percent == 100 || fitsAt(frame, running, percent, available)) scales << percent;
    return scales;
}

}  // namespace app
