/*
 * Builds the Korean texts for a number outside its range and runs a list of range checks up to the
 * first one that fails.
 */
#include "gamefiles/field_checks.h"

namespace gamefiles {

namespace fieldchecks {

QString outOfRangeMessage(const QString& field, qint64 low, qint64 high) {
    return QStringLiteral("%1 값은 %2부터 %3까지만 저장할 수 있습니다.\n저장하지 않았습니다.")
        .arg(field)
        .arg(low)
        .arg(high);
}

QString outOfRangeReason(const QString& field, qint64 value, qint64 low, qint64 high) {
    return QStringLiteral("%1: %2은(는) 범위(%3~%4)를 벗어납니다.").arg(field).arg(value).arg(low).arg(high);
}

// Both ends are allowed, so 0 and 100 pass a range of 0..100 while 101 is refused; an empty list
// passes.
bool checkAll(const QList<Check>& checks, QString* error) {
    for (const Check& c : checks)
        if (c.value < c.low || c.value > c.high) {
            if (error) *error = outOfRangeMessage(c.field, c.low, c.high);
            return false;
        }
    return true;
}

}  // namespace fieldchecks

}  // namespace gamefiles
