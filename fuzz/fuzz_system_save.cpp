// The system save as the name tables and the custom officer editor read it.

#include "fuzz/fuzz_support.h"
#include "gamefiles/sections.h"
#include "newofficer/newofficer_io.h"

using namespace gamefiles;
using namespace newofficer;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::start();
    const fuzz::Overlay overlay("system_save", data, size);
    const QByteArray& bytes = overlay.bytes();
    const recordio::Source system = fuzz::held("svd_sys.sav", bytes);
    static NameTables names = fuzz::demo().names;  // refilled by every input
    QString error;
    names.fillOfficerNames(fuzz::held("D_sce.t8", fuzz::demo().scenario), system, &error);
    QList<QByteArray> records;
    if (!recordio::readRecords(system, SystemSaveLayout::CustomOfficerOffset,
                               SystemSaveLayout::CustomOfficerSize, SystemSaveLayout::CustomOfficerCount,
                               &records, &error))
        return 0;
    // Every record is decoded alike: the one the input's bytes fell in, and the first and the last.
    namespace L = SystemSaveLayout;
    const int touched =
        overlay.recordAt(L::CustomOfficerOffset, L::CustomOfficerSize, L::CustomOfficerCount, 0);
    for (int n : {0, touched, int(records.size()) - 1}) {
        CustomOfficerRecord record{records[n]};
        const newofficer::Values values = newofficer::customValues(record);
        newofficer::applyCustomValues(values, &record, &error);
    }
    return 0;
}
