/*
 * Shows a table supplied by callbacks in a window with search, column filters, batch changes, and
 * CSV or JSON export and import. The view reads the source through TableModel and the sorting
 * TableFilter, and neither keeps a copy of the cells. setSource builds the models and widgets and
 * must come before present(). Batches and imports both pass through confirmAndWrite, which makes a
 * preview, asks, writes and then reloads. Entries are the lasting numbers of records, while rows
 * change with sorting and filtering, so selections are carried across a reload as entries.
 */
#include "widgets/table_window.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMap>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>
#include <QtMath>
#include <algorithm>

#include "gamefiles/output_file.h"
#include "gamefiles/settings_file.h"
#include "gamefiles/typed_numbers.h"
#include "widgets/escape_keys.h"
#include "widgets/leave.h"
#include "widgets/message.h"
#include "widgets/screen_area.h"

using namespace gamefiles;

namespace widgets {

namespace {
// The clear button's face, drawn here: Qt's own reads a picture file, and the first picture file a program
// reads looks through every image-format plugin, which costs more than building the whole table window.
QIcon clearIcon(qreal pixelRatio) {
    const int side = 16;
    // Rounded up to whole device pixels: 16 at a ratio of 1.25 gives 20. With the ratio set on the
    // pixmap, the drawing below still counts from 0 to 16.
    QPixmap pixmap(qCeil(side * pixelRatio), qCeil(side * pixelRatio));
    pixmap.setDevicePixelRatio(pixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x90, 0x90, 0x90));
    p.drawEllipse(QRectF(1.5, 1.5, side - 3, side - 3));
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5.5, 5.5), QPointF(side - 5.5, side - 5.5));
    p.drawLine(QPointF(side - 5.5, 5.5), QPointF(5.5, side - 5.5));
    return QIcon(pixmap);
}

// A button at the end of box that empties it, shown while the box holds text (as setClearButtonEnabled).
void addClearButton(QLineEdit* box) {
    auto* clear = new QAction(clearIcon(std::max<qreal>(1, box->devicePixelRatioF())), QString(), box);
    clear->setObjectName(box->objectName() + QStringLiteral("_지우기"));
    clear->setToolTip(QStringLiteral("지우기"));
    box->addAction(clear, QLineEdit::TrailingPosition);
    clear->setVisible(false);  // after it is added: the box shows every action as it takes it
    QObject::connect(clear, &QAction::triggered, box, [box] {
        box->clear();
        // QLineEdit::clear() emits textChanged but not textEdited, so listeners that follow the
        // player's own edits are told here.
        emit box->textEdited(QString());
    });
    QObject::connect(box, &QLineEdit::textChanged, clear,
                     [clear](const QString& text) { clear->setVisible(!text.isEmpty()); });
}

// A static inside a function is built at its first use, so the hook can be set at any point of the
// program's start.
TableFileHook& tableFileHook() {
    static TableFileHook hook;
    return hook;
}

// Kept outside the groups of the single windows, so all tables share the folder of the last export
// or import.
const QString kFolderKey = QStringLiteral("tableFolder");

// "장수 일람 — 3번 세이브": a window or dialog title followed by the slot of its save.
QString withSlot(const QString& title, int slot) {
    // A slot of 0 or less stands for no save and leaves the title as it is.
    return slot > 0 ? QStringLiteral("%1 — %2번 세이브").arg(title).arg(slot) : title;
}
}  // namespace

// While a hook is set it supplies the paths instead of the file dialogs; an empty one brings the
// dialogs back.
void setTableFileHook(TableFileHook hook) {
    tableFileHook() = std::move(hook);
}

TableModel::TableModel(const TableSource& source, QObject* parent)
    : QAbstractTableModel(parent), m_source(source) {}

// The table is flat, so a valid parent has no children. An empty rowCount callback, as
// detachSource() leaves it, counts as no rows.
int TableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !m_source.rowCount ? 0 : m_source.rowCount();
}

int TableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_source.columns.size());
}

// Every cell is fetched from the source when the view asks. Row and column are those of the
// source, as the filter has already mapped them.
QVariant TableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int row = index.row(), column = index.column();
    switch (role) {
        case Qt::DisplayRole:
            return m_source.text(row, column);
        case kValueRole:
            return m_source.value(row, column);
        case Qt::DecorationRole:
            return column == m_source.decorationColumn ? m_source.decoration(row) : QVariant();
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
    // value() yields an empty column for a section out of range, where indexing would fail.
    return m_source.columns.value(section).header;
}

// The model holds no data to replace; the empty reset makes the filter and the view ask for
// everything again. It also drops the selection, so callers note the chosen entries first.
void TableModel::reload() {
    beginResetModel();
    endResetModel();
}

TableFilter::TableFilter(const TableSource& source, QObject* parent)
    : QSortFilterProxyModel(parent), m_source(source), m_collator(QLocale(QLocale::Korean)) {
    // Digits inside a text compare as numbers, so a name ending in 2 comes before the same name
    // ending in 10.
    m_collator.setNumericMode(true);
}

// Blanks around the typed text are dropped; an empty name matches every row.
void TableFilter::setNameText(const QString& text) {
    m_name = text.trimmed();
    invalidateRowsFilter();
}

// An empty text removes the column's condition rather than asking for empty cells. The first item
// of each filter box relies on this.
void TableFilter::setColumnText(int column, const QString& text) {
    if (text.isEmpty())
        m_columnTexts.remove(column);
    else
        m_columnTexts.insert(column, text);
    invalidateRowsFilter();
}

// The indexes belong to the source model, so their rows go straight to the callbacks. Number
// columns compare by value and not by text, which would put 100 before 20.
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

// A row must meet all conditions: the name contains the typed text in either case, and each
// filtered column equals its chosen text exactly.
bool TableFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    if (!m_name.isEmpty() &&
        !m_source.text(sourceRow, m_source.nameColumn).contains(m_name, Qt::CaseInsensitive))
        return false;
    for (auto it = m_columnTexts.cbegin(); it != m_columnTexts.cend(); ++it)
        if (m_source.text(sourceRow, it.key()) != it.value()) return false;
    return true;
}

TableWindow::TableWindow(const QString& name, const QString& title, const QString& unit, QWidget* parent)
    : QWidget(parent, Qt::Window), m_name(name), m_title(title), m_unit(unit) {
    // Escape closes the window as its close box does, once an open list or a composition has taken its own.
    watchCompositions();
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] {
        if (!escapeTakenByListOrComposition()) close();
    });
    setObjectName(name);
    setWindowTitle(title);
    // Closing merely hides the window, so present() can show it again with its filters and widgets
    // as they were.
    setAttribute(Qt::WA_DeleteOnClose, false);
}

TableWindow::~TableWindow() {
    // Must come before the view is deleted, because remember() reads the column layout from it.
    if (isVisible()) remember();
    // The view goes first, while the source it reads through the models is still here: QWidget's own
    // destructor would delete it later, after this window's members, and it asks for headers as it hides.
    delete m_view;
    m_view = nullptr;
}

// Keeps the slot for the titles of later preview dialogs as well as for the window's own title.
void TableWindow::belongTo(int slot, const QString& saveFile) {
    m_slot = slot;
    m_saveFile = saveFile;
    setWindowTitle(withSlot(m_title, slot));
}

// Returns true when nothing pending holds the window back any more. leaveEntry gets two ways out:
// applying the batch, or discarding it by emptying the value box.
bool TableWindow::leave() {
    const auto apply = [this] {
        // A batch that would change nothing is left without a write; one that is refused or cancelled in its
        // preview stays on show.
        const std::optional<batch::Preview> preview = makeBatch();
        // makeBatch() has already told the player what is missing, so the window just stays.
        if (!preview) return false;
        if (preview->isEmpty() && preview->refusals.isEmpty()) return true;
        return confirmAndWrite([this] { return makeBatch(); }, true);
    };
    const bool left = leaveEntry(this, m_batchPending, apply, [this] { m_valueBox->clear(); });
    // Emptying the box from code emits no textEdited, the signal that keeps this flag, so it is
    // reset by hand.
    if (left) m_batchPending = false;
    return left;
}

// Returns false when the window has to stay open, and then brings it to the front so that the
// player sees what is still pending.
bool TableWindow::closeWithSave() {
    if (!isVisible()) return true;
    if (!leave()) {
        raise();
        activateWindow();
        return false;
    }
    // hide() and not close(), which would go through closeEvent() and ask leave() a second time.
    hide();
    return true;
}

void TableWindow::closeEvent(QCloseEvent* event) {
    // The close box leaves a pending batch the same way.
    if (!leave()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// Leaves the model with zero rows, so the view stops asking the callbacks for cells. The window's
// own reload() calls rowCount without a check, so a detached window needs a new source callback
// before it is reloaded.
void TableWindow::detachSource() {
    m_source.rowCount = nullptr;
    if (m_model) m_model->reload();
}

// Call once per window, since it creates the layout and all widgets. The source is stored before
// the models are made, because they are built on this member.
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
    // Comes after the object name is set, as the button derives its own name from it.
    addClearButton(m_find);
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
            // The item's data and not its label is the condition: the first item is labelled, but
            // its data is empty and so filters nothing.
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
    // Cells cannot be edited in place; values change through a batch or an import, where a preview
    // comes first.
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
        // The index counts rows as shown, so shownEntry() maps it back through the filter before
        // the entry is read.
        if (index.isValid()) emit entryChosen(shownEntry(index.row()));
    });
    layout->addWidget(m_view, 1);
    // Needs the view with its model already set: the edit bar connects to the view's selection
    // model, which setModel() replaces.
    buildEditBar(layout);
    // A starting size only; the first reload() may replace it with the remembered geometry.
    resize(900, 560);
}

void TableWindow::buildEditBar(QBoxLayout* layout) {
    auto* bar = new QHBoxLayout;
    bar->setSpacing(6);
    auto named = [this](QWidget* w, const char* suffix) {
        w->setObjectName(m_name + QLatin1Char('_') + QString::fromUtf8(suffix));
        return w;
    };
    bar->addWidget(new QLabel(QStringLiteral("고른 행의"), this));
    m_fieldBox = new QComboBox(this);
    named(m_fieldBox, "필드_콤보");
    // Both boxes are wide enough for their longest names, so the lists that drop down are not cut short.
    m_fieldBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_fieldBox->setMinimumContentsLength(7);
    // The column number travels as item data because box positions skip columns that cannot be
    // edited. If column 0 is fixed and column 1 editable, position 0 holds column 1.
    for (int c = 0; c < m_source.columns.size(); ++c)
        if (m_source.columns[c].editable) m_fieldBox->addItem(m_source.columns[c].header, c);
    bar->addWidget(m_fieldBox);
    m_operationBox = new QComboBox(this);
    named(m_operationBox, "연산_콤보");
    // The order of these names must match the values of batch::Operation, as makeBatch() casts the
    // box's position to it.
    m_operationBox->addItems(batch::operationNames());
    m_operationBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_operationBox->setMinimumContentsLength(6);
    bar->addWidget(m_operationBox);
    m_valueBox = new QLineEdit(this);
    named(m_valueBox, "값");
    m_valueBox->setPlaceholderText(QStringLiteral("값"));
    m_valueBox->setMaximumWidth(90);
    // textEdited fires for typing but not for changes made by code, so just the player's own input
    // makes a batch pending.
    connect(m_valueBox, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_batchPending = !text.trimmed().isEmpty(); });
    bar->addWidget(m_valueBox);
    auto* preview = new QPushButton(QStringLiteral("미리보기"), this);
    named(preview, "미리보기_버튼");
    connect(preview, &QPushButton::clicked, this, &TableWindow::previewClicked);
    bar->addWidget(preview);
    auto* apply = new QPushButton(QStringLiteral("적용"), this);
    named(apply, "적용_버튼");
    apply->setToolTip(QStringLiteral("바뀔 값을 보여 주고, 확인하면 한 번에 저장합니다."));
    connect(apply, &QPushButton::clicked, this, &TableWindow::applyClicked);
    bar->addWidget(apply);
    // What the batch works on: the chosen field's range and how many rows are chosen.
    m_batchNote = new QLabel(this);
    named(m_batchNote, "일괄_안내");
    bar->addWidget(m_batchNote);
    connect(m_fieldBox, &QComboBox::currentIndexChanged, this, &TableWindow::showBatchNote);
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TableWindow::showBatchNote);
    // A selection model clears itself on a model reset without emitting selectionChanged, so the
    // count of chosen rows would go stale without this.
    connect(m_filter, &QAbstractItemModel::modelReset, this, &TableWindow::showBatchNote);
    showBatchNote();
    bar->addStretch(1);
    layout->addLayout(bar);
    // The file buttons on a row of their own: beside the batch boxes they would make the window wider than
    // a small screen allows.
    bar = new QHBoxLayout;
    bar->setSpacing(6);
    bar->addStretch(1);
    m_chosenOnly = new QCheckBox(QStringLiteral("고른 행만"), this);
    named(m_chosenOnly, "고른행만_체크");
    bar->addWidget(m_chosenOnly);
    auto* exportButton = new QPushButton(QStringLiteral("내보내기"), this);
    named(exportButton, "내보내기_버튼");
    exportButton->setToolTip(QStringLiteral("표를 CSV나 JSON 파일로 씁니다."));
    connect(exportButton, &QPushButton::clicked, this, &TableWindow::exportClicked);
    bar->addWidget(exportButton);
    auto* importButton = new QPushButton(QStringLiteral("가져오기"), this);
    named(importButton, "가져오기_버튼");
    importButton->setToolTip(QStringLiteral("CSV나 JSON 파일의 값을 미리 보고, 확인하면 저장합니다."));
    connect(importButton, &QPushButton::clicked, this, &TableWindow::importClicked);
    bar->addWidget(importButton);
    layout->addLayout(bar);
}

void TableWindow::showBatchNote() {
    const int column = m_fieldBox->currentData().toInt();
    QString range;
    if (column >= 0 && column < m_source.columns.size()) {
        const batch::Column& field = m_source.columns[column];
        range =
            QStringLiteral("%1~%2").arg(QLocale::c().toString(field.min), QLocale::c().toString(field.max));
        // A field of 0 to 1000 in steps of 100 adds ", 100 단위"; a step of 1 or less goes without
        // saying.
        if (field.step > 1) range += QStringLiteral(", %1 단위").arg(field.step);
    }
    m_batchNote->setText(QStringLiteral("범위 %1 · 고른 행 %2%3")
                             .arg(range)
                             .arg(m_view->selectionModel()->selectedRows().size())
                             .arg(m_unit));
}

// The selection comes in the view's terms and in no fixed order. Mapping to source rows and
// sorting gives the table's own order, whatever column the view is sorted by: source rows 9, 2 and
// 5 become 2, 5, 9.
QList<int> TableWindow::chosenEntries() const {
    QList<int> sourceRows;
    for (const QModelIndex& index : m_view->selectionModel()->selectedRows())
        sourceRows << m_filter->mapToSource(index).row();
    std::sort(sourceRows.begin(), sourceRows.end());
    QList<int> entries;
    for (const int row : sourceRows) entries << m_source.entry(row);
    return entries;
}

// Uses the entry-to-row map that reload() fills, so it has to run after it. Entries that have left
// the table or are hidden by a filter are passed over.
void TableWindow::selectEntries(const QList<int>& entries) {
    QItemSelection selection;
    for (const int entry : entries) {
        const int row = m_rowOfEntry.value(entry, -1);
        if (row < 0) continue;
        const QModelIndex index = m_filter->mapFromSource(m_model->index(row, 0));
        if (index.isValid()) selection.select(index, index);
    }
    // Column 0 stands for each row and the Rows flag widens it to the whole row. One call with the
    // finished selection replaces the old one in a single step.
    m_view->selectionModel()->select(selection,
                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TableWindow::refreshAfterSave() {
    // During this window's own write the refresh is left out, because confirmAndWrite() reloads
    // and restores the selection itself once the write is over.
    if (m_writing || !isVisible()) return;
    // Taken first: the row map is still the one the selection belongs to, and the reload clears
    // the selection.
    const QList<int> chosen = chosenEntries();
    if (reread()) {
        reload();
        selectEntries(chosen);
    }
}

// An entry that has no row in the table, which a file can name, is shown by its bare number.
QString TableWindow::entryLabel(int entry) const {
    const int row = m_rowOfEntry.value(entry, -1);
    return row < 0 ? QString::number(entry)
                   : QStringLiteral("%1 %2").arg(entry).arg(m_source.text(row, m_source.nameColumn));
}

// Builds the batch from the chosen rows and the three boxes without writing anything. An empty
// result means that the player has already been shown the reason, so callers stop silently.
std::optional<batch::Preview> TableWindow::makeBatch() {
    const QList<int> chosen = chosenEntries();
    if (chosen.isEmpty()) {
        showInformation(this,
                        QStringLiteral("바꿀 행을 고르십시오 (Ctrl·Shift+클릭, 보이는 행 모두는 Ctrl+A)."));
        return std::nullopt;
    }
    const int column = m_fieldBox->currentData().toInt();
    const batch::Column& field = m_source.columns[column];
    double typed = 0;
    // The limit of a thousand million either way keeps the typed number well inside what the
    // integer arithmetic below can hold.
    if (!parseTypedNumber(m_valueBox->text(), &typed) || typed < -1e9 || typed > 1e9) {
        showError(this, QStringLiteral("값 \"%1\"은(는) 숫자가 아닙니다.").arg(m_valueBox->text().trimmed()));
        return std::nullopt;
    }
    // The field stores value / step: the typed value is taken in whole steps, as the panels round it.
    const qint64 step = qMax(1, field.step);
    // With a step of 100, a typed 260 becomes 2.6, rounds to 3 and gives 300. The step was raised
    // to at least 1, so a field without one does not divide by zero.
    const qint64 value = roundHalfEven(typed / double(step)) * step;
    return batch::previewBatch(entries(), chosen, column, batch::Operation(m_operationBox->currentIndex()),
                               value);
}

void TableWindow::previewClicked() {
    const std::optional<batch::Preview> preview = makeBatch();
    if (preview) showPreview(*preview, false, {});
}

// The batch stays pending after a refusal, a cancel or a failed write, so closing the window will
// still ask about it.
void TableWindow::applyClicked() {
    if (confirmAndWrite([this] { return makeBatch(); }, true)) m_batchPending = false;
}

// Takes a function instead of a finished preview because the preview may have to be made twice.
// Returns true only after a successful write; every other way out, even one with nothing to
// change, returns false.
bool TableWindow::confirmAndWrite(const std::function<std::optional<batch::Preview>()>& remake,
                                  bool allowRefusals) {
    std::optional<batch::Preview> preview = remake();
    if (!preview) return false;
    auto changedEntries = [](const batch::Preview& p) {
        QList<int> entries;
        // An entry with several changed columns is listed once.
        for (const batch::Change& change : p.changes)
            if (!entries.contains(change.entry)) entries << change.entry;
        return entries;
    };
    if (!preview->isEmpty()) {
        // Edits on show in the panel are saved or discarded first; a save there changes what is compared.
        if (!leavePanelFor(changedEntries(*preview))) return false;
        preview = remake();
        if (!preview) return false;
    }
    // Tested on the remade preview: saving the panel may have brought the records to the wanted
    // values already.
    if (preview->isEmpty()) {
        // With refusals or kept cells there is something to explain, so the list is shown instead
        // of the short message.
        if (preview->refusals.isEmpty() && preview->kept.isEmpty())
            showInformation(this, QStringLiteral("바뀐 값이 없습니다. 저장하지 않았습니다."));
        else
            showPreview(*preview, false, QStringLiteral("바꿀 값이 없습니다. 저장하지 않았습니다."));
        return false;
    }
    // An import is all or nothing: one refused row stops the whole file. A batch allows refusals
    // and goes on with the rest.
    if (!allowRefusals && !preview->refusals.isEmpty()) {
        showPreview(
            *preview, false,
            QStringLiteral("받아들일 수 없는 행이 있어 아무것도 저장하지 않습니다. 파일을 고친 뒤 다시 "
                           "가져오십시오."));
        return false;
    }
    // A batch writes the rows it may change; the refused ones it skips are counted before the question.
    const QString skipped = preview->refusals.isEmpty()
                                ? QString()
                                : QStringLiteral("적용하면 거부된 %1건은 건너뛰고 나머지를 저장합니다.")
                                      .arg(preview->refusals.size());
    if (!showPreview(*preview, true, skipped)) return false;
    // Noted before the write, as the reload afterwards clears the selection.
    const QList<int> chosen = chosenEntries();
    QString error;
    // Keeps refreshAfterSave() from rereading the table while this write is still under way.
    m_writing = true;
    gamefiles::recordio::WriteFailure failure = gamefiles::recordio::WriteFailure::None;
    const bool written = write(*preview, &error, &failure);
    m_writing = false;
    if (!written) {
        // Nothing was written. When the game changed a record since the table was read, 다시 읽기 shows the
        // table as the file holds it now (the chosen rows and the batch stay, to be previewed again).
        if (failure != gamefiles::recordio::WriteFailure::Changed) {
            showError(this, error);
        } else if (askFileChanged(this, error) == ChangedAnswer::Reload && reread()) {
            reload();
            selectEntries(chosen);
        }
        // False even after a reload: the batch has not been applied, so applyClicked() leaves it
        // pending.
        return false;
    }
    reload();
    selectEntries(chosen);
    return true;
}

// Returns true only if applying was offered and accepted. Without the offer there is one closing
// button, and the dialog merely informs.
bool TableWindow::showPreview(const batch::Preview& preview, bool offerApply, const QString& note) {
    QDialog dialog(this);
    dialog.setObjectName(m_name + QStringLiteral("_미리보기_창"));
    dialog.setWindowTitle(withSlot(QStringLiteral("미리보기"), m_slot));
    auto* layout = new QVBoxLayout(&dialog);
    auto* summary = new QLabel(&dialog);
    summary->setObjectName(m_name + QStringLiteral("_미리보기_요약"));
    QString text =
        QStringLiteral("바뀔 값 %1개, 거부 %2건").arg(preview.changes.size()).arg(preview.refusals.size());
    if (!preview.kept.isEmpty()) text += QStringLiteral(", 바꾸지 않는 칸 %1개").arg(preview.kept.size());
    if (!note.isEmpty()) text += u'\n' + note;
    summary->setText(text);
    summary->setWordWrap(true);
    layout->addWidget(summary);
    auto* list = new QListWidget(&dialog);
    list->setObjectName(m_name + QStringLiteral("_미리보기_목록"));
    for (const batch::Change& change : preview.changes)
        list->addItem(QStringLiteral("%1 · %2: %3 → %4")
                          .arg(entryLabel(change.entry), m_source.columns.value(change.column).header)
                          .arg(change.oldValue)
                          .arg(change.newValue));
    for (const batch::Refusal& refusal : preview.refusals) {
        QString line = QStringLiteral("거부 · ");
        // Line and entry are added only where they are known: a line above 0, an entry of 0 or
        // more.
        if (refusal.line > 0) line += QStringLiteral("%1번째 줄 · ").arg(refusal.line);
        if (refusal.entry >= 0) line += entryLabel(refusal.entry) + QStringLiteral(" · ");
        // Giving the list as parent also appends the item to it.
        auto* item = new QListWidgetItem(line + refusal.reason, list);
        item->setForeground(QColor(170, 30, 30));
    }
    addKeptCells(list, preview);
    layout->addWidget(list, 1);
    auto* buttons = new QDialogButtonBox(&dialog);
    if (offerApply) {
        QPushButton* apply = buttons->addButton(QStringLiteral("적용"), QDialogButtonBox::AcceptRole);
        apply->setObjectName(m_name + QStringLiteral("_확인_버튼"));
        QPushButton* cancel = buttons->addButton(QStringLiteral("취소"), QDialogButtonBox::RejectRole);
        cancel->setObjectName(m_name + QStringLiteral("_취소_버튼"));
        // Enter presses the default button, so a hasty key cancels and does not write.
        cancel->setDefault(true);
    } else {
        QPushButton* close = buttons->addButton(QStringLiteral("닫기"), QDialogButtonBox::RejectRole);
        close->setObjectName(m_name + QStringLiteral("_닫기_버튼"));
    }
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.resize(520, 420);
    return dialog.exec() == QDialog::Accepted && offerApply;
}

// These cells are listed in grey, apart from the red refusals: the file's text is shown next to
// the value that stays in the table.
void TableWindow::addKeptCells(QListWidget* list, const batch::Preview& preview) const {
    for (const batch::KeptCell& kept : preview.kept) {
        auto* item =
            new QListWidgetItem(QStringLiteral("바꾸지 않는 칸 · %1번째 줄 · %2 · %3: \"%4\" (그대로 \"%5\")")
                                    .arg(kept.line)
                                    .arg(entryLabel(kept.entry), m_source.columns.value(kept.column).header,
                                         kept.text, kept.shown),
                                list);
        item->setForeground(QColor(110, 110, 110));
    }
}

// Tries the remembered folder, then the documents folder, then the home folder. The first two are
// tested for existence, since a remembered folder may have been removed since.
QString TableWindow::fileFolder() const {
    QSettings settings(settingsfile::optionsPath(), QSettings::IniFormat);
    const QString folder = settings.value(kFolderKey).toString();
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) return folder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void TableWindow::exportClicked() {
    const QList<int> chosen = m_chosenOnly->isChecked() ? chosenEntries() : QList<int>();
    // An empty list means the whole table further down, so ticking the box with no row chosen has
    // to stop here; otherwise everything would be exported.
    if (m_chosenOnly->isChecked() && chosen.isEmpty()) {
        showInformation(this, QStringLiteral("내보낼 행을 고르십시오."));
        return;
    }
    QString path;
    const QString csvFilter = QStringLiteral("CSV 파일 (*.csv)"),
                  jsonFilter = QStringLiteral("JSON 파일 (*.json)");
    if (tableFileHook()) {
        path = tableFileHook()(true, fileFolder());
    } else {
        // The dialog writes the filter picked by the player back into this variable, which decides
        // the suffix below.
        QString filter = csvFilter;
        path = QFileDialog::getSaveFileName(this, QStringLiteral("내보내기"),
                                            QDir(fileFolder()).filePath(m_name + QStringLiteral(".csv")),
                                            csvFilter + QStringLiteral(";;") + jsonFilter, &filter);
        // A name typed without a suffix takes the one of the chosen filter.
        if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
            path += filter == jsonFilter ? QStringLiteral(".json") : QStringLiteral(".csv");
    }
    if (path.isEmpty()) return;
    // The suffix of the final path decides, in upper or lower case; one other than json, such as
    // txt, gives CSV.
    const tablefile::Format format =
        QFileInfo(path).suffix().compare(QStringLiteral("json"), Qt::CaseInsensitive) == 0
            ? tablefile::Format::Json
            : tablefile::Format::Csv;
    const QByteArray bytes = exportFile(format, chosen);
    QString error;
    if (!outputfile::writeOutputFile(path, bytes, gameFolder(), &error)) {
        showError(this, error);
        return;
    }
    // Reached only after a successful write, so a folder that refused the file is not remembered.
    QSettings(settingsfile::optionsPath(), QSettings::IniFormat)
        .setValue(kFolderKey, QFileInfo(path).absolutePath());
    // Without a choice the count is that of the model and not of the filter, so rows hidden by a
    // filter are included.
    const int rows = chosen.isEmpty() ? m_model->rowCount() : int(chosen.size());
    showInformation(this,
                    QStringLiteral("%1개 행을 %2에 썼습니다.").arg(rows).arg(QDir::toNativeSeparators(path)));
}

void TableWindow::importClicked() {
    QString path;
    if (tableFileHook())
        path = tableFileHook()(false, fileFolder());
    else
        path = QFileDialog::getOpenFileName(
            this, QStringLiteral("가져오기"), fileFolder(),
            QStringLiteral("표 파일 (*.csv *.json *.CSV *.JSON);;모든 파일 (*)"));
    if (path.isEmpty()) return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        showError(this, QStringLiteral("%1 파일을 읽을 수 없습니다.\n%2")
                            .arg(QDir::toNativeSeparators(path), file.errorString()));
        return;
    }
    // Read once and closed before the preview. The lambda below keeps its own copy of the bytes,
    // so a preview made again works on the same content even if the file changes meanwhile.
    const QByteArray bytes = file.readAll();
    file.close();
    QSettings(settingsfile::optionsPath(), QSettings::IniFormat)
        .setValue(kFolderKey, QFileInfo(path).absolutePath());
    confirmAndWrite([this, bytes]() -> std::optional<batch::Preview> { return previewFile(bytes); }, false);
}

void TableWindow::present() {
    // Comes before the placing: the first reload() calls restore(), which sets m_placed when a
    // remembered geometry could be applied.
    reload();
    if (!m_placed && parentWidget()) {
        // The first time: beside the main window when the screen has room, else over it; always on the
        // screen, and above the main window (the window belongs to it).
        m_placed = true;
        const QWidget* owner = parentWidget()->window();
        // The window has not been shown yet, so its frame is allowed for with a fixed margin: 900
        // x 560 counts as 916 x 600.
        const QSize frame = size() + QSize(16, 40);
        const QRect placed = placeBeside(owner->frameGeometry(), frame, availableScreenArea(owner));
        move(placed.topLeft());
    }
    show();
    raise();
    activateWindow();
}

// Brings everything derived from the source up to date: the model, the entry-to-row map, the
// filter boxes and the count. It does not read the file again; where that is needed, reread()
// comes first.
void TableWindow::reload() {
    m_model->reload();
    m_rowOfEntry.clear();
    const int rowCount = m_source.rowCount();
    for (int r = 0; r < rowCount; ++r) m_rowOfEntry.insert(m_source.entry(r), r);
    for (int i = 0; i < m_filterBoxes.size(); ++i) {
        QComboBox* box = m_filterBoxes[i];
        const int column = m_source.filterColumns[i];
        // Noted by its text before the box is emptied, because its position may differ in the new
        // list.
        const QString chosen = box->currentData().toString();
        // The texts of the column in the order of their numbers (force codes, city numbers).
        QMap<int, QString> texts;
        const int rows = m_source.rowCount();
        // The map sorts by number and keeps one text per number. Different numbers may still share
        // a text, which the list of seen texts below reduces to one item.
        for (int r = 0; r < rows; ++r) texts.insert(m_source.value(r, column), m_source.text(r, column));
        // Without the blocker, clearing and refilling would fire currentIndexChanged and filter
        // the table at each step. The filter is therefore set by hand once the box is complete.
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
        // A choice that no longer occurs in the column falls back to the first item, which shows
        // all rows.
        box->setCurrentIndex(keep < 0 ? 0 : keep);
        m_filter->setColumnText(column, box->currentData().toString());
    }
    // Done at the first reload because the widths need rows to measure. The remembered layout
    // comes second, so it wins over the measured widths.
    if (!m_restored) {
        m_restored = true;
        sizeColumns();
        restore();
    }
    showCount();
}

void TableWindow::sizeColumns() {
    // Each column as wide as its longest text: measured once per column rather than for every cell, which
    // is what QTableView::resizeColumnsToContents would do for all rows of a big table.
    const QFontMetrics cellMetrics(m_view->font());
    QHeaderView* header = m_view->horizontalHeader();
    const QFontMetrics headerMetrics(header->font());
    const int rows = m_source.rowCount();
    for (int c = 0; c < m_source.columns.size(); ++c) {
        QString longest;
        for (int r = 0; r < rows; ++r) {
            const QString text = m_source.text(r, c);
            // Compares the number of characters, so the costly measuring of pixels happens once
            // for each column.
            if (text.size() > longest.size()) longest = text;
        }
        // Texts of one length differ little in width; a wide letter is covered by the margin.
        int width = cellMetrics.horizontalAdvance(longest + QStringLiteral("  ")) + 8;
        // The icon takes room beside the text that the measured text does not cover.
        if (c == m_source.decorationColumn) width += m_view->iconSize().width() + 4;
        // Room for the sort mark beside the header's name.
        width = qMax(width, headerMetrics.horizontalAdvance(m_source.columns[c].header) + 30);
        header->resizeSection(c, width);
    }
}

int TableWindow::shownRows() const {
    return m_filter->rowCount();
}

// row counts the rows as shown and must lie below shownRows().
int TableWindow::shownEntry(int row) const {
    return m_source.entry(m_filter->mapToSource(m_filter->index(row, 0)).row());
}

void TableWindow::showCount() {
    m_count->setText(
        QStringLiteral("%1 / %2 %3").arg(m_filter->rowCount()).arg(m_model->rowCount()).arg(m_unit));
}

void TableWindow::hideEvent(QHideEvent* event) {
    // A spontaneous hide comes from the window system, as when the window is minimised, and is not
    // the moment to store the layout.
    if (!event->spontaneous()) remember();
    QWidget::hideEvent(event);
}

// Stores position, size and column layout in a group named after the window, so each table keeps
// its own. The view must still exist.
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
    // If the stored geometry cannot be applied, m_placed stays false and present() places the
    // window beside its owner.
    if (!geometry.isEmpty()) m_placed = restoreGeometry(geometry);
    const QByteArray columns = settings.value(QStringLiteral("columns")).toByteArray();
    if (!columns.isEmpty()) m_view->horizontalHeader()->restoreState(columns);
}

}  // namespace widgets
