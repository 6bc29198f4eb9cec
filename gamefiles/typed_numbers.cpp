#include "gamefiles/typed_numbers.h"

#include <cmath>
#include <limits>

namespace gamefiles {

bool parseTypedNumber(const QString& text, double* value) {
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number)) return false;
    *value = number;
    return true;
}

qint64 roundHalfEven(double value) {
    // The default floating-point rounding mode rounds halves to the even neighbour.
    const double r = std::nearbyint(value);
    if (r >= 9.2e18) return std::numeric_limits<qint64>::max();
    if (r <= -9.2e18) return std::numeric_limits<qint64>::min();
    return qint64(r);
}

}  // namespace gamefiles
