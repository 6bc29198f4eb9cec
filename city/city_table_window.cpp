#include "city/city_table_window.h"

#include "gamefiles/name_tables.h"
#include "widgets/editor_host.h"
#include "widgets/message.h"

CityTableWindow::CityTableWindow(EditorHost& host, QWidget* parent)
    : TableWindow(QStringLiteral("도시일람"), QStringLiteral("도시 일람"), QStringLiteral("곳"), parent),
      m_host(host) {
    using namespace city;
    TableSource source;
    source.columns = cityColumns();
    source.nameColumn = CityColumn::Name;
    source.filterColumns = {CityColumn::Force};
    source.rowCount = [this] { return int(m_table.rows().size()); };
    source.entry = [this](int row) { return m_table.rows()[row].city; };
    source.value = [this](int row, int column) { return m_table.rows()[row].values[column]; };
    source.text = [this](int row, int column) { return m_table.rows()[row].texts[column]; };
    setSource(std::move(source));
    resize(720, 560);
}

bool CityTableWindow::showTable() {
    QString error;
    if (!m_table.read(m_host.openedSaveFile(), m_host.names().CityNameTable, &error)) {
        showError(parentWidget(), error);
        return false;
    }
    present();
    return true;
}
