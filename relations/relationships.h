#pragma once
// Sworn brothers, enemies, rivals and marriages between two officers: the relationship table of a save.
//
// RelationshipTable: 255 entries of 4 bytes at 154254 + 4 j, in 8 copies 1024 bytes apart (copy c at
// 154254 + 1024 c); a copy fills 1020 bytes and the 4 bytes after it are not touched. Copy 0 is read; the
// same table is written into all eight copies.
// RelationshipEntry, read as a 32-bit little-endian value V:
//   bits  0-7  byte 0: kept as found
//   bits  8-9  low 2 bits of byte 1: the kind again, written when a relationship is added, never read
//   bits 10-19 first officer A (0..823) | bits 20-29 second officer B | bits 30-31 kind (RelationKind)
//   empty entry: bytes 1..3 = FF FF 3F (bits 8-29 set, 30-31 clear), byte 0 not tested
// The game keeps the relationships first in the table; a deletion packs them again, an addition takes the
// first empty entry. Each relationship is one line of the table list, in table order.

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

#include "gamefiles/record_io.h"
#include "gamefiles/sections.h"

namespace relations {

namespace RelationshipLayout {
constexpr qint64 Base = gamefiles::SlotLayout::RelationOffset,
                 CopyStride = gamefiles::SlotLayout::RelationCopyStride;
constexpr int EntrySize = int(gamefiles::SlotLayout::RelationSize), Count = gamefiles::SlotLayout::ItemCount;
constexpr int Copies = gamefiles::SlotLayout::RelationCopies;
constexpr int CopySize = EntrySize * Count;             // 1020; the 4 bytes after a copy are not the table's
constexpr int Kept = 0, Low = 1, Middle = 2, High = 3;  // bytes of an entry
constexpr quint8 EmptyLow = 0xFF, EmptyMiddle = 0xFF, EmptyHigh = 0x3F;
constexpr int MaxListedBeforeAdd = 250;  // an addition needs fewer lines; entry 254 so stays empty
constexpr qint64 copyOffset(int copy) {
    return Base + CopyStride * copy;
}
static_assert(CopySize == 1020 && CopySize + 4 == CopyStride && copyOffset(1) == 155278);
}  // namespace RelationshipLayout

enum class RelationKind { SwornBrothers = 0, Enemies = 1, Rivals = 2, Marriage = 3 };
constexpr int kRelationKindCount = 4;
constexpr int kNoRelationKindRow = 4;  // the row "없  음" of the kind list: adds nothing

struct RelationshipEntry {
    std::array<quint8, RelationshipLayout::EntrySize> bytes{};

    bool isEmpty() const;
    int officerA() const;  // bits 10-19
    int officerB() const;  // bits 20-29
    int kind() const;      // bits 30-31
    // Sets kind, A and B (bits 8-31) and keeps byte 0.
    void set(int kind, int a, int b);
    // Makes the entry empty and keeps byte 0.
    void clear();
};

// The kind list: "의형제", "원  수", "맞  수", "결  혼", "없  음" (two spaces inside the two-syllable rows).
const QStringList& relationKindRows();
// "의형▣", "원수▣", "맞수▣", "결혼▣" by kind code.
QString relationKindLabel(int kind);

class RelationshipTable {
public:
    enum class AddResult { Added, Nothing, Full, Exists };

    std::array<RelationshipEntry, RelationshipLayout::Count> entries;  // copy 0, exactly as read

    // The table from the 1020 bytes of one copy.
    static RelationshipTable fromBytes(QByteArrayView copy);
    bool read(const gamefiles::recordio::Source& slotFile, QString* error);
    QByteArray bytes() const;  // the 1020 bytes of a copy

    // Entries that hold a relationship, in table order: one line each.
    QList<int> listedEntries() const;
    int lineCount() const { return int(listedEntries().size()); }

    // Adds a relationship of the kind row (0 ... 3) between A and B; a rivalry is stored in both directions.
    // Nothing for the row "없  음"; Full (table unchanged) when 250 or more lines are listed; Exists (table
    // unchanged) when the table holds it already. A rivalry is held once per direction, so only a missing
    // direction is added; the other kinds are held once for the pair, so B-A is the same as A-B.
    AddResult add(int kindRow, int a, int b);
    // The first listed entry holding the relationship as the game reads it (see add()); -1 when none does.
    int entryHolding(int kind, int a, int b) const;
    // Removes the relationships of the given lines; the rest move to the front in their order and every
    // freed entry is empty.
    void remove(const QList<int>& lines);

    // The eight copies to write; the 4 bytes after each copy are left out.
    QList<gamefiles::recordio::Patch> patches() const;

private:
    int firstEmpty() const;
    int entryOf(int kind, int a, int b) const;  // exactly kind, A and B; -1 when none
};

}  // namespace relations
