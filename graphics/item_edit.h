#pragma once
// The item editor's rules: the values a player typed or chose, patched into the item record as read, and
// the save of the record together with the item's picture.

#include <QString>
#include <QStringList>

#include "gamefiles/item_table.h"

namespace gamefiles {
class PictureConverter;
}  // namespace gamefiles

namespace graphics {

// What the item editor shows when it is saved. A row of -1 means the list shows no row: that field is kept
// as read (a kind the list has no name for stays unless the player chose one).
struct ItemEdits {
    QString name;
    int kindRow = -1;
    int power = 0;
    int specialtyRow = -1;
};

// What the item editor shows for a record before the player changes anything: saved as they are, they
// leave the record's bytes as read.
ItemEdits shownEdits(const gamefiles::ItemRecord& record);

// Patches the edits into the record. False with a Korean message, the record unchanged, for a name the
// field cannot hold or a power outside 0 ... 100.
bool applyItemEdits(const ItemEdits& edits, gamefiles::ItemRecord* record, QString* error);

// Stores the item's picture (the preview file) into G_MAINDY.T8, then writes the record into D_sce.t8 at the
// place it was read from: one write per file. Both files are checked before either is written. When the
// record's write fails after the picture was written, the picture's old bytes are written back and read
// back: the message then says that nothing was saved; if even that fails, it names the file that holds the
// new picture. *written lists the names of the files that hold what this save wrote (both on success).
// read holds the record's bytes as read from D_sce.t8: when the file holds other bytes there now (the game
// or another program changed the item), nothing is written and *failure (may be null) is
// WriteFailure::Changed.
bool saveItemAndPicture(const QString& gameFolder, gamefiles::PictureConverter& pictures,
                        const gamefiles::ItemRecord& record, const QByteArray& read, QStringList* written,
                        QString* error, gamefiles::recordio::WriteFailure* failure = nullptr);

}  // namespace graphics
