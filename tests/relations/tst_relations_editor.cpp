// The relations editor on a synthetic save slot: what opening shows, and which bytes each save writes.
// Offsets are spelled out here as numbers, so that a wrong layout constant in the editor shows as a failure.
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <functional>
#include <memory>

#include "common/mini_folder.h"
#include "common/test_util.h"
#include "gamefiles/cp949.h"
#include "gamefiles/name_tables.h"
#include "relations/relations_editor.h"

using namespace gamefiles;
using namespace relations;

namespace {
// Officer records are found by officer number, not by position in the active table: record n
// starts at 3616 + 88 * n.
constexpr qint64 kActiveAt = 1896, kOfficerAt = 3616, kOfficerSize = 88, kFlagsByte = 50;
// A player slot begins with its 510-byte intimacy block; the support bytes and the two-byte
// officer reference follow at their own offsets within the same 972 bytes.
constexpr qint64 kPlayerAt = 145458, kPlayerSize = 972, kRefInPlayer = 948, kSupportInPlayer = 646;
// One copy is 255 entries of 4 bytes, 1020 in all. The stride of 1024 leaves 4 bytes between
// copies, which a save must not touch.
constexpr qint64 kRelationAt = 154254, kCopyStride = 1024, kCopySize = 1020;
// Marks an empty place in the active table and in the player references alike. A used reference is
// 860 plus an index into the active table, so with 824 entries it runs from 860 to 1683 and cannot
// collide with this value.
constexpr qint16 kNone = 1720;

// Active-officer table of the fixture: officer 7 (who has a courtesy name), then officers 20 ... 58.
QList<int> fixtureActive() {
    // From index 1 on, entry i is officer 19 + i, so active row 10 is officer 29 and row 39 is
    // officer 58. The expected officer lists in the tests rest on this.
    QList<int> active{7};
    for (int n = 20; n < 59; ++n) active.append(n);
    return active;
}
// Player slots: 0 = entry 1 (officer 20), 1 empty, 2 = entry 3 (officer 22), 3 = entry 5 (officer 24).
const QList<qint16> kFixtureRefs{861, kNone, 863, 865, kNone, kNone, kNone, kNone};

// Gives every value the five-bit range 0 ... 31 and makes the same row differ between any two of
// the eight slots, so reading the wrong block shows at once. Row 3 is 10 in slot 0 and 25 in slot
// 3.
int pattern(int slot, int j) {
    return (j * 3 + slot * 5 + 1) % 32;
}

// Value j of an intimacy block written bit by bit, top bit of byte 0 first.
void putValueBits(QByteArray& block, int j, int value) {
    // A value may straddle two bytes. Value 1 covers bits 5 ... 9, so 19 (10011) puts 1, 0, 0 into
    // the low three bits of byte 0 and 1, 1 into the top two bits of byte 1.
    for (int bit = 0; bit < 5; ++bit) {
        const int position = 5 * j + bit;
        const quint8 mask = quint8(0x80 >> (position % 8));
        char& byte = block[position / 8];
        // Clears zero bits as well as setting ones, so a value can be put over an older one; the
        // other bits of the byte belong to neighbouring values and stay.
        byte = char((value >> (4 - bit)) & 1 ? quint8(byte) | mask : quint8(byte) & ~mask);
    }
}

// 816 values of five bits are 4080 bits, which fill the 510 bytes with nothing left over. Active
// rows from 816 on therefore have no place in a block.
QByteArray fixtureBlock(int slot) {
    QByteArray block(510, '\0');
    for (int j = 0; j < 816; ++j) putValueBits(block, j, pattern(slot, j));
    return block;
}

// Packs two ten-bit officer numbers and a two-bit kind, which is stored twice: in the low bits of
// byte 1 and the high bits of byte 3. For (1, 3, 7, 20) byte 1 is 28 | 3 = 1F, byte 2 holds the
// low four bits of 20 as 40, and byte 3 is C0 | 1 = C1, giving 01 1F 40 C1.
QByteArray relationEntry(quint8 b0, int kind, int a, int b) {
    QByteArray e(4, '\0');
    e[0] = char(b0);
    e[1] = char(((a << 2) & 0xFC) | kind);
    e[2] = char(((b & 15) << 4) | ((a >> 6) & 15));
    e[3] = char((kind << 6) | ((b >> 4) & 63));
    return e;
}
// Both officer fields are 1023 here, while the kind reads 3 in byte 1 and 0 in byte 3.
// relationEntry writes the same kind in both places, so it cannot build this pattern.
QByteArray emptyEntry(quint8 b0) {
    return QByteArray(1, char(b0)) + QByteArray::fromHex("ffff3f");
}

// Copy 0 of the fixture: brothers 3 and 4 (the bytes 12 0C 40 00), the marriage of 7 and 20, a rivalry of
// 20 and 21 in both directions; the other entries are empty, byte 0 = the entry's number.
QByteArray fixtureCopy() {
    // In the lines the editor shows, the second officer of an entry comes first: the entry for 7
    // and 20 reads as 20, then 7.
    QByteArray copy = QByteArray::fromHex("120c4000") + relationEntry(1, 3, 7, 20) +
                      relationEntry(2, 2, 20, 21) + relationEntry(3, 2, 21, 20);
    // With the four entries above this makes 255, so the result is exactly kCopySize long; another
    // length would shift everything behind it when it is put into the file.
    for (int j = 4; j < 255; ++j) copy += emptyEntry(quint8(j));
    return copy;
}

// Slot 2, for example, has its reference at 145458 + 1944 + 948 = 148350.
qint64 refAt(int slot) {
    return kPlayerAt + kPlayerSize * slot + kRefInPlayer;
}
qint64 blockAt(int slot) {
    return kPlayerAt + kPlayerSize * slot;
}
// Copy 5, the one that init() makes different, starts at 154254 + 5120 = 159374.
qint64 copyAt(int copy) {
    return kRelationAt + kCopyStride * copy;
}
// For officer 7 this is 3616 + 616 + 50 = 4282.
qint64 flagsAt(int n) {
    return kOfficerAt + kOfficerSize * n + kFlagsByte;
}

void setActive(QByteArray& f, const QList<int>& active) {
    // Writes all 824 entries; those past the end of the list become kNone, so nothing of an
    // earlier table remains.
    for (int i = 0; i < 824; ++i)
        qToLittleEndian<qint16>(qint16(active.value(i, kNone)), f.data() + kActiveAt + 2 * i);
}
void setRefs(QByteArray& f, const QList<qint16>& refs) {
    // The list must have eight elements, since each slot is written and refs[k] has no fallback.
    for (int k = 0; k < 8; ++k) qToLittleEndian<qint16>(refs[k], f.data() + refAt(k));
}

// The file after a player save: bit 0 of byte 50 set exactly for the listed officers, the references packed.
void expectPlayers(QByteArray& f, const QList<int>& officers, const QList<int>& active) {
    // Goes through all officers, not just the listed ones, because a player save must also clear
    // the bit of those who are no longer players. The other seven bits are kept.
    for (int n = 0; n < 824; ++n) {
        const quint8 byte = quint8(f[flagsAt(n)]);
        f[flagsAt(n)] = char((byte & 0xFE) | (officers.contains(n) ? 1 : 0));
    }
    QList<qint16> refs;
    // Each listed officer must be in the active table, as his reference is built from his index
    // there: officer 29 at index 10 gives 870. Slots behind the last player become empty, which is
    // what packing means here.
    for (int k = 0; k < 8; ++k)
        refs.append(k < officers.size() ? qint16(860 + active.indexOf(officers[k])) : kNone);
    setRefs(f, refs);
}

// Officer 7 of the fixture carries the courtesy name 현덕.
QString fixtureName(int n) {
    // The officer lists show both parts of this name, but the intimacy and relationship lines show
    // 관우 alone, so expectations for those lines spell it out instead of calling this function.
    return n == 7 ? QStringLiteral("관우 현덕") : testutil::miniSlotOfficerName(n);
}

QStringList names(const QList<int>& officers) {
    QStringList result;
    for (int n : officers) result.append(fixtureName(n));
    return result;
}
}  // namespace

// Most tests open an editor on the file, act on it, save, then build the expected file from
// m_before and compare all its bytes, so a stray write anywhere shows as well as a missing one.
// QTest calls init() before each test function and each data row, so no test sees what another one
// wrote.
class TstRelationsEditor : public QObject {
    Q_OBJECT
private slots:
    void init();
    void openingShowsTheSlot();
    void playerSave_data();
    void playerSave();
    void intimacyComesFromTheSlotOfTheChosenPlayer();
    void selectAllAndRowsBeyondTheBlock();
    void relationshipSaveWritesEveryCopy();
    void saveSequence_data();
    void saveSequence();
    void secondSaveExpectsTheFirst_data();
    void secondSaveExpectsTheFirst();
    void pendingIntimacyAndRestores();
    void saveWithoutPlayers();
    void activeTableWithAGap();
    void failuresKeepChangesPending();
    void whatMarksWhichSection_data();
    void whatMarksWhichSection();

private:
    void rewrite(const std::function<void(QByteArray&)>& change);
    // Returns void because the QTest check macros leave the function with a plain return.
    void open(RelationsEditor& editor);
    QString name(int n) const { return fixtureName(n); }
    QByteArray file() const { return testutil::readAll(m_path); }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    // The file as rewrite() last left it. A save by the editor does not update it, so a test with
    // several saves has to carry its expected bytes along from one to the next.
    QByteArray m_before;
    NameTables m_names;
};

void TstRelationsEditor::init() {
    // Replacing the pointer destroys the previous QTemporaryDir, which removes its folder.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(testutil::writeMiniFolder(m_dir->path(), {{.slot = 1}}));
    m_path = QDir(m_dir->path()).filePath(QStringLiteral("svd_00.sav"));
    rewrite([](QByteArray& f) {
        QByteArray courtesy;
        QVERIFY(cp949::encodeField(QStringLiteral("현덕"), 4, &courtesy));
        // The two syllables take exactly 4 bytes in CP949. The replacement must be as long as what
        // it replaces, or all later offsets would shift.
        f.replace(82736 + 60 * 7 + 10, 4, courtesy);
        setActive(f, fixtureActive());
        // Since 7 is odd, bit 0 of n * 7 is the parity of n, and the upper bits vary too. Officer
        // 20 starts with 8C, bit clear, and officer 21 with 93, bit set, so a player save has bits
        // to set, bits to clear and others to preserve.
        for (int n = 0; n < 824; ++n) f[flagsAt(n)] = char((n * 7) & 0xFF);  // bit 0 set for odd officers
        for (int k = 0; k < 8; ++k) {
            f.replace(blockAt(k), 510, fixtureBlock(k));
            // A different filler in each slot, so that support bytes moved or overwritten by a
            // save would show in the comparison.
            f.replace(blockAt(k) + kSupportInPlayer, 188, QByteArray(188, char(0x30 + k)));
        }
        setRefs(f, kFixtureRefs);
        for (int c = 0; c < 8; ++c) f.replace(copyAt(c), kCopySize, fixtureCopy());
        // Any save that writes the relationship table replaces this entry with that of copy 0. The
        // difference thus tells whether the table was written at all, even when no relationship
        // was edited.
        f.replace(copyAt(5) + 4 * 10, 4, relationEntry(10, 1, 30, 31));  // copy 5 differs from copy 0
    });
    QString error;
    m_names = NameTables();
    // Has to come after the rewrite above, because the courtesy name is read from the slot file.
    QVERIFY2(m_names.서브_세이브장수_장수이름할당_루틴(m_dir->path(), 1, &error), qPrintable(error));
}

// Changes the file behind the editor's back and takes the result as the new m_before. An editor
// that is already open keeps what it read earlier.
void TstRelationsEditor::rewrite(const std::function<void(QByteArray&)>& change) {
    QByteArray f = file();
    change(f);
    QVERIFY(testutil::writeAll(m_path, f));
    m_before = f;
}

void TstRelationsEditor::open(RelationsEditor& editor) {
    QString error;
    QVERIFY2(editor.open(m_path, &m_names, 1, &error), qPrintable(error));
}

void TstRelationsEditor::openingShowsTheSlot() {
    RelationsEditor editor;
    open(editor);
    QCOMPARE(editor.activeRows().size(), 40);
    QCOMPARE(editor.activeRows().first(), QStringLiteral("관우 현덕"));
    QCOMPARE(editor.activeRows()[1], name(20));
    QCOMPARE(editor.activeOfficerAtRow(39), 58);

    // Every officer named in the slot: 0 ... 99, the two separators and 760 ... 769.
    QCOMPARE(editor.relationOfficerRows().size(), 112);
    // Rows and officer numbers agree only up to row 99. Rows 100 and 101 are the separators, and
    // row 102 continues with officer 760.
    QCOMPARE(editor.relationOfficerAtRow(100), 658);
    QCOMPARE(editor.relationOfficerRows()[101], QStringLiteral("========="));
    QCOMPARE(editor.relationOfficerAtRow(102), 760);
    QCOMPARE(editor.relationOfficerA(), 0);
    QCOMPARE(editor.relationOfficerB(), 0);

    // Slot 1 is empty: the list is packed, and each player keeps the slot of his intimacy block.
    QCOMPARE(editor.playerRows(), names({20, 22, 24}) + QStringList{"장수 추가"});
    QCOMPARE(editor.playerChoiceRows(), names({20, 22, 24}));
    // Choice row 1 is officer 22, whose reference stands in slot 2. The row must not be used as a
    // slot number.
    QCOMPARE(editor.players().choices[1].slot, 2);
    QCOMPARE(editor.players().choices[2].slot, 3);
    // The row for adding a player has no officer behind it.
    QCOMPARE(editor.playerOfficerAtRow(3), -1);
    QCOMPARE(editor.chosenPlayer(), 0);
    QCOMPARE(editor.intimacySlot(), 0);

    const QStringList lines = editor.intimacyLines();
    QCOMPARE(lines.size(), 40);
    QCOMPARE(lines[0], relations::intimacyLevelName(pattern(0, 0)) + QStringLiteral("▶관우"));
    QCOMPARE(lines[39], relations::intimacyLevelName(pattern(0, 39)) + "▶" + name(58));

    QCOMPARE(editor.relationshipLines(),
             (QStringList{"의형▣" + name(4) + "--" + name(3), "결혼▣" + name(20) + "--관우",
                          "맞수▣" + name(21) + "--" + name(20), "맞수▣" + name(20) + "--" + name(21)}));
    QVERIFY(!editor.anyChanged());
    QCOMPARE(editor.selectAllCaption(), QStringLiteral("전체선택"));
    QCOMPARE(file(), m_before);  // opening writes nothing
}

void TstRelationsEditor::playerSave_data() {
    QTest::addColumn<QStringList>("actions");  // "set <player row> <active row>" or "delete <player row>"
    QTest::addColumn<QList<int>>("listed");
    // Player row 3 is the add row, and active row 10 is officer 29. The file goes from slots 0, 2
    // and 3 in use to slots 0 ... 3 in use.
    QTest::newRow("gap saved packed") << QStringList{"set 3 10"} << QList<int>{20, 22, 24, 29};
    QTest::newRow("delete alone") << QStringList{"delete 0"} << QList<int>{22, 24};
    // The list grows to 20, 22, 24, 29, 7 before row 2, officer 24, is taken out; the later rows
    // move up.
    QTest::newRow("delete row 2 of five")
        << QStringList{"set 3 10", "set 4 0", "delete 2"} << QList<int>{20, 22, 29, 7};
    QTest::newRow("replace") << QStringList{"set 1 39"} << QList<int>{20, 58, 24};
    // A full list has no row left for adding, so the expected rows end with the eighth player.
    QTest::newRow("eight") << QStringList{"set 3 10", "set 4 11", "set 5 12", "set 6 13", "set 7 14"}
                           << QList<int>{20, 22, 24, 29, 30, 31, 32, 33};
}

void TstRelationsEditor::playerSave() {
    QFETCH(QStringList, actions);
    QFETCH(QList<int>, listed);
    RelationsEditor editor;
    open(editor);
    for (const QString& action : actions) {
        // The numbers are rows at the time of the action, so a delete shifts the player rows that
        // the actions after it refer to.
        const QStringList parts = action.split(' ');
        if (parts[0] == "set")
            QCOMPARE(editor.setPlayerOfficer(parts[1].toInt(), parts[2].toInt()).result,
                     PlayerOfficers::SetResult::Set);
        else
            QVERIFY(editor.deletePlayerOfficer(parts[1].toInt()));
    }
    const QStringList rows = names(listed) + (listed.size() < 8 ? QStringList{"장수 추가"} : QStringList{});
    QCOMPARE(editor.playerRows(), rows);
    QVERIFY(editor.playerOfficersChanged());
    QCOMPARE(editor.playerChoiceRows(), names({20, 22, 24}));  // the choice shows the file until saved

    QString error;
    QVERIFY2(editor.save(&error), qPrintable(error));
    QByteArray expected = m_before;
    // Only flags and references are expected to differ. The intimacy blocks and support bytes stay
    // in their slots even when a player gets another slot.
    expectPlayers(expected, listed, fixtureActive());
    QCOMPARE(testutil::diffRanges(expected, file()), (QList<QPair<qint64, qint64>>{}));
    // Reloaded: the choice follows the new slots, the first player is chosen again.
    QVERIFY(!editor.anyChanged());
    QCOMPARE(editor.playerRows(), rows);
    QCOMPARE(editor.playerChoiceRows(), names(listed));
    // After packing, the slot of each player equals his row in the list.
    QCOMPARE(editor.players().choices.last().slot, int(listed.size()) - 1);
    QCOMPARE(editor.chosenPlayer(), 0);
}

void TstRelationsEditor::intimacyComesFromTheSlotOfTheChosenPlayer() {
    RelationsEditor editor;
    open(editor);
    QString error;
    // Row 1 of the choice is the player of slot 2: slot 1 is empty and its block belongs to nobody.
    QVERIFY(editor.choosePlayer(1, &error));
    QCOMPARE(editor.intimacySlot(), 2);
    for (int row : {0, 1, 17, 39}) QCOMPARE(editor.intimacyValue(row), pattern(2, row));

    QVERIFY(editor.changeIntimacy({0, 5, 39}, 19));
    QVERIFY(editor.intimacyChanged());
    QCOMPARE(editor.intimacyLine(0), QStringLiteral("호의▶관우"));
    // 20 would fit into five bits, yet it is refused and the change reports false.
    QVERIFY(!editor.changeIntimacy({1}, 20));  // not a button's value
    QVERIFY(editor.save(&error));

    QByteArray expected = m_before;
    QByteArray block = fixtureBlock(2);
    for (int j : {0, 5, 39}) putValueBits(block, j, 19);
    expected.replace(blockAt(2), 510, block);
    // The relationship table goes with the block: its eight copies take copy 0 as read.
    expected.replace(copyAt(5), kCopySize, fixtureCopy());
    QCOMPARE(testutil::diffRanges(expected, file()), (QList<QPair<qint64, qint64>>{}));
    QVERIFY(!editor.intimacyChanged());

    RelationsEditor reopened;
    open(reopened);
    QVERIFY(reopened.choosePlayer(1, &error));
    QCOMPARE(reopened.intimacyLines()[5], "호의▶" + name(24));
    // Values 5 and 6 share byte 3 of the block: value 5 takes bits 25 ... 29, value 6 starts at
    // bit 30. This shows that writing the one left the other alone.
    QCOMPARE(reopened.intimacyValue(6), pattern(2, 6));
}

void TstRelationsEditor::selectAllAndRowsBeyondTheBlock() {
    QList<int> everyone;
    // The table is full and in reverse order, so row 1 is officer 822. Reference 861 must
    // therefore name him and not the officer whose number equals the row.
    for (int n = 0; n < 824; ++n) everyone.append(823 - n);
    rewrite([&](QByteArray& f) { setActive(f, everyone); });
    RelationsEditor editor;
    open(editor);
    QCOMPARE(editor.activeRows().size(), 824);
    QCOMPARE(editor.intimacyLines().size(), 824);
    QCOMPARE(editor.players().choices.first().officer, qint16(everyone[1]));

    QVERIFY(editor.toggleSelectAll());
    QCOMPARE(editor.selectAllCaption(), QStringLiteral("전체해제"));
    QList<int> all;
    for (int row = 0; row < 824; ++row) all.append(row);
    QVERIFY(editor.changeIntimacy(all, 31));
    // 815 is the last row with a place in the block and 816 the first without one; both accept a
    // change.
    for (int row : {0, 815, 816, 823}) QCOMPARE(editor.intimacyLine(row).left(3), QStringLiteral("모름▶"));
    QVERIFY(!editor.toggleSelectAll());
    QCOMPARE(editor.selectAllCaption(), QStringLiteral("전체선택"));

    QString error;
    QVERIFY(editor.save(&error));
    QByteArray expected = m_before;
    expected.replace(blockAt(0), 510,
                     QByteArray(510, '\xFF'));  // 816 values of 31; rows 816 ... 823 stay in memory
    expected.replace(copyAt(5), kCopySize, fixtureCopy());  // the table goes with the block
    QCOMPARE(testutil::diffRanges(expected, file()), (QList<QPair<qint64, qint64>>{}));
    // Still 31 after the save, though the file has no value for this row.
    QCOMPARE(editor.intimacyValue(816), 31);
}

void TstRelationsEditor::relationshipSaveWritesEveryCopy() {
    RelationsEditor editor;
    open(editor);
    editor.chooseRelationOfficers(5, 60);
    QCOMPARE(editor.relationOfficerA(), 5);
    QCOMPARE(editor.relationOfficerB(), 60);
    // Only the second officer changes, so the relationship added next is between 5 and 6.
    editor.chooseRelationOfficers(-1, 6);  // a combo without a chosen row keeps its officer
    QCOMPARE(editor.relationOfficerA(), 5);
    QCOMPARE(editor.addRelationship(1), RelationshipTable::AddResult::Added);
    QCOMPARE(editor.relationshipLines().last(), "원수▣" + name(6) + "--" + name(5));
    editor.deleteRelationships({1});
    QCOMPARE(editor.relationshipLines().size(), 4);
    QVERIFY(editor.relationshipsChanged());

    QString error;
    QVERIFY(editor.save(&error));
    // The new relationship took the first empty entry and kept its byte 0, which is 4. Deleting
    // the marriage moves the later entries up together with their own byte 0, hence 2, 3, 4 at
    // positions 1, 2, 3.
    QByteArray copy = QByteArray::fromHex("120c4000") + relationEntry(2, 2, 20, 21) +
                      relationEntry(3, 2, 21, 20) + relationEntry(4, 1, 5, 6);
    // After a deletion all empty entries carry 254, the number of the last one, in byte 0 in place
    // of their former separate numbers.
    for (int j = 4; j < 255; ++j) copy += emptyEntry(254);
    QByteArray expected = m_before;
    for (int c = 0; c < 8; ++c)
        expected.replace(copyAt(c), kCopySize, copy);  // the 4 bytes after a copy stay
    QCOMPARE(testutil::diffRanges(expected, file()), (QList<QPair<qint64, qint64>>{}));

    // "없  음" adds nothing and leaves nothing to save.
    RelationsEditor other;
    open(other);
    QCOMPARE(other.addRelationship(4), RelationshipTable::AddResult::Nothing);
    QCOMPARE(other.relationshipLines().size(), 4);
    QVERIFY(!other.relationshipsChanged());
}

void TstRelationsEditor::saveSequence_data() {
    QTest::addColumn<bool>("intimacy");
    QTest::addColumn<bool>("relationships");
    QTest::addColumn<bool>("players");
    // A save with nothing pending succeeds and leaves the file alone, even the differing copy 5.
    QTest::newRow("nothing") << false << false << false;
    QTest::newRow("intimacy writes the table too") << true << false << false;
    QTest::newRow("relationships write the block too") << false << true << false;
    QTest::newRow("players alone") << false << false << true;
    QTest::newRow("all three") << true << true << true;
}

void TstRelationsEditor::saveSequence() {
    QFETCH(bool, intimacy);
    QFETCH(bool, relationships);
    QFETCH(bool, players);
    RelationsEditor editor;
    open(editor);
    if (intimacy) QVERIFY(editor.changeIntimacy({0, 2}, 30));
    if (relationships) editor.deleteRelationships({0});
    if (players) QVERIFY(editor.deletePlayerOfficer(1));
    QCOMPARE(editor.anyChanged(), intimacy || relationships || players);

    QString error;
    QVERIFY2(editor.save(&error), qPrintable(error));
    QByteArray expected = m_before;
    // Block and table are written as a pair when either has changed. With relationships alone the
    // block is expected to hold the bytes it had.
    if (intimacy || relationships) {
        QByteArray block = fixtureBlock(0);
        if (intimacy) {
            putValueBits(block, 0, 30);
            putValueBits(block, 2, 30);
        }
        expected.replace(blockAt(0), 510, block);
        QByteArray copy = fixtureCopy();
        if (relationships) {
            // Drops the brothers, entry 0, and keeps the 12 bytes of entries 1 ... 3; everything
            // behind them is then an empty entry with byte 0 = 254.
            copy = copy.mid(4, 12);
            for (int j = 3; j < 255; ++j) copy += emptyEntry(254);
        }
        for (int c = 0; c < 8; ++c) expected.replace(copyAt(c), kCopySize, copy);
    }
    // Row 1 was officer 22. Officer 24 moves from slot 3 to slot 1, and officer 20 stays in slot
    // 0, the slot of the block written above.
    if (players) expectPlayers(expected, {20, 24}, fixtureActive());
    QCOMPARE(testutil::diffRanges(expected, file()), (QList<QPair<qint64, qint64>>{}));
    QVERIFY(!editor.anyChanged());
}

void TstRelationsEditor::secondSaveExpectsTheFirst_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<bool>("gameChanges");  // the game changes the section between the two saves
    for (const char* section : {"relationships", "intimacy", "players"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, saved twice").arg(section))) << section << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, changed by the game in between").arg(section)))
            << section << true;
    }
}

// The second save of a section checks the file against what the first one wrote: it goes through after
// the editor's own save and is refused only when the game changed the section since.
void TstRelationsEditor::secondSaveExpectsTheFirst() {
    QFETCH(QString, section);
    QFETCH(bool, gameChanges);
    RelationsEditor editor;
    open(editor);
    // Each round must really alter the file, so intimacy uses another row each time, while the two
    // deletions find a further entry at the same row.
    const auto edit = [&](int round) {
        if (section == u"relationships") editor.deleteRelationships({0});
        if (section == u"intimacy") QVERIFY(editor.changeIntimacy({round}, 30));
        if (section == u"players") QVERIFY(editor.deletePlayerOfficer(1));
    };
    QString error;
    // Starts with a value that neither outcome expects, so a match below can only come from what
    // save() reported.
    recordio::WriteFailure failure = recordio::WriteFailure::Failed;
    edit(0);
    QVERIFY2(editor.save(&error, {}, &failure), qPrintable(error));
    if (gameChanges) {
        rewrite([&](QByteArray& f) {
            // The changed byte lies away from what the second edit touches: in the empty entry
            // 200, in values 160 and 161 beyond the 40 active rows, or in the empty slot 5. The
            // save is refused all the same, so the whole section is compared and not just the
            // edited part.
            const qint64 at = section == u"relationships" ? copyAt(0) + 4 * 200 + 1
                              : section == u"intimacy"    ? blockAt(0) + 100
                                                          : refAt(5);
            f[at] = char(f[at] ^ 1);
        });
    }
    const QByteArray before = file();
    edit(1);
    QCOMPARE(editor.save(&error, {}, &failure), !gameChanges);
    QCOMPARE(failure, gameChanges ? recordio::WriteFailure::Changed : recordio::WriteFailure::None);
    QCOMPARE(file() != before, !gameChanges);
    // A refused save leaves its change pending.
    QCOMPARE(editor.anyChanged(), gameChanges);
}

void TstRelationsEditor::pendingIntimacyAndRestores() {
    RelationsEditor editor;
    open(editor);
    QString error;
    QVERIFY(editor.changeIntimacy({3}, 4));
    editor.deleteRelationships({2});
    QVERIFY(editor.intimacyPending());

    // Restoring one section leaves the other's change pending.
    QVERIFY(editor.restoreRelationships(&error));
    QVERIFY(!editor.relationshipsChanged());
    QVERIFY(editor.intimacyChanged());
    QCOMPARE(editor.intimacyValue(3), 4);
    editor.deleteRelationships({2});
    QVERIFY(editor.restoreIntimacy(&error));
    QCOMPARE(editor.intimacyValue(3), pattern(0, 3));
    QVERIFY(!editor.intimacyChanged());
    QVERIFY(editor.relationshipsChanged());
    QVERIFY(editor.restoreRelationships(&error));

    // The answer "save" before choosing another player writes the pair, then the other block is shown.
    QVERIFY(editor.changeIntimacy({3}, 4));
    QVERIFY(editor.savePendingIntimacy(&error));
    QVERIFY(!editor.anyChanged());
    // Row 2 is the player of slot 3. The choice is made after the save, since the pending value
    // belongs to the block of slot 0.
    QVERIFY(editor.choosePlayer(2, &error));
    QCOMPARE(editor.intimacySlot(), 3);
    QCOMPARE(editor.intimacyValue(3), pattern(3, 3));
    QByteArray expected = m_before;
    QByteArray block = fixtureBlock(0);
    putValueBits(block, 3, 4);
    expected.replace(blockAt(0), 510, block);
    for (int c = 0; c < 8; ++c) expected.replace(copyAt(c), kCopySize, fixtureCopy());
    QCOMPARE(testutil::diffRanges(expected, file()), (QList<QPair<qint64, qint64>>{}));

    // The answer "discard": a reload shows the file, and nothing is pending any more.
    QVERIFY(editor.changeIntimacy({3}, 9));
    QVERIFY(editor.deletePlayerOfficer(0));
    // Unlike the two restores above, this one also drops the pending intimacy change and goes back
    // to the first player, whose row 3 holds the 4 saved before.
    QVERIFY(editor.restorePlayerOfficers(&error));
    QVERIFY(!editor.anyChanged());
    QCOMPARE(editor.intimacySlot(), 0);
    QCOMPARE(editor.intimacyValue(3), 4);
    QCOMPARE(editor.playerRows().size(), 4);

    editor.deleteRelationships({0});
    editor.discardChanges();
    QVERIFY(!editor.anyChanged());
    // With the marks gone the save writes nothing, so the deletion just made never reaches the
    // file.
    QVERIFY(editor.save(&error));
    QCOMPARE(testutil::diffRanges(expected, file()), (QList<QPair<qint64, qint64>>{}));
}

void TstRelationsEditor::saveWithoutPlayers() {
    // Only the references are emptied; the blocks keep their values, but without a player none of
    // them can be shown or changed.
    rewrite([](QByteArray& f) { setRefs(f, QList<qint16>(8, kNone)); });
    RelationsEditor editor;
    open(editor);
    QCOMPARE(editor.playerRows(), QStringList{"장수 추가"});
    QVERIFY(editor.playerChoiceRows().isEmpty());
    QCOMPARE(editor.chosenPlayer(), -1);
    QVERIFY(editor.intimacyLines().isEmpty());
    QVERIFY(!editor.changeIntimacy({0}, 4));
    QVERIFY(!editor.canDeletePlayerOfficer(0));
    QVERIFY(!editor.deletePlayerOfficer(0));

    editor.deleteRelationships({3});
    QString error;
    QVERIFY(editor.save(&error));  // the table only: no block is chosen
    QByteArray expected = m_before;
    // Row 3 was the last relationship, so entries 0 ... 2 stay as they are and the rest become
    // empty.
    QByteArray copy = fixtureCopy().left(12);
    for (int j = 3; j < 255; ++j) copy += emptyEntry(254);
    for (int c = 0; c < 8; ++c) expected.replace(copyAt(c), kCopySize, copy);
    QCOMPARE(testutil::diffRanges(expected, file()), (QList<QPair<qint64, qint64>>{}));

    // The first officer goes before "장수 추가" and is written into slot 0.
    QCOMPARE(editor.setPlayerOfficer(0, 2).selectRow, 1);
    QVERIFY(editor.save(&error));
    // Continues from the bytes of the first save, because that save's table is still in the file.
    expectPlayers(expected, {21}, fixtureActive());
    QCOMPARE(testutil::diffRanges(expected, file()), (QList<QPair<qint64, qint64>>{}));
    QCOMPARE(editor.chosenPlayer(), 0);
}

void TstRelationsEditor::activeTableWithAGap() {
    // Entry 1 is empty: row 1 is entry 2 for its face, its intimacy value and the player reference.
    QList<int> active = fixtureActive();
    // From here on rows and entries differ by one: row 1 is officer 21 at entry 2, with value 7 in
    // slot 0.
    active[1] = kNone;
    rewrite([&](QByteArray& f) {
        setActive(f, active);
        setRefs(f, {860, kNone, kNone, kNone, kNone, kNone, kNone, kNone});
    });
    RelationsEditor editor;
    open(editor);
    QCOMPARE(editor.activeRows().size(), 39);
    QCOMPARE(editor.activeOfficerAtRow(1), 21);
    QCOMPARE(editor.intimacyValue(1), pattern(0, 2));
    QCOMPARE(editor.setPlayerOfficer(1, 1).result, PlayerOfficers::SetResult::Set);
    QString error;
    QVERIFY(editor.save(&error));
    // 860 plus entry 2. Using the row instead of the entry would give 861, which points at the
    // gap.
    QCOMPARE(qFromLittleEndian<qint16>(file().constData() + refAt(1)), qint16(862));
}

void TstRelationsEditor::failuresKeepChangesPending() {
    RelationsEditor editor;
    open(editor);
    QVERIFY(editor.changeIntimacy({0}, 4));
    QVERIFY(editor.deletePlayerOfficer(0));
    // The file loses its relationship table and everything after it.
    const QByteArray shortened = m_before.left(150000);
    QVERIFY(testutil::writeAll(m_path, shortened));
    QString error;
    QVERIFY(!editor.save(&error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(file(), shortened);  // nothing written, not even the block that would fit
    QVERIFY(editor.intimacyChanged());
    QVERIFY(editor.playerOfficersChanged());

    // A slot too short to open leaves the editor as it was.
    QVERIFY(testutil::writeAll(m_path, m_before.left(1000)));
    error.clear();
    QVERIFY(!editor.open(m_path, &m_names, 1, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(editor.activeRows().size(), 40);
    QVERIFY(editor.intimacyChanged());
}

void TstRelationsEditor::whatMarksWhichSection_data() {
    QTest::addColumn<RelationsAction>("action");
    QTest::addColumn<RelationsSection>("section");
    QTest::newRow("add a relationship")
        << RelationsAction::AddRelationship << RelationsSection::Relationships;
    QTest::newRow("delete relationships")
        << RelationsAction::DeleteRelationships << RelationsSection::Relationships;
    QTest::newRow("change intimacy") << RelationsAction::ChangeIntimacy << RelationsSection::Intimacy;
    QTest::newRow("set a player") << RelationsAction::SetPlayerOfficer << RelationsSection::PlayerOfficers;
    QTest::newRow("delete a player") << RelationsAction::DeletePlayerOfficer
                                     << RelationsSection::PlayerOfficers;
    QTest::newRow("choose two officers") << RelationsAction::ChooseOfficers << RelationsSection::None;
    QTest::newRow("choose a player") << RelationsAction::ChoosePlayer << RelationsSection::None;
    QTest::newRow("select rows") << RelationsAction::SelectRows << RelationsSection::None;
}

void TstRelationsEditor::whatMarksWhichSection() {
    QFETCH(RelationsAction, action);
    QFETCH(RelationsSection, section);
    QCOMPARE(markedSection(action), section);
    RelationsEditor editor;
    open(editor);
    // Only the action is noted and no data is edited, so the checks below show the marks alone.
    // The three choosing actions must leave everything unmarked, or mere browsing would count as a
    // change to save.
    editor.note(action);
    QCOMPARE(editor.relationshipsChanged(), section == RelationsSection::Relationships);
    QCOMPARE(editor.intimacyChanged(), section == RelationsSection::Intimacy);
    QCOMPARE(editor.playerOfficersChanged(), section == RelationsSection::PlayerOfficers);
    QCOMPARE(editor.anyChanged(), section != RelationsSection::None);
}

// Runs with a QCoreApplication, so the editor under test has to work without a GUI. The moc
// include after it is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TstRelationsEditor)
#include "tst_relations_editor.moc"
