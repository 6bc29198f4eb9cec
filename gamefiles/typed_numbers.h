#pragma once
// Numbers typed by the player: what counts as a number, and how it is rounded to a whole number (the
// nearest, halves to the even neighbour). Every editor converts typed numbers through these two.

#include <QString>

namespace gamefiles {

// A number as typed (surrounding spaces ignored, C locale); false for a text that is not a finite number.
bool parseTypedNumber(const QString& text, double* value);

// The nearest whole number, halves to the even neighbour; values beyond the 64-bit range are held at its
// ends.
qint64 roundHalfEven(double value);

}  // namespace gamefiles
