/*
 * Loads the item-owner table in one read and turns a list of owners back into small patches for a
 * save. In both directions the vector index is the item's position in the table.
 */
#include "officer/item_owners.h"

#include <QtEndian>

#include "gamefiles/sections.h"

using namespace gamefiles;

namespace officer {

bool readItemOwners(const recordio::Source& slotFile, std::vector<qint16>* owners, QString* error) {
    QByteArray table;
    if (!recordio::readRecord(slotFile, SlotLayout::ItemOwnerOffset,
                              SlotLayout::ItemOwnerSize * SlotLayout::ItemCount, &table, error))
        return false;
    // Reached only after a successful read, so a failed one leaves *owners as it was.
    owners->assign(SlotLayout::ItemCount, 0);
    for (int i = 0; i < SlotLayout::ItemCount; ++i)
        (*owners)[i] = qFromLittleEndian<qint16>(table.constData() + SlotLayout::ItemOwnerSize * i +
                                                 ItemOwnerLayout::Owner);
    return true;
}

QList<recordio::Patch> itemOwnerPatches(const std::vector<qint16>& owners, const std::vector<qint16>& read) {
    const auto encode = [](qint16 owner) {
        QByteArray bytes(ItemOwnerLayout::OwnerSize, '\0');
        qToLittleEndian<qint16>(owner, bytes.data());
        return bytes;
    };
    // Without a list of equal length, such as the empty default, the patches carry no expected
    // bytes.
    const bool expect = read.size() == owners.size();
    QList<recordio::Patch> patches;
    patches.reserve(qsizetype(owners.size()));
    for (int i = 0; i < int(owners.size()); ++i) {
        // Item 2 gives 153234 + 4 * 2 + 0 = 153242.
        const qint64 offset =
            SlotLayout::ItemOwnerOffset + SlotLayout::ItemOwnerSize * i + ItemOwnerLayout::Owner;
        if (expect)
            patches.append(recordio::Patch(offset, encode(owners[i]), encode(read[size_t(i)])));
        else
            patches.append(recordio::Patch(offset, encode(owners[i])));
    }
    return patches;
}

}  // namespace officer
