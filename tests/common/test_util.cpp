#include "common/test_util.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>

namespace testutil {

void commitText(QObject* widget, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(widget, &event);
}

namespace {
bool linkFile(const QString& from, const QString& to) {
#ifdef Q_OS_WIN
    // QFile::link makes a shortcut (.lnk) here, which a reader takes for a short file of its own, and a hard
    // link could not be removed while the master is open. A copy of its own shares nothing with later tests,
    // so it need not keep the master's read-only mark (which would stop its removal too).
    return QFile::copy(from, to) &&
           QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
#else
    return QFile::link(from, to);
#endif
}
}  // namespace

bool copyGameFolder(const QString& master, const QString& target) {
    for (const QString& name : QDir(master).entryList(QDir::Files)) {
        const QString from = QDir(master).filePath(name), to = QDir(target).filePath(name);
        const bool linked = name.compare(QStringLiteral("G_MAINDY.T8"), Qt::CaseInsensitive) == 0;
        if (!(linked ? linkFile(from, to) : QFile::copy(from, to))) return false;
    }
    return true;
}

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

QList<QPair<qint64, qint64>> diffRanges(const QByteArray& before, const QByteArray& after) {
    QList<QPair<qint64, qint64>> ranges;
    const qint64 n = qMin(before.size(), after.size());
    for (qint64 i = 0; i < n; ++i) {
        if (before[i] == after[i]) continue;
        qint64 j = i;
        while (j + 1 < n && before[j + 1] != after[j + 1]) ++j;
        ranges.append({i, j});
        i = j;
    }
    if (before.size() != after.size()) ranges.append({n, qMax(before.size(), after.size()) - 1});
    return ranges;
}

bool changedOnlyInside(const QByteArray& before, const QByteArray& after, qint64 offset, qint64 size) {
    if (before.size() != after.size()) return false;
    for (const auto& range : diffRanges(before, after)) {
        if (range.first < offset || range.second >= offset + size) return false;
    }
    return true;
}

bool copyFolder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    const QDir source(from);
    for (const QString& name : source.entryList(QDir::Files | QDir::Hidden)) {
        const QString target = QDir(to).filePath(name);
        QFile::remove(target);
        if (!QFile::copy(source.filePath(name), target)) return false;
        QFile::setPermissions(target,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    return true;
}

bool makeReadOnly(const QString& path) {
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser);
    return !QFile(path).open(QIODevice::WriteOnly | QIODevice::Append);
}

}  // namespace testutil
