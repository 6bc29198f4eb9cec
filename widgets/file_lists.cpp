#include "widgets/file_lists.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QStyle>

namespace {
constexpr int kPathRole = Qt::UserRole + 1;
}

DriveCombo::DriveCombo(QWidget* parent) : QComboBox(parent) {
    QStringList roots;
    for (const QFileInfo& drive : QDir::drives()) roots << QDir::toNativeSeparators(drive.absoluteFilePath());
#ifndef Q_OS_WIN
    // On Linux the one root "/" is not what a player thinks of as drives: offer home and mounted volumes too.
    roots << QDir::toNativeSeparators(QDir::homePath());
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        const bool removable = root.startsWith(QLatin1String("/media/")) ||
                               root.startsWith(QLatin1String("/mnt/")) ||
                               root.startsWith(QLatin1String("/run/media/"));
        if (volume.isValid() && volume.isReady() && removable) roots << root;
    }
#endif
    roots.removeDuplicates();
    addItems(roots);
    // A drive chosen by the player opens its root, also when it is the drive on show already.
    connect(this, &QComboBox::activated, this, [this] { emit driveChanged(drive()); });
}

QString DriveCombo::drive() const {
    return QDir::fromNativeSeparators(currentText());
}

void DriveCombo::setDriveOf(const QString& path) {
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    int best = -1, bestLength = -1;
    for (int i = 0; i < count(); ++i) {
        QString root = QDir::fromNativeSeparators(itemText(i));
        if (!root.endsWith('/')) root += '/';
        if ((clean + '/').startsWith(root, Qt::CaseInsensitive) && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    if (best >= 0) {
        const QSignalBlocker blocker(this);
        setCurrentIndex(best);
    }
}

DirectoryList::DirectoryList(QWidget* parent) : QListWidget(parent) {
    connect(this, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { setPath(item->data(kPathRole).toString()); });
}

void DirectoryList::setPath(const QString& path) {
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    if (!QFileInfo(clean).isDir() || clean == m_path) return;
    m_path = clean;
    refill();
    emit pathChanged(m_path);
}

void DirectoryList::keyboardSearch(const QString& search) {
    // The rows are indented with spaces to show the folder tree, which the list's own search would have to
    // match: the names are compared without them.
    if (search.isEmpty()) return;
    if (!m_sinceKey.isValid() || m_sinceKey.elapsed() > QApplication::keyboardInputInterval())
        m_typed.clear();
    m_sinceKey.start();
    m_typed += search;
    for (int row = 0; row < count(); ++row) {
        if (item(row)->text().trimmed().startsWith(m_typed, Qt::CaseInsensitive)) {
            setCurrentRow(row);
            scrollToItem(item(row));
            return;
        }
    }
}

void DirectoryList::refill() {
    clear();
    // The chain of folders from the root down to the current one, each indented one step more.
    QStringList chain;
    for (QDir dir(m_path);;) {
        chain.prepend(dir.absolutePath());
        if (dir.isRoot() || !dir.cdUp()) break;
    }
    int depth = 0;
    for (const QString& folder : chain) {
        const QString name =
            QDir(folder).isRoot() ? QDir::toNativeSeparators(folder) : QFileInfo(folder).fileName();
        auto* item = new QListWidgetItem(style()->standardIcon(QStyle::SP_DirOpenIcon),
                                         QString(depth * 2, ' ') + name, this);
        item->setData(kPathRole, folder);
        ++depth;
    }
    setCurrentRow(count() - 1);
    const QStringList subdirs =
        QDir(m_path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& sub : subdirs) {
        auto* item = new QListWidgetItem(style()->standardIcon(QStyle::SP_DirIcon),
                                         QString(depth * 2, ' ') + sub, this);
        item->setData(kPathRole, QDir(m_path).filePath(sub));
    }
}

FileList::FileList(QWidget* parent) : QListWidget(parent) {}

void FileList::setPattern(const QString& semicolonSeparated) {
    m_filters = semicolonSeparated.split(';', Qt::SkipEmptyParts);
    refresh();
}

void FileList::setPath(const QString& path) {
    m_path = path;
    refresh();
}

QString FileList::selectedFileName() const {
    const QListWidgetItem* item = currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

void FileList::refresh() {
    clear();
    if (m_path.isEmpty()) return;
    QDir dir(m_path);
    dir.setNameFilters(m_filters);
    // Without QDir::CaseSensitive the name filters match without regard to case.
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    addItems(dir.entryList());
}
