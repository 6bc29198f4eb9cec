/*
 * Builds a scenario file, a system save and a slot save in memory, writes them to a temporary
 * folder and checks the name tables loaded from them. The composing rules and the byte decoder are
 * tested on their own, the decoder against the general code page 949 converter. The loading tests
 * each fill a fresh NameTables and look up names, faces and row numbers by column: 0 for the
 * scenario, the slot number for a save. The folder and the three byte images are made once and
 * shared, so a test that alters a file has to put it back.
 */
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include "common/test_util.h"
#include "gamefiles/cp949.h"
#include "gamefiles/name_tables.h"
#include "gamefiles/sections.h"

using namespace gamefiles;

namespace {
// The result is padded with spaces to the width, so empty text gives a field of spaces. putName()
// relies on it being exactly 4 bytes long.
QByteArray field(const QString& text, int width = 4) {
    QByteArray bytes;
    cp949::encodeField(text, width, &bytes);
    return bytes;
}

// Writes the name parts and face into a record whose fields lie at `fields`.
void putName(QByteArray& file, qint64 offset, const NameLayout::NameFields& fields, const QString& a,
             const QString& b, const QString& c, qint16 face) {
    // Each replace() swaps 4 bytes for 4, which keeps the file's size and the offsets of later
    // records as they were.
    file.replace(offset + fields.이름1, 4, field(a));
    file.replace(offset + fields.이름2, 4, field(b));
    file.replace(offset + fields.이름3, 4, field(c));
    qToLittleEndian<qint16>(face, file.data() + offset + fields.face);
}

// The bytes are neither NUL nor space, so areas that a test leaves unset do not pass for empty
// fields.
QByteArray filler(qint64 size) {
    return QByteArray(size, '\x11');
}

// The field decoded through the code-page tables, as many units as it has.
QString tableDecoded(QByteArrayView bytes) {
    // decodeField() returns the number of units it wrote, and that count bounds the string, so no
    // terminator is needed. The fields tested here have at most 4 bytes.
    char16_t units[64];
    return QString::fromUtf16(units, cp949::decodeField(bytes, units, 64));
}
}  // namespace

// The byte images stay in memory next to the files so that a test can derive a shortened or
// changed copy and later restore the file from them.
class TstNameTables : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void compose_data();
    void compose();
    void nameOnly_data();
    void nameOnly();
    void partsDecodeAsTheConverterDoes_data();
    void partsDecodeAsTheConverterDoes();
    void randomRecordsDecodeAsTheConverterDoes();
    void cityNamesKeepTheirSpaces();
    void scenarioColumn();
    void slotColumnIsCompacted();
    void slotColumnRebuildClearsRemovedNames();
    void missingOrShortFilesLeaveTablesAlone();
    void renameAndLookupsOutsideTheTable();

private:
    QTemporaryDir m_dir;
    QByteArray m_scenario, m_system, m_slot;
    QString path(const QString& name) const { return m_dir.filePath(name); }
};

void TstNameTables::initTestCase() {
    // Scenario: every original officer gets a name except 5, whose parts are NUL bytes.
    m_scenario = filler(ScenarioLayout::MinimumSize);
    // Cities count from 1 but their records from 0, hence c - 1. The name takes 12 bytes from the
    // record's third byte.
    for (int c = 1; c <= 50; ++c) {
        const qint64 at = ScenarioLayout::CityNameOffset + ScenarioLayout::CityNameSize * (c - 1);
        m_scenario.replace(at + 2, 12,
                           field(c == 1 ? QStringLiteral("낙양") : QStringLiteral("도시%1").arg(c), 12));
    }
    // The officers share one name and differ in their face, n + 100, so a record read for the
    // wrong officer shows up through the face.
    for (int n = 0; n < 658; ++n) {
        const qint64 at = ScenarioLayout::OriginalOfficerOffset + ScenarioLayout::OriginalOfficerSize * n;
        putName(m_scenario, at, NameLayout::Original, QStringLiteral("조"), QStringLiteral("조"),
                QStringLiteral("맹덕"), qint16(n + 100));
    }
    const qint64 five = ScenarioLayout::OriginalOfficerOffset + ScenarioLayout::OriginalOfficerSize * 5;
    // Runs after the loop, which has already named officer 5; its face, 105, stays in the record.
    for (int offset : {2, 18, 34}) m_scenario.replace(five + offset, 4, QByteArray(4, '\0'));
    QVERIFY(testutil::writeAll(path(QStringLiteral("D_sce.t8")), m_scenario));

    // System save: custom officers 660 and 662 named, 661 empty (spaces), the rest empty.
    m_system = filler(SystemSaveLayout::MinimumSize);
    // Blanks the 100 custom records before two of them are named, because the filler bytes would
    // otherwise stand in the name parts. Record i belongs to officer 660 + i, so 662 is at 24 +
    // 148 * 2 = 320.
    for (int i = 0; i < 100; ++i)
        putName(m_system, 24 + 148 * i, NameLayout::Custom, QString(), QString(), QString(), 0);
    putName(m_system, 24, NameLayout::Custom, QStringLiteral("신"), QStringLiteral("장수"), QString(), 7);
    putName(m_system, 24 + 148 * 2, NameLayout::Custom, QStringLiteral("제갈"), QStringLiteral("량"),
            QStringLiteral("공명"), 9);
    QVERIFY(testutil::writeAll(path(QStringLiteral("SVD_SYS.SAV")), m_system));

    // Slot 3: officers 0, 1, 657, 660 and 823 named; 658/659 hold noise that must be ignored.
    m_slot = filler(SlotLayout::MinimumSize);
    // Again blank first, so that an officer has a name just where the next loop gives him one.
    for (int n = 0; n < 824; ++n)
        putName(m_slot, SlotLayout::NameOffset + 60 * n, NameLayout::Custom, QString(), QString(), QString(),
                0);
    // The face equals the officer number. Officer 658 gets a plausible name here and 659 stays
    // blank; both must come out as the same placeholder.
    for (int n : {0, 1, 657, 658, 660, 823})
        putName(m_slot, SlotLayout::NameOffset + 60 * n, NameLayout::Custom, QStringLiteral("유"),
                QStringLiteral("비"), QStringLiteral("현덕"), qint16(n));
    // Slot numbers start at 1 and file numbers at 0, so slot 3 is read from file 02.
    QVERIFY(testutil::writeAll(path(QStringLiteral("svd_02.sav")), m_slot));
}

// Two characters of each part count. The first two parts are joined without spaces, and the third
// follows after one space if it has text.
void TstNameTables::compose_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("c");
    QTest::addColumn<QString>("name");
    QTest::newRow("full") << "제갈"
                          << "공명"
                          << "공명"
                          << "제갈공명 공명";
    QTest::newRow("courtesy of spaces") << "제갈"
                                        << "근  "
                                        << "    "
                                        << "제갈근";
    // A third part that begins with a space is joined without the separator: the result is 유비덕,
    // not 유비 덕.
    QTest::newRow("courtesy starting with space") << "유  "
                                                  << "비  "
                                                  << " 덕 "
                                                  << "유비덕";
    QTest::newRow("one and two syllables") << "조  "
                                           << "자룡"
                                           << "    "
                                           << "조자룡";
    QTest::newRow("only first two characters used") << "ABCD"
                                                    << "EFGH"
                                                    << "IJKL"
                                                    << "ABEF IJ";
    // NUL characters must vanish like spaces; otherwise a record of zero bytes would yield a name
    // that looks empty but is not.
    QTest::newRow("all nul") << QString(4, QChar(0)) << QString(4, QChar(0)) << QString(4, QChar(0)) << "";
    QTest::newRow("all spaces") << "    "
                                << "    "
                                << "    "
                                << "";
}

void TstNameTables::compose() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, c);
    QFETCH(QString, name);
    QCOMPARE(함수_장수이름_조합_루틴(a, b, c), name);
}

// The result is what stands before the separating space. Counted from 1, a space at position 3, 5
// or 7 ends the name, while one at 2 or 8 is passed over and the text comes back whole.
void TstNameTables::nameOnly_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("result");
    QTest::newRow("four syllables and courtesy") << "제갈공명 공명"
                                                 << "제갈공명";
    QTest::newRow("two syllables") << "조조 맹덕"
                                   << "조조";
    QTest::newRow("space at position 7") << "ABCDEF G"
                                         << "ABCDEF";
    QTest::newRow("no space") << "조자룡"
                              << "조자룡";
    QTest::newRow("space only at position 8") << "ABCDEFG H"
                                              << "ABCDEFG H";
    QTest::newRow("space at position 2 is not looked at") << "A BCD"
                                                          << "A BCD";
}

void TstNameTables::nameOnly() {
    QFETCH(QString, name);
    QFETCH(QString, result);
    QCOMPARE(함수_장수이름만찾기_루틴(name), result);
}

void TstNameTables::partsDecodeAsTheConverterDoes_data() {
    // Name parts as the game's files may hold them, and the byte sequences on which a table of byte pairs
    // goes wrong when it does not follow the converter exactly.
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("two syllables") << QByteArray("\xC1\xB6\xC1\xB6");
    QTest::newRow("syllable and spaces") << QByteArray("\xC1\xB6  ");
    QTest::newRow("nul bytes") << QByteArray(4, '\0');
    QTest::newRow("spaces") << QByteArray("    ");
    QTest::newRow("extended hangul, second byte below 0x80") << QByteArray("\x81\x41\xB0\x5A");
    QTest::newRow("lone lead byte at the end") << QByteArray("\xC1\xB6 \xC1");
    QTest::newRow("lead byte then space") << QByteArray("\xC1   ");
    // The length is given because the array would otherwise end at the NUL after one byte.
    QTest::newRow("lead byte then nul") << QByteArray("\xC1\0\xC1\xB6", 4);
    // The literal is split because a hex escape takes in all the hex digits that follow, so 0AB
    // would become part of it.
    QTest::newRow("lead byte then digit") << QByteArray(
        "\xB0"
        "0AB");
    QTest::newRow("pair that is no character") << QByteArray("\xA2\xE8\xA1\x5B");
    QTest::newRow("user-defined area") << QByteArray("\xC9\xA1\xFE\xFE");
    QTest::newRow("0x80 before a lead byte") << QByteArray("\x80\xB0\x41\x41");
    QTest::newRow("0xFF before a pair") << QByteArray("\xFF\xB0\xA1 ");
    QTest::newRow("lead bytes only") << QByteArray("\xB0\xB0\xB0\xB0");
    QTest::newRow("control characters") << QByteArray("\x01\x1F\x7F\x0A");
    // There is no second byte to pair with, and the decoder must not look for one behind the
    // field.
    QTest::newRow("one byte, a lead") << QByteArray("\xB0");
    QTest::newRow("empty") << QByteArray();
}

void TstNameTables::partsDecodeAsTheConverterDoes() {
    QFETCH(QByteArray, bytes);
    const QString expected = cp949::decode(bytes);
    QCOMPARE(tableDecoded(bytes), expected);
    // The limit counts UTF-16 units, not bytes. The buffer has room for just two, the number
    // composing uses of a part, and a field that decodes to fewer units must give the same shorter
    // text.
    char16_t two[2];
    QCOMPARE(QStringView(two, cp949::decodeField(bytes, two, 2)), QStringView(expected).left(2));
}

void TstNameTables::randomRecordsDecodeAsTheConverterDoes() {
    // Random name records, half of their bytes drawn from the lead-byte range and from spaces and NULs: every
    // part decodes, and every record composes, as the converter and the composing routine make it.
    QRandomGenerator random(949);
    // A quarter of the bytes come from 0x81 to 0xFE (the upper bound is exclusive), a quarter are
    // a space or a NUL, and the rest can be anything.
    const auto byte = [&] {
        switch (random.bounded(4)) {
            case 0:
                return char(random.bounded(0x81, 0xFF));
            case 1:
                return random.bounded(2) ? ' ' : '\0';
            default:
                return char(random.bounded(256));
        }
    };
    for (int i = 0; i < 50000; ++i) {
        QByteArray record(SlotLayout::NameSize, '\0');
        for (int f : {NameLayout::Custom.이름1, NameLayout::Custom.이름2, NameLayout::Custom.이름3})
            for (int b = 0; b < NameLayout::NamePartWidth; ++b) record[f + b] = byte();
        // The reference path: the general converter decodes the part, and its text goes to the
        // composing routine.
        const auto part = [&](int offset) { return cp949::decode(QByteArrayView(record).sliced(offset, 4)); };
        for (int f : {NameLayout::Custom.이름1, NameLayout::Custom.이름2, NameLayout::Custom.이름3})
            QCOMPARE(tableDecoded(QByteArrayView(record).sliced(f, 4)), part(f));
        // composeRecordName() takes the raw record, so it is held against the result of decoding
        // and composing in separate steps.
        QCOMPARE(composeRecordName(record, NameLayout::Custom),
                 함수_장수이름_조합_루틴(part(NameLayout::Custom.이름1), part(NameLayout::Custom.이름2),
                                         part(NameLayout::Custom.이름3)));
    }
}

void TstNameTables::cityNamesKeepTheirSpaces() {
    NameTables tables;
    QString error;
    QVERIFY2(tables.서브_도시_도시이름할당_루틴(m_dir.path(), &error), qPrintable(error));
    // Names keep the full field width: 낙양 is 4 bytes, so 8 spaces follow. City 50 sits at table
    // index 49, and a city number past the last gives an empty text.
    QCOMPARE(tables.cityName(1), QStringLiteral("낙양        "));
    QCOMPARE(tables.CityNameTable[49], QStringLiteral("도시50      "));
    QCOMPARE(tables.cityName(51), QString());
}

// Column 0 joins two files: officers 0 to 657 come from the scenario and those from 660 up from
// the system save. Between them 658 and 659 are given a placeholder name and face 0.
void TstNameTables::scenarioColumn() {
    NameTables tables;
    QString error;
    QVERIFY2(tables.서브_장수_장수이름할당_루틴(m_dir.path(), &error), qPrintable(error));
    QCOMPARE(tables.장수이름가져오기(0), QStringLiteral("조조 맹덕"));
    QCOMPARE(tables.officerFace(657, 0), qint16(757));
    QCOMPARE(tables.장수이름가져오기(5), QString());
    // An original officer gets his row entry even without a name, unlike the empty custom officer
    // 661 below.
    QCOMPARE(tables.OfficerRowMap[5][0], qint16(5));
    QCOMPARE(tables.장수이름가져오기(658), QStringLiteral("========="));
    QCOMPARE(tables.officerFace(659, 0), qint16(0));
    QCOMPARE(tables.장수이름가져오기(660), QStringLiteral("신장수"));
    QCOMPARE(tables.officerFace(660, 0), qint16(7));
    QCOMPARE(tables.장수이름가져오기(661), QString());
    QCOMPARE(tables.OfficerRowMap[661][0], qint16(0));  // an empty custom officer leaves its entry alone
    QCOMPARE(tables.장수이름가져오기(662), QStringLiteral("제갈량 공명"));
    QCOMPARE(tables.OfficerRowMap[662][0], qint16(662));
}

void TstNameTables::slotColumnIsCompacted() {
    NameTables tables;
    QString error;
    QVERIFY2(tables.서브_세이브장수_장수이름할당_루틴(m_dir.path(), 3, &error), qPrintable(error));
    // Rows are handed out in officer order to those with a name and to the two placeholders, so
    // officer 657 is in row 2. Row and officer numbers agree in the scenario column but not here.
    const QList<int> expected{0, 1, 657, 658, 659, 660, 823};
    QCOMPARE(tables.rowCount(3), expected.size());
    for (int r = 0; r < expected.size(); ++r) QCOMPARE(tables.officerAtRow(r, 3), expected[r]);
    // The name and face that the file holds for 658 are ignored.
    QCOMPARE(tables.officerName(658, 3), QStringLiteral("========="));
    QCOMPARE(tables.officerFace(658, 3), qint16(0));
    QCOMPARE(tables.officerName(823, 3), QStringLiteral("유비 현덕"));
    QCOMPARE(tables.officerFace(823, 3), qint16(823));
    QCOMPARE(tables.officerName(2, 3), QString());
}

void TstNameTables::slotColumnRebuildClearsRemovedNames() {
    NameTables tables;
    QString error;
    // The same tables object is loaded twice on purpose: a fresh one would have nothing left over
    // to clear.
    QVERIFY(tables.서브_세이브장수_장수이름할당_루틴(m_dir.path(), 3, &error));
    QByteArray changed = m_slot;
    // The record loses its name but has face 5. An officer without a name must show face 0,
    // neither this value nor the earlier one.
    putName(changed, SlotLayout::NameOffset + 60 * 1, NameLayout::Custom, QString(), QString(), QString(), 5);
    const QString file = path(QStringLiteral("svd_02.sav"));
    QVERIFY(testutil::writeAll(file, changed));
    QVERIFY(tables.서브_세이브장수_장수이름할당_루틴(m_dir.path(), 3, &error));
    // Restored ahead of the comparisons, since a failing QCOMPARE leaves the function at once and
    // the folder is shared.
    QVERIFY(testutil::writeAll(file, m_slot));
    QCOMPARE(tables.officerName(1, 3), QString());
    QCOMPARE(tables.officerFace(1, 3), qint16(0));
    QCOMPARE(tables.rowCount(3), 6);
    // With officer 1 gone the later ones move up a row, and 823 goes from row 6 to row 5. Readers
    // have to stop at rowCount(), because row 6 still names him.
    QCOMPARE(tables.officerAtRow(1, 3), 657);
    QCOMPARE(tables.officerAtRow(6, 3), 823);  // rows behind the last keep their old numbers
}

void TstNameTables::missingOrShortFilesLeaveTablesAlone() {
    QTemporaryDir other;
    // 9000 bytes reach past the city names but not to the end of the officers, so one loader must
    // fail and the other succeed on the same file.
    QVERIFY(testutil::writeAll(other.filePath(QStringLiteral("D_sce.t8")), m_scenario.left(9000)));
    NameTables tables;
    // A name set beforehand shows whether a failed load has touched the table.
    tables.setOfficerName(0, 0, QStringLiteral("그대로"), 3);
    QString error;
    QVERIFY(!tables.서브_장수_장수이름할당_루틴(other.path(), &error));
    QVERIFY(error.contains(QStringLiteral("D_sce.t8")));
    QCOMPARE(tables.장수이름가져오기(0), QStringLiteral("그대로"));
    QVERIFY(tables.서브_도시_도시이름할당_루틴(other.path(), &error));  // the city section still fits
    QVERIFY(!tables.서브_세이브장수_장수이름할당_루틴(other.path(), 1, &error));
    // The message names the file that was looked for, here 00 for slot 1.
    QVERIFY(error.contains(QStringLiteral("svd_00.sav")));
}

void TstNameTables::renameAndLookupsOutsideTheTable() {
    NameTables tables;
    // A value unlike the officer's own number, to show that renaming sets the name and the face
    // but leaves the row entry alone.
    tables.OfficerRowMap[700][0] = 5;
    tables.장수구조_이름바꾸기(QStringLiteral("새장수"), 700, 845);
    QCOMPARE(tables.장수이름가져오기(700), QStringLiteral("새장수"));
    QCOMPARE(tables.officerFace(700, 0), qint16(845));
    QCOMPARE(tables.OfficerRowMap[700][0], qint16(5));
    // Officer 823 is the last. Lookups outside the table answer with an empty text or -1 instead
    // of reading past the arrays.
    QCOMPARE(tables.장수이름가져오기(824), QString());
    QCOMPARE(tables.장수이름가져오기(-1), QString());
    QCOMPARE(tables.officerAtRow(900, 1), -1);
}

QTEST_GUILESS_MAIN(TstNameTables)
#include "tst_name_tables.moc"
