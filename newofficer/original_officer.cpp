/*
 * Reads and patches single fields inside the raw bytes of an original officer, in place, so
 * neighbouring bytes survive a load and save. Two-byte numbers go through little-endian helpers,
 * the sex and specialty flags through bit helpers, and the names through the shared name-field
 * code. The numeric setters do no range check, so callers must pass values and indexes that fit.
 */
#include "newofficer/original_officer.h"

#include <QtEndian>

#include "gamefiles/bits.h"
#include "gamefiles/name_fields.h"

using namespace gamefiles;

namespace newofficer {

using namespace OriginalOfficerLayout;

namespace {
// Flags 0 and 1 are bits 0 and 1 of byte 62; flags 2..25 fill bytes 61, 60 and 59 from bit 0 up.
constexpr int specialtyByte(int flag) {
    // Flag 12, for example, lies in byte 61 - 10 / 8 = 60, and specialtyBit gives it bit (12 - 2)
    // % 8 = 2.
    return flag < 2 ? Specialties + 3 : Specialties + 2 - (flag - 2) / 8;
}
constexpr int specialtyBit(int flag) {
    return flag < 2 ? flag : (flag - 2) % 8;
}
static_assert(specialtyByte(0) == 62 && specialtyBit(0) == 0 && specialtyBit(1) == 1);
static_assert(specialtyByte(2) == 61 && specialtyBit(2) == 0 && specialtyByte(9) == 61 &&
              specialtyBit(9) == 7);
static_assert(specialtyByte(25) == 59 && specialtyBit(25) == 7);
}  // namespace

QString OriginalOfficerRecord::namePart(int part) const {
    return namefields::shownText(QByteArrayView(bytes).sliced(Parts[part - 1], namefields::kPartWidth));
}

bool OriginalOfficerRecord::setNames(const std::array<QString, 3>& parts, QString* error) {
    return namefields::storeNames(&bytes, Parts, -1, parts, error);  // this record keeps no full name
}

int OriginalOfficerRecord::birthYear() const {
    return qFromLittleEndian<quint16>(bytes.constData() + Birth);
}
void OriginalOfficerRecord::setBirthYear(int year) {
    qToLittleEndian<quint16>(quint16(year), bytes.data() + Birth);
}
qint16 OriginalOfficerRecord::face() const {
    return qFromLittleEndian<qint16>(bytes.constData() + Face);
}
void OriginalOfficerRecord::setFace(qint16 face) {
    qToLittleEndian<qint16>(face, bytes.data() + Face);
}
int OriginalOfficerRecord::sex() const {
    return getBits(quint8(bytes.at(Sex)), SexBit, 1);
}
void OriginalOfficerRecord::setSex(int sex) {
    bytes[Sex] = char(setBits(quint8(bytes.at(Sex)), SexBit, 1, sex));
}

bool OriginalOfficerRecord::specialty(int flag) const {
    return getBits(quint8(bytes.at(specialtyByte(flag))), specialtyBit(flag), 1);
}

void OriginalOfficerRecord::setSpecialties(const std::array<bool, kSpecialtyCount>& flags) {
    // Clearing comes first because the loop sets only 26 of the 32 bits; without it the upper six
    // bits of byte 62 would keep their old values.
    for (int b = Specialties; b < Specialties + SpecialtyBytes; ++b) bytes[b] = 0;
    for (int flag = 0; flag < kSpecialtyCount; ++flag) {
        const int at = specialtyByte(flag);
        bytes[at] = char(setBits(quint8(bytes.at(at)), specialtyBit(flag), 1, flags[flag] ? 1 : 0));
    }
}

int OriginalOfficerRecord::tacticLevel(int k) const {
    const int value = quint8(bytes.at(Tactics + k));
    // The value is unsigned, so 255 and every other byte from 6 up read as level 0.
    return value < HighestLevel ? value + 1 : 0;
}

// A byte such as 7 reads as level 0 and comes back as 255, so storing unchanged levels can still
// change bytes.
void OriginalOfficerRecord::setTacticLevels(const std::array<int, kTacticCount>& levels) {
    for (int k = 0; k < kTacticCount; ++k)
        bytes[Tactics + k] = char(levels[k] > 0 ? quint8(levels[k] - 1) : NotLearned);
}

}  // namespace newofficer
