#include "officer/officer_items_editor.h"

#include "officer/item_owners.h"

using namespace gamefiles;

namespace officer {

bool OfficerItemsEditor::load(const QString& gameFolder, const recordio::Source& slotFile, int officer,
                              QString* error) {
    m_officer = officer;
    std::vector<ItemRecord> items;
    std::vector<qint16> owners;
    if (!readItemTable(gameFolder, &items, error) || !readItemOwners(slotFile, &owners, error) ||
        owners.size() < items.size()) {
        m_items.clear();
        ItemOwner.clear();
        ItemOwnerOriginal.clear();
        return false;
    }
    m_items = std::move(items);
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
    if (i < 0 || i >= int(ItemOwner.size()) || m_officer < 0) return false;
    ItemOwner[size_t(i)] = qint16(m_officer);
    return true;
}

void OfficerItemsEditor::restore() {
    ItemOwner = ItemOwnerOriginal;
}

}  // namespace officer
