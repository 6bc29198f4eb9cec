#pragma once
// The officer table window (장수일람): every named officer of the open save, read through the core's
// officer table. The panel opens it with its 일람 button and shows the officer of a double-clicked row.

#include "officer/officer_table.h"
#include "widgets/table_window.h"

class EditorHost;

class OfficerTableWindow : public TableWindow {
    Q_OBJECT
public:
    OfficerTableWindow(EditorHost& host, QWidget* parent);

    // Reads the officers of the open save again and shows the window in front; false, with the player told
    // why, when the save cannot be read.
    bool showTable();
    const officer::OfficerTable& table() const { return m_table; }

private:
    EditorHost& m_host;
    officer::OfficerTable m_table;
};
