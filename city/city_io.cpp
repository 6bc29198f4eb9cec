/*
 * Carries city data between a slot file and the panel. The read functions fetch force entries,
 * support tables and city records; cityValues() turns a record into a force row and texts, and
 * applyCityValues() checks such texts and stores them in a record. The compose functions then turn
 * records into patches, which the caller has to write, as nothing here changes the file. Outputs
 * are assigned once the step has succeeded, so a refusal leaves the caller's data alone.
 */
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
    // supportOffset() counts from the start of the file, but the buffer starts at PlayerOffset,
    // hence the subtraction.
    for (int p = 0; p < kSupportPlayers; ++p)
        (*tables)[p] = players.mid(supportOffset(p) - SlotLayout::PlayerOffset, kSupportSize);
    return true;
}

bool readCity(const recordio::Source& slotFile, int city, CityLoad* load, QString* error) {
    // Checked before the file is read, since city - 1 indexes the records below: 0 or 51 would
    // fall outside them.
    if (city < 1 || city > kCityCount) {
        if (error) *error = noSuchCity(city);
        return false;
    }
    QList<QByteArray> records;
    // Reads all the records even for one city, because the map needs the force byte of each.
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
        // Only the text is limited. The record keeps a larger stored value until applyCityValues()
        // stores the text shown.
        values.texts[f] = limitedCityText(f, QString::number(cityFieldInfo(f).get(record)));
    }
    return values;
}

bool applyCityValues(const CityValues& values, const ForceList& forces, CityRecord* record, QString* error) {
    const int entry = forces.entryOfRow(values.forceRow);
    // Row -1 passes as "no row"; any other row without an entry is refused.
    if (values.forceRow != -1 && entry < 0) {
        if (error) *error = QStringLiteral("세력번호 목록에 없는 세력입니다.\n저장하지 않았습니다.");
        return false;
    }
    // Fields go into a copy, so a refusal at a later field doesn't leave the earlier ones changed
    // in the caller's record.
    CityRecord r = *record;
    for (int f = 0; f < CityField::Count; ++f) {
        const CityFieldInfo& info = cityFieldInfo(f);
        double typed = 0;
        if (!parseTypedNumber(values.texts[f], &typed)) {
            if (error) *error = notANumber(info.header);
            return false;
        }
        // A typed number past every field is refused before it is rounded, so nothing can overflow.
        if (typed < 0 || typed > double(info.editRange().high)) {
            if (error) *error = info.refusal();
            return false;
        }
        // Rounding is done in units of the field's step. With a step of 100, 12350 is 123.5 steps
        // and becomes 12400, while 12250 is 122.5 steps and becomes 12200.
        if (!info.store(&r, roundHalfEven(typed / info.step) * info.step, error)) return false;
    }
    // A negative entry gets this far only with row -1, and the city then keeps its force byte.
    if (entry >= 0) r.setForceEntry(entry);
    *record = r;
    return true;
}

QString citySaveRefusal(int city) {
    if (city >= 1 && city <= kCityCount) return {};
    return QStringLiteral("도시 번호 %1은(는) 없는 번호입니다.\n저장하지 않았습니다.").arg(city);
}

bool composeCitySave(const QList<CityChange>& changes, const CitySupportWrite* support,
                     QList<recordio::Patch>* patches, QString* error) {
    QList<recordio::Patch> result;
    for (const CityChange& c : changes) {
        const QString refused = citySaveRefusal(c.city);
        if (!refused.isEmpty()) {
            if (error) *error = refused;
            return false;
        }
        // The third argument is what the file is expected to hold still, so it has to be the
        // record as read, not the edited one.
        result.append(recordio::Patch(cityOffset(c.city), c.record.bytes, c.read.bytes));
    }
    if (support)
        for (int p = 0; p < kSupportPlayers; ++p)
            result.append(recordio::Patch(supportOffset(p), support->tables[p], support->read[p]));
    *patches = result;
    return true;
}

// Unlike composeCitySave(), this doesn't check the city number; the caller must pass 1 to 50. The
// two read pointers are independent: a null one leaves its patches without expected bytes.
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
    // char(255) may be negative as a char, but the stored byte is 0xFF and reads as 255 when taken
    // unsigned.
    tables.fill(QByteArray(kSupportSize, char(kHighestSupport)));
    return tables;
}

}  // namespace city
