#pragma once
// The children of a save slot: 16 child records and 16 descriptions, read together and written together.
// The children editor composes its saves from these functions; no widget sees a byte offset.
//
// ChildRecord: 148 bytes at 181346 + 148 i (i = 0..15), the layout of the system save's custom officer
// record. This editor owns these fields and keeps every other byte as read:
//    0..3 성 | 4 kept | 5..8 이름 | 9 kept | 10..13 자 | 14 kept | 15..25 kept
//   26..35 full name: 성 and 이름, one NUL, spaces (written when 성 or 이름 changes, never shown)
//   36 birth year - 100 (shown as an age) | 37..47 kept (37..40, the second copy of the abilities, included)
//   48..49 face s16 (shown, not edited) | 50..51 kept | 52 bit 5 set = boy ("남자" ticked), other bits kept
//   53..61 kept | 62..65 무력 지력 정치력 매력 | 66..147 kept
// ChildDescription: 190 bytes at 183730 + 190 i, belonging to record i: the text in code page 949, one NUL,
// spaces (a text of 190 bytes or more is cut at 190 bytes and has no NUL).
// The 16 bytes between the last record and the first description are never written.

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>

#include "gamefiles/field_table.h"
#include "gamefiles/name_fields.h"
#include "gamefiles/record_io.h"

namespace relations {

namespace ChildLayout {
constexpr int Size = 148, DescriptionSize = 190, Count = 16;
constexpr std::array<int, 3> Parts{0, 5, 10};
constexpr int FullName = 26, Birth = 36, Face = 48, Sex = 52, SexBit = 5, Abilities = 62;
constexpr int BirthBase = 100;  // byte 36 holds the birth year minus 100
}  // namespace ChildLayout

struct ChildRecord {
    QByteArray bytes = QByteArray(ChildLayout::Size, '\0');

    // Name part 1..3 as a name box shows it: up to the first NUL, surrounding spaces removed.
    QString namePart(int part) const;
    // Stores the three name parts by the name-part rule and, when 성 or 이름 changed, the full name; a part
    // whose text is what the field shows keeps its stored bytes. False (record untouched, *refused = the
    // text) for a changed part with a character that code page 949 cannot hold.
    bool setNames(const std::array<QString, 3>& parts, QString* refused = nullptr);
    // The list name (함수_장수이름_조합_루틴 of the three parts); empty for an unused record.
    QString listName() const;

    int birthCode() const { return quint8(bytes.at(ChildLayout::Birth)); }
    void setBirthCode(int code) { bytes[ChildLayout::Birth] = char(quint8(code)); }
    qint16 face() const;
    bool male() const;  // bit 5 of byte 52 set
    void setMale(bool male);
    int ability(int i) const { return quint8(bytes.at(ChildLayout::Abilities + i)); }  // i 0..3
    void setAbility(int i, int value) { bytes[ChildLayout::Abilities + i] = char(quint8(value)); }
};

struct ChildDescription {
    QByteArray bytes = QByteArray(ChildLayout::DescriptionSize, ' ');

    // The text up to the first NUL (spaces kept).
    QString text() const;
    // Stores text, one NUL and spaces, cut at 190 bytes; a text equal to text() keeps the stored bytes.
    // False (description untouched) for a character that code page 949 cannot hold.
    bool setText(const QString& text);
};

// ---- Field limits of the children tab --------------------------------------------------------------------
// An age box replaces a text that is not a number by "0" and a number above 14 by "14"; an ability box the
// same with 100. Text boxes stop at their field's width in code page 949 bytes.
constexpr int kChildAgeMax = 14, kChildAbilityMax = 100;
constexpr int kGrownUpAge = 15;  // from this age a child is shown but cannot be edited
constexpr int kChildNamePartBytes = gamefiles::namefields::kPartWidth;
constexpr int kChildDescriptionBytes = ChildLayout::DescriptionSize;
constexpr int kChildAbilityCount = 4;
extern const std::array<QString, kChildAbilityCount> kChildAbilityNames;  // "무력" "지력" "정치력" "매력"

// The child's number fields (gamefiles/field_table.h): the four abilities, whose boxes stop at 100. The age
// follows the current year and is checked by applyChildValues.
using ChildField = gamefiles::fields::Field<ChildRecord>;
const QList<ChildField>& childFields();  // ability i at row i

// Age shown for birth byte b in year curYear: curYear - (b + 100) + 1 (the year of birth counts as age 1).
constexpr int childAge(int birthCode, int curYear) {
    return curYear - (birthCode + ChildLayout::BirthBase) + 1;
}
// Birth byte for an age: (curYear - 100 - age) + 1. May fall outside 0..255 (then it must not be written).
constexpr int childBirthCode(int age, int curYear) {
    return curYear - ChildLayout::BirthBase - age + 1;
}
// A child of 15 or more is shown read-only: its fields are disabled and a save keeps its record as read.
constexpr bool childIsReadOnly(int age) {
    return age >= kGrownUpAge;
}

// The 16 records and 16 descriptions as read (record i belongs with description i).
struct Children {
    std::array<ChildRecord, ChildLayout::Count> records;
    std::array<ChildDescription, ChildLayout::Count> descriptions;
};

// Reads all children of a slot file; false with a Korean message when the file is missing or too short.
bool readChildren(const gamefiles::recordio::Source& slotFile, Children* children, QString* error);

// One row of 육아_리스트_콤보: the list name and the record the row stands for. Rows hold the named records
// in record order; a row's number is not its record's number when an unnamed record comes before a named one.
struct ChildListEntry {
    QString name;
    int record = 0;
};
QList<ChildListEntry> childList(const Children& children);

// The values the tab shows for record `record`; abilities are limited to 100 as their boxes limit them.
struct ChildValues {
    std::array<QString, 3> nameParts;  // 육아_바꿀육아이름(1..3)
    int age = 0;        // 육아_나이 and 육아_나이2 (육아_나이 limits it to 14 when shown)
    bool male = false;  // 육아_성별, "남자"
    std::array<int, kChildAbilityCount> abilities{};  // 육아_능력치(1..4)
    QString description;                              // 육아_설명_텍스트박스
    bool readOnly = false;  // aged 15 or more: fields disabled, 육아_나이 hidden
    qint16 face = 0;        // the picture shown, not edited
};
ChildValues childValues(const Children& children, int record, int curYear);

// Puts the tab's values into record `record` and its description; the other 15 records and descriptions stay
// as they are. A read-only child (aged 15 or more when read) keeps its record and description. Refused, with
// a Korean message naming the field and nothing changed, for an age outside 0..14, an age whose birth byte
// does not fit 0..255 in year curYear, an ability outside 0..100, or a name or description with a character
// code page 949 cannot hold.
bool applyChildValues(const ChildValues& values, int curYear, int record, Children* children, QString* error);

// The two writes of a save: the 16 records (2368 bytes from 181346) and the 16 descriptions (3040 bytes from
// 183730). With read (the children as read from the file), each is written only while the file still holds
// it as read.
QList<gamefiles::recordio::Patch> childrenPatches(const Children& children, const Children* read = nullptr);

}  // namespace relations
