// A save slot as the officer editor reads it: the records of single officers (the one the input's bytes
// fell in among them) with the values the panel shows, the force codes, the item owners and the
// active-officer table. The table of every officer has its own target (fuzz_officer_table): it reads all
// 824 officers for each input.

#include "fuzz/fuzz_support.h"
#include "gamefiles/active_officers.h"
#include "officer/affiliation.h"
#include "officer/item_owners.h"
#include "officer/officer_io.h"

using namespace gamefiles;
using namespace officer;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::start();
    const fuzz::Overlay overlay("slot_officers", data, size);
    const QByteArray& bytes = overlay.bytes();
    const recordio::Source slot = fuzz::held("svd_00.sav", bytes);
    QString error;
    const int curYear = fuzz::slotYear(slot, bytes.size(), nullptr);
    namespace L = SlotLayout;
    const int touched = overlay.recordAt(
        L::OfficerOffset, L::OfficerSize, kOfficerCount,
        overlay.recordAt(
            L::LocationOffset, L::LocationSize, kOfficerCount,
            overlay.recordAt(L::NameOffset, L::NameSize, kOfficerCount, int(size % kOfficerCount))));
    for (int n : {0, 1, 659, 660, kOfficerCount - 1, touched}) {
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
        active.placeOf(touched);
    }
    QList<int> codes;
    readForceCodes(slot, &codes, &error);
    std::vector<qint16> owners;
    readItemOwners(slot, &owners, &error);
    return 0;
}
