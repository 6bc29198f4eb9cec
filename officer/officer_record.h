#pragma once
// The three records of an officer in a save slot, kept as the bytes that were read; the accessors patch
// single fields so that every byte the editor does not own is written back as it was.
//
// OfficerRecord: 88 bytes at 3616 + 88 n.
//    0 force code (68 = no force) | 1 appointment code | 2..5 무력 지력 정치 매력 | 6..9 their experience
//   10 충성 | 11 행동력 | 12 봉록 | 13..33 kept | 34..35 공적 u16 | 36..37 kept | 38..39 명성 u16 | 40..48
//   kept 49 bits 4-6 strategy | 50 bit 0 player flag (kept), bit 1 실행, bits 2-5 rank, bits 6-7 status
//   sub-code 51 bits 0-1 status class, bits 2-4 health, 5-7 kept | 52 kept | 53 bits 4-5 privilege | 54..55
//   kept 56..59 specialty bits (button 1 = bit 7 of byte 56 ... button 26 = bit 0 of byte 59; low 6 bits of
//   56 always 0) | 60..67 tactic nibbles (tactic k: byte 60 + (k-1)/2, low nibble for odd k; high nibble of
//   67 always 0) | 68..79 kept | 80..81 소지금 s16 | 82..87 kept
// OfficerLocationRecord: 4 bytes at 79296 + 4 n.
//    0..1 u16, bits 4-11 location (row of the city list) | 2 kept | 3 cleared by every save
// OfficerNameRecord: 60 bytes at 82736 + 60 n.
//    0..3 성 | 4 kept | 5..8 이름 | 9 kept | 10..13 자 | 14 kept | 15..25 kept | 26..35 full name (성+이름,
//    NUL)
//   36 birth year - 100 | 37..47 kept | 48..49 face s16 | 50..51 kept | 52 bit 5 sex | 53..59 kept

#include <QByteArray>
#include <QString>
#include <array>

#include "gamefiles/game_tables.h"

namespace officer {

namespace OfficerLayout {
constexpr int Size = 88;
constexpr int ForceCode = 0, Appointment = 1, Abilities = 2, Experience = 6, Loyalty = 10, ActionPoints = 11,
              Stipend = 12, Merit = 34, Fame = 38, Strategy = 49, Flags50 = 50, Flags51 = 51, Privilege = 53,
              Specialties = 56, Tactics = 60, Money = 80;
constexpr int TacticCount = 15, SpecialtyCount = 26, AbilityCount = 4;
constexpr int NoForce = 68;
constexpr int MaxLevel = 6;  // the panel cycles levels 0..6; the file may hold 7 and 8
}  // namespace OfficerLayout

namespace LocationLayout {
constexpr int Size = 4, Word = 0, Cleared = 3;
}

namespace OfficerNameLayout {
constexpr int Size = 60;
constexpr std::array<int, 3> Parts{0, 5, 10};
constexpr int PartWidth = 4, FullName = 26, FullNameWidth = 10, Birth = 36, Face = 48, Sex = 52, SexBit = 5;
constexpr int BirthBase = 100;
}  // namespace OfficerNameLayout

struct OfficerRecord {
    QByteArray bytes = QByteArray(OfficerLayout::Size, '\0');

    quint8 byte(int offset) const { return quint8(bytes.at(offset)); }
    void setByte(int offset, int value) { bytes[offset] = char(quint8(value)); }
    quint16 word(int offset) const;
    void setWord(int offset, quint16 value);

    int strategy() const;
    void setStrategy(int row);
    bool 실행() const;
    void set실행(bool on);
    int rankBits() const;
    void setRankBits(int rank);
    int statusSubCode() const;  // s: bits 6-7 of byte 50
    int statusClass() const;    // v: bits 0-1 of byte 51
    void setStatus(int v, int s);
    int healthCode() const;
    void setHealthCode(int h);
    int privilege() const;
    void setPrivilege(int row);

    bool specialty(int button) const;  // button 1..26
    // Byte 56..59 from the 26 flags; the six low bits of byte 56 become 0.
    void setSpecialties(const std::array<bool, 26>& flags);
    int tacticLevel(int k) const;  // k 1..15: nibble m >= 8 gives m - 7, else 0
    // Nibbles from the levels (0 -> 0, level -> level + 7); the high nibble of byte 67 becomes 0.
    void setTacticLevels(const std::array<int, 15>& levels);
    qint16 money() const;
    void setMoney(qint16 value);
};

struct OfficerLocationRecord {
    QByteArray bytes = QByteArray(LocationLayout::Size, '\0');
    int place() const;  // bits 4-11 of the first word
    void setPlace(int row);
    void clearLastByte() { bytes[LocationLayout::Cleared] = 0; }
};

struct OfficerNameRecord {
    QByteArray bytes = QByteArray(OfficerNameLayout::Size, '\0');
    // Name part 1..3 as shown: up to the first NUL, leading and trailing spaces removed.
    QString namePart(int part) const;
    // Stores part 1..3 by the name-part rule of namefields::encodeNamePart. False for text the code page
    // cannot hold.
    bool setNamePart(int part, const QString& text);
    // Bytes 26..35 by namefields::encodeFullName: family and given name, a NUL, spaces, first ten bytes.
    bool setFullName(const QString& family, const QString& given);
    int birthCode() const { return quint8(bytes.at(OfficerNameLayout::Birth)); }
    void setBirthCode(int code) { bytes[OfficerNameLayout::Birth] = char(quint8(code)); }
    qint16 face() const;
    void setFace(qint16 face);
    int sex() const;
    void setSex(int row);
};

// The three records of one officer.
struct OfficerRecords {
    OfficerRecord officer;
    OfficerLocationRecord location;
    OfficerNameRecord name;
};

// The display name after a save: family name, given name, one space and the courtesy name (each trimmed);
// it ends with the space when the courtesy name is empty.
QString officerDisplayName(const QString& family, const QString& given, const QString& courtesy);

// Shown text of a fixed text field: up to the first NUL, trimmed.
QString shownText(const QString& field);

// 임관: the number shown for appointment code c, and the code for a typed number; the code may fall
// outside 0..255 (then it does not fit the byte and must not be written).
int appointmentShown(int code, int curYear);
int appointmentCode(int typed, int curYear);

// Health row 0..2 from the health code and back (0, 3 or 6).
int healthRow(int code);
inline int healthCodeOfRow(int row) {
    return 3 * row;
}

}  // namespace officer
