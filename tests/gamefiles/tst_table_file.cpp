// CSV and JSON tables: the quoting rules, line ends, encodings and line numbers of the reader, and the
// writer's output read back.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "gamefiles/cp949.h"
#include "gamefiles/table_file.h"

using namespace gamefiles;

using namespace tablefile;

// Qt Test runs a slot once for each row that the slot of the same name with _data added, and
// QFETCH picks up that row's columns by name and type. A column renamed or retyped in one place
// must be changed in the other.
class TstTableFile : public QObject {
    Q_OBJECT
private slots:
    void csv_data();
    void csv();
    void badFiles_data();
    void badFiles();
    void encodings_data();
    void encodings();
    void writtenCsvReadsBack();
    void json();
    void jsonAsQtWritesIt_data();
    void jsonAsQtWritesIt();
    void jsonTextEscaped_data();
    void jsonTextEscaped();
};

using Rows = QList<QStringList>;
// addColumn() and QFETCH identify a column's type through its meta type.
Q_DECLARE_METATYPE(Rows)

void TstTableFile::csv_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("header");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QList<int>>("lines");
    QTest::newRow("plain, LF") << QByteArray("a,b\n1,2\n3,4\n") << QStringList{"a", "b"}
                               << Rows{{"1", "2"}, {"3", "4"}} << QList<int>{2, 3};
    QTest::newRow("CRLF, no last line end") << QByteArray("a,b\r\n1,2\r\n3,4") << QStringList{"a", "b"}
                                            << Rows{{"1", "2"}, {"3", "4"}} << QList<int>{2, 3};
    QTest::newRow("quoted fields") << QByteArray("\"a\",\"b\"\r\n\"1\",\"2\"\r\n") << QStringList{"a", "b"}
                                   << Rows{{"1", "2"}} << QList<int>{2};
    QTest::newRow("comma, quote and line break inside quotes")
        << QByteArray("a,b\n\"x,y\",\"say \"\"hi\"\"\"\n\"two\nlines\",z\n4,5\n") << QStringList{"a", "b"}
        << Rows{{"x,y", "say \"hi\""}, {"two\nlines", "z"}, {"4", "5"}} << QList<int>{2, 3, 5};
    // A line of bare commas is a row of empty cells and must not be skipped as a blank line.
    QTest::newRow("empty fields") << QByteArray("a,b,c\n,,\n1,,\n") << QStringList{"a", "b", "c"}
                                  << Rows{{"", "", ""}, {"1", "", ""}} << QList<int>{2, 3};
    QTest::newRow("blank lines skipped, lines still counted")
        << QByteArray("a\r\n\r\n1\r\n\r\n2\r\n") << QStringList{"a"} << Rows{{"1"}, {"2"}}
        << QList<int>{3, 5};
    // The reader neither pads nor cuts CSV rows to the header's width, so code that uses them has
    // to check the number of cells before indexing.
    QTest::newRow("short and long rows kept as they are")
        << QByteArray("a,b\n1\n1,2,3\n") << QStringList{"a", "b"} << Rows{{"1"}, {"1", "2", "3"}}
        << QList<int>{2, 3};
    QTest::newRow("header names trimmed")
        << QByteArray(" a , b\n1,2\n") << QStringList{"a", "b"} << Rows{{"1", "2"}} << QList<int>{2};
    // A header without rows reads successfully, unlike a file with no content at all, which
    // badFiles() expects to fail.
    QTest::newRow("header only") << QByteArray("a,b\r\n") << QStringList{"a", "b"} << Rows{} << QList<int>{};
}

void TstTableFile::csv() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, header);
    QFETCH(Rows, rows);
    QFETCH(QList<int>, lines);
    Table table;
    QString error;
    QVERIFY2(read(bytes, &table, &error), qPrintable(error));
    QCOMPARE(table.header, header);
    // A failed QCOMPARE leaves the function, so the loop below never indexes past a shorter
    // result. The expected rows and lines must be equally long in the test data.
    QCOMPARE(table.rows.size(), rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        QCOMPARE(table.rows[r].cells, rows[r]);
        QCOMPARE(table.rows[r].line, lines[r]);
    }
}

void TstTableFile::badFiles_data() {
    QTest::addColumn<QByteArray>("bytes");
    // A fragment of the message, enough to tell which check refused the file and, where given, at
    // which line or row.
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("파일이 비어 있습니다.");
    QTest::newRow("only blank lines") << QByteArray("\r\n\n") << QStringLiteral("파일이 비어 있습니다.");
    QTest::newRow("truncated inside quotes")
        << QByteArray("a,b\n1,2\n3,\"unfinished\n") << QStringLiteral("3번째 줄: 따옴표가 닫히지 않은");
    // read() gets no file name, so it has to tell JSON from CSV by the bytes. Even a truncated
    // array must be reported as bad JSON and not be read as a one-line CSV.
    QTest::newRow("JSON that does not parse")
        << QByteArray("[{\"no\": 1,") << QStringLiteral("JSON을 읽을 수");
    QTest::newRow("JSON object, not array") << QByteArray("{\"no\": 1}") << QStringLiteral("배열이어야");
    // JSON rows are counted from 1 in messages, so the stray 3 after the first object is row 2.
    QTest::newRow("JSON row not an object") << QByteArray("[{\"no\": 1}, 3]") << QStringLiteral("2번째 행");
    QTest::newRow("JSON empty array") << QByteArray("[]") << QStringLiteral("파일이 비어 있습니다.");
}

void TstTableFile::badFiles() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    Table table;
    QString error;
    QVERIFY(!read(bytes, &table, &error));
    QVERIFY2(error.contains(reason), qPrintable(error));
}

void TstTableFile::encodings_data() {
    QTest::addColumn<QByteArray>("bytes");
    const QString text = QStringLiteral("이름,무력\r\n조운,98\r\n");
    QByteArray korean;
    QVERIFY(cp949::encode(text, &korean));
    QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    QTest::newRow("UTF-8 without mark") << text.toUtf8();
    QTest::newRow("code page 949") << korean;
}

void TstTableFile::encodings() {
    QFETCH(QByteArray, bytes);
    Table table;
    QString error;
    QVERIFY2(read(bytes, &table, &error), qPrintable(error));
    // This also shows that the byte order mark is dropped: left in place, it would become part of
    // the first column's name.
    QCOMPARE(table.header, (QStringList{QStringLiteral("이름"), QStringLiteral("무력")}));
    // value(0) gives an empty row if none was read, so the test then fails with a comparison
    // instead of an index out of range.
    QCOMPARE(table.rows.value(0).cells, (QStringList{QStringLiteral("조운"), QStringLiteral("98")}));
}

void TstTableFile::writtenCsvReadsBack() {
    // The second name contains a comma, so the header needs quoting just as the cells do.
    const QStringList header{QStringLiteral("번호"), QStringLiteral("이름, 자"), QStringLiteral("무력")};
    const QList<QVariantList> rows{{3, QStringLiteral("관우 \"운장\""), 98}, {7, QStringLiteral("a\nb"), 0}};
    const QByteArray bytes = writeCsv(header, rows);
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    // The line end before the 3 belongs to the header row. Numbers stay without quotes, while the
    // name is quoted because it contains quotes, which are doubled.
    QVERIFY(bytes.contains("\r\n3,\"관우 \"\"운장\"\"\",98\r\n"));
    Table table;
    QString error;
    QVERIFY2(read(bytes, &table, &error), qPrintable(error));
    QCOMPARE(table.header, header);
    QCOMPARE(table.rows.size(), 2);
    QCOMPARE(table.rows[0].cells,
             (QStringList{QStringLiteral("3"), QStringLiteral("관우 \"운장\""), QStringLiteral("98")}));
    // The line break inside the cell comes back as a bare LF, although the rows themselves end in
    // CRLF.
    QCOMPARE(table.rows[1].cells,
             (QStringList{QStringLiteral("7"), QStringLiteral("a\nb"), QStringLiteral("0")}));
}

void TstTableFile::json() {
    const QByteArray bytes = writeJson({QStringLiteral("no"), QStringLiteral("name"), QStringLiteral("mu")},
                                       {{3, QStringLiteral("관우"), 98}, {7, QStringLiteral("조운"), 0}});
    // Numbers are numbers, text is text.
    QVERIFY(bytes.contains("\"mu\": 98"));
    QVERIFY(bytes.contains("\"name\": \"관우\""));
    Table table;
    QString error;
    QVERIFY2(read(bytes, &table, &error), qPrintable(error));
    QCOMPARE(table.rows.size(), 2);
    // Cells are looked up by column name, so the test does not depend on the order in which the
    // reader lists the keys.
    const qsizetype mu = table.header.indexOf(QStringLiteral("mu"));
    QVERIFY(mu >= 0);
    QCOMPARE(table.rows[0].cells[mu], QStringLiteral("98"));
    // For JSON, line holds the number of the object in the array, not a line of the text: the
    // second object gives 2 however the file is indented.
    QCOMPARE(table.rows[1].line, 2);
    // A value that is not a number or text keeps its JSON form, so it can be refused with its row.
    QVERIFY(read("[{\"no\": 1, \"mu\": true, \"x\": 1.5}]", &table, &error));
    // The table still held two rows from the previous read(), so finding the new value in row 0
    // shows that read() replaces old contents and does not append.
    QCOMPARE(table.rows[0].cells[table.header.indexOf(QStringLiteral("mu"))], QStringLiteral("true"));
    QCOMPARE(table.rows[0].cells[table.header.indexOf(QStringLiteral("x"))], QStringLiteral("1.5"));
    // null, what an export writes for no force or no owner, reads as an empty cell, like a missing key.
    QVERIFY(read("[{\"no\": 1, \"force\": null}, {\"no\": 2}]", &table, &error));
    QCOMPARE(table.rows[0].cells[table.header.indexOf(QStringLiteral("force"))], QString());
    // The second object lacks the key but still has a cell for it: JSON rows are filled up to the
    // header, unlike short CSV rows.
    QCOMPARE(table.rows[1].cells[table.header.indexOf(QStringLiteral("force"))], QString());
    // Numbers beyond what a 64-bit integer holds (found by fuzzing: converting them was undefined) keep
    // their exact form and are no whole number; the largest whole numbers still read as digits.
    QVERIFY(read("[{\"no\": 4.26e40, \"mu\": -4.96667e110, \"x\": 1000000000000000000}]", &table, &error));
    // Seventeen significant digits are enough to restore any double exactly.
    QCOMPARE(table.rows[0].cells[table.header.indexOf(QStringLiteral("no"))],
             QString::number(4.26e40, 'g', 17));
    QCOMPARE(table.rows[0].cells[table.header.indexOf(QStringLiteral("mu"))],
             QString::number(-4.96667e110, 'g', 17));
    // 10^18 is below the 64-bit limit of about 9.22 * 10^18. Formatted like the two numbers above
    // it would turn into 1e+18.
    QCOMPARE(table.rows[0].cells[table.header.indexOf(QStringLiteral("x"))],
             QStringLiteral("1000000000000000000"));
}

void TstTableFile::jsonAsQtWritesIt_data() {
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QList<QVariantList>>("rows");
    // Deliberately not in alphabetical order: QJsonObject sorts its keys, so the writer has to put
    // b first and number last to match.
    const QStringList keys{QStringLiteral("number"), QStringLiteral("name"), QStringLiteral("charm"),
                           QStringLiteral("b")};
    QTest::newRow("no rows") << keys << QList<QVariantList>{};
    // An empty QString is still a valid QVariant and becomes "" in the file; null is kept for a
    // QVariant without a value.
    QTest::newRow("numbers and Hangul")
        << keys
        << QList<QVariantList>{{0, QStringLiteral("조조 맹덕"), -32768, 2147483647}, {1, QString(), 0, 5}};
    // JSON requires escapes for the quote, the backslash and characters below 0x20. The slash and
    // 0x7f lie outside that set and show whether the writer escapes more than Qt does.
    QTest::newRow("escapes") << keys
                             << QList<QVariantList>{{1, QStringLiteral("a\"b\\c/d\b\f\n\r\t"),
                                                     QString(QChar(0x01)) + QChar(0x1f) + QChar(0x7f), 1}};
    // The emoji is two QChars but one character in UTF-8. A lone surrogate has no UTF-8 form, so
    // the writer must put the same substitute in its place as Qt does.
    QTest::newRow("beyond the basic plane, lone surrogates")
        << keys
        << QList<QVariantList>{
               {1, QStringLiteral("😀 \u00e9 \u20ac"), QString(QChar(0xd800)) + u'x', QString(QChar(0xdc00))}};
    // A short row yields an object with just the keys it has cells for, and an empty row an object
    // without keys.
    QTest::newRow("short and empty rows") << keys << QList<QVariantList>{{1, QStringLiteral("x")}, {}};
    // The second insert() overwrites the first, so the object is left with a single "a" holding 2.
    QTest::newRow("repeated key") << QStringList{QStringLiteral("a"), QStringLiteral("a")}
                                  << QList<QVariantList>{{1, 2}};
    // Just int becomes a JSON number. The qint64, the double and the bool are written as the texts
    // "5", "1.5" and "true".
    QTest::newRow("other types as text, no value as null")
        << keys << QList<QVariantList>{{qint64(5), 1.5, QVariant(), true}};
}

// The writer's bytes are exactly those of QJsonDocument, which the table windows wrote before.
void TstTableFile::jsonAsQtWritesIt() {
    QFETCH(QStringList, keys);
    QFETCH(QList<QVariantList>, rows);
    QJsonArray array;
    for (const QVariantList& row : rows) {
        QJsonObject object;
        // Stops at the shorter of keys and row, so missing cells leave their keys out instead of
        // adding null.
        for (qsizetype c = 0; c < keys.size() && c < row.size(); ++c)
            object.insert(keys[c], !row[c].isValid()                   ? QJsonValue(QJsonValue::Null)
                                   : row[c].typeId() == QMetaType::Int ? QJsonValue(row[c].toInt())
                                                                       : QJsonValue(row[c].toString()));
        array.append(object);
    }
    // The comparison is byte for byte, so indentation, spacing and the final line end count too.
    QCOMPARE(writeJson(keys, rows), QJsonDocument(array).toJson(QJsonDocument::Indented));
}

void TstTableFile::jsonTextEscaped_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("quote and backslash") << QStringLiteral("관우 \"운장\" C:\\x");
    QTest::newRow("line breaks and tab") << QStringLiteral("a\r\nb\tc");
    QTest::newRow("control characters")
        << QStringLiteral("a") + QChar(1) + QChar(0x1f) + QChar(8) + QChar(12);
    QTest::newRow("empty") << QString();
}

void TstTableFile::jsonTextEscaped() {
    // Whatever a cell holds, a JSON reader gets it back exactly, and numbers stay numbers.
    QFETCH(QString, text);
    const QByteArray bytes =
        writeJson({QStringLiteral("number"), QStringLiteral("name")}, {{-5, text}, {7, text}});
    QJsonParseError error;
    // Parsed by Qt and not by read(), so an error that the writer and the reader share cannot
    // cancel itself out.
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    QVERIFY2(!document.isNull(), qPrintable(error.errorString()));
    // Numbers are compared as JSON numbers: a -5 written in quotes would not match.
    const QJsonArray expected{QJsonObject{{QStringLiteral("number"), -5}, {QStringLiteral("name"), text}},
                              QJsonObject{{QStringLiteral("number"), 7}, {QStringLiteral("name"), text}}};
    QCOMPARE(document.array(), expected);
}

QTEST_GUILESS_MAIN(TstTableFile)
#include "tst_table_file.moc"
