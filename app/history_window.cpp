#include "app/history_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "widgets/message.h"

using namespace widgets;

namespace app {

HistoryWindow::HistoryWindow(const QString& gameFolder, std::function<bool()> mayWrite, QWidget* parent)
    : QDialog(parent), m_gameFolder(gameFolder), m_mayWrite(std::move(mayWrite)) {
    setObjectName(QStringLiteral("저장기록창"));
    setWindowTitle(QStringLiteral("저장 기록"));
    resize(720, 460);
    auto* layout = new QVBoxLayout(this);
    m_저장기록_목록 = new QTreeWidget(this);
    m_저장기록_목록->setObjectName(QStringLiteral("저장기록_목록"));
    m_저장기록_목록->setHeaderHidden(true);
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
    connect(m_저장기록_목록, &QTreeWidget::itemSelectionChanged, this, &HistoryWindow::updateButtons);
    connect(m_되돌리기_버튼, &QPushButton::clicked, this, &HistoryWindow::undoSelected);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    fill();
}

void HistoryWindow::fill() {
    m_rows = history::saveHistory(m_gameFolder);
    const QSignalBlocker block(m_저장기록_목록);
    m_저장기록_목록->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(m_rows.size());
    for (const history::SaveRow& row : m_rows) {
        auto* item = new QTreeWidgetItem(QStringList{row.text()});
        if (!row.refusal.isEmpty()) item->setToolTip(0, row.refusal);
        if (row.records.size() > 1)
            for (const history::RecordChange& r : row.records)
                item->addChild(new QTreeWidgetItem(QStringList{history::recordLine(r)}));
        items.append(item);
    }
    m_저장기록_목록->addTopLevelItems(items);
    if (m_rows.isEmpty())
        m_저장기록_목록->addTopLevelItem(
            new QTreeWidgetItem(QStringList{QStringLiteral("저장 기록이 없습니다.")}));
    updateButtons();
}

int HistoryWindow::chosenRow() const {
    const QList<QTreeWidgetItem*> chosen = m_저장기록_목록->selectedItems();
    if (chosen.isEmpty() || m_rows.isEmpty()) return -1;
    QTreeWidgetItem* item = chosen.first();
    while (item->parent()) item = item->parent();
    return m_저장기록_목록->indexOfTopLevelItem(item);
}

void HistoryWindow::updateButtons() {
    const int row = chosenRow();
    m_되돌리기_버튼->setEnabled(row >= 0 && m_rows[row].refusal.isEmpty());
    m_이유_라벨->setText(row >= 0 && !m_rows[row].refusal.isEmpty()
                             ? QStringLiteral("되돌릴 수 없습니다: ") + m_rows[row].refusal
                             : QString());
}

void HistoryWindow::undoSelected() {
    const int row = chosenRow();
    if (row < 0) return;
    const history::SaveRow chosen = m_rows[row];
    const bool done =
        askAndUndo(this, m_gameFolder, chosen, QStringLiteral("이 저장을 되돌릴까요?"), m_mayWrite);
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
    if (!askYesNo(parent, question + u'\n' + row.text())) return false;
    if (mayWrite && !mayWrite()) return false;
    QString done, error;
    if (!history::undoSave(gameFolder, row.id, &done, &error)) {
        showError(parent, error);
        return false;
    }
    return true;
}

void showDifferences(QWidget* parent, const QString& title,
                     const QList<history::FileDifference>& differences) {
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
