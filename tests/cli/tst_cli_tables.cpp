// The tables as the command line writes and reads them, on the demo game folder run in-process: every JSON
// output checked against its schema file (docs/schemas), which says one type per key (numbers as numbers,
// no force and no owner as null); and an import of a whole-table export of a save holding values beyond
// the fields' ranges, which writes exactly the edited cell and names the cells it does not change.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include "cli/cli.h"
#include "common/cli_run.h"
#include "common/json_schema.h"
#include "common/test_util.h"
#include "gamefiles/backup.h"
#include "gamefiles/sections.h"
#include "gamefiles/table_file.h"
#include "officer/officer_record.h"
#include "tools/demo_folder.h"

using namespace gamefiles;
using namespace testutil;

namespace {
QJsonObject schema(const QString& name) {
    QFile file(QStringLiteral(":/schemas/%1.schema.json").arg(name));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

qint64 officerOffset(int n) {
    return SlotLayout::OfficerOffset + SlotLayout::OfficerSize * n;
}
}  // namespace

class TstCliTables : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void jsonOutputsMatchTheirSchemas_data();
    void jsonOutputsMatchTheirSchemas();
    void schemaRefusesOtherTypes_data();
    void schemaRefusesOtherTypes();
    void importOfWholeExportWritesOnlyTheEditedCell();
    void columnNamedTwiceWritesNothing();

private:
    int run(const QStringList& arguments);
    QString slotPath() const { return m_game.filePath(QStringLiteral("svd_00.sav")); }
    QTemporaryDir m_game;
    QTemporaryDir m_files;
    QTemporaryDir m_backups;
    QString m_out, m_err;
};

void TstCliTables::initTestCase() {
    demo::Options options;
    options.saveSlots = {1};
    QString error;
    QVERIFY2(demo::writeDemoFolder(m_game.path(), options, &error), qPrintable(error));
    backup::resetSession(m_backups.path());
    // Values the game stores beyond what the editor lets a player type: 소지금 20000, 무력 200.
    QByteArray slot = readAll(slotPath());
    for (const int n : {12, 40})
        qToLittleEndian<qint16>(20000, slot.data() + officerOffset(n) + officer::OfficerLayout::Money);
    slot[officerOffset(41) + officer::OfficerLayout::Abilities] = char(200);
    QVERIFY(writeAll(slotPath(), slot));
    for (const char* name : {"officers", "cities", "items", "custom-officers"})
        QVERIFY2(!schema(QString::fromLatin1(name)).isEmpty(), name);
}

int TstCliTables::run(const QStringList& arguments) {
    return testutil::runCli(m_game.path(), arguments, &m_out, &m_err);
}

void TstCliTables::jsonOutputsMatchTheirSchemas_data() {
    QTest::addColumn<QStringList>("arguments");  // FILE: the output file, else standard output
    QTest::addColumn<QString>("schemaName");
    QTest::addColumn<QString>("nullKey");  // a key that is null in some rows and a number in others
    QTest::newRow("officers export") << QStringList{"export", "--slot", "1", "--what", "officers", "FILE"}
                                     << "officers"
                                     << "force";
    QTest::newRow("officers listing")
        << QStringList{"officers", "--slot", "1", "--format", "json"} << "officers"
        << "force";
    QTest::newRow("cities export") << QStringList{"export", "--slot", "1", "--what", "cities", "FILE"}
                                   << "cities"
                                   << "force";
    QTest::newRow("cities listing") << QStringList{"cities", "--slot", "1", "--format", "json"} << "cities"
                                    << "force";
    QTest::newRow("items export with the owners of a save")
        << QStringList{"export", "--slot", "1", "--what", "items", "FILE"} << "items"
        << "owner";
    QTest::newRow("items listing with the owners of a save")
        << QStringList{"items", "--slot", "1", "--format", "json"} << "items"
        << "owner";
    QTest::newRow("items listing without a save") << QStringList{"items", "--format", "json"} << "items"
                                                  << "";
    QTest::newRow("custom officers") << QStringList{"custom-officers", "--format", "json"}
                                     << "custom-officers"
                                     << "";
}

void TstCliTables::jsonOutputsMatchTheirSchemas() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, schemaName);
    QFETCH(QString, nullKey);
    const QString path = m_files.filePath(QStringLiteral("out.json"));
    const bool toFile = arguments.contains(QStringLiteral("FILE"));
    arguments.replaceInStrings(QStringLiteral("FILE"), path);
    QCOMPARE(run(arguments), cli::kOk);
    const QByteArray bytes = toFile ? readAll(path) : m_out.toUtf8();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    QVERIFY2(!document.isNull(), qPrintable(error.errorString()));
    const QJsonArray rows = document.array();
    QVERIFY(!rows.isEmpty());
    const QStringList problems = schemaProblems(rows, schema(schemaName));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.mid(0, 10).join(u'\n')));
    if (nullKey.isEmpty()) return;
    // Both kinds of value occur, so the schema's type list is really put to the test.
    int nulls = 0, numbers = 0;
    for (const QJsonValue& row : rows) {
        nulls += row[nullKey].isNull();
        numbers += row[nullKey].isDouble();
    }
    QVERIFY2(nulls > 0 && numbers > 0,
             qPrintable(QStringLiteral("%1 null, %2 numbers").arg(nulls).arg(numbers)));
}

void TstCliTables::schemaRefusesOtherTypes_data() {
    // An officer row of the export with one key changed, against the officers' schema.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value");  // undefined: the key removed
    QTest::addColumn<QString>("problem");   // empty: valid
    QTest::newRow("no force as null") << "force" << QJsonValue(QJsonValue::Null) << "";
    QTest::newRow("no force as text (the old export)") << "force" << QJsonValue("없음") << "is not of type";
    QTest::newRow("force code as text") << "force" << QJsonValue("3") << "is not of type";
    QTest::newRow("fraction") << "strength" << QJsonValue(1.5) << "is not of type";
    QTest::newRow("money beyond the field") << "money" << QJsonValue(40000) << "above the maximum";
    QTest::newRow("negative money as stored") << "money" << QJsonValue(-5) << "";
    QTest::newRow("force name missing") << "force_name" << QJsonValue(QJsonValue::Undefined) << "is missing";
    QTest::newRow("sex outside its rows") << "sex" << QJsonValue("?") << "is none of";
    QTest::newRow("a key of no column") << "colour" << QJsonValue(1) << "is not allowed";
}

void TstCliTables::schemaRefusesOtherTypes() {
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    QFETCH(QString, problem);
    QCOMPARE(run({"officers", "--slot", "1", "--format", "json"}), cli::kOk);
    QJsonObject row = QJsonDocument::fromJson(m_out.toUtf8()).array().first().toObject();
    QVERIFY(schemaProblems(QJsonArray{row}, schema(QStringLiteral("officers"))).isEmpty());
    if (value.isUndefined())
        row.remove(key);
    else
        row.insert(key, value);
    const QStringList problems = schemaProblems(QJsonArray{row}, schema(QStringLiteral("officers")));
    if (problem.isEmpty()) {
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    } else {
        QCOMPARE(problems.size(), 1);
        QVERIFY2(problems.first().contains(problem), qPrintable(problems.first()));
    }
}

void TstCliTables::importOfWholeExportWritesOnlyTheEditedCell() {
    // The whole officer table exported as CSV, officer 20's 무력 and officer 21's name (a column the import
    // never changes) edited; officers 12, 40 and 41 hold values beyond the ranges and are left as they are.
    const QString path = m_files.filePath(QStringLiteral("officers.csv"));
    QCOMPARE(run({"export", "--slot", "1", "--what", "officers", path}), cli::kOk);
    tablefile::Table table;
    QString error;
    QVERIFY2(tablefile::readCsv(readAll(path), &table, &error), qPrintable(error));
    const qsizetype number = table.header.indexOf(QStringLiteral("번호"));
    const qsizetype strength = table.header.indexOf(QStringLiteral("무력"));
    const qsizetype name = table.header.indexOf(QStringLiteral("이름"));
    QVERIFY(number >= 0 && strength >= 0 && name >= 0);
    QList<QVariantList> rows;
    QString oldStrength, oldName;
    QString name20;
    for (tablefile::Row& row : table.rows) {
        if (row.cells[number] == QLatin1String("20")) {
            name20 = row.cells[name];
            oldStrength = row.cells[strength];
            row.cells[strength] =
                oldStrength == QLatin1String("77") ? QStringLiteral("78") : QStringLiteral("77");
        }
        if (row.cells[number] == QLatin1String("21")) {
            oldName = row.cells[name];
            row.cells[name] = QStringLiteral("다른이름");
        }
        QVariantList cells;
        for (const QString& cell : row.cells) cells << cell;
        rows << cells;
    }
    QVERIFY(!oldStrength.isEmpty() && !oldName.isEmpty());
    QVERIFY(writeAll(path, tablefile::writeCsv(table.header, rows)));
    const int value = oldStrength == QLatin1String("77") ? 78 : 77;

    const QByteArray before = readAll(slotPath());
    QCOMPARE(run({"import", "--slot", "1", path}), cli::kOk);
    // The change on standard output, as the table windows' preview names it; the rest on the error stream.
    QCOMPARE(m_out, QStringLiteral("20 %1 · 무력: %2 → %3\n").arg(name20.trimmed(), oldStrength).arg(value));
    const QString kept =
        QStringLiteral("바꾸지 않는 칸 · 23번째 줄 · 21 %1 · 이름: \"다른이름\" (그대로 \"%1\")\n")
            .arg(oldName);
    QVERIFY2(m_err.contains(kept), qPrintable(m_err));
    QVERIFY2(m_err.contains(QStringLiteral("저장했습니다: svd_00.sav (값 1개)")), qPrintable(m_err));
    QByteArray expected = before;
    expected[officerOffset(20) + officer::OfficerLayout::Abilities] = char(value);
    QCOMPARE(diffRanges(before, readAll(slotPath())), diffRanges(before, expected));

    // Again: nothing left to write, the name still named.
    QCOMPARE(run({"import", "--slot", "1", path}), cli::kOk);
    QVERIFY2(m_err.contains(QStringLiteral("바뀌는 값이 없습니다")), qPrintable(m_err));
    QVERIFY2(m_err.contains(kept), qPrintable(m_err));
    QVERIFY(m_out.isEmpty());
    QCOMPARE(readAll(slotPath()), expected);
}

void TstCliTables::columnNamedTwiceWritesNothing() {
    const QString path = m_files.filePath(QStringLiteral("twice.csv"));
    QVERIFY(writeAll(path, "번호,무력,strength\n20,5,6\n"));
    const QByteArray before = readAll(slotPath());
    QCOMPARE(run({"import", "--slot", "1", path}), cli::kFailed);
    QVERIFY2(m_err.contains(
                 QStringLiteral("거부 · 1번째 줄 · 무력: 열이 두 번 있습니다 (\"무력\", \"strength\").")),
             qPrintable(m_err));
    QVERIFY2(m_out.isEmpty(), qPrintable(m_out));
    QCOMPARE(readAll(slotPath()), before);
}

QTEST_GUILESS_MAIN(TstCliTables)
#include "tst_cli_tables.moc"
