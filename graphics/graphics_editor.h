#pragma once
// The state of the graphics editor between two user actions, and its operations: the tab and the face in
// use, the officer list, the item on show with its record as read, the image each tab's conversion reads,
// and what is pending (GraphicEditState). The graphics panel shows what this holds and forwards the
// player's actions; it keeps no records, offsets or edit flags of its own.

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "gamefiles/item_table.h"
#include "gamefiles/picture_store.h"
#include "graphics/item_edit.h"

namespace gamefiles {
class NameTables;
}  // namespace gamefiles

namespace graphics {

// Tabs of 이미지변경_탭.
enum Tab { ItemTab = 0, BigFaceTab = 1, SmallFaceTab = 2 };
// The picture type a tab shows: an item picture on tab 0, 3 - tab on the face tabs.
constexpr int pictureTypeOf(int tab) {
    return tab == ItemTab ? gamefiles::PictureTypes::ItemPicture : 3 - tab;
}

// GraphicEditState as the panel reports it: nothing pending, a change not saved, an image file shown but
// not yet converted (which a change not saved may sit under).
enum class EditState { Clean = 0, Changed = 1, FileChosen = 2 };

// What the player does to the entry on show (the face of a face tab, or the item with its picture).
enum class Action {
    TypeItemName,         // typed or pasted into 그래픽_아이템이름
    ChooseItemKind,       // a row of 그래픽_아이템종류_콤보
    KeyInItemPower,       // any key, or an edit, in 그래픽_아이템파워
    ChooseItemSpecialty,  // a row of 그래픽_특기_콤보
    ChooseFile,           // an image file of 그래픽_파일 shown as it is
    Convert,              // 미리보기: the image converted into the preview file
};

// What an image file waiting for its conversion does after an action.
enum class FileWait { Keep, Starts, Ends };

struct ActionRule {
    Action action;
    bool marksChanged;  // the entry holds the player's work from now on: leaving it asks
    FileWait file;
    bool converts;  // the preview file now holds a conversion that is not stored: another image replaces it
};

// The one rule of what marks the entry changed. Choosing a file marks nothing by itself: an image that is
// not converted is never stored, and saving it is refused with a message.
inline constexpr std::array<ActionRule, 6> kActionRules{{
    {Action::TypeItemName, true, FileWait::Keep, false},
    {Action::ChooseItemKind, true, FileWait::Keep, false},
    {Action::KeyInItemPower, true, FileWait::Keep, false},
    {Action::ChooseItemSpecialty, true, FileWait::Keep, false},
    {Action::ChooseFile, false, FileWait::Starts, false},
    {Action::Convert, true, FileWait::Ends, true},
}};

// The rule of an action (every action has exactly one).
const ActionRule& ruleOf(Action action);

class GraphicsEditor {
public:
    // Starts over for a panel that was just opened: small-face tab, face 0, item 0, nothing pending.
    void open(const QString& gameFolder, gamefiles::PictureConverter* pictures);
    const QString& gameFolder() const { return m_folder; }

    // The tab whose entry is on show. Set only once the entry of the tab before was left.
    int tab() const { return m_tab; }
    void setTab(int tab) { m_tab = tab; }

    // --- What is pending
    void apply(Action action);
    // The entry holds edits or a conversion that is not saved: leaving it asks.
    bool modified() const { return m_modified; }
    // An image file is on show and not yet converted.
    bool fileWaiting() const { return m_fileWaiting; }
    // The preview file holds a conversion that is not stored yet.
    bool holdsConversion() const { return m_converted; }
    EditState editState() const;
    // The entry was left, loaded again or saved: nothing is pending.
    void clear();
    // A save refused because the chosen image was not converted: the image is dropped, edits stay.
    void dropFile() { m_fileWaiting = false; }

    // --- Faces and officers
    qint16 faceNumber() const { return GEdit_Ch_FaceNo; }
    // Makes face (limited to 0 ... 845) the face in use.
    void setFaceNumber(int face);
    // The officer list: every officer with a scenario name, in officer-number order. Returns the names.
    QStringList fillOfficers(const gamefiles::NameTables& names);
    const QList<int>& officers() const { return m_officers; }
    // The first row whose officer has the face in use, or -1.
    int officerRowOfFace(const gamefiles::NameTables& names) const;
    // Makes the face of the officer in row the face in use (a face outside the store as the nearest one).
    void takeOfficerFace(const gamefiles::NameTables& names, int row);

    // --- Items
    // Reads the item table; the item list shows its names.
    bool readItems(std::vector<gamefiles::ItemRecord>* table, QString* error) const;
    // Reads the item at position n of the table and makes it the item on show.
    bool loadItem(int n, QString* error);
    qint16 currentItemNo() const { return CurrentItemNo; }
    qint16 currentItemPicture() const { return CurrentItemPicture; }
    const gamefiles::ItemRecord& item() const { return m_workingItem; }

    // --- Pictures
    // Renders what tab shows (the face in use, or the item's picture) into the preview file; the rendered
    // picture becomes what a conversion on that tab would read until a file is chosen.
    bool render(int tab, QString* error);
    // The picture render() would show, rendered into *image only: nothing is written, nothing pending
    // changes.
    bool renderImage(int tab, QImage* image, QString* error) const;
    // The image that tab shows at full size: the picture rendered or converted last, or the chosen file.
    const QImage& picture(int tab) const { return m_picture[tab]; }
    // An image file the player chose, shown on tab as it is.
    void chooseFile(int tab, const QImage& image);
    // Converts what tab shows (the chosen file) into the preview file; the work image is handed back.
    bool convert(int tab, QImage* work, QString* error);

    // --- Saving
    // Saves the entry of tab(): the face in use as the tab's picture type, or the item (its picture and
    // its record with the edits). *written names the files written. A refused or failed save changes
    // nothing pending and leaves the record as read. *failure (may be null) is WriteFailure::Changed when the
    // item's record changed in the file since it was read.
    bool save(const ItemEdits& edits, QStringList* written, QString* error,
              gamefiles::recordio::WriteFailure* failure = nullptr);

private:
    QString m_folder;
    gamefiles::PictureConverter* m_pictures = nullptr;
    int m_tab = SmallFaceTab;
    bool m_modified = false;
    bool m_fileWaiting = false;
    bool m_converted = false;
    qint16 GEdit_Ch_FaceNo = 0;
    QList<int> m_officers;
    qint16 CurrentItemNo = 0;
    qint16 CurrentItemPicture = 0;
    gamefiles::ItemRecord
        m_workingItem;  // the item on show, as read; the edits are patched into a copy on save
    std::array<QImage, 3> m_picture;
};

}  // namespace graphics
