/*
 * Builds the modal dialog that lists the stored copies of one game folder's files and lets the
 * player compare, restore or delete them. fill() loads m_entries and rebuilds the list widget in
 * the same order, so a list row doubles as an index into m_entries, and chosenRow() turns the
 * selection into that index. The compare and restore handlers start from chosenRow(); restoring
 * and deleting call fill() again after the attempt, before they report how it went. A successful
 * restore also emits restored(), on which the main window reads the file again.
 */
#include "app/backup_dialog.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/history_window.h"
#include "gamefiles/progress.h"
#include "history/save_history.h"
#include "widgets/message.h"
#include "widgets/progress_dialog.h"

using namespace gamefiles;
using namespace widgets;

namespace app {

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

    m_백업공간_라벨 = new QLabel(this);
    m_백업공간_라벨->setObjectName(QStringLiteral("백업공간_라벨"));
    layout->addWidget(m_백업공간_라벨);
    auto* limit = new QLabel(
        QStringLiteral(
            "백업은 모두 합쳐 %1까지 둡니다. 넘으면 오래된 백업부터 지우고, 파일마다 첫 백업(편집기가 "
            "처음 바꾸기 전의 파일)과 이번 실행의 백업은 남깁니다.")
            .arg(backup::sizeText(backup::sizeLimit())),
        this);
    limit->setObjectName(QStringLiteral("백업한도_라벨"));
    limit->setWordWrap(true);
    layout->addWidget(limit);

    // The root of the backups: the folder below it carries an internal hash of the game folder's path,
    // which means nothing to a player.
    const QString root = QDir::toNativeSeparators(backup::backupRoot());
    auto* folder = new QLabel(QStringLiteral("백업 폴더: %1").arg(root), this);
    folder->setObjectName(QStringLiteral("백업폴더_라벨"));
    folder->setToolTip(QDir::toNativeSeparators(backup::gameBackupFolder(gameFolder)));
    folder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    folder->setWordWrap(true);
    folder->setStyleSheet(QStringLiteral("color: #6b5a3a;"));
    layout->addWidget(folder);

    auto* buttons = new QHBoxLayout;
    m_오래된백업지우기_버튼 = new QPushButton(QStringLiteral("오래된 백업 지우기"), this);
    m_오래된백업지우기_버튼->setObjectName(QStringLiteral("오래된백업지우기_버튼"));
    m_오래된백업지우기_버튼->setToolTip(QStringLiteral(
        "파일마다 처음 만든 백업(편집기가 처음 바꾸기 전의 파일)과 이번에 만든 백업만 남깁니다"));
    m_되돌리기_버튼 = new QPushButton(QStringLiteral("되돌리기"), this);
    m_되돌리기_버튼->setObjectName(QStringLiteral("되돌리기_버튼"));
    m_닫기_버튼 = new QPushButton(QStringLiteral("닫기"), this);
    m_닫기_버튼->setObjectName(QStringLiteral("닫기_버튼"));
    m_변경내용보기_버튼 = new QPushButton(QStringLiteral("변경 내용 보기"), this);
    m_변경내용보기_버튼->setObjectName(QStringLiteral("변경내용보기_버튼"));
    m_변경내용보기_버튼->setToolTip(QStringLiteral("이 백업과 지금 파일의 다른 점: 되돌리면 없어질 변경"));
    buttons->addWidget(m_오래된백업지우기_버튼);
    buttons->addStretch();
    buttons->addWidget(m_변경내용보기_버튼);
    buttons->addWidget(m_되돌리기_버튼);
    buttons->addWidget(m_닫기_버튼);
    layout->addLayout(buttons);

    // 되돌리기 follows the selection, not the current row: the list gets a current row as soon as it takes
    // the focus, before the player has chosen anything.
    connect(m_백업_리스트, &QListWidget::itemSelectionChanged, this, &BackupDialog::updateButtons);
    connect(m_되돌리기_버튼, &QPushButton::clicked, this, &BackupDialog::restoreSelected);
    connect(m_변경내용보기_버튼, &QPushButton::clicked, this, &BackupDialog::showChanges);
    connect(m_오래된백업지우기_버튼, &QPushButton::clicked, this, &BackupDialog::removeOld);
    connect(m_닫기_버튼, &QPushButton::clicked, this, &QDialog::accept);
    // Has to come last: fill() writes to the list, the labels and the buttons, and they must exist
    // by then.
    fill();
}

// Gives -1 when nothing is selected, and also for a row past the end of m_entries, so callers only
// test for a negative value. With three entries, row 2 passes and row 3 becomes -1.
int BackupDialog::chosenRow() const {
    const QList<QListWidgetItem*> chosen = m_백업_리스트->selectedItems();
    const int row = chosen.isEmpty() ? -1 : m_백업_리스트->row(chosen.first());
    return row < m_entries.size() ? row : -1;
}

void BackupDialog::fill() {
    // Read before m_entries is replaced, because the row number is valid only for the old list.
    // The path is remembered rather than the number: a restore can add a copy, and the same backup
    // may then sit one row lower.
    const int before = chosenRow();
    const QString chosen = before >= 0 ? m_entries[before].path : QString();
    m_entries = backup::listBackups(m_gameFolder);
    {
        // Keeps clear() and setCurrentRow() from running updateButtons() on a half-built list; the
        // call at the end of fill() does it once instead. Setting the current row also selects it
        // in this single-selection list, which is what chosenRow() looks at. If the old path is
        // gone, nothing is selected.
        const QSignalBlocker block(m_백업_리스트);
        m_백업_리스트->clear();
        for (const backup::BackupEntry& entry : m_entries) {
            auto* item = new QListWidgetItem(backup::rowText(entry), m_백업_리스트);
            item->setToolTip(
                QStringLiteral("%1, %2에 복사")
                    .arg(entry.fileName, entry.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
        }
        // The row chosen before stays chosen when its copy is still there.
        for (int i = 0; i < m_entries.size() && !chosen.isEmpty(); ++i)
            if (m_entries[i].path == chosen) m_백업_리스트->setCurrentRow(i);
    }
    m_emptyNote->setVisible(m_entries.isEmpty());
    const backup::BackupSpace space = backup::backupSpace(m_gameFolder);
    m_백업공간_라벨->setText(
        QStringLiteral("백업 %1개가 %2를 차지합니다.").arg(space.copies).arg(backup::sizeText(space.bytes)));
    updateButtons();
}

// The compare and restore buttons need a chosen row. Deleting works on the whole folder, so its
// button depends only on oldBackups() and can be enabled with nothing chosen.
void BackupDialog::updateButtons() {
    m_되돌리기_버튼->setEnabled(chosenRow() >= 0);
    m_변경내용보기_버튼->setEnabled(chosenRow() >= 0);
    m_오래된백업지우기_버튼->setEnabled(backup::oldBackups(m_gameFolder).copies > 0);
}

void BackupDialog::showChanges() {
    const int row = chosenRow();
    if (row < 0) return;
    const backup::BackupEntry& entry = m_entries[row];
    QList<history::FileDifference> differences;
    QString error;
    if (!history::compareBackup(m_gameFolder, entry.path, entry.fileName, &differences, &error)) {
        showError(this, error);
        return;
    }
    showDifferences(this, QStringLiteral("변경 내용: %1 백업 → 지금 파일").arg(backup::rowText(entry)),
                    differences);
}

void BackupDialog::restoreSelected() {
    const int row = chosenRow();
    if (row < 0) return;
    // A copy, not a reference: fill() replaces m_entries below, and the file name is still needed
    // for the signal after that.
    const backup::BackupEntry entry = m_entries[row];
    const QString what = backup::describeFile(entry.fileName), when = backup::whenText(entry.time);
    if (!askYesNo(
            this,
            QStringLiteral("%1을(를) %2의 백업으로 되돌릴까요? 그 뒤의 변경은 없어집니다.").arg(what, when)))
        return;
    QString error;
    // The copy (up to the 64 MB picture store) is read, the file as it is now backed up, and the copy
    // written back, on a thread of its own: the window goes on painting, and until the write begins the
    // player may cancel, with every file left as it was.
    progress::Progress progress;
    // The lambda holds entry and error by reference, so both must outlive the run; error is read
    // only once the result is back.
    const bool done = runWithProgress(this, QStringLiteral("백업 되돌리기"), progress,
                                      [&] { return backup::restoreBackup(m_gameFolder, entry, &error); });
    // A restore makes a copy of what it replaced: the list shows it, whether the write went through or not.
    fill();
    // Tests both conditions because a cancel can come too late: if the restore still succeeded,
    // done is true and the success path below runs. A cancel that took effect is shown as
    // information, not as an error.
    if (!done && progress.cancelAsked()) {
        showInformation(this, error);
        return;
    }
    if (!done) {
        showError(this, error);
        return;
    }
    // Emitted before the message box, so the main window has already read the file again while the
    // player reads the message.
    emit restored(entry.fileName);
    showInformation(this, QStringLiteral("%1을(를) %2의 백업으로 되돌렸습니다.").arg(what, when));
}

void BackupDialog::removeOld() {
    const backup::BackupSpace old = backup::oldBackups(m_gameFolder);
    if (old.copies == 0) return;
    if (!askYesNo(this, QStringLiteral("오래된 백업 %1개(%2)를 지울까요?\n파일마다 처음 만든 백업과 이번에 "
                                       "만든 백업은 남습니다.")
                            .arg(old.copies)
                            .arg(backup::sizeText(old.bytes))))
        return;
    QString error;
    const bool done = backup::removeOldBackups(m_gameFolder, &error);
    // Refilled on failure too, so the list and the space line are up to date before the error
    // appears.
    fill();
    if (!done) showError(this, error);
}

}  // namespace app
