#pragma once
// What the editing panels need from the main window: the game folder, the shared tables, the picture
// converter, the opened save and the panel switch. The main window implements it; panels hold no other
// link to it.

#include <QString>
#include <QStringList>
#include <functional>

namespace gamefiles {
class NameTables;
class PictureConverter;
}  // namespace gamefiles

namespace widgets {

// What a pick on the city map hands back: the city clicked and the force code of its force entry (68 for a
// neutral city, -1 when the save's entry for it is damaged).
struct PickedCity {
    int city = 0;
    int forceCode = -1;
};
// Why a city is picked: the officer takes the city's force, or moves to the city.
enum class CityPick { Force, Place };

class EditorPanel;

class EditorHost {
public:
    virtual ~EditorHost() = default;

    virtual QString gameFolder() const = 0;
    virtual gamefiles::NameTables& names() = 0;
    virtual gamefiles::PictureConverter& pictures() = 0;

    // The opened save: slot number 1..9 (also the name-table column), its file, its current year and the
    // player's officer of its header.
    virtual qint16 openedSlot() const = 0;
    virtual QString openedSaveFile() const = 0;
    virtual qint16 currentYear() const = 0;
    virtual qint16 openedPlayerOfficer() const = 0;

    // The routine that hides every panel and enables the main buttons again.
    virtual void closePanels() = 0;

    // The city map as a picker. The map opens over the panel with `city` as its current city (0 keeps the
    // map's current city); when the player clicks a city, `picked` runs with that city. A cancelled pick runs
    // nothing. False when no save is ready on the map.
    virtual bool pickCity(CityPick purpose, int city, std::function<void(const PickedCity&)> picked) = 0;

    // A save succeeded: the main window's footer line names the files written and the time.
    virtual void reportSaved(const QStringList& fileNames) = 0;
    // Something the player's choice did besides what it chose (another box followed it): the footer line says
    // so, with the time.
    virtual void tell(const QString& text) = 0;
    // Puts panel on show (a double-click in its table window while another panel is open): the panel on show
    // is left through its own question first. False when the player stays where he was.
    virtual bool bringForward(EditorPanel* panel) = 0;
};

// What a panel that holds the city map offers the host: the map as a picker for the other panels. The host's
// pickCity hands over to it, so no panel knows which one holds the map.
class CityPicker {
public:
    virtual ~CityPicker() = default;
    // Made ready for the save opened now (the cities and colours of the map); false, with the player told
    // why, when the save cannot be read.
    virtual bool prepareForSave() = 0;
    // Opens a pick as EditorHost::pickCity describes. `ended` runs when the pick ends, before `picked` (a
    // pick of a city) or alone (a cancelled pick), so that the host takes back the panel first.
    virtual bool startPick(CityPick purpose, int city, std::function<void(const PickedCity&)> picked,
                           std::function<void()> ended) = 0;
    virtual bool isPicking() const = 0;
    // Ends an open pick as its 취소 does: nothing is picked.
    virtual void cancelPick() = 0;
};

// What the main window needs of an editing panel: it is opened by its main button, the shared save and
// close buttons act on the panel of the current task, and it is asked before anything else leaves it (the
// window's close box, quitting).
class EditorPanel {
public:
    virtual ~EditorPanel() = default;
    virtual void open() = 0;
    virtual void saveClicked() = 0;
    // Leaves the panel (through leave()) and closes it.
    virtual void closeClicked() = 0;
    // The one leave sequence (widgets/leave.h) for the entry on show: true when the panel may be closed
    // (nothing changed, saved, or the edits discarded); false when the player stays.
    virtual bool leave() = 0;
};

}  // namespace widgets
