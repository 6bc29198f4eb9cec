#pragma once
// The officers the human players control: eight player slots of a save, each naming an entry of the
// active-officer table or nobody, and the player flag in every officer record that follows them.
//
// PlayerOfficerRef: 2 bytes, signed little-endian, at 146406 + 972 k (byte 948 of player record k, k 0..7).
//   860 + i (ActiveRefBase + i, i = 0 ... 823) = entry i of the active-officer table | 1720 (NoOfficer) =
//   empty
// The other bytes of a player record (intimacy block 0..509, support table 646..833) belong to other
// editors and stay in their slot when the players move between slots.
// PlayerOfficerFlag: bit 0 of byte 50 of the 88-byte officer record at 3616 + 88 n; the other seven bits
// of the byte are kept.
//
// PlayerOfficerList holds the officers of the used slots packed in slot order, then NoOfficer; the list
// shows one row per officer and, while fewer than eight are listed, the row "장수 추가" after them. A save
// writes the list packed: slots 0 ... n-1 get the officers, slots n ... 7 NoOfficer.

#include <QList>
#include <QString>
#include <array>

#include "gamefiles/active_officers.h"
#include "gamefiles/game_tables.h"
#include "gamefiles/record_io.h"
#include "gamefiles/sections.h"

namespace relations {

namespace PlayerSlotLayout {
constexpr qint64 Base = gamefiles::SlotLayout::PlayerOffset, Stride = gamefiles::SlotLayout::PlayerSize;
constexpr qint64 Ref = gamefiles::SlotLayout::PlayerSlotRef,
                 RefSize = gamefiles::SlotLayout::PlayerSlotRefSize;
constexpr int Count = gamefiles::SlotLayout::PlayerCount;
constexpr qint64 refOffset(int slot) {
    return Base + Stride * slot + Ref;
}
static_assert(refOffset(0) == 146406);
}  // namespace PlayerSlotLayout

namespace PlayerFlagLayout {
constexpr qint64 Base = gamefiles::SlotLayout::OfficerOffset, Size = gamefiles::SlotLayout::OfficerSize;
constexpr int Flags = 50, PlayerOfficerFlag = 0;  // byte, bit
}  // namespace PlayerFlagLayout

constexpr qint16 ActiveRefBase = 860;
constexpr int kPlayerListSize = 11, kMaxPlayers = 8;
inline const QString kAddOfficerRow = QStringLiteral("장수 추가");

// The officer a slot reference names through the table; -1 for an empty slot, a reference outside
// 860 ... 1683 or an entry that names nobody.
int refOfficer(qint16 ref, const gamefiles::ActiveOfficerTable& table);
// The reference that names the officer: 860 + the smallest entry holding him; NoOfficer when none does.
qint16 refOfOfficer(int officer, const gamefiles::ActiveOfficerTable& table);

// A player as read from the slot file: the rows of the player choice (플레이어장수_콤보). The slot is where
// the player's intimacy block lies.
struct PlayerChoice {
    qint16 officer = gamefiles::NoOfficer;
    int slot = 0;
};

class PlayerOfficers {
public:
    enum class SetResult { Unchanged, Set, NoRoom };

    std::array<qint16, kPlayerListSize> PlayerOfficerList;
    QList<PlayerChoice> choices;  // the players of the file, in slot order; set and delete leave it

    PlayerOfficers() { PlayerOfficerList.fill(gamefiles::NoOfficer); }

    // Lists the officers of the eight references, skipping slots that name nobody.
    void load(const std::array<qint16, kMaxPlayers>& refs, const gamefiles::ActiveOfficerTable& table);

    int officerCount() const;
    // Officer rows, then "장수 추가" while fewer than eight officers are listed.
    int rowCount() const;
    bool isAddRow(int row) const;
    int officerAtRow(int row) const;  // -1 for "장수 추가" and outside the list
    bool isPlayer(int officer) const;

    // Puts the officer into row sel: before "장수 추가" (a new officer), over an officer row (a replacement)
    // or over "장수 추가" in row 7 (the eighth officer). Unchanged for an officer already listed or a number
    // that names nobody; NoRoom when sel lies outside the list.
    SetResult set(int sel, int officer);
    // True when the officer of row sel can be removed: a listed officer and at least one other stays.
    bool canRemove(int sel) const;
    // Removes the officer of row sel; the officers after him move up. False when canRemove(sel) is not true.
    bool remove(int sel);

    // The eight references to write: the listed officers in order, then NoOfficer.
    std::array<qint16, kMaxPlayers> references(const gamefiles::ActiveOfficerTable& table) const;
};

// Reads the eight player slot references of a slot file.
bool readPlayerRefs(const gamefiles::recordio::Source& slotFile, std::array<qint16, kMaxPlayers>* refs,
                    QString* error);

// The write of the player list: all 824 officer records with the player flag set exactly for the listed
// officers (the other bits as read from the file), then the eight references. Reads the officer records.
bool playerOfficerPatches(const QString& slotPath, const PlayerOfficers& players,
                          const gamefiles::ActiveOfficerTable& table,
                          QList<gamefiles::recordio::Patch>* patches, QString* error);

}  // namespace relations
