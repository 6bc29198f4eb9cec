#include "graphics/item_edit.h"

#include <QDir>
#include <QFileInfo>

#include "gamefiles/field_checks.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/picture_store.h"
#include "gamefiles/record_io.h"

using namespace gamefiles;

namespace graphics {

namespace {

void setError(QString* error, const QString& text) {
    if (error) *error = text;
}

// The record could not be written, checked before anything was written or after the picture was put back.
QString nothingSaved(const QString& reason) {
    return QStringLiteral("아이템을 저장하지 못했습니다. 아무것도 저장되지 않았습니다.\n%1").arg(reason);
}

}  // namespace

ItemEdits shownEdits(const ItemRecord& record) {
    ItemEdits e;
    e.name = record.name();
    e.kindRow = record.hasKindName() ? record.kind() : -1;
    e.power = record.power();
    e.specialtyRow = specialtyRow(record.specialty());
    return e;
}

bool applyItemEdits(const ItemEdits& edits, ItemRecord* record, QString* error) {
    ItemRecord edited = *record;
    if (!edited.setName(edits.name, error)) return false;
    if (!itemFields()[ItemFieldId::Power].store(&edited, edits.power, error)) return false;
    if (edits.kindRow >= 0) edited.setKind(edits.kindRow);
    if (edits.specialtyRow >= 0) edited.setSpecialtyRow(edits.specialtyRow);
    *record = edited;
    return true;
}

bool saveItemAndPicture(const QString& gameFolder, PictureConverter& pictures, const ItemRecord& record,
                        const QByteArray& read, QStringList* written, QString* error,
                        recordio::WriteFailure* failure) {
    if (failure) *failure = recordio::WriteFailure::Failed;
    if (written) written->clear();
    const QString scenario = gamefolder::filePath(gameFolder, gamefolder::kScenario);
    const QString store = pictures.storePath();
    const qint64 end = ItemLayout::Base + ItemLayout::Size * (record.position + 1);
    const qint64 size = recordio::fileSize(scenario);
    if (record.position < 0 || size < end) {
        setError(error, nothingSaved(size < 0 ? recordio::missingFileMessage(scenario)
                                              : recordio::shortFileMessage(scenario)));
        return false;
    }
    if (!QFileInfo(scenario).isWritable()) {
        setError(error, nothingSaved(recordio::writeFailedMessage(scenario)));
        return false;
    }

    // The record as the file holds it now: another program's change to it since it was read is not written
    // over (checked before the picture is written, so that nothing needs putting back).
    const qint64 recordAt = ItemLayout::Base + ItemLayout::Size * record.position;
    QByteArray now;
    QString reason;
    if (!recordio::readRecord(scenario, recordAt, ItemLayout::Size, &now, &reason)) {
        setError(error, nothingSaved(reason));
        return false;
    }
    if (!read.isEmpty() && now != read) {
        setError(error, recordio::changedFileMessage(scenario));
        if (failure) *failure = recordio::WriteFailure::Changed;
        return false;
    }

    // The picture's new bytes and the old ones they replace, both known before anything is written.
    recordio::Patch picture;
    QByteArray old;
    if (!pictures.storePatch(PictureTypes::ItemPicture, record.picture(), &picture, &reason) ||
        !recordio::readRecord(store, picture.offset, picture.bytes.size(), &old, &reason)) {
        setError(error, nothingSaved(reason));
        return false;
    }
    // A save of the item's name or values alone leaves the picture as it is: the 64 MB store is neither
    // written nor backed up for it.
    const bool pictureChanged = picture.bytes != old;
    if (pictureChanged && !recordio::writeRecords(store, {picture}, &reason)) {
        setError(error, reason);  // the file-access module has put back what it wrote and says so
        return false;
    }
    if (!writeItemRecord(gameFolder, record, &reason)) {
        if (!pictureChanged) {
            setError(error, nothingSaved(reason));
            return false;
        }
        QString putBackReason;
        if (recordio::writeRecord(store, picture.offset, old, &putBackReason)) {
            setError(error,
                     QStringLiteral("아이템 기록을 저장하지 못해 이미 저장한 아이템 그림을 되돌렸습니다. "
                                    "아무것도 저장되지 않았습니다.\n%1")
                         .arg(reason));
        } else {
            const QString storeName = QFileInfo(store).fileName();
            setError(error, QStringLiteral("아이템 그림은 %1에 저장되었지만 아이템 기록은 %2에 저장하지 "
                                           "못했고, 그림도 되돌리지 못했습니다.\n%3\n%4")
                                .arg(storeName, QFileInfo(scenario).fileName(), reason, putBackReason));
            if (written) *written = QStringList{storeName};
        }
        return false;
    }
    if (written) {
        *written = QStringList{QFileInfo(scenario).fileName()};
        if (pictureChanged) written->prepend(QFileInfo(store).fileName());
    }
    if (failure) *failure = recordio::WriteFailure::None;
    return true;
}

}  // namespace graphics
