#pragma once
// How well each player's officer knows every active officer: a level from "무시" to "경애", or "모름".
//
// IntimacyBlock: bytes 0..509 of player record k, at 145458 + 972 k (k = player slot 0..7).
//   816 values of 5 bits (0..31); value j belongs to entry j of the active-officer table.
//   102 groups of 5 bytes; group g holds values 8g ... 8g+7. The 40 bits of b0..b4, most significant bit
//   of b0 first, are e0 e1 ... e7 of 5 bits each:
//     b0 = e0 e0 e0 e0 e0 e1 e1 e1 | b1 = e1 e1 e2 e2 e2 e2 e2 e3 | b2 = e3 e3 e3 e3 e4 e4 e4 e4
//     b3 = e4 e5 e5 e5 e5 e5 e6 e6 | b4 = e6 e6 e6 e7 e7 e7 e7 e7
//   Every bit of the block belongs to a value, so unpacking and packing again gives the same bytes.
// IntimacyValues in memory has 824 entries: 816 from the block, 816 ... 823 never read or written.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>

#include "gamefiles/game_tables.h"
#include "gamefiles/record_io.h"
#include "gamefiles/sections.h"

namespace relations {

namespace IntimacyLayout {
constexpr qint64 Base = gamefiles::SlotLayout::PlayerOffset + gamefiles::SlotLayout::PlayerIntimacy,
                 Stride = gamefiles::SlotLayout::PlayerSize;
constexpr int Size = int(gamefiles::SlotLayout::PlayerIntimacySize);
constexpr int GroupBytes = 5, GroupValues = 8, Groups = Size / GroupBytes, ValueCount = Groups * GroupValues;
constexpr int ValueBits = 5, MaxValue = (1 << ValueBits) - 1;
constexpr qint64 offset(int slot) {
    return Base + Stride * slot;
}
static_assert(Groups * GroupBytes == Size && ValueCount == 816 && offset(1) == 146430);
}  // namespace IntimacyLayout

// IntimacyValues: the values of the player shown, by active-officer entry.
using IntimacyArray = std::array<qint16, gamefiles::kOfficerCount>;

struct IntimacyBlock {
    QByteArray bytes = QByteArray(IntimacyLayout::Size, '\0');  // as read

    int value(int j) const;           // j = 0 ... 815
    void setValue(int j, int value);  // value 0 ... 31; other values and positions leave the block alone
    // Unpacks values 0 ... 815 into values (816 ... 823 keep what they hold).
    void unpackInto(IntimacyArray* values) const;
    // Packs values 0 ... 815; false when one of them does not fit 5 bits (the block is then unchanged).
    bool packFrom(const IntimacyArray& values);
};

// One caption of the six change buttons; the button's index is the value it stores.
struct IntimacyChange {
    int value;
    QString caption;
};

// The eight 5-bit values of one group of five bytes, and back (values are masked to 5 bits).
std::array<int, IntimacyLayout::GroupValues> unpackIntimacyGroup(QByteArrayView fiveBytes);
QByteArray packIntimacyGroup(const std::array<int, IntimacyLayout::GroupValues>& values);

// "무시" 0..4, "대면" 5..9, "호의" 10..19, "신뢰" 20..29, "경애" 30, "모름" 31; empty outside 0 ... 31.
QString intimacyLevelName(int value);

// The six change buttons in order: "무시" 4, "대면" 9, "호의" 19, "신뢰" 29, "경애" 30, "모름" 31.
const std::array<IntimacyChange, 6>& intimacyChanges();
bool isIntimacyChangeValue(int value);

// One line of the display list: the level name, "▶", the name without its courtesy name.
QString intimacyLine(int value, const QString& officerRowText);

// Reads the block of a player slot (0 ... 7).
bool readIntimacyBlock(const gamefiles::recordio::Source& slotFile, int slot, IntimacyBlock* block,
                       QString* error);

}  // namespace relations
