#include "gamefiles/batch_edit.h"

#include <QHash>
#include <QSet>

#include "gamefiles/field_checks.h"
#include "gamefiles/typed_numbers.h"

namespace gamefiles {

namespace batch {

const QStringList& operationNames() {
    static const QStringList names{QStringLiteral("값으로"), QStringLiteral("더하기"), QStringLiteral("최소"),
                                   QStringLiteral("최대")};
    return names;
}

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
std::optional<int> inRange(const Column& column, qint64 value, QString* reason) {
    if (value < column.min || value > column.max) {
        *reason = fieldchecks::outOfRangeReason(column.header, value, column.min, column.max);
        return std::nullopt;
    }
    return int(value);
}
}  // namespace

std::optional<int> columnValue(const Column& column, const QString& text, QString* reason) {
    double typed = 0;
    if (!parseTypedNumber(text, &typed)) {
        *reason = QStringLiteral("%1: \"%2\"은(는) 숫자가 아닙니다.").arg(column.header, text.trimmed());
        return std::nullopt;
    }
    const qint64 step = qMax(1, column.step);
    // Far beyond any field: held where the product below cannot overflow, and refused as out of range.
    typed = qBound(-1e15, typed, 1e15);
    return inRange(column, roundHalfEven(typed / double(step)) * step, reason);
}

Preview previewBatch(const Entries& entries, const QList<int>& chosen, int column, Operation operation,
                     qint64 value) {
    Preview preview;
    const Column& field = entries.columns[column];
    for (const int entry : chosen) {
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
        QString reason;
        const std::optional<int> next = inRange(field, apply(operation, old, value), &reason);
        if (!next)
            preview.refusals << Refusal{0, entry, reason};
        else if (*next != old)
            preview.changes << Change{entry, column, old, *next};
    }
    return preview;
}

Preview previewImport(const Entries& entries, const tablefile::Table& table) {
    Preview preview;
    // Header cells to columns: the key or the header shown, in any letter case.
    QList<int> columnOf;
    int numberCell = -1;
    for (qsizetype h = 0; h < table.header.size(); ++h) {
        int found = -1;
        for (qsizetype c = 0; c < entries.columns.size() && found < 0; ++c)
            if (table.header[h].compare(entries.columns[c].key, Qt::CaseInsensitive) == 0 ||
                table.header[h].compare(entries.columns[c].header, Qt::CaseInsensitive) == 0)
                found = int(c);
        if (found < 0)
            preview.refusals << Refusal{1, -1,
                                        QStringLiteral("알 수 없는 열입니다: \"%1\"").arg(table.header[h])};
        if (found == entries.numberColumn) numberCell = int(h);
        columnOf << found;
    }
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
    QHash<int, int> seen;  // entry -> line of its first row
    QSet<int> duplicated;
    const Column& numberColumn = entries.columns[entries.numberColumn];
    for (const tablefile::Row& row : table.rows) {
        const QString numberText = row.cells.value(numberCell).trimmed();
        double typed = 0;
        // Whole numbers only, and within what an int holds (a cast of a bigger double is undefined).
        if (numberText.isEmpty() || !parseTypedNumber(numberText, &typed) || typed < -1e9 || typed > 1e9 ||
            typed != double(qint64(typed))) {
            preview.refusals << Refusal{row.line, -1,
                                        QStringLiteral("%1 \"%2\"이(가) 올바른 번호가 아닙니다.")
                                            .arg(numberColumn.header, numberText)};
            continue;
        }
        const int entry = int(typed);
        const std::optional<QList<int>> current = entries.values(entry);
        if (!current) {
            preview.refusals << Refusal{
                row.line, entry,
                QStringLiteral("%1 %2은(는) 없는 번호입니다.").arg(numberColumn.header).arg(entry)};
            continue;
        }
        if (seen.contains(entry)) {
            preview.refusals << Refusal{
                row.line, entry,
                QStringLiteral("번호 %1이(가) %2번째 줄에 이미 있습니다.").arg(entry).arg(seen.value(entry))};
            duplicated.insert(entry);
            continue;
        }
        seen.insert(entry, row.line);
        if (row.cells.size() > table.header.size()) {
            preview.refusals << Refusal{row.line, entry, QStringLiteral("칸이 머리글보다 많습니다.")};
            continue;
        }
        if (row.cells.size() < table.header.size()) {
            preview.refusals << Refusal{row.line, entry,
                                        QStringLiteral("칸이 머리글보다 적습니다 (줄이 잘렸습니까?).")};
            continue;
        }
        const QString refused = entries.refusal(entry);
        QList<Change> changes;
        QStringList reasons;
        for (qsizetype h = 0; h < row.cells.size(); ++h) {
            const int c = columnOf[h];
            if (c < 0 || c == entries.numberColumn || !entries.columns[c].editable) continue;
            if (row.cells[h].trimmed().isEmpty()) continue;
            QString reason;
            const std::optional<int> value = columnValue(entries.columns[c], row.cells[h], &reason);
            if (!value) {
                reasons << reason;
                continue;
            }
            if (*value != current->value(c)) changes << Change{entry, c, current->value(c), *value};
        }
        if (!refused.isEmpty() && !changes.isEmpty()) {
            preview.refusals << Refusal{row.line, entry, refused};
            continue;
        }
        for (const QString& reason : reasons) preview.refusals << Refusal{row.line, entry, reason};
        // A row with a refused value is refused whole: half a row would be a record the player never wrote.
        if (reasons.isEmpty()) preview.changes << changes;
    }
    if (!duplicated.isEmpty())
        preview.changes.removeIf([&](const Change& c) { return duplicated.contains(c.entry); });
    return preview;
}

Preview previewImportFile(const Entries& entries, const QByteArray& file) {
    tablefile::Table table;
    QString error;
    int line = 1;
    if (!tablefile::read(file, &table, &error, &line)) {
        Preview preview;
        preview.refusals << Refusal{line, -1, error};
        return preview;
    }
    return previewImport(entries, table);
}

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
