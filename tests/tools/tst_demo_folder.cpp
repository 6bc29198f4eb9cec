// The demo game folder: written once by the command, then read back through the game's layouts.

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include "common/test_util.h"
#include "gamefiles/cp949.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/sections.h"
#include "tools/demo_folder.h"

using namespace gamefiles;

namespace {

// 68 marks a missing force and 1720 an empty officer entry. 860 is the reference to entry 0 of the
// active-officer table, so 863 means entry 3.
constexpr int kNoForce = 68, kNoOfficer = 1720, kActiveRefBase = 860;

// Reads only the requested part, which keeps the large picture store out of memory. A failed open
// or seek gives an empty array and a read past the end a short one, so callers compare sizes or
// contents.
QByteArray readAt(const QString& path, qint64 offset, qint64 size) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(offset)) return {};
    return file.read(size);
}

// The two bytes are read as a signed number, so FF FF gives -1 and checks such as face >= 0 have a
// meaning. The caller must make sure that both bytes exist.
int u16(const QByteArray& bytes, qint64 at) {
    return qFromLittleEndian<qint16>(bytes.constData() + at);
}
// The cast is needed where char is signed: a stored 200 would otherwise come out as -56.
int u8(const QByteArray& bytes, qint64 at) {
    return quint8(bytes[at]);
}

// The width counts bytes, and a Korean syllable takes two, so the usual four bytes hold two
// syllables. The text is cut at the NUL before trimming; otherwise the NUL would shield the spaces
// in front of it and bytes after it would remain.
QString part(const QByteArray& bytes, qint64 at, int width = 4) {
    QString text = cp949::decode(bytes.mid(at, width));
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0) text.truncate(nul);
    return text.trimmed();
}

// Name parts at `at` (surname), at + 5 and at + 10, as the slot's name records and the 148-byte records
// hold them.
QString displayName(const QByteArray& bytes, qint64 at) {
    // The courtesy name is appended only when there is one, so a name without it gets no trailing
    // space. An empty result means that all three parts are blank, which the tests use as the sign
    // of an unnamed officer.
    const QString courtesy = part(bytes, at + 10);
    const QString name = part(bytes, at) + part(bytes, at + 5);
    return courtesy.isEmpty() ? name : name + QLatin1Char(' ') + courtesy;
}

// The same for the scenario's original records, whose parts lie at 2, 18 and 34.
QString originalName(const QByteArray& bytes, qint64 at) {
    const QString courtesy = part(bytes, at + 34);
    const QString name = part(bytes, at + 2) + part(bytes, at + 18);
    return courtesy.isEmpty() ? name : name + QLatin1Char(' ') + courtesy;
}

// Accepts only whole syllables, U+AC00 to U+D7A3. A space, a replacement character or an empty
// text fails, so a name with a courtesy part has to be split first.
bool isHangul(const QString& text) {
    if (text.isEmpty()) return false;
    for (QChar c : text) {
        if (c.unicode() < 0xAC00 || c.unicode() > 0xD7A3) return false;
    }
    return true;
}

// The hash reads the file piece by piece from the device, so even the picture store is never held
// in memory as a whole. An unreadable file gives an empty array.
QByteArray fileHash(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(&file);
    return hash.result();
}

}  // namespace

// initTestCase() lets the command write the full folder once, and the tests then read it through
// m_game. Tests that need another folder make it beside the first under m_dir. The last tests
// start the command on m_game again and compare hashes, since the folder must come out unchanged.
class TstDemoFolder : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void filesHaveTheirSizes_data();
    void filesHaveTheirSizes();
    void textsDecodeAsKorean_data();
    void textsDecodeAsKorean();
    void customOfficersAreNamedThenEmpty();
    void slotHeaders_data();
    void slotHeaders();
    void slotsAreCoherent_data();
    void slotsAreCoherent();
    void unusedBytesHoldTheFiller_data();
    void unusedBytesHoldTheFiller();
    void picturesDifferByNumber();
    void optionsChooseSlotsAndPictures();
    void commandRefusesAGameFolder();
    void forcedRewriteGivesTheSameBytes();

private:
    QString file(const QString& name) const { return gamefolder::filePath(m_game, name); }
    QString slotPath(int slot) const { return file(gamefolder::slotFileName(slot)); }
    QStringList allFiles() const { return demo::demoFileNames(); }
    int runTool(const QStringList& args, QString* errorText = nullptr);

    // The directory and everything in it is removed when the test object goes, so no test has to
    // clean up.
    QTemporaryDir m_dir;
    QString m_game;
};

// Gives the exit code of the command, or -1 when it did not finish normally.
int TstDemoFolder::runTool(const QStringList& args, QString* errorText) {
    QProcess tool;
    // DEMO_FOLDER_TOOL must be a string literal with the path of the command, supplied by the
    // build.
    tool.start(QStringLiteral(DEMO_FOLDER_TOOL), args);
    // The limit is two minutes, as the command may have to write the whole folder. The wait also
    // fails when the command cannot be started; errorText is then left as it was.
    if (!tool.waitForFinished(120000)) return -1;
    if (errorText) *errorText = QString::fromUtf8(tool.readAllStandardError());
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

// Qt Test runs this before the other slots and skips them all if it fails, so none of them reads a
// half-written folder.
void TstDemoFolder::initTestCase() {
    QVERIFY(m_dir.isValid());
    m_game = m_dir.filePath(QStringLiteral("game"));  // the command creates it
    QElapsedTimer timer;
    timer.start();
    QString errors;
    QCOMPARE(runTool({m_game}, &errors), 0);
    qInfo("domurin8-demo-folder wrote the full folder in %.1f s", timer.elapsed() / 1000.0);
    // The check used for real folders must recognise the result. The refusal tested in
    // commandRefusesAGameFolder() rests on it.
    QVERIFY(gamefolder::isGameFolder(m_game));
}

void TstDemoFolder::filesHaveTheirSizes_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("lastSectionEnd");
    QTest::newRow("scenario") << gamefolder::kScenario << demo::scenarioFileSize()
                              << ScenarioLayout::MinimumSize;
    QTest::newRow("system save") << gamefolder::kSystemSave << demo::systemSaveFileSize()
                                 << SystemSaveLayout::MinimumSize;
    QTest::newRow("palettes") << gamefolder::kPalettes << demo::paletteFileSize()
                              << PictureLayout::PaletteMinimumSize;
    QTest::newRow("pictures") << gamefolder::kPictures << demo::pictureStoreSize()
                              << PictureLayout::StoreMinimumSize;
    // The rows follow the default options, the same ones the command uses when it gets only a
    // folder.
    for (int slot : demo::Options().saveSlots) {
        QTest::addRow("slot %d", slot)
            << gamefolder::slotFileName(slot) << demo::slotFileSize() << SlotLayout::MinimumSize;
    }
    QTest::newRow("executable") << gamefolder::kExecutable << qint64(demo::executablePlaceholder().size())
                                << qint64(1);
}

void TstDemoFolder::filesHaveTheirSizes() {
    QFETCH(QString, name);
    QFETCH(qint64, size);
    QFETCH(qint64, lastSectionEnd);
    QCOMPARE(QFileInfo(file(name)).size(), size);
    // The exact size alone would not show that the layout fits. The file must also reach the end
    // of the last section that the layouts define.
    QVERIFY(size >= lastSectionEnd);
    // These slots are not among the defaults, so their files must not exist.
    for (int slot : {4, 6, 7, 9}) QVERIFY(!QFileInfo::exists(slotPath(slot)));
}

void TstDemoFolder::textsDecodeAsKorean_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("text");
    // The name begins two bytes into its record, and city numbers start at 1, so city 18 is record
    // 17.
    const qint64 city = ScenarioLayout::CityNameOffset + 2;
    const qint64 original = ScenarioLayout::OriginalOfficerOffset;
    const qint64 names = SlotLayout::NameOffset;
    QTest::newRow("city 18") << gamefolder::kScenario << city + 17 * ScenarioLayout::CityNameSize << 12
                             << QStringLiteral("낙양        ");
    // One syllable takes two bytes, so ten spaces fill the field of 12.
    QTest::newRow("city 6, one syllable") << gamefolder::kScenario << city + 5 * ScenarioLayout::CityNameSize
                                          << 12 << QStringLiteral("업          ");
    QTest::newRow("scenario surname of two syllables")
        << gamefolder::kScenario << original + demo::kZhugeLiang * ScenarioLayout::OriginalOfficerSize + 2
        << 4 << QStringLiteral("제갈");
    QTest::newRow("scenario given name of one syllable")
        << gamefolder::kScenario << original + demo::kZhugeLiang * ScenarioLayout::OriginalOfficerSize + 18
        << 4 << QStringLiteral("량  ");
    QTest::newRow("scenario courtesy name")
        << gamefolder::kScenario << original + demo::kGuanYu * ScenarioLayout::OriginalOfficerSize + 34 << 4
        << QStringLiteral("운장");
    QTest::newRow("slot surname") << gamefolder::slotFileName(1)
                                  << names + demo::kLiuBei * SlotLayout::NameSize << 4
                                  << QStringLiteral("유  ");
    QTest::newRow("slot courtesy name")
        << gamefolder::slotFileName(1) << names + demo::kLiuBei * SlotLayout::NameSize + 10 << 4
        << QStringLiteral("현덕");
    // Four bytes of name, the NUL and five spaces make up the ten bytes. Here the NUL comes first
    // and the spaces follow it.
    QTest::newRow("slot full name, ended by NUL")
        << gamefolder::slotFileName(1) << names + demo::kCaoCao * SlotLayout::NameSize + 26 << 10
        << QStringLiteral("조조") + QChar(0) + QStringLiteral("     ");
    QTest::newRow("item name, ended by NUL")
        << gamefolder::kScenario << ScenarioLayout::ItemOffset + 1 << 13
        << QStringLiteral("적토마") + QChar(0) + QStringLiteral("      ");
}

void TstDemoFolder::textsDecodeAsKorean() {
    QFETCH(QString, name);
    QFETCH(qint64, offset);
    QFETCH(int, width);
    QFETCH(QString, text);
    // The whole field is compared without trimming, so wrong padding fails as well as a wrong
    // name.
    QCOMPARE(cp949::decode(readAt(file(name), offset, width)), text);
}

void TstDemoFolder::customOfficersAreNamedThenEmpty() {
    const QByteArray sys = testutil::readAll(file(gamefolder::kSystemSave));
    for (int i = 0; i < SystemSaveLayout::CustomOfficerCount; ++i) {
        const qint64 at = SystemSaveLayout::CustomOfficerOffset + SystemSaveLayout::CustomOfficerSize * i;
        // Byte 48 holds the face number, in these records as in the slot's name records.
        const int face = u16(sys, at + 48);
        if (i < demo::kNamedCustomOfficers) {
            const QString name = displayName(sys, at);
            // Only the part before the space is tested, because the space before a courtesy name
            // is not a syllable.
            QVERIFY2(isHangul(name.split(QLatin1Char(' ')).first()), qPrintable(name));
            // Custom officer i has the officer number 660 + i, which is how the library is asked
            // for his name.
            QCOMPARE(name, demo::customOfficerName(660 + i).displayName());
            QVERIFY(face >= 0 && face <= 845);
        } else {
            // An unused record has blanks in its three name parts, not zero bytes or filler, and
            // face 0.
            for (int field : {0, 5, 10}) QCOMPARE(sys.mid(at + field, 4), QByteArray("    "));
            QCOMPARE(face, 0);
        }
    }
}

void TstDemoFolder::slotHeaders_data() {
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<bool>("hard");
    QTest::addColumn<bool>("imagined");
    QTest::addColumn<int>("player");
    QTest::newRow("slot 1") << 1 << 190 << 1 << false << false << demo::kLiuBei;
    QTest::newRow("slot 2") << 2 << 194 << 5 << true << false << demo::kCaoCao;
    QTest::newRow("slot 3") << 3 << 200 << 9 << false << true << 8;
    // The players are chosen from different ranges: 660 is the first custom officer and 760 the
    // first officer number that only a save has.
    QTest::newRow("slot 5, a custom officer") << 5 << 208 << 7 << true << true << 660;
    QTest::newRow("slot 8, a save-only officer") << 8 << 220 << 12 << true << true << 760;
}

void TstDemoFolder::slotHeaders() {
    QFETCH(int, slot);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(bool, hard);
    QFETCH(bool, imagined);
    QFETCH(int, player);
    const QByteArray header = readAt(slotPath(slot), SlotLayout::HeaderOffset, SlotLayout::HeaderSize);
    // Years are stored less 100, so 190 is the byte 90. The start year in byte 1 uses the same
    // form and may not lie after the current year.
    QCOMPARE(u8(header, 0) + 100, year);
    QVERIFY(u8(header, 1) + 100 <= year);
    QCOMPARE(bool(u8(header, 5) & 0x20), hard);
    QCOMPARE(bool(u8(header, 5) & 0x08), imagined);
    QCOMPARE(u16(header, 6), player);
    // The month is in the upper four bits of byte 15, so December is 0xC0 there. The lower four
    // bits are not looked at.
    QCOMPARE(u8(header, 15) >> 4, month);
    // The description the library gives must agree with the bytes in the file, so that neither can
    // change alone.
    const demo::SlotInfo info = demo::slotInfo(slot);
    QCOMPARE(info.year, year);
    QCOMPARE(info.startYear, u8(header, 1) + 100);
    QCOMPARE(info.month, month);
    QCOMPARE(info.playerOfficer, player);
    // The player's officer is named in the slot and sits in player slot 0.
    const QByteArray slotBytes = testutil::readAll(slotPath(slot));
    QVERIFY(!displayName(slotBytes, SlotLayout::NameOffset + SlotLayout::NameSize * player).isEmpty());
    const int ref = u16(slotBytes, SlotLayout::PlayerOffset + SlotLayout::PlayerSlotRef);
    // The player slot does not hold the officer number. Its reference leads to an entry of the
    // active table, two bytes each, and that entry names the officer: reference 863 is read at
    // byte 6 of the table.
    QCOMPARE(u16(slotBytes, SlotLayout::ActiveOfficerOffset + 2 * (ref - kActiveRefBase)), player);
}

void TstDemoFolder::slotsAreCoherent_data() {
    QTest::addColumn<int>("slot");
    for (int slot : demo::Options().saveSlots) QTest::addRow("slot %d", slot) << slot;
}

// What the editors of every later feature take for granted about a save.
void TstDemoFolder::slotsAreCoherent() {
    using namespace SlotLayout;
    QFETCH(int, slot);
    const QByteArray s = testutil::readAll(slotPath(slot));
    const QByteArray scenario = testutil::readAll(file(gamefolder::kScenario));

    QSet<int> codes;
    // Byte 3 of a force entry is the code of its force. Officers refer to that code, whereas
    // cities refer to the number of the entry, so the two are checked differently below.
    for (int f = 0; f < ForceCount; ++f) codes.insert(u8(s, ForceOffset + ForceSize * f + 3));

    QList<bool> named(OfficerCount);
    QList<int> expectedActive, players;
    int rulers = 0, saveOnlyNamed = 0, saveOnlyEmpty = 0;
    for (int n = 0; n < OfficerCount; ++n) {
        const qint64 record = OfficerOffset + OfficerSize * n;
        const QString name = displayName(s, NameOffset + NameSize * n);
        named[n] = !name.isEmpty();
        // The first officers come from the scenario, so the save must give them the same names
        // although its records place the parts elsewhere.
        if (n < ScenarioLayout::OriginalOfficerCount) {
            QCOMPARE(name, originalName(scenario, ScenarioLayout::OriginalOfficerOffset +
                                                      ScenarioLayout::OriginalOfficerSize * n));
        }
        // These two numbers have to stay without a name.
        if (n == 658 || n == 659) QVERIFY(!named[n]);
        // The conditional picks which counter is raised. Both kinds must occur among the officers
        // from 760 on.
        if (n >= 760) (named[n] ? saveOnlyNamed : saveOnlyEmpty)++;
        // An unnamed officer's record is not examined any further, and he is never expected in the
        // active table.
        if (!named[n]) continue;
        const int force = u8(s, record);
        QVERIFY2(force == kNoForce || codes.contains(force), qPrintable(name));
        // The place lies in bits 4 to 11 of the word: 0x0125 gives 0x12, city index 18.
        const int place = (u16(s, LocationOffset + LocationSize * n) >> 4) & 0xFF;
        QVERIFY2(place < CityCount, qPrintable(name));
        // The status is split over two bytes: the low two bits of byte 51 and the top two bits of
        // byte 50. Both are 0 for an officer counted as the ruler of his force.
        const int v = u8(s, record + 51) & 3, sub = u8(s, record + 50) >> 6;
        if (force != kNoForce && v == 0 && sub == 0) ++rulers;
        for (int i = 0; i < 4; ++i) QVERIFY(u8(s, record + 2 + i) > 0 && u8(s, record + 2 + i) <= 100);
        QVERIFY(u16(s, record + 80) >= 0 && u16(s, record + 80) <= 9999);
        const int face = u16(s, NameOffset + NameSize * n + 48);
        QVERIFY(face >= 0 && face <= 845);
        // Active are the officers of a force, and those without one whose v is 1 and sub at least
        // 1. Numbers are collected in rising order, which is also the order required of the table.
        if (force != kNoForce || (v == 1 && sub >= 1)) expectedActive.append(n);
        if (u8(s, record + 50) & 1) players.append(n);
    }
    QVERIFY(rulers >= 3);
    QVERIFY(saveOnlyNamed > 0 && saveOnlyEmpty > 0);
    // Of the 100 custom numbers exactly the first kNamedCustomOfficers have names, matching the
    // system save.
    for (int n = 660; n < 760; ++n) QCOMPARE(named[n], n < 660 + demo::kNamedCustomOfficers);

    // The active-officer table: the active officers in number order, then 1720 to the end.
    QList<int> active;
    for (int v = 0; v < OfficerCount; ++v) {
        const int entry = u16(s, ActiveOfficerOffset + 2 * v);
        if (entry != kNoOfficer) {
            // This holds only while no gap came before: if entry 3 were empty and entry 4 used, 4
            // would be compared with a size of 3.
            QCOMPARE(v, active.size());
            active.append(entry);
        }
    }
    // Comparing the lists checks both directions at once, that no active officer is missing and
    // that no other is listed.
    QCOMPARE(active, expectedActive);

    // Player slots: packed, pointing into the table, and exactly the officers with the player flag.
    QList<int> referenced;
    for (int k = 0; k < PlayerCount; ++k) {
        const int ref = u16(s, PlayerOffset + PlayerSize * k + PlayerSlotRef);
        if (ref == kNoOfficer) continue;
        QCOMPARE(k, referenced.size());
        // The range is checked before the reference is used as an index into the list of active
        // officers.
        QVERIFY(ref >= kActiveRefBase && ref - kActiveRefBase < active.size());
        referenced.append(active[ref - kActiveRefBase]);
    }
    // The slots may name the players in any order, while the list from the records is in number
    // order, so the first is sorted.
    std::sort(referenced.begin(), referenced.end());
    QCOMPARE(referenced, players);

    // Cities name a force entry that carries a force, or 68.
    int neutral = 0;
    for (int c = 0; c < CityCount; ++c) {
        const int entry = u8(s, CityOffset + CitySize * c);
        if (entry == kNoForce) {
            ++neutral;
            continue;
        }
        QVERIFY(entry < ForceCount);
        // An entry number within range is not enough, because an unused force entry carries 68 as
        // its code.
        QVERIFY(u8(s, ForceOffset + ForceSize * entry + 3) != kNoForce);
        QVERIFY(u16(s, CityOffset + CitySize * c + 6) > 0);
    }
    QVERIFY(neutral > 0 && neutral < CityCount);

    // Items belong to named officers or to merchants, and both occur.
    int held = 0, merchants = 0;
    for (int i = 0; i < ItemCount; ++i) {
        const int owner = u16(s, ItemOwnerOffset + ItemOwnerSize * i);
        // An owner number outside the officers, negative ones included, counts as a merchant.
        if (owner >= 0 && owner < OfficerCount) {
            QVERIFY(named[owner]);
            ++held;
        } else {
            ++merchants;
        }
    }
    QVERIFY(held > 0 && merchants > 0);

    // Relationships: packed at the start, between named officers, the same in all eight copies.
    const QByteArray copy0 = s.mid(RelationOffset, RelationSize * ItemCount);
    for (int c = 1; c < RelationCopies; ++c)
        QCOMPARE(s.mid(RelationOffset + RelationCopyStride * c, copy0.size()), copy0);
    bool emptySeen = false;
    int relations = 0;
    for (int j = 0; j < ItemCount; ++j) {
        const quint32 value = qFromLittleEndian<quint32>(copy0.constData() + 4 * j);
        // Byte 0 is masked out and the other three must be FF FF 3F. The top two bits are tested
        // apart because with a kind in them, as in FF FF 7F, the entry is a relationship.
        const bool empty = (value & 0x3FFFFF00) == 0x3FFFFF00 && (value >> 30) == 0;
        if (empty) {
            emptySeen = true;
            continue;
        }
        // Once an empty entry was seen, no relationship may follow.
        QVERIFY(!emptySeen);
        ++relations;
        // Read as one little-endian number, officer A is in bits 10 to 19 and officer B in bits 20
        // to 29. The bytes 12 0C 40 00 make 0x00400C12, which gives 3 and 4.
        QVERIFY(named[(value >> 10) & 0x3FF] && named[(value >> 20) & 0x3FF]);
    }
    QVERIFY(relations > 0);

    // Children: the named ones first, each description ended by NUL and spaces, the sex bit set for a boy.
    bool unnamedSeen = false;
    int children = 0;
    for (int i = 0; i < ChildCount; ++i) {
        const QString name = displayName(s, ChildOffset + ChildSize * i);
        if (name.isEmpty()) {
            unnamedSeen = true;
            continue;
        }
        QVERIFY(!unnamedSeen);
        ++children;
        const QByteArray description = s.mid(ChildDescOffset + ChildDescSize * i, ChildDescSize);
        const qsizetype nul = description.indexOf('\0');
        // A NUL at position 0 would be an empty description, and -1 means that it is missing. Both
        // fail.
        QVERIFY(nul > 0);
        QCOMPARE(description.mid(nul + 1), QByteArray(ChildDescSize - nul - 1, ' '));
        const QString text = cp949::decode(description.left(nul));
        QVERIFY(text.contains(QStringLiteral("의 ")));
        // The children tab ticks "남자" when bit 5 of byte 52 is set: a son has it, a daughter not.
        const bool boyBit = u8(s, ChildOffset + ChildSize * i + 52) & 0x20;
        // The bit and the wording are produced separately in the file, so a daughter with the bit
        // set or a son without it fails here.
        QCOMPARE(boyBit, text.contains(QStringLiteral("의 아들")));
    }
    QVERIFY(children > 0);
}

// Each row names one byte that lies outside the fields with a meaning: in front of, between or
// after the sections, or inside a record.
void TstDemoFolder::unusedBytesHoldTheFiller_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("offset");
    const QString slot = gamefolder::slotFileName(2);
    QTest::newRow("slot, before the header") << slot << qint64(0);
    QTest::newRow("slot, header byte 2") << slot << SlotLayout::HeaderOffset + 2;
    QTest::newRow("officer record byte 13")
        << slot << SlotLayout::OfficerOffset + SlotLayout::OfficerSize * 5 + 13;
    QTest::newRow("officer record byte 82")
        << slot << SlotLayout::OfficerOffset + SlotLayout::OfficerSize * 700 + 82;
    QTest::newRow("name record byte 4") << slot << SlotLayout::NameOffset + SlotLayout::NameSize * 3 + 4;
    QTest::newRow("city record byte 1") << slot << SlotLayout::CityOffset + 1;
    QTest::newRow("force entry byte 0") << slot << SlotLayout::ForceOffset;
    QTest::newRow("item owner byte 2") << slot << SlotLayout::ItemOwnerOffset + 2;
    // A copy has 255 entries of four bytes, so 1020 is the first byte behind it.
    QTest::newRow("after a relationship copy") << slot << SlotLayout::RelationOffset + 1020;
    QTest::newRow("between children and descriptions") << slot << SlotLayout::ChildDescOffset - 1;
    QTest::newRow("slot, end of file") << slot << demo::slotFileSize() - 1;
    QTest::newRow("scenario, original record byte 0")
        << gamefolder::kScenario << ScenarioLayout::OriginalOfficerOffset;
    QTest::newRow("system save header") << gamefolder::kSystemSave << qint64(0);
    QTest::newRow("empty custom officer byte 70")
        << gamefolder::kSystemSave << SystemSaveLayout::CustomOfficerOffset + 148 * 50 + 70;
    QTest::newRow("between the small faces and the items") << gamefolder::kPictures << qint64(40000000);
}

void TstDemoFolder::unusedBytesHoldTheFiller() {
    QFETCH(QString, name);
    QFETCH(qint64, offset);
    const QByteArray byte = readAt(file(name), offset, 1);
    // A failed read gives no byte, and byte[0] below would then be out of range.
    QCOMPARE(byte.size(), 1);
    QVERIFY(byte[0] != '\0');
    // The filler depends on the position in the file, so data written to a wrong offset does not
    // pass as filler.
    QCOMPARE(quint8(byte[0]), demo::fillerByte(offset));
}

void TstDemoFolder::picturesDifferByNumber() {
    using namespace PictureLayout;
    const QString store = file(gamefolder::kPictures);
    struct Kind {
        qint64 base, size;
    };
    for (const Kind& kind : {Kind{BigFaceOffset, BigFaceSize}, Kind{SmallFaceOffset, SmallFaceSize},
                             Kind{ItemPictureOffset, ItemPictureSize}}) {
        const QByteArray first = readAt(store, kind.base + kind.size * 1, kind.size);
        const QByteArray second = readAt(store, kind.base + kind.size * 2, kind.size);
        // Without the size check, two failed reads would be compared as two empty arrays and the
        // message would mislead.
        QCOMPARE(first.size(), kind.size);
        QVERIFY(first != second);
        QVERIFY(QSet<char>(first.begin(), first.end()).size() > 8);  // a picture, not a flat fill
    }
    // The library draws the same pixels the command stored.
    QCOMPARE(readAt(store, BigFaceOffset + BigFaceSize * 845, BigFaceSize), demo::facePixels(845, true));
    QCOMPARE(readAt(store, SmallFaceOffset + SmallFaceSize * 7, SmallFaceSize), demo::facePixels(7, false));
    QCOMPARE(readAt(store, ItemPictureOffset + ItemPictureSize * 254, ItemPictureSize),
             demo::itemPicturePixels(254));
    // Faces are shown with palette 4, which the palette file holds.
    QCOMPARE(readAt(file(gamefolder::kPalettes), PaletteOffset + PaletteSize * 4, PaletteSize),
             demo::facePalette());
}

void TstDemoFolder::optionsChooseSlotsAndPictures() {
    const QString dir = m_dir.filePath(QStringLiteral("small"));
    // This test calls the library directly, in its own folder, so the full folder is left alone.
    demo::Options options;
    options.saveSlots = {2, 9};
    options.pictures = false;
    QString error;
    QVERIFY2(demo::writeDemoFolder(dir, options, &error), qPrintable(error));
    QStringList expected = demo::demoFileNames(options);
    QStringList written = QDir(dir).entryList(QDir::Files);
    // Both lists are sorted in the same way, as the directory listing and the library may order
    // names differently.
    expected.sort();
    written.sort();
    QCOMPARE(written, expected);
    QVERIFY(!expected.contains(gamefolder::kPictures));
    // A slot must have the same bytes whichever other slots are chosen and whether or not pictures
    // are written.
    QCOMPARE(testutil::readAll(gamefolder::filePath(dir, gamefolder::slotFileName(2))),
             testutil::readAll(slotPath(2)));

    options.saveSlots = {10};
    QVERIFY(!demo::writeDemoFolder(dir, options, &error));
    // The message has to name the slot number that was refused.
    QVERIFY(error.contains(QStringLiteral("10")));
}

void TstDemoFolder::commandRefusesAGameFolder() {
    // A real folder: only the executable, under another letter case; nothing else may appear in it.
    const QString real = m_dir.filePath(QStringLiteral("real"));
    QVERIFY(QDir().mkpath(real));
    QVERIFY(testutil::writeAll(QDir(real).filePath(QStringLiteral("TOL8.EXE")), "MZ real game"));
    QString errors;
    QVERIFY(runTool({real}, &errors) != 0);
    // The refusal must tell the user which option overrides it.
    QVERIFY2(errors.contains(QStringLiteral("--force")), qPrintable(errors));
    QCOMPARE(QDir(real).entryList(QDir::Files), QStringList{QStringLiteral("TOL8.EXE")});
    QCOMPARE(testutil::readAll(QDir(real).filePath(QStringLiteral("TOL8.EXE"))), QByteArray("MZ real game"));

    // The demo folder itself is a game folder too: refused, and left as it was.
    QList<QByteArray> before;
    // The hashes are taken before the command starts, so any file it rewrote with other contents
    // would show up.
    for (const QString& name : allFiles()) before.append(fileHash(file(name)));
    QVERIFY(runTool({m_game}) != 0);
    for (int i = 0; i < allFiles().size(); ++i) QCOMPARE(fileHash(file(allFiles()[i])), before[i]);

    QVERIFY(runTool({}) != 0);  // no folder given
}

void TstDemoFolder::forcedRewriteGivesTheSameBytes() {
    QList<QByteArray> before;
    for (const QString& name : allFiles()) before.append(fileHash(file(name)));
    // The folder is overwritten in place and must come out byte for byte the same, so no clock or
    // unseeded random number may enter the files. The later comparison with the library depends on
    // this too.
    QCOMPARE(runTool({QStringLiteral("--force"), m_game}), 0);
    for (int i = 0; i < allFiles().size(); ++i) QCOMPARE(fileHash(file(allFiles()[i])), before[i]);
    // The command writes what the library functions give.
    QCOMPARE(testutil::readAll(file(gamefolder::kScenario)), demo::scenarioFile());
    QCOMPARE(testutil::readAll(file(gamefolder::kSystemSave)), demo::systemSaveFile());
    QCOMPARE(testutil::readAll(file(gamefolder::kPalettes)), demo::paletteFile());
    QCOMPARE(testutil::readAll(slotPath(5)), demo::slotFile(5));
    // Another seed invents other officers, but keeps the famous ones.
    QVERIFY(demo::scenarioFile(9) != demo::scenarioFile());
    QCOMPARE(demo::scenarioOfficerName(demo::kGuanYu, 9).displayName(), QStringLiteral("관우 운장"));
}

// A core application is enough, as no window is opened. The moc file has to be included after the
// class because its Q_OBJECT stands in a source file and not in a header.
QTEST_GUILESS_MAIN(TstDemoFolder)
#include "tst_demo_folder.moc"
