#pragma once
// The drive, folder and file lists that the game-folder dialog and the graphics panel use to pick a file:
// a combo of file-system roots, a folder list (the path from the root down, then the sub-folders) and a
// list of the files of that folder that match a pattern, without regard to letter case.

#include <QComboBox>
#include <QElapsedTimer>
#include <QListWidget>
#include <QStringList>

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
    QString m_typed;  // the letters of the search under way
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
