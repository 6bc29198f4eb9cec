#pragma once
// The scenario's item table: 255 item records of 21 bytes in "D_sce.t8", read and written whole. A record
// is kept as the bytes that were read; the setters patch one field, so the bytes the editor does not
// interpret (and the item's own number and picture number) are written back as they were.
//
// ItemRecord: 21 bytes at 3837 + 21 n, n = 0 ... 254 (the table ends at 9191).
//    0 ItemNo, the item's own number | 1..13 ItemName, CP949, the text ends at the first NUL
//   14 ItemKind 0..11 | 15 ItemPicture, picture number and palette-map index of the 120 x 120 picture
//   16 ItemUnknown1 | 17 ItemPower 0..100 | 18 ItemSpecialty 0..25, 255 none | 19 ItemUnknown2
//   20 ItemUnknown3

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

#include "gamefiles/field_table.h"
#include "gamefiles/record_io.h"
#include "gamefiles/sections.h"

namespace gamefiles {

namespace ItemLayout {
constexpr qint64 Base = ScenarioLayout::ItemOffset, Size = ScenarioLayout::ItemSize;
constexpr int Count = 255;
constexpr int ItemNo = 0, ItemName = 1, NameWidth = 13, ItemKind = 14, ItemPicture = 15, ItemUnknown1 = 16,
              ItemPower = 17, ItemSpecialty = 18, ItemUnknown2 = 19, ItemUnknown3 = 20;
constexpr int KindCount = 12;       // kinds 0 ... 11 have names
constexpr int SpecialtyCount = 26;  // specialties 0 ... 25
constexpr int NoSpecialtyRow = 26;  // the row "없음" of the specialty list
constexpr quint8 NoSpecialty = 255;
constexpr int MaxPower = 100;
static_assert(ItemUnknown3 + 1 == Size);
static_assert(Base + Size * Count == 9192);
}  // namespace ItemLayout

// The twelve kind names, by ItemKind: "명마", "무기", ... "장식".
const QStringList& itemKindNames();
// The kind's name; for a kind without a name (above 11) a text that shows the stored number.
QString itemKindText(int kind);
// The effect a kind has on its owner ("무력 +", "지력 +" ...); empty for kinds without one and above 11.
QString itemEffectText(int kind);

// The 27 rows of a specialty list: the 26 specialties by number, then "없음".
const QStringList& itemSpecialtyNames();
// The list row of a stored specialty: itself for 0 ... 25, the row "없음" for anything else.
int specialtyRow(quint8 stored);
// The stored value of a list row: the row itself for 0 ... 25, 255 for "없음".
quint8 storedSpecialty(int row);

struct ItemRecord {
    int position = -1;  // place in the table the record was read from, 0 ... 254; it is written back there
    QByteArray bytes = QByteArray(ItemLayout::Size, '\0');

    quint8 byte(int offset) const { return quint8(bytes.at(offset)); }

    quint8 itemNo() const { return byte(ItemLayout::ItemNo); }
    // The name: the field's text up to its first NUL; trailing spaces stay.
    QString name() const;
    quint8 kind() const { return byte(ItemLayout::ItemKind); }
    bool hasKindName() const { return kind() < ItemLayout::KindCount; }
    quint8 picture() const { return byte(ItemLayout::ItemPicture); }
    quint8 unknown1() const { return byte(ItemLayout::ItemUnknown1); }
    quint8 power() const { return byte(ItemLayout::ItemPower); }
    quint8 specialty() const { return byte(ItemLayout::ItemSpecialty); }
    bool hasSpecialty() const { return specialty() < ItemLayout::SpecialtyCount; }
    quint8 unknown2() const { return byte(ItemLayout::ItemUnknown2); }
    quint8 unknown3() const { return byte(ItemLayout::ItemUnknown3); }
    // The effect of the kind with the power: "무력 +7", or "후퇴 10 · 힘 8" for an effect of its own; empty
    // when the kind has none.
    QString powerText() const;

    // Stores the name as its text, one NUL and spaces up to 13 bytes; a text of exactly 13 bytes fills the
    // field without a NUL. A text the code page cannot hold or longer than 13 bytes is refused with a
    // Korean message and the field stays as it was. When the text is the name as read and the stored bytes
    // cannot be decoded faithfully, the field is kept byte for byte.
    bool setName(const QString& text, QString* error);
    // Kinds 0 ... 11; false (field unchanged) for any other value.
    bool setKind(int kind);
    // Power 0 ... 100; false (field unchanged) for any other value.
    bool setPower(int power);
    // A row of the specialty list, 0 ... 26 (26 stores 255); false (field unchanged) for any other value.
    bool setSpecialtyRow(int row);
};

// The item's number field (gamefiles/field_table.h): the power, whose box stops at 100. Kind and specialty
// are rows of lists, the name a text.
using ItemField = fields::Field<ItemRecord>;
namespace ItemFieldId {
enum : int { Power, Count };
}  // namespace ItemFieldId
const QList<ItemField>& itemFields();

// Reads all 255 records (one read of the whole table); false with a Korean message when the scenario file
// is missing or too short.
bool readItemTable(const QString& gameFolder, std::vector<ItemRecord>* out, QString* error);
// The whole table's bytes as the scenario file holds them now, in one read: a caller that keeps the records
// compares them with the bytes it read them from, and builds them again only when they differ.
bool readItemTableBytes(const QString& gameFolder, QByteArray* out, QString* error);
// The same from a scenario file given as a source (a file or its bytes in memory; the bytes of
// readItemTableBytes are a source at ItemLayout::Base).
bool readItemRecords(const recordio::Source& scenario, std::vector<ItemRecord>* out, QString* error);

// Reads the record at position 0 ... 254.
bool readItemRecord(const QString& gameFolder, int position, ItemRecord* out, QString* error);

// Writes the record whole at the position it was read from (never at its ItemNo, which a damaged table may
// hold twice), then reads it back; false with a Korean message, having written nothing, when the position
// is outside the table or the file cannot take it.
bool writeItemRecord(const QString& gameFolder, const ItemRecord& record, QString* error);

}  // namespace gamefiles
