#include "widgets/file_lists.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QMimeData>
#include <QPixmap>
#include <QSettings>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QStyle>
#include <QUrl>
#include <cmath>

#include "gamefiles/picture_import.h"
#include "gamefiles/settings_file.h"

using namespace gamefiles;

namespace widgets {

namespace {
constexpr int kPathRole = Qt::UserRole + 1;

// A folder's picture for the list: the style's own. Qt's Fusion style, without an icon theme, takes it from
// Qt's picture files; they are read here by their format, because a picture read without its format named
// makes Qt load every image-format plugin first, the larger part of the graphics panel's first opening. Only
// the one size the list draws at this screen's pixel ratio is decoded (the style's set includes a 128-pixel
// picture, most of the decoding). Any other style (the Windows shell's pictures, an icon theme) is asked as
// it stands.
QIcon folderIcon(const QStyle* style, bool open, int iconSize, qreal pixelRatio) {
    const QStyle::StandardPixmap kind = open ? QStyle::SP_DirOpenIcon : QStyle::SP_DirIcon;
    if (style->name() != QLatin1String("fusion") ||
        QIcon::hasThemeIcon(open ? QStringLiteral("folder-open") : QStringLiteral("folder")))
        return style->standardIcon(kind);
    // The open folder comes in 16 pixels only; the closed one in 16, 32 and 128.
    const int wanted = int(std::ceil(iconSize * pixelRatio));
    const int size = open || wanted <= 16 ? 16 : wanted <= 32 ? 32 : 128;
    QImageReader reader(QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png")
                            .arg(open ? QStringLiteral("diropen") : QStringLiteral("dirclosed"))
                            .arg(size),
                        "png");
    reader.setAutoDetectImageFormat(false);
    const QImage picture = reader.read();
    if (picture.isNull()) return style->standardIcon(kind);
    return QIcon(QPixmap::fromImage(picture));
}
}  // namespace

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
    // A home folder that is itself a volume mounted under /mnt would otherwise be listed twice.
    roots.removeDuplicates();
    addItems(roots);
    // A drive chosen by the player opens its root, also when it is the drive on show already.
    connect(this, &QComboBox::activated, this, [this] { emit driveChanged(drive()); });
}

QString DriveCombo::drive() const {
    return QDir::fromNativeSeparators(currentText());
}

// Picks the longest root that contains path, since roots can be nested: with "/" and "/home/kim"
// listed, "/home/kim/pics" matches both, and the second wins with length 10 against 1. When no
// root matches, the selection stays as it was.
void DriveCombo::setDriveOf(const QString& path) {
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    int best = -1, bestLength = -1;
    for (int i = 0; i < count(); ++i) {
        QString root = QDir::fromNativeSeparators(itemText(i));
        // The closing slash makes the match stop at a folder boundary, so "/mnt/a" does not claim
        // "/mnt/ab". The path gets one too, so that a root matches itself.
        if (!root.endsWith('/')) root += '/';
        if ((clean + '/').startsWith(root, Qt::CaseInsensitive) && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    if (best >= 0) {
        // Keeps currentIndexChanged quiet, as the code and not the player moves the row here.
        const QSignalBlocker blocker(this);
        setCurrentIndex(best);
    }
}

DirectoryList::DirectoryList(QWidget* parent) : QListWidget(parent) {
    // toString() yields a string of its own, which matters because setPath ends in refill(), and
    // that deletes the activated item.
    connect(this, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { setPath(item->data(kPathRole).toString()); });
}

void DirectoryList::setPath(const QString& path) {
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    // A path that is not a folder leaves the list untouched. Stopping on an unchanged path also
    // ends any loop in which a pathChanged handler sets the same path again.
    if (!QFileInfo(clean).isDir() || clean == m_path) return;
    m_path = clean;
    // Refilled before the signal, so handlers find the rows of the new folder.
    refill();
    emit pathChanged(m_path);
}

void DirectoryList::keyboardSearch(const QString& search) {
    // The rows are indented with spaces to show the folder tree, which the list's own search would have to
    // match: the names are compared without them.
    if (search.isEmpty()) return;
    // A pause longer than the system's keyboard input interval starts a new word. Within it the
    // letters add up: "d" then "a" looks for "da".
    if (!m_sinceKey.isValid() || m_sinceKey.elapsed() > QApplication::keyboardInputInterval())
        m_typed.clear();
    m_sinceKey.start();
    m_typed += search;
    // The search starts at the top each time, so the parent folders are tried before the
    // sub-folders. Without a match the current row stays.
    for (int row = 0; row < count(); ++row) {
        if (item(row)->text().trimmed().startsWith(m_typed, Qt::CaseInsensitive)) {
            setCurrentRow(row);
            scrollToItem(item(row));
            return;
        }
    }
}

void DirectoryList::refill() {
    if (m_openIcon.isNull()) {
        const int size = iconSize().isValid() ? iconSize().height() : 16;
        m_openIcon = folderIcon(style(), true, size, devicePixelRatioF());
        m_closedIcon = folderIcon(style(), false, size, devicePixelRatioF());
    }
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
        auto* item = new QListWidgetItem(m_openIcon, QString(depth * 2, ' ') + name, this);
        item->setData(kPathRole, folder);
        ++depth;
    }
    setCurrentRow(count() - 1);
    const QStringList subdirs =
        QDir(m_path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& sub : subdirs) {
        auto* item = new QListWidgetItem(m_closedIcon, QString(depth * 2, ' ') + sub, this);
        item->setData(kPathRole, QDir(m_path).filePath(sub));
    }
}

FileList::FileList(QWidget* parent) : QListWidget(parent) {}

void FileList::setPattern(const QString& semicolonSeparated) {
    // Empty parts are dropped, so an empty pattern gives no filters at all, and QDir then lists
    // every file.
    m_filters = semicolonSeparated.split(';', Qt::SkipEmptyParts);
    refresh();
}

void FileList::setPath(const QString& path) {
    m_path = path;
    refresh();
}

QString FileList::selectedFileName() const {
    const QListWidgetItem* item = currentItem();
    // A list can have a current row that is not selected; that one does not count as the player's
    // choice.
    return item && item->isSelected() ? item->text() : QString();
}

void FileList::refresh() {
    clear();
    // An empty path would make QDir list the program's working directory.
    if (m_path.isEmpty()) return;
    QDir dir(m_path);
    dir.setNameFilters(m_filters);
    // Without QDir::CaseSensitive the name filters match without regard to case.
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    addItems(dir.entryList());
}

// --- Image files the player imports

namespace {
const QString kImageFolderKey = QStringLiteral("graphics/imageFolder");

OpenImageFileHook& openImageFileHook() {
    static OpenImageFileHook hook;
    return hook;
}

// Accepts the drags that carry an image file and hands its drops on.
class ImageDropFilter : public QObject {
public:
    // Being a child of target, the filter is deleted together with it.
    ImageDropFilter(QWidget* target, std::function<void(const QString&)> onDrop)
        : QObject(target), m_onDrop(std::move(onDrop)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::DragEnter:
            case QEvent::DragMove: {
                // The enter and move events both derive from QDropEvent, so one cast serves the
                // two cases.
                auto* drag = static_cast<QDropEvent*>(event);
                // Returning false passes a drag without an image file on to target's own handling.
                if (draggedImageFile(drag->mimeData()).isEmpty()) return false;
                drag->acceptProposedAction();
                return true;
            }
            case QEvent::Drop: {
                auto* drop = static_cast<QDropEvent*>(event);
                // Looked up again at the drop, because the file may have vanished since the drag
                // entered.
                const QString path = draggedImageFile(drop->mimeData());
                if (path.isEmpty()) return false;
                drop->acceptProposedAction();
                m_onDrop(path);
                return true;
            }
            default:
                return QObject::eventFilter(watched, event);
        }
    }

private:
    std::function<void(const QString&)> m_onDrop;
};
}  // namespace

QString imageFilePattern() {
    QStringList patterns;
    for (const QString& suffix : pictureimport::kImageSuffixes) patterns << QStringLiteral("*.") + suffix;
    return patterns.join(QLatin1Char(';'));
}

QString rememberedImageFolder() {
    const QString file = settingsfile::optionsPath();
    if (QFileInfo::exists(file)) {
        const QString folder = QSettings(file, QSettings::IniFormat).value(kImageFolderKey).toString();
        if (!folder.isEmpty() && QFileInfo(folder).isDir()) return folder;
    }
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return !pictures.isEmpty() && QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

void rememberImageFolder(const QString& folder) {
    QSettings settings(settingsfile::optionsPath(), QSettings::IniFormat);
    if (settings.value(kImageFolderKey).toString() != folder) settings.setValue(kImageFolderKey, folder);
}

QString askImageFile(QWidget* parent, const QString& folder) {
    if (openImageFileHook()) return openImageFileHook()(parent, folder);
    // The patterns stay out of sight: the filter's name says what it offers.
    return QFileDialog::getOpenFileName(parent, QStringLiteral("이미지 파일 고르기"), folder,
                                        imageFileDialogFilter(), nullptr, QFileDialog::HideNameFilterDetails);
}

QString imageFileDialogFilter() {
    QStringList patterns;
    for (const QString& suffix : pictureimport::kImageSuffixes) {
#ifdef Q_OS_WIN
        patterns << QStringLiteral("*.") + suffix;
#else
        // Linux desktops' dialogs match a pattern with regard to case: each letter allows both.
        QString pattern = QStringLiteral("*.");
        for (const QChar c : suffix) pattern += QStringLiteral("[%1%2]").arg(c, c.toUpper());
        patterns << pattern;
#endif
    }
    return QStringLiteral("이미지 파일 (%1);;모든 파일 (*)").arg(patterns.join(' '));
}

void setOpenImageFileHook(OpenImageFileHook hook) {
    openImageFileHook() = std::move(hook);
}

QString draggedImageFile(const QMimeData* mime) {
    if (!mime || !mime->hasUrls()) return {};
    const QList<QUrl> urls = mime->urls();
    // Several files at once or a web address are refused, since the callers handle a single path
    // on disk.
    if (urls.size() != 1 || !urls.first().isLocalFile()) return {};
    const QString path = urls.first().toLocalFile();
    // The name alone is not enough: a folder called "x.png" passes the name test but not isFile().
    return pictureimport::isImageFileName(path) && QFileInfo(path).isFile() ? path : QString();
}

// onDrop must not be empty, as the filter calls it unchecked. Calling this twice on one target
// leaves both filters installed; Qt asks the newer one first, and it consumes the image drops.
void acceptImageDrops(QWidget* target, std::function<void(const QString& path)> onDrop) {
    target->setAcceptDrops(true);
    target->installEventFilter(new ImageDropFilter(target, std::move(onDrop)));
}

}  // namespace widgets
