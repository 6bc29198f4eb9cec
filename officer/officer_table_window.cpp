/*
 * Feeds the officer table to the generic table window and carries batch edits back to the save.
 * The constructor gives the base class callbacks that look into m_table, and showTable or reread
 * fills that table, then reopens the face store and empties the pixmap cache. Changes go out
 * through write, which saves first and then brings the host's name table and the owning panel into
 * line with what was stored.
 */
#include "officer/officer_table_window.h"

#include <QHeaderView>
#include <QTableView>

#include "gamefiles/name_tables.h"
#include "gamefiles/picture_store.h"
#include "officer/officer_panel.h"
#include "widgets/editor_host.h"
#include "widgets/message.h"

using namespace gamefiles;
using namespace widgets;

namespace officer {

namespace {
constexpr int kThumbnailHeight = 32;  // a face beside one line of text, half the store's size
}  // namespace

OfficerTableWindow::OfficerTableWindow(EditorHost& host, QWidget* parent)
    : TableWindow(QStringLiteral("장수일람"), QStringLiteral("장수 일람"), QStringLiteral("명"), parent),
      m_host(host) {
    using namespace officer;
    TableSource source;
    source.columns = officerColumns();
    source.nameColumn = OfficerColumn::Name;
    source.filterColumns = {OfficerColumn::ForceName, OfficerColumn::Location, OfficerColumn::Status};
    // The callbacks index the rows at the time of the call, so they follow every re-read of
    // m_table; the row must lie below rowCount.
    source.rowCount = [this] { return int(m_table.rows().size()); };
    source.entry = [this](int row) { return m_table.rows()[row].officer; };
    source.value = [this](int row, int column) { return m_table.rows()[row].values[column]; };
    source.text = [this](int row, int column) { return m_table.rows()[row].texts[column]; };
    source.decorationColumn = OfficerColumn::Face;
    source.decoration = [this](int row) { return face(row); };
    setSource(std::move(source));
    // In whole numbers this is 25 by 32, and the 34 high rows below leave 2 pixels free.
    view()->setIconSize(QSize(kThumbnailHeight * 4 / 5, kThumbnailHeight));
    view()->verticalHeader()->setDefaultSectionSize(kThumbnailHeight + 2);
}

OfficerTableWindow::~OfficerTableWindow() {
    // The callbacks reach into m_table and the faces, which are destroyed before the base class
    // part, so they must be dropped while those members still live.
    detachSource();
}

// Looks up by face number rather than by row, so officers with the same face share one pixmap.
QVariant OfficerTableWindow::face(int row) {
    const int n = m_table.rows()[row].values[officer::OfficerColumn::Face];
    if (QPixmap* cached = m_faceCache.object(n)) return *cached;
    const QImage image = m_faces.face(n);
    // An unreadable face gives an empty value and is not cached, so the next call tries the store
    // again.
    if (image.isNull()) return {};
    ++m_facesRendered;
    // Scaled in device pixels: at a ratio of 2 the pixmap is 64 high, and the ratio set on it
    // makes it show as 32.
    auto* pixmap = new QPixmap(QPixmap::fromImage(
        image.scaledToHeight(kThumbnailHeight * view()->devicePixelRatio(), Qt::SmoothTransformation)));
    pixmap->setDevicePixelRatio(view()->devicePixelRatio());
    // The cache takes ownership and may delete older pixmaps; at cost 1 of 400 the new one stays,
    // so it can still be copied below.
    m_faceCache.insert(n, pixmap);
    return *pixmap;
}

QString OfficerTableWindow::gameFolder() const {
    return m_host.gameFolder();
}

bool OfficerTableWindow::reread() {
    QString error;
    // Uses the window's own slot and file, where showTable takes the ones the host has open. After
    // a failed read the old rows and faces stay.
    if (!m_table.read(saveFile(), m_host.names(), slot(), m_host.currentYear(), &error)) {
        showError(this, error);
        return false;
    }
    // Faces may have been stored since (the graphics panel): each is read again when next painted.
    m_faces.open(m_host.gameFolder(), m_host.pictures().paletteMap()[kFacePalette]);
    m_faceCache.clear();
    return true;
}

bool OfficerTableWindow::showTable() {
    QString error;
    if (!m_table.read(m_host.openedSaveFile(), m_host.names(), m_host.openedSlot(), m_host.currentYear(),
                      &error)) {
        showError(parentWidget(), error);
        return false;
    }
    // Done only after the read succeeded, so a failure leaves the window with its former slot as
    // well as its former rows.
    belongTo(m_host.openedSlot(), m_host.openedSaveFile());
    m_faces.open(m_host.gameFolder(), m_host.pictures().paletteMap()[kFacePalette]);
    m_faceCache.clear();
    m_facesRendered = 0;
    present();
    return true;
}

batch::Entries OfficerTableWindow::entries() const {
    return m_table.entries();
}

batch::Preview OfficerTableWindow::previewFile(const QByteArray& file) const {
    return officer::previewOfficerImport(m_table, file);
}

QByteArray OfficerTableWindow::exportFile(tablefile::Format format, const QList<int>& chosen) const {
    return officer::exportOfficers(m_table, format, chosen);
}

// Null when the parent is no OfficerPanel, so callers test the result.
OfficerPanel* OfficerTableWindow::panel() const {
    // The officer panel owns the window.
    return qobject_cast<OfficerPanel*>(parentWidget());
}

bool OfficerTableWindow::leavePanelFor(const QList<int>& entries) {
    OfficerPanel* p = panel();
    if (!p || !p->isEditing() || !entries.contains(p->officerOnShow())) return true;
    return p->leave();
}

bool OfficerTableWindow::write(const batch::Preview& preview, QString* error,
                               recordio::WriteFailure* failure) {
    QStringList written;
    bool tableFull = false;
    // On failure nothing below runs, so the name table and the panel keep matching the unchanged
    // file.
    if (!officer::applyOfficerValues(&m_table, preview, &written, &tableFull, error, failure)) return false;
    m_host.reportSaved(written);
    const int slot = this->slot();
    QList<int> changed;
    for (const batch::Change& change : preview.changes) {
        // Changes come one per field: an officer with two changed abilities appears twice in the
        // preview but once here.
        if (!changed.contains(change.entry)) changed << change.entry;
        // The name table holds the face the panel shows and restores.
        if (change.column == officer::OfficerColumn::Face)
            m_host.names().setOfficerName(change.entry, slot, m_host.names().officerName(change.entry, slot),
                                          qint16(change.newValue));
    }
    if (tableFull)
        showInformation(this, QStringLiteral("활동 장수 목록에 빈 자리가 없어 일부 장수를 목록에 넣지 "
                                             "못했습니다.\n나머지 내용은 저장했습니다."));
    // The officer on show is read again: his boxes show the new values, and a later save of the panel
    // starts from the records as written.
    if (OfficerPanel* p = panel(); p && p->officerOnShow() >= 0 && changed.contains(p->officerOnShow()))
        p->서브_세이브장수_장수데이터_로드_루틴(qint16(p->officerOnShow()));
    return true;
}

}  // namespace officer
