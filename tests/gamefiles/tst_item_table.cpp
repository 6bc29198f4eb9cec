// The item table of the scenario file, checked byte for byte against a file built here: every record
// differs in every byte, so a field read from or written to the wrong place shows.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "common/test_util.h"
#include "gamefiles/cp949.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/item_table.h"

using namespace gamefiles;

using testutil::readAll;
using testutil::writeAll;

namespace {

// The layout, written out again from the game's numbers rather than taken from the code under test.
constexpr qint64 kTable = 3837, kRecord = 21, kScenarioSize = 9271 + 79 * 658;

// Meant for text the code page can hold: the result of encode is not looked at, so a refusal would
// not be reported here.
QByteArray encoded(const QString& text) {
    QByteArray bytes;
    cp949::encode(text, &bytes);
    return bytes;
}

// Record n: its number, a name with a NUL and then filler that is not spaces, and distinct field values.
QByteArray fixtureRecord(int n) {
    QByteArray record(kRecord, '\0');
    record[0] = char(n);
    // For record 57 this is four bytes of Hangul, two digits and the NUL, 7 bytes in all; the
    // filler then runs from 0x47 to 0x4C. Reading past the NUL would bring these letters into the
    // name.
    QByteArray name = encoded(QStringLiteral("보물%1").arg(n)) + '\0';
    while (name.size() < 13) name.append(char(0x40 + name.size()));
    record.replace(1, 13, name);
    // The remainders keep each value inside what its field allows, here kinds 0 to 11 and below
    // power 0 to 100, while neighbouring records still differ.
    record[14] = char(n % 12);
    // Every third record has no specialty, stored as 255; the others hold 0 to 25.
    record[15] = char(254 - n);
    record[16] = char(0x80 + n % 50);
    record[17] = char(n % 101);
    record[18] = char(n % 3 == 0 ? 255 : n % 26);
    record[19] = char(0xC0 + n % 40);
    record[20] = char(0xE0 + n % 20);
    return record;
}

QByteArray fixtureScenario() {
    QByteArray bytes(kScenarioSize, '\0');
    // The bytes around the table follow a pattern instead of being zero, so a write that strays
    // outside it shows. The table ends at 3837 + 21 * 255 = 9192, before the end of the file.
    for (qint64 i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 7 + 3);
    for (int n = 0; n < 255; ++n) bytes.replace(kTable + kRecord * n, kRecord, fixtureRecord(n));
    return bytes;
}

// The form a name has after saving: the text, one NUL if there is room, then the filler up to 13
// bytes. Twelve bytes of text get only the NUL, and thirteen get neither. Another filler stands
// for names that were not written this way.
QByteArray nameField(const QByteArray& text, char fill = ' ') {
    QByteArray field = text;
    if (field.size() < 13) field.append('\0');
    while (field.size() < 13) field.append(fill);
    return field;
}

}  // namespace

// Every test works on its own temporary folder holding one scenario file. m_scenario keeps the
// bytes that file started with, and tests that change the file on purpose change it first, so it
// can serve as the expected content afterwards.
class TstItemTable : public QObject {
    Q_OBJECT
private slots:
    void init();

    void readsEveryRecordWhole();
    void unchangedRecordsWriteBackTheSameBytes();
    void writesBackWhereRead();
    void writeRefusals_data();
    void writeRefusals();

    void storedName_data();
    void storedName();
    void setName_data();
    void setName();
    void undecodableNameKeptUnlessEdited();

    void kindsAndEffects_data();
    void kindsAndEffects();
    void specialtyRows_data();
    void specialtyRows();
    void settersRefuseOutOfRange();

private:
    QString scenarioPath() const { return QDir(m_dir->path()).filePath(QStringLiteral("d_SCE.T8")); }
    std::unique_ptr<QTemporaryDir> m_dir;
    QByteArray m_scenario;
};

void TstItemTable::init() {
    // Qt Test calls init() before each test function and each data row. Replacing the pointer
    // deletes the former folder, so no row sees what another one wrote.
    m_dir = std::make_unique<QTemporaryDir>();
    m_scenario = fixtureScenario();
    // The game spells the file in more than one way; the table is found whatever the case.
    QVERIFY(writeAll(scenarioPath(), m_scenario));
}

void TstItemTable::readsEveryRecordWhole() {
    std::vector<ItemRecord> table;
    QString error;
    QVERIFY2(readItemTable(m_dir->path(), &table, &error), qPrintable(error));
    QCOMPARE(int(table.size()), 255);
    for (int n = 0; n < 255; ++n) {
        // The position is the place in the table, kept apart from the item number in byte 0, which
        // a record may have wrong.
        QCOMPARE(table[n].position, n);
        QCOMPARE(table[n].bytes, m_scenario.mid(kTable + kRecord * n, kRecord));
    }
    // The remainders for 57 are 57 % 12 = 9, 57 % 50 = 7, 57 % 40 = 17 and 57 % 20 = 17. Picture
    // and power are 197 and 57.
    const ItemRecord& r = table[57];
    QCOMPARE(r.itemNo(), quint8(57));
    QCOMPARE(r.name(), QStringLiteral("보물57"));
    QCOMPARE(r.kind(), quint8(57 % 12));
    QCOMPARE(r.picture(), quint8(254 - 57));
    QCOMPARE(r.unknown1(), quint8(0x80 + 7));
    QCOMPARE(r.power(), quint8(57));
    QCOMPARE(r.specialty(), quint8(255));  // 57 is a multiple of 3
    QCOMPARE(r.unknown2(), quint8(0xC0 + 17));
    QCOMPARE(r.unknown3(), quint8(0xE0 + 17));

    ItemRecord one;
    // 254 is the last valid position, as the table has 255 records; the two calls after this one
    // step just outside either end.
    QVERIFY(readItemRecord(m_dir->path(), 254, &one, &error));
    QCOMPARE(one.bytes, table[254].bytes);
    QVERIFY(!readItemRecord(m_dir->path(), 255, &one, &error));
    QVERIFY(!readItemRecord(m_dir->path(), -1, &one, &error));
}

void TstItemTable::unchangedRecordsWriteBackTheSameBytes() {
    std::vector<ItemRecord> table;
    QString error;
    QVERIFY(readItemTable(m_dir->path(), &table, &error));
    // Takes the first two records, the last, and one whose number does not fit a signed char.
    // Their names have filler other than spaces after the NUL, so this also shows that writing
    // alone does not tidy the name field; only setName does.
    for (int n : {0, 1, 128, 254})
        QVERIFY2(writeItemRecord(m_dir->path(), table[n], &error), qPrintable(error));
    QCOMPARE(readAll(scenarioPath()), m_scenario);
}

void TstItemTable::writesBackWhereRead() {
    // Record 40 claims to be item 9: saving it must not overwrite item 9.
    m_scenario[kTable + kRecord * 40] = char(9);
    // The changed bytes go to disk before the read, so that m_scenario and the file agree when
    // they are compared below.
    QVERIFY(writeAll(scenarioPath(), m_scenario));
    ItemRecord record;
    QString error;
    QVERIFY(readItemRecord(m_dir->path(), 40, &record, &error));
    QCOMPARE(record.itemNo(), quint8(9));
    QVERIFY(record.setPower(99));
    QVERIFY(record.setName(QStringLiteral("칠성검"), &error));
    QVERIFY2(writeItemRecord(m_dir->path(), record, &error), qPrintable(error));

    const QByteArray after = readAll(scenarioPath());
    // Shows that nothing outside record 40 moved, item 9 included. The comparison after it then
    // fixes the 21 bytes inside, where only the name and byte 17 may differ.
    QVERIFY(testutil::changedOnlyInside(m_scenario, after, kTable + kRecord * 40, kRecord));
    QByteArray expected = m_scenario.mid(kTable + kRecord * 40, kRecord);
    expected.replace(1, 13, nameField(encoded(QStringLiteral("칠성검"))));
    expected[17] = char(99);
    QCOMPARE(after.mid(kTable + kRecord * 40, kRecord), expected);
}

void TstItemTable::writeRefusals_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("damage");
    QTest::newRow("position 255") << 255 << QString();
    QTest::newRow("position -1") << -1 << QString();
    // The file is cut 20 bytes into record 254, one byte short of the whole record.
    QTest::newRow("file shorter than the table") << 254 << "short";
    QTest::newRow("read-only file") << 3 << "read-only";
    QTest::newRow("no scenario file") << 3 << "missing";
}

void TstItemTable::writeRefusals() {
    QFETCH(int, position);
    QFETCH(QString, damage);
    // Holds what the file should still contain after the refused write, so the short case has to
    // cut it before it is written out.
    QByteArray before = m_scenario;
    if (damage == "short") before = m_scenario.left(kTable + kRecord * 254 + 20);
    if (damage != "missing") QVERIFY(writeAll(scenarioPath(), before));
    if (damage == "missing") QVERIFY(QFile::remove(scenarioPath()));
    // Must come after the file is written. Some users, such as root, can write to read-only files,
    // and the refusal cannot be provoked for them.
    if (damage == "read-only" && !testutil::makeReadOnly(scenarioPath()))
        QSKIP("running as a user that ignores permissions");

    ItemRecord record{position, fixtureRecord(7)};
    // Gives the record a power other than the fixture's, so it is a real change that the write has
    // to turn down.
    record.bytes[17] = char(42);
    QString error;
    QVERIFY(!writeItemRecord(m_dir->path(), record, &error));
    QVERIFY(!error.isEmpty());
    // A refused write leaves the file byte for byte as it was, and where there was none it must
    // not create one.
    if (damage != "missing")
        QCOMPARE(readAll(scenarioPath()), before);
    else
        QVERIFY(!QFile::exists(scenarioPath()));
}

void TstItemTable::storedName_data() {
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("name");
    QTest::newRow("text, NUL, filler after it") << nameField(encoded("철퇴"), 'x') << QStringLiteral("철퇴");
    QTest::newRow("space-padded to 13 bytes, no NUL") << QByteArray("Sword        ") << "Sword        ";
    QTest::newRow("13 bytes of text") << QByteArray("ABCDEFGHIJKLM") << "ABCDEFGHIJKLM";
    QTest::newRow("empty: NUL first") << QByteArray(13, '\0') << QString();
    // The name ends at the first NUL, and the space before it belongs to the name. The explicit
    // length keeps the bytes after the NUL in the literal.
    QTest::newRow("NUL after a space") << QByteArray("A \0BCDEFGHIJK", 13) << "A ";
}

void TstItemTable::storedName() {
    QFETCH(QByteArray, field);
    QFETCH(QString, name);
    ItemRecord record{0, fixtureRecord(0)};
    record.bytes.replace(1, 13, field);
    QCOMPARE(record.name(), name);
    // Saving the name unchanged gives the field's rule: the text, one NUL, spaces.
    QString error;
    // Even an unchanged name is written anew: after 철퇴 the x filler turns into spaces, and the
    // eight spaces after Sword stay because they are part of its 13 bytes.
    QVERIFY(record.setName(record.name(), &error));
    QCOMPARE(record.bytes.mid(1, 13), nameField(encoded(name)));
}

void TstItemTable::setName_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("field");  // empty: refused
    QTest::newRow("short Hangul") << QStringLiteral("청룡도") << nameField(encoded(QStringLiteral("청룡도")));
    // Six syllables take 12 bytes, which leaves exactly one for the NUL. One more letter below
    // fills the field to 13 and the NUL is dropped.
    QTest::newRow("12 bytes: the NUL is the last byte")
        << QStringLiteral("한글여섯글자") << encoded(QStringLiteral("한글여섯글자")) + '\0';
    QTest::newRow("13 bytes: no NUL") << "ABCDEFGHIJKLM" << QByteArray("ABCDEFGHIJKLM");
    QTest::newRow("6 Hangul and a letter: 13 bytes")
        << QStringLiteral("한글여섯글자A") << encoded(QStringLiteral("한글여섯글자A"));
    QTest::newRow("trailing spaces kept") << "Bow   " << QByteArray("Bow   \0      ", 13);
    QTest::newRow("empty") << QString() << QByteArray("\0            ", 13);
    QTest::newRow("14 bytes refused") << "ABCDEFGHIJKLMN" << QByteArray();
    QTest::newRow("7 Hangul refused") << QStringLiteral("한글일곱글자임") << QByteArray();
    QTest::newRow("outside code page 949") << QStringLiteral("café") << QByteArray();
    QTest::newRow("emoji") << QStringLiteral("검😀") << QByteArray();
}

void TstItemTable::setName() {
    QFETCH(QString, text);
    QFETCH(QByteArray, field);
    ItemRecord record{5, fixtureRecord(5)};
    const QByteArray before = record.bytes;
    QString error;
    const bool stored = record.setName(text, &error);
    if (field.isEmpty()) {
        QVERIFY(!stored);
        QVERIFY(!error.isEmpty());
        // A refusal leaves the whole record as it was; the name is not cut to fit.
        QCOMPARE(record.bytes, before);
        return;
    }
    QVERIFY2(stored, qPrintable(error));
    QCOMPARE(field.size(), 13);
    QCOMPARE(record.bytes.mid(1, 13), field);
    // Byte 0 and bytes 14 to 20 lie around the name and must not change with it.
    QCOMPARE(record.bytes.left(1) + record.bytes.mid(14), before.left(1) + before.mid(14));
    QCOMPARE(record.name(), text);
}

void TstItemTable::undecodableNameKeptUnlessEdited() {
    // Twelve bytes of Hangul and a lone lead byte: the text cannot be decoded and encoded back the same.
    ItemRecord record{0, fixtureRecord(0)};
    const QByteArray field = encoded(QStringLiteral("가나다라마바")) + char(0xB0);
    record.bytes.replace(1, 13, field);
    QString error;
    // Decoding drops the lone lead byte, so name() gives six syllables. Encoding those would put a
    // NUL in place of B0; since the text equals the current name, the field is left alone.
    QVERIFY(record.setName(record.name(), &error));
    QCOMPARE(record.bytes.mid(1, 13), field);
    // Once the text differs, all 13 bytes are rewritten and the odd byte is gone.
    QVERIFY(record.setName(QStringLiteral("새이름"), &error));
    QCOMPARE(record.bytes.mid(1, 13), nameField(encoded(QStringLiteral("새이름"))));
}

void TstItemTable::kindsAndEffects_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("power");
    QTest::addColumn<QString>("kindText");
    QTest::addColumn<QString>("powerText");
    QTest::newRow("horse") << 0 << 3 << "명마"
                           << "후퇴 10 · 힘 3";
    QTest::newRow("weapon") << 1 << 7 << "무기"
                            << "무력 +7";
    // The record does hold a power of 50, but a kind without an effect gives an empty text
    // whatever the number.
    QTest::newRow("map: no effect") << 2 << 50 << "지도"
                                    << "";
    QTest::newRow("military book") << 5 << 12 << "병서"
                                   << "지력 +12";
    QTest::newRow("history") << 7 << 1 << "사서"
                             << "정치 +1";
    QTest::newRow("seal") << 9 << 5 << "옥새"
                          << "매력 10 · 힘 5";
    QTest::newRow("ornament") << 11 << 9 << "장식"
                              << "";
    QTest::newRow("kind 15 has no name") << 15 << 9 << "알 수 없는 종류 (15)"
                                         << "";
}

void TstItemTable::kindsAndEffects() {
    QFETCH(int, kind);
    QFETCH(int, power);
    QFETCH(QString, kindText);
    QFETCH(QString, powerText);
    ItemRecord record{0, fixtureRecord(0)};
    record.bytes[14] = char(kind);
    record.bytes[17] = char(power);
    QCOMPARE(itemKindText(record.kind()), kindText);
    QCOMPARE(record.hasKindName(), kind < 12);
    QCOMPARE(record.powerText(), powerText);
    QCOMPARE(itemKindNames().size(), 12);
}

// The list has 27 rows: 0 to 25 are the specialties themselves and 26 is none. Any stored value
// from 26 up shows as row 26, and saving that row stores 255.
void TstItemTable::specialtyRows_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("savedAs");
    QTest::newRow("용맹") << 0 << 0 << 0;
    QTest::newRow("신산") << 25 << 25 << 25;
    QTest::newRow("26 shows as none") << 26 << 26 << 255;
    QTest::newRow("200 shows as none") << 200 << 26 << 255;
    QTest::newRow("254 shows as none") << 254 << 26 << 255;
    QTest::newRow("none") << 255 << 26 << 255;
}

void TstItemTable::specialtyRows() {
    QFETCH(int, stored);
    QFETCH(int, row);
    QFETCH(int, savedAs);
    QCOMPARE(specialtyRow(quint8(stored)), row);
    QCOMPARE(itemSpecialtyNames().size(), 27);
    // The stored value is used as an index only when the row is not 26, so 200 or 255 never
    // reaches the 27 names.
    QCOMPARE(itemSpecialtyNames().at(row),
             row == 26 ? QStringLiteral("없음") : itemSpecialtyNames().at(stored));
    ItemRecord record{0, fixtureRecord(0)};
    record.bytes[18] = char(stored);
    QCOMPARE(record.hasSpecialty(), stored < 26);
    const QByteArray before = record.bytes;
    // Puts back the row just shown, as a save without an edit would. It still changes stored
    // values 26 to 254, which become 255.
    QVERIFY(record.setSpecialtyRow(specialtyRow(record.specialty())));
    QCOMPARE(record.specialty(), quint8(savedAs));
    QCOMPARE(record.bytes.left(18) + record.bytes.mid(19), before.left(18) + before.mid(19));
}

void TstItemTable::settersRefuseOutOfRange() {
    ItemRecord record{0, fixtureRecord(1)};
    const QByteArray before = record.bytes;
    QVERIFY(!record.setPower(101));
    QVERIFY(!record.setPower(-1));
    QVERIFY(!record.setKind(12));
    QVERIFY(!record.setKind(-1));
    QVERIFY(!record.setSpecialtyRow(27));
    QVERIFY(!record.setSpecialtyRow(-1));
    QCOMPARE(record.bytes, before);
    // Both ends of each range are accepted. The second call of each pair wins, which is why 100
    // and 11 are expected below.
    QVERIFY(record.setPower(0) && record.setPower(100));
    QVERIFY(record.setKind(0) && record.setKind(11));
    QCOMPARE(record.power(), quint8(100));
    QCOMPARE(record.kind(), quint8(11));
}

QTEST_GUILESS_MAIN(TstItemTable)
#include "tst_item_table.moc"
