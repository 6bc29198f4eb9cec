/*
 * Changes flow one way, from drive to folder to file list, and the choice of file decides whether
 * OK is enabled. A valid choice is first written to the settings file, then kept in m_folder and
 * flagged in FolderOK. Every way out passes through done(), which reads that flag to decide on the
 * closing message and the result.
 */
#include "app/game_folder_dialog.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "gamefiles/settings_file.h"
#include "widgets/file_lists.h"
#include "widgets/message.h"

using namespace gamefiles;
using namespace widgets;

namespace app {

GameFolderDialog::GameFolderDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("도뮤린폴더"));
    setWindowTitle(QStringLiteral("도뮤린폴더"));
    setModal(true);

    m_드라이브 = new DriveCombo(this);
    m_드라이브->setObjectName(QStringLiteral("드라이브"));
    m_폴더 = new DirectoryList(this);
    m_폴더->setObjectName(QStringLiteral("폴더"));
    m_파일 = new FileList(this);
    m_파일->setObjectName(QStringLiteral("파일"));
    m_OKButton = new QPushButton(QStringLiteral("확       인"), this);
    m_OKButton->setObjectName(QStringLiteral("OKButton"));

    auto* label1 = new QLabel(QStringLiteral("Tol8.exe를 클릭후 확인버튼을 누르세요"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    auto* label3 = new QLabel(QStringLiteral("- 주의 - "), this);
    label3->setObjectName(QStringLiteral("Label3"));
    auto* label4 = new QLabel(QStringLiteral("신장수 파일과 세이브 파일이 존재해야합니다."), this);
    label4->setObjectName(QStringLiteral("Label4"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(m_드라이브, 0, 0);
    grid->addWidget(m_폴더, 1, 0, 3, 1);
    grid->addWidget(m_파일, 0, 1, 2, 1);
    grid->addWidget(label1, 2, 1);
    grid->addWidget(label3, 3, 1);
    grid->addWidget(label4, 4, 0, 1, 2);
    grid->addWidget(m_OKButton, 5, 0, 1, 2, Qt::AlignHCenter);
    grid->setRowStretch(1, 1);
    resize(560, 360);

    m_파일->setPattern(QStringLiteral("tol8.exe"));
    // Connected before the start path is set at the end of the constructor, so that changes
    // signalled from there reach the lists and the button.
    connect(m_드라이브, &DriveCombo::driveChanged, m_폴더, &DirectoryList::setPath);
    connect(m_폴더, &DirectoryList::pathChanged, m_파일, &FileList::setPath);
    // 확인 waits for the executable: a folder without it, or nothing chosen, leaves it disabled.
    const auto updateOk = [this] { m_OKButton->setEnabled(executableChosen()); };
    // Qt calls slots in the order they were connected, so the file list has already received the
    // new path when this one checks its selection.
    connect(m_폴더, &DirectoryList::pathChanged, this, updateOk);
    connect(m_파일, &QListWidget::itemSelectionChanged, this, updateOk);
    updateOk();
    connect(m_OKButton, &QPushButton::clicked, this, &GameFolderDialog::acceptIfExecutable);
    connect(m_파일, &QListWidget::itemDoubleClicked, this, &GameFolderDialog::acceptIfExecutable);

    // The lists start at the current working directory.
    const QString start = QDir::currentPath();
    m_드라이브->setDriveOf(start);
    m_폴더->setPath(start);
}

bool GameFolderDialog::executableChosen() const {
    // Upper case on both sides makes the match ignore case: "Tol8.exe" and "tol8.exe" both count.
    return m_파일->selectedFileName().toUpper() == QStringLiteral("TOL8.EXE");
}

// A double click arrives here without going through the OK button, so the file is checked again.
// If the settings cannot be written, FolderOK stays 0 and the dialog remains open for another try.
void GameFolderDialog::acceptIfExecutable() {
    if (!executableChosen()) return;
    const QString folder = QDir::toNativeSeparators(m_폴더->path());
    if (!settingsfile::writeFolder(folder)) {
        showError(this, QStringLiteral("설정 파일을 저장할 수 없습니다.\n%1")
                            .arg(QDir::toNativeSeparators(settingsfile::path())));
        return;
    }
    m_folder = folder;
    // Must be set before accept(), which runs done(): with the flag still 0 the player would be
    // told that no folder was chosen.
    FolderOK = 1;
    accept();
}

// Both accept() and reject() end here, and Escape and the close box go through reject(). The
// message appears before QDialog::done() hides the dialog.
void GameFolderDialog::done(int result) {
    Exitdlg();
    QDialog::done(FolderOK == 1 ? QDialog::Accepted : result);
}

void GameFolderDialog::Exitdlg() {
    if (FolderOK == 0) showInformation(this, QStringLiteral("도뮤린폴더를 지정하지않았습니다. 종료됩니다."));
}

}  // namespace app
