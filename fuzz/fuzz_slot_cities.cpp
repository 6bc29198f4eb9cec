// A save slot as the city editor and the city table read it: the table, single cities with the values the
// panel shows, the force list, the support tables and the force rulers.

#include "city/city_io.h"
#include "city/city_table.h"
#include "fuzz/fuzz_support.h"
#include "gamefiles/force_rulers.h"

using namespace gamefiles;

using namespace city;
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::start();
    const fuzz::Overlay overlay("slot_cities", data, size);
    const QByteArray& bytes = overlay.bytes();
    const recordio::Source slot = fuzz::held("svd_00.sav", bytes);
    QString error;
    CityTable table;
    if (table.read(slot, fuzz::demo().names, 1, &error)) {
        const batch::Entries entries = table.entries();
        for (const CityRow& row : table.rows()) entries.values(row.city);
    }
    ForceList forces;
    readForceList(slot, &forces, &error);
    for (int city : {1, kCityCount,
                     1 + overlay.recordAt(SlotLayout::CityOffset, SlotLayout::CitySize, kCityCount,
                                          int(size % kCityCount))}) {
        CityLoad load;
        if (readCity(slot, city, &load, &error)) cityValues(load.record, forces);
    }
    SupportTables support;
    readSupportTables(slot, &support, &error);
    QHash<int, int> rulers;
    forcerulers::readForceRulers(slot, &rulers, &error);
    return 0;
}
