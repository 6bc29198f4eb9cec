#pragma once
// The city table window (도시일람): the 50 cities of the open save, read through the core's city table. The
// city panel opens it with its 일람 button and shows the city of a double-clicked row.

#include "city/city_table.h"
#include "widgets/table_window.h"

class EditorHost;

class CityTableWindow : public TableWindow {
    Q_OBJECT
public:
    CityTableWindow(EditorHost& host, QWidget* parent);

    // Reads the cities of the open save again and shows the window in front; false, with the player told why,
    // when the save cannot be read.
    bool showTable();
    const city::CityTable& table() const { return m_table; }

private:
    EditorHost& m_host;
    city::CityTable m_table;
};
