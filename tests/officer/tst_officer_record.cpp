/*
 * Checks how officer records are decoded from a save slot, edited and written back, byte by byte.
 * The early tests set one field of an in-memory record and compare raw bytes; the affiliation
 * tests run a record through decode, an editor and encode. The later tests write a patterned slot
 * file into a temporary folder, save through patches or a whole save request, then read the file
 * back to see that nothing else moved. A save request carries the records as first read, so it has
 * to be built after the slot file is written and refreshed after each successful save.
 */
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <string_view>

#include "common/fail_device.h"
#include "common/test_util.h"
#include "gamefiles/backup.h"
#include "gamefiles/sections.h"
#include "officer/affiliation.h"
#include "officer/officer_editor.h"
#include "officer/officer_fields.h"
#include "officer/officer_io.h"

using namespace gamefiles;
using namespace officer;

namespace {
// A record whose every byte is different from its neighbours, so that a moved or lost byte shows.
QByteArray pattern(int size, int seed) {
    // The step of 37 is odd, so values repeat only after 256 bytes, and the seed shifts the start
    // by 11. With seed 1 the bytes begin 16, 53, 90.
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i) bytes[i] = char((i * 37 + seed * 11 + 5) & 0xFF);
    return bytes;
}

// Each record gets its own seed, so bytes copied from one record into another would show. The name
// parts start at 0, 5 and 10 and take four bytes each; bytes 4, 9 and 14 between them keep their
// pattern values.
OfficerRecords sampleRecords() {
    OfficerRecords r;
    r.officer.bytes = pattern(88, 1);
    r.location.bytes = pattern(4, 2);
    r.name.bytes = pattern(60, 3);
    // Name parts and values the panel's limits leave alone.
    r.name.bytes.replace(0, 4, QByteArray("\xC1\xB6  "));         // 조
    // Two Hangul syllables fill the four bytes exactly, while the part above holds one syllable
    // padded with two spaces. Replacing four bytes with four keeps the record at 60.
    r.name.bytes.replace(5, 4, QByteArray("\xC1\xB6\xC1\xB6"));   // 조조
    r.name.bytes.replace(10, 4, QByteArray("\xB8\xCD\xB4\xF6"));  // 맹덕
    return r;
}
}  // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data only supplies rows
// to the slot of the same name without the suffix. The two names have to stay in step, or the test
// runs without its rows.
class TstOfficerRecord : public QObject {
    Q_OBJECT
private slots:
    void whichActionsMark_data();
    void whichActionsMark();
    void appointment_data();
    void appointment();
    void wordsAndMoney();
    void tactics_data();
    void tactics();
    void specialties_data();
    void specialties();
    void nameParts_data();
    void nameParts();
    void fullNameAndDisplayName();
    void unchangedSaveRewritesOnlyTheDocumentedBits();
    void valuesThatDoNotFitAreRefused_data();
    void valuesThatDoNotFitAreRefused();
    void statusDecode_data();
    void statusDecode();
    void encodeIsInverseForTheTablePairs();
    void forceList();
    void governorMovedBecomesOrdinary();
    void strategistWithoutForceBecomesRonin();
    void rulerAndEmperorKeepTheirBits();
    void activeOfficerTable();
    void saveInterruptedAfterFirstRecordWritesNothing();
    void saveOfficerWritesOnlyItsRecords();
    void saveOfficerRefusals_data();
    void saveOfficerRefusals();
};

// In year 200 the code and the shown number add up to 101, as in 96 + 5 and 1 + 100. Code 0 is the
// exception: it shows 0, not 101.
void TstOfficerRecord::appointment_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("shown");
    QTest::newRow("96 shows 5") << 96 << 5;
    QTest::newRow("101 shows 0") << 101 << 0;
    QTest::newRow("0 shows 0") << 0 << 0;
    QTest::newRow("1 shows 100") << 1 << 100;
}

void TstOfficerRecord::appointment() {
    QFETCH(int, code);
    QFETCH(int, shown);
    QCOMPARE(appointmentShown(code, 200), shown);
    // Only a shown number above 0 leads back to one code. Both 0 and 101 show 0, and saving 0
    // gives 101, so code 0 would fail the round trip.
    if (shown > 0) QCOMPARE(appointmentCode(shown, 200), code);
    QCOMPARE(appointmentCode(0, 200), 101);
    // A negative number is encoded like 0 and does not push the code past 101.
    QCOMPARE(appointmentCode(-3, 200), 101);
}

// Words are stored low byte first, so 256 becomes 00 01. Money is signed: -2 is stored as FE FF
// and has to read back as -2, not 65534.
void TstOfficerRecord::wordsAndMoney() {
    OfficerRecord o;
    o.setWord(OfficerLayout::Merit, 65535);
    o.setWord(OfficerLayout::Fame, 256);
    QCOMPARE(o.bytes.mid(34, 2), QByteArray("\xFF\xFF"));
    // The explicit length matters, because a literal starting with a zero byte would otherwise
    // make an empty array.
    QCOMPARE(o.bytes.mid(38, 2), QByteArray("\x00\x01", 2));
    o.setMoney(-2);
    QCOMPARE(o.bytes.mid(80, 2), QByteArray("\xFE\xFF"));
    QCOMPARE(o.money(), qint16(-2));
}

void TstOfficerRecord::tactics_data() {
    QTest::addColumn<int>("nibble");
    QTest::addColumn<int>("level");
    // A nibble counts as learned only when its top bit is set. From 8 up the level is the nibble
    // minus 7, so 13 gives 6 and 15 gives 8.
    for (int m = 0; m <= 7; ++m) QTest::addRow("nibble %d not learned", m) << m << 0;
    QTest::newRow("level 1") << 8 << 1;
    QTest::newRow("mastered") << 13 << 6;
    QTest::newRow("level 8 from the file") << 15 << 8;
}

void TstOfficerRecord::tactics() {
    QFETCH(int, nibble);
    QFETCH(int, level);
    // Tactics 1 and 2 share byte 60, the odd one in the low nibble and the even one in the high
    // nibble. Tactic 15 is alone in the low nibble of byte 67, as 60 + 14 / 2 = 67.
    for (int k : {1, 2, 15}) {
        OfficerRecord o;
        o.setByte(60 + (k - 1) / 2, k % 2 ? nibble : nibble << 4);
        QCOMPARE(o.tacticLevel(k), level);
        std::array<int, 15> levels{};
        levels[k - 1] = level;
        // For tactic 15 this also wipes the nibble under test, which does no harm because the
        // level is written again from the array.
        o.bytes[67] = char(0xF0);  // the high nibble of byte 67 belongs to no tactic
        o.setTacticLevels(levels);
        QCOMPARE(o.tacticLevel(k), level);
        // Saving does not keep the original nibble of an unlearned tactic: nibble 5 reads as level
        // 0 and is stored as 0. Level 6 goes back to 13.
        const int stored = level ? level + 7 : 0;
        QCOMPARE(int(o.byte(60 + (k - 1) / 2)), k % 2 ? stored : stored << 4);
        QCOMPARE(o.byte(67) & 0xF0, 0);
    }
}

// Buttons run from the highest bit down. Byte 56 holds only buttons 1 and 2 in its top two bits,
// then bytes 57, 58 and 59 hold 3 to 10, 11 to 18 and 19 to 26. The rows sit mostly on those byte
// boundaries, where a wrong shift would show.
void TstOfficerRecord::specialties_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("귀모") << 1 << QByteArray("\x80\x00\x00\x00", 4);
    QTest::newRow("신산") << 2 << QByteArray("\x40\x00\x00\x00", 4);
    QTest::newRow("소문") << 3 << QByteArray("\x00\x80\x00\x00", 4);
    QTest::newRow("신안") << 10 << QByteArray("\x00\x01\x00\x00", 4);
    QTest::newRow("축성") << 11 << QByteArray("\x00\x00\x80\x00", 4);
    QTest::newRow("용맹") << 19 << QByteArray("\x00\x00\x00\x80", 4);
    QTest::newRow("상재") << 26 << QByteArray("\x00\x00\x00\x01", 4);
}

void TstOfficerRecord::specialties() {
    QFETCH(int, button);
    QFETCH(QByteArray, bytes);
    OfficerRecord o;
    o.bytes.replace(56, 4, QByteArray("\x3F\x00\x00\x00", 4));  // low bits of byte 56 are cleared by a save
    std::array<bool, 26> flags{};
    flags[button - 1] = true;
    o.setSpecialties(flags);
    QCOMPARE(o.bytes.mid(56, 4), bytes);
    // Reading back all the buttons catches a flag that also turns on a neighbour.
    for (int b = 1; b <= 26; ++b) QCOMPARE(o.specialty(b), b == button);
    // The game's numbering used by the item table runs the other way.
    QCOMPARE(SpecialtyButtonOfGame[0], 19);
    QCOMPARE(SpecialtyButtonOfGame[24], 1);
}

// A part is four bytes, which is two Hangul syllables or four Latin letters. Spaces are taken out,
// text that is too long is cut after the second syllable, and short text is filled up with zero
// bytes.
void TstOfficerRecord::nameParts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("two syllables") << "조조" << QByteArray("\xC1\xB6\xC1\xB6");
    QTest::newRow("one syllable then two NUL") << "조" << QByteArray("\xC1\xB6\x00\x00", 4);
    QTest::newRow("three syllables keep two") << "제갈량" << QByteArray("\xC1\xA6\xB0\xA5");
    QTest::newRow("space between dropped") << "조 조" << QByteArray("\xC1\xB6\xC1\xB6");
    QTest::newRow("latin") << "ab" << QByteArray("ab\0\0", 4);
    QTest::newRow("empty") << "" << QByteArray(4, '\0');
}

void TstOfficerRecord::nameParts() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    OfficerNameRecord r;
    // The patterned start makes leftovers visible: a short name that failed to clear its tail
    // would leave old bytes behind.
    r.bytes = pattern(60, 9);
    const QByteArray before = r.bytes;
    QVERIFY(r.setNamePart(2, text));
    QCOMPARE(r.bytes.mid(5, 4), bytes);
    // Part 2 covers bytes 5 to 8, so byte 9, just before the third part, must survive the edit.
    QVERIFY(testutil::changedOnlyInside(before, r.bytes, 5, 4));
}

void TstOfficerRecord::fullNameAndDisplayName() {
    OfficerNameRecord r;
    QVERIFY(r.setFullName(QStringLiteral(" 제갈 "), QStringLiteral("량")));
    // The outer spaces of the first part are dropped before joining. The three syllables take six
    // bytes, a NUL ends the text, and spaces fill the rest of the ten bytes compared.
    QCOMPARE(r.bytes.mid(26, 10), QByteArray("\xC1\xA6\xB0\xA5\xB7\xAE\0   ", 10));
    QCOMPARE(officerDisplayName(QStringLiteral("제갈"), QStringLiteral("량"), QStringLiteral("공명")),
             QStringLiteral("제갈량 공명"));
    // The space before the last part stays even when that part is empty, so callers get a trailing
    // space.
    QCOMPARE(officerDisplayName(QStringLiteral("조"), QStringLiteral("운"), QString()),
             QStringLiteral("조운 "));
}

void TstOfficerRecord::unchangedSaveRewritesOnlyTheDocumentedBits() {
    const OfficerRecords before = sampleRecords();
    OfficerRecords after = before;
    // The last argument supplies the face, which is why 77 and not the pattern's own value is
    // expected in the name record at the end.
    const OfficerValues values = officerValues(before, 300, 77);
    // The pattern holds values above the panel's limits: the load shows them as their boxes replace them,
    // and the unchanged save writes the replacements.
    QString error;
    QVERIFY2(applyOfficerValues(values, 300, &after, &error), qPrintable(error));

    OfficerRecords boxed = before;
    // The expected record is built from the same field table the panel uses, so a field added
    // there is covered here as well. The face is left out because its value comes from the
    // argument above, not from its box.
    for (const OfficerField& f : officerFields())
        if (f.key != std::string_view("face")) f.set(&boxed, f.boxed(f.get(before)));
    QVERIFY(boxed.officer.bytes != before.officer.bytes);  // the pattern does reach above some limits
    OfficerRecord expected = boxed.officer;
    // These steps rebuild the parts that a save writes in its own normal form even when nothing
    // was edited: unused specialty bits become 0, unlearned tactics become nibble 0, and health
    // and appointment go from stored code to shown value and back. They read from the original
    // record, as the load did.
    expected.setSpecialties([&] {
        std::array<bool, 26> f{};
        for (int b = 1; b <= 26; ++b) f[b - 1] = before.officer.specialty(b);
        return f;
    }());
    std::array<int, 15> levels{};
    for (int k = 1; k <= 15; ++k) levels[k - 1] = before.officer.tacticLevel(k);
    expected.setTacticLevels(levels);
    expected.setHealthCode(healthCodeOfRow(healthRow(before.officer.healthCode())));
    expected.setByte(OfficerLayout::Appointment, appointmentCode(values.appointment, 300));
    // Hex text is compared so that a failure prints readable bytes.
    QCOMPARE(after.officer.bytes.toHex(), expected.bytes.toHex());

    QCOMPARE(after.location.bytes.left(3), before.location.bytes.left(3));
    // The pattern puts 138 in this byte (3 * 37 + 2 * 11 + 5), so the zero here was written by the
    // save and not left over.
    QCOMPARE(after.location.bytes.at(3), '\0');

    // Name record: the names were left as loaded, so they keep their bytes (padding and all); only the
    // face and the birth year as its box limits it change.
    const auto ranges = testutil::diffRanges(boxed.name.bytes, after.name.bytes);
    // The comparison starts from the boxed record, which already has the limited birth year, so
    // only the two face bytes may differ. Both ends of a range are inclusive.
    for (const auto& range : ranges)
        QVERIFY2(range.first >= 48 && range.second <= 49,
                 qPrintable(QStringLiteral("byte %1..%2").arg(range.first).arg(range.second)));
    QCOMPARE(after.name.face(), qint16(77));
    QCOMPARE(after.name.bytes.mid(0, 4), QByteArray("\xC1\xB6  ", 4));
}

void TstOfficerRecord::valuesThatDoNotFitAreRefused_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("curYear");
    // The number fields' own rows (a value one beyond either end of each) are in tst_field_tables.
    QTest::newRow("money far below range") << "소지금" << -40000 << 200;
    // The code for a given shown number depends on the year. For a shown 0 it is 101 in year 200,
    // but by year 400 it no longer fits in one byte.
    QTest::newRow("appointment beyond the byte") << "임관" << 0 << 400;
}

// A refusal has to be complete: the message names the field, and the caller's records stay as they
// were even though the other fields were good.
void TstOfficerRecord::valuesThatDoNotFitAreRefused() {
    QFETCH(QString, field);
    QFETCH(int, value);
    QFETCH(int, curYear);
    OfficerRecords records = sampleRecords();
    const OfficerRecords before = records;
    OfficerValues v = officerValues(records, 200, 1);
    if (field == QStringLiteral("소지금")) v.money = value;
    if (field == QStringLiteral("임관")) v.appointment = value;
    QString error;
    QVERIFY(!applyOfficerValues(v, curYear, &records, &error));
    QVERIFY2(error.contains(field), qPrintable(error));
    QCOMPARE(records.officer.bytes, before.officer.bytes);
    QCOMPARE(records.name.bytes, before.name.bytes);

    OfficerValues badName = officerValues(records, 200, 1);
    // The emoji cannot be encoded in the name's character set, so the save must fail before any
    // name byte is changed.
    badName.nameParts[1] = QStringLiteral("😀");
    QVERIFY(!applyOfficerValues(badName, 200, &records, &error));
    QCOMPARE(records.name.bytes, before.name.bytes);
}

// Rows inside a force are class * 4 + sub code for class 0, while class 1 lands on row 4 even with
// sub code 3. Without a force the row is (class - 1) * 4 + sub code - 1: pair 1, 3 gives 2, pair
// 2, 2 gives 5, and pair 1, 0 gives -1, no selection. Class 2 means dead without a force but
// emperor inside one.
void TstOfficerRecord::statusDecode_data() {
    QTest::addColumn<int>("force");
    QTest::addColumn<int>("v");
    QTest::addColumn<int>("s");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("statusRow");
    QTest::addColumn<int>("rankRow");
    // Force codes listed: 5 and 9 (rows 0 and 1); "없음" is row 2.
    QTest::newRow("ordinary in a force") << 9 << 1 << 3 << 20 << 4 << 3;
    QTest::newRow("same pair without force") << 68 << 1 << 3 << 10 << 2 << 9;
    QTest::newRow("ruler has no rank") << 5 << 0 << 0 << 20 << 0 << 9;
    QTest::newRow("governor") << 5 << 0 << 2 << 20 << 2 << 3;
    QTest::newRow("no force v1 s0 selects nothing") << 68 << 1 << 0 << 10 << -1 << 9;
    QTest::newRow("dead") << 68 << 2 << 2 << 10 << 5 << 9;
    QTest::newRow("v2 in a force is emperor") << 5 << 2 << 0 << 30 << 0 << 9;
    QTest::newRow("v3 is emperor") << 68 << 3 << 1 << 30 << 0 << 9;
    QTest::newRow("unlisted code is emperor") << 77 << 1 << 0 << 30 << 0 << 9;
}

void TstOfficerRecord::statusDecode() {
    QFETCH(int, force);
    QFETCH(int, v);
    QFETCH(int, s);
    QFETCH(int, kind);
    QFETCH(int, statusRow);
    QFETCH(int, rankRow);
    OfficerRecord o;
    o.setByte(0, force);
    o.setStatus(v, s);
    // The rank bits are 3 in all the rows, so a decoded rank of 9 shows that the status has no
    // rank and not that the bits differed.
    o.setRankBits(3);
    OfficerLocationRecord loc;
    loc.setPlace(12);
    const OfficerAffiliation a = decodeAffiliation({5, 9}, o, loc);
    QCOMPARE(int(a.AffiliationKind), kind);
    QCOMPARE(int(a.StatusRow), statusRow);
    QCOMPARE(int(a.RankRow), rankRow);
    // The place is decoded the same way whatever the affiliation turns out to be.
    QCOMPARE(int(a.PlaceRow), 12);
}

void TstOfficerRecord::encodeIsInverseForTheTablePairs() {
    const QList<int> codes{5, 9};
    for (int force : {5, 68}) {
        const int kind = force == 68 ? officer::AffiliationKind::NoForce : officer::AffiliationKind::Force;
        for (int row = 0; row < statusRows(kind).size(); ++row) {
            // This turns a list row back into its pair. In a force, row 4 gives 1, 0. Without one
            // the list starts at pair 1, 1, hence the + 1: row 0 gives 1, 1, row 3 gives 2, 0 and
            // row 5 gives 2, 2.
            const int v = kind == officer::AffiliationKind::Force ? row / 4 : (row + 1) / 4 + 1;
            const int s = kind == officer::AffiliationKind::Force ? row % 4 : (row + 1) % 4;
            OfficerRecord o;
            // The fill sets bits all around the status and rank bits, so an encode that clears a
            // neighbour changes the hex below.
            o.bytes.fill('\xAA');
            o.setByte(0, force);
            o.setStatus(v, s);
            OfficerLocationRecord loc;
            const OfficerAffiliation a = decodeAffiliation(codes, o, loc);
            QCOMPARE(int(a.StatusRow), row);
            AffiliationEditor editor;
            // The row count is one more than the number of listed forces, because the row for no
            // force follows them.
            editor.load(a, codes.size() + 1);
            OfficerRecord saved = o;
            editor.encode(codes, &saved, &loc);
            QCOMPARE(saved.bytes.toHex(), o.bytes.toHex());
        }
    }
    // A pair outside the table is written back as the pair of the row it decoded to.
    OfficerRecord odd;
    // Pair 0, 0 without a force matches no row. It comes back as 1, 1, the pair of row 0, so this
    // is one case where an untouched save changes the status.
    odd.setByte(0, 68);
    odd.setStatus(0, 0);
    OfficerLocationRecord loc;
    AffiliationEditor editor;
    editor.load(decodeAffiliation(codes, odd, loc), 3);
    editor.encode(codes, &odd, &loc);
    QCOMPARE(odd.statusClass(), 1);
    QCOMPARE(odd.statusSubCode(), 1);
}

// The code sits in byte 3 of each entry. Of the repeating 7, 68, 3, 7 the second 7 is a duplicate
// and 68 means no force, which leaves 7 and 3 in order of first appearance, not sorted. The last
// eight entries hold 42 and must not be listed.
void TstOfficerRecord::forceList() {
    QList<QByteArray> entries;
    for (int f = 0; f < 68; ++f) {
        QByteArray e(8, '\x11');
        e[3] = char(f < 60 ? QList<int>{7, 68, 3, 7}[f % 4] : 42);
        entries.append(e);
    }
    QCOMPARE(forceCodesOfEntries(entries), (QList<int>{7, 3}));
    QCOMPARE(forceRowText(5), QStringLiteral(" 5"));
}

void TstOfficerRecord::governorMovedBecomesOrdinary() {
    OfficerRecord o;
    o.setByte(0, 5);
    o.setStatus(0, 2);  // 태수
    o.setRankBits(0);
    OfficerLocationRecord loc;
    loc.setPlace(4);
    OfficerAffiliation a = decodeAffiliation({5}, o, loc);
    a.RankRow = kNoRankRow;  // shown as "------"
    AffiliationEditor editor;
    editor.load(a, 2);
    // Moving a governor ends the post: the status goes from row 2 to row 4, and the rank, which
    // was shown as none, becomes row 0 and can be edited. Encoding then stores pair 1, 0 together
    // with the new place.
    editor.pickPlace(10);
    QVERIFY(editor.changed());
    QCOMPARE(editor.statusRow(), 4);
    QCOMPARE(editor.rankRow(), 0);
    QVERIFY(editor.rankEnabled());
    QCOMPARE(int(editor.remembered().PlaceRow), 10);
    editor.encode({5}, &o, &loc);
    QCOMPARE(o.statusClass(), 1);
    QCOMPARE(o.statusSubCode(), 0);
    QCOMPARE(loc.place(), 10);
}

void TstOfficerRecord::strategistWithoutForceBecomesRonin() {
    OfficerRecord o;
    o.setByte(0, 9);
    o.setStatus(0, 3);  // 군사
    o.setRankBits(5);
    OfficerLocationRecord loc;
    AffiliationEditor editor;
    editor.load(decodeAffiliation({5, 9}, o, loc), 3);
    QCOMPARE(editor.statusList().at(editor.statusRow()), QStringLiteral("군사"));
    // Rows 0 and 1 are the forces 5 and 9, so row 2 is the one for no force. Leaving the force
    // replaces the status list, which means the old row number cannot simply be carried over.
    editor.pickForce(2);  // "없음"
    QCOMPARE(editor.kind(), int(officer::AffiliationKind::NoForce));
    QCOMPARE(editor.statusList().at(editor.statusRow()), QStringLiteral("재야"));
    QCOMPARE(editor.rankRow(), kNoRankRow);
    QVERIFY(!editor.rankEnabled());
    editor.encode({5, 9}, &o, &loc);
    QCOMPARE(int(o.byte(0)), 68);
    // Pair 1, 3 is row 2 of the list without a force, while the same sub code 3 under class 0 was
    // the strategist.
    QCOMPARE(o.statusClass(), 1);
    QCOMPARE(o.statusSubCode(), 3);
    QCOMPARE(o.rankBits(), 5);  // "------" is never written

    // Back into a listed force: 일반, rank 구품관.
    editor.pickForce(0);
    QCOMPARE(editor.statusList().at(editor.statusRow()), QStringLiteral("일반"));
    QCOMPARE(editor.rankRow(), 0);
    QVERIFY(editor.rankEnabled());
}

void TstOfficerRecord::rulerAndEmperorKeepTheirBits() {
    OfficerRecord ruler;
    ruler.setByte(0, 5);
    ruler.setStatus(0, 0);
    ruler.setRankBits(7);
    OfficerLocationRecord loc;
    // Read low byte first, the word is 0x0320, or 800, which is 50 * 16.
    loc.bytes = QByteArray("\x20\x03\x00\x00", 4);  // location 50: no row in the city list
    AffiliationEditor editor;
    editor.load(decodeAffiliation({5}, ruler, loc), 2);
    QCOMPARE(editor.rankRow(), kNoRankRow);
    QVERIFY(!editor.rankEnabled());
    // With no row selected for the place, encode has to leave the location bytes alone, since
    // there is no list value to write.
    QCOMPARE(editor.placeRow(), -1);
    OfficerRecord saved = ruler;
    OfficerLocationRecord savedLoc = loc;
    editor.encode({5}, &saved, &savedLoc);
    QCOMPARE(saved.bytes, ruler.bytes);
    QCOMPARE(savedLoc.bytes, loc.bytes);

    OfficerRecord emperor;
    emperor.setByte(0, 77);
    emperor.setStatus(3, 2);
    emperor.setRankBits(12);
    editor.load(decodeAffiliation({5}, emperor, loc), 2);
    // Code 77 is not in the force list, so there is no force row either, and an encode without a
    // pick must not put a listed code in its place.
    QCOMPARE(editor.forceRow(), -1);
    QCOMPARE(editor.statusList(), QStringList{QStringLiteral("황제")});
    saved = emperor;
    editor.encode({5}, &saved, &savedLoc);
    QCOMPARE(saved.bytes, emperor.bytes);  // force code, status and rank as read
    editor.pickForce(0);                   // a force the player chose is written
    // Picking a force changes only the code; the record stays an emperor and does not turn into an
    // ordinary member.
    QCOMPARE(editor.kind(), int(officer::AffiliationKind::Emperor));
    editor.encode({5}, &saved, &savedLoc);
    QCOMPARE(int(saved.byte(0)), 5);
}

void TstOfficerRecord::activeOfficerTable() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("svd_00.sav"));
    QByteArray slot(SlotLayout::MinimumSize, '\0');
    // This changes only the image in memory. The function under test reads the file, so the slot
    // has to be written out again after the entries change.
    auto setEntry = [&](int i, qint16 value) { qToLittleEndian<qint16>(value, slot.data() + 1896 + 2 * i); };
    for (int i = 0; i < 824; ++i) setEntry(i, qint16(i < 10 ? i + 100 : 500));
    setEntry(3, NoOfficer);
    setEntry(7, NoOfficer);
    // 42 is already in the table at entry 5, but behind the empty entry 3. The patch therefore
    // goes to entry 3, at 1896 + 6 = 1902, and the table would then hold 42 twice.
    setEntry(5, 42);
    QVERIFY(testutil::writeAll(path, slot));
    std::optional<recordio::Patch> patch;
    bool full = false;
    QString error;
    QVERIFY(activeOfficerPatch(path, 42, &patch, &full, &error));
    QVERIFY(patch.has_value());  // 42 comes after the first empty entry, so the scan stops there
    QCOMPARE(patch->offset, qint64(1896 + 2 * 3));
    QCOMPARE(patch->bytes, QByteArray("\x2A\x00", 2));
    // 101 is in entry 1, ahead of the first empty one, so no patch is needed. The variable still
    // holds the previous patch, so the call must also clear it.
    QVERIFY(activeOfficerPatch(path, 101, &patch, &full, &error));
    QVERIFY(!patch.has_value());
    QVERIFY(!full);

    // The entries run from 0 to 799 and then start over, so there is no empty entry and 823 is not
    // present. A full table is reported through the flag, while the call itself still succeeds.
    for (int i = 0; i < 824; ++i) setEntry(i, qint16(i % 800));
    QVERIFY(testutil::writeAll(path, slot));
    QVERIFY(activeOfficerPatch(path, 823, &patch, &full, &error));
    QVERIFY(!patch.has_value());
    QVERIFY(full);
}

void TstOfficerRecord::saveInterruptedAfterFirstRecordWritesNothing() {
    // An officer's save as the panel composes it: three records and an active-officer entry. The device
    // fails once the officer record (88 bytes) is written, as a disk that fills up would.
    QTemporaryDir dir, backups;
    backup::resetSession(backups.path());
    const QString path = dir.filePath(QStringLiteral("svd_00.sav"));
    QByteArray slot = pattern(int(SlotLayout::MinimumSize), 9);
    for (int i = 0; i < 824; ++i)
        qToLittleEndian<qint16>(i == 2 ? NoOfficer : 500, slot.data() + 1896 + 2 * i);
    QVERIFY(testutil::writeAll(path, slot));
    const int n = 123;
    QList<recordio::Patch> patches = officerPatches(n, sampleRecords());
    std::optional<recordio::Patch> active;
    bool full = false;
    QString error;
    QVERIFY(activeOfficerPatch(path, n, &active, &full, &error));
    QVERIFY(active.has_value());
    patches.append(*active);
    // The officer record has to be the first patch, otherwise the failure after 88 bytes would
    // fall at some other point of the save.
    QCOMPARE(patches.first().offset, SlotLayout::OfficerOffset + SlotLayout::OfficerSize * n);

    {
        // The failure lasts only as long as this object, so the block must close before the write
        // that is meant to succeed.
        const testutil::FailingWrites failing(SlotLayout::OfficerSize);
        QVERIFY(!recordio::writeRecords(path, patches, &error));
    }
    QVERIFY2(error.contains(QStringLiteral("아무것도 저장되지 않았습니다")), qPrintable(error));
    QCOMPARE(testutil::readAll(path), slot);

    QVERIFY2(recordio::writeRecords(path, patches, &error), qPrintable(error));
    const QByteArray after = testutil::readAll(path);
    for (const recordio::Patch& p : patches) {
        QCOMPARE(after.mid(p.offset, p.bytes.size()), p.bytes);
        // Applying the same patches to the image in memory gives the full expected file, so the
        // last comparison also catches bytes changed outside the patches.
        slot.replace(p.offset, p.bytes.size(), p.bytes);
    }
    QCOMPARE(after, slot);
}

namespace {
// A slot file of patterned bytes with officer n's records from sampleRecords() and an active-officer table
// whose first empty entry is 2.
QByteArray slotWithOfficer(int n) {
    QByteArray slot = pattern(int(SlotLayout::MinimumSize), 4);
    const OfficerRecords r = sampleRecords();
    // Each replacement is as long as the record it covers, so the slot keeps its size and the
    // later offsets stay valid.
    slot.replace(SlotLayout::OfficerOffset + 88 * n, 88, r.officer.bytes);
    slot.replace(SlotLayout::LocationOffset + 4 * n, 4, r.location.bytes);
    slot.replace(SlotLayout::NameOffset + 60 * n, 60, r.name.bytes);
    for (int i = 0; i < 824; ++i)
        qToLittleEndian<qint16>(i == 2 ? NoOfficer : 500, slot.data() + 1896 + 2 * i);
    return slot;
}

// Builds the request from the file itself, so the slot must already be on disk. The records read
// here are what a later save compares with the file to notice a change.
OfficerSaveRequest requestFor(const QString& path, int n, int curYear) {
    OfficerSaveRequest request;
    request.officer = n;
    QString error;
    // The QVERIFY macros return without a value and cannot be used in a function that returns
    // something, so a failed read ends the run here.
    if (!readOfficerRecords(path, n, &request.read, &error)) qFatal("%s", qPrintable(error));
    request.values = officerValues(request.read, curYear, 77);
    QList<int> codes;
    if (!readForceCodes(path, &codes, &error)) qFatal("%s", qPrintable(error));
    request.forceCodes = codes;
    request.affiliation.load(decodeAffiliation(codes, request.read.officer, request.read.location),
                             int(codes.size()) + 1);
    return request;
}
}  // namespace

void TstOfficerRecord::saveOfficerWritesOnlyItsRecords() {
    // The officer save as the panel hands it over, composed and written by the core: the edited fields,
    // the item owners' first two bytes and nothing else.
    QTemporaryDir dir, backups;
    backup::resetSession(backups.path());
    const QString path = dir.filePath(QStringLiteral("svd_00.sav"));
    const int n = 123, curYear = 200;
    const QByteArray slot = slotWithOfficer(n);
    QVERIFY(testutil::writeAll(path, slot));

    OfficerSaveRequest request = requestFor(path, n, curYear);
    request.values.abilities[0] = 99;
    request.values.money = -2;
    request.values.nameParts[1] = QStringLiteral("조운");
    // All 255 items get an owner, so the owner words change across the whole table and not only
    // for item 7. Each entry is four bytes long with the owner in the first two, and 123 is stored
    // as 7B 00.
    request.itemOwners.assign(255, qint16(500));
    request.itemOwners[7] = qint16(n);
    OfficerRecords saved;
    // Starts as true so that the check below proves the call sets it.
    bool full = true;
    QString error;
    QVERIFY2(saveOfficer(path, request, curYear, &saved, &full, &error), qPrintable(error));
    QVERIFY(!full);

    const QByteArray after = testutil::readAll(path);
    QCOMPARE(after.size(), slot.size());
    const qint64 officer = SlotLayout::OfficerOffset + 88 * n, name = SlotLayout::NameOffset + 60 * n;
    QCOMPARE(quint8(after[officer + 2]), quint8(99));
    QCOMPARE(after.mid(officer + 80, 2), QByteArray("\xFE\xFF", 2));
    QCOMPARE(after.mid(name + 5, 4), QByteArray("\xC1\xB6\xBF\xEE"));  // 조운
    QCOMPARE(after.mid(SlotLayout::ItemOwnerOffset + 4 * 7, 2), QByteArray("\x7B\x00", 2));
    // Every changed byte lies in the officer's three records or an item owner's first two bytes.
    for (const auto& range : testutil::diffRanges(slot, after)) {
        for (qint64 at = range.first; at <= range.second; ++at) {
            const bool inRecords =
                (at >= officer && at < officer + 88) ||
                (at >= SlotLayout::LocationOffset + 4 * n && at < SlotLayout::LocationOffset + 4 * n + 4) ||
                (at >= name && at < name + 60);
            const qint64 owner = at - SlotLayout::ItemOwnerOffset;
            const bool inOwners = owner >= 0 && owner < 4 * 255 && owner % 4 < 2;
            // The free entry 2 of the active-officer table lies outside both areas, so a save that
            // filled it without being asked would fail here.
            QVERIFY2(inRecords || inOwners, qPrintable(QString::number(at)));
        }
    }
    QCOMPARE(saved.officer.bytes, after.mid(officer, 88));

    // The same request once more, from the records as saved (as the editor keeps them), changes nothing;
    // from the records as first read, it finds the file changed and writes nothing.
    recordio::WriteFailure failure = recordio::WriteFailure::None;
    // The request still holds the records from before the first save, which no longer match the
    // file. The failure kind lets a caller tell this case from an ordinary write error.
    QVERIFY(!saveOfficer(path, request, curYear, nullptr, &full, &error, &failure));
    QCOMPARE(failure, recordio::WriteFailure::Changed);
    QCOMPARE(testutil::readAll(path), after);
    request.read = saved;
    QVERIFY2(saveOfficer(path, request, curYear, nullptr, &full, &error), qPrintable(error));
    QCOMPARE(testutil::readAll(path), after);
}

// The separator rows carry a valid amount of money, so the officer number alone causes the
// refusal. 40000 is above 32767, the most a signed 16-bit field can hold.
void TstOfficerRecord::saveOfficerRefusals_data() {
    QTest::addColumn<int>("officer");
    QTest::addColumn<int>("money");
    QTest::addColumn<QString>("part");
    QTest::newRow("first separator") << 658 << 0 << QStringLiteral("구분선");
    QTest::newRow("second separator") << 659 << 0 << QStringLiteral("구분선");
    QTest::newRow("money beyond the field") << 12 << 40000 << QStringLiteral("소지금");
}

void TstOfficerRecord::saveOfficerRefusals() {
    QFETCH(int, officer);
    QFETCH(int, money);
    QFETCH(QString, part);
    QTemporaryDir dir, backups;
    backup::resetSession(backups.path());
    const QString path = dir.filePath(QStringLiteral("svd_00.sav"));
    const QByteArray slot = slotWithOfficer(officer);
    QVERIFY(testutil::writeAll(path, slot));
    // Reading a separator's records works; only the save refuses it, so this helper must not fail
    // for 658 and 659.
    OfficerSaveRequest request = requestFor(path, officer, 200);
    request.values.money = money;
    bool full = false;
    QString error;
    QVERIFY(!saveOfficer(path, request, 200, nullptr, &full, &error));
    QVERIFY2(error.contains(part), qPrintable(error));
    QCOMPARE(testutil::readAll(path), slot);
}

void TstOfficerRecord::whichActionsMark_data() {
    using officer::Action;
    QTest::addColumn<int>("action");
    QTest::addColumn<bool>("marks");
    const QList<std::pair<const char*, Action>> marking{{"typed", Action::TypeInBox},
                                                        {"sex", Action::ChooseSex},
                                                        {"health", Action::ChooseHealth},
                                                        {"privilege", Action::ChoosePrivilege},
                                                        {"strategy", Action::ChooseStrategy},
                                                        {"실행", Action::ToggleRun},
                                                        {"affiliation", Action::ChooseAffiliation},
                                                        {"rank list", Action::OpenRankList},
                                                        {"face step", Action::StepFace},
                                                        {"복구", Action::RestoreFace},
                                                        {"tactic", Action::ClickTactic},
                                                        {"all tactics", Action::AllTactics},
                                                        {"specialty", Action::ClickSpecialty},
                                                        {"all specialties", Action::AllSpecialties},
                                                        {"items", Action::EditItems}};
    for (const auto& [name, action] : marking) QTest::newRow(name) << int(action) << true;
    // A value brought into range by its box is not an edit by the player, so it must not make the
    // officer count as modified.
    QTest::newRow("box limit") << int(Action::LimitByBox) << false;
}

void TstOfficerRecord::whichActionsMark() {
    QFETCH(int, action);
    QFETCH(bool, marks);
    QCOMPARE(officer::marksChanged(officer::Action(action)), marks);
    // The editor follows the table, and shows nothing modified before an officer is loaded.
    officer::OfficerEditor editor;
    // Even an action that normally marks a change has no effect here, because no officer has been
    // loaded.
    editor.mark(officer::Action(action));
    QVERIFY(!editor.modified());
}

// Runs the tests without a GUI application, so no display is needed. The moc include below is
// required because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TstOfficerRecord)
#include "tst_officer_record.moc"
