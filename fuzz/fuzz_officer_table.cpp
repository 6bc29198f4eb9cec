// A save slot as the officer table reads it: every officer's row from one pass over the slot, with the slot's
// names and year from its header, and the values a batch edit compares against.

#include "fuzz/fuzz_support.h"
#include "officer/officer_table.h"

using namespace gamefiles;
using namespace officer;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::start();
    const fuzz::Overlay overlay("officer_table", data, size);
    const QByteArray& bytes = overlay.bytes();
    const recordio::Source slot = fuzz::held("svd_00.sav", bytes);
    QString error;
    static NameTables names = fuzz::demo().names;  // column 1 refilled by every input
    const int curYear = fuzz::slotYear(slot, bytes.size(), &names);
    OfficerTable table;
    if (table.read(slot, names, 1, curYear, &error)) {
        const batch::Entries entries = table.entries();
        for (const OfficerRow& row : table.rows()) entries.values(row.officer);
        entries.values(kOfficerCount - 1);
    }
    return 0;
}
