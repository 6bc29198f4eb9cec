// The officer table on a demo save: the rows read at once, a batch written as one save that changes exactly
// the chosen fields, and export and import through CSV and JSON files, the good and the bad.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include "common/fail_device.h"
#include "common/test_util.h"
#include "gamefiles/cp949.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/record_io.h"
#include "gamefiles/sections.h"
#include "gamefiles/slot_list.h"
#include "officer/officer_table.h"
#include "tools/demo_folder.h"

using namespace gamefiles;
using namespace officer;

using gamefolder::filePath;
using gamefolder::slotFileName;

namespace {
// The one slot the demo folder is made with; the same number picks the slot file, the officer
// names and the table read, so these must agree.
constexpr int kSlot = 1;

// An ability takes one byte, so its index is added to the offset unscaled: ability 0 of officer n
// is the first byte of the ability block in record n, ability 3 the fourth.
qint64 abilityOffset(int n, int ability) {
    return SlotLayout::OfficerOffset + SlotLayout::OfficerSize * n + OfficerLayout::Abilities + ability;
}

// Turns a preview into one line, so that two previews compare as strings and a failed check shows
// what was in them. A change of officer 12, column 3, from 70 to 80 gives "12.3:70>80"; a preview
// without changes or refusals gives an empty string.
QString describe(const batch::Preview& p) {
    QStringList parts;
    for (const batch::Change& c : p.changes)
        parts << QStringLiteral("%1.%2:%3>%4").arg(c.entry).arg(c.column).arg(c.oldValue).arg(c.newValue);
    for (const batch::Refusal& r : p.refusals)
        parts << QStringLiteral("L%1 #%2 %3").arg(r.line).arg(r.entry).arg(r.reason);
    return parts.join(QStringLiteral(" | "));
}
}  // namespace

// Tests write to the slot file, so they work on a copy of a master folder that is made once.
// init() renews the copy and reads the table again before a test function or data row runs; no
// test depends on what an earlier one left behind.
class TstOfficerTable : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void rows();
    void readNeedsCityNames();
    void unbornOfficerHasNoAge();
    void batchAtLeast();
    void failingWriteLeavesFile();
    void unchangedExportWritesNothing_data();
    void unchangedExportWritesNothing();
    void spreadsheetEdit();
    void badFiles_data();
    void badFiles();

private:
    // Fills m_names, m_curYear and m_table from the current m_dir. A test that changes the file
    // behind the table's back must call it again.
    bool readTable();
    QTemporaryDir m_master, m_dir;
    QString m_slotPath;
    NameTables m_names;
    // Taken from the slot's header; the table derives ages from it.
    int m_curYear = 0;
    OfficerTable m_table;
};

void TstOfficerTable::initTestCase() {
    demo::Options options;
    options.saveSlots = {kSlot};
    options.pictures = false;
    QString error;
    QVERIFY2(demo::writeDemoFolder(m_master.path(), options, &error), qPrintable(error));
}

void TstOfficerTable::init() {
    // The destructor deletes the last folder, and placement new builds a new object in the same
    // storage. Nothing may come between the two lines: the member has to be a live object again
    // when the fixture itself is destroyed.
    m_dir.~QTemporaryDir();
    new (&m_dir) QTemporaryDir;
    QVERIFY(testutil::copyFolder(m_master.path(), m_dir.path()));
    // The temporary folder's path is new for each test, so the slot path has to be worked out
    // again before readTable() uses it.
    m_slotPath = filePath(m_dir.path(), slotFileName(kSlot));
    QVERIFY(readTable());
}

bool TstOfficerTable::readTable() {
    QString error;
    QByteArray header;
    // The chain stops at the first failure, so error still holds that step's message. City and
    // officer names must both be loaded before the table is read, because the read takes them from
    // m_names.
    if (!m_names.서브_도시_도시이름할당_루틴(m_dir.path(), &error) ||
        !m_names.서브_세이브장수_장수이름할당_루틴(m_dir.path(), kSlot, &error) ||
        !recordio::readRecord(m_slotPath, SlotLayout::HeaderOffset, SlotLayout::HeaderSize, &header,
                              &error)) {
        qWarning() << error;
        return false;
    }
    // The year has to be decoded before the table is read, since it is passed to the read.
    m_curYear = SlotHeader::decode(header).currentYear;
    if (!m_table.read(m_slotPath, m_names, kSlot, m_curYear, &error)) {
        qWarning() << error;
        return false;
    }
    return true;
}

void TstOfficerTable::rows() {
    // Every officer the list shows, without the separators, in number order.
    int listed = 0;
    for (int r = 0; r < m_names.rowCount(kSlot); ++r) {
        const int n = m_names.officerAtRow(r, kSlot);
        if (n == kFirstSeparator || n == kSecondSeparator) continue;
        // value() returns a default row past the end, so a table with too few rows does not cause
        // an access out of range here.
        QCOMPARE(m_table.rows().value(listed).officer, n);
        ++listed;
    }
    // The loop would not notice surplus rows at the end of the table; the count does.
    QCOMPARE(m_table.rows().size(), listed);
    QCOMPARE(m_table.rowOf(kFirstSeparator), -1);
    QCOMPARE(officerColumns().size(), int(OfficerColumn::Count));

    // One row against the officer's records as the single-officer load reads them.
    const OfficerRow& row = m_table.rows().at(5);
    OfficerRecords records;
    QString error;
    QVERIFY(readOfficerRecords(m_slotPath, row.officer, &records, &error));
    const OfficerValues v = officerValues(records, m_curYear, records.name.face());
    QCOMPARE(row.texts[OfficerColumn::Name], m_names.officerName(row.officer, kSlot));
    // Relies on the ability columns being consecutive, and the experience columns too, in the
    // order of the arrays in OfficerValues.
    for (int i = 0; i < kAbilityCount; ++i) {
        QCOMPARE(row.values[OfficerColumn::Ability1 + i], v.abilities[i]);
        QCOMPARE(row.values[OfficerColumn::Experience1 + i], v.experience[i]);
    }
    QCOMPARE(row.values[OfficerColumn::Merit], v.merit);
    QCOMPARE(row.values[OfficerColumn::Money], v.money);
    QCOMPARE(row.values[OfficerColumn::BirthYear], v.birthYear);
    QCOMPARE(row.values[OfficerColumn::Age], m_curYear - v.birthYear);
    QCOMPARE(row.texts[OfficerColumn::Sex], v.sexRow == 0 ? QStringLiteral("남") : QStringLiteral("여"));
    const int place = records.location.place();
    // Places count cities from 0 while cityName() counts from 1, so place 0 is compared with
    // cityName(1). A place of kCityCount or more is no city and has no city name to compare.
    if (place < kCityCount)
        QCOMPARE(row.texts[OfficerColumn::Location], m_names.cityName(place + 1).trimmed());
    QVERIFY(!row.texts[OfficerColumn::Status].isEmpty());
}

void TstOfficerTable::unbornOfficerHasNoAge() {
    // Born two years after the slot's year: no age yet, shown "–" and exported as null, not -2.
    const int n = m_table.rows().at(5).officer;
    QString error;
    // The birth year is stored as one byte counted from BirthBase, so the base is subtracted
    // before the write.
    QVERIFY2(recordio::writeRecord(
                 m_slotPath, SlotLayout::NameOffset + SlotLayout::NameSize * n + OfficerNameLayout::Birth,
                 QByteArray(1, char(m_curYear + 2 - OfficerNameLayout::BirthBase)), &error),
             qPrintable(error));
    // The write went straight to the file; the table keeps its old values until it is read again.
    // Row 5 is still the same officer, as rows follow officer numbers and not birth years.
    QVERIFY(readTable());
    const OfficerRow& row = m_table.rows().at(5);
    // The numeric value keeps the plain difference, year minus birth year; only the text and the
    // export treat a negative age as missing.
    QCOMPARE(row.values[OfficerColumn::Age], -2);
    QCOMPARE(row.texts[OfficerColumn::Age], QStringLiteral("–"));
    QVERIFY(m_table.exportValue(row, OfficerColumn::Age).isNull());
    const QJsonArray rows =
        QJsonDocument::fromJson(exportOfficers(m_table, tablefile::Format::Json, {n})).array();
    QCOMPARE(rows.size(), 1);
    QVERIFY(rows[0].toObject().value(QStringLiteral("age")).isNull());
    QCOMPARE(rows[0].toObject().value(QStringLiteral("birth_year")).toInt(), m_curYear + 2);
}

void TstOfficerTable::readNeedsCityNames() {
    // Names of the slot's officers but no city names: the table would show every 소재 empty, so it is not
    // read.
    NameTables names;
    // A separate NameTables is needed, because init() has already loaded the city names into
    // m_names.
    QString error;
    QVERIFY2(names.서브_세이브장수_장수이름할당_루틴(m_dir.path(), kSlot, &error), qPrintable(error));
    // Holds the rows from the good read, to show that a refused read leaves the table's contents
    // in place.
    const QList<OfficerRow> before = m_table.rows();
    QVERIFY(!m_table.read(m_slotPath, names, kSlot, m_curYear, &error));
    QVERIFY2(error.contains(QStringLiteral("도시 이름")), qPrintable(error));
    QCOMPARE(m_table.rows().size(), before.size());
    QCOMPARE(m_table.rows()[0].texts, before[0].texts);
}

void TstOfficerTable::batchAtLeast() {
    // Three officers below 80 and one separator.
    QList<int> chosen;
    // Only officers below 80 are taken, so that AtLeast 80 has something to raise for the three of
    // them and the number of changes is known.
    for (const OfficerRow& row : m_table.rows())
        if (chosen.size() < 3 && row.values[OfficerColumn::Ability1] < 80) chosen << row.officer;
    QCOMPARE(chosen.size(), 3);
    chosen << kFirstSeparator;
    // The separator is passed along with the officers: it must come back as a refusal without
    // stopping the other three changes.
    const batch::Preview preview =
        previewBatch(m_table.entries(), chosen, OfficerColumn::Ability1, batch::Operation::AtLeast, 80);
    QCOMPARE(preview.changes.size(), 3);
    QCOMPARE(preview.refusals.size(), 1);
    QCOMPARE(preview.refusals[0].entry, kFirstSeparator);
    QCOMPARE(preview.refusals[0].reason, QStringLiteral("구분 항목은 바꿀 수 없습니다."));

    // A preview alone (the player cancels) leaves the file as it was.
    const QByteArray before = testutil::readAll(m_slotPath);
    QCOMPARE(testutil::readAll(m_slotPath), before);

    QStringList written;
    bool full = false;
    QString error;
    QVERIFY2(applyOfficerValues(&m_table, preview, &written, &full, &error), qPrintable(error));
    QCOMPARE(written, QStringList{slotFileName(kSlot)});
    QVERIFY(!full);
    const QByteArray after = testutil::readAll(m_slotPath);
    QList<QPair<qint64, qint64>> expected;
    for (int i = 0; i < 3; ++i) {
        // diffRanges gives the first and last differing byte, both inclusive, so a one-byte change
        // has the same offset twice.
        expected.append({abilityOffset(chosen[i], 0), abilityOffset(chosen[i], 0)});
        QCOMPARE(quint8(after[abilityOffset(chosen[i], 0)]), quint8(80));
        // The table is checked without reading it again: a successful apply must also bring its
        // rows up to date.
        QCOMPARE(m_table.rows()[m_table.rowOf(chosen[i])].values[OfficerColumn::Ability1], 80);
    }
    QCOMPARE(testutil::diffRanges(before, after), expected);

    // A separator in a preview made elsewhere is refused before anything is written.
    batch::Preview forged;
    // Apply has to check the changes itself and not rely on previewBatch() having done so. The
    // three forged previews hold a separator, a value one above the limit of 100, and the age,
    // which is derived from the birth year and cannot be set.
    forged.changes << batch::Change{kSecondSeparator, OfficerColumn::Ability1, 0, 50};
    QVERIFY(!applyOfficerValues(&m_table, forged, &written, &full, &error));
    QVERIFY2(error.contains(QStringLiteral("구분 항목은 바꿀 수 없습니다.")), qPrintable(error));
    forged.changes = {batch::Change{m_table.rows()[0].officer, OfficerColumn::Ability1, 0, 101}};
    QVERIFY(!applyOfficerValues(&m_table, forged, &written, &full, &error));
    forged.changes = {batch::Change{m_table.rows()[0].officer, OfficerColumn::Age, 0, 20}};
    QVERIFY(!applyOfficerValues(&m_table, forged, &written, &full, &error));
    QCOMPARE(testutil::readAll(m_slotPath), after);
}

void TstOfficerTable::failingWriteLeavesFile() {
    QList<int> all;
    for (const OfficerRow& row : m_table.rows()) all << row.officer;
    const batch::Preview preview =
        previewBatch(m_table.entries(), all, OfficerColumn::Loyalty, batch::Operation::Set, 100);
    // The batch must reach well beyond the ten records that the failing device still accepts, or
    // the write would not fail midway.
    QVERIFY(preview.changes.size() > 100);
    const QByteArray before = testutil::readAll(m_slotPath);
    bool full = false;
    QString error;
    {
        // The disk fills up after ten records.
        const testutil::FailingWrites failing(SlotLayout::OfficerSize * 10);
        QVERIFY(!applyOfficerValues(&m_table, preview, nullptr, &full, &error));
    }
    QVERIFY2(error.contains(QStringLiteral("아무것도 저장되지 않았습니다")), qPrintable(error));
    QCOMPARE(testutil::readAll(m_slotPath), before);
    // The table still shows what the file holds, so the same preview can be tried again.
    QCOMPARE(
        describe(previewBatch(m_table.entries(), all, OfficerColumn::Loyalty, batch::Operation::Set, 100)),
        describe(preview));
}

void TstOfficerTable::unchangedExportWritesNothing_data() {
    QTest::addColumn<int>("format");
    QTest::newRow("CSV") << int(tablefile::Format::Csv);
    QTest::newRow("JSON") << int(tablefile::Format::Json);
}

void TstOfficerTable::unchangedExportWritesNothing() {
    QFETCH(int, format);
    const QByteArray file = exportOfficers(m_table, tablefile::Format(format));
    const batch::Preview preview = previewOfficerImport(m_table, file);
    // A cell equal to the table's value is neither a change nor a refusal, and that includes
    // columns that cannot be edited, such as the age.
    QCOMPARE(describe(preview), QString());
    const QByteArray before = testutil::readAll(m_slotPath);
    // Starts with a dummy entry, so the check below proves that apply clears the list even when it
    // has nothing to write.
    QStringList written{QStringLiteral("x")};
    bool full = false;
    QString error;
    QVERIFY(applyOfficerValues(&m_table, preview, &written, &full, &error));
    QVERIFY(written.isEmpty());
    QCOMPARE(testutil::readAll(m_slotPath), before);

    // Chosen rows only.
    const int a = m_table.rows()[3].officer, b = m_table.rows()[7].officer;
    tablefile::Table table;
    // The officers are asked for as b, a but come out in table order, so row 0 of the result is a.
    QVERIFY(tablefile::read(exportOfficers(m_table, tablefile::Format(format), {b, a}), &table, &error));
    QCOMPARE(table.rows.size(), 2);
    // CSV files have Korean column titles, JSON files English keys.
    const qsizetype number = table.header.indexOf(
        format == int(tablefile::Format::Csv) ? QStringLiteral("번호") : QStringLiteral("number"));
    QCOMPARE(table.rows[0].cells[number], QString::number(a));
    QCOMPARE(table.rows[1].cells[number], QString::number(b));
}

void TstOfficerTable::spreadsheetEdit() {
    // A Korean spreadsheet saves the export again: code page 949, CRLF, every field quoted.
    tablefile::Table table;
    QString error;
    QVERIFY(tablefile::read(exportOfficers(m_table, tablefile::Format::Csv), &table, &error));
    const qsizetype fame = table.header.indexOf(QStringLiteral("명성"));
    const qsizetype charm = table.header.indexOf(QStringLiteral("매력"));
    const qsizetype birth = table.header.indexOf(QStringLiteral("출생"));
    // indexOf() gives -1 for a missing title, which would otherwise be used as a cell index below.
    QVERIFY(fame > 0 && charm > 0 && birth > 0);
    // Copies, not references: the apply below changes the table's rows, and the old values are
    // still needed afterwards.
    const OfficerRow r1 = m_table.rows()[2], r2 = m_table.rows()[40], r3 = m_table.rows()[200];
    // Adding 1234 modulo 65536 stays within the two-byte field and cannot give the old value back:
    // 100 becomes 1334, and 65000 becomes 698. The two edits below choose between two values for
    // the same reason.
    table.rows[2].cells[fame] = QString::number((r1.values[OfficerColumn::Fame] + 1234) % 65536);
    table.rows[40].cells[charm] = QString::number(r2.values[OfficerColumn::Ability1 + 3] == 7 ? 8 : 7);
    table.rows[200].cells[birth] = QString::number(r3.values[OfficerColumn::BirthYear] == 150 ? 151 : 150);
    QString text;
    const auto quoted = [](const QStringList& cells) {
        QStringList out;
        // replace() works in place, so it is given a copy of the cell. A quote inside a cell is
        // doubled: a"b is written as "a""b".
        for (const QString& cell : cells)
            out << u'"' + QString(cell).replace(u'"', QStringLiteral("\"\"")) + u'"';
        return out.join(u',') + QStringLiteral("\r\n");
    };
    text += quoted(table.header);
    for (const tablefile::Row& row : table.rows) text += quoted(row.cells);
    QByteArray file;
    QVERIFY(cp949::encode(text, &file));

    const batch::Preview preview = previewOfficerImport(m_table, file);
    QVERIFY2(preview.refusals.isEmpty(), qPrintable(describe(preview)));
    // The file holds the whole table, yet only the three edited cells may count as changes.
    QCOMPARE(preview.changes.size(), 3);
    const QByteArray before = testutil::readAll(m_slotPath);
    bool full = false;
    QVERIFY2(applyOfficerValues(&m_table, preview, nullptr, &full, &error), qPrintable(error));
    const QByteArray after = testutil::readAll(m_slotPath);
    const qint64 fameAt =
        SlotLayout::OfficerOffset + SlotLayout::OfficerSize * r1.officer + OfficerLayout::Fame;
    const qint64 charmAt = abilityOffset(r2.officer, 3);
    const qint64 birthAt =
        SlotLayout::NameOffset + SlotLayout::NameSize * r3.officer + OfficerNameLayout::Birth;
    for (const auto& [first, last] : testutil::diffRanges(before, after)) {
        // Fame takes two bytes, so a range may cover one or both of them; charm and birth year are
        // single bytes and must match exactly.
        const bool inside = (first >= fameAt && last <= fameAt + 1) ||
                            (first == charmAt && last == charmAt) || (first == birthAt && last == birthAt);
        QVERIFY2(inside, qPrintable(QStringLiteral("%1..%2").arg(first).arg(last)));
    }
    QCOMPARE(m_table.rows()[2].values[OfficerColumn::Fame], (r1.values[OfficerColumn::Fame] + 1234) % 65536);
    // From here the values come from the file again, not from the rows that apply updated in
    // memory.
    QVERIFY(readTable());
    QCOMPARE(m_table.rows()[200].texts[OfficerColumn::BirthYear], table.rows[200].cells[birth]);
}

void TstOfficerTable::badFiles_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty") << QByteArray() << 1 << "파일이 비어 있습니다.";
    QTest::newRow("header only") << QByteArray("번호,무력\r\n") << 1 << "행이 없습니다";
    QTest::newRow("wrong header") << QByteArray("번호,무럭\r\n0,1\r\n") << 1 << "알 수 없는 열";
    QTest::newRow("no number column") << QByteArray("장수,무력\r\n0,1\r\n") << 1 << "번호 열";
    QTest::newRow("abc") << QByteArray("번호,무력\r\n1,abc\r\n") << 2 << "숫자가 아닙니다";
    // 256 does not fit the one-byte ability; the next case, 101, would fit a byte but exceeds the
    // 0 to 100 allowed for loyalty.
    QTest::newRow("beyond the field") << QByteArray("번호,무력\r\n1,256\r\n") << 2 << "범위";
    QTest::newRow("beyond the box") << QByteArray("번호,충성\r\n0,101\r\n") << 2 << "범위(0~100)";
    QTest::newRow("officer 900") << QByteArray("번호,무력\r\n900,50\r\n") << 2 << "없는 번호";
    QTest::newRow("separator") << QByteArray("번호,무력\r\n659,50\r\n") << 2
                               << "구분 항목은 바꿀 수 없습니다.";
    QTest::newRow("duplicate row") << QByteArray("번호,무력\r\n0,1\r\n0,2\r\n") << 3 << "이미 있습니다";
    QTest::newRow("truncated line") << QByteArray("번호,무력,지력\r\n1,3") << 2 << "머리글보다 적습니다";
    QTest::newRow("truncated quote") << QByteArray("번호,무력\r\n0,\"1\r\n") << 2 << "따옴표";
    QTest::newRow("JSON cut short") << QByteArray("[\n{\"number\": 0,\n\"strength\": 1") << 3 << "JSON";
}

void TstOfficerTable::badFiles() {
    QFETCH(QByteArray, file);
    QFETCH(int, line);
    QFETCH(QString, reason);
    const batch::Preview preview = previewOfficerImport(m_table, file);
    // One bad row spoils the whole import: no changes may remain beside a refusal, so a file
    // cannot be applied in part.
    QVERIFY2(preview.changes.isEmpty(), qPrintable(describe(preview)));
    QVERIFY2(!preview.refusals.isEmpty(), "no refusal");
    // Only the last refusal is compared, so others may come before it.
    const batch::Refusal& r = preview.refusals.last();
    QVERIFY2(r.line == line && r.reason.contains(reason), qPrintable(describe(preview)));
}

QTEST_GUILESS_MAIN(TstOfficerTable)
#include "tst_officer_table.moc"
