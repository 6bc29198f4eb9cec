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

bool parseTypedInteger(QStringView text, qint64* value) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin].isSpace()) ++begin;
    while (end > begin && text[end - 1].isSpace()) --end;
    bool negative = false;
    if (begin < end && (text[begin] == u'-' || text[begin] == u'+')) negative = text[begin++] == u'-';
    // 18 digits stay below the 64-bit limit, so the sum below cannot overflow.
    if (begin == end || end - begin > 18) return false;
    qint64 number = 0;
    for (qsizetype i = begin; i < end; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') return false;
        number = number * 10 + (c - u'0');
    }
    *value = negative ? -number : number;
    return true;
}

qint64 divideHalfEven(qint64 value, qint64 step) {
    qint64 quotient = value / step, remainder = value % step;  // both rounded toward zero
    if (remainder < 0) {
        remainder += step;
        --quotient;
    }
    // Now value = quotient * step + remainder, 0 <= remainder < step.
    if (2 * remainder > step || (2 * remainder == step && quotient % 2 != 0)) ++quotient;
    return quotient;
}

qint64 roundHalfEven(double value) {
    // The default floating-point rounding mode rounds halves to the even neighbour.
    const double r = std::nearbyint(value);
    if (r >= 9.2e18) return std::numeric_limits<qint64>::max();
    if (r <= -9.2e18) return std::numeric_limits<qint64>::min();
    return qint64(r);
}

}  // namespace gamefiles
