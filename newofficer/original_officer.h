#pragma once
// An original officer of the scenario file D_sce.t8, kept as the 79 bytes that were read; the accessors patch
// single fields so that every byte the editor does not own is written back as it was. Original officer n
// (0..657) is record n, at offset 9271 + 79 n.
//
//    0..1 kept | 2..5 성 | 6..17 kept | 18..21 이름 | 22..33 kept | 34..37 자 | 38 kept | 39..40 face s16
//   41..42 birth year u16 | 43..44 kept | 45..48 무력 지력 정치력 매력 | 49..55 kept
//   56 bit 7 sex (0 male, 1 female), bits 6..0 kept | 57..58 kept
//   59..62 specialty flags, lowest bit first and bytes in reverse: flag 0 = bit 0 of 62, flag 1 = bit 1 of
//   62,
//          flags 2..25 = bits 0..7 of 61, 60, 59; bits 7..2 of 62 carry nothing and are written 0
//   63 kept | 64..78 one byte per tactic k (0..14): 0..5 is level 1..6, any other value not learned; level L
//          is written L - 1, not learned 255
// The record has no experience fields and no full name.

#include <QByteArray>
#include <QString>
#include <array>

#include "gamefiles/game_tables.h"

namespace newofficer {

namespace OriginalOfficerLayout {
constexpr int Size = 79;
constexpr std::array<int, 3> Parts{2, 18, 34};
constexpr int Face = 39, Birth = 41, Abilities = 45, Sex = 56, SexBit = 7, Specialties = 59, Tactics = 64;
constexpr int SpecialtyBytes = 4;
constexpr int HighestLevel = 6;     // byte 5
constexpr quint8 NotLearned = 255;  // what a save writes for level 0
}  // namespace OriginalOfficerLayout

struct OriginalOfficerRecord {
    QByteArray bytes = QByteArray(OriginalOfficerLayout::Size, '\0');

    // Name part 1..3 as a name box shows it: up to the first NUL, surrounding spaces removed.
    QString namePart(int part) const;
    // Stores the three name parts by the name-part rule; a part whose text is what the field shows keeps its
    // stored bytes. False (record untouched, *error the refusal naming the box) when a changed part holds a
    // character code page 949 cannot store.
    bool setNames(const std::array<QString, 3>& parts, QString* error = nullptr);

    int birthYear() const;
    void setBirthYear(int year);
    int ability(int i) const { return quint8(bytes.at(OriginalOfficerLayout::Abilities + i)); }  // i 0..3
    void setAbility(int i, int value) { bytes[OriginalOfficerLayout::Abilities + i] = char(quint8(value)); }
    qint16 face() const;
    void setFace(qint16 face);
    int sex() const;  // 0 male, 1 female
    void setSex(int sex);

    bool specialty(int flag) const;  // flag 0..25
    // Bytes 59..62 from the 26 flags; bits 7..2 of byte 62 become 0.
    void setSpecialties(const std::array<bool, gamefiles::kSpecialtyCount>& flags);
    int tacticLevel(int k) const;  // k 0..14: level 0..6
    // Bytes 64..78 from the levels (0..6).
    void setTacticLevels(const std::array<int, gamefiles::kTacticCount>& levels);
};

}  // namespace newofficer
