/*
 * Keeps the officers of one save slot in memory as rows of values and texts, and carries batch
 * edits back to the file. OfficerTable::read loads the sections and builds a row for each named
 * officer, and entries() lends those rows to the batch code, which makes previews from them.
 * applyOfficerValues checks a preview, edits copies of the records, has composeOfficerChanges
 * build the patches, and changes the table only after the write succeeded. The raw records stay
 * beside the rows because rows are derived from them and rebuilt after an edit. FaceThumbnails
 * works apart from this and reads small faces with one palette.
 */
#include "officer/officer_table.h"

#include <QFileInfo>
#include <QSet>
#include <QtEndian>

#include "gamefiles/active_officers.h"
#include "gamefiles/force_rulers.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/journal.h"
#include "gamefiles/picture_store.h"
#include "gamefiles/sections.h"
#include "officer/affiliation.h"
#include "officer/officer_fields.h"
#include "officer/officer_save.h"

using namespace gamefiles;

namespace officer {

namespace {
using batch::Column;

Column textColumn(const char* key, const QString& header) {
    return Column{QString::fromLatin1(key), header, false, false};
}
Column shownNumber(const char* key, const QString& header) {
    return Column{QString::fromLatin1(key), header, true, false};
}

// The field of officerFields() behind each column; -1 for a column that is no field of the table.
const std::array<int, OfficerColumn::Count>& fieldOfColumn() {
    static const std::array<int, OfficerColumn::Count> map = [] {
        std::array<int, OfficerColumn::Count> m;
        m.fill(-1);
        m[OfficerColumn::Face] = OfficerFieldId::Face;
        // One index serves both sides, so the ability and experience ids must run consecutively in
        // OfficerColumn and in OfficerFieldId alike.
        for (int i = 0; i < kAbilityCount; ++i) {
            m[OfficerColumn::Ability1 + i] = OfficerFieldId::Ability1 + i;
            m[OfficerColumn::Experience1 + i] = OfficerFieldId::Experience1 + i;
        }
        m[OfficerColumn::Loyalty] = OfficerFieldId::Loyalty;
        m[OfficerColumn::Merit] = OfficerFieldId::Merit;
        m[OfficerColumn::Fame] = OfficerFieldId::Fame;
        m[OfficerColumn::Money] = OfficerFieldId::Money;
        m[OfficerColumn::BirthYear] = OfficerFieldId::BirthYear;
        return m;
    }();
    return map;
}

QList<Column> makeColumns() {
    // Cells are addressed by OfficerColumn, so the columns must be appended in exactly that order.
    // The assert at the end compares only the count and would not notice two swapped columns.
    QList<Column> c;
    const auto field = [&](int column) { c << fields::column(officerField(fieldOfColumn()[column])); };
    c << shownNumber("number", QStringLiteral("번호")) << textColumn("name", QStringLiteral("이름"));
    field(OfficerColumn::Face);
    c << shownNumber("force", QStringLiteral("세력 번호")) << textColumn("force_name", QStringLiteral("세력"))
      << textColumn("location", QStringLiteral("소재")) << textColumn("status", QStringLiteral("신분"));
    // Every column from Ability1 to BirthYear needs an entry in fieldOfColumn, or officerField
    // would be asked for -1.
    for (int column = OfficerColumn::Ability1; column <= OfficerColumn::BirthYear; ++column) field(column);
    c << shownNumber("age", QStringLiteral("나이")) << textColumn("sex", QStringLiteral("성별"))
      << textColumn("health", QStringLiteral("건강"));
    Q_ASSERT(c.size() == OfficerColumn::Count);
    return c;
}

bool isSeparator(int n) {
    return n == kFirstSeparator || n == kSecondSeparator;
}

// The text of a cell's number. The small numbers that nearly every cell holds are formatted once and shared:
// formatting each cell of every row again was a third of reading the table.
QString numberText(int value) {
    static const QList<QString> small = [] {
        QList<QString> texts;
        texts.reserve(1024);
        for (int v = 0; v < 1024; ++v) texts << QString::number(v);
        return texts;
    }();
    return value >= 0 && value < small.size() ? small[value] : QString::number(value);
}

// The values of officer n's records by column; text columns get the number they sort by.
QList<int> recordValues(const OfficerRecords& r, int n, int curYear, const OfficerAffiliation& a) {
    using namespace OfficerColumn;
    QList<int> v(Count, 0);
    for (int c = 0; c < Count; ++c)
        if (fieldOfColumn()[c] >= 0) v[c] = int(officerField(fieldOfColumn()[c]).get(r));
    v[Number] = n;
    // The force name column carries the code as its value, so sorting by name orders the forces by
    // code.
    v[Force] = v[ForceName] = r.officer.byte(OfficerLayout::ForceCode);
    v[Location] = r.location.place();
    // Kind and row are packed into one number, so statuses group by kind first: kind 1 with row 2
    // gives 102. This holds while a kind has fewer than 100 rows.
    v[Status] = a.AffiliationKind * 100 + a.StatusRow;
    // Reads a value the field loop above has stored, so it must follow that loop. In year 200 a
    // birth year of 185 gives 15, and 205 gives -5; makeRow and exportValue treat the negative
    // case.
    v[Age] = curYear - v[BirthYear];
    v[Sex] = r.name.sex();
    v[Health] = healthRow(r.officer.healthCode());
    return v;
}

}  // namespace

const QList<batch::Column>& officerColumns() {
    static const QList<Column> columns = makeColumns();
    return columns;
}

QString officerRefusal(int n) {
    return isSeparator(n) ? QStringLiteral("구분 항목은 바꿀 수 없습니다.") : QString();
}

bool OfficerTable::read(const recordio::Source& slotFile, const NameTables& names, int slotColumn,
                        int curYear, QString* error) {
    using recordio::Range;
    // Without them every officer's 소재 would be empty: a table that cannot name places is not read.
    if (!names.hasCityNames()) {
        *error = QStringLiteral("도시 이름을 읽지 않아 장수의 소재를 보일 수 없습니다.");
        return false;
    }
    const int count = SlotLayout::OfficerCount;
    // The order fixes the indices of sections below: 0 officers, 1 locations, 2 names, 3 forces, 4
    // active-officer table.
    const QList<Range> ranges{{SlotLayout::OfficerOffset, SlotLayout::OfficerSize * count},
                              {SlotLayout::LocationOffset, SlotLayout::LocationSize * count},
                              {SlotLayout::NameOffset, SlotLayout::NameSize * count},
                              {SlotLayout::ForceOffset, SlotLayout::ForceSize * SlotLayout::ForceCount},
                              {SlotLayout::ActiveOfficerOffset, SlotLayout::ActiveOfficerSize * count}};
    QList<QByteArray> sections;
    if (!recordio::readRanges(slotFile, ranges, &sections, error)) return false;

    QList<QByteArray> forceEntries;
    for (int f = 0; f < SlotLayout::ForceCount; ++f)
        forceEntries << sections[3].mid(SlotLayout::ForceSize * f, SlotLayout::ForceSize);
    // Everything is gathered in a local table and moved into this one at the very end, so a failed
    // read leaves the earlier contents untouched.
    OfficerTable t;
    t.m_slotPath = slotFile.path();
    t.m_curYear = curYear;
    t.m_forceCodes = forceCodesOfEntries(forceEntries);
    // Each force by its code and ruler, as every view names it.
    const QHash<int, int> rulers = forcerulers::forceRulersOfRecords(sections[0]);
    // The force code is a single byte, so names for all 256 values cover whatever a record may
    // hold.
    for (int code = 0; code < 256; ++code)
        t.m_forceNames.insert(code, forcerulers::forceName(code, rulers, names, slotColumn));
    t.m_activeTable = sections[4];
    // cityName counts from 1 and m_cityNames from 0, so location 0 shows the text of city 1.
    for (int c = 1; c <= kCityCount; ++c) t.m_cityNames << names.cityName(c).trimmed();
    // Records are kept for every number, also for those that get no row, because entries()
    // computes the separators' values from them.
    for (int n = 0; n < count; ++n) {
        OfficerRecords& r = t.m_records[n];
        r.officer.bytes = sections[0].mid(SlotLayout::OfficerSize * n, SlotLayout::OfficerSize);
        r.location.bytes = sections[1].mid(SlotLayout::LocationSize * n, SlotLayout::LocationSize);
        r.name.bytes = sections[2].mid(SlotLayout::NameSize * n, SlotLayout::NameSize);
    }
    // makeRow reads the records, force codes, year, and force and city names, so this loop may
    // start only when all of them are in t.
    for (int n = 0; n < count; ++n) {
        const QString name = names.officerName(n, slotColumn);
        // Skipped numbers make row index and officer number drift apart: if 5 is the first one
        // skipped, officer 6 sits in row 5. Go through rowOf to get from a number to its row.
        if (isSeparator(n) || name.isEmpty()) continue;
        t.m_rowOf.insert(n, int(t.m_rows.size()));
        t.m_rows << t.makeRow(n, name);
    }
    *this = std::move(t);
    return true;
}

OfficerRow OfficerTable::makeRow(int n, const QString& name) const {
    using namespace OfficerColumn;
    const OfficerRecords& r = m_records[n];
    const OfficerAffiliation a = decodeAffiliation(m_forceCodes, r.officer, r.location);
    OfficerRow row;
    row.officer = n;
    row.values = recordValues(r, n, m_curYear, a);
    row.texts.reserve(Count);
    // Each cell starts as its plain number; the lines below replace only those that show something
    // else, so a new text column needs its own line here.
    for (int c = 0; c < Count; ++c) row.texts << numberText(row.values[c]);
    row.texts[Name] = name;
    const int force = row.values[Force];
    // Without a force the number cell stays blank and the name cell says so in words; the value in
    // row.values remains 68 for sorting.
    if (force == OfficerLayout::NoForce) row.texts[Force].clear();
    row.texts[ForceName] =
        force == OfficerLayout::NoForce ? QStringLiteral("없음") : m_forceNames.value(force);
    const int place = row.values[Location];
    // The location is eight bits wide and can exceed the city list, in which case the bare number
    // is shown.
    row.texts[Location] = place < kCityCount ? m_cityNames[place] : QString::number(place);
    static const QStringList forceRows = statusRows(AffiliationKind::Force),
                             noForceRows = statusRows(AffiliationKind::NoForce),
                             emperorRows = statusRows(AffiliationKind::Emperor);
    const QStringList& statuses = a.AffiliationKind == AffiliationKind::Force     ? forceRows
                                  : a.AffiliationKind == AffiliationKind::NoForce ? noForceRows
                                                                                  : emperorRows;
    // value() yields an empty text for a row outside the list, where indexing would be out of
    // bounds; sex and health below rely on the same.
    row.texts[Status] = statuses.value(a.StatusRow);
    // An officer born after the slot's year has no age yet: "–", not a negative number.
    if (row.values[Age] < 0) row.texts[Age] = QStringLiteral("–");
    static const QStringList sexes = sexRowTexts(), healths = healthRowTexts();
    row.texts[Sex] = sexes.value(row.values[Sex]);
    row.texts[Health] = healths.value(row.values[Health]);
    return row;
}

// The functions stored here capture this table by pointer, so the result must not outlive it.
batch::Entries OfficerTable::entries() const {
    batch::Entries e;
    e.columns = officerColumns();
    e.numberColumn = OfficerColumn::Number;
    e.values = [this](int n) -> std::optional<QList<int>> {
        const int row = rowOf(n);
        if (row >= 0) return m_rows[row].values;
        // A separator has no row, yet its values are still given, computed afresh from its
        // records. Its texts are not: the function below returns nothing for it.
        if (isSeparator(n)) {
            const OfficerRecords& r = m_records[n];
            return recordValues(r, n, m_curYear, decodeAffiliation(m_forceCodes, r.officer, r.location));
        }
        return std::nullopt;
    };
    e.refusal = officerRefusal;
    e.texts = [this](int n) -> std::optional<QStringList> {
        const int row = rowOf(n);
        if (row < 0) return std::nullopt;
        return m_rows[row].texts;
    };
    return e;
}

QVariant OfficerTable::exportValue(const OfficerRow& row, int column) const {
    const Column& c = officerColumns()[column];
    // An empty cell instead of 68, in line with the blank number on show; the force name column
    // still exports its text.
    if (column == OfficerColumn::Force && row.values[column] == OfficerLayout::NoForce) return {};
    if (column == OfficerColumn::Age && row.values[column] < 0) return {};  // not born yet
    return c.number ? QVariant(row.values[column]) : QVariant(row.texts[column]);
}

// Applies all changes of the preview or none: any refusal returns before the write, and the table
// in memory is updated only after it.
bool applyOfficerValues(OfficerTable* table, const batch::Preview& preview, QStringList* written,
                        bool* activeTableFull, QString* error, recordio::WriteFailure* failure) {
    // Set in advance so that each early return below reports a failure; only the empty preview and
    // writeRecords replace it.
    if (failure) *failure = recordio::WriteFailure::Failed;
    *activeTableFull = false;
    if (written) written->clear();
    if (preview.isEmpty()) {
        if (failure) *failure = recordio::WriteFailure::None;
        return true;
    }
    const QList<Column>& columns = officerColumns();
    // Officers in the order of their first change, each with his records as they will be written.
    QList<OfficerChange> changes;
    // Maps an officer to his index in changes, so that several edits of one officer gather in one
    // copy of his records. Edits of officers 12, 30 and 12 give two entries, the first holding
    // both edits of 12.
    QHash<int, qsizetype> changeOf;
    for (const batch::Change& change : preview.changes) {
        const int n = change.entry;
        // A separator counts as known although it has no row, so it is refused with its own text
        // and not as a missing number.
        const bool known = isOfficerNumber(n) && (table->rowOf(n) >= 0 || isSeparator(n));
        const QString refused = officerRefusal(n);
        if (!known || !refused.isEmpty()) {
            *error = (known ? refused : QStringLiteral("장수 번호 %1은(는) 없는 번호입니다.").arg(n)) +
                     QStringLiteral("\n저장하지 않았습니다.");
            return false;
        }
        if (change.column < 0 || change.column >= columns.size() || !columns[change.column].editable) {
            *error = QStringLiteral("바꿀 수 없는 열입니다.\n저장하지 않았습니다.");
            return false;
        }
        if (!changeOf.contains(n)) {
            changeOf.insert(n, changes.size());
            OfficerChange c;
            c.officer = n;
            c.read = table->m_records[n];
            c.records = c.read;
            changes << c;
        }
        // Looked up by index after the append, because growing the list may move its elements.
        OfficerChange& c = changes[changeOf[n]];
        // Editable columns must be those with a field behind them, since fieldOfColumn gives -1
        // for the rest. Edits build on each other in c.records, while c.read keeps the bytes the
        // file is expected to hold.
        if (!storeField(officerField(fieldOfColumn()[change.column]), change.newValue, &c.records, error))
            return false;
    }
    // A batch never changes the affiliation: the active-officer rule only mends a table that missed him.
    for (OfficerChange& c : changes) {
        // Needed for each officer because composeOfficerChanges does not work out the listing
        // itself; it only follows the flag.
        const OfficerAffiliation a =
            decodeAffiliation(table->m_forceCodes, c.records.officer, c.records.location);
        c.listed = belongsInActiveTable(a.AffiliationKind, a.StatusRow);
    }
    ComposedSave save;
    if (!composeOfficerChanges(changes, RecordChoice::Changed,
                               ActiveOfficerTable::fromBytes(table->m_activeTable), &save, error))
        return false;
    *activeTableFull = save.activeTableFull;
    // A single officer is labelled by his number, several by how many they are: officer 12 alone
    // gives "장수 12", three officers give "장수 3명".
    const journal::SaveLabel label(changes.size() == 1
                                       ? QStringLiteral("장수 %1").arg(changes.first().officer)
                                       : QStringLiteral("장수 %1명").arg(changes.size()));
    if (!recordio::writeRecords(table->m_slotPath, save.patches, error, failure)) return false;

    // Repeats the written entries in the copy of the active table, because the next save takes its
    // expected bytes from there and must match the file. Offsets count from the start of the
    // table, not of the file: entry 5 is the two bytes at 10.
    for (const auto& [entry, officer] : save.activeEntries) {
        QByteArray bytes(SlotLayout::ActiveOfficerSize, '\0');
        qToLittleEndian<qint16>(qint16(officer), bytes.data());
        table->m_activeTable.replace(SlotLayout::ActiveOfficerSize * entry, SlotLayout::ActiveOfficerSize,
                                     bytes);
    }
    for (const OfficerChange& c : changes) {
        // The written bytes become the ones the next save expects to find in the file.
        table->m_records[c.officer] = c.records;
        const int row = table->rowOf(c.officer);
        // The row is rebuilt whole, so that derived cells such as the age follow a changed birth
        // year. The name is carried over because it came from the name tables, not from the
        // records.
        if (row >= 0)
            table->m_rows[row] = table->makeRow(c.officer, table->m_rows[row].texts[OfficerColumn::Name]);
    }
    if (written) *written << QFileInfo(table->m_slotPath).fileName();
    return true;
}

void FaceThumbnails::open(const QString& gameFolder, int paletteIndex) {
    m_storePath = gamefolder::filePath(gameFolder, gamefolder::kPictures);
    // Cleared first, so that a palette that cannot be read leaves no colours behind, and face()
    // then returns null images.
    m_colours.clear();
    QList<QByteArray> palette;
    QString error;
    if (!recordio::readRanges(gamefolder::filePath(gameFolder, gamefolder::kPalettes),
                              {{PictureLayout::PaletteOffset + PictureLayout::PaletteSize * paletteIndex,
                                PictureLayout::PaletteSize}},
                              &palette, &error))
        return;
    // Entries of red, green, blue and a fourth byte, as the renderer reads them.
    const QByteArray& bytes = palette.first();
    // Four bytes per colour, the fourth unused: colour 2 comes from bytes 8, 9 and 10.
    for (int i = 0; i < 256; ++i)
        m_colours << qRgb(quint8(bytes[4 * i]), quint8(bytes[4 * i + 1]), quint8(bytes[4 * i + 2]));
}

QImage FaceThumbnails::face(int n) const {
    const PictureGeometry& g = PictureTypes::SmallFaceGeometry;
    if (m_colours.isEmpty() || n < 0 || n >= g.count) return {};
    QList<QByteArray> pixels;
    QString error;
    // Each call reads the file again, as nothing is cached here; a failed read gives a null image
    // and the error text is dropped.
    if (!recordio::readRanges(m_storePath, {{g.base + g.size * n, g.size}}, &pixels, &error)) return {};
    QImage image(g.width, g.height, QImage::Format_Indexed8);
    image.setColorTable(m_colours);
    // Copied line by line because QImage pads its scan lines to a multiple of four bytes while the
    // stored pixels are packed: a width of 30 would take 32 bytes per line in the image.
    for (int y = 0; y < g.height; ++y)
        memcpy(image.scanLine(y), pixels.first().constData() + qsizetype(y) * g.width, size_t(g.width));
    return image;
}

QByteArray exportOfficers(const OfficerTable& table, tablefile::Format format, const QList<int>& chosen) {
    // An empty choice means every row. The export keeps the table's order, not the order of
    // chosen, and a chosen number without a row is left out.
    const QSet<int> only(chosen.begin(), chosen.end());
    QList<QVariantList> rows;
    for (const OfficerRow& row : table.rows()) {
        if (!only.isEmpty() && !only.contains(row.officer)) continue;
        QVariantList cells;
        for (int c = 0; c < OfficerColumn::Count; ++c) cells << table.exportValue(row, c);
        rows << cells;
    }
    return batch::exportRows(officerColumns(), rows, format);
}

// Only compares the file with the entries; nothing changes until the preview is passed to
// applyOfficerValues.
batch::Preview previewOfficerImport(const OfficerTable& table, const QByteArray& file) {
    return batch::previewImportFile(table.entries(), file);
}

const QList<batch::Column>& OfficerTable::columns() const {
    return officerColumns();
}

// r is a row index, not an officer number.
QVariantList OfficerTable::exportedRow(qsizetype r) const {
    QVariantList cells;
    for (int c = 0; c < OfficerColumn::Count; ++c) cells << exportValue(m_rows[r], c);
    return cells;
}

QByteArray OfficerTable::exportFile(tablefile::Format format, const QList<int>& chosen) const {
    return exportOfficers(*this, format, chosen);
}

batch::Preview OfficerTable::previewFile(const QByteArray& file) const {
    return previewOfficerImport(*this, file);
}

batch::Preview OfficerTable::previewTable(const tablefile::Table& table) const {
    return batch::previewImport(entries(), table);
}

// A full active-officer table still counts as success here; that flag is handed out only by
// applyOfficerValues.
bool OfficerTable::write(const batch::Preview& preview, QStringList* written, QString* error,
                         recordio::WriteFailure* failure) {
    bool activeTableFull = false;
    return applyOfficerValues(this, preview, written, &activeTableFull, error, failure);
}

}  // namespace officer
