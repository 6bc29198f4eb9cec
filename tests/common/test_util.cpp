/*
 * Gives the tests their disposable game files and the means to check what a save did to them. A
 * test folder is filled by copyGameFolder, which goes through linkFile for the one large file, and
 * removeLink later takes such a link away without altering the master. Around a save, readAll
 * supplies the bytes before and after, and changedOnlyInside judges them from the ranges
 * diffRanges finds. The functions keep no state between calls and report failure through their
 * results, so callers have to check these.
 */
#include "common/test_util.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <unistd.h>
#endif

namespace testutil {

// sendEvent delivers synchronously, so the widget has handled the text by the time this returns.
void commitText(QObject* widget, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(widget, &event);
}

// Subfolders are not copied, and target must already exist. The first failure ends the loop and
// leaves the files copied so far in place.
bool copyGameFolder(const QString& master, const QString& target) {
    for (const QString& name : QDir(master).entryList(QDir::Files)) {
        const QString from = QDir(master).filePath(name), to = QDir(target).filePath(name);
        const bool linked = name.compare(QStringLiteral("G_MAINDY.T8"), Qt::CaseInsensitive) == 0;
        if (!(linked ? linkFile(from, to) : QFile::copy(from, to))) return false;
    }
    return true;
}

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

bool writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return file.write(bytes) == bytes.size();
}

// For "abcd" and "aXYd" the result is the single range {1, 2}.
QList<QPair<qint64, qint64>> diffRanges(const QByteArray& before, const QByteArray& after) {
    QList<QPair<qint64, qint64>> ranges;
    const qint64 n = qMin(before.size(), after.size());
    for (qint64 i = 0; i < n; ++i) {
        if (before[i] == after[i]) continue;
        qint64 j = i;
        while (j + 1 < n && before[j + 1] != after[j + 1]) ++j;
        ranges.append({i, j});
        // The loop's own ++i then moves past the range just recorded.
        i = j;
    }
    // The longer array's tail counts as one more range: sizes 4 and 6 add {4, 5}.
    if (before.size() != after.size()) ranges.append({n, qMax(before.size(), after.size()) - 1});
    return ranges;
}

bool changedOnlyInside(const QByteArray& before, const QByteArray& after, qint64 offset, qint64 size) {
    if (before.size() != after.size()) return false;
    for (const auto& range : diffRanges(before, after)) {
        // range.second is inclusive: with offset 10 and size 4, a range ending at 13 passes and
        // one ending at 14 fails.
        if (range.first < offset || range.second >= offset + size) return false;
    }
    return true;
}

bool copyFolder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    const QDir source(from);
    for (const QString& name : source.entryList(QDir::Files | QDir::Hidden)) {
        const QString target = QDir(to).filePath(name);
        // QFile::copy does not overwrite, so an older target has to go first.
        QFile::remove(target);
        if (!QFile::copy(source.filePath(name), target)) return false;
        // The copy takes over the source's permissions; a read-only source would otherwise give a
        // file the test cannot write.
        QFile::setPermissions(target,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    return true;
}

bool linkFile(const QString& from, const QString& to) {
#ifdef Q_OS_WIN
    const QString source = QDir::toNativeSeparators(QFileInfo(from).absoluteFilePath());
    const QString target = QDir::toNativeSeparators(QFileInfo(to).absoluteFilePath());
    if (CreateHardLinkW(reinterpret_cast<const wchar_t*>(target.utf16()),
                        reinterpret_cast<const wchar_t*>(source.utf16()), nullptr))
        return true;
#else
    // A relative target would be resolved from the link's own folder, hence the absolute path.
    if (QFile::link(QFileInfo(from).absoluteFilePath(), to)) return true;
#endif
    return QFile::copy(from, to);
}

bool removeLink(const QString& link, const QString& master) {
#ifdef Q_OS_WIN
    // Read before the change below, which through the shared attribute alters the master too.
    const QFileDevice::Permissions kept = QFile::permissions(master);
    QFile::setPermissions(link, kept | QFileDevice::WriteOwner | QFileDevice::WriteUser);
    const bool removed = QFile::remove(link);
    QFile::setPermissions(master, kept);
    return removed;
#else
    Q_UNUSED(master);
    return QFile::remove(link);
#endif
}

bool makeSymbolicLink(const QString& target, const QString& link) {
#ifdef Q_OS_WIN
    // Unprivileged creation needs developer mode on Windows 10; without it (or under a wine that cannot make
    // them) the call fails and the case is skipped.
    constexpr DWORD kAllowUnprivileged = 0x2;
    // Windows distinguishes links to files from links to folders; a target that does not exist
    // gets a file link.
    const DWORD flags = kAllowUnprivileged | (QFileInfo(target).isDir() ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0);
    const QString from = QDir::toNativeSeparators(QFileInfo(link).absoluteFilePath());
    const QString to = QDir::toNativeSeparators(QFileInfo(target).absoluteFilePath());
    return CreateSymbolicLinkW(reinterpret_cast<const wchar_t*>(from.utf16()),
                               reinterpret_cast<const wchar_t*>(to.utf16()), flags);
#else
    return QFile::link(QFileInfo(target).absoluteFilePath(), link);  // a symbolic link here
#endif
}

bool makeHardLink(const QString& target, const QString& link) {
#ifdef Q_OS_WIN
    const QString from = QDir::toNativeSeparators(QFileInfo(link).absoluteFilePath());
    const QString to = QDir::toNativeSeparators(QFileInfo(target).absoluteFilePath());
    return CreateHardLinkW(reinterpret_cast<const wchar_t*>(from.utf16()),
                           reinterpret_cast<const wchar_t*>(to.utf16()), nullptr);
#else
    return ::link(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) == 0;
#endif
}

bool makeReadOnly(const QString& path) {
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser);
    // Append keeps the contents when the open succeeds after all; WriteOnly alone would empty the
    // file.
    return !QFile(path).open(QIODevice::WriteOnly | QIODevice::Append);
}

}  // namespace testutil
