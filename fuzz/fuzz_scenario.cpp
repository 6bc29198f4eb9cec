// The scenario file as the name tables, the item table and the original officer editor read it.

#include "fuzz/fuzz_support.h"
#include "gamefiles/item_table.h"
#include "gamefiles/sections.h"
#include "newofficer/newofficer_io.h"

using namespace gamefiles;
using namespace newofficer;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::start();
    const fuzz::Overlay overlay("scenario", data, size);
    const QByteArray& bytes = overlay.bytes();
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
    // Every record is decoded alike: the one the input's bytes fell in, and the first and the last.
    namespace L = ScenarioLayout;
    const int touched =
        overlay.recordAt(L::OriginalOfficerOffset, L::OriginalOfficerSize, L::OriginalOfficerCount, 0);
    for (int n : {0, touched, int(records.size()) - 1}) {
        OriginalOfficerRecord record{records[n]};
        const newofficer::Values values = newofficer::originalValues(record);
        newofficer::applyOriginalValues(values, &record, &error);
    }
    return 0;
}
