/*
 * Decodes a slot's active-officer table into its raw entries and, beside them, a list of the entry
 * indexes that name an officer. Row lookups go through that list, while officer lookups scan the
 * entries in table order. A change is handed out as a patch for the file and leaves the table in
 * memory as it is.
 */
#include "gamefiles/active_officers.h"

#include <QtEndian>

#include "gamefiles/record_io.h"

namespace gamefiles {

ActiveOfficerTable::ActiveOfficerTable() {
    entries.fill(NoOfficer);
}

ActiveOfficerTable ActiveOfficerTable::fromBytes(QByteArrayView bytes) {
    ActiveOfficerTable table;
    const int count =
        int(qMin<qint64>(ActiveOfficerLayout::Count, bytes.size() / ActiveOfficerLayout::EntrySize));
    // A trailing odd byte is left out: 7 bytes give 3 entries, and the rest stay NoOfficer from
    // the constructor.
    for (int i = 0; i < count; ++i) {
        const qint16 entry = qFromLittleEndian<qint16>(bytes.data() + ActiveOfficerLayout::EntrySize * i);
        table.entries[i] = entry;
        // Any other value than an officer number names nobody; it is left in the table as it was.
        if (isOfficerNumber(entry)) table.rowEntries.append(i);
    }
    return table;
}

bool ActiveOfficerTable::read(const recordio::Source& slotFile, QString* error) {
    QByteArray bytes;
    if (!recordio::readRecord(slotFile, ActiveOfficerLayout::Offset, ActiveOfficerLayout::Size, &bytes,
                              error))
        return false;
    *this = fromBytes(bytes);
    return true;
}

int ActiveOfficerTable::entryAtRow(int row) const {
    return row >= 0 && row < rowCount() ? rowEntries[row] : -1;
}

int ActiveOfficerTable::officerAtRow(int row) const {
    const int entry = entryAtRow(row);
    return entry < 0 ? -1 : entries[entry];
}

int ActiveOfficerTable::entryOf(int officer) const {
    // Without this check, asking for NoOfficer would return the first empty entry.
    if (!isOfficerNumber(officer)) return -1;
    for (int i = 0; i < ActiveOfficerLayout::Count; ++i) {
        if (entries[i] == officer) return i;
    }
    return -1;
}

int ActiveOfficerTable::placeOf(int officer) const {
    // Stops at the first empty entry even when the officer stands later: with entries 5, 1720, 7,
    // placeOf(7) is 1 while entryOf(7) is 2.
    for (int i = 0; i < ActiveOfficerLayout::Count; ++i)
        if (entries[i] == officer || entries[i] == NoOfficer) return i;
    return -1;
}

recordio::Patch ActiveOfficerTable::entryPatch(int entry, qint16 officer) {
    QByteArray bytes(ActiveOfficerLayout::EntrySize, '\0');
    qToLittleEndian<qint16>(officer, bytes.data());
    return recordio::Patch{ActiveOfficerLayout::Offset + ActiveOfficerLayout::EntrySize * entry, bytes};
}

}  // namespace gamefiles
