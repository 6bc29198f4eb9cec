/*
 * Turns a player's 510-byte intimacy block into single levels and back, and words a level for the
 * lists. readIntimacyBlock fetches the raw bytes, unpackInto spreads them over an array for
 * editing, and packFrom builds the bytes for a write. Group access goes through groupBits,
 * putGroupBits and shiftOf, which hold five bytes as one 40-bit number, so the bit order is
 * settled in one place.
 */
#include "relations/intimacy.h"

#include "gamefiles/name_tables.h"
#include "gamefiles/record_io.h"

using namespace gamefiles;

namespace relations {

namespace {
using namespace IntimacyLayout;

// Bit position (from the top of the 40-bit group) of the lowest bit of value e.
constexpr int shiftOf(int e) {
    // Value 0 sits highest: e = 0 gives 40 - 5 = 35, and e = 7 gives 0.
    return GroupBytes * 8 - ValueBits * (e + 1);
}

// The cast to quint8 matters where char is signed: a byte of 0xFF would otherwise extend to all
// ones and overwrite the bytes gathered before it.
quint64 groupBits(const char* five) {
    quint64 bits = 0;
    for (int b = 0; b < GroupBytes; ++b) bits = bits << 8 | quint8(five[b]);
    return bits;
}

void putGroupBits(quint64 bits, char* five) {
    for (int b = GroupBytes - 1; b >= 0; --b, bits >>= 8) five[b] = char(quint8(bits & 0xFF));
}
}  // namespace

// Value 10 lies in group 1 (bytes 5 to 9) as element 2, so it is shifted down by 25. A position
// outside the block or a short block reads as 0.
int IntimacyBlock::value(int j) const {
    if (j < 0 || j >= ValueCount || bytes.size() < Size) return 0;
    const quint64 bits = groupBits(bytes.constData() + GroupBytes * (j / GroupValues));
    return int(bits >> shiftOf(j % GroupValues)) & MaxValue;
}

void IntimacyBlock::setValue(int j, int value) {
    if (j < 0 || j >= ValueCount || value < 0 || value > MaxValue || bytes.size() < Size) return;
    char* group = bytes.data() + GroupBytes * (j / GroupValues);
    const int shift = shiftOf(j % GroupValues);
    // The five old bits are cleared before the new ones are set, or old and new would merge. Both
    // operands are widened to 64 bits because the shift reaches 35, beyond an int.
    const quint64 bits = (groupBits(group) & ~(quint64(MaxValue) << shift)) | quint64(value) << shift;
    putGroupBits(bits, group);
}

void IntimacyBlock::unpackInto(IntimacyArray* values) const {
    for (int g = 0; g < Groups; ++g) {
        // The full block must be present: unlike value(), this checks no length before slicing.
        const auto group =
            relations::unpackIntimacyGroup(QByteArrayView(bytes).sliced(GroupBytes * g, GroupBytes));
        for (int e = 0; e < GroupValues; ++e) (*values)[GroupValues * g + e] = qint16(group[e]);
    }
}

bool IntimacyBlock::packFrom(const IntimacyArray& values) {
    // Checked before packing because packIntimacyGroup masks: a 32 would quietly be stored as 0.
    for (int j = 0; j < ValueCount; ++j) {
        if (values[j] < 0 || values[j] > MaxValue) return false;
    }
    QByteArray packed;
    packed.reserve(Size);
    for (int g = 0; g < Groups; ++g) {
        std::array<int, GroupValues> group;
        for (int e = 0; e < GroupValues; ++e) group[e] = values[GroupValues * g + e];
        packed += relations::packIntimacyGroup(group);
    }
    bytes = packed;
    return true;
}

std::array<int, GroupValues> unpackIntimacyGroup(QByteArrayView fiveBytes) {
    std::array<int, GroupValues> values{};
    if (fiveBytes.size() < GroupBytes) return values;
    const quint64 bits = groupBits(fiveBytes.data());
    for (int e = 0; e < GroupValues; ++e) values[e] = int(bits >> shiftOf(e)) & MaxValue;
    return values;
}

// The values 30, 31 and six zeros give the bytes F7 C0 00 00 00. The mask keeps an oversized value
// from spilling into its neighbour's bits.
QByteArray packIntimacyGroup(const std::array<int, GroupValues>& values) {
    quint64 bits = 0;
    for (int e = 0; e < GroupValues; ++e) bits |= quint64(values[e] & MaxValue) << shiftOf(e);
    QByteArray five(GroupBytes, '\0');
    putGroupBits(bits, five.data());
    return five;
}

QString intimacyLevelName(int value) {
    if (value < 0 || value > MaxValue) return {};
    if (value <= 4) return QStringLiteral("무시");
    if (value <= 9) return QStringLiteral("대면");
    if (value <= 19) return QStringLiteral("호의");
    if (value <= 29) return QStringLiteral("신뢰");
    if (value == 30) return QStringLiteral("경애");
    return QStringLiteral("모름");
}

// Each button stores the highest value of its level, so intimacyLevelName gives the button's own
// caption for it.
const std::array<IntimacyChange, 6>& intimacyChanges() {
    static const std::array<IntimacyChange, 6> changes{{{4, QStringLiteral("무시")},
                                                        {9, QStringLiteral("대면")},
                                                        {19, QStringLiteral("호의")},
                                                        {29, QStringLiteral("신뢰")},
                                                        {30, QStringLiteral("경애")},
                                                        {31, QStringLiteral("모름")}}};
    return changes;
}

bool isIntimacyChangeValue(int value) {
    for (const IntimacyChange& change : intimacyChanges()) {
        if (change.value == value) return true;
    }
    return false;
}

QString intimacyLine(int value, const QString& officerRowText) {
    return intimacyLevelName(value) + QStringLiteral("▶") + 함수_장수이름만찾기_루틴(officerRowText);
}

// The block is replaced only after a successful read, so a failure leaves the caller's bytes as
// they were.
bool readIntimacyBlock(const recordio::Source& slotFile, int slot, IntimacyBlock* block, QString* error) {
    QByteArray bytes;
    if (!recordio::readRecord(slotFile, offset(slot), Size, &bytes, error)) return false;
    block->bytes = bytes;
    return true;
}

}  // namespace relations
