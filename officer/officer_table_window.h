#pragma once
// The officer table window (장수일람): every named officer of the open save, read through the core's
// officer table, with the faces of the rows on show, batch edits, export and import. The panel opens it with
// its 일람 button and shows the officer of a double-clicked row; a batch or an import that changes the
// officer on show asks the panel's save question first when he was edited there, and shows him anew after
// the write.

#include <QCache>
#include <QPixmap>

#include "officer/officer_table.h"
#include "widgets/table_window.h"

namespace widgets {
class EditorHost;
}  // namespace widgets

namespace officer {

class OfficerPanel;

class OfficerTableWindow : public widgets::TableWindow {
    Q_OBJECT
public:
    OfficerTableWindow(widgets::EditorHost& host, QWidget* parent);
    ~OfficerTableWindow() override;

    // Reads the officers of the open save again and shows the window in front; false, with the player told
    // why, when the save cannot be read.
    bool showTable();
    const officer::OfficerTable& table() const { return m_table; }
    // Faces rendered since the table was opened (each once, for the rows painted).
    int renderedFaces() const { return m_facesRendered; }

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
    OfficerPanel* panel() const;
    QVariant face(int row);

    widgets::EditorHost& m_host;
    officer::OfficerTable m_table;
    officer::FaceThumbnails m_faces;
    QCache<int, QPixmap> m_faceCache{400};
    int m_facesRendered = 0;
};

}  // namespace officer
