/*
 * Builds a game folder from computed bytes: an executable stub, a scenario, a system save and one
 * file per requested slot. Each larger file starts as a block of one filler byte, gets its names
 * and header fields patched in at layout offsets, and is then written whole. Officer names come
 * from one formula on the officer number, so a test can ask for the expected name without reading
 * a file.
 */
#include "common/mini_folder.h"

#include <QDir>
#include <QtEndian>

#include "common/test_util.h"
#include "gamefiles/cp949.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/name_tables.h"
#include "gamefiles/sections.h"

using namespace gamefiles;

namespace testutil {
namespace {
const QStringList kSurnames{QStringLiteral("조"), QStringLiteral("유"), QStringLiteral("관"),
                            QStringLiteral("장"), QStringLiteral("제갈")};
const QStringList kGiven{QStringLiteral("비"), QStringLiteral("우"), QStringLiteral("운"),
                         QStringLiteral("량"), QStringLiteral("자룡")};

QByteArray field(const QString& text, int width) {
    QByteArray bytes;
    cp949::encodeField(text, width, &bytes);
    return bytes;
}

// The replacements keep later offsets in place only while field returns exactly 4 bytes. Two
// Hangul syllables fill that in CP949, so the entries of the two name lists must not grow longer.
void putName(QByteArray& file, qint64 at, const NameLayout::NameFields& f, const QString& a, const QString& b,
             const QString& c, qint16 face) {
    file.replace(at + f.이름1, 4, field(a, 4));
    file.replace(at + f.이름2, 4, field(b, 4));
    file.replace(at + f.이름3, 4, field(c, 4));
    qToLittleEndian<qint16>(face, file.data() + at + f.face);
}

bool named(int n) {
    return (n >= 0 && n < 100) || (n >= 760 && n < 770);
}
}  // namespace

// Must use the same formula as the slot loop in writeMiniFolder. Officer 760 gives 760 % 5 = 0 and
// 152 % 5 = 2, hence 조운; names repeat every 25 numbers.
QString miniSlotOfficerName(int n) {
    if (n == kFirstSeparator || n == kSecondSeparator) return kSeparatorName;
    if (!named(n)) return {};
    return kSurnames[n % 5] + kGiven[(n / 5) % 5];
}

// Stops at the first file that can't be written and leaves the earlier ones in place. If two
// entries share a slot number, the later one overwrites the file.
bool writeMiniFolder(const QString& dir, const QList<MiniSlot>& slotList) {
    QDir().mkpath(dir);
    QDir folder(dir);
    if (!writeAll(folder.filePath(gamefolder::kExecutable), "MZ")) return false;

    QByteArray scenario(ScenarioLayout::MinimumSize, '\x5A');
    // Cities count from 1 but their records from 0, and the name starts 2 bytes into the record.
    for (int c = 1; c <= 50; ++c)
        scenario.replace(ScenarioLayout::CityNameOffset + ScenarioLayout::CityNameSize * (c - 1) + 2, 12,
                         field(QStringLiteral("도시%1").arg(c), 12));
    for (int n = 0; n < ScenarioLayout::OriginalOfficerCount; ++n)
        putName(scenario, ScenarioLayout::OriginalOfficerOffset + ScenarioLayout::OriginalOfficerSize * n,
                NameLayout::Original, kSurnames[n % 5], kGiven[(n / 5) % 5], QString(), qint16(n));
    if (!writeAll(folder.filePath(gamefolder::kScenario), scenario)) return false;

    QByteArray system(SystemSaveLayout::MinimumSize, ' ');
    for (int i = 0; i < 6; ++i)
        putName(system, SystemSaveLayout::CustomOfficerOffset + SystemSaveLayout::CustomOfficerSize * i,
                NameLayout::Custom, QStringLiteral("신"), kGiven[i % 5], QString(), qint16(800 + i));
    if (!writeAll(folder.filePath(gamefolder::kSystemSave), system)) return false;

    for (const MiniSlot& s : slotList) {
        QByteArray slot(SlotLayout::MinimumSize, '\xA5');
        for (int n = 0; n < SlotLayout::OfficerCount; ++n) {
            const qint64 at = SlotLayout::NameOffset + SlotLayout::NameSize * n;
            if (named(n))
                putName(slot, at, NameLayout::Custom, kSurnames[n % 5], kGiven[(n / 5) % 5], QString(),
                        qint16(n));
            else
                putName(slot, at, NameLayout::Custom, QString(), QString(), QString(), 0);
        }
        char* header = slot.data() + SlotLayout::HeaderOffset;
        header[0] = char(s.year);
        header[1] = char(s.startYear);
        header[5] = char(s.flags);
        // Low byte first: officer 760 (0x02F8) puts F8 in byte 6 and 02 in byte 7.
        qToLittleEndian<qint16>(s.playerOfficer, header + 6);
        header[15] = char(s.monthByte);
        if (!writeAll(folder.filePath(gamefolder::slotFileName(s.slot)), slot)) return false;
    }
    return true;
}

}  // namespace testutil
