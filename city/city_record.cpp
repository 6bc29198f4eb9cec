/*
 * Reads and writes little-endian numbers at byte offsets of a city record, and builds the table
 * that ties each value field to its getter, setter and limits. The offset templates give each
 * table row plain functions for its own field, so code that holds a CityField number can reach the
 * value through the row without knowing where it lies.
 */
#include "city/city_record.h"

#include <QtEndian>
#include <cmath>

using namespace gamefiles;

namespace city {

quint16 CityRecord::word(int offset) const {
    return qFromLittleEndian<quint16>(bytes.constData() + offset);
}
// data() detaches bytes from copies that share them, so a write here leaves other copies of the
// record as they were.
void CityRecord::setWord(int offset, quint16 value) {
    qToLittleEndian<quint16>(value, bytes.data() + offset);
}
quint32 CityRecord::dword(int offset) const {
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}
void CityRecord::setDword(int offset, quint32 value) {
    qToLittleEndian<quint32>(value, bytes.data() + offset);
}

namespace {
template <int Offset>
qint64 word(const CityRecord& r) {
    return r.word(Offset);
}
// Only the low 16 bits are kept: 65536 would be stored as 0, so v has to be within the field's
// range before it gets here.
template <int Offset>
void setWord(CityRecord* r, qint64 v) {
    r->setWord(Offset, quint16(v));
}
template <int Offset>
qint64 dword(const CityRecord& r) {
    return r.dword(Offset);
}
template <int Offset>
void setDword(CityRecord* r, qint64 v) {
    r->setDword(Offset, quint32(v));
}

// A 32-bit amount: the box stops at 9999999.
template <int Offset>
CityFieldInfo amount(const char* key, const QString& header) {
    constexpr qint64 kLargestAmount = 9999999;
    return {key,
            header,
            dword<Offset>,
            setDword<Offset>,
            fields::Ranges::UnsignedDword,
            kLargestAmount,
            kLargestAmount,
            true};
}
// A 16-bit development value.
template <int Offset>
CityFieldInfo development(const char* key, const QString& header) {
    constexpr qint64 kLargestWord = 65535;
    return {key,          header,       word<Offset>, setWord<Offset>, fields::Ranges::UnsignedWord,
            kLargestWord, kLargestWord, true};
}

// The rows must follow CityField, because cityFieldInfo uses the field number as the index; the
// assertion at the end checks only how many there are.
QList<CityFieldInfo> makeFields() {
    using namespace CityLayout;
    // 65535 * 100 = 6553500, the largest population whose hundreds fit the 16-bit word. The setter
    // below drops the remainder: 12345 is stored as 123 and reads back as 12300.
    constexpr qint64 kLargestPopulation = 65535LL * PopulationUnit;
    QList<CityFieldInfo> t{
        amount<Gold>("gold", QStringLiteral("금")),
        amount<Food>("food", QStringLiteral("군량")),
        amount<Soldiers>("soldiers", QStringLiteral("병사")),
        {"population", QStringLiteral("인구"),
         [](const CityRecord& r) -> qint64 { return qint64(r.word(Population)) * PopulationUnit; },
         [](CityRecord* r, qint64 v) { r->setWord(Population, quint16(v / PopulationUnit)); },
         fields::Range{0, kLargestPopulation}, kLargestPopulation, kLargestPopulation, true, PopulationUnit},
        development<Development + 0>("development", QStringLiteral("개발")),
        development<Development + 2>("commerce", QStringLiteral("상업")),
        development<Development + 4>("security", QStringLiteral("치안")),
        development<Development + 6>("defence", QStringLiteral("방어")),
        development<Development + 8>("technology", QStringLiteral("기술")),
    };
    Q_ASSERT(t.size() == CityField::Count);
    return t;
}
}  // namespace

const QList<CityFieldInfo>& cityFields() {
    static const QList<CityFieldInfo> table = makeFields();
    return table;
}

QString limitedCityText(int field, const QString& text) {
    double number = 0;
    if (!parseTypedNumber(text, &number)) return QStringLiteral("0");
    // Only an upper limit is applied: "10000000" for gold becomes "9999999", while a smaller
    // number keeps the text as typed.
    const qint64 largest = cityFieldInfo(field).boxLimit;
    if (number > double(largest)) return QString::number(largest);
    return text;
}

}  // namespace city
