#pragma once
// The active-officer table of a save slot: which officers take part in the game, in the order the game
// keeps them. The player slots point into it, and intimacy value j belongs to its entry j.
//
// ActiveOfficerTable: 824 entries of 2 bytes at 1896 + 2 i, signed little-endian.
//   entry i = officer number 0 ... 823, or 1720 (NoOfficer) for an empty place
// The relations editor reads it; the officer save adds an officer to its first empty entry.
//
// The lists of active officers show the entries that name an officer, in table order. The game keeps
// them first, without gaps, so row r is entry r; the table still keeps the entry of every row, so that a
// gap in a file never makes a row stand for the wrong officer.

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <array>

#include "gamefiles/game_tables.h"
#include "gamefiles/record_io.h"
#include "gamefiles/sections.h"

namespace gamefiles {

namespace ActiveOfficerLayout {
constexpr qint64 Offset = SlotLayout::ActiveOfficerOffset, EntrySize = SlotLayout::ActiveOfficerSize;
constexpr int Count = kOfficerCount;
constexpr qint64 Size = EntrySize * Count;
}  // namespace ActiveOfficerLayout

struct ActiveOfficerTable {
    std::array<qint16, ActiveOfficerLayout::Count> entries;  // as read
    QList<int> rowEntries;  // the entry shown in each list row: entries naming an officer, in table order

    ActiveOfficerTable();
    // The table from its 1648 bytes (fewer bytes leave the missing entries empty).
    static ActiveOfficerTable fromBytes(QByteArrayView bytes);
    // Reads the table of a slot file.
    bool read(const recordio::Source& slotFile, QString* error);

    int rowCount() const { return int(rowEntries.size()); }
    int entryAtRow(int row) const;    // -1 outside the list
    int officerAtRow(int row) const;  // -1 outside the list
    int entryOf(int officer) const;   // the smallest entry holding the officer; -1 when none does
    // The entry an officer save scans for, in table order: the first that holds the officer or is empty
    // (NoOfficer); -1 when neither is found (the table is full).
    int placeOf(int officer) const;
    // The bytes that make entry i name the officer, at their offset in the slot file.
    static recordio::Patch entryPatch(int entry, qint16 officer);
};

}  // namespace gamefiles
