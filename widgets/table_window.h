#pragma once
// A window with all entries of a table side by side (every officer, every city): a table view over a model
// that reads the core table in place, sorted by any header (numbers as numbers, texts in Korean order), a
// find box that keeps the rows whose name holds the typed text, filter lists by column and a count of the
// rows shown. A double-click on a row hands its entry to the panel. Size and column layout are remembered in
// the editor's options file under the window's name.

#include <QAbstractTableModel>
#include <QCollator>
#include <QList>
#include <QSortFilterProxyModel>
#include <QString>
#include <QWidget>
#include <functional>

#include "gamefiles/batch_edit.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;

// How a table window reads the core table: rows by index, cells by column.
struct TableSource {
    QList<batch::Column> columns;
    int nameColumn = 1;        // what the find box searches
    QList<int> filterColumns;  // a filter list for each, by the texts of the column
    std::function<int()> rowCount;
    std::function<int(int row)> entry;  // officer or city number
    std::function<int(int row, int column)> value;
    std::function<QString(int row, int column)> text;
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

signals:
    void entryChosen(int entry);

protected:
    // Called once by the window of a table, before anything is shown.
    void setSource(TableSource source);
    // The table was read again: the view, the filter lists and the count follow.
    void reload();
    // The table was read again for the player: reloaded and brought to the front.
    void present();
    void hideEvent(QHideEvent* event) override;

private:
    void showCount();
    void remember() const;
    void restore();

    QString m_name;
    QString m_unit;
    TableSource m_source;
    TableModel* m_model = nullptr;
    TableFilter* m_filter = nullptr;
    QTableView* m_view = nullptr;
    QLineEdit* m_find = nullptr;
    QList<QComboBox*> m_filterBoxes;
    QLabel* m_count = nullptr;
    bool m_restored = false;
};
