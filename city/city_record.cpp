/*
 * Reads and writes little-endian numbers inside a city's raw bytes, and holds the one table that
 * says where each value field lies and how large it may be. The city table looks a field up there
 * first, then uses its offset and width to choose the 16-bit or the 32-bit accessor.
 */
#include "city/city_record.h"

#include <QtEndian>
#include <cmath>

using namespace gamefiles;

namespace city {

quint16 CityRecord::word(int offset) const {
    return qFromLittleEndian<quint16>(bytes.constData() + offset);
}
// data() detaches a shared byte array, so writing into a copied record leaves the record it was
// copied from unchanged.
void CityRecord::setWord(int offset, quint16 value) {
    qToLittleEndian<quint16>(value, bytes.data() + offset);
}
quint32 CityRecord::dword(int offset) const {
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}
void CityRecord::setDword(int offset, quint32 value) {
    qToLittleEndian<quint32>(value, bytes.data() + offset);
}

const CityFieldInfo& cityFieldInfo(int field) {
    using namespace CityLayout;
    constexpr qint64 kLargestAmount = 9999999, kLargestWord = 65535;
    // The rows are indexed by CityField and must stay in its order; at() throws for a field
    // outside 0..8.
    static const std::array<CityFieldInfo, CityField::Count> fields{{
        {QStringLiteral("금"), Gold, 4, kLargestAmount, 1},
        {QStringLiteral("군량"), Food, 4, kLargestAmount, 1},
        {QStringLiteral("병사"), Soldiers, 4, kLargestAmount, 1},
        {QStringLiteral("인구"), Population, 2, kLargestWord * PopulationUnit, PopulationUnit},
        {QStringLiteral("개발"), Development + 0, 2, kLargestWord, 1},
        {QStringLiteral("상업"), Development + 2, 2, kLargestWord, 1},
        {QStringLiteral("치안"), Development + 4, 2, kLargestWord, 1},
        {QStringLiteral("방어"), Development + 6, 2, kLargestWord, 1},
        {QStringLiteral("기술"), Development + 8, 2, kLargestWord, 1},
    }};
    return fields.at(field);
}

QString limitedCityText(int field, const QString& text) {
    double number = 0;
    if (!parseTypedNumber(text, &number)) return QStringLiteral("0");
    // The limit is in shown units: a population of 7000000 becomes 6553500, which is 65535 * 100.
    const qint64 largest = cityFieldInfo(field).largest;
    if (number > double(largest)) return QString::number(largest);
    return text;
}

}  // namespace city
