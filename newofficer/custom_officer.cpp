/*
 * Reads and patches single fields inside the raw bytes of a custom officer's record, without
 * unpacking it into a second structure. Fields smaller than a byte go through getBits and setBits,
 * and the reader and writer of each packed field share the same position helpers, so they cannot
 * disagree about where a flag or level lies. The static_asserts check those helpers when the code
 * is compiled. Indexes are used as given, so callers must keep them in range.
 */
#include "newofficer/custom_officer.h"

#include <QtEndian>

#include "gamefiles/bits.h"
#include "gamefiles/name_fields.h"

using namespace gamefiles;

namespace newofficer {

using namespace CustomOfficerLayout;

namespace {
// Flags 0 and 1 are bits 7 and 6 of byte 116; flags 2..25 fill bytes 117..119 from bit 7 down.
constexpr int specialtyByte(int flag) {
    // Flag 10, for example, gives 116 + 1 + 8 / 8 = byte 118, and specialtyBit gives 7 - 8 % 8 =
    // bit 7.
    return flag < 2 ? Specialties : Specialties + 1 + (flag - 2) / 8;
}
constexpr int specialtyBit(int flag) {
    return flag < 2 ? 7 - flag : 7 - (flag - 2) % 8;
}
static_assert(specialtyByte(0) == 116 && specialtyBit(0) == 7 && specialtyBit(1) == 6);
static_assert(specialtyByte(2) == 117 && specialtyBit(2) == 7 && specialtyByte(9) == 117 &&
              specialtyBit(9) == 0);
static_assert(specialtyByte(25) == 119 && specialtyBit(25) == 0);

// Two tactics share a byte: tactic 5 lies in byte 120 + 2 = 122, shifted by 4.
constexpr int tacticByte(int k) {
    return Tactics + k / 2;
}
constexpr int tacticShift(int k) {
    return k % 2 == 0 ? 0 : 4;
}
static_assert(tacticByte(14) == 127 && tacticShift(14) == 0);
}  // namespace

QString CustomOfficerRecord::namePart(int part) const {
    // part counts from 1 but Parts from 0: part 2 starts at Parts[1], byte 5.
    return namefields::shownText(QByteArrayView(bytes).sliced(Parts[part - 1], namefields::kPartWidth));
}

bool CustomOfficerRecord::setNames(const std::array<QString, 3>& parts, QString* error) {
    return namefields::storeNames(&bytes, Parts, FullName, parts, error);
}

void CustomOfficerRecord::setAbility(int i, int value) {
    // Both places are written together so that they stay equal. The cast keeps the low eight bits,
    // so 256 would be stored as 0.
    bytes[Abilities + i] = char(quint8(value));
    bytes[AbilityCopy + i] = char(quint8(value));
}

qint16 CustomOfficerRecord::face() const {
    // The byte order is fixed whatever the machine: bytes 2C 01 read as 300.
    return qFromLittleEndian<qint16>(bytes.constData() + Face);
}
void CustomOfficerRecord::setFace(qint16 face) {
    qToLittleEndian<qint16>(face, bytes.data() + Face);
}
int CustomOfficerRecord::sex() const {
    return getBits(quint8(bytes.at(Sex)), SexBit, 1);
}
void CustomOfficerRecord::setSex(int sex) {
    bytes[Sex] = char(setBits(quint8(bytes.at(Sex)), SexBit, 1, sex));
}

bool CustomOfficerRecord::specialty(int flag) const {
    return getBits(quint8(bytes.at(specialtyByte(flag))), specialtyBit(flag), 1);
}

void CustomOfficerRecord::setSpecialties(const std::array<bool, kSpecialtyCount>& flags) {
    for (int b = Specialties; b < Specialties + SpecialtyBytes; ++b) bytes[b] = 0;
    for (int flag = 0; flag < kSpecialtyCount; ++flag) {
        const int at = specialtyByte(flag);
        bytes[at] = char(setBits(quint8(bytes.at(at)), specialtyBit(flag), 1, flags[flag] ? 1 : 0));
    }
}

int CustomOfficerRecord::tacticLevel(int k) const {
    const int nibble = getBits(quint8(bytes.at(tacticByte(k))), tacticShift(k), 4);
    // Nibble 10 reads as level 3; 7 and anything below read as 0.
    return nibble > LevelOffset ? nibble - LevelOffset : 0;
}

void CustomOfficerRecord::setTacticLevels(const std::array<int, kTacticCount>& levels) {
    for (int b = Tactics; b < Tactics + TacticBytes; ++b) bytes[b] = 0;
    for (int k = 0; k < kTacticCount; ++k) {
        // Level 3 becomes nibble 10, so tactic 5 alone makes byte 122 equal A0 hex. Levels must
        // not exceed 8, since 9 would need 16, which does not fit in four bits.
        const int nibble = levels[k] > 0 ? levels[k] + LevelOffset : 0;
        bytes[tacticByte(k)] = char(setBits(quint8(bytes.at(tacticByte(k))), tacticShift(k), 4, nibble));
    }
}

}  // namespace newofficer
