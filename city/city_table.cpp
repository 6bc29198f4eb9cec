/*
 * Holds the cities of one save slot as table rows, exports them, and writes imported changes back.
 * Reading fills the records, names and forces first and then derives each row from them. An import
 * becomes a preview made against the current rows, and applying that preview edits copies of the
 * records, writes them to the slot, and only then updates the table. The records stay the source:
 * rows are rebuilt from them after a write.
 */
#include "city/city_table.h"

#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <climits>

#include "city/city_io.h"
#include "gamefiles/force_rulers.h"
#include "gamefiles/journal.h"
#include "gamefiles/name_tables.h"
#include "gamefiles/record_io.h"
#include "gamefiles/sections.h"

using namespace gamefiles;

namespace city {

namespace {
using batch::Column;

// Table column of city panel field f.
constexpr int columnOfField(int field) {
    return CityColumn::Gold + field;
}
// The value columns must run in CityField order without a gap, since both directions are plain
// arithmetic: population is field 3, so its column is Gold + 3.
static_assert(columnOfField(CityField::Population) == CityColumn::Population &&
              columnOfField(CityField::Development1) == CityColumn::Development1 &&
              columnOfField(CityField::Count) == CityColumn::Count);

// Columns are looked up by CityColumn number, so this order has to match it; the value columns
// come from cityFields() in field order.
QList<Column> makeColumns() {
    QList<Column> c{{QStringLiteral("number"), QStringLiteral("번호"), true, false},
                    {QStringLiteral("name"), QStringLiteral("이름"), false, false},
                    {QStringLiteral("force"), QStringLiteral("세력 번호"), true, false},
                    {QStringLiteral("force_name"), QStringLiteral("세력"), false, false}};
    for (const CityFieldInfo& f : cityFields()) c << fields::column(f);
    return c;
}
}  // namespace

const QList<batch::Column>& cityColumns() {
    static const QList<Column> columns = makeColumns();
    return columns;
}

// Everything is built in a local table that replaces this one at the end, so a failed read leaves
// the old contents in place.
bool CityTable::read(const recordio::Source& slotFile, const NameTables& names, int slotColumn,
                     QString* error) {
    const QList<recordio::Range> ranges{
        {SlotLayout::CityOffset, SlotLayout::CitySize * SlotLayout::CityCount},
        {SlotLayout::ForceOffset, SlotLayout::ForceSize * SlotLayout::ForceCount},
        {SlotLayout::OfficerOffset, SlotLayout::OfficerSize * SlotLayout::OfficerCount}};
    // The sections come in the order of the ranges: cities, forces, officers.
    QList<QByteArray> sections;
    if (!recordio::readRanges(slotFile, ranges, &sections, error)) return false;
    QList<QByteArray> entries;
    for (int f = 0; f < SlotLayout::ForceCount; ++f)
        entries << sections[1].mid(SlotLayout::ForceSize * f, SlotLayout::ForceSize);
    CityTable t;
    t.m_slotPath = slotFile.path();
    t.m_forces = forceListOfEntries(entries);
    const QHash<int, int> rulers = forcerulers::forceRulersOfRecords(sections[2]);
    for (const int code : t.m_forces.rowCodes)
        t.m_forceNames.insert(code, forcerulers::forceName(code, rulers, names, slotColumn));
    for (int c = 1; c <= kCityCount; ++c) {
        t.m_names[c - 1] = names.CityNameTable[c - 1].trimmed();
        t.m_records[c - 1].bytes = sections[0].mid(SlotLayout::CitySize * (c - 1), SlotLayout::CitySize);
    }
    // makeRow needs the forces, force names, city names and records, so the rows come after all of
    // them.
    for (int c = 1; c <= kCityCount; ++c) t.m_rows << t.makeRow(c);
    *this = std::move(t);
    return true;
}

// Each cell has a number and a text. The texts start as the plain numbers and are then replaced
// where a name is shown; the name column keeps 0 as its number.
CityRow CityTable::makeRow(int city) const {
    const CityRecord& r = m_records[city - 1];
    CityRow row;
    row.city = city;
    row.values = QList<int>(CityColumn::Count, 0);
    row.values[CityColumn::Number] = city;
    row.values[CityColumn::Force] = row.values[CityColumn::ForceName] = m_forces.codeOfEntry(r.forceEntry());
    // An unsigned 32-bit amount can exceed an int: 4294967295 becomes 2147483647 in the row, while
    // the record keeps its real bytes.
    for (int f = 0; f < CityField::Count; ++f)
        row.values[columnOfField(f)] = int(qBound(qint64(INT_MIN), cityFieldInfo(f).get(r), qint64(INT_MAX)));
    for (int c = 0; c < CityColumn::Count; ++c) row.texts << QString::number(row.values[c]);
    row.texts[CityColumn::Name] = m_names[city - 1];
    const int code = row.values[CityColumn::Force];
    // A neutral city has no force number to show, so that text is empty though the value stays 68.
    // A negative code falls through both branches and leaves its number as the text of both force
    // columns.
    if (code == kNeutral) {
        row.texts[CityColumn::Force].clear();
        row.texts[CityColumn::ForceName] = kNeutralRowText;
    } else if (code >= 0) {
        row.texts[CityColumn::ForceName] = m_forceNames.value(code);
    }
    return row;
}

// The lambdas read m_rows through this, so the returned entries must not be used after the table
// is gone. City numbers outside 1..kCityCount give nullopt.
batch::Entries CityTable::entries() const {
    batch::Entries e;
    e.columns = cityColumns();
    e.numberColumn = CityColumn::Number;
    e.values = [this](int c) -> std::optional<QList<int>> {
        if (c < 1 || c > kCityCount) return std::nullopt;
        return m_rows[c - 1].values;
    };
    e.texts = [this](int c) -> std::optional<QStringList> {
        if (c < 1 || c > kCityCount) return std::nullopt;
        return m_rows[c - 1].texts;
    };
    return e;
}

// The number of a neutral force is exported as an empty cell, as it is shown; other number columns
// go out as numbers, not as texts.
QVariant CityTable::exportValue(const CityRow& row, int column) const {
    if (column == CityColumn::Force && row.values[column] == kNeutral) return {};
    return cityColumns()[column].number ? QVariant(row.values[column]) : QVariant(row.texts[column]);
}

// All or nothing up to the write: the first refused change returns before the file or the table is
// touched.
bool applyCityValues(CityTable* table, const batch::Preview& preview, QStringList* written, QString* error,
                     recordio::WriteFailure* failure) {
    // Set to Failed in advance so that the early returns below report it; an empty preview counts
    // as success with nothing written.
    if (failure) *failure = recordio::WriteFailure::Failed;
    if (written) written->clear();
    if (preview.isEmpty()) {
        if (failure) *failure = recordio::WriteFailure::None;
        return true;
    }
    QList<CityChange> changes;
    for (const batch::Change& change : preview.changes) {
        const int c = change.entry;
        const QString refused = citySaveRefusal(c);
        if (!refused.isEmpty()) {
            *error = refused;
            return false;
        }
        // Only value columns can be changed; this check also keeps the column - Gold index below
        // within cityFields().
        if (change.column < CityColumn::Gold || change.column >= CityColumn::Count) {
            *error = QStringLiteral("바꿀 수 없는 열입니다.\n저장하지 않았습니다.");
            return false;
        }
        // Changes to the same city share one entry, so new gold and new food for city 5 end up in
        // one record instead of the second replacing the first.
        auto it =
            std::find_if(changes.begin(), changes.end(), [c](const CityChange& x) { return x.city == c; });
        if (it == changes.end()) {
            changes.append({c, table->m_records[c - 1], table->m_records[c - 1]});
            // append may move the list's storage, so the iterator is taken again.
            it = changes.end() - 1;
        }
        if (!cityFieldInfo(change.column - CityColumn::Gold).store(&it->record, change.newValue, error))
            return false;
    }
    QList<recordio::Patch> patches;
    if (!composeCitySave(changes, nullptr, &patches, error)) return false;
    // One changed city gives "도시 5", three give "도시 3곳". The label is a named local so that it
    // still exists while writeRecords runs.
    const journal::SaveLabel label(changes.size() == 1 ? QStringLiteral("도시 %1").arg(changes.first().city)
                                                       : QStringLiteral("도시 %1곳").arg(changes.size()));
    if (!recordio::writeRecords(table->m_slotPath, patches, error, failure)) return false;
    // The table takes over the edited records only after the write succeeded, so after a failure
    // it still shows the old values.
    for (const CityChange& c : changes) {
        table->m_records[c.city - 1] = c.record;
        table->m_rows[c.city - 1] = table->makeRow(c.city);
    }
    if (written) *written << QFileInfo(table->m_slotPath).fileName();
    return true;
}

// An empty choice exports every city. Rows keep the table's order whatever the order of chosen,
// and a number given twice yields one row.
QByteArray exportCities(const CityTable& table, tablefile::Format format, const QList<int>& chosen) {
    const QSet<int> only(chosen.begin(), chosen.end());
    QList<QVariantList> rows;
    for (const CityRow& row : table.rows()) {
        if (!only.isEmpty() && !only.contains(row.city)) continue;
        QVariantList cells;
        for (int c = 0; c < CityColumn::Count; ++c) cells << table.exportValue(row, c);
        rows << cells;
    }
    return batch::exportRows(cityColumns(), rows, format);
}

batch::Preview previewCityImport(const CityTable& table, const QByteArray& file) {
    return batch::previewImportFile(table.entries(), file);
}

const QList<batch::Column>& CityTable::columns() const {
    return cityColumns();
}

// r is the zero-based row, not the city number: row 0 is city 1.
QVariantList CityTable::exportedRow(qsizetype r) const {
    QVariantList cells;
    for (int c = 0; c < CityColumn::Count; ++c) cells << exportValue(m_rows[r], c);
    return cells;
}

QByteArray CityTable::exportFile(tablefile::Format format, const QList<int>& chosen) const {
    return exportCities(*this, format, chosen);
}

batch::Preview CityTable::previewFile(const QByteArray& file) const {
    return previewCityImport(*this, file);
}

batch::Preview CityTable::previewTable(const tablefile::Table& table) const {
    return batch::previewImport(entries(), table);
}

bool CityTable::write(const batch::Preview& preview, QStringList* written, QString* error,
                      recordio::WriteFailure* failure) {
    return applyCityValues(this, preview, written, error, failure);
}

}  // namespace city
