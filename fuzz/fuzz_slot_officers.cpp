// A save slot as the officer editor and the officer table read it: the table of every officer, the
// records of single officers with the values the panel shows, the force codes, the item owners and the
// active-officer table.

#include "fuzz/fuzz_support.h"
#include "gamefiles/active_officers.h"
#include "gamefiles/slot_list.h"
#include "officer/affiliation.h"
#include "officer/item_owners.h"
#include "officer/officer_io.h"
#include "officer/officer_table.h"

using namespace gamefiles;
using namespace officer;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::start();
    const QByteArray bytes = fuzz::input(data, size);
    const recordio::Source slot = fuzz::held("svd_00.sav", bytes);
    QString error;
    static NameTables names = fuzz::demo().names;  // refilled by every input
    QByteArray header, nameRecords;
    int curYear = 200;
    if (readSlotListing(slot, bytes.size(), &header, &nameRecords, &error)) {
        names.fillSlotColumn(1, nameRecords);
        curYear = SlotHeader::decode(header).currentYear;
    }
    OfficerTable table;
    if (table.read(slot, names, 1, curYear, &error)) {
        const batch::Entries entries = table.entries();
        for (const OfficerRow& row : table.rows()) entries.values(row.officer);
    }
    for (int n : {0, 1, 659, 660, kOfficerCount - 1, int(size % kOfficerCount)}) {
        OfficerRecords records;
        if (readOfficerRecords(slot, n, &records, &error)) {
            const OfficerValues values = officerValues(records, curYear, 0);
            OfficerRecords written = records;
            applyOfficerValues(values, curYear, &written, &error);
        }
    }
    ActiveOfficerTable active;
    if (active.read(slot, &error)) {
        for (int row = 0; row < active.rowCount(); ++row) active.officerAtRow(row);
        active.placeOf(int(size % kOfficerCount));
    }
    QList<int> codes;
    readForceCodes(slot, &codes, &error);
    std::vector<qint16> owners;
    readItemOwners(slot, &owners, &error);
    return 0;
}
