#pragma once
// Numbers typed by the player: what counts as a number, and how it is rounded to a whole number (the
// nearest, halves to the even neighbour). Every editor converts typed numbers through these two.

#include <QString>

namespace gamefiles {

// A number as typed (surrounding spaces ignored, C locale); false for a text that is not a finite number.
bool parseTypedNumber(const QString& text, double* value);

// A plain whole number as typed: surrounding spaces, an optional sign and up to 18 digits, read exactly
// and without the cost of a floating-point conversion; false for anything else (a decimal, an exponent,
// more digits), which parseTypedNumber then reads.
bool parseTypedInteger(QStringView text, qint64* value);

// The nearest whole number, halves to the even neighbour; values beyond the 64-bit range are held at its
// ends.
qint64 roundHalfEven(double value);

// value / step rounded to the nearest whole number, halves to the even neighbour; step > 0.
qint64 divideHalfEven(qint64 value, qint64 step);

}  // namespace gamefiles
