#include "gamefiles/backup.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>
#include <algorithm>
#include <atomic>
#include <cstring>

#include "gamefiles/file_stamp.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/journal.h"
#include "gamefiles/progress.h"
#include "gamefiles/record_io.h"
#include "gamefiles/settings_file.h"

namespace gamefiles {

namespace backup {

namespace {

const QString kRunNameFormat = QStringLiteral("yyyy-MM-dd_HHmmss");
const QString kRowTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

void setError(QString* error, const QString& text) {
    if (error) *error = text;
}

// The run of one game folder in this session: its folder (empty until the first copy) and the game files
// it already holds a copy of, by path.
struct Run {
    QString folder;
    QSet<QString> copied;
};

struct Session {
    QMutex mutex;
    QString root;              // chosen by resetSession; empty: the default location
    QHash<QString, Run> runs;  // by game backup folder
    QSet<QString> passed;      // paths as written that already have their copy: later writes look no further
    QHash<QString, FileStamp> leftAt;  // by path: the file as this program's last write left it
};

Session& session() {
    static Session s;
    return s;
}

QString defaultRoot() {
    if (!settingsfile::testFolder().isEmpty())
        return QDir(settingsfile::testFolder()).filePath(QStringLiteral("backups"));
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return data.isEmpty() ? QString() : QDir(data).filePath(QStringLiteral("backups"));
}

QString rootLocked() {
    return session().root.isEmpty() ? defaultRoot() : session().root;
}

// A folder's path with links resolved where it exists, so that one folder always gets one backup folder.
QString canonicalFolder(const QString& folder) {
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

QString gameFolderOf(const QString& path) {
    return canonicalFolder(QFileInfo(path).absolutePath());
}

QString gameBackupFolderIn(const QString& root, const QString& gameFolder) {
    const QString folder = canonicalFolder(gameFolder);
    QString name = QFileInfo(folder).fileName();
    if (name.isEmpty()) name = QStringLiteral("game");
    const QByteArray hash = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QDir(root).filePath(name + QLatin1Char('-') + QString::fromLatin1(hash.left(8)));
}

bool isInside(const QString& path, const QString& folder) {
    const QString p = QDir::cleanPath(path);
    return p == folder || p.startsWith(folder + QLatin1Char('/'));
}

// A run folder's name: its time and, for a second run within the same second, a number from 2.
struct RunName {
    QString name;
    QString stamp;
    int number = 1;
    QDateTime time;
    bool operator<(const RunName& other) const {
        return stamp != other.stamp ? stamp < other.stamp : number < other.number;
    }
};

bool parseRunName(const QString& name, RunName* out) {
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{4}-\\d{2}-\\d{2}_\\d{6})(?:-(\\d{1,6}))?$"));
    const QRegularExpressionMatch m = pattern.match(name);
    if (!m.hasMatch()) return false;
    const QDateTime time = QDateTime::fromString(m.captured(1), kRunNameFormat);
    if (!time.isValid()) return false;
    *out = RunName{name, m.captured(1), m.hasCaptured(2) ? m.captured(2).toInt() : 1, time};
    return out->number >= 1;
}

// The run folders of a game backup folder, oldest first. Other entries are not runs and are left alone.
QList<RunName> runsOf(const QString& gameBackup) {
    QList<RunName> runs;
    const QStringList names = QDir(gameBackup).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        RunName run;
        if (parseRunName(name, &run)) runs.append(run);
    }
    std::sort(runs.begin(), runs.end());
    return runs;
}

// The copies a run holds, by file name.
QStringList copiesIn(const QString& runFolder) {
    return QDir(runFolder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
}

// Removes the runs that are neither among the newest kKeptRuns nor the oldest copy of some file, and never
// the run this session has just made.
void prune(const QString& gameBackup, const QString& current) {
    const QList<RunName> runs = runsOf(gameBackup);
    QSet<QString> seenFiles;
    for (int i = 0; i < runs.size(); ++i) {
        const QString folder = QDir(gameBackup).filePath(runs[i].name);
        bool keep = i >= runs.size() - kKeptRuns || folder == current;
        for (const QString& file : copiesIn(folder)) {
            const QString key = file.toLower();
            if (!seenFiles.contains(key)) {
                seenFiles.insert(key);
                keep = true;
            }
        }
        if (!keep) QDir(folder).removeRecursively();
    }
}

std::atomic<qint64>& limitInForce() {
    static std::atomic<qint64> limit{kSizeLimit};
    return limit;
}

// Removes copies, oldest first, while all copies with `incoming` more bytes would take more than the limit;
// a file's first copy and the copies of the current run stay, so the limit may stay exceeded.
void makeRoom(const QString& gameBackup, const QString& current, qint64 incoming) {
    struct Old {
        QString path;
        qint64 size;
        bool removable;
    };
    QList<Old> copies;
    qint64 total = incoming;
    QSet<QString> seenFiles;
    for (const RunName& run : runsOf(gameBackup)) {
        const QString runFolder = QDir(gameBackup).filePath(run.name);
        for (const QString& file : copiesIn(runFolder)) {
            const QString key = file.toLower();
            const bool first = !seenFiles.contains(key);
            seenFiles.insert(key);
            const QString path = QDir(runFolder).filePath(file);
            const qint64 size = QFileInfo(path).size();
            total += size;
            copies.append(Old{path, size, !first && runFolder != current});
        }
    }
    for (const Old& copy : copies) {
        if (total <= limitInForce()) break;
        if (copy.removable && QFile::remove(copy.path)) total -= copy.size;
    }
    for (const RunName& run : runsOf(gameBackup)) {
        const QString runFolder = QDir(gameBackup).filePath(run.name);
        if (runFolder != current && QDir(runFolder).isEmpty()) QDir(gameBackup).rmdir(run.name);
    }
}

// Makes a new run folder in gameBackup, named by the local time now. The older runs are pruned once its
// first copy is made, so that a copy cancelled or failed has removed nothing.
bool makeRunFolder(const QString& gameBackup, QString* folder) {
    if (!QDir().mkpath(gameBackup)) return false;
    const QString stamp = QDateTime::currentDateTime().toString(kRunNameFormat);
    const QDir dir(gameBackup);
    for (int number = 1; number < 1000; ++number) {
        const QString name = number == 1 ? stamp : QStringLiteral("%1-%2").arg(stamp).arg(number);
        if (dir.exists(name)) continue;
        if (!dir.mkdir(name)) return false;
        *folder = dir.filePath(name);
        return true;
    }
    return false;
}

QString backupFailedMessage(const QString& path, const QString& folder) {
    return QStringLiteral(
               "저장하기 전에 원래 파일을 백업하지 못해 저장하지 않았습니다. 게임 파일은 바뀌지 "
               "않았습니다.\n디스크 공간이 남아 있는지, 백업 폴더에 쓸 수 있는지 확인하세요.\n"
               "백업 폴더: %1\n파일: %2")
        .arg(QDir::toNativeSeparators(folder), QDir::toNativeSeparators(path));
}

constexpr qint64 kChunk = 4 << 20;

// True when the two open files hold the same bytes; compared chunk by chunk through the two buffers. False
// too when the player cancels the work on the way (progress::cancelled() tells).
bool sameBytes(QFile& a, QFile& b, QByteArray& bufferA, QByteArray& bufferB) {
    if (a.size() != b.size() || !a.seek(0) || !b.seek(0)) return false;
    for (qint64 left = a.size(); left > 0;) {
        const qint64 n = qMin(left, kChunk);
        if (a.read(bufferA.data(), n) != n || b.read(bufferB.data(), n) != n) return false;
        if (!progress::step(2 * n)) return false;
        if (memcmp(bufferA.constData(), bufferB.constData(), size_t(n)) != 0) return false;
        left -= n;
    }
    return true;
}

// Copies source whole to target (which must not exist yet) and reads the copy back to compare it with the
// source. The copy only gets its name once it is complete and on the disk; one that does not compare equal
// is removed. The file is copied in chunks through two small buffers: a 64 MB picture store copies in a
// fraction of the time that holding it whole in memory would take.
bool copyVerified(const QString& source, const QString& target) {
    if (QFileInfo::exists(target)) return false;  // never replace a copy already made
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return false;
    QByteArray buffer(kChunk, Qt::Uninitialized);
    progress::enter(progress::Phase::BackingUp, 3 * in.size());
    {
        QSaveFile out(target);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
        for (qint64 left = in.size(); left > 0;) {
            const qint64 n = in.read(buffer.data(), qMin(left, kChunk));
            if (n <= 0 || out.write(buffer.constData(), n) != n) return false;  // out removes its part
            left -= n;
            if (!progress::step(n)) return false;  // cancelled: out removes its part
        }
        // The copy gets its name here, the first file a work changes: a cancel is refused from now on.
        if (!progress::enterWriting() || !out.commit()) return false;
    }
    // The copy's time is when it was made: the list shows it, not the start of the run that holds it.
    {
        QFile made(target);
        if (made.open(QIODevice::ReadWrite))
            made.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
    }
    QFile back(target);
    QByteArray other(kChunk, Qt::Uninitialized);
    if (back.open(QIODevice::ReadOnly | QIODevice::Unbuffered) && sameBytes(in, back, buffer, other))
        return true;
    back.close();
    QFile::remove(target);
    return false;
}

// The whole file, read chunk by chunk; *ok false when it cannot be read or the player cancelled the work.
QByteArray readWhole(const QString& path, bool* ok) {
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    if (!*ok) return {};
    QByteArray bytes(file.size(), Qt::Uninitialized);
    progress::enter(progress::Phase::Reading, bytes.size());
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 n = file.read(bytes.data() + done, qMin(bytes.size() - done, kChunk));
        *ok = n > 0 && progress::step(n);
        if (!*ok) return {};
        done += n;
    }
    *ok = file.atEnd();
    return bytes;
}

}  // namespace

bool isBackedUp(const QString& path) {
    return QFileInfo(path).fileName().compare(gamefolder::kPreview, Qt::CaseInsensitive) != 0;
}

void setSizeLimit(qint64 bytes) {
    limitInForce() = bytes > 0 ? bytes : kSizeLimit;
}

qint64 sizeLimit() {
    return limitInForce();
}

QString backupRoot() {
    QMutexLocker lock(&session().mutex);
    return rootLocked();
}

QString gameBackupFolder(const QString& gameFolder) {
    return gameBackupFolderIn(backupRoot(), gameFolder);
}

void resetSession(const QString& root) {
    QMutexLocker lock(&session().mutex);
    session().root = root;
    session().runs.clear();
    session().passed.clear();
    session().leftAt.clear();
}

void noteWritten(const QString& path) {
    if (!isBackedUp(path)) return;
    const FileStamp stamp = FileStamp::of(path);
    QMutexLocker lock(&session().mutex);
    session().leftAt.insert(path, stamp);
}

void noteChangedElsewhere(const QString& path) {
    QMutexLocker lock(&session().mutex);
    // Without a note of this program's last write, the gate has just copied the file as it is now.
    if (session().leftAt.contains(path)) session().leftAt.insert(path, FileStamp());
}

bool mayWrite(const QString& path, QString* error) {
    if (!isBackedUp(path)) return true;
    bool changedElsewhere = false;
    {
        QMutexLocker lock(&session().mutex);
        const auto left = session().leftAt.constFind(path);
        changedElsewhere = left != session().leftAt.cend() && *left != FileStamp::of(path);
        if (!changedElsewhere && session().passed.contains(path)) return true;
    }
    const QString gameFolder = gameFolderOf(path);
    const QString file = QDir(gameFolder).filePath(QFileInfo(path).fileName());

    QMutexLocker lock(&session().mutex);
    const QString root = rootLocked();
    if (root.isEmpty()) {
        setError(error, backupFailedMessage(path, QString()));
        return false;
    }
    const QString gameBackup = gameBackupFolderIn(root, gameFolder);
    if (isInside(gameBackup, gameFolder)) {
        setError(error, QStringLiteral("백업 폴더가 게임 폴더 안에 있어 저장하지 않았습니다. 게임 폴더에는 "
                                       "백업을 만들지 않습니다.\n백업 폴더: %1")
                            .arg(QDir::toNativeSeparators(gameBackup)));
        return false;
    }
    Run& run = session().runs[gameBackup];
    if (changedElsewhere) {
        // This run already holds the file as it was before this program first wrote it; the file as the
        // other program left it goes into a run of its own.
        session().passed.remove(path);
        session().leftAt.remove(path);
        if (run.copied.contains(file)) run = Run();
    }
    if (run.copied.contains(file)) {
        session().passed.insert(path);
        return true;
    }
    const bool newRun = run.folder.isEmpty();
    if (newRun && !makeRunFolder(gameBackup, &run.folder)) {
        setError(error, backupFailedMessage(path, gameBackup));
        return false;
    }
    if (!copyVerified(file, QDir(run.folder).filePath(QFileInfo(file).fileName()))) {
        if (progress::cancelled()) {
            // Nothing of the cancelled copy stays, not even the run folder made for it.
            if (newRun) {
                QDir(gameBackup).rmdir(QFileInfo(run.folder).fileName());
                run.folder.clear();
            }
            setError(error, progress::cancelledMessage());
            return false;
        }
        setError(error, backupFailedMessage(path, run.folder));
        return false;
    }
    // Older runs and copies over the size limit go once the new copy is safe, never for a copy that failed
    // or was cancelled.
    if (newRun) prune(gameBackup, run.folder);
    makeRoom(gameBackup, run.folder, 0);
    run.copied.insert(file);
    session().passed.insert(path);
    return true;
}

QList<BackupEntry> listBackups(const QString& gameFolder) {
    const QString gameBackup = gameBackupFolder(gameFolder);
    QList<RunName> runs = runsOf(gameBackup);
    std::reverse(runs.begin(), runs.end());
    QList<BackupEntry> entries;
    for (const RunName& run : runs) {
        const QString folder = QDir(gameBackup).filePath(run.name);
        for (const QString& file : copiesIn(folder)) {
            // A copy is only of use while the game folder still holds its file: the editor never creates one.
            if (!gamefolder::hasFile(gameFolder, file)) continue;
            const QString copy = QDir(folder).filePath(file);
            const QFileInfo info(copy);
            const QDateTime made = info.lastModified();
            entries.append(BackupEntry{run.name, made.isValid() ? made : run.time, file, copy, info.size()});
        }
    }
    // Newest copy first; the sort is stable, so copies of one moment keep their run's order.
    std::stable_sort(entries.begin(), entries.end(), [](const BackupEntry& a, const BackupEntry& b) {
        return a.time.toSecsSinceEpoch() > b.time.toSecsSinceEpoch();
    });
    return entries;
}

QString describeFile(const QString& fileName) {
    for (int slot = 1; slot <= gamefolder::kSlotCount; ++slot)
        if (fileName.compare(gamefolder::slotFileName(slot), Qt::CaseInsensitive) == 0)
            return QStringLiteral("세이브 %1").arg(slot);
    const struct {
        const QString& name;
        QString what;
    } known[] = {
        {gamefolder::kScenario, QStringLiteral("시나리오·아이템")},
        {gamefolder::kPictures, QStringLiteral("얼굴 그림")},
        {gamefolder::kPalettes, QStringLiteral("팔레트")},
        {gamefolder::kSystemSave, QStringLiteral("신장수")},
    };
    for (const auto& k : known)
        if (fileName.compare(k.name, Qt::CaseInsensitive) == 0)
            return QStringLiteral("%1 (%2)").arg(k.what, fileName);
    return fileName;
}

QString sizeText(qint64 bytes) {
    if (bytes < 1024) return QStringLiteral("%1 바이트").arg(bytes);
    if (bytes < 1024 * 1024) return QStringLiteral("%1 KB").arg(bytes / 1024.0, 0, 'f', 1);
    return QStringLiteral("%1 MB").arg(bytes / (1024.0 * 1024.0), 0, 'f', 1);
}

QString whenText(const QDateTime& time) {
    return time.date() == QDate::currentDate() ? time.toString(QStringLiteral("HH:mm:ss"))
                                               : time.toString(kRowTimeFormat);
}

QString rowText(const BackupEntry& entry) {
    return QStringLiteral("%1 · %2 · %3")
        .arg(describeFile(entry.fileName), entry.time.toString(kRowTimeFormat), sizeText(entry.size));
}

namespace {
// Every copy of a game backup folder, oldest run first, with whether removeOldBackups keeps it.
struct Copy {
    QString path;
    qint64 size;
    bool keep;
};
QList<Copy> copiesOf(const QString& gameFolder, QString* gameBackup = nullptr) {
    const QString folder = gameBackupFolder(gameFolder);
    if (gameBackup) *gameBackup = folder;
    QString current;
    {
        QMutexLocker lock(&session().mutex);
        current = session().runs.value(folder).folder;
    }
    QList<Copy> copies;
    QSet<QString> seenFiles;
    for (const RunName& run : runsOf(folder)) {
        const QString runFolder = QDir(folder).filePath(run.name);
        for (const QString& file : copiesIn(runFolder)) {
            const QString key = file.toLower();
            const bool first = !seenFiles.contains(key);
            seenFiles.insert(key);
            const QString path = QDir(runFolder).filePath(file);
            copies.append(Copy{path, QFileInfo(path).size(), first || runFolder == current});
        }
    }
    return copies;
}
}  // namespace

BackupSpace backupSpace(const QString& gameFolder) {
    BackupSpace space;
    for (const Copy& copy : copiesOf(gameFolder)) {
        ++space.copies;
        space.bytes += copy.size;
    }
    return space;
}

BackupSpace oldBackups(const QString& gameFolder) {
    BackupSpace space;
    for (const Copy& copy : copiesOf(gameFolder)) {
        if (copy.keep) continue;
        ++space.copies;
        space.bytes += copy.size;
    }
    return space;
}

bool removeOldBackups(const QString& gameFolder, QString* error) {
    QString gameBackup;
    QStringList failed;
    for (const Copy& copy : copiesOf(gameFolder, &gameBackup))
        if (!copy.keep && !QFile::remove(copy.path)) failed << QDir::toNativeSeparators(copy.path);
    // Run folders left without a copy go too, except this run's, which later writes still copy into;
    // rmdir refuses a folder that still holds anything.
    QString current;
    {
        QMutexLocker lock(&session().mutex);
        current = session().runs.value(gameBackup).folder;
    }
    for (const RunName& run : runsOf(gameBackup)) {
        const QString runFolder = QDir(gameBackup).filePath(run.name);
        if (runFolder != current && QDir(runFolder).isEmpty()) QDir(gameBackup).rmdir(run.name);
    }
    if (failed.isEmpty()) return true;
    setError(error, QStringLiteral("백업 %1개를 지우지 못했습니다.\n%2")
                        .arg(failed.size())
                        .arg(failed.join(QLatin1Char('\n'))));
    return false;
}

bool restoreBackup(const QString& gameFolder, const BackupEntry& entry, QString* error) {
    const QString target = gamefolder::filePath(gameFolder, entry.fileName);
    if (!QFileInfo(target).isFile()) {
        setError(error, recordio::missingFileMessage(target));
        return false;
    }
    bool ok = false;
    const QByteArray bytes = readWhole(entry.path, &ok);
    if (!ok && progress::cancelled()) {
        setError(error, progress::cancelledMessage());
        return false;
    }
    if (!ok) {
        setError(error, QStringLiteral("백업 파일을 읽을 수 없어 복원하지 않았습니다.\n%1")
                            .arg(QDir::toNativeSeparators(entry.path)));
        return false;
    }
    const qint64 length = recordio::fileSize(target);
    if (bytes.size() != length) {
        setError(error,
                 QStringLiteral("백업 파일의 크기(%1바이트)가 게임 파일의 크기(%2바이트)와 달라 복원하지 "
                                "않았습니다.\n백업: %3\n게임 파일: %4")
                     .arg(bytes.size())
                     .arg(length)
                     .arg(QDir::toNativeSeparators(entry.path), QDir::toNativeSeparators(target)));
        return false;
    }
    {
        // This run's copy is the file as it was before this run's first write. When the file has changed
        // since, what the restore replaces would exist nowhere else: a new run takes its copy.
        const QString folder = gameFolderOf(target);
        const QString file = QDir(folder).filePath(QFileInfo(target).fileName());
        QMutexLocker lock(&session().mutex);
        const QString gameBackup = gameBackupFolderIn(rootLocked(), folder);
        const auto run = session().runs.constFind(gameBackup);
        if (run != session().runs.cend() && run->copied.contains(file)) {
            QFile copy(QDir(run->folder).filePath(QFileInfo(file).fileName()));
            QFile current(file);
            QByteArray a(kChunk, Qt::Uninitialized), b(kChunk, Qt::Uninitialized);
            progress::enter(progress::Phase::Comparing, 2 * bytes.size());
            const bool unchanged = copy.open(QIODevice::ReadOnly | QIODevice::Unbuffered) &&
                                   current.open(QIODevice::ReadOnly | QIODevice::Unbuffered) &&
                                   sameBytes(copy, current, a, b);
            if (progress::cancelled()) {
                setError(error, progress::cancelledMessage());
                return false;
            }
            if (!unchanged) {
                session().runs.remove(gameBackup);
                session().passed.clear();
            }
        }
    }
    const journal::SaveLabel label(QStringLiteral("백업 되돌리기"));
    return recordio::writeRecord(target, 0, bytes, error);
}

}  // namespace backup

}  // namespace gamefiles
