/*
 * Checks, without any widget, how officer records become the values on show and how those become
 * bytes again. The record tests decode a deliberately odd record into Values, apply the values to
 * it and compare bytes. The file tests place such a record in a temporary game folder and go
 * through WorkingRecords: load, change the values, save, then compare the whole file. Officers 0
 * to 657 are in the scenario file, 660 to 759 in the system save, and 658 and 659 are separators
 * without a record. The last test uses NewOfficerEditor, which holds pending edits between load
 * and save.
 */
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include "common/mini_folder.h"
#include "common/test_util.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/name_tables.h"
#include "gamefiles/sections.h"
#include "newofficer/newofficer_editor.h"
#include "newofficer/newofficer_io.h"

using namespace gamefiles;
using namespace newofficer;

using Ranges = QList<QPair<qint64, qint64>>;

namespace {
// Fills a buffer so that neighbouring bytes differ: seed 1 gives 16, 53, 90 and so on, repeating
// after 256 bytes. Over such a background a write beside the record shows up, which it might not
// among zeros.
QByteArray pattern(qint64 size, int seed) {
    QByteArray bytes(size, '\0');
    for (qint64 i = 0; i < size; ++i) bytes[i] = char((i * 37 + seed * 11 + 5) & 0xFF);
    return bytes;
}

// Stores a 16-bit field low byte first, as the records hold it: 845 becomes 4D 03. The caller sees
// to it that two bytes are there.
void put16(QByteArray* bytes, int at, int value) {
    qToLittleEndian<quint16>(quint16(value), bytes->data() + at);
}

// A custom record with everything a file may hold that the dialog does not show as such: a surname (유)
// padded with spaces, a given name with bytes behind its NUL, half a character (shown as nothing), a full
// name that does not follow the parts, a second copy of the abilities that differs, stray bits next to the
// specialties, tactic nibbles 1..7 and 14, 15, and a used high nibble in byte 127.
QByteArray unusualCustom() {
    QByteArray r = pattern(CustomOfficerLayout::Size, 3);
    r.replace(0, 4, QByteArray("\xC0\xAF  "));
    // The length is passed because the literal contains a NUL; without it the array would end
    // there and the bytes behind it, which the test is about, would be lost.
    r.replace(5, 4, QByteArray("A\0XY", 4));
    r.replace(10, 4, QByteArray(" \xC1\x00 ", 4));
    r.replace(26, 10, QByteArray("\xC0\xAF??\0ZZZZZ", 10));
    r[36] = char(80);
    // The second copy holds 1, 2, 3, 4 while the abilities at 62 are 10, 100, 0 and 55, so a test
    // can tell which of the two is shown and which is rewritten.
    r.replace(37, 4, QByteArray("\x01\x02\x03\x04"));
    put16(&r, 48, 300);
    // 0xDF has every bit but bit 5 set. Bit 5 is the sex, so the record reads as row 0 while its
    // neighbours prove that they are kept.
    r[52] = char(0xDF);
    r.replace(62, 4, QByteArray("\x0A\x64\x00\x37", 4));
    r.replace(66, 4, QByteArray("\x00\x64\x14\x1E", 4));
    r.replace(116, 4, QByteArray("\xFF\x12\x34\x56"));
    // Each byte holds two tactics, the low nibble first. 9E is level 7 and level 2, 31 and 07 hold
    // nothing learned, F8 is level 1 and level 8, and the high half of the last byte belongs to no
    // tactic.
    r.replace(120, 8, QByteArray("\x9E\x31\xF8\x07\x00\xAB\xCD\x7F", 8));
    return r;
}

// The same for an original record: odd names, bits 7..2 of byte 62 set, tactic bytes 6 and 200.
QByteArray unusualOriginal() {
    QByteArray r = pattern(OriginalOfficerLayout::Size, 4);
    r.replace(2, 4, QByteArray("\xC0\xAF  "));
    r.replace(18, 4, QByteArray("A\0XY", 4));
    r.replace(34, 4, QByteArray(" \xC0\xDA ", 4));
    put16(&r, 39, 845);
    put16(&r, 41, 184);
    r.replace(45, 4, QByteArray("\x64\x00\x32\x63", 4));
    // The sex is bit 7 in an original record, here clear while the other seven bits are set.
    r[56] = char(0x7F);
    r.replace(59, 4, QByteArray("\x12\x34\x56\xFF"));
    // One byte for each of the 15 tactics. 0 to 5 are levels 1 to 6; 6, 7, 16 and 200 stand beside
    // the usual 255 as further values that read as not learned.
    r.replace(64, 15, QByteArray("\x00\x05\x06\xFF\xC8\x01\x02\x03\x04\x05\x06\x07\xFF\x00\x10", 15));
    return r;
}

// A game folder with a scenario file and a system save exactly as long as their last section, filled with a
// pattern; the records under test are put in by each test.
struct Folder {
    QTemporaryDir dir;
    QString scenario() const { return dir.filePath(gamefolder::kScenario); }
    QString system() const { return dir.filePath(gamefolder::kSystemSave); }
    // Both files are at their minimum length, so a read or write past the last record leaves the
    // file instead of landing in spare bytes.
    Folder() {
        testutil::writeAll(scenario(), pattern(ScenarioLayout::MinimumSize, 1));
        testutil::writeAll(system(), pattern(SystemSaveLayout::MinimumSize, 2));
    }
    // Replaces as many bytes as the record has, so the file keeps its length and the other records
    // their places.
    void putCustom(int n, const QByteArray& record) {
        QByteArray file = testutil::readAll(system());
        file.replace(customOffset(n), record.size(), record);
        testutil::writeAll(system(), file);
    }
    void putOriginal(int n, const QByteArray& record) {
        QByteArray file = testutil::readAll(scenario());
        file.replace(originalOffset(n), record.size(), record);
        testutil::writeAll(scenario(), file);
    }
};

// Wraps raw bytes as they are, without any check; the tests pass arrays of the full record size.
CustomOfficerRecord customOf(const QByteArray& bytes) {
    CustomOfficerRecord r;
    r.bytes = bytes;
    return r;
}
OriginalOfficerRecord originalOf(const QByteArray& bytes) {
    OriginalOfficerRecord r;
    r.bytes = bytes;
    return r;
}
}  // namespace

// Tests named after a rule work on records in memory; those about saving go through files. A _data
// slot gives both the stored value and the value expected after saving, since the two differ where
// a record holds something the dialog cannot show.
class TstNewOfficerRecords : public QObject {
    Q_OBJECT
private slots:
    void customTactics_data();
    void customTactics();
    void originalTactics_data();
    void originalTactics();
    void tacticClicks();
    void specialties_data();
    void specialties();
    void birthAndAbilityLimits_data();
    void birthAndAbilityLimits();
    void originalExperienceIsNotStored();
    void unchangedCustomSave();
    void unchangedOriginalSave();
    void saveWritesOneRecordAndTheNameTable_data();
    void saveWritesOneRecordAndTheNameTable();
    void separatorsAreNeverReadNorWritten();
    void valuesThatDoNotFitAreRefused_data();
    void valuesThatDoNotFitAreRefused();
    void officerList();
    void faceSteps_data();
    void faceSteps();
    void whichEditsMarkAChange();
    void editorWithoutWidgets();
};

// A nibble below 8 means not learned and is saved as 0, whatever it was. From 8 on the level is
// the nibble less 7: 9 is level 2, 15 is level 8.
void TstNewOfficerRecords::customTactics_data() {
    QTest::addColumn<int>("nibble");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("saved");
    QTest::newRow("0 not learned") << 0 << 0 << 0;
    QTest::newRow("3 not learned, saved 0") << 3 << 0 << 0;
    QTest::newRow("7 not learned, saved 0") << 7 << 0 << 0;
    QTest::newRow("8 level 1") << 8 << 1 << 8;
    QTest::newRow("9 level 2") << 9 << 2 << 9;
    QTest::newRow("13 level 6") << 13 << 6 << 13;
    QTest::newRow("14 level 7 kept") << 14 << 7 << 14;
    QTest::newRow("15 level 8 kept") << 15 << 8 << 15;
}

// Tactics 0 (low nibble of 120), 13 (high nibble of 126) and 14 (low nibble of 127) carry the nibble.
void TstNewOfficerRecords::customTactics() {
    QFETCH(int, nibble);
    QFETCH(int, level);
    QFETCH(int, saved);
    CustomOfficerRecord r = customOf(unusualCustom());
    r.bytes.replace(120, 8, QByteArray(8, '\0'));
    r.bytes[120] = char(nibble);
    r.bytes[126] = char(nibble << 4);
    // The high half is filled with ones to show that it neither reaches a tactic nor survives the
    // save.
    r.bytes[127] = char(0xF0 | nibble);
    Values v = customValues(r);
    QCOMPARE(v.tactics[0], level);
    QCOMPARE(v.tactics[13], level);
    QCOMPARE(v.tactics[14], level);
    for (int k = 1; k < 13; ++k) QCOMPARE(v.tactics[k], 0);
    QString error;
    QVERIFY2(applyCustomValues(v, &r, &error), qPrintable(error));
    // Byte 120 has the value in its low half, five zero bytes follow, 126 has it in the high half
    // and 127 in the low half with the stray ones gone. For nibble 9 that is 09, five times 00,
    // 90, 09.
    QCOMPARE(r.bytes.mid(120, 8),
             QByteArray(1, char(saved)) + QByteArray(5, '\0') + char(saved << 4) + char(saved));
}

// Here the byte is the level less 1, so 0 means level 1 and not "not learned" as in a custom
// record. Above 5 nothing is learned, and a save turns such a byte into 255.
void TstNewOfficerRecords::originalTactics_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("saved");
    QTest::newRow("0 level 1") << 0 << 1 << 0;
    QTest::newRow("5 level 6") << 5 << 6 << 5;
    QTest::newRow("6 not learned, saved 255") << 6 << 0 << 255;
    QTest::newRow("200 not learned, saved 255") << 200 << 0 << 255;
    QTest::newRow("255 not learned") << 255 << 0 << 255;
}

void TstNewOfficerRecords::originalTactics() {
    QFETCH(int, value);
    QFETCH(int, level);
    QFETCH(int, saved);
    OriginalOfficerRecord r = originalOf(unusualOriginal());
    // Offsets 64 and 78 are the first and the last of the 15 tactic bytes.
    r.bytes[64] = char(value);
    r.bytes[78] = char(value);
    Values v = originalValues(r);
    QCOMPARE(v.tactics[0], level);
    QCOMPARE(v.tactics[14], level);
    QString error;
    QVERIFY2(applyOriginalValues(v, &r, &error), qPrintable(error));
    QCOMPARE(int(quint8(r.bytes[64])), saved);
    QCOMPARE(int(quint8(r.bytes[78])), saved);
}

void TstNewOfficerRecords::tacticClicks() {
    // Seven clicks from 0 come back to 0; the levels 7 and 8 a custom record may hold go to 0 on a click.
    int level = 0;
    QList<int> seen;
    for (int click = 0; click < 7; ++click) seen.append(level = nextTacticLevel(level));
    QCOMPARE(seen, (QList<int>{1, 2, 3, 4, 5, 6, 0}));
    QCOMPARE(nextTacticLevel(7), 0);
    QCOMPARE(nextTacticLevel(8), 0);
    QCOMPARE(kAllTacticsLevel, 6);

    // A level 8 clicked to 0 and saved stores nibble 0.
    CustomOfficerRecord r = customOf(unusualCustom());
    Values v = customValues(r);
    QCOMPARE(v.tactics[0], 7);  // nibble 14 of 0x9E
    v.tactics[0] = nextTacticLevel(v.tactics[0]);
    QString error;
    QVERIFY2(applyCustomValues(v, &r, &error), qPrintable(error));
    // The low nibble 14 goes to 0, while the high nibble 9, tactic 2 at level 2, must stay: 0x9E
    // becomes 0x90.
    QCOMPARE(int(quint8(r.bytes[120])), 0x90);
}

// The two record kinds count in opposite directions. A custom record starts at the top bit of byte
// 116, uses two bits there and goes on from bit 7 of 117. An original record starts at bit 0 of
// byte 62, also uses two bits, and goes down to bit 7 of byte 59 for the last flag.
void TstNewOfficerRecords::specialties_data() {
    QTest::addColumn<bool>("custom");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("flag");  // the one flag set, or -1
    QTest::addColumn<int>("saved");
    QTest::newRow("custom 116 bit 7: flag 0") << true << 116 << 0x80 << 0 << 0x80;
    QTest::newRow("custom 116 bit 6: flag 1") << true << 116 << 0x40 << 1 << 0x40;
    QTest::newRow("custom 116 bits 5..0: no flag, saved 0") << true << 116 << 0x3F << -1 << 0x00;
    QTest::newRow("custom 117 bit 7: flag 2") << true << 117 << 0x80 << 2 << 0x80;
    QTest::newRow("custom 117 bit 0: flag 9") << true << 117 << 0x01 << 9 << 0x01;
    QTest::newRow("custom 119 bit 0: flag 25") << true << 119 << 0x01 << 25 << 0x01;
    QTest::newRow("original 62 = 0x02: flag 1 only") << false << 62 << 0x02 << 1 << 0x02;
    QTest::newRow("original 62 bit 0: flag 0") << false << 62 << 0x01 << 0 << 0x01;
    QTest::newRow("original 62 bits 7..2: no flag, saved 0") << false << 62 << 0xFC << -1 << 0x00;
    QTest::newRow("original 61 bit 0: flag 2") << false << 61 << 0x01 << 2 << 0x01;
    QTest::newRow("original 61 bit 7: flag 9") << false << 61 << 0x80 << 9 << 0x80;
    QTest::newRow("original 59 bit 7: flag 25") << false << 59 << 0x80 << 25 << 0x80;
}

void TstNewOfficerRecords::specialties() {
    QFETCH(bool, custom);
    QFETCH(int, offset);
    QFETCH(int, value);
    QFETCH(int, flag);
    QFETCH(int, saved);
    const int first = custom ? 116 : 59;
    QByteArray bytes = custom ? unusualCustom() : unusualOriginal();
    // The four bytes are cleared first, so the single value put in is the one possible source of a
    // flag.
    bytes.replace(first, 4, QByteArray(4, '\0'));
    bytes[offset] = char(value);
    QString error;
    Values v;
    QByteArray after;
    if (custom) {
        CustomOfficerRecord r = customOf(bytes);
        v = customValues(r);
        QVERIFY2(applyCustomValues(v, &r, &error), qPrintable(error));
        after = r.bytes;
    } else {
        OriginalOfficerRecord r = originalOf(bytes);
        v = originalValues(r);
        QVERIFY2(applyOriginalValues(v, &r, &error), qPrintable(error));
        after = r.bytes;
    }
    // With flag -1 the comparison is false for each f, so the row expects no specialty at all.
    for (int f = 0; f < kSpecialtyCount; ++f) QCOMPARE(v.specialties[f], f == flag);
    QByteArray expected(4, '\0');
    expected[offset - first] = char(saved);
    QCOMPARE(after.mid(first, 4), expected);
}

void TstNewOfficerRecords::birthAndAbilityLimits_data() {
    QTest::addColumn<bool>("custom");
    QTest::addColumn<int>("birthStored");
    QTest::addColumn<int>("birthShown");
    QTest::addColumn<int>("birthSaved");
    QTest::addColumn<int>("abilityStored");
    QTest::addColumn<int>("abilityShown");
    QTest::newRow("custom byte 80 is 180") << true << 80 << 180 << 80 << 100 << 100;
    QTest::newRow("custom byte 0 is 100") << true << 0 << 100 << 0 << 0 << 0;
    // 100 + 200 gives 300, which the box limits to 255; saved again that is 255 - 100 = 155. The
    // ability 150 is cut to 100 on the same row.
    QTest::newRow("custom byte 200 shows 255, saved 155") << true << 200 << 255 << 155 << 150 << 100;
    QTest::newRow("original 184") << false << 184 << 184 << 184 << 99 << 99;
    // An original record keeps the year itself in two bytes, so 300 can be stored there, but it is
    // limited to 255 like the other.
    QTest::newRow("original 300 shows and saves 255") << false << 300 << 255 << 255 << 255 << 100;
}

// Values are shown as the dialog's boxes limit them, and an unchanged save stores what was shown.
void TstNewOfficerRecords::birthAndAbilityLimits() {
    QFETCH(bool, custom);
    QFETCH(int, birthStored);
    QFETCH(int, birthShown);
    QFETCH(int, birthSaved);
    QFETCH(int, abilityStored);
    QFETCH(int, abilityShown);
    QString error;
    if (custom) {
        CustomOfficerRecord r = customOf(unusualCustom());
        r.bytes[36] = char(birthStored);
        // Offset 63 is the second ability (62 + 1) and 67 the second experience value (66 + 1);
        // the copy checked below is at 37 + 1.
        r.bytes[63] = char(abilityStored);
        r.bytes[67] = char(abilityStored);
        const Values v = customValues(r);
        QCOMPARE(v.birthYear, birthShown);
        QCOMPARE(v.abilities[1], abilityShown);
        QCOMPARE(v.experience[1], abilityShown);
        QVERIFY2(applyCustomValues(v, &r, &error), qPrintable(error));
        QCOMPARE(int(quint8(r.bytes[36])), birthSaved);
        QCOMPARE(int(quint8(r.bytes[63])), abilityShown);
        QCOMPARE(int(quint8(r.bytes[38])), abilityShown);  // the second copy
        QCOMPARE(int(quint8(r.bytes[67])), abilityShown);
    } else {
        OriginalOfficerRecord r = originalOf(unusualOriginal());
        put16(&r.bytes, 41, birthStored);
        r.bytes[46] = char(abilityStored);
        const Values v = originalValues(r);
        QCOMPARE(v.birthYear, birthShown);
        QCOMPARE(v.abilities[1], abilityShown);
        QVERIFY2(applyOriginalValues(v, &r, &error), qPrintable(error));
        QCOMPARE(qFromLittleEndian<quint16>(r.bytes.constData() + 41), quint16(birthSaved));
        QCOMPARE(int(quint8(r.bytes[46])), abilityShown);
    }
}

void TstNewOfficerRecords::originalExperienceIsNotStored() {
    OriginalOfficerRecord r = originalOf(unusualOriginal());
    Values v = originalValues(r);
    QCOMPARE(v.experience, (std::array<int, 4>{}));
    QVERIFY(!storesExperience(5));
    QVERIFY(storesExperience(700));
    // The zero-experience result is the yardstick, because applying values also tidies odd bytes,
    // so the untouched record would differ for other reasons.
    OriginalOfficerRecord withZero = r;
    QString error;
    QVERIFY2(applyOriginalValues(v, &withZero, &error), qPrintable(error));
    v.experience = {50, 100, 7, 0};
    QVERIFY2(applyOriginalValues(v, &r, &error), qPrintable(error));
    QCOMPARE(r.bytes, withZero.bytes);
}

// Load and save without changes through the files: only the bytes that carry no value and the second copy of
// the abilities change; the names and the full name keep every byte.
void TstNewOfficerRecords::unchangedCustomSave() {
    Folder folder;
    folder.putCustom(663, unusualCustom());
    const QByteArray before = testutil::readAll(folder.system());
    WorkingRecords records(folder.dir.path());
    Values v;
    QString error;
    QVERIFY2(records.load(663, &v, &error), qPrintable(error));
    QCOMPARE(v.nameParts, (std::array<QString, 3>{QStringLiteral("유"), QStringLiteral("A"), QString()}));
    QCOMPARE(v.face, qint16(300));
    QCOMPARE(records.storedFace(663), qint16(300));
    QCOMPARE(v.sexRow, 0);  // 0xDF: bit 5 clear
    // The name table and the Saved result may be null; the file is written all the same.
    QVERIFY2(records.save(663, v, nullptr, nullptr, &error), qPrintable(error));

    QByteArray expected = before;
    const qint64 at = customOffset(663);
    // The second copy of the abilities takes over the four values shown, 10, 100, 0 and 55.
    expected.replace(at + 37, 4, QByteArray("\x0A\x64\x00\x37", 4));
    // 0xFF loses bits 5 to 0, which carry no specialty; the three bytes behind it are used in full
    // and stay.
    expected[at + 116] = char(0xC0);
    // 31 and 07 become 00, since no nibble in them reaches 8, and 7F becomes 0F, as its high half
    // belongs to no tactic. The other bytes, levels 7 and 8 included, come back as they were.
    expected.replace(at + 120, 8, QByteArray("\x9E\x00\xF8\x00\x00\xAB\xCD\x0F", 8));
    QCOMPARE(testutil::diffRanges(expected, testutil::readAll(folder.system())), Ranges{});
}

void TstNewOfficerRecords::unchangedOriginalSave() {
    Folder folder;
    folder.putOriginal(300, unusualOriginal());
    const QByteArray before = testutil::readAll(folder.scenario());
    WorkingRecords records(folder.dir.path());
    Values v;
    QString error;
    QVERIFY2(records.load(300, &v, &error), qPrintable(error));
    QCOMPARE(v.nameParts,
             (std::array<QString, 3>{QStringLiteral("유"), QStringLiteral("A"), QStringLiteral("자")}));
    QCOMPARE(v.sexRow, 0);  // 0x7F: bit 7 clear
    QCOMPARE(v.birthYear, 184);
    QVERIFY2(records.save(300, v, nullptr, nullptr, &error), qPrintable(error));

    QByteArray expected = before;
    const qint64 at = originalOffset(300);
    // 0xFF keeps just the bits of the first two specialties. The bytes below it hold no unused
    // bits and do not change.
    expected[at + 62] = char(0x03);
    expected[at + 66] = char(0xFF);  // 6: not learned
    expected[at + 68] = char(0xFF);  // 200
    expected[at + 74] = char(0xFF);  // 6
    expected[at + 75] = char(0xFF);  // 7
    expected[at + 78] = char(0xFF);  // 16
    QCOMPARE(testutil::diffRanges(expected, testutil::readAll(folder.scenario())), Ranges{});
}

// The offsets are written out as numbers, so a slip in the offset functions shows here. Each kind
// is tested at both ends of its range: 759 is the hundredth custom officer and starts at 24 + 99 *
// 148 = 14676.
void TstNewOfficerRecords::saveWritesOneRecordAndTheNameTable_data() {
    QTest::addColumn<int>("officer");
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<int>("size");
    QTest::newRow("original 0") << 0 << qint64(9271) << 79;
    QTest::newRow("original 1") << 1 << qint64(9271 + 79) << 79;
    QTest::newRow("original 657") << 657 << qint64(9271 + 657 * 79) << 79;
    QTest::newRow("custom 660") << 660 << qint64(24) << 148;
    QTest::newRow("custom 759") << 759 << qint64(24 + 99 * 148) << 148;
}

void TstNewOfficerRecords::saveWritesOneRecordAndTheNameTable() {
    QFETCH(int, officer);
    QFETCH(qint64, offset);
    QFETCH(int, size);
    Folder folder;
    const bool custom = officer >= 660;
    if (custom)
        folder.putCustom(officer, unusualCustom());
    else
        folder.putOriginal(officer, unusualOriginal());
    const QString path = custom ? folder.system() : folder.scenario();
    const QByteArray before = testutil::readAll(path);

    NameTables names;
    WorkingRecords records(folder.dir.path());
    Values v;
    QString error;
    // Loading first matters for the check of the neighbouring bytes: the save has to keep what the
    // record holds beside the values changed here.
    QVERIFY2(records.load(qint16(officer), &v, &error), qPrintable(error));
    v.nameParts = {QStringLiteral("조"), QStringLiteral("운"), QStringLiteral("자룡")};
    v.abilities = {1, 2, 3, 4};
    v.experience = {5, 6, 7, 8};
    v.sexRow = 1;
    v.face = 12;
    v.tactics.fill(6);
    v.specialties.fill(true);
    Saved saved;
    QVERIFY2(records.save(qint16(officer), v, &names, &saved, &error), qPrintable(error));
    QCOMPARE(saved.listText, QStringLiteral("조운 자룡"));
    QCOMPARE(names.장수이름가져오기(qint16(officer)), QStringLiteral("조운 자룡"));
    // The save hands the new face to the name table along with the name, so lists and pictures
    // need not read the file again.
    QCOMPARE(names.officerFace(officer, 0), qint16(12));

    const QByteArray after = testutil::readAll(path);
    // Everything before and behind this one record must be the same byte for byte.
    QVERIFY(testutil::changedOnlyInside(before, after, offset, size));
    const QByteArray record = after.mid(offset, size);
    if (custom) {
        QCOMPARE(record.mid(0, 4), QByteArray("\xC1\xB6\0\0", 4));
        QCOMPARE(record.mid(5, 4), QByteArray("\xBF\xEE\0\0", 4));
        QCOMPARE(record.mid(10, 4), QByteArray("\xC0\xDA\xB7\xE6"));
        // The full name is built anew from surname and given name, 조운, then a NUL and spaces up to
        // ten bytes. The third name part is not in it.
        QCOMPARE(record.mid(26, 10), QByteArray("\xC1\xB6\xBF\xEE\0     ", 10));
        QCOMPARE(record.mid(37, 4), QByteArray("\x01\x02\x03\x04"));
        QCOMPARE(record.mid(62, 8), QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08"));
        // 0xDF with bit 5 set is 0xFF; in the original record below, 0x7F with bit 7 set gives the
        // same value.
        QCOMPARE(int(quint8(record[52])), 0xFF);
        QCOMPARE(record.mid(48, 2), QByteArray("\x0C\x00", 2));
        // C0 and three times FF are the 26 specialties. Level 6 is nibble 13, so the tactics give
        // seven bytes DD, and the last byte has 0D because it holds a single tactic.
        QCOMPARE(record.mid(116, 12), QByteArray("\xC0\xFF\xFF\xFF\xDD\xDD\xDD\xDD\xDD\xDD\xDD\x0D"));
    } else {
        QCOMPARE(record.mid(2, 4), QByteArray("\xC1\xB6\0\0", 4));
        QCOMPARE(record.mid(18, 4), QByteArray("\xBF\xEE\0\0", 4));
        QCOMPARE(record.mid(34, 4), QByteArray("\xC0\xDA\xB7\xE6"));
        QCOMPARE(record.mid(45, 4), QByteArray("\x01\x02\x03\x04"));
        QCOMPARE(int(quint8(record[56])), 0xFF);
        QCOMPARE(record.mid(39, 2), QByteArray("\x0C\x00", 2));
        QCOMPARE(record.mid(59, 4), QByteArray("\xFF\xFF\xFF\x03"));
        QCOMPARE(record.mid(64, 15), QByteArray(15, '\x05'));
    }
    // The save reloads from the file: the dialog then shows what was stored.
    Values reloaded;
    QVERIFY2(records.load(qint16(officer), &reloaded, &error), qPrintable(error));
    // Experience given to an original officer was not stored, so the expected values get zeros
    // there before the comparison.
    if (!custom) v.experience = {};
    QCOMPARE(reloaded, v);
}

// The separators have no record: the scenario file ends with officer 657, so a read at 658 would fail.
void TstNewOfficerRecords::separatorsAreNeverReadNorWritten() {
    Folder folder;
    const QByteArray scenario = testutil::readAll(folder.scenario());
    WorkingRecords records(folder.dir.path());
    Values v;
    QString error;
    for (qint16 n : {qint16(658), qint16(659)}) {
        // A value no separator has, set before each load: it shows that the load fills in the
        // separator's values and does not just leave the old ones and report success.
        v.birthYear = 77;
        QVERIFY2(records.load(n, &v, &error), qPrintable(error));
        QCOMPARE(v, separatorValues());
        QCOMPARE(records.storedFace(n), qint16(0));
        QVERIFY(!canSave(n));
        // Even with a name typed in, the save must refuse and name the separator as the reason.
        v.nameParts[0] = QStringLiteral("조");
        QVERIFY(!records.save(n, v, nullptr, nullptr, &error));
        QVERIFY2(error.contains(QStringLiteral("구분선")), qPrintable(error));
    }
    QCOMPARE(testutil::readAll(folder.scenario()), scenario);
    // Numbers outside the routine's family or the list.
    QVERIFY(!records.SinDataLoadtRtn(5, &v, &error));
    QVERIFY(!records.OrgDataLoadtRtn(700, &v, &error));
    QVERIFY(!records.load(760, &v, &error));
    QVERIFY(!records.SaveSinJangsuRTN(5, v, nullptr, nullptr, &error));
    QVERIFY(!records.SaveOrgJangsuRTN(700, v, nullptr, nullptr, &error));
    QVERIFY(!records.save(-1, v, nullptr, nullptr, &error));
}

// The field is the word the error message must contain, so the player learns which box is meant.
// The values lie just outside a limit, such as 101 for an ability or 846 for a face; the name rows
// do not use the number.
void TstNewOfficerRecords::valuesThatDoNotFitAreRefused_data() {
    QTest::addColumn<bool>("custom");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("value");
    QTest::newRow("custom ability 101") << true << "정치력"
                                        << "ability" << 101;
    QTest::newRow("original negative ability") << false << "정치력"
                                               << "ability" << -1;
    QTest::newRow("custom experience 101") << true << "정치력경험치"
                                           << "experience" << 101;
    QTest::newRow("custom birth year 99") << true << "출생"
                                          << "birth" << 99;
    QTest::newRow("custom birth year 256") << true << "출생"
                                           << "birth" << 256;
    QTest::newRow("original negative birth year") << false << "출생"
                                                  << "birth" << -1;
    QTest::newRow("face 846") << true << "얼굴"
                              << "face" << 846;
    QTest::newRow("negative face") << false << "얼굴"
                                   << "face" << -1;
    // A custom record holds levels up to 8 and an original one up to 6, so the same tactic is
    // refused at 9 in one and already at 7 in the other.
    QTest::newRow("custom tactic level 9") << true << "제사"
                                           << "tactic" << 9;
    QTest::newRow("original tactic level 7") << false << "제사"
                                             << "tactic" << 7;
    QTest::newRow("custom name outside code page 949") << true << "이름"
                                                       << "name" << 0;
    QTest::newRow("original name outside code page 949") << false << "이름"
                                                         << "name" << 0;
}

void TstNewOfficerRecords::valuesThatDoNotFitAreRefused() {
    QFETCH(bool, custom);
    QFETCH(QString, field);
    QFETCH(QString, what);
    QFETCH(int, value);
    CustomOfficerRecord c = customOf(unusualCustom());
    OriginalOfficerRecord o = originalOf(unusualOriginal());
    Values v = custom ? customValues(c) : originalValues(o);
    // The indices match the expected field names: ability and experience 2 are 정치력, tactic 7 is 제사
    // and name part 1 is 이름.
    if (what == u"ability") v.abilities[2] = value;
    if (what == u"experience") v.experience[2] = value;
    if (what == u"birth") v.birthYear = value;
    if (what == u"face") v.face = qint16(value);
    if (what == u"tactic") v.tactics[7] = value;
    // 조 has a code in code page 949 but the emoji has none, so one such character is enough to
    // refuse the whole name.
    if (what == u"name") v.nameParts[1] = QStringLiteral("조😀");
    QString error;
    if (custom) {
        QVERIFY(!applyCustomValues(v, &c, &error));
        // A refused call has to leave the record exactly as it was, including the odd bytes that a
        // successful one would tidy. A partly applied record could otherwise reach the file with
        // the next save.
        QCOMPARE(c.bytes, unusualCustom());
    } else {
        QVERIFY(!applyOriginalValues(v, &o, &error));
        QCOMPARE(o.bytes, unusualOriginal());
    }
    QVERIFY2(error.contains(field), qPrintable(error));
}

void TstNewOfficerRecords::officerList() {
    QTemporaryDir dir;
    QVERIFY(testutil::writeMiniFolder(dir.path(), {}));
    NameTables names;
    QString error;
    QVERIFY2(names.서브_장수_장수이름할당_루틴(dir.path(), &error), qPrintable(error));
    const QList<ListEntry> entries = SinJangsuListRtn(names);
    // 658 original officers, two separators, custom officers 660..665.
    QCOMPARE(entries.size(), 666);
    // Up to here row and officer number agree, since nobody is left out below the last custom
    // officer listed.
    for (int row = 0; row < entries.size(); ++row) QCOMPARE(entries[row].officer, qint16(row));
    QCOMPARE(entries[658].text, kSeparatorName);
    QCOMPARE(entries[660].text, names.장수이름가져오기(660));

    // A save renames the entry through the name table; a named custom officer beyond the list's last one
    // then joins the list at his place.
    WorkingRecords records(dir.path());
    Values v;
    QVERIFY2(records.load(700, &v, &error), qPrintable(error));
    v.nameParts = {QStringLiteral("조"), QStringLiteral("운"), QString()};
    v.face = 5;  // the record is all spaces: face 0x2020 would be refused
    QVERIFY2(records.save(700, v, &names, nullptr, &error), qPrintable(error));
    const QList<ListEntry> after = SinJangsuListRtn(names);
    QCOMPARE(after.size(), 667);
    // Officer 700 now stands at row 666, as those from 666 to 699 are not listed. From here on the
    // number must be taken from the entry, not from the row.
    QCOMPARE(after.last().officer, qint16(700));
    // The space between the full name and the third part stays even when that part is empty.
    QCOMPARE(after.last().text, QStringLiteral("조운 "));
}

// Buttons 1 to 3 go back by 1, 10 and 100, button 4 goes to 0; 5 to 7 go on by the same steps and
// 8 goes to 845. The result is held within 0 to 845, so 840 + 10 gives 845, and 900 - 1 is brought
// down to 845.
void TstNewOfficerRecords::faceSteps_data() {
    QTest::addColumn<int>("face");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("result");
    QTest::newRow("< from 0 stays 0") << 0 << 1 << 0;
    QTest::newRow("<< from 5 stops at 0") << 5 << 2 << 0;
    QTest::newRow("<<< from 150") << 150 << 3 << 50;
    QTest::newRow("|< to 0") << 300 << 4 << 0;
    QTest::newRow("> from 845 stays 845") << 845 << 5 << 845;
    QTest::newRow(">> from 840 stops at 845") << 840 << 6 << 845;
    QTest::newRow(">>> from 50") << 50 << 7 << 150;
    QTest::newRow(">| to 845") << 12 << 8 << 845;
    QTest::newRow("a stored face beyond 845 comes back into range") << 900 << 1 << 845;
}

void TstNewOfficerRecords::faceSteps() {
    QFETCH(int, face);
    QFETCH(int, button);
    QFETCH(int, result);
    QCOMPARE(steppedFace(face, button), result);
    // The captions count from 0 and the buttons from 1.
    QCOMPARE(kFaceStepCaptions[button - 1].isEmpty(), false);
}

void TstNewOfficerRecords::whichEditsMarkAChange() {
    QVERIFY(marksChanged(Action::TypeInBox));
    QVERIFY(marksChanged(Action::StepFace));
    QVERIFY(marksChanged(Action::ClickSpecialty));
    QVERIFY(marksChanged(Action::AllSpecialties));
    QVERIFY(marksChanged(Action::ClickTactic));
    QVERIFY(marksChanged(Action::AllTactics));
    // Every edit of the player marks the officer, a change of sex and a restored face too; only a box that
    // limits its own text does not.
    QVERIFY(marksChanged(Action::ChooseSex));
    QVERIFY(marksChanged(Action::RestoreFace));
    QVERIFY(!marksChanged(Action::LimitByBox));
}

// The editor holds the face, tactics, specialties and the modified state itself, so a save needs no dialog:
// the clicks reach the record, a refused save keeps the edits pending, a saved one clears them.
void TstNewOfficerRecords::editorWithoutWidgets() {
    Folder folder;
    folder.putCustom(663, unusualCustom());
    NewOfficerEditor editor(folder.dir.path());
    Values shown;
    QString error;
    QVERIFY2(editor.load(663, &shown, &error), qPrintable(error));
    QVERIFY(!editor.modified());
    // The editor counts tactics and specialties from 1 as the buttons do, while the record
    // accessor used at the end counts from 0.
    editor.clickTactic(1);  // level 7 from the file goes to 0, then 1
    editor.clickTactic(1);
    editor.clickTactic(2);  // level 2 to 3
    editor.clickSpecialty(3);
    editor.stepFace(6);  // ten on: 310
    QVERIFY(editor.modified());
    QCOMPARE(editor.skills().tacticLevel(1), 1);
    QCOMPARE(editor.face(), qint16(310));

    const QByteArray before = testutil::readAll(folder.system());
    // The values carry one ability over the limit; the clicks made above are not part of them.
    Values tooStrong = shown;
    tooStrong.abilities[0] = 101;
    QVERIFY(!editor.save(tooStrong, nullptr, nullptr, &error));
    QVERIFY(editor.modified());
    QCOMPARE(testutil::readAll(folder.system()), before);

    // shown still has the old face, tactics and specialties from the load, yet the clicks are what
    // gets stored: the editor puts its own state in their place. That they are still there also
    // shows that the refused save lost none of them.
    QVERIFY2(editor.save(shown, nullptr, nullptr, &error), qPrintable(error));
    QVERIFY(!editor.modified());
    const CustomOfficerRecord saved =
        customOf(testutil::readAll(folder.system()).mid(customOffset(663), CustomOfficerLayout::Size));
    QCOMPARE(int(quint8(saved.bytes[120])), 0xA8);  // tactic 1 level 1 (nibble 8), tactic 2 level 3 (10)
    QCOMPARE(saved.face(), qint16(310));
    // Specialty 3 of the editor is index 2 here. Its bit, the top one of byte 117, was clear in
    // 0x12 and is set by the click.
    QCOMPARE(saved.specialty(2), !customOf(unusualCustom()).specialty(2));
    // The save renewed the stored face, so restoring leads to 310 and not back to the 300 first
    // loaded.
    editor.restoreFace();  // the face of the record as now stored
    QCOMPARE(editor.face(), qint16(310));
}

// Runs on a core application without a GUI; a test that needs a widget or a picture on screen does
// not belong here.
QTEST_GUILESS_MAIN(TstNewOfficerRecords)
#include "tst_newofficer_records.moc"
