/*
 * Builds slot files in memory, puts child records into them at fixed offsets and checks, down to
 * single bytes, how child fields are read, changed and stored. The tests of one rule cut the bytes
 * into Children with childrenOf and run childValues and applyChildValues on them without a file.
 * The editor tests write the bytes to a temporary file, open a ChildrenEditor on it, choose a list
 * row, save, and compare the whole file with an expected copy. List rows and record numbers are
 * two different counts, and most helpers here take record numbers.
 */
#include <QTemporaryDir>
#include <QTest>

#include "common/test_util.h"
#include "gamefiles/sections.h"
#include "relations/children.h"
#include "relations/children_editor.h"

using namespace gamefiles;
using namespace relations;

namespace {
constexpr qint64 kTail = 64;  // bytes behind the last description, which no save may touch

// Takes a record number, not a list row; the two differ once an unnamed record stands ahead of a
// named one.
qint64 recordAt(int i) {
    return SlotLayout::ChildOffset + SlotLayout::ChildSize * i;
}
// Descriptions lie in a table of their own under the same index as the records, so a save of one
// child touches two separate places of the file.
qint64 descriptionAt(int i) {
    return SlotLayout::ChildDescOffset + SlotLayout::ChildDescSize * i;
}

// A slot file whose every byte differs from its neighbours; the child records have empty names (NUL bytes)
// except those a test fills in, so only they are listed.
QByteArray slotBytes() {
    QByteArray bytes(SlotLayout::MinimumSize + kTail, '\0');
    // 37 is odd, so the pattern runs through 256 different values before it repeats: index 0 gives
    // 5, index 1 gives 42, index 256 gives 5 again. Bytes copied to a place shifted by less than
    // 256 therefore show up in a comparison.
    for (qint64 i = 0; i < bytes.size(); ++i) bytes[i] = char((i * 37 + 5) & 0xFF);
    // Just the three name parts are cleared. The birth byte, flags, full name and abilities of an
    // unnamed record keep pattern values, so a write into the wrong record is visible.
    for (int c = 0; c < ChildLayout::Count; ++c)
        for (int part : ChildLayout::Parts) bytes.replace(recordAt(c) + part, 4, QByteArray(4, '\0'));
    return bytes;
}

// Child c with raw name parts (4 bytes each), birth byte, flag byte 52, abilities 10, 20, 30, 40 and a
// description (ended by a NUL unless it holds one or fills the field).
void putChild(QByteArray* file, int c, const QByteArray& surname, const QByteArray& given,
              const QByteArray& courtesy, int birth, int flags, const QByteArray& description) {
    // The ten-byte full name at offset 26 is not filled in here. It keeps its pattern bytes until
    // applyChildValues rebuilds it or a test sets it.
    const qint64 at = recordAt(c);
    // Each name part has to be exactly four bytes long: QByteArray::replace with a value of
    // another length would shift everything behind it, and all later offsets with it.
    file->replace(at + 0, 4, surname);
    file->replace(at + 5, 4, given);
    file->replace(at + 10, 4, courtesy);
    (*file)[at + 36] = char(birth);
    (*file)[at + 52] = char(flags);
    file->replace(at + 62, 4, QByteArray("\x0A\x14\x1E\x28"));
    // "x" becomes x, a NUL and 188 spaces. "desc\0junk" already holds a NUL, so it gets no second
    // one, just 181 spaces. 190 bytes of text stay as they are, without a NUL. A longer
    // description would make the file grow.
    QByteArray d = description;
    if (!d.contains('\0') && d.size() < SlotLayout::ChildDescSize) d.append('\0');
    d.append(QByteArray(SlotLayout::ChildDescSize - d.size(), ' '));
    file->replace(descriptionAt(c), SlotLayout::ChildDescSize, d);
}

// Cuts records and descriptions out of the file bytes, so a test can call childValues and
// applyChildValues directly. The parts are values of their own: changing them leaves the file
// bytes alone.
Children childrenOf(const QByteArray& file) {
    Children c;
    for (int i = 0; i < ChildLayout::Count; ++i) {
        c.records[i].bytes = file.mid(recordAt(i), SlotLayout::ChildSize);
        c.descriptions[i].bytes = file.mid(descriptionAt(i), SlotLayout::ChildDescSize);
    }
    return c;
}

// The size is given because the constructor would otherwise stop at the first NUL and yield two
// bytes instead of the four that putChild needs.
const QByteArray k조("\xC1\xB6\0\0", 4);
const QByteArray k운("\xBF\xEE\0\0", 4);
// Two double-byte syllables fill the four-byte part completely, so there is no NUL in it and no
// size to give.
const QByteArray k자룡("\xC0\xDA\xB7\xE6");

// Two children behind two unnamed records: list rows 0 and 1 stand for records 2 and 3.
QByteArray twoChildren() {
    QByteArray file = slotBytes();
    // In the year 200 the birth bytes 91 and 92 mean the ages 10 and 9, both below 15, so both
    // children can be edited.
    putChild(&file, 2, k조, k운, k자룡, 91, 0x20, "x");
    putChild(&file, 3, k조, k조, k자룡, 92, 0x00, "y");
    return file;
}

// Writes file to path and opens the editor on it in year 200.
void openEditor(const QString& path, const QByteArray& file, ChildrenEditor* editor) {
    // The bytes must be on disk before open(), which reads them from there. Tests that play the
    // game's part later write to the same path behind the editor's back.
    QVERIFY(testutil::writeAll(path, file));
    QString error;
    QVERIFY2(editor->open(path, 200, &error), qPrintable(error));
}
}  // namespace

// Qt Test runs the private slots as tests and feeds a test the rows of the slot with the same name
// plus _data. The class has no fields, so the tests share nothing but the constants and helpers
// above.
class TstChildren : public QObject {
    Q_OBJECT
private slots:
    void ageRule_data();
    void ageRule();
    void oneSyllableSurname();
    void description_data();
    void description();
    void sexBit_data();
    void sexBit();
    void saveWritesOnlyTheShownChildsFields();
    void unchangedSaveIsByteIdentical();
    void whichActionsMark_data();
    void whichActionsMark();
    void saveRefusedWhenTheGameChangedTheChildren();
    void grownUpChildIsNeverChanged();
    void abilityAboveTheLimit();
    void refusals_data();
    void refusals();
};

// The rows follow age = year - 100 - byte + 1. For the year 200 and byte 91 that is 200 - 100 - 91
// + 1 = 10.
void TstChildren::ageRule_data() {
    QTest::addColumn<int>("curYear");
    QTest::addColumn<int>("birth");
    QTest::addColumn<int>("age");
    QTest::newRow("Y 200, byte 91: age 10") << 200 << 91 << 10;
    QTest::newRow("Y 200, byte 98: age 3") << 200 << 98 << 3;
    QTest::newRow("Y 200, byte 101: born this year, age 0") << 200 << 101 << 0;
    QTest::newRow("Y 200, byte 87: age 14, still editable") << 200 << 87 << 14;
    // 14 and 15 are the two sides of the limit: from 15 on a child can be looked at but not
    // changed.
    QTest::newRow("Y 200, byte 86: age 15, read-only") << 200 << 86 << 15;
    // 255 is the highest value the birth byte can hold; 355 - 100 - 255 + 1 = 1.
    QTest::newRow("Y 355, byte 255: age 1") << 355 << 255 << 1;
}

// The age shown for a birth byte, and the byte that saving that age stores again.
void TstChildren::ageRule() {
    QFETCH(int, curYear);
    QFETCH(int, birth);
    QFETCH(int, age);
    QByteArray file = slotBytes();
    putChild(&file, 0, k조, k운, k자룡, birth, 0, "x");
    Children children = childrenOf(file);
    ChildValues v = childValues(children, 0, curYear);
    QCOMPARE(v.age, age);
    QCOMPARE(v.readOnly, age >= 15);
    // childBirthCode is the age rule turned round: age 10 in the year 200 gives 200 - 100 - 10 + 1
    // = 91. It is checked for the read-only age 15 too, as it just calculates.
    QCOMPARE(childBirthCode(age, curYear), birth);

    // Store another age and then the shown one again.
    if (age < 15) {
        QString error;
        // The detour needs an age other than the one shown, or the first call would have no change
        // to store. 3 is used unless the child is 3 already, then 10; both lie below 15 and give a
        // byte that fits in each year of the table.
        v.age = age == 3 ? 10 : 3;
        QVERIFY2(applyChildValues(v, curYear, 0, &children, &error), qPrintable(error));
        QCOMPARE(children.records[0].birthCode(), curYear - 100 - v.age + 1);
        v.age = age;
        // Works on the record the first call has changed, so the byte must come back from the
        // detour's value and not just have stayed put.
        QVERIFY2(applyChildValues(v, curYear, 0, &children, &error), qPrintable(error));
        QCOMPARE(children.records[0].birthCode(), birth);
    }
}

void TstChildren::oneSyllableSurname() {
    QByteArray file = slotBytes();
    // The old surname has two syllables and fills its four bytes. The one-syllable name that
    // replaces it needs two, so the other two must be cleared or half of the old name would
    // remain.
    putChild(&file, 0, QByteArray("\xB8\xCD\xB4\xF6"), k운, k자룡, 91, 0, "x");
    Children children = childrenOf(file);
    ChildValues v = childValues(children, 0, 200);
    v.nameParts[0] = QStringLiteral("조");
    QString error;
    QVERIFY2(applyChildValues(v, 200, 0, &children, &error), qPrintable(error));
    const QByteArray& r = children.records[0].bytes;
    QCOMPARE(r.mid(0, 4), k조);
    // The full name is rebuilt from surname and given name, without the courtesy name: four bytes
    // of text, a NUL, then spaces up to ten bytes.
    QCOMPARE(r.mid(26, 10), QByteArray("\xC1\xB6\xBF\xEE\0     ", 10));
    // The list name is surname and given name joined, then a space and the courtesy name.
    QCOMPARE(childList(children).value(0).name, QStringLiteral("조운 자룡"));
}

// Each stored value is the whole 190-byte field: the text in code page 949, cut between characters
// where it is too long, then a NUL and spaces as far as there is room.
void TstChildren::description_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("stored");
    // Four bytes of text, the NUL and 185 spaces make 190.
    QTest::newRow("short: NUL and spaces")
        << QStringLiteral("아들") << QByteArray("\xBE\xC6\xB5\xE9\0", 5) + QByteArray(185, ' ');
    QTest::newRow("200 bytes: the first 190, no NUL")
        << QString(200, QLatin1Char('a')) << QByteArray(190, 'a');
    // A syllable takes two bytes, so 95 of them fill the 190 bytes exactly.
    QTest::newRow("100 syllables: the first 95")
        << QString(100, QChar(0xC870)) << QByteArray("\xC1\xB6").repeated(95);
    QTest::newRow("189 bytes: NUL fits")
        << QString(189, QLatin1Char('b')) << QByteArray(189, 'b') + QByteArray(1, '\0');
    // 1 + 94 * 2 = 189 bytes are taken; the 95th syllable would need bytes 190 and 191. The byte
    // left over becomes a space, not a NUL, unlike the uncut text of 189 bytes in the row above.
    QTest::newRow("syllable split at 190 is left out")
        << QStringLiteral("a") + QString(95, QChar(0xC870))
        << QByteArray("a") + QByteArray("\xC1\xB6").repeated(94) + " ";
    QTest::newRow("empty") << QString() << QByteArray(1, '\0') + QByteArray(189, ' ');
}

void TstChildren::description() {
    QFETCH(QString, text);
    QFETCH(QByteArray, stored);
    QByteArray file = slotBytes();
    // Record 2 is used and passed on as 2 below: childValues and applyChildValues take record
    // numbers, and the unnamed records before it do not shift them.
    putChild(&file, 2, k조, k운, k자룡, 91, 0, "old");
    Children children = childrenOf(file);
    ChildValues v = childValues(children, 2, 200);
    // Reading stops at the NUL, so the padding spaces behind it do not reach the text.
    QCOMPARE(v.description, QStringLiteral("old"));
    v.description = text;
    QString error;
    QVERIFY2(applyChildValues(v, 200, 2, &children, &error), qPrintable(error));
    QCOMPARE(children.descriptions[2].bytes, stored);
    // Checks the table itself: an expected value of the wrong length would be a mistake in the
    // row.
    QCOMPARE(stored.size(), kChildDescriptionBytes);
}

// The sex is bit 5 (0x20) of the flag byte. Clearing it in 0xFF gives 0xDF, setting it in 0x9F
// gives 0xBF; the other seven bits must come through.
void TstChildren::sexBit_data() {
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<int>("afterToggle");
    QTest::newRow("0x20 is a boy; untick stores 0x00") << 0x20 << true << 0x00;
    QTest::newRow("0xFF: untick keeps the other bits") << 0xFF << true << 0xDF;
    QTest::newRow("0x00 is a girl; tick stores 0x20") << 0x00 << false << 0x20;
    QTest::newRow("0x9F: tick keeps the other bits") << 0x9F << false << 0xBF;
}

void TstChildren::sexBit() {
    QFETCH(int, flags);
    QFETCH(bool, ticked);
    QFETCH(int, afterToggle);
    QByteArray file = slotBytes();
    putChild(&file, 0, k조, k운, k자룡, 91, flags, "x");
    Children children = childrenOf(file);
    ChildValues v = childValues(children, 0, 200);
    QCOMPARE(v.male, ticked);
    v.male = !v.male;
    QString error;
    QVERIFY2(applyChildValues(v, 200, 0, &children, &error), qPrintable(error));
    // The cast to quint8 comes first because char may be signed: 0xDF would otherwise be compared
    // as -33 instead of 223.
    QCOMPARE(int(quint8(children.records[0].bytes.at(52))), afterToggle);
}

// Record 0 has no name, so list row 0 is record 1: the save must take the fields into record 1 and write
// all 16 records and descriptions with nothing else changed.
void TstChildren::saveWritesOnlyTheShownChildsFields() {
    QByteArray before = slotBytes();
    // 0x25 is the sex bit plus two other bits, so that clearing the sex has something to preserve.
    putChild(&before, 1, k조, k운, k자룡, 91, 0x25, QByteArray("\xC1\xB6\xBF\xEE"));
    putChild(&before, 4, QByteArray("\xB8\xCD\xB4\xF6"), k운, QByteArray(4, '\0'), 95, 0x00, "girl");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("svd_00.sav"));
    QVERIFY(testutil::writeAll(path, before));

    ChildrenEditor editor;
    QString error;
    QVERIFY2(editor.open(path, 200, &error), qPrintable(error));
    const QList<ChildListEntry>& rows = editor.rows();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].record, 1);
    QCOMPARE(rows[0].name, QStringLiteral("조운 자룡"));
    QCOMPARE(rows[1].record, 4);

    // choose() takes a list row, childOnShow() answers with a record number: row 0 is record 1.
    QVERIFY(editor.choose(0));
    QCOMPARE(editor.childOnShow(), 1);
    ChildValues v = editor.shownValues();
    QCOMPARE(v.nameParts,
             (std::array<QString, 3>{QStringLiteral("조"), QStringLiteral("운"), QStringLiteral("자룡")}));
    QCOMPARE(v.age, 10);
    QVERIFY(v.male);
    QCOMPARE(v.description, QStringLiteral("조운"));
    // Both ends of the allowed range, 0 and 100, are among the values.
    v.abilities = {100, 0, 55, 7};
    v.age = 3;
    v.male = false;
    v.nameParts[1] = QStringLiteral("맹덕");
    v.description = QStringLiteral("아들");
    // Reports the edit as the tab would. The values themselves reach the editor through save(),
    // which clears the mark again when it succeeds.
    editor.note(ChildAction::TypeInBox);
    QVERIFY2(editor.save(v, &error), qPrintable(error));
    QVERIFY(!editor.modified());

    QByteArray expected = before;
    const qint64 r = recordAt(1);
    expected.replace(r + 62, 4, QByteArray("\x64\x00\x37\x07", 4));
    // Age 3 in the year 200: 200 - 100 - 3 + 1 = 98.
    expected[r + 36] = char(98);
    expected[r + 52] = char(0x05);
    expected.replace(r + 5, 4, QByteArray("\xB8\xCD\xB4\xF6"));
    // The surname is unchanged but the full name contains the given name, so it is rebuilt too:
    // six bytes of text, a NUL and three spaces.
    expected.replace(r + 26, 10, QByteArray("\xC1\xB6\xB8\xCD\xB4\xF6\0   ", 10));
    // Five bytes are enough: the old description was also four bytes and a NUL, and the spaces
    // behind it stay.
    expected.replace(descriptionAt(1), 5, QByteArray("\xBE\xC6\xB5\xE9\0", 5));
    // No differing ranges means equal files, including the unnamed records and the tail.
    QCOMPARE(testutil::diffRanges(expected, testutil::readAll(path)), (QList<QPair<qint64, qint64>>{}));
    // The editor shows the child as stored, and its row follows the stored name.
    QCOMPARE(editor.shownValues().age, 3);
    QCOMPARE(editor.rows()[0].name, QStringLiteral("조맹덕 자룡"));

    // A second save in a row expects what the first wrote: one ability, one byte.
    v = editor.shownValues();
    v.abilities[3] = 8;
    QVERIFY2(editor.save(v, &error), qPrintable(error));
    // The fourth ability lies at 62 + 3. The expected bytes are carried on from save to save, so a
    // lost earlier edit would show here.
    expected[r + 65] = char(8);
    QCOMPARE(testutil::diffRanges(expected, testutil::readAll(path)), (QList<QPair<qint64, qint64>>{}));

    // The other child: only its fields, the first child's save kept.
    QVERIFY(editor.choose(1));
    v = editor.shownValues();
    v.abilities[0] = 99;
    QVERIFY2(editor.save(v, &error), qPrintable(error));
    expected[recordAt(4) + 62] = char(99);
    QCOMPARE(testutil::diffRanges(expected, testutil::readAll(path)), (QList<QPair<qint64, qint64>>{}));
}

// Fields the user did not touch keep their bytes, however they were stored: space padding, bytes behind a
// NUL, a full name that does not follow the parts, a description with bytes behind its NUL or none at all.
void TstChildren::unchangedSaveIsByteIdentical() {
    QByteArray before = slotBytes();
    // The text shown for these parts cannot give the bytes back: "A" written anew would be A and
    // three NULs, not A, NUL, X, Y. The save must therefore leave a field alone if its shown value
    // has not changed.
    putChild(&before, 0, QByteArray("\xC1\xB6  "), QByteArray("A\0XY", 4), QByteArray(" \xC0\xDA "), 91, 0x20,
             QByteArray("desc\0junk", 9));
    before.replace(recordAt(0) + 26, 10, QByteArray("\xC1\xB6??\0ZZZZZ", 10));
    // The courtesy name is the first byte of a double-byte character with a NUL where the second
    // belongs, and the description fills its field without a NUL.
    putChild(&before, 1, QByteArray("\xC1\xB6\0\0", 4), QByteArray("\xBF\xEE\xBF\xEE"),
             QByteArray("\xC1\x00\0\0", 4), 95, 0xDF, QByteArray(190, 'q'));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("svd_00.sav"));
    QVERIFY(testutil::writeAll(path, before));

    ChildrenEditor editor;
    QString error;
    QVERIFY2(editor.open(path, 200, &error), qPrintable(error));
    QCOMPARE(editor.rows().size(), 2);
    for (int row = 0; row < editor.rows().size(); ++row) {
        QVERIFY(editor.choose(row));
        QVERIFY2(editor.save(editor.shownValues(), &error), qPrintable(error));
    }
    // Makes sure the odd bytes were really read as shortened text; otherwise the comparison below
    // would prove little.
    QCOMPARE(childValues(editor.children(), 0, 200).nameParts[1], QStringLiteral("A"));
    QCOMPARE(childValues(editor.children(), 1, 200).description.size(), 190);
    QCOMPARE(testutil::diffRanges(before, testutil::readAll(path)), (QList<QPair<qint64, qint64>>{}));
}

// The actions travel as int, which QFETCH handles without registering the enum as a metatype.
void TstChildren::whichActionsMark_data() {
    QTest::addColumn<int>("action");
    QTest::addColumn<bool>("marks");
    QTest::newRow("typed") << int(ChildAction::TypeInBox) << true;
    // Pressing a name box counts as an edit even if nothing is typed.
    QTest::newRow("name box pressed") << int(ChildAction::PressNameBox) << true;
    QTest::newRow("sex clicked") << int(ChildAction::ClickSex) << true;
    QTest::newRow("box limit") << int(ChildAction::LimitByBox) << false;
}

// The one rule of what marks the child on show, with the editor's states around it: nothing is marked
// before a child is on show, and choosing a child or discarding clears the mark.
void TstChildren::whichActionsMark() {
    QFETCH(int, action);
    QFETCH(bool, marks);
    QCOMPARE(marksChanged(ChildAction(action)), marks);
    QTemporaryDir dir;
    ChildrenEditor editor;
    openEditor(dir.filePath(QStringLiteral("svd_00.sav")), twoChildren(), &editor);
    editor.note(ChildAction(action));
    // open() alone puts no child on show, so the action has nothing to mark.
    QVERIFY(!editor.modified());
    QVERIFY(editor.choose(0));
    editor.note(ChildAction(action));
    QCOMPARE(editor.modified(), marks);
    editor.discard();
    QVERIFY(!editor.modified());
    // Marks the child again after discard(), so that the next check shows choose() clearing the
    // mark by itself.
    editor.note(ChildAction(action));
    QVERIFY(editor.choose(1));
    QVERIFY(!editor.modified());
    QCOMPARE(editor.childOnShow(), 3);
}

// The game wrote another child meanwhile: nothing is written; after a reload the same edit goes through and
// the game's change stays.
void TstChildren::saveRefusedWhenTheGameChangedTheChildren() {
    QByteArray file = twoChildren();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("svd_00.sav"));
    ChildrenEditor editor;
    openEditor(path, file, &editor);
    QVERIFY(editor.choose(1));
    ChildValues v = editor.shownValues();
    v.abilities[0] = 77;

    // Record 0 and description 5 belong to unnamed records, neither listed nor on show. A change
    // there still counts, since a save writes the whole block of children.
    file[recordAt(0) + 63] = char(1);
    file[descriptionAt(5) + 3] = 'Q';
    QVERIFY(testutil::writeAll(path, file));
    QString error;
    // The second attempt shows that a refusal does not take the game's bytes as the new state to
    // compare with; if it did, the retry would overwrite them.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Reset in each round, so that the result of the first attempt cannot satisfy the check of
        // the second.
        recordio::WriteFailure failure = recordio::WriteFailure::None;
        QVERIFY(!editor.save(v, &error, &failure));
        QCOMPARE(failure, recordio::WriteFailure::Changed);
        QCOMPARE(testutil::readAll(path), file);
    }

    QVERIFY2(editor.reload(&error), qPrintable(error));
    // reload() keeps record 3 on show, so the values taken before it still belong to the right
    // child.
    QCOMPARE(editor.childOnShow(), 3);
    QVERIFY2(editor.save(v, &error), qPrintable(error));
    file[recordAt(3) + 62] = char(77);
    QCOMPARE(testutil::diffRanges(file, testutil::readAll(path)), (QList<QPair<qint64, qint64>>{}));
}

void TstChildren::grownUpChildIsNeverChanged() {
    QByteArray file = slotBytes();
    // Byte 86 in the year 200 is age 15: 200 - 100 - 86 + 1.
    putChild(&file, 0, k조, k운, k자룡, 86, 0x20, "grown");
    Children children = childrenOf(file);
    const Children before = children;
    ChildValues v = childValues(children, 0, 200);
    QVERIFY(v.readOnly);
    QCOMPARE(v.age, 15);
    // What the tab would hand over: its age box limited to 14, and anything else.
    v.age = 14;
    v.abilities = {1, 2, 3, 4};
    v.male = false;
    v.nameParts[0] = QStringLiteral("신");
    v.description = QStringLiteral("changed");
    QString error;
    // The call succeeds although it stores nothing: a read-only child is passed over, not refused.
    QVERIFY(applyChildValues(v, 200, 0, &children, &error));
    QCOMPARE(children.records[0].bytes, before.records[0].bytes);
    QCOMPARE(children.descriptions[0].bytes, before.descriptions[0].bytes);
}

void TstChildren::abilityAboveTheLimit() {
    QByteArray file = slotBytes();
    putChild(&file, 0, k조, k운, k자룡, 91, 0x20, "x");
    // 150 stands in the file but is above the limit of 100, so it is shown as 100.
    file[recordAt(0) + 64] = char(150);
    Children children = childrenOf(file);
    const ChildValues v = childValues(children, 0, 200);
    QCOMPARE(v.abilities, (std::array<int, 4>{10, 20, 100, 40}));
    QString error;
    // The values go back as shown, yet the byte changes from 150 to 100. An ability out of range
    // is the exception to the rule that untouched fields keep their bytes.
    QVERIFY2(applyChildValues(v, 200, 0, &children, &error), qPrintable(error));
    QCOMPARE(children.records[0].bytes.mid(62, 4), QByteArray("\x0A\x14\x64\x28"));
}

// The first column is the field name that the error text has to contain. Each row has one bad
// value, so the refusal can have no other cause.
void TstChildren::refusals_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("curYear");
    QTest::addColumn<int>("birth");
    QTest::addColumn<int>("age");
    QTest::addColumn<int>("ability");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    const QString ok = QStringLiteral("조");
    QTest::newRow("negative age") << "나이" << 200 << 96 << -1 << 50 << ok << "d";
    QTest::newRow("age 15") << "나이" << 200 << 96 << 15 << 50 << ok << "d";
    // 360 - 100 - 0 + 1 = 261 does not fit in a byte. The stored byte 255 means age 6 in that
    // year, so the child is editable to begin with.
    QTest::newRow("Y 360, age 0: birth byte 261") << "나이" << 360 << 255 << 0 << 50 << ok << "d";
    // 90 - 100 - 1 + 1 = -10 lies below the range of the byte.
    QTest::newRow("Y 90, age 1: birth byte -10") << "나이" << 90 << 96 << 1 << 50 << ok << "d";
    // The error names the second ability because the test puts the value into abilities[1]. Birth
    // byte 96 already means age 5 here, so the age is unchanged.
    QTest::newRow("ability 101") << "지력" << 200 << 96 << 5 << 101 << ok << "d";
    QTest::newRow("negative ability") << "지력" << 200 << 96 << 5 << -1 << ok << "d";
    QTest::newRow("name outside code page 949")
        << "이름" << 200 << 96 << 5 << 50 << QStringLiteral("😀") << "d";
    QTest::newRow("description outside code page 949")
        << "설명" << 200 << 96 << 5 << 50 << ok << QStringLiteral("a😀");
}

void TstChildren::refusals() {
    QFETCH(QString, field);
    QFETCH(int, curYear);
    QFETCH(int, birth);
    QFETCH(int, age);
    QFETCH(int, ability);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QByteArray file = slotBytes();
    putChild(&file, 0, k조, k운, k자룡, birth, 0, "x");
    Children children = childrenOf(file);
    const Children before = children;
    ChildValues v = childValues(children, 0, curYear);
    // A read-only child would be passed over with success before its values mattered.
    QVERIFY(!v.readOnly);
    v.age = age;
    v.abilities[1] = ability;
    v.nameParts[2] = name;
    v.description = description;
    QString error;
    QVERIFY(!applyChildValues(v, curYear, 0, &children, &error));
    QVERIFY2(error.contains(field), qPrintable(error));
    // A refusal is all or nothing: the valid fields of the same call must not have been stored
    // either.
    QCOMPARE(children.records[0].bytes, before.records[0].bytes);
    QCOMPARE(children.descriptions[0].bytes, before.descriptions[0].bytes);
}

// No widgets are used, so the application is made without a GUI. The moc output is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TstChildren)
#include "tst_children.moc"
