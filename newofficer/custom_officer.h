#pragma once
// A custom officer (신장수) of the system save svd_sys.sav, kept as the 148 bytes that were read; the
// accessors patch single fields so that every byte the editor does not own is written back as it was.
// Custom officer n (660..759) is record n - 660, at offset 24 + 148 (n - 660).
//
//    0..3 성 | 4 kept | 5..8 이름 | 9 kept | 10..13 자 | 14 kept | 15..25 kept
//   26..35 full name: 성 and 이름, one NUL, spaces | 36 birth year - 100 | 37..40 copy of the abilities
//   41..47 kept | 48..49 face s16 | 50..51 kept | 52 bit 5 sex (0 male, 1 female), other bits kept
//   53..61 kept | 62..65 무력 지력 정치력 매력 | 66..69 their experience | 70..115 kept
//  116..119 specialty flags, highest bit first: flag 0 = bit 7 of 116, flag 1 = bit 6 of 116, flags 2..25 =
//           bits 7..0 of 117, 118, 119; bits 5..0 of 116 carry nothing and are written 0
//  120..127 tactic levels, one nibble per tactic: tactic k (0..14) is the low nibble of 120 + k/2 for even k,
//           the high nibble for odd k; nibble v >= 8 is level v - 7 (1..8), less is not learned; level L is
//           written L + 7, not learned 0; the high nibble of 127 carries nothing and is written 0
//  128..147 kept

#include <QByteArray>
#include <QString>
#include <array>

#include "gamefiles/game_tables.h"

namespace newofficer {

namespace CustomOfficerLayout {
constexpr int Size = 148;
constexpr std::array<int, 3> Parts{0, 5, 10};
constexpr int FullName = 26, Birth = 36, AbilityCopy = 37, Face = 48, Sex = 52, SexBit = 5, Abilities = 62,
              Experience = 66, Specialties = 116, Tactics = 120;
constexpr int SpecialtyBytes = 4, TacticBytes = 8;
constexpr int BirthBase = 100;   // byte 36 holds the birth year minus 100
constexpr int LevelOffset = 7;   // nibble = level + 7
constexpr int HighestLevel = 8;  // nibble 15
}  // namespace CustomOfficerLayout

struct CustomOfficerRecord {
    QByteArray bytes = QByteArray(CustomOfficerLayout::Size, '\0');

    // Name part 1..3 as a name box shows it: up to the first NUL, surrounding spaces removed.
    QString namePart(int part) const;
    // Stores the three name parts by the name-part rule and, when 성 or 이름 changed, the full name. A part
    // whose text is what the field shows keeps its stored bytes. False (record untouched, *error the refusal
    // naming the box) when a changed part holds a character that code page 949 cannot store.
    bool setNames(const std::array<QString, 3>& parts, QString* error = nullptr);

    int birthCode() const { return quint8(bytes.at(CustomOfficerLayout::Birth)); }
    void setBirthCode(int code) { bytes[CustomOfficerLayout::Birth] = char(quint8(code)); }
    int ability(int i) const { return quint8(bytes.at(CustomOfficerLayout::Abilities + i)); }  // i 0..3
    // Sets ability i and its copy at 37 + i.
    void setAbility(int i, int value);
    int experience(int i) const { return quint8(bytes.at(CustomOfficerLayout::Experience + i)); }
    void setExperience(int i, int value) { bytes[CustomOfficerLayout::Experience + i] = char(quint8(value)); }
    qint16 face() const;
    void setFace(qint16 face);
    int sex() const;  // 0 male, 1 female
    void setSex(int sex);

    bool specialty(int flag) const;  // flag 0..25
    // Bytes 116..119 from the 26 flags; the six low bits of byte 116 become 0.
    void setSpecialties(const std::array<bool, gamefiles::kSpecialtyCount>& flags);
    int tacticLevel(int k) const;  // k 0..14: level 0..8
    // Bytes 120..127 from the levels (0..8); the high nibble of byte 127 becomes 0.
    void setTacticLevels(const std::array<int, gamefiles::kTacticCount>& levels);
};

}  // namespace newofficer
