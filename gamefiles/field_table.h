#pragma once
// Descriptors of the number fields of a record, one table per record, read by every user of the record: a
// panel builds its number boxes from a table, a table window its columns, the command line its keys, the
// check its limits and an import its parser. A new field is one row of its record's table.
//
// Two ranges belong to a field. `range` is what its bytes hold (an unsigned byte 0..255, a signed 16-bit
// word). The panel's box has an upper limit of its own (`boxLimit`): a larger number typed or loaded is
// shown as `boxReplacement`. A value an editor may store lies in both: editRange(). Every save refuses a
// value outside editRange() with refusal(), and the check lists every stored value outside it with
// finding(), so what a save would refuse and what the check reports are one rule.

#include <QList>
#include <QString>
#include <QStringView>
#include <algorithm>
#include <limits>

#include "gamefiles/batch_edit.h"
#include "gamefiles/field_checks.h"

namespace gamefiles {

namespace fields {

struct Range {
    qint64 low = 0, high = 0;
    constexpr bool contains(qint64 value) const { return value >= low && value <= high; }
};

// The ranges of the usual field widths.
namespace Ranges {
constexpr Range UnsignedByte{0, 255};
constexpr Range UnsignedWord{0, 65535};
constexpr Range SignedWord{-32768, 32767};
constexpr Range UnsignedDword{0, 4294967295LL};
}  // namespace Ranges

// No box limit below the field's own end.
constexpr qint64 kNoBoxLimit = std::numeric_limits<qint64>::max();

// A number field of the records R (one record, or the several records of one entity). get and set see the
// value as it is shown (a birth year, a population in people), never a raw byte.
template <class R>
struct Field {
    const char* key;  // "strength": the JSON key, the `set` name, a CSV header an import also accepts
    QString header;   // "무력": the column, the CSV header of an export, the name a refusal uses
    qint64 (*get)(const R&);
    void (*set)(R*, qint64);
    Range range;                          // what the bytes hold, in shown units
    qint64 boxLimit = kNoBoxLimit;        // the panel box's upper limit
    qint64 boxReplacement = kNoBoxLimit;  // what the box shows for a number above its limit
    bool batchEditable = false;           // a batch, an import or `set` may change it
    int step = 1;                         // shown value = stored value * step

    QString keyName() const { return QString::fromLatin1(key); }
    // What an edit may store: the field's range cut at the box's limit.
    constexpr Range editRange() const { return {range.low, std::min(range.high, boxLimit)}; }
    bool fits(qint64 value) const { return editRange().contains(value) && value % step == 0; }
    // The one refusal text of the field: "<header> 값은 <low>부터 <high>까지만 저장할 수 있습니다. ..."
    QString refusal() const {
        const Range r = editRange();
        return fieldchecks::outOfRangeMessage(header, int(r.low), int(r.high));
    }
    // The check's finding for a stored value outside editRange(): "무력: 120은(는) 범위(0~100)를 벗어납니다."
    QString finding(qint64 value) const {
        const Range r = editRange();
        return fieldchecks::outOfRangeReason(header, value, r.low, r.high);
    }
    // The number a panel box shows for a value: above the box's limit, its replacement.
    qint64 boxed(qint64 value) const { return value > boxLimit ? boxReplacement : value; }
    // Stores value, or refuses it (records untouched) with refusal().
    bool store(R* records, qint64 value, QString* error) const {
        if (!fits(value)) {
            if (error) *error = refusal();
            return false;
        }
        set(records, value);
        return true;
    }
};

// The field of a table named by its key (letter case ignored) or its header; null when none is.
template <class R>
const Field<R>* findField(const QList<Field<R>>& table, QStringView name) {
    for (const Field<R>& f : table)
        if (name.compare(QLatin1String(f.key), Qt::CaseInsensitive) == 0 || name == f.header) return &f;
    return nullptr;
}

// The table column of a field: a number column, editable when a batch may change it, over editRange().
template <class R>
batch::Column column(const Field<R>& f) {
    const Range r = f.editRange();
    constexpr qint64 kIntLow = std::numeric_limits<int>::min(), kIntHigh = std::numeric_limits<int>::max();
    return batch::Column{f.keyName(),
                         f.header,
                         true,
                         f.batchEditable,
                         int(std::max(r.low, kIntLow)),
                         int(std::min(r.high, kIntHigh)),
                         f.step};
}

}  // namespace fields

}  // namespace gamefiles
