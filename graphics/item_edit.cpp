#include "graphics/item_edit.h"

#include <QFileInfo>

#include "gamefiles/game_folder.h"
#include "gamefiles/picture_store.h"
#include "gamefiles/record_io.h"

bool applyItemEdits(const ItemEdits& edits, ItemRecord* record, QString* error) {
    ItemRecord edited = *record;
    if (!edited.setName(edits.name, error)) return false;
    if (!edited.setPower(edits.power)) {
        if (error)
            *error = QStringLiteral("능력은 0부터 %1까지의 숫자로 입력하세요.").arg(ItemLayout::MaxPower);
        return false;
    }
    if (edits.kindRow >= 0) edited.setKind(edits.kindRow);
    if (edits.specialtyRow >= 0) edited.setSpecialtyRow(edits.specialtyRow);
    *record = edited;
    return true;
}

bool saveItemAndPicture(const QString& gameFolder, PictureConverter& pictures, const ItemRecord& record,
                        QString* error) {
    const QString scenario = gamefolder::filePath(gameFolder, gamefolder::kScenario);
    const qint64 end = ItemLayout::Base + ItemLayout::Size * (record.position + 1);
    const qint64 size = recordio::fileSize(scenario);
    if (size < end) {
        if (error)
            *error = size < 0 ? recordio::missingFileMessage(scenario) : recordio::shortFileMessage(scenario);
        return false;
    }
    if (!QFileInfo(scenario).isWritable()) {
        if (error) *error = recordio::writeFailedMessage(scenario);
        return false;
    }
    return pictures.TolBmpDataSave(PictureTypes::ItemPicture, record.picture(), error) &&
           writeItemRecord(gameFolder, record, error);
}
