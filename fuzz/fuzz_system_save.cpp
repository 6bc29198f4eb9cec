// The system save as the name tables and the custom officer editor read it.

#include "fuzz/fuzz_support.h"
#include "gamefiles/sections.h"
#include "newofficer/newofficer_io.h"

using namespace gamefiles;
using namespace newofficer;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::start();
    const QByteArray bytes = fuzz::input(data, size);
    const recordio::Source system = fuzz::held("svd_sys.sav", bytes);
    static NameTables names = fuzz::demo().names;  // refilled by every input
    QString error;
    names.fillOfficerNames(fuzz::held("D_sce.t8", fuzz::demo().scenario), system, &error);
    QList<QByteArray> records;
    if (!recordio::readRecords(system, SystemSaveLayout::CustomOfficerOffset,
                               SystemSaveLayout::CustomOfficerSize, SystemSaveLayout::CustomOfficerCount,
                               &records, &error))
        return 0;
    for (const QByteArray& bytesOfOne : records) {
        CustomOfficerRecord record{bytesOfOne};
        const newofficer::Values values = newofficer::customValues(record);
        newofficer::applyCustomValues(values, &record, &error);
    }
    return 0;
}
