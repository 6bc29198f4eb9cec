/*
 * Works out what a batch operation or an imported table would change in the entries, and collects
 * changes, refusals and differing read-only texts in a Preview without writing anything. The
 * current state comes in through the callbacks of Entries. A batch goes from the arithmetic
 * straight to the range check. An import first maps header cells to columns, then ties each row to
 * an entry by its number, then judges the cells, and at the end drops what rows sharing a number
 * had added. Typed texts are rounded to the column's step before the range check, so the range
 * applies to the rounded value.
 */
#include "gamefiles/batch_edit.h"

#include <QHash>
#include <QSet>

#include "gamefiles/field_checks.h"
#include "gamefiles/typed_numbers.h"

namespace gamefiles {

namespace batch {

// The order must follow the enumerators of Operation: a name's position is its only link to one.
const QStringList& operationNames() {
    static const QStringList names{QStringLiteral("값으로"), QStringLiteral("더하기"), QStringLiteral("최소"),
                                   QStringLiteral("최대")};
    return names;
}

// Computed in 64 bits, so a sum beyond an int still reaches the range check whole instead of
// wrapping. AtLeast raises and AtMost lowers: with 50, an old 80 stays 80 under AtLeast and
// becomes 50 under AtMost.
qint64 apply(Operation operation, qint64 old, qint64 value) {
    switch (operation) {
        case Operation::Set:
            return value;
        case Operation::Add:
            return old + value;
        case Operation::AtLeast:
            return qMax(old, value);
        case Operation::AtMost:
            return qMin(old, value);
    }
    return old;
}

namespace {
// The limits are ints, so a value that passes fits the narrowing cast. Nothing is clamped, and
// reason is written only on refusal.
std::optional<int> inRange(const Column& column, qint64 value, QString* reason) {
    if (value < column.min || value > column.max) {
        *reason = fieldchecks::outOfRangeReason(column.header, value, column.min, column.max);
        return std::nullopt;
    }
    return int(value);
}

// The typed text as a multiple of the column's step, not yet checked against its range; none with a reason
// when it is not a number.
std::optional<qint64> steppedValue(const Column& column, const QString& text, QString* reason) {
    // A step of 0 or less counts as 1, which keeps both divisions below defined. With step 100,
    // 250 lies halfway and goes to the even multiple, 200, while 350 goes to 400.
    const qint64 step = qMax(1, column.step);
    qint64 whole = 0;
    // Whole numbers, what nearly every cell holds, are read exactly without a floating-point conversion.
    if (parseTypedInteger(text, &whole)) return divideHalfEven(whole, step) * step;
    double typed = 0;
    if (!parseTypedNumber(text, &typed)) {
        *reason = QStringLiteral("%1: \"%2\"은(는) 숫자가 아닙니다.").arg(column.header, text.trimmed());
        return std::nullopt;
    }
    // Far beyond any field: held where the product below cannot overflow, and refused as out of range.
    typed = qBound(-1e15, typed, 1e15);
    // The quotient is rounded, not the typed number: 12.6 with step 5 gives 2.52, then 3, then 15.
    return roundHalfEven(typed / double(step)) * step;
}

// The entry a number cell names: a whole number within what an int holds (a cast of a bigger double would
// be undefined); none for anything else.
std::optional<int> entryNumber(const QString& text) {
    constexpr qint64 kLargest = 1000000000;
    qint64 whole = 0;
    double typed = 0;
    if (parseTypedInteger(text, &whole)) {
        if (whole < -kLargest || whole > kLargest) return std::nullopt;
        return int(whole);
    }
    // The bounds must be tested before the cast to qint64, which is undefined for a double too
    // large for it. A value of 12.0 names entry 12; 12.5 differs from its truncated 12 and names
    // none.
    if (!parseTypedNumber(text, &typed) || typed < -1e9 || typed > 1e9 || typed != double(qint64(typed)))
        return std::nullopt;
    return int(typed);
}
}  // namespace

std::optional<int> columnValue(const Column& column, const QString& text, QString* reason) {
    const std::optional<qint64> value = steppedValue(column, text, reason);
    if (!value) return std::nullopt;
    return inRange(column, *value, reason);
}

std::optional<int> columnValue(const Column& column, const QString& text, int current, QString* reason) {
    const std::optional<qint64> value = steppedValue(column, text, reason);
    if (!value) return std::nullopt;
    // Compared after rounding and before the range check: a field holding 120 with a maximum of
    // 100 accepts "120" as it is, while "121" with step 1 is refused.
    if (*value == current) return current;
    return inRange(column, *value, reason);
}

// column must be a valid index into entries.columns. Each result starts from the entry's current
// value, so an entry chosen twice gets the same change twice, not an accumulated one.
Preview previewBatch(const Entries& entries, const QList<int>& chosen, int column, Operation operation,
                     qint64 value) {
    Preview preview;
    const Column& field = entries.columns[column];
    for (const int entry : chosen) {
        // Asked before any value is computed, so a barred entry is listed even when the operation
        // would have left it unchanged. An import differs: it reports this reason only for a row
        // that has changes.
        const QString refused = entries.refusal(entry);
        if (!refused.isEmpty()) {
            preview.refusals << Refusal{0, entry, refused};
            continue;
        }
        const std::optional<QList<int>> current = entries.values(entry);
        if (!current) {
            preview.refusals << Refusal{0, entry, QStringLiteral("없는 번호입니다.")};
            continue;
        }
        const int old = current->value(column);
        // A result past the limits is refused, not cut to fit: 95 plus 10 in a field with a
        // maximum of 100 gives a refusal of 105.
        const qint64 result = apply(operation, old, value);
        // What the field already holds is no change, whatever its range.
        if (result == old) continue;
        QString reason;
        const std::optional<int> next = inRange(field, result, &reason);
        if (!next)
            preview.refusals << Refusal{0, entry, reason, column};
        else
            preview.changes << Change{entry, column, old, *next};
    }
    return preview;
}

Preview previewImport(const Entries& entries, const tablefile::Table& table) {
    Preview preview;
    // Header cells to columns: the key or the header shown, in any letter case.
    QList<int> columnOf;
    QHash<int, qsizetype> firstCell;  // column -> its first header cell
    QSet<int> named;                  // columns named twice: none of their cells counts
    int numberCell = -1;
    for (qsizetype h = 0; h < table.header.size(); ++h) {
        int found = -1;
        // The first matching column wins. A header cell that matches none keeps -1, so its cells
        // are skipped below while the other columns are still imported.
        for (qsizetype c = 0; c < entries.columns.size() && found < 0; ++c)
            if (table.header[h].compare(entries.columns[c].key, Qt::CaseInsensitive) == 0 ||
                table.header[h].compare(entries.columns[c].header, Qt::CaseInsensitive) == 0)
                found = int(c);
        if (found < 0) {
            preview.refusals << Refusal{1, -1,
                                        QStringLiteral("알 수 없는 열입니다: \"%1\"").arg(table.header[h])};
        } else if (firstCell.contains(found)) {
            preview.refusals << Refusal{1, -1,
                                        QStringLiteral("%1: 열이 두 번 있습니다 (\"%2\", \"%3\").")
                                            .arg(entries.columns[found].header,
                                                 table.header[firstCell.value(found)], table.header[h]),
                                        found};
            named.insert(found);
        } else {
            firstCell.insert(found, h);
        }
        if (found == entries.numberColumn && numberCell < 0) numberCell = int(h);
        columnOf << found;
    }
    if (named.contains(entries.numberColumn)) return preview;  // which cell names the row is unknown
    // Done after the whole header is read, because the first cell of a repeated column was mapped
    // before its repeat turned up: 0, 3, 3 becomes 0, -1, -1.
    for (int& c : columnOf)
        if (named.contains(c)) c = -1;
    if (numberCell < 0) {
        preview.refusals << Refusal{1, -1,
                                    QStringLiteral("번호 열(\"%1\")이 없어 행을 맞출 수 없습니다.")
                                        .arg(entries.columns[entries.numberColumn].header)};
        return preview;
    }
    if (table.rows.isEmpty()) {
        preview.refusals << Refusal{1, -1, QStringLiteral("머리글만 있고 행이 없습니다.")};
        return preview;
    }
    // Whether any header cell is of a column shown but never changed: only then are the entries' texts
    // made at all.
    bool comparesTexts = false;
    if (entries.texts)
        for (const int c : columnOf)
            comparesTexts =
                comparesTexts || (c >= 0 && c != entries.numberColumn && !entries.columns[c].editable);
    QHash<int, int> seen;  // entry -> line of its first row
    QSet<int> duplicated;
    const Column& numberColumn = entries.columns[entries.numberColumn];
    for (const tablefile::Row& row : table.rows) {
        // value() gives an empty text when the row ends before the number cell; the cell count is
        // not checked until later.
        const QString& numberText = row.cells.value(numberCell);
        const std::optional<int> number = entryNumber(numberText);
        if (!number) {
            preview.refusals << Refusal{row.line, -1,
                                        QStringLiteral("%1 \"%2\"이(가) 올바른 번호가 아닙니다.")
                                            .arg(numberColumn.header, numberText.trimmed()),
                                        entries.numberColumn};
            continue;
        }
        const int entry = *number;
        const std::optional<QList<int>> current = entries.values(entry);
        if (!current) {
            preview.refusals << Refusal{
                row.line, entry,
                QStringLiteral("%1 %2은(는) 없는 번호입니다.").arg(numberColumn.header).arg(entry),
                entries.numberColumn};
            continue;
        }
        if (seen.contains(entry)) {
            preview.refusals << Refusal{
                row.line, entry,
                QStringLiteral("번호 %1이(가) %2번째 줄에 이미 있습니다.").arg(entry).arg(seen.value(entry))};
            duplicated.insert(entry);
            continue;
        }
        // Recorded before the checks below, so a row refused for its cell count still makes a
        // later row with the same number a duplicate.
        seen.insert(entry, row.line);
        if (row.cells.size() > table.header.size()) {
            preview.refusals << Refusal{row.line, entry, QStringLiteral("칸이 머리글보다 많습니다.")};
            continue;
        }
        // Past this check the row has as many cells as the header, so one index serves both
        // row.cells and columnOf.
        if (row.cells.size() < table.header.size()) {
            preview.refusals << Refusal{row.line, entry,
                                        QStringLiteral("칸이 머리글보다 적습니다 (줄이 잘렸습니까?).")};
            continue;
        }
        const QString refused = entries.refusal(entry);
        const std::optional<QStringList> texts =
            comparesTexts ? entries.texts(entry) : std::optional<QStringList>();
        QList<Change> changes;
        // Changes and refusals are gathered per row first, so that the row can be taken or dropped
        // as a unit. Kept cells go straight into the preview and stay listed even if the row is
        // refused.
        QList<Refusal> cellRefusals;
        for (qsizetype h = 0; h < row.cells.size(); ++h) {
            const int c = columnOf[h];
            if (c < 0 || c == entries.numberColumn) continue;
            const QStringView cell = QStringView(row.cells[h]).trimmed();
            if (cell.isEmpty()) continue;
            if (!entries.columns[c].editable) {
                if (!texts) continue;
                // Needs a name of its own: value() returns a temporary, and the view taken next
                // would outlive it.
                const QString shownText = texts->value(c);
                const QStringView shown = QStringView(shownText).trimmed();
                if (cell != shown)
                    preview.kept << KeptCell{row.line, entry, c, cell.toString(), shown.toString()};
                continue;
            }
            QString reason;
            const int old = current->value(c);
            const std::optional<int> value = columnValue(entries.columns[c], row.cells[h], old, &reason);
            if (!value)
                cellRefusals << Refusal{row.line, entry, reason, c};
            else if (*value != old)
                changes << Change{entry, c, old, *value};
        }
        // A barred entry whose row changes nothing passes without this refusal, so an unedited
        // export can be read back. When there are changes, this one reason replaces the refusals
        // of single cells.
        if (!refused.isEmpty() && !changes.isEmpty()) {
            preview.refusals << Refusal{row.line, entry, refused};
            continue;
        }
        preview.refusals << cellRefusals;
        // A row with a refused value is refused whole: half a row would be a record the player never wrote.
        if (cellRefusals.isEmpty()) preview.changes << changes;
    }
    if (!duplicated.isEmpty()) {
        preview.changes.removeIf([&](const Change& c) { return duplicated.contains(c.entry); });
        preview.kept.removeIf([&](const KeptCell& k) { return duplicated.contains(k.entry); });
    }
    return preview;
}

Preview previewImportFile(const Entries& entries, const QByteArray& file) {
    tablefile::Table table;
    QString error;
    // The line reported if read() fails without setting another.
    int line = 1;
    if (!tablefile::read(file, &table, &error, &line)) {
        Preview preview;
        preview.refusals << Refusal{line, -1, error};
        return preview;
    }
    return previewImport(entries, table);
}

// Each row's cells must be in the order of columns. previewImport matches both keys and headers,
// so the names of either format lead back to their columns.
QByteArray exportRows(const QList<Column>& columns, const QList<QVariantList>& rows,
                      tablefile::Format format) {
    QStringList names;
    for (const Column& column : columns)
        names << (format == tablefile::Format::Csv ? column.header : column.key);
    return format == tablefile::Format::Csv ? tablefile::writeCsv(names, rows)
                                            : tablefile::writeJson(names, rows);
}

}  // namespace batch

}  // namespace gamefiles
