#include "officer/item_owners.h"

#include <QtEndian>

#include "gamefiles/sections.h"

bool readItemOwners(const recordio::Source& slotFile, std::vector<qint16>* owners, QString* error) {
    QByteArray table;
    if (!recordio::readRecord(slotFile, SlotLayout::ItemOwnerOffset,
                              SlotLayout::ItemOwnerSize * SlotLayout::ItemCount, &table, error))
        return false;
    owners->assign(SlotLayout::ItemCount, 0);
    for (int i = 0; i < SlotLayout::ItemCount; ++i)
        (*owners)[i] = qFromLittleEndian<qint16>(table.constData() + SlotLayout::ItemOwnerSize * i +
                                                 ItemOwnerLayout::Owner);
    return true;
}

QList<recordio::Patch> itemOwnerPatches(const std::vector<qint16>& owners) {
    QList<recordio::Patch> patches;
    for (int i = 0; i < int(owners.size()); ++i) {
        QByteArray bytes(ItemOwnerLayout::OwnerSize, '\0');
        qToLittleEndian<qint16>(owners[i], bytes.data());
        patches.append(
            {SlotLayout::ItemOwnerOffset + SlotLayout::ItemOwnerSize * i + ItemOwnerLayout::Owner, bytes});
    }
    return patches;
}
