#pragma once
// The backup dialog of the main window: the copies the editor made of the game's files before it first
// wrote to them, newest run first, named by what they hold, the room they take, the restore of one of them
// over its game file and the removal of the copies no longer needed.

#include <QDialog>
#include <QList>

#include "gamefiles/backup.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace app {

class BackupDialog : public QDialog {
    Q_OBJECT
public:
    BackupDialog(const QString& gameFolder, QWidget* parent = nullptr);

    // The backups in the list's order (read afresh after every restore).
    const QList<gamefiles::backup::BackupEntry>& entries() const { return m_entries; }

signals:
    // A game file (by its name in the game folder) now holds the bytes of one of its backups.
    void restored(const QString& fileName);

private:
    void fill();
    void updateButtons();
    int chosenRow() const;  // the selected row, -1 when none is
    void restoreSelected();
    void showChanges();  // 변경 내용 보기: what a restore of the chosen row would undo
    void removeOld();

    QString m_gameFolder;
    QList<gamefiles::backup::BackupEntry> m_entries;
    QLabel* m_emptyNote = nullptr;
    QLabel* m_백업공간_라벨 = nullptr;
    QListWidget* m_백업_리스트 = nullptr;
    QPushButton* m_되돌리기_버튼 = nullptr;
    QPushButton* m_변경내용보기_버튼 = nullptr;
    QPushButton* m_오래된백업지우기_버튼 = nullptr;
    QPushButton* m_닫기_버튼 = nullptr;
};

}  // namespace app
