// The city table on a demo save: the 50 rows, a batch written as one save that changes exactly the chosen
// fields, the population's steps of 100, and an edited export.
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <algorithm>

#include "city/city_table.h"
#include "common/fail_device.h"
#include "common/test_util.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/name_tables.h"
#include "tools/demo_folder.h"

using namespace gamefiles;

using namespace city;

namespace {
// The demo folder, the officer names, the file path and the table read all take this slot number,
// so they work on the same save.
constexpr int kSlot = 1;
}

// The demo folder is written once into m_master and copied into m_dir before each test. The batch
// and the import write only to the copy, so no test sees the bytes another one wrote. m_table is a
// single object for the whole run and holds the current copy only because init() reads it again.
class TstCityTable : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void rows();
    void batch();
    void import_data();
    void import();

private:
    QTemporaryDir m_master, m_dir;
    QString m_slotPath;
    NameTables m_names;
    CityTable m_table;
};

void TstCityTable::initTestCase() {
    demo::Options options;
    options.saveSlots = {kSlot};
    options.pictures = false;
    QString error;
    QVERIFY2(demo::writeDemoFolder(m_master.path(), options, &error), qPrintable(error));
    QVERIFY2(m_names.서브_도시_도시이름할당_루틴(m_master.path(), &error), qPrintable(error));
    QVERIFY2(m_names.서브_세이브장수_장수이름할당_루틴(m_master.path(), kSlot, &error), qPrintable(error));
}

void TstCityTable::init() {
    // The old directory object is destroyed and a new one built in the same storage, which gives
    // the test an empty folder under a new path. The two statements belong together: m_dir must
    // hold a live object again before anything uses it or the test class is destroyed.
    m_dir.~QTemporaryDir();
    new (&m_dir) QTemporaryDir;
    QVERIFY(testutil::copyFolder(m_master.path(), m_dir.path()));
    m_slotPath = gamefolder::filePath(m_dir.path(), gamefolder::slotFileName(kSlot));
    QString error;
    QVERIFY2(m_table.read(m_slotPath, m_names, kSlot, &error), qPrintable(error));
}

void TstCityTable::rows() {
    QCOMPARE(m_table.rows().size(), kCityCount);
    for (int c = 1; c <= kCityCount; ++c) {
        // Cities count from 1 and rows from 0, so city 50 is rows()[49].
        const CityRow& row = m_table.rows()[c - 1];
        QCOMPARE(row.city, c);
        QCOMPARE(row.texts[CityColumn::Name], m_names.cityName(c).trimmed());
        const CityRecord& r = m_table.record(c);
        QCOMPARE(row.values[CityColumn::Gold], int(r.dword(CityLayout::Gold)));
        // The record holds the population in hundreds: a stored word of 1234 is shown as 123400.
        QCOMPARE(row.values[CityColumn::Population], int(r.word(CityLayout::Population)) * 100);
        // Development values are words of two bytes, so the fifth one, four columns after the
        // first, lies 8 bytes into the block.
        QCOMPARE(row.values[CityColumn::Development1 + 4], int(r.word(CityLayout::Development + 8)));
        // The force by its code and ruler, as the city panel's force box names it.
        const int code = row.values[CityColumn::Force];
        if (code == kNeutral)
            QCOMPARE(row.texts[CityColumn::ForceName], QStringLiteral("중립"));
        else
            QVERIFY2(row.texts[CityColumn::ForceName].startsWith(QStringLiteral("%1 · ").arg(code)),
                     qPrintable(row.texts[CityColumn::ForceName]));
    }
    // The demo save's forces have rulers: at least one row names one.
    QVERIFY(std::any_of(m_table.rows().cbegin(), m_table.rows().cend(), [](const CityRow& row) {
        // Both conditions are needed. A neutral row has no "군주 없음" either and would pass the first
        // one alone, but it has no " · ".
        return !row.texts[CityColumn::ForceName].contains(QStringLiteral("군주 없음")) &&
               row.texts[CityColumn::ForceName].contains(QStringLiteral(" · "));
    }));
}

void TstCityTable::batch() {
    const QList<int> chosen{2, 17, 50};
    const batch::Preview preview =
        previewBatch(m_table.entries(), chosen, CityColumn::Gold, batch::Operation::Set, 1234567);
    QCOMPARE(preview.changes.size(), 3);
    // Beyond the panel's limit: refused for every city, nothing to write.
    QCOMPARE(previewBatch(m_table.entries(), chosen, CityColumn::Gold, batch::Operation::Set, 10000000)
                 .refusals.size(),
             3);
    const QByteArray before = testutil::readAll(m_slotPath);
    QString error;
    {
        // The guard lives only in this block, so the apply after it can write normally.
        const testutil::FailingWrites failing(SlotLayout::CitySize);
        QVERIFY(!applyCityValues(&m_table, preview, nullptr, &error));
    }
    // A failed apply must leave the slot file byte for byte as it was, with no city written in
    // part.
    QCOMPARE(testutil::readAll(m_slotPath), before);

    QStringList written;
    // The same preview is applied again, which also shows that the failure did not spoil the table
    // or the preview.
    QVERIFY2(applyCityValues(&m_table, preview, &written, &error), qPrintable(error));
    QCOMPARE(written, QStringList{gamefolder::slotFileName(kSlot)});
    const QByteArray after = testutil::readAll(m_slotPath);
    // The ranges include their last byte. The gold field covers offsets +0 to +3, so a range
    // inside it starts at +0 or later and ends before +4.
    for (const auto& [first, last] : testutil::diffRanges(before, after)) {
        bool inside = false;
        for (const int c : chosen)
            inside = inside || (first >= cityOffset(c) + CityLayout::Gold &&
                                last < cityOffset(c) + CityLayout::Gold + 4);
        QVERIFY2(inside, qPrintable(QStringLiteral("%1..%2").arg(first).arg(last)));
    }
    for (const int c : chosen) {
        // The value is checked in the raw file bytes and in the table's rows, which have to follow
        // the write without another read().
        QCOMPARE(qFromLittleEndian<quint32>(after.constData() + cityOffset(c) + CityLayout::Gold), 1234567u);
        QCOMPARE(m_table.rows()[c - 1].values[CityColumn::Gold], 1234567);
    }
}

void TstCityTable::import_data() {
    QTest::addColumn<int>("format");
    QTest::newRow("CSV") << int(tablefile::Format::Csv);
    QTest::newRow("JSON") << int(tablefile::Format::Json);
}

void TstCityTable::import() {
    QFETCH(int, format);
    const QByteArray file = exportCities(m_table, tablefile::Format(format));
    // An export that nobody edited must come back with no change and no refusal, in either format.
    QVERIFY(previewCityImport(m_table, file).isEmpty());
    QVERIFY(previewCityImport(m_table, file).refusals.isEmpty());

    // The population of city 5 as typed in a spreadsheet: rounded to its steps of 100 (halves to even).
    tablefile::Table table;
    QString error;
    // Only city 5 is exported, so rows[0] below is that city.
    QVERIFY(tablefile::read(exportCities(m_table, tablefile::Format(format), {5}), &table, &error));
    const qsizetype population = table.header.indexOf(
        format == int(tablefile::Format::Csv) ? QStringLiteral("인구") : QStringLiteral("population"));
    // indexOf() gives -1 for a missing heading, which would then index outside the cells.
    QVERIFY(population > 0);
    table.rows[0].cells[population] = QStringLiteral("123450");
    const batch::Preview preview = previewImport(m_table.entries(), table);
    QCOMPARE(preview.changes.size(), 1);
    // 123450 is 1234.5 hundreds, exactly halfway. The even neighbour is 1234, so the new value is
    // 123400 and not 123500.
    QCOMPARE(preview.changes[0].newValue, 123400);
    const QByteArray before = testutil::readAll(m_slotPath);
    QVERIFY2(applyCityValues(&m_table, preview, nullptr, &error), qPrintable(error));
    const QByteArray after = testutil::readAll(m_slotPath);
    const qint64 at = cityOffset(5) + CityLayout::Population;
    // The population is one word, so only the bytes at +0 and +1 may differ.
    for (const auto& [first, last] : testutil::diffRanges(before, after))
        QVERIFY(first >= at && last <= at + 1);
    QCOMPARE(qFromLittleEndian<quint16>(after.constData() + at), quint16(1234));
}

// No window is made here, so a QCoreApplication is enough and the test needs no display.
QTEST_GUILESS_MAIN(TstCityTable)
#include "tst_city_table.moc"
