#include "app/backup_dialog.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/message.h"

BackupDialog::BackupDialog(const QString& gameFolder, QWidget* parent)
    : QDialog(parent), m_gameFolder(gameFolder) {
    setObjectName(QStringLiteral("백업대화상자"));
    setWindowTitle(QStringLiteral("백업 되돌리기"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    auto* note =
        new QLabel(QStringLiteral("편집기가 게임 파일에 처음 쓰기 전에 복사해 둔 파일입니다. 되돌릴 백업을 "
                                  "고르세요.\n되돌리기 전에 지금의 파일도 백업되므로 되돌리기도 다시 "
                                  "되돌릴 수 있습니다."),
                   this);
    note->setWordWrap(true);
    layout->addWidget(note);

    m_백업_리스트 = new QListWidget(this);
    m_백업_리스트->setObjectName(QStringLiteral("백업_리스트"));
    m_백업_리스트->setSelectionMode(QAbstractItemView::SingleSelection);
    m_백업_리스트->setMinimumSize(560, 260);
    layout->addWidget(m_백업_리스트);

    m_emptyNote = new QLabel(QStringLiteral("아직 백업이 없습니다."), this);
    layout->addWidget(m_emptyNote);

    auto* folder = new QLabel(
        QStringLiteral("백업 폴더: %1").arg(QDir::toNativeSeparators(backup::gameBackupFolder(gameFolder))),
        this);
    folder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    folder->setWordWrap(true);
    folder->setStyleSheet(QStringLiteral("color: #6b5a3a;"));
    layout->addWidget(folder);

    auto* buttons = new QHBoxLayout;
    m_되돌리기_버튼 = new QPushButton(QStringLiteral("되돌리기"), this);
    m_되돌리기_버튼->setObjectName(QStringLiteral("되돌리기_버튼"));
    m_닫기_버튼 = new QPushButton(QStringLiteral("닫기"), this);
    m_닫기_버튼->setObjectName(QStringLiteral("닫기_버튼"));
    buttons->addStretch();
    buttons->addWidget(m_되돌리기_버튼);
    buttons->addWidget(m_닫기_버튼);
    layout->addLayout(buttons);

    connect(m_백업_리스트, &QListWidget::currentRowChanged, this, &BackupDialog::select);
    connect(m_되돌리기_버튼, &QPushButton::clicked, this, &BackupDialog::restoreSelected);
    connect(m_닫기_버튼, &QPushButton::clicked, this, &QDialog::accept);
    fill();
}

void BackupDialog::fill() {
    const QString chosen =
        m_백업_리스트->currentRow() >= 0 ? m_entries[m_백업_리스트->currentRow()].path : QString();
    m_entries = backup::listBackups(m_gameFolder);
    {
        const QSignalBlocker block(m_백업_리스트);
        m_백업_리스트->clear();
        for (const backup::BackupEntry& entry : m_entries) m_백업_리스트->addItem(backup::rowText(entry));
    }
    m_emptyNote->setVisible(m_entries.isEmpty());
    // The row chosen before stays chosen when its copy is still there.
    int row = -1;
    for (int i = 0; i < m_entries.size() && !chosen.isEmpty(); ++i)
        if (m_entries[i].path == chosen) row = i;
    if (row >= 0) {
        const QSignalBlocker block(m_백업_리스트);
        m_백업_리스트->setCurrentRow(row);
    }
    select(row);
}

void BackupDialog::select(int row) {
    m_되돌리기_버튼->setEnabled(row >= 0 && row < m_entries.size());
}

void BackupDialog::restoreSelected() {
    const int row = m_백업_리스트->currentRow();
    if (row < 0 || row >= m_entries.size()) return;
    const backup::BackupEntry entry = m_entries[row];
    if (!askYesNo(this, QStringLiteral("%1을(를) 이 백업으로 되돌릴까요?").arg(entry.fileName))) return;
    QString error;
    const bool done = backup::restoreBackup(m_gameFolder, entry, &error);
    // A restore makes a copy of what it replaced: the list shows it, whether the write went through or not.
    fill();
    if (!done) {
        showError(this, error);
        return;
    }
    emit restored(entry.fileName);
    showInformation(this,
                    QStringLiteral("%1을(를) %2의 백업으로 되돌렸습니다.")
                        .arg(entry.fileName, entry.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
}
