#pragma once
// The save history (저장 기록): every save of this and earlier runs of the editor and the command line,
// newest first, one row a save that opens to the records it changed; a row is undone from here, and the
// changes of a backup are shown before its restore.

#include <QDialog>
#include <QList>
#include <functional>

#include "history/save_history.h"

class QLabel;
class QPushButton;
class QTreeView;

namespace app {

class HistoryWindow : public QDialog {
    Q_OBJECT
public:
    // mayWrite runs before an undo writes (the panel on show is left through its own question); false stops.
    HistoryWindow(const QString& gameFolder, std::function<bool()> mayWrite, QWidget* parent = nullptr);

    // The history on show.
    const history::History& history() const;

signals:
    // A game file (by its name) was written by an undo.
    void undone(const QString& fileName);

private:
    void fill();
    void updateButtons();
    int chosenRow() const;
    void undoSelected();

    QString m_gameFolder;
    std::function<bool()> m_mayWrite;
    class Model;
    Model* m_model = nullptr;
    QTreeView* m_저장기록_목록 = nullptr;
    QLabel* m_이유_라벨 = nullptr;
    QPushButton* m_되돌리기_버튼 = nullptr;
};

// Asks whether to undo row ("마지막 저장을 되돌릴까요?" naming it) and undoes it; true when it was undone.
// A row that cannot be undone is refused with its reason.
bool askAndUndo(QWidget* parent, const QString& gameFolder, const history::SaveRow& row,
                const QString& question, const std::function<bool()>& mayWrite);

// The differences of a list shown in a small window of their own (변경 내용 보기).
void showDifferences(QWidget* parent, const QString& title,
                     const QList<history::FileDifference>& differences);

}  // namespace app
