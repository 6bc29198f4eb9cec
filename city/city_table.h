#pragma once
// The 50 cities of an open save slot at once, as the rows of a table: the columns with their stable keys and
// the city panel's limits, all rows read in one opening of the slot file, and the batch write of many
// cities' changed fields in one save. The city table window and the command line go through this alone.
//
// The players' support tables (188 values per player) are not tied to single cities by the save, so support
// is no column: the city panel's "민심최고" stays the way to change it.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>

#include "city/city_record.h"
#include "city/force_colours.h"
#include "gamefiles/batch_edit.h"
#include "gamefiles/editable_table.h"
#include "gamefiles/record_io.h"
#include "gamefiles/table_file.h"

namespace gamefiles {
class NameTables;
}  // namespace gamefiles

namespace city {

namespace CityColumn {
// Force: the force code, null in an export for a neutral city; ForceName: the force as shown.
enum : int {
    Number,
    Name,
    Force,
    ForceName,
    Gold,
    Food,
    Soldiers,
    Population,
    Development1,
    Count = Development1 + 5
};
}  // namespace CityColumn

// The columns: keys, headers, and the value fields with the city panel's limits (the population in people,
// in steps of 100).
const QList<gamefiles::batch::Column>& cityColumns();

struct CityRow {
    int city = 0;       // 1..50
    QList<int> values;  // by column; for the force (and its name) the code (68 neutral, -1 a damaged entry)
    QStringList texts;  // by column, as shown
};

class CityTable : public gamefiles::batch::EditableTable {
public:
    // Reads the 50 city records, the force entries and the officers (for the forces' rulers) through one
    // opening of the slot file; city c is named by names' CityNameTable, each force by its code and ruler as
    // column slotColumn of names spells him ("0 · 조조"). On failure the table is left as it was.
    bool read(const gamefiles::recordio::Source& slotFile, const gamefiles::NameTables& names, int slotColumn,
              QString* error);

    const QString& slotPath() const { return m_slotPath; }
    const QList<CityRow>& rows() const { return m_rows; }
    const CityRecord& record(int city) const { return m_records[city - 1]; }
    gamefiles::batch::Entries entries() const override;
    // A cell as exported: numbers as numbers, texts as texts, no value (null) for the force code of a
    // neutral city. Its text, as a CSV holds it, is the row's text of the column.
    QVariant exportValue(const CityRow& row, int column) const;

    // The table as an EditableTable, through the functions below.
    const QList<gamefiles::batch::Column>& columns() const override;
    qsizetype rowCount() const override { return m_rows.size(); }
    QVariantList exportedRow(qsizetype r) const override;
    QByteArray exportFile(gamefiles::tablefile::Format format, const QList<int>& chosen) const override;
    gamefiles::batch::Preview previewFile(const QByteArray& file) const override;
    gamefiles::batch::Preview previewTable(const gamefiles::tablefile::Table& table) const override;
    bool write(const gamefiles::batch::Preview& preview, QStringList* written, QString* error,
               gamefiles::recordio::WriteFailure* failure) override;

private:
    friend bool applyCityValues(CityTable* table, const gamefiles::batch::Preview& preview,
                                QStringList* written, QString* error,
                                gamefiles::recordio::WriteFailure* failure);
    CityRow makeRow(int city) const;

    QString m_slotPath;
    ForceList m_forces;
    std::array<QString, gamefiles::kCityCount> m_names;
    QHash<int, QString> m_forceNames;  // force code -> "0 · 조조"
    std::array<CityRecord, gamefiles::kCityCount> m_records;
    QList<CityRow> m_rows;
};

// Writes a preview's changes as one save of the table's slot file: each changed city's record patched only in
// the changed fields, all in one writeRecords call (backed up first, all or nothing). Refuses, writing
// nothing, a city that does not exist, a column that may not be changed or a value outside its column. On
// success the table holds the new values and *written (may be null) the file names written. Every record is
// written only while the file still holds it as the table read it: when the game changed one since, nothing
// is written and *failure (may be null) is WriteFailure::Changed.
bool applyCityValues(CityTable* table, const gamefiles::batch::Preview& preview, QStringList* written,
                     QString* error, gamefiles::recordio::WriteFailure* failure = nullptr);

// The table as a file: every row, or only the chosen cities (in table order).
QByteArray exportCities(const CityTable& table, gamefiles::tablefile::Format format,
                        const QList<int>& chosen = {});

// The preview of an edited file against the table.
gamefiles::batch::Preview previewCityImport(const CityTable& table, const QByteArray& file);

}  // namespace city
