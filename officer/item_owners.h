#pragma once
// Who holds each of the 255 items in a save slot.
//
// Item-owner entry: 4 bytes at 153234 + 4 i (i = 0..254).
//   0..1 owner, signed 16-bit: an officer number 0..823; anything else means no officer holds it (상인)
//   2..3 never read or written
// Only the first two bytes of an entry are read and written, each entry on its own.

#include <QList>
#include <QString>
#include <vector>

#include "gamefiles/game_tables.h"
#include "gamefiles/record_io.h"

namespace officer {

namespace ItemOwnerLayout {
constexpr int Owner = 0, OwnerSize = 2;
}

// Reads the owner of every item; false with a Korean message when the slot file is missing or short.
bool readItemOwners(const gamefiles::recordio::Source& slotFile, std::vector<qint16>* owners, QString* error);

// One 2-byte patch per item, for the officer save. When read holds the owners as they were read (one per
// item), each patch expects its entry to hold them still.
QList<gamefiles::recordio::Patch> itemOwnerPatches(const std::vector<qint16>& owners,
                                                   const std::vector<qint16>& read = {});

}  // namespace officer
