#pragma once
// The 255 items of the scenario as the rows of a table: the columns with their stable keys, and each item's
// values as the graphics panel's item tab shows them (kind, power with its effect, specialty), with the
// owner a save slot names when one is given. The command line lists and exports items through this.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantList>
#include <vector>

#include "gamefiles/batch_edit.h"
#include "gamefiles/item_table.h"
#include "gamefiles/table_file.h"

namespace gamefiles {

namespace itemlist {

namespace ItemColumn {
enum : int {
    Number,  // the place in the table, 0 ... 254: the item the graphics panel's list shows in that row
    ItemNo,
    Name,
    Kind,
    KindName,
    Power,
    Effect,
    Specialty,
    SpecialtyName,
    Picture,
    Owner,
    OwnerName,
    Count
};
}  // namespace ItemColumn

const QList<batch::Column>& itemColumns();

// Who holds an item in a save: an officer number and the officer's name, or no officer (상인).
struct ItemOwner {
    int officer = -1;  // -1: no officer holds it
    QString name;
};

// One row per record, by column: numbers as numbers, texts as texts. The owner is no value (null) when no
// officer holds the item, and its name then "상인". owners (by place in the table) may be empty, when no save
// is named: both owner cells are then no value.
QList<QVariantList> itemRows(const std::vector<ItemRecord>& table, const QList<ItemOwner>& owners);

// The rows as a CSV or JSON file, like the officer and city tables' exports.
QByteArray exportItems(const std::vector<ItemRecord>& table, const QList<ItemOwner>& owners,
                       tablefile::Format format);

}  // namespace itemlist

}  // namespace gamefiles
