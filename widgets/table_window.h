#pragma once
// A window with all entries of a table side by side (every officer, every city): a table view over a model
// that reads the core table in place, sorted by any header (numbers as numbers, texts in Korean order), a
// find box that keeps the rows whose name holds the typed text, filter lists by column and a count of the
// rows shown. A double-click on a row hands its entry to the panel. Size and column layout are remembered in
// the editor's options file under the window's name.
//
// Below the table: batch edits (chosen rows, an editable field, an operation and a value; 미리보기 lists
// every change and refusal, 적용 shows the same list and writes after the player's confirmation), 내보내기
// (all rows or the chosen ones, CSV or JSON by the file's suffix) and 가져오기 (a CSV or JSON file previewed
// like a batch; a file with any refused row writes nothing; the cells of columns never imported that differ
// from the table are listed as "바꾸지 않는 칸"). The window of a table says how its entries are
// compared and written; the write is one save of the slot file, all or nothing.
//
// A window belongs to the save it was opened on: its title and its preview name the slot, and it closes
// with that save (after its own save question when a batch is typed but not applied).

#include <QAbstractTableModel>
#include <QCollator>
#include <QHash>
#include <QList>
#include <QSortFilterProxyModel>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "gamefiles/batch_edit.h"
#include "gamefiles/record_io.h"

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;

namespace widgets {

// The file dialogs of 내보내기 and 가져오기. Tests replace them with a hook that gets whether a file is to be
// saved and the folder offered, and returns the path (empty: cancelled); an empty hook brings the dialogs
// back.
using TableFileHook = std::function<QString(bool save, const QString& folder)>;
void setTableFileHook(TableFileHook hook);

// How a table window reads the core table: rows by index, cells by column.
struct TableSource {
    QList<gamefiles::batch::Column> columns;
    int nameColumn = 1;        // what the find box searches
    QList<int> filterColumns;  // a filter list for each, by the texts of the column
    std::function<int()> rowCount;
    std::function<int(int row)> entry;  // officer or city number
    std::function<int(int row, int column)> value;
    std::function<QString(int row, int column)> text;
    // A small picture in the cells of one column (the officer's face), asked only for the rows the view
    // paints; none when decorationColumn is -1.
    int decorationColumn = -1;
    std::function<QVariant(int row)> decoration;
};

class TableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kValueRole = Qt::UserRole;  // the cell's number (number columns sort by it)

    TableModel(const TableSource& source, QObject* parent);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // The core table was read again.
    void reload();

private:
    const TableSource& m_source;
};

class TableFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    TableFilter(const TableSource& source, QObject* parent);
    void setNameText(const QString& text);
    // Rows whose text in column equals text; an empty text lets every row through.
    void setColumnText(int column, const QString& text);

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    const TableSource& m_source;
    QCollator m_collator;
    QString m_name;
    QHash<int, QString> m_columnTexts;
};

class TableWindow : public QWidget {
    Q_OBJECT
public:
    // name: the window's objectName, the base of its controls' names (name_표, name_찾기, name_수, the
    // filters name_<header>) and its group in the options file; unit ends the count ("명", "곳").
    TableWindow(const QString& name, const QString& title, const QString& unit, QWidget* parent);
    ~TableWindow() override;

    QTableView* view() const { return m_view; }
    // Rows shown, after the filters.
    int shownRows() const;
    // The entry of a row as shown.
    int shownEntry(int row) const;
    // The entries of the chosen rows, in the table's order.
    QList<int> chosenEntries() const;
    void showBatchNote();
    // The table was written elsewhere (a panel's save, a restore): read again while on show, the chosen rows
    // kept, so that its next batch expects what the file holds now.
    void refreshAfterSave();

    // The save the window shows: its slot (1..9, 0 before it was first opened) and its file.
    int slot() const { return m_slot; }
    const QString& saveFile() const { return m_saveFile; }
    // True while a batch is typed (a value in the value box) and not applied.
    bool batchPending() const { return m_batchPending; }
    // The one leave sequence for a pending batch: 예 applies it (through its preview), 아니오 drops it, 취소
    // stays. True when the window may close.
    bool leave();
    // The window's save is closed or another opened: the window leaves (see leave()) and hides. False, the
    // window still on show, when the player stays.
    bool closeWithSave();

signals:
    void entryChosen(int entry);

protected:
    // Called once by the window of a table, before anything is shown.
    void setSource(TableSource source);
    // The save the table is read from from now on; the title names its slot.
    void belongTo(int slot, const QString& saveFile);
    // Leaves the model without rows. The source's functions read members of the window that owns it, which
    // are gone before this base's widgets are deleted (and the view still asks for rows while it goes), so
    // the owner's destructor calls this first.
    void detachSource();
    // The table was read again: the view, the filter lists and the count follow.
    void reload();
    // The table was read again for the player: reloaded and brought to the front.
    void present();  // reads the table again and shows the window in front (placed on its first showing)
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    // What the window of a table provides: the entries a batch or an import compares against, the preview
    // of a file, the rows as a file, the write of a preview (one save; the footer told, the panel on show
    // updated; false with a Korean reason, *failure WriteFailure::Changed when the game changed a record
    // since the table read it) and a fresh read of the table (false with the player told why).
    virtual gamefiles::batch::Entries entries() const = 0;
    virtual gamefiles::batch::Preview previewFile(const QByteArray& file) const = 0;
    virtual QByteArray exportFile(gamefiles::tablefile::Format format, const QList<int>& chosen) const = 0;
    virtual bool write(const gamefiles::batch::Preview& preview, QString* error,
                       gamefiles::recordio::WriteFailure* failure) = 0;
    virtual bool reread() = 0;
    // The panel on show may hold unsaved edits of one of these entries: it is left through its one leave
    // sequence first. False when the player stays there (취소, or its save failed): nothing is written.
    virtual bool leavePanelFor(const QList<int>& entries) = 0;
    // The open game folder: 내보내기 never writes over one of its files.
    virtual QString gameFolder() const = 0;

private:
    void buildEditBar(QBoxLayout* layout);
    void showCount();
    void sizeColumns();
    // The batch of the field, operation and value boxes over the chosen rows; nullopt when it cannot be
    // made (the player has been told why).
    std::optional<gamefiles::batch::Preview> makeBatch();
    void previewClicked();
    void applyClicked();
    void exportClicked();
    void importClicked();
    // Leaves the panel when it holds edits of a changed entry, shows the preview for confirmation and
    // writes. A preview with refusals is written only when allowRefusals (a batch writes what fits; a file
    // with a refused row writes nothing). remake computes the preview again after the panel saved.
    bool confirmAndWrite(const std::function<std::optional<gamefiles::batch::Preview>()>& remake,
                         bool allowRefusals);
    // The preview list in a dialog; with offerApply it has 적용 and 취소, and true means 적용.
    bool showPreview(const gamefiles::batch::Preview& preview, bool offerApply, const QString& note);
    // The cells of an import that are shown but never changed and differ from the entry ("바꾸지 않는 칸").
    void addKeptCells(QListWidget* list, const gamefiles::batch::Preview& preview) const;
    QString entryLabel(int entry) const;
    void selectEntries(const QList<int>& entries);
    QString fileFolder() const;
    void remember() const;
    void restore();

    QString m_name;
    QString m_title;
    QString m_unit;
    int m_slot = 0;
    QString m_saveFile;
    bool m_batchPending = false;
    bool m_placed = false;  // placed beside the main window, or where the player left it last time
    TableSource m_source;
    TableModel* m_model = nullptr;
    TableFilter* m_filter = nullptr;
    QTableView* m_view = nullptr;
    QLineEdit* m_find = nullptr;
    QList<QComboBox*> m_filterBoxes;
    QLabel* m_count = nullptr;
    QComboBox* m_fieldBox = nullptr;
    QComboBox* m_operationBox = nullptr;
    QLineEdit* m_valueBox = nullptr;
    QLabel* m_batchNote = nullptr;  // the field's range and the number of rows chosen
    QCheckBox* m_chosenOnly = nullptr;
    QHash<int, int> m_rowOfEntry;
    bool m_restored = false;
    bool m_writing = false;  // our own write's footer report does not read the table again
};

}  // namespace widgets
