#pragma once
// The item editor's rules: the values a player typed or chose, patched into the item record as read, and
// the save of the record together with the item's picture.

#include <QString>

#include "gamefiles/item_table.h"

class PictureConverter;

// What the item editor shows when it is saved. A row of -1 means the list shows no row: that field is kept
// as read (a kind the list has no name for stays unless the player chose one).
struct ItemEdits {
    QString name;
    int kindRow = -1;
    int power = 0;
    int specialtyRow = -1;
};

// Patches the edits into the record. False with a Korean message, the record unchanged, for a name the
// field cannot hold or a power outside 0 ... 100.
bool applyItemEdits(const ItemEdits& edits, ItemRecord* record, QString* error);

// Stores the item's picture (the preview file) and writes the record at the place it was read from. Both
// files are checked before either is written: the scenario file here, the picture store by the converter.
bool saveItemAndPicture(const QString& gameFolder, PictureConverter& pictures, const ItemRecord& record,
                        QString* error);
