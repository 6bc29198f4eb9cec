// A save slot as the slot list reads it: the header, the summary and tool tip, and the officer names of the
// slot's column of the name tables.

#include "fuzz/fuzz_support.h"
#include "gamefiles/slot_list.h"

using namespace gamefiles;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::start();
    const fuzz::Overlay overlay("slot_header", data, size);
    const QByteArray& bytes = overlay.bytes();
    QByteArray header, nameRecords;
    QString error;
    if (!readSlotListing(fuzz::held("svd_00.sav", bytes), bytes.size(), &header, &nameRecords, &error))
        return 0;
    const SlotSummary summary = summarize(SlotHeader::decode(header), QDateTime());
    slotToolTip(summary);
    static NameTables names = fuzz::demo().names;  // refilled by every input
    names.fillSlotColumn(2, nameRecords);
    return 0;
}
