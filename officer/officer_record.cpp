/*
 * Decodes and patches single fields inside the raw bytes of an officer's main, location and name
 * records. The getters decode from the byte array on each call and the setters write straight back
 * into it, so there is no second copy to keep in step. Bit fields go through getBits and setBits
 * with a start bit and a width, while the specialty and tactic setters clear their whole block and
 * rebuild it from an array. The free functions turn stored codes into shown values or back and
 * touch no record.
 */
#include "officer/officer_record.h"

#include <QtEndian>

#include "gamefiles/bits.h"
#include "gamefiles/name_fields.h"

using namespace gamefiles;

namespace officer {

using namespace OfficerLayout;

namespace {
// Specialty buttons 1 and 2 are bits 7 and 6 of byte 56; buttons 3..26 fill bytes 57..59 from bit 7 down.
constexpr int specialtyByte(int button) {
    // Integer division moves on one byte after eight buttons: button 12 gives 57 + 9 / 8 = 58.
    return button <= 2 ? Specialties : Specialties + 1 + (button - 3) / 8;
}
constexpr int specialtyBit(int button) {
    // Bits count down within a byte: button 12 gives 7 - 9 % 8 = 6.
    return button <= 2 ? 8 - button : 7 - (button - 3) % 8;
}
static_assert(specialtyByte(1) == 56 && specialtyBit(1) == 7 && specialtyBit(2) == 6);
static_assert(specialtyByte(3) == 57 && specialtyBit(3) == 7 && specialtyByte(10) == 57 &&
              specialtyBit(10) == 0);
static_assert(specialtyByte(19) == 59 && specialtyBit(19) == 7 && specialtyByte(26) == 59 &&
              specialtyBit(26) == 0);

// Two tactics share a byte: k = 5 and k = 6 both give 60 + 2 = 62, and tacticShift puts 5 in the
// low nibble and 6 in the high one.
constexpr int tacticByte(int k) {
    return Tactics + (k - 1) / 2;
}
constexpr int tacticShift(int k) {
    return (k % 2 == 1) ? 0 : 4;
}
// A level is stored as level + 7, so level 1 is nibble 8 and level 8 is 15, the most four bits can
// hold.
constexpr int kLevelOffset = 7;
}  // namespace

// Reads two bytes through a raw pointer without a bounds check, so offset + 1 must still lie
// inside bytes.
quint16 OfficerRecord::word(int offset) const {
    return qFromLittleEndian<quint16>(bytes.constData() + offset);
}
void OfficerRecord::setWord(int offset, quint16 value) {
    qToLittleEndian<quint16>(value, bytes.data() + offset);
}

int OfficerRecord::strategy() const {
    return getBits(byte(Strategy), 4, 3);
}
void OfficerRecord::setStrategy(int row) {
    setByte(Strategy, setBits(byte(Strategy), 4, 3, row));
}
bool OfficerRecord::실행() const {
    return getBits(byte(Flags50), 1, 1);
}
void OfficerRecord::set실행(bool on) {
    setByte(Flags50, setBits(byte(Flags50), 1, 1, on ? 1 : 0));
}
int OfficerRecord::rankBits() const {
    return getBits(byte(Flags50), 2, 4);
}
void OfficerRecord::setRankBits(int rank) {
    setByte(Flags50, setBits(byte(Flags50), 2, 4, rank));
}
int OfficerRecord::statusSubCode() const {
    return getBits(byte(Flags50), 6, 2);
}
int OfficerRecord::statusClass() const {
    return getBits(byte(Flags51), 0, 2);
}
// The status spans two bytes: s goes to the top of byte 50, beside the rank bits, and v to the
// bottom of byte 51, below the health bits.
void OfficerRecord::setStatus(int v, int s) {
    setByte(Flags50, setBits(byte(Flags50), 6, 2, s));
    setByte(Flags51, setBits(byte(Flags51), 0, 2, v));
}
int OfficerRecord::healthCode() const {
    return getBits(byte(Flags51), 2, 3);
}
void OfficerRecord::setHealthCode(int h) {
    setByte(Flags51, setBits(byte(Flags51), 2, 3, h));
}
int OfficerRecord::privilege() const {
    return getBits(byte(Privilege), 4, 2);
}
void OfficerRecord::setPrivilege(int row) {
    setByte(Privilege, setBits(byte(Privilege), 4, 2, row));
}

bool OfficerRecord::specialty(int button) const {
    return getBits(byte(specialtyByte(button)), specialtyBit(button), 1);
}

void OfficerRecord::setSpecialties(const std::array<bool, 26>& flags) {
    // The loop below only turns bits on, so flags that are now off must be cleared here first.
    for (int b = Specialties; b < Specialties + 4; ++b) setByte(b, 0);
    for (int button = 1; button <= SpecialtyCount; ++button) {
        if (flags[button - 1])
            setByte(specialtyByte(button), byte(specialtyByte(button)) | (1 << specialtyBit(button)));
    }
}

int OfficerRecord::tacticLevel(int k) const {
    const int nibble = getBits(byte(tacticByte(k)), tacticShift(k), 4);
    return nibble > kLevelOffset ? nibble - kLevelOffset : 0;
}

void OfficerRecord::setTacticLevels(const std::array<int, 15>& levels) {
    for (int b = Tactics; b < Tactics + 8; ++b) setByte(b, 0);
    for (int k = 1; k <= TacticCount; ++k) {
        const int level = levels[k - 1];
        // A nibble of 1 to 7 reads as level 0 in tacticLevel, so writing that level back stores 0,
        // not the old nibble.
        const int nibble = level > 0 ? level + kLevelOffset : 0;
        setByte(tacticByte(k), setBits(byte(tacticByte(k)), tacticShift(k), 4, nibble));
    }
}

qint16 OfficerRecord::money() const {
    // Signed, unlike word(): the bytes FF FF give -1 here and 65535 there.
    return qFromLittleEndian<qint16>(bytes.constData() + Money);
}
void OfficerRecord::setMoney(qint16 value) {
    qToLittleEndian<qint16>(value, bytes.data() + Money);
}

int OfficerLocationRecord::place() const {
    // The word 0x0123 gives 0x12, row 18.
    return (qFromLittleEndian<quint16>(bytes.constData() + LocationLayout::Word) >> 4) & 0xFF;
}

void OfficerLocationRecord::setPlace(int row) {
    quint16 word = qFromLittleEndian<quint16>(bytes.constData() + LocationLayout::Word);
    // The mask keeps bits 0-3 and 12-15: row 18 put into 0xA005 gives 0xA125. Only the low eight
    // bits of row are stored.
    word = quint16((word & ~0x0FF0) | ((row & 0xFF) << 4));
    qToLittleEndian<quint16>(word, bytes.data() + LocationLayout::Word);
}

QString shownText(const QString& field) {
    // The cut at the NUL comes before trimming, so spaces just ahead of the NUL are removed too.
    const qsizetype nul = field.indexOf(QChar(0));
    return (nul < 0 ? field : field.left(nul)).trimmed();
}

QString OfficerNameRecord::namePart(int part) const {
    const int at = OfficerNameLayout::Parts[part - 1];
    return namefields::shownText(QByteArrayView(bytes).sliced(at, OfficerNameLayout::PartWidth));
}

bool OfficerNameRecord::setNamePart(int part, const QString& text) {
    QByteArray field;
    if (!namefields::encodeNamePart(text, &field)) return false;
    // Reached only after the encoding succeeded, so a refused text leaves the record untouched.
    // The field must be exactly PartWidth bytes long, or replace would shift all later fields.
    bytes.replace(OfficerNameLayout::Parts[part - 1], OfficerNameLayout::PartWidth, field);
    return true;
}

bool OfficerNameRecord::setFullName(const QString& family, const QString& given) {
    QByteArray field;
    if (!namefields::encodeFullName(family, given, &field)) return false;
    bytes.replace(OfficerNameLayout::FullName, OfficerNameLayout::FullNameWidth, field);
    return true;
}

qint16 OfficerNameRecord::face() const {
    return qFromLittleEndian<qint16>(bytes.constData() + OfficerNameLayout::Face);
}
void OfficerNameRecord::setFace(qint16 face) {
    qToLittleEndian<qint16>(face, bytes.data() + OfficerNameLayout::Face);
}
int OfficerNameRecord::sex() const {
    return getBits(quint8(bytes.at(OfficerNameLayout::Sex)), OfficerNameLayout::SexBit, 1);
}
void OfficerNameRecord::setSex(int row) {
    bytes[OfficerNameLayout::Sex] =
        char(setBits(quint8(bytes.at(OfficerNameLayout::Sex)), OfficerNameLayout::SexBit, 1, row));
}

QString officerDisplayName(const QString& family, const QString& given, const QString& courtesy) {
    return family.trimmed() + given.trimmed() + QLatin1Char(' ') + courtesy.trimmed();
}

int appointmentShown(int code, int curYear) {
    // With curYear 200, code 1 shows 100 and code 30 shows 71; code 0 would give 101, which is
    // past curYear - 100 and so shows 0.
    const int shown = curYear - 99 - code;
    return shown > curYear - 100 ? 0 : shown;
}

int appointmentCode(int typed, int curYear) {
    // With curYear 200, typing 71 gives code 30. Typing 0 or less gives 101, which
    // appointmentShown turns back into 0.
    return typed <= 0 ? curYear - 99 : curYear - 99 - typed;
}

int healthRow(int code) {
    // Codes 1 to 4 share row 1 and higher ones row 2, so going to a row and back through
    // healthCodeOfRow can change the code: 4 becomes 3.
    return code == 0 ? 0 : (code <= 4 ? 1 : 2);
}

}  // namespace officer
