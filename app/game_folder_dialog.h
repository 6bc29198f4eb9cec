#pragma once
// The modal dialog that asks for the game folder: a drive, a folder and a file list that shows the game's
// executable when the folder holds it. OK is enabled only while that file is chosen; leaving the dialog
// otherwise (close box, Escape) ends the program with a message.

#include <QDialog>

class QLabel;
class QPushButton;
namespace widgets {
class DriveCombo;
class DirectoryList;
class FileList;
}  // namespace widgets

namespace app {

class GameFolderDialog : public QDialog {
    Q_OBJECT
public:
    explicit GameFolderDialog(QWidget* parent = nullptr);

    bool folderChosen() const { return FolderOK == 1; }
    QString chosenFolder() const { return m_folder; }

    // Called when the dialog is left: without a valid choice it tells the player that the program ends.
    void Exitdlg();

protected:
    void done(int result) override;

private:
    void acceptIfExecutable();
    bool executableChosen() const;

    widgets::DriveCombo* m_드라이브 = nullptr;
    widgets::DirectoryList* m_폴더 = nullptr;
    widgets::FileList* m_파일 = nullptr;
    QPushButton* m_OKButton = nullptr;
    qint16 FolderOK = 0;
    QString m_folder;
};

}  // namespace app
