#pragma once
// The city record of a save slot and the value fields of the city panel: where each field lies, what the
// panel calls it, how large it may be, and how a typed text becomes the number that is stored.
//
// CityRecord: 56 bytes at 134336 + 56 (c - 1), city c = 1..50. Little-endian.
//    0 force entry (0..67, the number of a force entry; 68 = neutral) | 1..5 kept
//    6..7 population / 100 u16 | 8..9 개발 u16 | 10..11 상업 u16 | 12..13 치안 u16 | 14..15 방어 u16
//   16..17 기술 u16 | 18..35 kept | 36..39 gold u32 | 40..43 food u32 | 44..47 soldiers u32 | 48..55 kept
// Support table: 188 one-byte values at 646 of each of the eight player records (145458 + 972 p,
// p = 0..7), that is at 146104 + 972 p. Every city save writes all eight.

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>

#include "gamefiles/field_table.h"
#include "gamefiles/game_tables.h"
#include "gamefiles/sections.h"
#include "gamefiles/typed_numbers.h"

namespace city {

namespace CityLayout {
constexpr int Size = 56;
constexpr int ForceEntry = 0, Population = 6, Development = 8, Gold = 36, Food = 40, Soldiers = 44;
constexpr int DevelopmentCount = 5;
constexpr int PopulationUnit = 100;  // the record holds the population in hundreds
}  // namespace CityLayout
static_assert(CityLayout::Size == gamefiles::SlotLayout::CitySize);

// Force entry 68 in a city's byte 0: the city belongs to no force ("중립"). 68 is also the force code of no
// force, so the neutral entry carries code 68.
constexpr int kNeutral = 68;

// The eight players' support tables, 188 bytes each, in player order.
constexpr int kSupportPlayers = gamefiles::SlotLayout::PlayerCount;
constexpr int kSupportSize = int(gamefiles::SlotLayout::PlayerSupportSize);
using SupportTables = std::array<QByteArray, kSupportPlayers>;

// Save offsets of city c (1..50) and of the support table of player p (0..7).
constexpr qint64 cityOffset(int c) {
    return gamefiles::SlotLayout::CityOffset + gamefiles::SlotLayout::CitySize * (c - 1);
}
constexpr qint64 supportOffset(int p) {
    return gamefiles::SlotLayout::PlayerOffset + gamefiles::SlotLayout::PlayerSize * p +
           gamefiles::SlotLayout::PlayerSupport;
}
static_assert(cityOffset(1) == 134336 && supportOffset(0) == 146104 && supportOffset(7) == 146104 + 972 * 7);

struct CityRecord {
    QByteArray bytes = QByteArray(CityLayout::Size, '\0');  // exactly as read

    quint8 forceEntry() const { return quint8(bytes.at(CityLayout::ForceEntry)); }
    void setForceEntry(int entry) { bytes[CityLayout::ForceEntry] = char(quint8(entry)); }
    quint16 word(int offset) const;
    void setWord(int offset, quint16 value);
    quint32 dword(int offset) const;  // 32-bit values are read unsigned
    void setDword(int offset, quint32 value);
};

// The value boxes of the city panel, in the order of this list. 내정 item k (1..5) is Development1 + k - 1.
namespace CityField {
enum : int {
    Gold,
    Food,
    Soldiers,
    Population,
    Development1,
    Development2,
    Development3,
    Development4,
    Development5
};
constexpr int Count = 9;
}  // namespace CityField

// The value fields of the city, one row each (gamefiles/field_table.h), in CityField order: the city panel
// builds its boxes from them, the city table its columns, every city save its refusals and the check its
// limits. Values are as shown: the population in people (the record holds hundreds: step 100).
using CityFieldInfo = gamefiles::fields::Field<CityRecord>;
const QList<CityFieldInfo>& cityFields();

// Field f (CityField) of the panel: 금 군량 병사 9999999 (32-bit); 인구 6553500 (hundreds, 16-bit);
// 개발 상업 치안 방어 기술 65535 (16-bit).
inline const CityFieldInfo& cityFieldInfo(int field) {
    return cityFields()[field];
}

// Typed numbers are read and rounded by parseTypedNumber and roundHalfEven (gamefiles/typed_numbers.h).

// The rule a value box applies to its text on every change: a text that is not a number becomes "0", a
// number above the field's limit becomes the limit; any other text is kept as it is.
QString limitedCityText(int field, const QString& text);

}  // namespace city
