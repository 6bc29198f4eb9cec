// The officer and city table windows' 내보내기 and 가져오기 over a save that holds values beyond what the
// fields let a player type (the game stores them): the whole table exported, one value and one name edited
// in the file, imported by the window's buttons. Exactly the edited value is written; the edited name, a
// column the import never changes, is listed as "바꾸지 않는 칸"; the same file imported again writes
// nothing.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include "app/main_window.h"
#include "city/city_record.h"
#include "city/city_table.h"
#include "common/panel_fixture.h"
#include "common/preview_answer.h"
#include "common/test_util.h"
#include "gamefiles/sections.h"
#include "gamefiles/settings_file.h"
#include "gamefiles/table_file.h"
#include "officer/officer_record.h"
#include "officer/officer_table.h"
#include "widgets/table_window.h"

using namespace gamefiles;
using namespace testutil;

namespace {
// One table window, what the save holds beyond the fields' ranges, and the cells the test edits.
struct Table {
    QString panelButton, tableButton, window;
    QString numberKey, valueKey, nameKey;  // the JSON keys; CSV headers are found through the columns
    QList<batch::Column> columns;
    int valueEntry, nameEntry;  // whose value and whose name the file changes
};

Table officerTable() {
    return {QStringLiteral("장수편집버튼"),
            QStringLiteral("장수일람_버튼"),
            QStringLiteral("장수일람"),
            QStringLiteral("number"),
            QStringLiteral("strength"),
            QStringLiteral("name"),
            officer::officerColumns(),
            20,
            21};
}

Table cityTable() {
    return {QStringLiteral("도시편집버튼"),
            QStringLiteral("도시일람_버튼"),
            QStringLiteral("도시일람"),
            QStringLiteral("number"),
            QStringLiteral("gold"),
            QStringLiteral("name"),
            city::cityColumns(),
            9,
            10};
}

qint64 officerOffset(int n) {
    return SlotLayout::OfficerOffset + SlotLayout::OfficerSize * n;
}
qint64 cityOffset(int c) {
    return SlotLayout::CityOffset + SlotLayout::CitySize * (c - 1);
}

// Values the game stores and the fields' ranges exclude: 소지금 20000 (the table takes up to 10000),
// 무력 200, 병사 1901973831 and 금 99999999 (up to 9999999).
void storeBeyondTheRanges(QByteArray* slot) {
    for (const int n : {12, 40})
        qToLittleEndian<qint16>(20000, slot->data() + officerOffset(n) + officer::OfficerLayout::Money);
    (*slot)[officerOffset(41) + officer::OfficerLayout::Abilities] = char(200);
    qToLittleEndian<quint32>(1901973831u, slot->data() + cityOffset(5) + city::CityLayout::Soldiers);
    qToLittleEndian<quint32>(99999999u, slot->data() + cityOffset(6) + city::CityLayout::Gold);
}

int columnOfKey(const Table& table, const QString& key) {
    for (int c = 0; c < table.columns.size(); ++c)
        if (table.columns[c].key == key) return c;
    return -1;
}

// The exported file with the value of valueEntry set to value and the name of nameEntry to name, in the
// file's own format.
QByteArray edited(const QByteArray& exported, const Table& table, int value, const QString& name,
                  int* oldValue) {
    if (tablefile::detectFormat(exported) == tablefile::Format::Json) {
        QJsonArray rows = QJsonDocument::fromJson(exported).array();
        for (qsizetype i = 0; i < rows.size(); ++i) {
            QJsonObject row = rows[i].toObject();
            const int entry = row.value(table.numberKey).toInt();
            if (entry == table.valueEntry) {
                *oldValue = row.value(table.valueKey).toInt();
                row.insert(table.valueKey, value);
            }
            if (entry == table.nameEntry) row.insert(table.nameKey, name);
            rows[i] = row;
        }
        return QJsonDocument(rows).toJson();
    }
    tablefile::Table csv;
    QString error;
    if (!tablefile::readCsv(exported, &csv, &error)) return {};
    const qsizetype number = csv.header.indexOf(table.columns[columnOfKey(table, table.numberKey)].header);
    const qsizetype valueCell = csv.header.indexOf(table.columns[columnOfKey(table, table.valueKey)].header);
    const qsizetype nameCell = csv.header.indexOf(table.columns[columnOfKey(table, table.nameKey)].header);
    QList<QVariantList> rows;
    for (tablefile::Row& row : csv.rows) {
        const int entry = row.cells[number].toInt();
        if (entry == table.valueEntry) {
            *oldValue = row.cells[valueCell].toInt();
            row.cells[valueCell] = QString::number(value);
        }
        if (entry == table.nameEntry) row.cells[nameCell] = name;
        QVariantList cells;
        for (const QString& cell : row.cells) cells << cell;
        rows << cells;
    }
    return tablefile::writeCsv(csv.header, rows);
}
}  // namespace

class TstTableImports : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void wholeExportImportedWithOneCellEdited_data();
    void wholeExportImportedWithOneCellEdited();

private:
    PanelFixture m_game;
};

void TstTableImports::initTestCase() {
    QString error;
    QVERIFY2(m_game.writeMaster({1}, &error), qPrintable(error));
}

void TstTableImports::cleanup() {
    widgets::setTableFileHook({});
    m_game.closeWindow();
}

void TstTableImports::wholeExportImportedWithOneCellEdited_data() {
    QTest::addColumn<bool>("cities");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("officers, CSV") << false << QStringLiteral("officers.csv");
    QTest::newRow("officers, JSON") << false << QStringLiteral("officers.json");
    QTest::newRow("cities, CSV") << true << QStringLiteral("cities.csv");
    QTest::newRow("cities, JSON") << true << QStringLiteral("cities.json");
}

void TstTableImports::wholeExportImportedWithOneCellEdited() {
    QFETCH(bool, cities);
    QFETCH(QString, fileName);
    const Table table = cities ? cityTable() : officerTable();
    QFile::remove(settingsfile::optionsPath());
    QVERIFY(m_game.freshCopy());
    const QString slot = m_game.filePath(QStringLiteral("svd_00.sav"));
    QByteArray bytes = readAll(slot);
    storeBeyondTheRanges(&bytes);
    QVERIFY(writeAll(slot, bytes));
    m_game.openWindow(FolderCopy::Current);
    m_game.openSlot(1);
    m_game.clickButton(table.panelButton);
    m_game.clickButton(table.tableButton);
    QVERIFY(QTest::qWaitForWindowExposed(m_game.child(table.window)));

    QTemporaryDir files;
    const QString path = files.filePath(fileName);
    widgets::setTableFileHook([&path](bool, const QString&) { return path; });
    m_game.clickButton(table.window + QStringLiteral("_내보내기_버튼"));
    int old = -1;
    const int value = 77;
    const QByteArray file = edited(readAll(path), table, value, QStringLiteral("다른이름"), &old);
    QVERIFY(old >= 0 && old != value);
    QVERIFY(writeAll(path, file));
    m_game.messages.clear();

    const QByteArray before = readAll(slot);
    {
        PreviewAnswer preview(QStringLiteral("적용"));
        m_game.clickButton(table.window + QStringLiteral("_가져오기_버튼"));
        QVERIFY(preview.shown());
        QVERIFY(preview.offeredApply());
        QVERIFY2(preview.summary().startsWith(QStringLiteral("바뀔 값 1개, 거부 0건, 바꾸지 않는 칸 1개")),
                 qPrintable(preview.summary()));
        QCOMPARE(preview.lines().size(), 2);
        QVERIFY2(preview.lines()[0].endsWith(QStringLiteral("%1 → %2").arg(old).arg(value)),
                 qPrintable(preview.lines()[0]));
        QVERIFY2(preview.lines()[1].startsWith(QStringLiteral("바꾸지 않는 칸")) &&
                     preview.lines()[1].contains(QStringLiteral("이름: \"다른이름\"")),
                 qPrintable(preview.lines()[1]));
    }
    QByteArray expected = before;
    if (cities)
        qToLittleEndian<quint32>(quint32(value),
                                 expected.data() + cityOffset(table.valueEntry) + city::CityLayout::Gold);
    else
        expected[officerOffset(table.valueEntry) + officer::OfficerLayout::Abilities] = char(value);
    const QByteArray after = readAll(slot);
    QCOMPARE(diffRanges(before, after), diffRanges(before, expected));
    QCOMPARE(after, expected);
    QVERIFY2(m_game.messages.isEmpty(), qPrintable(m_game.messages.join(u'\n')));

    // The same file again: the value is the file's now, so nothing is written; the name is still listed.
    PreviewAnswer again(QStringLiteral("닫기"));
    m_game.clickButton(table.window + QStringLiteral("_가져오기_버튼"));
    QVERIFY(again.shown());
    QVERIFY(!again.offeredApply());
    QVERIFY2(again.summary().contains(QStringLiteral("바꾸지 않는 칸 1개")) &&
                 again.summary().contains(QStringLiteral("저장하지 않았습니다")),
             qPrintable(again.summary()));
    QCOMPARE(again.lines().size(), 1);
    QCOMPARE(readAll(slot), expected);
}

QTEST_MAIN(TstTableImports)
#include "tst_table_imports.moc"
