/*
 * Shows the cities of a save in the shared table window: the callbacks of a TableSource read rows
 * straight out of m_table, and preview, export and batch write hand the same table to the core's
 * functions. showTable fills it from the save open in the host, while reread goes by the window's
 * own slot() and saveFile(). A successful write ends by reloading the city panel when its city was
 * among the changes.
 */
#include "city/city_table_window.h"

#include "city/city_panel.h"
#include "gamefiles/name_tables.h"
#include "widgets/editor_host.h"
#include "widgets/message.h"

using namespace gamefiles;
using namespace widgets;

namespace city {

CityTableWindow::CityTableWindow(EditorHost& host, QWidget* parent)
    : TableWindow(QStringLiteral("도시일람"), QStringLiteral("도시 일람"), QStringLiteral("곳"), parent),
      m_host(host) {
    using namespace city;
    TableSource source;
    source.columns = cityColumns();
    source.nameColumn = CityColumn::Name;
    source.filterColumns = {CityColumn::ForceName};
    // The callbacks look into m_table at each call, so rows read later show without a new source.
    source.rowCount = [this] { return int(m_table.rows().size()); };
    source.entry = [this](int row) { return m_table.rows()[row].city; };
    source.value = [this](int row, int column) { return m_table.rows()[row].values[column]; };
    source.text = [this](int row, int column) { return m_table.rows()[row].texts[column]; };
    setSource(std::move(source));
    resize(720, 560);
}

CityTableWindow::~CityTableWindow() {
    // m_table is destroyed before the base class, so the source that reads it has to go first.
    detachSource();
}

bool CityTableWindow::showTable() {
    QString error;
    if (!m_table.read(m_host.openedSaveFile(), m_host.names(), m_host.openedSlot(), &error)) {
        showError(parentWidget(), error);
        return false;
    }
    // Taken over only after a successful read: a failed one returns above with the old rows and
    // the old save still belonging together.
    belongTo(m_host.openedSlot(), m_host.openedSaveFile());
    present();
    return true;
}

QString CityTableWindow::gameFolder() const {
    return m_host.gameFolder();
}

bool CityTableWindow::reread() {
    QString error;
    if (!m_table.read(saveFile(), m_host.names(), slot(), &error)) {
        showError(this, error);
        return false;
    }
    return true;
}

batch::Entries CityTableWindow::entries() const {
    return m_table.entries();
}

batch::Preview CityTableWindow::previewFile(const QByteArray& file) const {
    return city::previewCityImport(m_table, file);
}

QByteArray CityTableWindow::exportFile(tablefile::Format format, const QList<int>& chosen) const {
    return city::exportCities(m_table, format, chosen);
}

CityPanel* CityTableWindow::panel() const {
    // The city panel owns the window.
    return qobject_cast<CityPanel*>(parentWidget());
}

bool CityTableWindow::leavePanelFor(const QList<int>& entries) {
    CityPanel* p = panel();
    // Only unsaved edits of a city in entries are at stake; in every other case there is nothing
    // to ask and the caller may go on.
    if (!p || !p->editor().isPrepared() || !p->isChanged() || !entries.contains(p->editor().currentCity()))
        return true;
    return p->leave();
}

bool CityTableWindow::write(const batch::Preview& preview, QString* error, recordio::WriteFailure* failure) {
    QStringList written;
    if (!city::applyCityValues(&m_table, preview, &written, error, failure)) return false;
    m_host.reportSaved(written);
    // The city on show is read again: its boxes show the new values, and a later save of the panel starts
    // from the record as written.
    if (CityPanel* p = panel(); p && p->editor().isPrepared()) {
        const int shown = p->editor().currentCity();
        for (const batch::Change& change : preview.changes)
            if (change.entry == shown) {
                // One load covers the whole city, so further changes to it need no second one.
                p->서브_도시_도시데이터_로드_루틴(qint16(shown));
                break;
            }
    }
    return true;
}

}  // namespace city
