#pragma once
// The range check every editor runs on the numbers of a save before anything is composed, with its one
// refusal text.

#include <QList>
#include <QString>

namespace gamefiles {

namespace fieldchecks {

struct Check {
    QString field;  // the box's name as the player knows it
    int value, low, high;
};

// "<field> 값은 <low>부터 <high>까지만 저장할 수 있습니다. 저장하지 않았습니다."
QString outOfRangeMessage(const QString& field, int low, int high);

// True when every value lies in its range; otherwise false with the refusal of the first that does not.
bool checkAll(const QList<Check>& checks, QString* error);

}  // namespace fieldchecks

}  // namespace gamefiles
