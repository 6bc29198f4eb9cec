#pragma once
// The range check every editor runs on the numbers of a save before anything is composed, with its one
// refusal text, and the one text that names a single value outside its range (a cell of an import or a
// batch, a finding of the check).

#include <QList>
#include <QString>

namespace gamefiles {

namespace fieldchecks {

struct Check {
    QString field;  // the box's name as the player knows it
    int value, low, high;
};

// "<field> 값은 <low>부터 <high>까지만 저장할 수 있습니다. 저장하지 않았습니다."
QString outOfRangeMessage(const QString& field, qint64 low, qint64 high);

// "<field>: <value>은(는) 범위(<low>~<high>)를 벗어납니다."
QString outOfRangeReason(const QString& field, qint64 value, qint64 low, qint64 high);

// True when every value lies in its range; otherwise false with the refusal of the first that does not.
bool checkAll(const QList<Check>& checks, QString* error);

}  // namespace fieldchecks

}  // namespace gamefiles
