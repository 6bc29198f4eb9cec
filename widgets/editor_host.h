#pragma once
// What the editing panels need from the main window: the game folder, the shared tables, the picture
// converter, the opened save and the panel switch. The main window implements it; panels hold no other
// link to it.

#include <QString>
#include <functional>

class NameTables;
class PictureConverter;
namespace city {
class CityEditor;
}

class EditorHost {
public:
    virtual ~EditorHost() = default;

    virtual QString gameFolder() const = 0;
    virtual NameTables& names() = 0;
    virtual PictureConverter& pictures() = 0;

    // The opened save: slot number 1..9 (also the name-table column), its file, its current year and the
    // player's officer of its header.
    virtual qint16 openedSlot() const = 0;
    virtual QString openedSaveFile() const = 0;
    virtual qint16 currentYear() const = 0;
    virtual qint16 openedPlayerOfficer() const = 0;

    // 변수_클릭버튼번호 and the routine that hides every panel and enables the main buttons again.
    virtual qint16 clickedTask() const = 0;
    virtual void closePanels() = 0;

    // The city map as a picker of the officer panel (변수_클릭버튼번호 101: the city whose force the officer
    // gets, 102: the officer's location). The map opens over the panel with `city` as its current city
    // (0 keeps the map's current city); when the player clicks a city, `picked` runs with the city editor
    // showing that city. A cancelled pick runs nothing. False when no save is ready on the map.
    virtual bool pickCityOnMap(qint16 mode, int city,
                               std::function<void(const city::CityEditor&)> picked) = 0;
};

// What the main window needs of an editing panel: it is opened by its main button, and the shared save and
// close buttons act on the panel of the current task.
class EditorPanel {
public:
    virtual ~EditorPanel() = default;
    virtual void open() = 0;
    virtual void saveClicked() = 0;
    virtual void closeClicked() = 0;
};
