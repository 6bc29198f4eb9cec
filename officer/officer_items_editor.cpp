/*
 * Holds the item records and two owner lists of equal length, one as edited and one as read. A buy
 * changes the first list, and a restore copies the second over it. A load replaces the lists
 * together or, when a read fails, empties them along with the records.
 */
#include "officer/officer_items_editor.h"

#include "gamefiles/game_folder.h"
#include "officer/item_owners.h"

using namespace gamefiles;

namespace officer {

bool OfficerItemsEditor::load(const QString& gameFolder, const recordio::Source& slotFile, int officer,
                              QString* error) {
    m_officer = officer;
    // The table is read at every load, so that it always shows what the file holds; the 255 records are
    // built again only when its bytes differ from the ones they were built from.
    QByteArray table;
    std::vector<qint16> owners;
    bool ok = readItemTableBytes(gameFolder, &table, error);
    const bool changed = !ok || m_items.empty() || table != m_tableBytes;
    std::vector<ItemRecord> items;
    if (ok && changed)
        ok = readItemRecords(recordio::Source::memory(gamefolder::filePath(gameFolder, gamefolder::kScenario),
                                                      table, ItemLayout::Base),
                             &items, error);
    // With an unchanged table `items` was never filled, so the count comes from the records kept.
    // Fewer owners than items is a failure, because itemsHeldBy indexes the owners by item row
    // without a check.
    ok = ok && readItemOwners(slotFile, &owners, error) &&
         owners.size() >= (changed ? items.size() : m_items.size());
    if (!ok) {
        // Emptying the records also makes the next load build them again, even from the same
        // bytes.
        m_items.clear();
        m_tableBytes.clear();
        ItemOwner.clear();
        ItemOwnerOriginal.clear();
        m_tableChanged = true;
        return false;
    }
    m_tableChanged = changed;
    if (changed) {
        m_items = std::move(items);
        m_tableBytes = std::move(table);
    }
    // The copy must come before the move, which gives up the contents of `owners`.
    ItemOwner = owners;
    ItemOwnerOriginal = std::move(owners);
    show(0);
    return true;
}

void OfficerItemsEditor::reset() {
    CurrentItemNo = 0;
    CurrentItemPicture = 0;
}

int OfficerItemsEditor::owner(int i) const {
    return i >= 0 && i < int(ItemOwner.size()) ? ItemOwner[size_t(i)] : -1;
}

QList<int> OfficerItemsEditor::itemsHeldBy(int officer) const {
    QList<int> held;
    for (int i = 0; i < int(m_items.size()); ++i)
        if (ItemOwner[size_t(i)] == officer) held.append(i);
    return held;
}

bool OfficerItemsEditor::show(int i) {
    if (i < 0 || i >= int(m_items.size())) return false;
    CurrentItemPicture = qint16(m_items[size_t(i)].picture());
    CurrentItemNo = qint16(m_items[size_t(i)].itemNo());
    return true;
}

bool OfficerItemsEditor::buy(int i) {
    // After a failed load the owner list is empty, so no index passes. Buying an item the officer
    // already holds still returns true.
    if (i < 0 || i >= int(ItemOwner.size()) || m_officer < 0) return false;
    ItemOwner[size_t(i)] = qint16(m_officer);
    return true;
}

void OfficerItemsEditor::restore() {
    ItemOwner = ItemOwnerOriginal;
}

}  // namespace officer
