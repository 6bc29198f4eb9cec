#pragma once
// Edits of many entries at once (officers, cities) and the preview that comes before them: what each entry's
// field would become, and what is refused and why. A batch applies one operation to one field of chosen
// entries; an import matches a table read from a CSV or JSON file against the entries. Both only compute:
// the editor that owns the records writes the changes through its own save rules.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "gamefiles/table_file.h"

namespace gamefiles {

namespace batch {

enum class Operation { Set, Add, AtLeast, AtMost };
// "값으로", "더하기", "최소", "최대": the names the batch edit offers, by Operation.
const QStringList& operationNames();
qint64 apply(Operation operation, qint64 old, qint64 value);

// A column of a table. Number columns with editable set can be changed; the others (names, texts, values
// tied to other rules) are shown and exported, and ignored by an import.
struct Column {
    QString key;     // stable English name: the JSON key, and a CSV header the import also accepts
    QString header;  // the name shown, and the CSV header of an export
    bool number = true;
    bool editable = false;
    int min = 0, max = 0;  // the values the field takes (editable columns)
    int step = 1;          // a value is rounded to a multiple of step (the field stores value / step)
};

struct Change {
    int entry = 0;  // officer or city number
    int column = 0;
    int oldValue = 0, newValue = 0;
};

struct Refusal {
    int line = 0;     // the line (or JSON object) of an imported file; 0 for a batch
    int entry = -1;   // -1: not an entry's (a column, the file)
    QString reason;   // a cell's or a column's reason opens with the column's header
    int column = -1;  // the column of the refused cell, or of a column named twice; -1: not a column's
};

// A cell of a column an import shows but never changes (a name, a force, an age) whose text is not the
// entry's: it changes nothing and refuses nothing, and is listed so that nothing typed vanishes unsaid.
struct KeptCell {
    int line = 0;
    int entry = 0;
    int column = 0;
    QString text;   // as the file holds it
    QString shown;  // the entry's, as an export writes it
};

struct Preview {
    QList<Change> changes;
    QList<Refusal> refusals;
    QList<KeptCell> kept;  // "바꾸지 않는 칸"
    // Nothing to write.
    bool isEmpty() const { return changes.isEmpty(); }
};

// What the owner of the entries tells the preview.
struct Entries {
    QList<Column> columns;
    int numberColumn = 0;  // the column that names the entry
    // The current values of an entry by column (non-number columns: anything); none for a number that is
    // not an entry of the table.
    std::function<std::optional<QList<int>>(int entry)> values;
    // Why an entry may not be changed at all (a separator); empty when it may.
    std::function<QString(int entry)> refusal = [](int) { return QString(); };
    // The texts of an entry's cells by column as an export writes them (a number's digits, empty for a
    // null); an import compares the cells of the columns it does not change against them. None (or no
    // function): those cells are not compared.
    std::function<std::optional<QStringList>(int entry)> texts;
};

// The value a typed or imported number becomes in a column: rounded (halves to even) to the column's step;
// none with a reason when it is not a number or out of the column's range.
std::optional<int> columnValue(const Column& column, const QString& text, QString* reason);
// The same, but a value equal to current is taken whatever the range: what a field already holds is no
// change and so never refused.
std::optional<int> columnValue(const Column& column, const QString& text, int current, QString* reason);

// A batch: the operation with value applied to the column for every entry. Entries in order, unchanged
// values left out (never refused, whatever the range), each refusal with its entry and reason.
Preview previewBatch(const Entries& entries, const QList<int>& chosen, int column, Operation operation,
                     qint64 value);

// An import: rows matched by the number column (its key or header; letter case ignored), editable columns
// compared with the current values; only a cell that changes its field is judged, so a value the field
// already holds is never refused, whatever its range. Listed as refusals, with their lines: unknown columns,
// a column named twice (by its key and its header, or one name twice: which cell was meant is unknown, so
// neither changes anything), a missing number column, a file of a header and no rows, rows without a number
// or with a number that is no entry, a number on more than one row (none of its rows changes anything),
// changed values that are not numbers or out of range (with their column), rows with more or fewer cells
// than the header (a line cut short would otherwise store the first digits of its last number). Empty
// cells change nothing; a cell of a read-only column changes nothing either, and is listed in kept when
// its text is not the entry's.
Preview previewImport(const Entries& entries, const tablefile::Table& table);

// An import from the bytes of a CSV or JSON file: a file that cannot be read as a table at all is one
// refusal with its line.
Preview previewImportFile(const Entries& entries, const QByteArray& file);

// Rows of cells by column as a file: CSV under the columns' headers, JSON keyed by their keys.
QByteArray exportRows(const QList<Column>& columns, const QList<QVariantList>& rows,
                      tablefile::Format format);

}  // namespace batch

}  // namespace gamefiles
