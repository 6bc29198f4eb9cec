// A CSV or JSON file as the import of the officer and city tables previews it against the demo slot.

#include "city/city_table.h"
#include "fuzz/fuzz_support.h"
#include "officer/officer_table.h"

using namespace gamefiles;

using namespace officer;

using namespace city;
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::start();
    static const auto tables = [] {
        std::pair<OfficerTable, CityTable> t;
        const recordio::Source slot = fuzz::held("svd_00.sav", fuzz::demo().slot);
        QString error;
        if (!t.first.read(slot, fuzz::demo().names, 1, 200, &error) ||
            !t.second.read(slot, fuzz::demo().names, 1, &error))
            abort();
        return t;
    }();
    const QByteArray bytes = fuzz::input(data, size);
    batch::previewImportFile(tables.first.entries(), bytes);
    batch::previewImportFile(tables.second.entries(), bytes);
    return 0;
}
