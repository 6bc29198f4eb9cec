#pragma once
// The drive, folder and file lists that the game-folder dialog and the graphics panel use to pick a file:
// a combo of file-system roots, a folder list (the path from the root down, then the sub-folders) and a
// list of the files of that folder that match a pattern, without regard to letter case.

#include <QComboBox>
#include <QElapsedTimer>
#include <QIcon>
#include <QListWidget>
#include <QStringList>
#include <functional>

class QMimeData;

namespace widgets {

class DriveCombo : public QComboBox {
    Q_OBJECT
public:
    explicit DriveCombo(QWidget* parent = nullptr);
    QString drive() const;
    void setDriveOf(const QString& path);  // selects the root that holds path
signals:
    void driveChanged(const QString& root);
};

class DirectoryList : public QListWidget {
    Q_OBJECT
public:
    explicit DirectoryList(QWidget* parent = nullptr);
    QString path() const { return m_path; }
    void setPath(const QString& path);  // emits pathChanged when the folder changes
    // Finds as the player types: the first folder whose name begins with the letters typed in quick
    // succession (any letter case) becomes the current row; Enter then opens it.
    void keyboardSearch(const QString& search) override;
signals:
    void pathChanged(const QString& path);

private:
    void refill();
    QString m_path;
    QString m_typed;                 // the letters of the search under way
    QIcon m_openIcon, m_closedIcon;  // the folders' pictures, made by the first fill
    QElapsedTimer m_sinceKey;
};

class FileList : public QListWidget {
    Q_OBJECT
public:
    explicit FileList(QWidget* parent = nullptr);
    void setPattern(const QString& semicolonSeparated);  // "*.bmp;*.gif;*.jpg"
    void setPath(const QString& path);
    QString path() const { return m_path; }
    QString selectedFileName() const;  // empty when no row is selected
    void refresh();

private:
    QString m_path;
    QStringList m_filters;
};

// --- Image files the player imports
// The pattern of the image lists: every file the import reads (BMP, GIF, JPEG, PNG), in any letter case.
QString imageFilePattern();
// The folder an image was last taken from (remembered in the editor's settings file of its config folder,
// read only when asked), or the pictures folder, or home when that folder is gone.
QString rememberedImageFolder();
void rememberImageFolder(const QString& folder);

// The image filter of the desktop's file dialog: one pattern a suffix, matching it in any letter case
// ("*.[bB][mM][pP]", or "*.bmp" on Windows, whose dialogs ignore case), shown as "이미지 파일" alone.
QString imageFileDialogFilter();

// The desktop's own dialog for one image file, starting in folder; empty when the player cancels. Tests
// replace the dialog with setOpenImageFileHook (an empty hook brings the dialog back).
QString askImageFile(QWidget* parent, const QString& folder);
using OpenImageFileHook = std::function<QString(QWidget* parent, const QString& folder)>;
void setOpenImageFileHook(OpenImageFileHook hook);

// The image file a drag carries: one local file whose name the import reads; empty for anything else.
QString draggedImageFile(const QMimeData* mime);
// Makes target accept image files dragged onto it: a drop hands the file's path to onDrop, which imports it
// the way a file chosen in the image lists is imported. The handler lives as long as target.
void acceptImageDrops(QWidget* target, std::function<void(const QString& path)> onDrop);

}  // namespace widgets
