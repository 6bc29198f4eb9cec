#pragma once
// The item editor of the graphics panel's tab "아이템": the item list, the item's picture, and the boxes
// for its name, kind, power and specialty. It shows a record, tells every change the player makes and
// hands back the values on show; the graphics editor decides what a change marks, the panel when it is
// asked about and saved.

#include <QFrame>
#include <vector>

#include "gamefiles/item_table.h"
#include "graphics/graphics_editor.h"

namespace widgets {
class EditBox;
class FindBox;
class NumberBox;
class PictureDisplay;
}  // namespace widgets
class QComboBox;

namespace graphics {

class ItemEditor : public QFrame {
    Q_OBJECT
public:
    explicit ItemEditor(QWidget* parent);

    widgets::PictureDisplay* picture() const { return m_picture; }
    widgets::FindBox* list() const { return m_그래픽_아이템리스트_콤보; }

    // The item names of the list, and the kind and specialty lists (filled once).
    void fillList(const std::vector<gamefiles::ItemRecord>& table);
    void showRecord(const gamefiles::ItemRecord& record);
    // The list row on show, changed without running the list's handler.
    void selectRowQuietly(int row);
    graphics::ItemEdits edits() const;

signals:
    void rowChosen(int row);               // a row chosen by the player, in the list or by Enter
    void edited(graphics::Action action);  // the player changed a field (never a record being shown)

private:
    void tell(graphics::Action action);

    bool m_showing = false;                        // showRecord is filling the boxes
    widgets::PictureDisplay* m_picture = nullptr;  // 이미지_사진(0)
    widgets::FindBox* m_그래픽_아이템리스트_콤보 = nullptr;
    widgets::EditBox* m_그래픽_아이템이름 = nullptr;
    QComboBox* m_그래픽_아이템종류_콤보 = nullptr;
    widgets::NumberBox* m_그래픽_아이템파워 = nullptr;
    QComboBox* m_그래픽_특기_콤보 = nullptr;
};

}  // namespace graphics
