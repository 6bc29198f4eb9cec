#pragma once
// Every named officer of an open save slot at once, as the rows of a table: the columns with their stable
// keys, limits and which may be changed, all rows read in one opening of the slot file, and the batch write
// that stores many officers' changed fields in one save. The officer table window and the command line show
// and change officers through this alone.

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "gamefiles/batch_edit.h"
#include "gamefiles/editable_table.h"
#include "gamefiles/name_tables.h"
#include "gamefiles/record_io.h"
#include "gamefiles/table_file.h"
#include "officer/officer_io.h"

namespace officer {

// The columns of the officer table, in order.
namespace OfficerColumn {
enum : int {
    Number,
    Name,
    Face,
    Force,      // the force code; null in an export for no force
    ForceName,  // the force as shown
    Location,
    Status,
    Ability1,  // 무력 지력 정치 매력
    Experience1 = Ability1 + gamefiles::kAbilityCount,
    Loyalty = Experience1 + gamefiles::kAbilityCount,
    Merit,
    Fame,
    Money,
    BirthYear,
    Age,
    Sex,
    Health,
    Count
};
}  // namespace OfficerColumn

// The columns: keys, headers, which are numbers and which may be changed with their ranges (the officer
// fields' ranges cut at the officer panel's box limits).
const QList<gamefiles::batch::Column>& officerColumns();

// Why officer n may not be changed by a batch or an import; empty when he may.
QString officerRefusal(int n);

struct OfficerRow {
    int officer = 0;
    QList<int> values;  // by column; for a text column the number it sorts by (code, row)
    QStringList texts;  // by column, as shown
};

class OfficerTable : public gamefiles::batch::EditableTable {
public:
    // Reads the officers of a slot file: every record section once, through one opening. Rows are the
    // officers named in column slotColumn of names (as the officer list shows them), separators left out;
    // their 소재 by the city names of names, so names without them (hasCityNames) are refused. On failure the
    // table is left as it was.
    bool read(const gamefiles::recordio::Source& slotFile, const gamefiles::NameTables& names, int slotColumn,
              int curYear, QString* error);

    const QString& slotPath() const { return m_slotPath; }
    int curYear() const { return m_curYear; }
    const QList<OfficerRow>& rows() const { return m_rows; }
    // Row of officer n, -1 when he is not a row.
    int rowOf(int n) const { return m_rowOf.value(n, -1); }
    // The records of officer n as read (or as last written by applyOfficerValues).
    const OfficerRecords& records(int n) const { return m_records[n]; }

    // What a batch and an import compare against: the rows' values; separators answer with their record's
    // values and are refused; unnamed officers and other numbers are no entries.
    gamefiles::batch::Entries entries() const override;

    // A cell as exported: numbers as numbers, texts as texts, no value (null) for the force code of no
    // force. Its text, as a CSV holds it, is the row's text of the column.
    QVariant exportValue(const OfficerRow& row, int column) const;

    // The table as an EditableTable, through the functions below.
    const QList<gamefiles::batch::Column>& columns() const override;
    qsizetype rowCount() const override { return m_rows.size(); }
    QVariantList exportedRow(qsizetype r) const override;
    QByteArray exportFile(gamefiles::tablefile::Format format, const QList<int>& chosen) const override;
    gamefiles::batch::Preview previewFile(const QByteArray& file) const override;
    gamefiles::batch::Preview previewTable(const gamefiles::tablefile::Table& table) const override;
    // applyOfficerValues, an active-officer table without room left unsaid as the table windows leave it.
    bool write(const gamefiles::batch::Preview& preview, QStringList* written, QString* error,
               gamefiles::recordio::WriteFailure* failure) override;

private:
    friend bool applyOfficerValues(OfficerTable* table, const gamefiles::batch::Preview& preview,
                                   QStringList* written, bool* activeTableFull, QString* error,
                                   gamefiles::recordio::WriteFailure* failure);
    OfficerRow makeRow(int n, const QString& name) const;

    QString m_slotPath;
    int m_curYear = 0;
    QList<int> m_forceCodes;
    QHash<int, QString> m_forceNames;  // force code -> "0 · 조조"
    QStringList m_cityNames;           // city c at c - 1, trimmed
    std::vector<OfficerRecords> m_records = std::vector<OfficerRecords>(gamefiles::kOfficerCount);
    QByteArray m_activeTable;
    QList<OfficerRow> m_rows;
    QHash<int, int> m_rowOf;
};

// Writes a preview's changes as one save of the table's slot file: each changed officer's records patched
// only in the changed fields, his active-officer entry when his affiliation calls for one and he is not
// listed, all in one writeRecords call (backed up first, all or nothing). Refuses, writing nothing, a change
// of a separator or of a column that may not be changed, or a value outside its column. On success the
// table holds the new values and *written (may be null) the file names written; an empty preview writes
// nothing and succeeds. *activeTableFull is set when an officer needed an entry and the table had no room.
// Every record is written only while the file still holds it as the table read it: when the game changed one
// since, nothing is written and *failure (may be null) is WriteFailure::Changed.
bool applyOfficerValues(OfficerTable* table, const gamefiles::batch::Preview& preview, QStringList* written,
                        bool* activeTableFull, QString* error,
                        gamefiles::recordio::WriteFailure* failure = nullptr);

// The small faces of the picture store as images, for the table's face column: the palette read once, a face
// read from the store only when it is asked for (the rows a view paints), so opening the table stays fast.
class FaceThumbnails {
public:
    // The store and palette file of gameFolder; paletteIndex is the palette of the palette file the small
    // faces are drawn in. Forgets the faces read before.
    void open(const QString& gameFolder, int paletteIndex);
    // Face n as an image of the store's size; a null image when it cannot be read.
    QImage face(int n) const;

private:
    QString m_storePath;
    QList<QRgb> m_colours;
};

// The table as a file: every row, or only the rows of the chosen officers (in table order).
QByteArray exportOfficers(const OfficerTable& table, gamefiles::tablefile::Format format,
                          const QList<int>& chosen = {});

// The preview of an edited file against the table.
gamefiles::batch::Preview previewOfficerImport(const OfficerTable& table, const QByteArray& file);

}  // namespace officer
