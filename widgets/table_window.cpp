#include "widgets/table_window.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMap>
#include <QSettings>
#include <QTableView>
#include <QVBoxLayout>

#include "gamefiles/settings_file.h"

TableModel::TableModel(const TableSource& source, QObject* parent)
    : QAbstractTableModel(parent), m_source(source) {}

int TableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !m_source.rowCount ? 0 : m_source.rowCount();
}

int TableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_source.columns.size());
}

QVariant TableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int row = index.row(), column = index.column();
    switch (role) {
        case Qt::DisplayRole:
            return m_source.text(row, column);
        case kValueRole:
            return m_source.value(row, column);
        case Qt::TextAlignmentRole:
            // Numbers line up by their last digit.
            return m_source.columns[column].number ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                   : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        default:
            return {};
    }
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return m_source.columns.value(section).header;
}

void TableModel::reload() {
    beginResetModel();
    endResetModel();
}

TableFilter::TableFilter(const TableSource& source, QObject* parent)
    : QSortFilterProxyModel(parent), m_source(source), m_collator(QLocale(QLocale::Korean)) {
    m_collator.setNumericMode(true);
}

void TableFilter::setNameText(const QString& text) {
    m_name = text.trimmed();
    invalidateRowsFilter();
}

void TableFilter::setColumnText(int column, const QString& text) {
    if (text.isEmpty())
        m_columnTexts.remove(column);
    else
        m_columnTexts.insert(column, text);
    invalidateRowsFilter();
}

bool TableFilter::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const int column = left.column();
    if (m_source.columns[column].number) {
        const int a = m_source.value(left.row(), column), b = m_source.value(right.row(), column);
        if (a != b) return a < b;
    } else {
        const int order =
            m_collator.compare(m_source.text(left.row(), column), m_source.text(right.row(), column));
        if (order != 0) return order < 0;
    }
    // Equal cells keep the table's order, so a sort never shuffles officers of the same value.
    return left.row() < right.row();
}

bool TableFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    if (!m_name.isEmpty() &&
        !m_source.text(sourceRow, m_source.nameColumn).contains(m_name, Qt::CaseInsensitive))
        return false;
    for (auto it = m_columnTexts.cbegin(); it != m_columnTexts.cend(); ++it)
        if (m_source.text(sourceRow, it.key()) != it.value()) return false;
    return true;
}

TableWindow::TableWindow(const QString& name, const QString& title, const QString& unit, QWidget* parent)
    : QWidget(parent, Qt::Window), m_name(name), m_unit(unit) {
    setObjectName(name);
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose, false);
}

TableWindow::~TableWindow() {
    if (isVisible()) remember();
}

void TableWindow::setSource(TableSource source) {
    m_source = std::move(source);
    m_model = new TableModel(m_source, this);
    m_filter = new TableFilter(m_source, this);
    m_filter->setSourceModel(m_model);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);
    auto* bar = new QHBoxLayout;
    bar->setSpacing(6);
    bar->addWidget(new QLabel(QStringLiteral("찾기"), this));
    m_find = new QLineEdit(this);
    m_find->setObjectName(m_name + QStringLiteral("_찾기"));
    m_find->setPlaceholderText(QStringLiteral("이름"));
    m_find->setClearButtonEnabled(true);
    m_find->setMinimumWidth(120);
    bar->addWidget(m_find);
    connect(m_find, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_filter->setNameText(text);
        showCount();
    });
    for (int column : m_source.filterColumns) {
        const QString header = m_source.columns[column].header;
        bar->addSpacing(8);
        bar->addWidget(new QLabel(header, this));
        auto* box = new QComboBox(this);
        box->setObjectName(m_name + QLatin1Char('_') + header);
        // Wide enough for the longest city or status name before the rows are known.
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(6);
        box->setMaxVisibleItems(20);
        connect(box, &QComboBox::currentIndexChanged, this, [this, box, column] {
            m_filter->setColumnText(column, box->currentData().toString());
            showCount();
        });
        bar->addWidget(box);
        m_filterBoxes << box;
    }
    bar->addStretch(1);
    m_count = new QLabel(this);
    m_count->setObjectName(m_name + QStringLiteral("_수"));
    bar->addWidget(m_count);
    layout->addLayout(bar);

    m_view = new QTableView(this);
    m_view->setObjectName(m_name + QStringLiteral("_표"));
    m_view->setModel(m_filter);
    m_view->setSortingEnabled(true);
    m_view->sortByColumn(0, Qt::AscendingOrder);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setAlternatingRowColors(true);
    m_view->setWordWrap(false);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    m_view->horizontalHeader()->setSectionsMovable(true);
    m_view->horizontalHeader()->setHighlightSections(false);
    m_view->horizontalHeader()->setMinimumSectionSize(36);
    m_view->horizontalHeader()->setStretchLastSection(true);
    connect(m_view, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) emit entryChosen(shownEntry(index.row()));
    });
    layout->addWidget(m_view, 1);
    resize(900, 560);
}

void TableWindow::present() {
    reload();
    show();
    raise();
    activateWindow();
}

void TableWindow::reload() {
    m_model->reload();
    for (int i = 0; i < m_filterBoxes.size(); ++i) {
        QComboBox* box = m_filterBoxes[i];
        const int column = m_source.filterColumns[i];
        const QString chosen = box->currentData().toString();
        // The texts of the column in the order of their numbers (force codes, city numbers).
        QMap<int, QString> texts;
        const int rows = m_source.rowCount();
        for (int r = 0; r < rows; ++r) texts.insert(m_source.value(r, column), m_source.text(r, column));
        const QSignalBlocker blocker(box);
        box->clear();
        box->addItem(QStringLiteral("전체"), QString());
        QStringList seen;
        for (const QString& text : std::as_const(texts))
            if (!seen.contains(text)) {
                seen << text;
                box->addItem(text, text);
            }
        const int keep = box->findData(chosen);
        box->setCurrentIndex(keep < 0 ? 0 : keep);
        m_filter->setColumnText(column, box->currentData().toString());
    }
    if (!m_restored) {
        m_restored = true;
        m_view->resizeColumnsToContents();
        // Room for the sort mark beside a header's name.
        QHeaderView* header = m_view->horizontalHeader();
        for (int c = 0; c < header->count(); ++c) header->resizeSection(c, header->sectionSize(c) + 14);
        restore();
    }
    showCount();
}

int TableWindow::shownRows() const {
    return m_filter->rowCount();
}

int TableWindow::shownEntry(int row) const {
    return m_source.entry(m_filter->mapToSource(m_filter->index(row, 0)).row());
}

void TableWindow::showCount() {
    m_count->setText(
        QStringLiteral("%1 / %2 %3").arg(m_filter->rowCount()).arg(m_model->rowCount()).arg(m_unit));
}

void TableWindow::hideEvent(QHideEvent* event) {
    if (!event->spontaneous()) remember();
    QWidget::hideEvent(event);
}

void TableWindow::remember() const {
    QSettings settings(settingsfile::optionsPath(), QSettings::IniFormat);
    settings.beginGroup(m_name);
    settings.setValue(QStringLiteral("geometry"), saveGeometry());
    settings.setValue(QStringLiteral("columns"), m_view->horizontalHeader()->saveState());
}

void TableWindow::restore() {
    QSettings settings(settingsfile::optionsPath(), QSettings::IniFormat);
    settings.beginGroup(m_name);
    const QByteArray geometry = settings.value(QStringLiteral("geometry")).toByteArray();
    if (!geometry.isEmpty()) restoreGeometry(geometry);
    const QByteArray columns = settings.value(QStringLiteral("columns")).toByteArray();
    if (!columns.isEmpty()) m_view->horizontalHeader()->restoreState(columns);
}
