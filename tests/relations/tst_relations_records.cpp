// The rules of the relation editors without files: the 5-bit intimacy packing, levels and change values,
// relationship entries and the table's add and delete, the player list's set and delete, and the find rule.
#include <QTest>
#include <QtEndian>

#include "gamefiles/active_officers.h"
#include "relations/intimacy.h"
#include "relations/player_officers.h"
#include "relations/relations_common.h"
#include "relations/relationships.h"

using namespace gamefiles;
using namespace relations;

using Group = std::array<int, 8>;
// The alias is needed because the comma in std::array<int, 8> would split the macro's argument.
// The metatype lets a data row carry a Group through addColumn and QFETCH.
Q_DECLARE_METATYPE(Group)

namespace {
// Value j of a block written bit by bit into the stream that starts with the top bit of byte 0.
void putValueBits(QByteArray& block, int j, int value) {
    // The highest of the five bits goes first. Value 1 covers positions 5 to 9, so 31 there sets
    // the low three bits of byte 0 and the top two of byte 1, giving 07 C0. The bit order is
    // worked out here without the library's packing, so the two can be compared.
    for (int bit = 0; bit < 5; ++bit) {
        const int position = 5 * j + bit;
        const quint8 mask = quint8(0x80 >> (position % 8));
        char& byte = block[position / 8];
        // Bits are cleared as well as set, so a value can replace an older one in a filled block
        // without touching its neighbours. The quint8 casts keep a negative char from being
        // sign-extended.
        byte = char((value >> (4 - bit)) & 1 ? quint8(byte) | mask : quint8(byte) & ~mask);
    }
}

// The bytes run 0x11, 0x46, 0x7B and so on. As 53 is odd, the pattern repeats only after 256
// bytes, so a value taken from a wrong position will rarely match by chance.
QByteArray sampleBlock() {
    QByteArray block(IntimacyLayout::Size, '\0');
    for (int i = 0; i < block.size(); ++i) block[i] = char((i * 53 + 17) & 0xFF);
    return block;
}

// Stores raw bytes without going through set(), so a test can build patterns that set() is not
// asked for, such as an empty entry with a chosen byte 0.
RelationshipEntry entryOf(quint8 b0, quint8 b1, quint8 b2, quint8 b3) {
    RelationshipEntry e;
    e.bytes = {b0, b1, b2, b3};
    return e;
}

// A table whose first `count` entries hold sworn brotherhoods of officers (j, j + 1), with byte 0 = j.
RelationshipTable tableWith(int count) {
    RelationshipTable table;
    for (int j = 0; j < RelationshipLayout::Count; ++j) {
        // Each entry starts as the empty pattern FF FF 3F. Its own number in byte 0 lets a test
        // see later which entry a byte came from, because set() leaves byte 0 alone.
        table.entries[j] = entryOf(quint8(j), 0xFF, 0xFF, 0x3F);
        if (j < count) table.entries[j].set(0, j, j + 1);
    }
    return table;
}

// Fills the list directly and leaves the other entries at their defaults. The caller must not pass
// more officers than the list has room for, as nothing here checks it.
PlayerOfficers playersOf(const QList<int>& officers) {
    PlayerOfficers players;
    for (int i = 0; i < officers.size(); ++i) players.PlayerOfficerList[i] = qint16(officers[i]);
    return players;
}

// Reads through the row functions rather than the array, so a comparison covers the count and the
// row lookup together.
QList<int> listed(const PlayerOfficers& players) {
    QList<int> officers;
    for (int row = 0; row < players.officerCount(); ++row) officers.append(players.officerAtRow(row));
    return officers;
}
}  // namespace

// The class has no members: each test builds its own records in memory, so the tests can run alone
// or in another order. A slot ending in _data supplies the rows for the slot of the same name,
// which then runs once per row.
class TstRelationsRecords : public QObject {
    Q_OBJECT
private slots:
    void intimacyGroup_data();
    void intimacyGroup();
    void intimacyBlockMatchesTheBitStream();
    void levelNames_data();
    void levelNames();
    void changeButtons();
    void relationshipEntry_data();
    void relationshipEntry();
    void relationshipAddWritesTheFormulaBytes_data();
    void relationshipAddWritesTheFormulaBytes();
    void rivalryIsStoredBothWays();
    void existingRelationshipRefused_data();
    void existingRelationshipRefused();
    void deletePacksAndEmpties();
    void deleteFromAFullTableLeavesEmptyEntries();
    void tableWithAGapDeletesTheChosenLine();
    void addLimit();
    void kindTexts();
    void activeTable();
    void playerList_data();
    void playerList();
    void playerReferences();
    void findRow_data();
    void findRow();
};

void TstRelationsRecords::intimacyGroup_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Group>("values");
    QTest::newRow("08 42 10 84 21: eight ones")
        << QByteArray::fromHex("0842108421") << Group{1, 1, 1, 1, 1, 1, 1, 1};
    // Written out in fives, the bits are 00000 00001 00010 00011 00100 00101 00110 00111; cut into
    // eights they read 00 44 32 14 C7.
    QTest::newRow("0 ... 7") << QByteArray::fromHex("00443214c7") << Group{0, 1, 2, 3, 4, 5, 6, 7};
    QTest::newRow("e0 = 31") << QByteArray::fromHex("f800000000") << Group{31, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("e1 = 31") << QByteArray::fromHex("07c0000000") << Group{0, 31, 0, 0, 0, 0, 0, 0};
    QTest::newRow("e2 = 31") << QByteArray::fromHex("003e000000") << Group{0, 0, 31, 0, 0, 0, 0, 0};
    // With one value at its maximum, a row shows exactly which bits belong to it. Value 3 covers
    // positions 15 to 19: the last bit of byte 1 and the top four of byte 2.
    QTest::newRow("e3 = 31") << QByteArray::fromHex("0001f00000") << Group{0, 0, 0, 31, 0, 0, 0, 0};
    QTest::newRow("e4 = 31") << QByteArray::fromHex("00000f8000") << Group{0, 0, 0, 0, 31, 0, 0, 0};
    QTest::newRow("e5 = 31") << QByteArray::fromHex("0000007c00") << Group{0, 0, 0, 0, 0, 31, 0, 0};
    QTest::newRow("e6 = 31") << QByteArray::fromHex("00000003e0") << Group{0, 0, 0, 0, 0, 0, 31, 0};
    QTest::newRow("e7 = 31") << QByteArray::fromHex("000000001f") << Group{0, 0, 0, 0, 0, 0, 0, 31};
    QTest::newRow("all set") << QByteArray::fromHex("ffffffffff") << Group{31, 31, 31, 31, 31, 31, 31, 31};
}

void TstRelationsRecords::intimacyGroup() {
    QFETCH(QByteArray, bytes);
    QFETCH(Group, values);
    // Each row is checked in both directions, so a mistake made alike in packing and unpacking
    // still shows against the fixed bytes.
    QCOMPARE(relations::unpackIntimacyGroup(bytes), values);
    QCOMPARE(relations::packIntimacyGroup(values), bytes);
}

void TstRelationsRecords::intimacyBlockMatchesTheBitStream() {
    IntimacyBlock block;
    block.bytes = sampleBlock();
    IntimacyArray values;
    // No five-bit value can be -7, so it marks the entries that unpacking leaves alone. The
    // officers from ValueCount on have no value in the block and must keep it.
    values.fill(-7);
    block.unpackInto(&values);
    QByteArray rebuilt(IntimacyLayout::Size, '\0');
    for (int j = 0; j < IntimacyLayout::ValueCount; ++j) {
        // Reading one value and unpacking the whole block must agree before the bits are written
        // back.
        QCOMPARE(block.value(j), int(values[j]));
        putValueBits(rebuilt, j, values[j]);
    }
    QCOMPARE(rebuilt, block.bytes);  // every bit of the block belongs to a value
    for (int j = IntimacyLayout::ValueCount; j < kOfficerCount; ++j) QCOMPARE(values[j], qint16(-7));

    // Packing the unpacked values gives the bytes back; one value changes exactly its five bits.
    IntimacyBlock packed;
    // The entries past ValueCount still hold -7 here and packing succeeds, so only the first
    // ValueCount entries are looked at.
    QVERIFY(packed.packFrom(values));
    QCOMPARE(packed.bytes, block.bytes);
    // The positions cover the different ways a value can lie in the bytes: 0 and 7 fit inside one
    // byte, 1, 3, 4 and 6 cross into the next, and 8 opens the second group of five bytes. 409 and
    // 815 do the same far into the block, 815 ending on the last bit of byte 509.
    for (int j : {0, 1, 3, 4, 6, 7, 8, 409, 815}) {
        QByteArray expected = block.bytes;
        putValueBits(expected, j, 19);
        // A fresh copy each time, so that a change at one position cannot hide a wrong change at
        // the next.
        IntimacyBlock changed = block;
        changed.setValue(j, 19);
        QCOMPARE(changed.bytes, expected);
    }
    // 32 needs a sixth bit. Packing must refuse the array instead of cutting the value to 0, and
    // must leave the bytes of the earlier packing as they were.
    values[100] = 32;
    QVERIFY(!packed.packFrom(values));
    QCOMPARE(packed.bytes, block.bytes);
}

void TstRelationsRecords::levelNames_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("name");
    // The rows sit on both sides of each border: 4 and 5, 9 and 10, 19 and 20, 29 and 30. 30 and
    // 31 each have a level of their own, and numbers outside 0 to 31 have no name.
    const QList<QPair<int, QString>> table{
        {0, "무시"},  {1, "무시"},  {4, "무시"},  {5, "대면"},  {9, "대면"},     {10, "호의"},   {19, "호의"},
        {20, "신뢰"}, {29, "신뢰"}, {30, "경애"}, {31, "모름"}, {-1, QString()}, {32, QString()}};
    for (const auto& [value, name] : table) QTest::addRow("%d", value) << value << name;
}

void TstRelationsRecords::levelNames() {
    QFETCH(int, value);
    QFETCH(QString, name);
    QCOMPARE(relations::intimacyLevelName(value), name);
}

void TstRelationsRecords::changeButtons() {
    const auto& changes = relations::intimacyChanges();
    // Each button writes the highest value of its level: 19, for example, is the top of the range
    // 10 to 19.
    const QList<int> values{4, 9, 19, 29, 30, 31};
    const QStringList captions{"무시", "대면", "호의", "신뢰", "경애", "모름"};
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(changes[i].value, values[i]);
        QCOMPARE(changes[i].caption, captions[i]);
        QCOMPARE(relations::intimacyLevelName(changes[i].value),
                 captions[i]);  // a button shows its own level
        QVERIFY(relations::isIntimacyChangeValue(values[i]));
    }
    // 5 is a valid intimacy with a level name, but no button writes it, so it is not accepted as a
    // change value.
    QVERIFY(!relations::isIntimacyChangeValue(5));
    // The line shows the level and the name up to its first space, so the courtesy name is
    // dropped. A name without a space is shown whole.
    QCOMPARE(relations::intimacyLine(19, QStringLiteral("관우 운장")), QStringLiteral("호의▶관우"));
    QCOMPARE(relations::intimacyLine(1, QStringLiteral("전위")), QStringLiteral("무시▶전위"));
}

void TstRelationsRecords::relationshipEntry_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("empty");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    // Officer A is 0x0C >> 2 = 3, plus the low four bits of 0x40 as his upper bits, here 0.
    // Officer B is 0x40 >> 4 = 4, plus the low six bits of byte 3, also 0. Byte 0 plays no part.
    QTest::newRow("12 0C 40 00: brothers 3 and 4") << QByteArray::fromHex("120c4000") << false << 0 << 3 << 4;
    // The kind is read from the top two bits of byte 3. The low two bits of byte 1 are 3 here, yet
    // the kind is 0.
    QTest::newRow("empty, any byte 0") << QByteArray::fromHex("77ffff3f") << true << 0 << 1023 << 1023;
    // This differs from the empty pattern only in bit 6 of byte 3. That makes the kind 1, so the
    // entry counts as used although both officers are 1023.
    QTest::newRow("FF FF 7F is a relationship")
        << QByteArray::fromHex("00ffff7f") << false << 1 << 1023 << 1023;
    // A is (0xDF >> 2) + (0xC << 6) = 55 + 768 = 823, and B is 0xC + (0x2B << 4) = 12 + 688 = 700.
    QTest::newRow("marriage 823 and 700") << QByteArray::fromHex("00dfcceb") << false << 3 << 823 << 700;
    QTest::newRow("rivals 0 and 1") << QByteArray::fromHex("00021080") << false << 2 << 0 << 1;
}

void TstRelationsRecords::relationshipEntry() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, empty);
    QFETCH(int, kind);
    QFETCH(int, a);
    QFETCH(int, b);
    const RelationshipEntry e = entryOf(bytes[0], bytes[1], bytes[2], bytes[3]);
    QCOMPARE(e.isEmpty(), empty);
    QCOMPARE(e.kind(), kind);
    QCOMPARE(e.officerA(), a);
    QCOMPARE(e.officerB(), b);
}

void TstRelationsRecords::relationshipAddWritesTheFormulaBytes_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::newRow("brothers 3, 4") << 0 << 3 << 4;
    QTest::newRow("enemies 823, 0") << 1 << 823 << 0;
    QTest::newRow("marriage 700, 823") << 3 << 700 << 823;
    // 64 is the first number that no longer fits in the six bits of byte 1: they become 0 and the
    // 1 moves to the low half of byte 2, which is then 0x11.
    QTest::newRow("brothers 64, 1") << 0 << 64 << 1;
}

void TstRelationsRecords::relationshipAddWritesTheFormulaBytes() {
    QFETCH(int, kind);
    QFETCH(int, a);
    QFETCH(int, b);
    // Two entries are used, so the addition must land in entry 2, whose byte 0 is 2.
    RelationshipTable table = tableWith(2);
    QCOMPARE(table.add(kind, a, b), RelationshipTable::AddResult::Added);
    const auto& bytes = table.entries[2].bytes;
    QCOMPARE(int(bytes[0]), 2);  // kept
    // The kind is written twice, in the low bits of byte 1 and the top bits of byte 3. For
    // marriage 700 and 823 the three bytes come out as F3 7A F3.
    QCOMPARE(int(bytes[1]), ((a << 2) & 0xFC) | kind);
    QCOMPARE(int(bytes[2]), ((b & 15) << 4) | ((a >> 6) & 15));
    QCOMPARE(int(bytes[3]), (kind << 6) | ((b >> 4) & 63));
    QCOMPARE(table.entries[2].officerA(), a);
    QCOMPARE(table.entries[2].officerB(), b);
    QCOMPARE(table.lineCount(), 3);
    // Kinds other than rivalry take a single entry, so the next one stays empty.
    QVERIFY(table.entries[3].isEmpty());
}

void TstRelationsRecords::rivalryIsStoredBothWays() {
    RelationshipTable table = tableWith(1);
    QCOMPARE(table.add(2, 3, 4), RelationshipTable::AddResult::Added);
    QCOMPARE(table.lineCount(), 3);
    // 3 << 2 with kind 2 gives 0E, 4 << 4 gives 40 and 2 << 6 gives 80. The second entry has the
    // officers swapped: 12 30 80.
    QCOMPARE(table.entries[1].bytes, (std::array<quint8, 4>{1, 0x0E, 0x40, 0x80}));
    QCOMPARE(table.entries[2].bytes, (std::array<quint8, 4>{2, 0x12, 0x30, 0x80}));
    QCOMPARE(table.entries[2].officerA(), 4);
    QCOMPARE(table.entries[2].officerB(), 3);
    // Deleting one direction leaves the other. The entry for 4 and 3 moves up from 2 to 1 and is
    // still a rivalry.
    table.remove({1});
    QCOMPARE(table.lineCount(), 2);
    QCOMPARE(table.entries[1].officerA(), 4);
    QCOMPARE(table.entries[1].kind(), 2);
    QCOMPARE(table.add(4, 3, 4), RelationshipTable::AddResult::Nothing);  // "없  음"
    QCOMPARE(table.lineCount(), 2);
}

// A relationship the table holds already is refused and the table stays; a rivalry is held per direction,
// the other kinds for the pair in either order.
void TstRelationsRecords::existingRelationshipRefused_data() {
    QTest::addColumn<QList<int>>("held");  // kind, A, B of each entry in the table
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("result");
    QTest::addColumn<QList<int>>("added");  // kind, A, B of each entry added
    const int added = int(RelationshipTable::AddResult::Added),
              exists = int(RelationshipTable::AddResult::Exists);
    const QList<int> none;
    QTest::newRow("brothers, same order") << QList<int>{0, 7, 9} << 0 << 7 << 9 << exists << none;
    QTest::newRow("brothers, other order") << QList<int>{0, 7, 9} << 0 << 9 << 7 << exists << none;
    QTest::newRow("enemies, other order") << QList<int>{1, 7, 9} << 1 << 9 << 7 << exists << none;
    QTest::newRow("marriage, other order") << QList<int>{3, 700, 9} << 3 << 9 << 700 << exists << none;
    QTest::newRow("another kind of the pair")
        << QList<int>{0, 7, 9} << 3 << 9 << 7 << added << QList<int>{3, 9, 7};
    QTest::newRow("another pair") << QList<int>{0, 7, 9} << 0 << 7 << 10 << added << QList<int>{0, 7, 10};
    QTest::newRow("rivals, both ways held") << QList<int>{2, 7, 9, 2, 9, 7} << 2 << 9 << 7 << exists << none;
    QTest::newRow("rivals, one way held")
        << QList<int>{2, 9, 7} << 2 << 7 << 9 << added << QList<int>{2, 7, 9};
    // Asking for 7 and 9 when that direction is held adds only the missing one, so the new entry
    // reads 9 and 7, the reverse of the request.
    QTest::newRow("rivals, the other way held")
        << QList<int>{2, 7, 9} << 2 << 7 << 9 << added << QList<int>{2, 9, 7};
    // Brotherhood does not count as a held rivalry, so both directions are added.
    QTest::newRow("rivals, brothers held")
        << QList<int>{0, 7, 9} << 2 << 7 << 9 << added << QList<int>{2, 7, 9, 2, 9, 7};
}

void TstRelationsRecords::existingRelationshipRefused() {
    QFETCH(QList<int>, held);
    QFETCH(int, kind);
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, result);
    QFETCH(QList<int>, added);
    RelationshipTable table = tableWith(0);
    // The entries are set directly because add() would complete a rivalry, and some rows need one
    // that is held in a single direction.
    for (int i = 0; i < held.size() / 3; ++i)
        table.entries[i].set(held[3 * i], held[3 * i + 1], held[3 * i + 2]);
    // The entries are packed from the start, so the number of lines is also the index of the first
    // entry an addition fills.
    const int lines = table.lineCount();
    const QByteArray before = table.bytes();
    QCOMPARE(int(table.add(kind, a, b)), result);
    QCOMPARE(table.lineCount(), lines + int(added.size()) / 3);
    if (added.isEmpty()) QCOMPARE(table.bytes(), before);
    for (int i = 0; i < added.size() / 3; ++i) {
        const RelationshipEntry& e = table.entries[lines + i];
        QCOMPARE(e.kind(), added[3 * i]);
        QCOMPARE(e.officerA(), added[3 * i + 1]);
        QCOMPARE(e.officerB(), added[3 * i + 2]);
    }
    QCOMPARE(table.entryHolding(kind, a, b) >= 0, true);  // held afterwards either way
}

void TstRelationsRecords::deletePacksAndEmpties() {
    RelationshipTable table = tableWith(5);
    // A byte 0 found nowhere else in the table shows where the bytes of the freed entries come
    // from.
    table.entries[254] = entryOf(0x5C, 0xFF, 0xFF, 0x3F);
    const RelationshipTable before = table;
    table.remove({0, 2});
    QCOMPARE(table.lineCount(), 3);
    QCOMPARE(table.entries[0].bytes, before.entries[1].bytes);
    QCOMPARE(table.entries[1].bytes, before.entries[3].bytes);
    QCOMPARE(table.entries[2].bytes, before.entries[4].bytes);
    for (int j = 3; j < RelationshipLayout::Count; ++j)
        QCOMPARE(table.entries[j].bytes, before.entries[254].bytes);
}

void TstRelationsRecords::deleteFromAFullTableLeavesEmptyEntries() {
    RelationshipTable table = tableWith(RelationshipLayout::Count);
    QCOMPARE(table.lineCount(), 255);
    table.remove({0, 100});
    QCOMPARE(table.lineCount(), 253);
    // Here the last entry was a relationship, so copying it whole would repeat it. The freed
    // entries keep its byte 0, 254, but are emptied.
    for (int j : {253, 254}) {
        QVERIFY(table.entries[j].isEmpty());
        QCOMPARE(int(table.entries[j].bytes[0]), 254);
    }
    QCOMPARE(table.entries[252].officerA(), 254);  // the last relationship is still there, once
}

void TstRelationsRecords::tableWithAGapDeletesTheChosenLine() {
    // A gap at entry 1: line 1 is entry 2, and an addition fills the first empty entry.
    RelationshipTable table = tableWith(3);
    table.entries[1].clear();
    QCOMPARE(table.listedEntries(), (QList<int>{0, 2}));
    // Deletion works on a copy, so the addition below still meets the table with its gap.
    RelationshipTable removed = table;
    removed.remove({1});
    QCOMPARE(removed.lineCount(), 1);
    QCOMPARE(removed.entries[0].officerA(), 0);
    QCOMPARE(table.add(1, 10, 11), RelationshipTable::AddResult::Added);
    QCOMPARE(table.entries[1].officerA(), 10);
    QCOMPARE(table.entries[2].officerA(), 2);  // not overwritten
}

void TstRelationsRecords::addLimit() {
    RelationshipTable table = tableWith(249);
    // The limit is tested before adding. 249 lines still let a rivalry in, and its two entries
    // bring the table to 251; from 250 lines on nothing is accepted.
    QCOMPARE(table.add(2, 1, 2), RelationshipTable::AddResult::Added);
    QCOMPARE(table.lineCount(), 251);
    QVERIFY(table.entries[254].isEmpty());
    const QByteArray before = table.bytes();
    // The brotherhood of 1 and 2 is already in the table, yet the answer is Full and not Exists,
    // so the limit is tested first. The same goes for kind 4, which would otherwise answer
    // Nothing.
    QCOMPARE(table.add(0, 1, 2), RelationshipTable::AddResult::Full);
    QCOMPARE(table.add(4, 1, 2), RelationshipTable::AddResult::Full);
    QCOMPARE(table.bytes(), before);
    QCOMPARE(tableWith(250).add(0, 1, 2), RelationshipTable::AddResult::Full);
}

void TstRelationsRecords::kindTexts() {
    // The row index is the kind number, and row 4 stands for no relationship. The labels below
    // drop the padding spaces and shorten the first kind to two syllables.
    QCOMPARE(relations::relationKindRows(), (QStringList{"의형제", "원  수", "맞  수", "결  혼", "없  음"}));
    QCOMPARE(relations::relationKindLabel(0), QStringLiteral("의형\u25A3"));
    QCOMPARE(relations::relationKindLabel(1), QStringLiteral("원수▣"));
    QCOMPARE(relations::relationKindLabel(2), QStringLiteral("맞수▣"));
    QCOMPARE(relations::relationKindLabel(3), QStringLiteral("결혼▣"));
    QCOMPARE(relations::kNoMoreRows, QStringLiteral("더이상 추가할수 없습니다."));
    QCOMPARE(kAddOfficerRow, QStringLiteral("장수 추가"));
    // An entry naming a number beyond the officers shows the number instead of a name.
    QCOMPARE(relations::SlotOfficerNames().shortName(900), QStringLiteral("(900)"));
}

void TstRelationsRecords::activeTable() {
    QByteArray bytes(ActiveOfficerLayout::Size, '\0');
    const QList<qint16> entries{12, NoOfficer, 5, 900, -3, 7};
    // value() with a default fills the table after the six listed numbers with NoOfficer. The
    // numbers are two bytes each, low byte first.
    for (int i = 0; i < ActiveOfficerLayout::Count; ++i)
        qToLittleEndian<qint16>(entries.value(i, NoOfficer), bytes.data() + 2 * i);
    const ActiveOfficerTable table = ActiveOfficerTable::fromBytes(bytes);
    // Rows are made only for entries that name an officer. The empty entry 1, the 900 and the -3
    // are skipped, so row 2 is entry 5.
    QCOMPARE(table.rowEntries, (QList<int>{0, 2, 5}));
    QCOMPARE(table.officerAtRow(0), 12);
    QCOMPARE(table.officerAtRow(1), 5);  // after the gap
    QCOMPARE(table.officerAtRow(2), 7);
    QCOMPARE(table.officerAtRow(3), -1);
    // The answer is the entry number, not the row: officer 7 is on row 2 but in entry 5.
    QCOMPARE(table.entryOf(7), 5);
    QCOMPARE(table.entryOf(8), -1);
    QCOMPARE(table.entries[3], qint16(900));  // kept as read
}

void TstRelationsRecords::playerList_data() {
    QTest::addColumn<QList<int>>("officers");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("officer");
    QTest::addColumn<int>("result");  // set: SetResult; delete: 1 done, 0 refused
    QTest::addColumn<QList<int>>("after");
    const int unchanged = int(PlayerOfficers::SetResult::Unchanged),
              set = int(PlayerOfficers::SetResult::Set), noRoom = int(PlayerOfficers::SetResult::NoRoom);
    const QList<int> seven{10, 11, 12, 13, 14, 15, 16}, eight{10, 11, 12, 13, 14, 15, 16, 17};
    QTest::newRow("seven plus one") << seven << "set" << 7 << 40 << set << (seven + QList<int>{40});
    QTest::newRow("on 장수 추가") << QList<int>{10, 11} << "set" << 2 << 40 << set << QList<int>{10, 11, 40};
    QTest::newRow("first into empty list") << QList<int>{} << "set" << 0 << 40 << set << QList<int>{40};
    QTest::newRow("replace") << QList<int>{10, 11, 12} << "set" << 1 << 40 << set << QList<int>{10, 40, 12};
    QTest::newRow("replace eighth") << eight << "set" << 7 << 40 << set
                                    << QList<int>{10, 11, 12, 13, 14, 15, 16, 40};
    QTest::newRow("already listed") << QList<int>{10, 11} << "set" << 2 << 10 << unchanged
                                    << QList<int>{10, 11};
    QTest::newRow("names nobody") << QList<int>{10, 11} << "set" << 2 << -1 << unchanged
                                  << QList<int>{10, 11};
    // With two officers the row for adding is 2. Row 3 would leave a gap, so it is refused.
    QTest::newRow("beyond the list") << QList<int>{10, 11} << "set" << 3 << 40 << noRoom
                                     << QList<int>{10, 11};
    QTest::newRow("row 7 of a short list")
        << QList<int>{10, 11} << "set" << 7 << 40 << noRoom << QList<int>{10, 11};
    QTest::newRow("delete row 2 of five")
        << QList<int>{10, 11, 12, 13, 14} << "delete" << 2 << 0 << 1 << QList<int>{10, 11, 13, 14};
    QTest::newRow("delete from eight") << eight << "delete" << 7 << 0 << 1 << seven;
    QTest::newRow("delete of two") << QList<int>{10, 11} << "delete" << 0 << 0 << 1 << QList<int>{11};
    // The list may not become empty by deleting, so its only officer is refused.
    QTest::newRow("last officer stays") << QList<int>{10} << "delete" << 0 << 0 << 0 << QList<int>{10};
    QTest::newRow("장수 추가 stays") << QList<int>{10, 11} << "delete" << 2 << 0 << 0 << QList<int>{10, 11};
    QTest::newRow("empty list") << QList<int>{} << "delete" << 0 << 0 << 0 << QList<int>{};
}

void TstRelationsRecords::playerList() {
    QFETCH(QList<int>, officers);
    QFETCH(QString, action);
    QFETCH(int, row);
    QFETCH(int, officer);
    QFETCH(int, result);
    QFETCH(QList<int>, after);
    PlayerOfficers players = playersOf(officers);
    // The branches need no braces because QCOMPARE expands to a single statement. The result is
    // cast to int so that both actions share one column.
    if (action == "set")
        QCOMPARE(int(players.set(row, officer)), result);
    else
        QCOMPARE(int(players.remove(row)), result);
    QCOMPARE(listed(players), after);
    // Every place after the last officer must be NoOfficer, so a deletion has to clear the place
    // it vacates.
    for (int i = int(after.size()); i < kPlayerListSize; ++i)
        QCOMPARE(players.PlayerOfficerList[i], NoOfficer);
    // "장수 추가" follows the officers while fewer than eight are listed.
    const bool full = after.size() == kMaxPlayers;
    // Two officers give three rows and eight give eight. In both cases the row after the last
    // officer names nobody.
    QCOMPARE(players.rowCount(), int(after.size()) + (full ? 0 : 1));
    QCOMPARE(players.isAddRow(int(after.size())), !full);
    QCOMPARE(players.officerAtRow(int(after.size())), -1);
}

void TstRelationsRecords::playerReferences() {
    QByteArray bytes(ActiveOfficerLayout::Size, '\0');
    const QList<qint16> entries{30, 31, NoOfficer, 32, 31};
    for (int i = 0; i < ActiveOfficerLayout::Count; ++i)
        qToLittleEndian<qint16>(entries.value(i, NoOfficer), bytes.data() + 2 * i);
    const ActiveOfficerTable table = ActiveOfficerTable::fromBytes(bytes);
    // A reference is 860 plus the entry number, so 863 leads to entry 3 and officer 32.
    QCOMPARE(refOfficer(860, table), 30);
    QCOMPARE(refOfficer(863, table), 32);
    QCOMPARE(refOfficer(862, table), -1);  // an empty entry
    QCOMPARE(refOfficer(NoOfficer, table), -1);
    QCOMPARE(refOfficer(859, table), -1);
    QCOMPARE(refOfficer(1684, table), -1);

    PlayerOfficers players;
    // Slots 0 and 3 used, 1 empty, 2 outside the table, 4 an empty entry.
    players.load({860, NoOfficer, 700, 864, 862, NoOfficer, NoOfficer, NoOfficer}, table);
    QCOMPARE(listed(players), (QList<int>{30, 31}));
    QCOMPARE(players.choices.size(), 2);
    // A choice remembers the slot it was read from, so the second officer is on row 1 but belongs
    // to slot 3.
    QCOMPARE(players.choices[1].slot, 3);
    QCOMPARE(players.choices[1].officer, qint16(31));
    // Written packed, each officer by his first entry.
    const std::array<qint16, 8> refs{860,       861,       NoOfficer, NoOfficer,
                                     NoOfficer, NoOfficer, NoOfficer, NoOfficer};
    // Officer 31 stands in entries 1 and 4. He was read through 864 but is written as 861, and he
    // moves from slot 3 to slot 1.
    QCOMPARE(players.references(table), refs);
}

void TstRelationsRecords::findRow_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("row");
    QTest::newRow("first containing") << "우" << 1;
    QTest::newRow("any letter case") << "abc" << 3;
    QTest::newRow("no match") << "없는" << -1;
}

void TstRelationsRecords::findRow() {
    QFETCH(QString, text);
    QFETCH(int, row);
    // Rows 1 and 2 both contain the first search text, and the upper row wins. The last row shows
    // that a match may lie inside the text.
    const QStringList rows{"조비", "관우 운장", "유우", "xABCx"};
    QCOMPARE(relations::findRow(rows, text), row);
}

QTEST_GUILESS_MAIN(TstRelationsRecords)
#include "tst_relations_records.moc"
