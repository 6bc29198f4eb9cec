// The scenario file as the name tables, the item table and the original officer editor read it.

#include "fuzz/fuzz_support.h"
#include "gamefiles/item_table.h"
#include "gamefiles/sections.h"
#include "newofficer/newofficer_io.h"

using namespace gamefiles;
using namespace newofficer;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::start();
    const QByteArray bytes = fuzz::input(data, size);
    const recordio::Source scenario = fuzz::held("D_sce.t8", bytes);
    static NameTables names;  // refilled by every input
    QString error;
    names.fillCityNames(scenario, &error);
    names.fillOfficerNames(scenario, fuzz::held("svd_sys.sav", fuzz::demo().systemSave), &error);
    std::vector<ItemRecord> items;
    if (readItemRecords(scenario, &items, &error))
        for (const ItemRecord& item : items) item.itemNo();
    QList<QByteArray> records;
    if (!recordio::readRecords(scenario, ScenarioLayout::OriginalOfficerOffset,
                               ScenarioLayout::OriginalOfficerSize, ScenarioLayout::OriginalOfficerCount,
                               &records, &error))
        return 0;
    for (const QByteArray& bytesOfOne : records) {
        OriginalOfficerRecord record{bytesOfOne};
        const newofficer::Values values = newofficer::originalValues(record);
        newofficer::applyOriginalValues(values, &record, &error);
    }
    return 0;
}
