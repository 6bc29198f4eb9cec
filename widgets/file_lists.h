#pragma once
// The drive, folder and file lists that the game-folder dialog and the graphics panel use to pick a file:
// a combo of file-system roots, a folder list (the path from the root down, then the sub-folders) and a
// list of the files of that folder that match a pattern, without regard to letter case.

#include <QComboBox>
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
signals:
    void pathChanged(const QString& path);

private:
    void refill();
    QString m_path;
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
