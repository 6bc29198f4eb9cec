#include "city/city_io.h"

#include "gamefiles/field_checks.h"

using namespace gamefiles;

namespace city {

namespace {
constexpr quint8 kHighestSupport = 255;

QString notANumber(const QString& field) {
    return QStringLiteral("%1 값이 숫자가 아닙니다.\n저장하지 않았습니다.").arg(field);
}

QString noSuchCity(int city) {
    return QStringLiteral("%1번 도시는 없습니다.").arg(city);
}
}  // namespace

bool readForceList(const recordio::Source& slotFile, ForceList* forces, QString* error) {
    QList<QByteArray> entries;
    if (!recordio::readRecords(slotFile, SlotLayout::ForceOffset, SlotLayout::ForceSize,
                               ForceEntryLayout::Count, &entries, error))
        return false;
    *forces = forceListOfEntries(entries);
    return true;
}

bool readSupportTables(const recordio::Source& slotFile, SupportTables* tables, QString* error) {
    // The eight player records lie one after another: one read covers every table.
    QByteArray players;
    if (!recordio::readRecord(slotFile, SlotLayout::PlayerOffset, SlotLayout::PlayerSize * kSupportPlayers,
                              &players, error))
        return false;
    for (int p = 0; p < kSupportPlayers; ++p)
        (*tables)[p] = players.mid(supportOffset(p) - SlotLayout::PlayerOffset, kSupportSize);
    return true;
}

bool readCity(const recordio::Source& slotFile, int city, CityLoad* load, QString* error) {
    if (city < 1 || city > kCityCount) {
        if (error) *error = noSuchCity(city);
        return false;
    }
    QList<QByteArray> records;
    if (!recordio::readRecords(slotFile, SlotLayout::CityOffset, SlotLayout::CitySize, kCityCount, &records,
                               error))
        return false;
    CityLoad read;
    read.record.bytes = records[city - 1];
    read.cityForces.resize(kCityCount);
    for (int i = 0; i < kCityCount; ++i) read.cityForces[i] = records[i].at(CityLayout::ForceEntry);
    *load = read;
    return true;
}

CityValues cityValues(const CityRecord& record, const ForceList& forces) {
    CityValues values;
    values.forceRow = forces.rowOfEntry(record.forceEntry());
    for (int f = 0; f < CityField::Count; ++f) {
        const CityFieldInfo& info = cityFieldInfo(f);
        const qint64 stored = info.width == 2 ? record.word(info.offset) : record.dword(info.offset);
        values.texts[f] = limitedCityText(f, QString::number(stored * info.unit));
    }
    return values;
}

bool applyCityValues(const CityValues& values, const ForceList& forces, CityRecord* record, QString* error) {
    const int entry = forces.entryOfRow(values.forceRow);
    if (values.forceRow != -1 && entry < 0) {
        if (error) *error = QStringLiteral("세력번호 목록에 없는 세력입니다.\n저장하지 않았습니다.");
        return false;
    }
    std::array<qint64, CityField::Count> stored{};
    for (int f = 0; f < CityField::Count; ++f) {
        const CityFieldInfo& info = cityFieldInfo(f);
        double typed = 0;
        if (!parseTypedNumber(values.texts[f], &typed)) {
            if (error) *error = notANumber(info.name);
            return false;
        }
        if (typed < 0 || typed > double(info.largest)) {
            if (error) *error = fieldchecks::outOfRangeMessage(info.name, 0, info.largest);
            return false;
        }
        stored[f] = roundHalfEven(typed / info.unit);
    }

    CityRecord r = *record;
    if (entry >= 0) r.setForceEntry(entry);
    for (int f = 0; f < CityField::Count; ++f) {
        const CityFieldInfo& info = cityFieldInfo(f);
        if (info.width == 2)
            r.setWord(info.offset, quint16(stored[f]));
        else
            r.setDword(info.offset, quint32(stored[f]));
    }
    *record = r;
    return true;
}

QList<recordio::Patch> citySavePatches(int city, const CityRecord& record, const SupportTables& support,
                                       const CityRecord* readRecord, const SupportTables* readSupport) {
    QList<recordio::Patch> patches;
    if (readRecord)
        patches.append(recordio::Patch(cityOffset(city), record.bytes, readRecord->bytes));
    else
        patches.append(recordio::Patch(cityOffset(city), record.bytes));
    for (int p = 0; p < kSupportPlayers; ++p) {
        if (readSupport)
            patches.append(recordio::Patch(supportOffset(p), support[p], (*readSupport)[p]));
        else
            patches.append(recordio::Patch(supportOffset(p), support[p]));
    }
    return patches;
}

SupportTables raisedSupport() {
    SupportTables tables;
    tables.fill(QByteArray(kSupportSize, char(kHighestSupport)));
    return tables;
}

}  // namespace city
