#include "officer/officer_table_window.h"

#include "widgets/editor_host.h"
#include "widgets/message.h"

OfficerTableWindow::OfficerTableWindow(EditorHost& host, QWidget* parent)
    : TableWindow(QStringLiteral("장수일람"), QStringLiteral("장수 일람"), QStringLiteral("명"), parent),
      m_host(host) {
    using namespace officer;
    TableSource source;
    source.columns = officerColumns();
    source.nameColumn = OfficerColumn::Name;
    source.filterColumns = {OfficerColumn::Force, OfficerColumn::Location, OfficerColumn::Status};
    source.rowCount = [this] { return int(m_table.rows().size()); };
    source.entry = [this](int row) { return m_table.rows()[row].officer; };
    source.value = [this](int row, int column) { return m_table.rows()[row].values[column]; };
    source.text = [this](int row, int column) { return m_table.rows()[row].texts[column]; };
    setSource(std::move(source));
}

bool OfficerTableWindow::showTable() {
    QString error;
    if (!m_table.read(m_host.openedSaveFile(), m_host.names(), m_host.openedSlot(), m_host.currentYear(),
                      &error)) {
        showError(parentWidget(), error);
        return false;
    }
    present();
    return true;
}
