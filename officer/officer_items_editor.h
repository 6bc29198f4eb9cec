#pragma once
// The items of the officer editor between two actions of the player: the scenario's 255 item records, who
// holds each of them in the opened save as edited and as read, the item on show, and the buy and restore
// rules. The officer save writes the owners; the tab "보물" shows this editor and forwards the player's
// clicks, and keeps no state a save needs.

#include <QList>
#include <QString>
#include <vector>

#include "gamefiles/item_table.h"
#include "gamefiles/record_io.h"

namespace officer {

class OfficerItemsEditor {
public:
    // 서브_장수_아이템데이터_할당_루틴's file part: reads the item table of the game folder and the owners of
    // the slot, for officer `officer` (the one a buy gives items to), and shows item 0. On failure the items
    // and owners are empty (the officer can still be edited; his items are then left alone) and *error says
    // why.
    bool load(const QString& gameFolder, const gamefiles::recordio::Source& slotFile, int officer,
              QString* error);
    // The officer panel was opened anew: item 0 is on show again.
    void reset();

    bool isLoaded() const { return !m_items.empty(); }
    // False when the last load found the table's bytes as the load before it had built them: the item
    // records (and so their names) are the same objects as before.
    bool tableChanged() const { return m_tableChanged; }
    const std::vector<gamefiles::ItemRecord>& items() const { return m_items; }
    int officer() const { return m_officer; }
    // The owner value of item i as edited; -1 outside the table.
    int owner(int i) const;
    // The items officer `officer` holds as the buys so far leave them, in item order.
    QList<int> itemsHeldBy(int officer) const;

    // ItemLoadRtn's state part: item i (its row in the item list) is on show. False outside the table.
    bool show(int i);
    qint16 currentItemNo() const { return CurrentItemNo; }
    qint16 currentItemPicture() const { return CurrentItemPicture; }

    // ItemBuyRtn: item i changes hands to the officer on show. False when nothing changed (no such item or
    // no officer); the caller marks the officer as changed otherwise.
    bool buy(int i);
    // 아이템복구_버튼: every owner as read by the last load, for all items.
    void restore();

    // The owners to save, and as read for the check that the file still holds them; both empty when the
    // table or the owners could not be read (a save then leaves the owners alone).
    const std::vector<qint16>& owners() const { return ItemOwner; }
    const std::vector<qint16>& ownersRead() const { return ItemOwnerOriginal; }
    // After the officer save wrote the owners: they are what the file holds now.
    void saved() { ItemOwnerOriginal = ItemOwner; }

private:
    int m_officer = -1;
    std::vector<gamefiles::ItemRecord> m_items;
    QByteArray m_tableBytes;  // what m_items was built from
    bool m_tableChanged = true;
    std::vector<qint16> ItemOwner;
    std::vector<qint16> ItemOwnerOriginal;
    qint16 CurrentItemNo = 0;
    qint16 CurrentItemPicture = 0;
};

}  // namespace officer
