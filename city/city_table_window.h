#pragma once
// The city table window (도시일람): the 50 cities of the open save, read through the core's city table, with
// batch edits, export and import. The city panel opens it with its 일람 button and shows the city of a
// double-clicked row; a batch or an import that changes the city on show asks the panel's save question
// first when it was edited there, and shows it anew after the write.

#include "city/city_table.h"
#include "widgets/table_window.h"

namespace widgets {
class EditorHost;
}  // namespace widgets

namespace city {

class CityPanel;

class CityTableWindow : public widgets::TableWindow {
    Q_OBJECT
public:
    CityTableWindow(widgets::EditorHost& host, QWidget* parent);
    ~CityTableWindow() override;

    // Reads the cities of the open save again and shows the window in front; false, with the player told why,
    // when the save cannot be read.
    bool showTable();
    const city::CityTable& table() const { return m_table; }

protected:
    gamefiles::batch::Entries entries() const override;
    gamefiles::batch::Preview previewFile(const QByteArray& file) const override;
    QByteArray exportFile(gamefiles::tablefile::Format format, const QList<int>& chosen) const override;
    bool write(const gamefiles::batch::Preview& preview, QString* error,
               gamefiles::recordio::WriteFailure* failure) override;
    bool reread() override;
    bool leavePanelFor(const QList<int>& entries) override;
    QString gameFolder() const override;

private:
    CityPanel* panel() const;

    widgets::EditorHost& m_host;
    city::CityTable m_table;
};

}  // namespace city
