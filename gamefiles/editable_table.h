#pragma once
// The tables of a save slot that batches and imports change (officers, cities) as one interface: the
// columns, the rows as exported, the entries a preview compares against, the preview of an edited file or
// table, and the write of a preview into the slot file. The command line shows and changes every such table
// through this alone; each table keeps its own reading and its own save rules.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "gamefiles/batch_edit.h"
#include "gamefiles/record_io.h"
#include "gamefiles/table_file.h"

namespace gamefiles::batch {

class EditableTable {
public:
    virtual ~EditableTable() = default;

    // The columns in order: keys, headers, which may be changed and how far.
    virtual const QList<Column>& columns() const = 0;
    virtual qsizetype rowCount() const = 0;
    // The cells of row r (0..rowCount() - 1) by column, as exported: numbers as numbers, texts as texts.
    virtual QVariantList exportedRow(qsizetype r) const = 0;
    // The table as a CSV or JSON file: every row, or only the rows of the chosen entries (in table order).
    virtual QByteArray exportFile(tablefile::Format format, const QList<int>& chosen) const = 0;

    // What a batch and an import compare against.
    virtual Entries entries() const = 0;
    // The preview of an edited CSV or JSON file, and of a table already read (typed values), against the
    // rows.
    virtual Preview previewFile(const QByteArray& file) const = 0;
    virtual Preview previewTable(const tablefile::Table& table) const = 0;
    // The preview of a batch: operation with value on column of the chosen entries.
    Preview previewBatch(const QList<int>& chosen, int column, Operation operation, qint64 value) const {
        return batch::previewBatch(entries(), chosen, column, operation, value);
    }

    // Writes a preview's changes as one save of the slot file the table was read from, by the table's own
    // rules; nothing when any change is refused. On success the table holds the new values and *written
    // (may be null) the names of the files written. When the file no longer holds what the table read,
    // nothing is written and *failure (may be null) is WriteFailure::Changed.
    virtual bool write(const Preview& preview, QStringList* written, QString* error,
                       recordio::WriteFailure* failure) = 0;

    // Every row as exported.
    QList<QVariantList> exportedRows() const {
        QList<QVariantList> rows;
        rows.reserve(rowCount());
        for (qsizetype r = 0; r < rowCount(); ++r) rows << exportedRow(r);
        return rows;
    }

protected:
    EditableTable() = default;
    EditableTable(const EditableTable&) = default;
    EditableTable(EditableTable&&) = default;
    EditableTable& operator=(const EditableTable&) = default;
    EditableTable& operator=(EditableTable&&) = default;
};

}  // namespace gamefiles::batch
