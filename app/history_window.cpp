/*
 * Shows the saves of a game folder as a two-level tree, a save over the records it changed, and
 * undoes the one the player picks. fill() gives the nested model a newly read History, and
 * updateButtons() then sets the undo button and the reason label from the chosen save.
 * undoSelected() hands that save to askAndUndo(), which the main window also calls for the latest
 * save; afterwards the tree is filled again, and undone() is emitted if the undo went through.
 * showDifferences() stands apart and serves the backup dialog.
 */
#include "app/history_window.h"

#include <QAbstractItemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "widgets/message.h"

using namespace widgets;

namespace app {

// The rows of a history, each save's text and records decoded only when the view asks for them (the rows on
// show). A top row's internal id is 0; a record's is its save's row + 1.
class HistoryWindow::Model : public QAbstractItemModel {
public:
    using QAbstractItemModel::QAbstractItemModel;

    const history::History& history() const { return m_history; }
    void reset(history::History history) {
        beginResetModel();
        m_history = std::move(history);
        endResetModel();
    }
    // The save row an index belongs to; -1 for none (the empty list's line).
    qsizetype saveOf(const QModelIndex& index) const {
        // The line shown for an empty history is a valid index with row 0 and id 0, so without the
        // second test it would pass for the first save.
        if (!index.isValid() || m_history.isEmpty()) return -1;
        // The save in row 2 has id 0 and gives its own row; each of its records has id 3 and gives
        // 3 - 1 = 2.
        return index.internalId() == 0 ? index.row() : qsizetype(index.internalId() - 1);
    }

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override {
        if (column != 0 || row < 0 || row >= rowCount(parent)) return QModelIndex();
        return createIndex(row, column, parent.isValid() ? quintptr(parent.row() + 1) : quintptr(0));
    }
    QModelIndex parent(const QModelIndex& child) const override {
        if (!child.isValid() || child.internalId() == 0) return QModelIndex();
        // Must rebuild the very index that index() made for the save: same row, column 0, id 0.
        return createIndex(int(child.internalId() - 1), 0, quintptr(0));
    }
    // A save with one record has no children; two records give two. An empty history still has one
    // top row, for its message. hasChildren() has to keep the same more-than-one rule, or the view
    // would offer to open a row with nothing below it.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        if (!parent.isValid()) return m_history.isEmpty() ? 1 : int(m_history.size());
        if (parent.internalId() != 0 || m_history.isEmpty()) return 0;
        const auto& records = m_history.row(parent.row()).records;
        return records.size() > 1 ? int(records.size()) : 0;
    }
    // Asked for every row when the view lays itself out: answered without decoding the row.
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override {
        if (!parent.isValid()) return true;
        return parent.internalId() == 0 && !m_history.isEmpty() && m_history.recordCount(parent.row()) > 1;
    }
    int columnCount(const QModelIndex& = QModelIndex()) const override { return 1; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return QVariant();
        if (m_history.isEmpty())
            return role == Qt::DisplayRole ? QVariant(QStringLiteral("저장 기록이 없습니다.")) : QVariant();
        const qsizetype save = saveOf(index);
        if (role == Qt::ToolTipRole && index.internalId() == 0) {
            const QString& refusal = m_history.listed(save).refusal;
            return refusal.isEmpty() ? QVariant() : QVariant(refusal);
        }
        // Turns away fonts, colours and other roles before row() is called, so that they do not
        // cause a decode.
        if (role != Qt::DisplayRole) return QVariant();
        const history::SaveRow& row = m_history.row(save);
        return index.internalId() == 0 ? row.text() : history::recordLine(row.records[index.row()]);
    }

private:
    history::History m_history;
};

HistoryWindow::HistoryWindow(const QString& gameFolder, std::function<bool()> mayWrite, QWidget* parent)
    : QDialog(parent), m_gameFolder(gameFolder), m_mayWrite(std::move(mayWrite)) {
    setObjectName(QStringLiteral("저장기록창"));
    setWindowTitle(QStringLiteral("저장 기록"));
    resize(720, 460);
    auto* layout = new QVBoxLayout(this);
    m_model = new Model(this);
    m_저장기록_목록 = new QTreeView(this);
    m_저장기록_목록->setObjectName(QStringLiteral("저장기록_목록"));
    m_저장기록_목록->setModel(m_model);
    m_저장기록_목록->setHeaderHidden(true);
    // Lets the view measure one row for all; otherwise it would ask each row it lays out for its
    // text, and so decode it.
    m_저장기록_목록->setUniformRowHeights(true);
    m_저장기록_목록->header()->setStretchLastSection(true);
    layout->addWidget(m_저장기록_목록);
    m_이유_라벨 = new QLabel(this);
    m_이유_라벨->setObjectName(QStringLiteral("저장기록이유_라벨"));
    m_이유_라벨->setWordWrap(true);
    layout->addWidget(m_이유_라벨);
    auto* keeping = new QLabel(history::keepingText(), this);
    keeping->setObjectName(QStringLiteral("저장기록한도_라벨"));
    keeping->setWordWrap(true);
    keeping->setStyleSheet(QStringLiteral("color: #6b5a3a;"));
    layout->addWidget(keeping);
    auto* buttons = new QHBoxLayout;
    m_되돌리기_버튼 = new QPushButton(QStringLiteral("이 저장 되돌리기"), this);
    m_되돌리기_버튼->setObjectName(QStringLiteral("저장되돌리기_버튼"));
    auto* close = new QPushButton(QStringLiteral("닫기"), this);
    close->setObjectName(QStringLiteral("닫기_버튼"));
    buttons->addStretch();
    buttons->addWidget(m_되돌리기_버튼);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    // The selection model comes into being with setModel(), so this connection has to follow it.
    connect(m_저장기록_목록->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &HistoryWindow::updateButtons);
    connect(m_되돌리기_버튼, &QPushButton::clicked, this, &HistoryWindow::undoSelected);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    fill();
}

const history::History& HistoryWindow::history() const {
    return m_model->history();
}

void HistoryWindow::fill() {
    m_model->reset(history::History(m_gameFolder));
    // Needed because a model reset clears the selection without emitting selectionChanged.
    updateButtons();
}

// A selected record counts as its save; no selection and the empty list's line both give -1.
int HistoryWindow::chosenRow() const {
    const QModelIndexList chosen = m_저장기록_목록->selectionModel()->selectedIndexes();
    return chosen.isEmpty() ? -1 : int(m_model->saveOf(chosen.first()));
}

void HistoryWindow::updateButtons() {
    const int row = chosenRow();
    const QString refusal = row >= 0 ? history().listed(row).refusal : QString();
    m_되돌리기_버튼->setEnabled(row >= 0 && refusal.isEmpty());
    m_이유_라벨->setText(refusal.isEmpty() ? QString() : QStringLiteral("되돌릴 수 없습니다: ") + refusal);
}

void HistoryWindow::undoSelected() {
    const int row = chosenRow();
    if (row < 0) return;
    // Copied because fill() below replaces the history it comes from, and the file name is used
    // after that.
    const history::SaveRow chosen = history().row(row);
    const bool done =
        askAndUndo(this, m_gameFolder, chosen, QStringLiteral("이 저장을 되돌릴까요?"), m_mayWrite);
    // Runs even when nothing was undone: the main window's mayWrite leaves the open panel through
    // its save question, which may itself have added a save.
    fill();
    if (done) emit undone(chosen.fileName);
}

bool askAndUndo(QWidget* parent, const QString& gameFolder, const history::SaveRow& row,
                const QString& question, const std::function<bool()>& mayWrite) {
    if (row.id.isEmpty()) {
        showError(parent, QStringLiteral("되돌릴 저장이 없습니다."));
        return false;
    }
    if (!row.refusal.isEmpty()) {
        showError(parent, QStringLiteral("되돌릴 수 없습니다: %1\n%2").arg(row.text(), row.refusal));
        return false;
    }
    // The question comes before mayWrite, so a no leaves the open panel untouched. An empty
    // mayWrite counts as consent.
    if (!askYesNo(parent, question + u'\n' + row.text())) return false;
    if (mayWrite && !mayWrite()) return false;
    QString done, error;
    // The save is named by id, not by row, so one added during mayWrite cannot shift the target.
    if (!history::undoSave(gameFolder, row.id, &done, &error)) {
        showError(parent, error);
        return false;
    }
    return true;
}

void showDifferences(QWidget* parent, const QString& title,
                     const QList<history::FileDifference>& differences) {
    // Lives on the stack and takes its children with it; exec() at the end holds the function
    // until the window is closed.
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("변경내용창"));
    dialog.setWindowTitle(title);
    dialog.resize(720, 420);
    auto* layout = new QVBoxLayout(&dialog);
    auto* text = new QPlainTextEdit(&dialog);
    text->setObjectName(QStringLiteral("변경내용_목록"));
    text->setReadOnly(true);
    const QStringList lines = history::differenceLines(differences);
    text->setPlainText(lines.isEmpty() ? QStringLiteral("다른 점이 없습니다.") : lines.join(u'\n'));
    layout->addWidget(text);
    auto* close = new QPushButton(QStringLiteral("닫기"), &dialog);
    close->setObjectName(QStringLiteral("닫기_버튼"));
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignRight);
    dialog.exec();
}

}  // namespace app
