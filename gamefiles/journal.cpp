/*
 * Keeps a journal of saves, so that a save cut short can be undone at a later start and earlier
 * saves can be listed. Entry::begin stores the old bytes of the ranges about to change in an entry
 * file of its own, before the game file is touched; complete or putBack then changes that entry's
 * state byte. An entry still in the writing state is what recover looks for, and it restores the
 * old bytes if the game file still matches the entry. SaveLock keeps two programs from saving to
 * one game folder at once, and prune holds the journal near its size limit. Times, process ids and
 * file names are read from the entry's file name, the rest from its hashed payload.
 */
#include "gamefiles/journal.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSet>
#include <QTimeZone>
#include <QtEndian>
#include <algorithm>
#include <atomic>

#include "gamefiles/backup.h"

#ifdef Q_OS_WIN
#include <io.h>
#include <qt_windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace gamefiles {

namespace journal {

namespace {
// An entry starts with this mark. Entries with the older mark are still read, but they hold no
// flag or copy of the written bytes.
constexpr char kMagic[4] = {'D', 'M', 'J', '2'};
constexpr char kOldMagic[4] = {'D', 'M', 'J', '1'};
// The header is 4 bytes of mark, the state byte, 3 bytes left zero, the payload size in 8 bytes
// and a SHA-1 of 20 bytes: 16 + 20 = 36. The hash covers only the payload, so the state can change
// in place without making the entry invalid.
constexpr qint64 kStateAt = 4, kSizeAt = 8, kHashAt = 16, kHeaderSize = 36;
constexpr char kWriting = 1, kComplete = 2, kPutBack = 3, kLeftAlone = 4;
const QString kSuffix = QStringLiteral(".dmj");

// Milliseconds that acquireFolder waits for the lock. Atomic, like the limit below, so it can be
// set while another thread saves.
std::atomic<int> lockWait{3000};
std::atomic<qint64> keptWritten{kKeptWrittenBytes};

// One label per thread, so a save running on one thread does not pick up the label set on another.
QString& labelSlot() {
    thread_local QString label;
    return label;
}

// Takes the folder that directly holds the file as the game folder, so a file in a subfolder would
// get a journal and lock of its own.
QString gameFolderOf(const QString& path) {
    return QFileInfo(path).absolutePath();
}

// <backup root>/journal/<game backup folder's name>: beside the backups, never among their run folders.
QString journalBase(const QString& gameFolder) {
    const QString name = QFileInfo(backup::gameBackupFolder(gameFolder)).fileName();
    return QDir(backup::backupRoot()).filePath(QStringLiteral("journal/") + name);
}

// The lock lies beside the entry folder, not in it, so listing the entries does not meet it.
QString lockPath(const QString& gameFolder) {
    return journalBase(gameFolder) + QStringLiteral(".lock");
}

bool isInside(const QString& path, const QString& folder) {
    const QString p = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString f = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // The added slash keeps a sibling such as "game2" from counting as inside "game". A folder
    // does not count as inside itself.
    return p.startsWith(f + QLatin1Char('/'), Qt::CaseInsensitive);
}

QString programName(const QString& appName) {
    if (appName == QStringLiteral("domurin8-editor")) return QStringLiteral("도뮤린8 에디터");
    if (appName == QStringLiteral("domurin8")) return QStringLiteral("명령줄 domurin8");
    return appName.isEmpty() ? QStringLiteral("다른 프로그램") : appName;
}

QByteArray sha1(QByteArrayView bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

// Makes a new directory entry durable too: on POSIX a file's name lives in its folder.
void syncFolder(const QString& folder) {
#ifdef Q_OS_WIN
    Q_UNUSED(folder);
#else
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    // Best effort: a folder that cannot be opened is skipped and the save goes on.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
#endif
}

// The lists run in parallel: index i in each of them describes the same range.
struct Parsed {
    char state = 0;
    QString path, label;
    qint64 fileSize = 0;
    QList<qint64> offsets;
    QList<QByteArray> olds, newHashes, written;
    QList<bool> hasWritten;
};

// Reads an entry; false for one that was never written whole.
bool parse(const QByteArray& bytes, Parsed* out) {
    if (bytes.size() < kHeaderSize) return false;
    const bool current = memcmp(bytes.constData(), kMagic, 4) == 0;
    if (!current && memcmp(bytes.constData(), kOldMagic, 4) != 0) return false;
    const qint64 size = qFromLittleEndian<qint64>(bytes.constData() + kSizeAt);
    // The stored size must match the file's length exactly, so a truncated entry is turned away
    // before its payload is hashed.
    if (size < 0 || size != bytes.size() - kHeaderSize) return false;
    const QByteArrayView payload(bytes.constData() + kHeaderSize, size);
    if (sha1(payload) != QByteArrayView(bytes.constData() + kHashAt, 20)) return false;
    out->state = bytes[kStateAt];
    QDataStream in(payload.toByteArray());
    // Must stay the version that Entry::begin writes with, or the strings and byte arrays may be
    // read differently.
    in.setVersion(QDataStream::Qt_6_0);
    qint32 count = 0;
    in >> out->path >> out->label >> out->fileSize >> count;
    if (count < 0) return false;
    // Stops at the first read error, so a count larger than the data does not keep appending empty
    // ranges.
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        qint64 offset = 0;
        QByteArray old, newHash, written;
        bool kept = false;
        in >> offset >> old >> newHash;
        // For an older entry kept stays false, which tells readers that the written bytes are not
        // available, as opposed to being empty.
        if (current) in >> kept >> written;
        out->offsets.append(offset);
        out->olds.append(old);
        out->newHashes.append(newHash);
        out->written.append(written);
        out->hasWritten.append(kept);
    }
    // On false, out may already hold some of the ranges and must not be used.
    return in.status() == QDataStream::Ok;
}

void writeState(const QString& entry, char state) {
    QFile file(entry);
    // ExistingOnly keeps this from creating a one-byte file in place of an entry that has been
    // removed.
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered)) return;
    file.seek(kStateAt);
    file.write(&state, 1);
}

// The game file's name at the end of an entry's id; empty for an id without one.
QString fileNameIn(const QString& id) {
    // time-pid-number-name: the name follows the fourth '-' and may hold '-' itself.
    int at = -1;
    // The time itself holds a '-', so the parts are date, time, process, number and name. In
    // "date-time-1234-0007-D_sce.t8" the fourth '-' stands before "D_sce.t8".
    for (int i = 0; i < 4; ++i) {
        at = id.indexOf(QLatin1Char('-'), at + 1);
        if (at < 0) return QString();
    }
    return id.mid(at + 1);
}

qint64 processIn(const QString& id) {
    // Section 2, counted from 0, is the process id: date is 0 and time is 1. Text that is not a
    // number gives 0.
    return id.section(QLatin1Char('-'), 2, 2).toLongLong();
}

// Keeps the newest entries within the backups' size limit; each file's oldest entry, the entries of this run
// and incomplete ones always stay.
void prune(const QString& folder) {
    // Names begin with the UTC time in fixed width, so sorting by name lists the oldest entry
    // first. The loops below depend on that order.
    const QFileInfoList entries =
        QDir(folder).entryInfoList({QLatin1Char('*') + kSuffix}, QDir::Files, QDir::Name);
    QSet<QString> seenFiles;
    QList<bool> keep(entries.size(), false);
    const qint64 self = QCoreApplication::applicationPid();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // completeBaseName drops only the last suffix, so the game file's own extension stays part
        // of the id.
        const QString id = entries[i].completeBaseName();
        const QString name = fileNameIn(id).toLower();
        if (!seenFiles.contains(name)) {
            seenFiles.insert(name);
            keep[i] = true;  // oldest first: the file's first state
        }
        // Entries of the running process are kept whatever their size, so the journal can stay
        // above the limit until a later run prunes it.
        if (processIn(id) == self) keep[i] = true;
    }
    qint64 bytes = 0;
    // Entries that must stay are counted first, and the others share what is left of the limit.
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (keep[i]) bytes += entries[i].size();
    const qint64 limit = backup::sizeLimit();
    // Goes from newest to oldest, and the sum never shrinks, so after the first entry over the
    // limit the older ones are over it too. With a limit of 100 and 40 already kept, entries of
    // 30, 50 and 10 give 70, 120 and 130: the first stays, the other two are candidates for
    // removal.
    for (qsizetype i = entries.size() - 1; i >= 0; --i) {
        if (keep[i]) continue;
        bytes += entries[i].size();
        if (bytes <= limit) continue;
        // The state is read only for entries about to be removed, which spares opening the rest.
        QFile file(entries[i].filePath());
        char state = 0;
        if (file.open(QIODevice::ReadOnly) && file.seek(kStateAt) && file.read(&state, 1) == 1 &&
            state == kWriting)
            continue;
        // Closed first because Windows does not normally delete a file that is still open.
        file.close();
        QFile::remove(entries[i].filePath());
    }
}

QString describe(const Parsed& entry) {
    const QString file = backup::describeFile(QFileInfo(entry.path).fileName());
    return entry.label.isEmpty() ? file : file + QStringLiteral(" · ") + entry.label;
}

// Puts one incomplete entry's old bytes back; the message for the player.
QString recoverEntry(const QString& entryPath, const Parsed& entry) {
    QFile file(entry.path);
    // Records the decision in the entry as well, so the next start does not find it in the writing
    // state and report it again.
    const auto leftAlone = [&] {
        writeState(entryPath, kLeftAlone);
        return QStringLiteral(
                   "저장이 끝나지 않았지만, 그 뒤에 파일이 바뀌어 되돌리지 않았습니다: %1\n"
                   "백업 되돌리기로 저장하기 전의 파일을 확인하세요.\n%2")
            .arg(describe(entry), QDir::toNativeSeparators(entry.path));
    };
    // The offsets only make sense in a file of the recorded size. A missing file or another size
    // means something else changed it.
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered) ||
        file.size() != entry.fileSize)
        return leftAlone();
    bool anyNew = false;
    // Checks the ranges before writing anything. Each must hold either its old bytes or bytes with
    // the recorded new hash; one range with other content leaves the whole file as it is.
    for (qsizetype i = 0; i < entry.offsets.size(); ++i) {
        if (!file.seek(entry.offsets[i])) return leftAlone();
        const QByteArray now = file.read(entry.olds[i].size());
        if (now == entry.olds[i]) continue;
        if (sha1(now) != entry.newHashes[i]) return leftAlone();
        anyNew = true;
    }
    if (anyNew) {
        // Going backwards, the first range is written last, so where two ranges overlap its old
        // bytes are the ones that remain.
        for (qsizetype i = entry.offsets.size() - 1; i >= 0; --i) {
            // A failure here returns without changing the state, so the entry stays open and the
            // next recover tries again.
            if (!file.seek(entry.offsets[i]) || file.write(entry.olds[i]) != entry.olds[i].size())
                return QStringLiteral(
                           "끝나지 않은 저장을 되돌리지 못했습니다: %1\n백업 되돌리기로 파일을 "
                           "복원하세요.\n%2")
                    .arg(describe(entry), QDir::toNativeSeparators(entry.path));
        }
        // The old bytes are synced before the state changes, so that the entry is not closed ahead
        // of the data it protects.
        syncToDisk(file);
    }
    writeState(entryPath, kPutBack);
    return QStringLiteral("저장이 끝나지 않아 되돌렸습니다: %1").arg(describe(entry));
}
}  // namespace

// The constructor and destructor are defined here because unique_ptr needs the complete QLockFile
// type to delete it. Destroying the QLockFile releases a lock it holds.
SaveLock::SaveLock() = default;
SaveLock::~SaveLock() = default;

bool SaveLock::acquire(const QString& path, QString* error) {
    return acquireFolder(gameFolderOf(path), error);
}

bool SaveLock::acquireFolder(const QString& gameFolder, QString* error) {
    const QString lockFile = lockPath(gameFolder);
    if (backup::backupRoot().isEmpty() || isInside(lockFile, gameFolder)) {
        // The editor writes nothing of its own into the game folder.
        if (error)
            *error = QStringLiteral(
                         "백업 폴더가 게임 폴더 안에 있어 저장하지 않았습니다. 게임 폴더에는 "
                         "백업을 만들지 않습니다.\n백업 폴더: %1")
                         .arg(QDir::toNativeSeparators(backup::backupRoot()));
        return false;
    }
    // QLockFile does not create missing folders, so the folder has to exist before tryLock.
    QDir().mkpath(QFileInfo(lockFile).absolutePath());
    m_lock = std::make_unique<QLockFile>(lockFile);
    // Only a dead process's lock is stale: a long save (a restore of the picture store on a slow disk) keeps
    // its lock however long it takes.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(lockWait.load())) return true;
    qint64 pid = 0;
    QString host, app;
    // The error and the owner's details are read before the reset below destroys the object that
    // holds them.
    const QLockFile::LockError failure = m_lock->error();
    const bool held = failure == QLockFile::LockFailedError;
    const bool known = held && m_lock->getLockInfo(&pid, &host, &app);
    // A failed attempt leaves no lock object behind, so m_lock is set only while the lock is held.
    m_lock.reset();
    if (!error) return false;
    if (known)
        *error = QStringLiteral(
                     "다른 프로그램(%1, 프로세스 %2)이 이 게임 폴더에 저장하고 있어 저장하지 "
                     "않았습니다. 아무것도 저장되지 않았습니다.\n잠시 뒤에 다시 저장하세요.")
                     .arg(programName(app))
                     .arg(pid);
    else if (held)
        *error = QStringLiteral(
            "다른 프로그램이 이 게임 폴더에 저장하고 있어 저장하지 않았습니다. 아무것도 "
            "저장되지 않았습니다.\n잠시 뒤에 다시 저장하세요.");
    else
        *error = QStringLiteral("백업 폴더에 저장 잠금 파일을 만들지 못해 저장하지 않았습니다 (%1).\n%2")
                     .arg(int(failure))
                     .arg(QDir::toNativeSeparators(lockFile));
    return false;
}

void setLockWait(int milliseconds) {
    lockWait = milliseconds;
}

void setKeptWrittenLimit(qint64 bytes) {
    // The limit can be lowered but not raised above the built-in constant.
    keptWritten = std::min(bytes, kKeptWrittenBytes);
}

// Remembers the label it replaces, so labels can be nested: the inner one counts while it lives,
// then the outer one returns. It must be destroyed on the thread that made it, because the slot
// belongs to that thread.
SaveLabel::SaveLabel(const QString& text) : m_previous(labelSlot()) {
    labelSlot() = text;
}

SaveLabel::~SaveLabel() {
    labelSlot() = m_previous;
}

QString currentLabel() {
    return labelSlot();
}

QString journalFolder(const QString& gameFolder) {
    return journalBase(gameFolder);
}

void keepWithinLimit(const QString& gameFolder) {
    prune(journalFolder(gameFolder));
}

// Must succeed before the caller changes the game file, since recovery relies on the old bytes
// being on disk by then. The ranges carry both the old bytes and those about to be written.
bool Entry::begin(const QString& path, qint64 fileSize, const QList<Range>& ranges, QString* error) {
    // Tells apart entries made within the same millisecond. It is padded to four digits so that
    // names still sort in order.
    static std::atomic<int> sequence{0};
    const QString folder = journalFolder(gameFolderOf(path));
    const QString name =
        QStringLiteral("%1-%2-%3-%4%5")
            .arg(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmsszzz")))
            .arg(QCoreApplication::applicationPid())
            .arg(sequence++, 4, 10, QLatin1Char('0'))
            .arg(QFileInfo(path).fileName(), kSuffix);
    QByteArray payload;
    {
        QDataStream out(&payload, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        out << path << currentLabel() << fileSize << qint32(ranges.size());
        for (const Range& r : ranges) {
            // Written bytes over the limit are left out and only their hash is stored. That is
            // enough for recover, which needs them just for comparison; the old bytes are stored
            // in full whatever their size.
            const bool kept = r.written.size() <= keptWritten.load();
            out << r.offset << r.old << sha1(r.written) << kept << (kept ? r.written : QByteArray());
        }
    }
    QByteArray bytes(kHeaderSize, '\0');
    memcpy(bytes.data(), kMagic, 4);
    // The entry is created in the writing state, so a program that stops at any point after this
    // leaves it open for recover.
    bytes[kStateAt] = kWriting;
    qToLittleEndian<qint64>(payload.size(), bytes.data() + kSizeAt);
    const QByteArray hash = sha1(payload);
    memcpy(bytes.data() + kHashAt, hash.constData(), 20);
    bytes += payload;

    const QString entry = QDir(folder).filePath(name);
    QFile file(entry);
    // The steps stop at the first failure. flush hands Qt's buffer to the system and must come
    // before syncToDisk, which can only sync what the system already has.
    const bool written = QDir().mkpath(folder) && file.open(QIODevice::WriteOnly | QIODevice::NewOnly) &&
                         file.write(bytes) == bytes.size() && file.flush() && syncToDisk(file);
    if (!written) {
        // Takes away a partly written entry. The game file has not been touched yet, so the save
        // can simply be refused.
        file.close();
        QFile::remove(entry);
        if (error)
            *error = QStringLiteral(
                         "저장 기록(저널)을 쓰지 못해 저장하지 않았습니다. 아무것도 저장되지 "
                         "않았습니다.\n%1")
                         .arg(QDir::toNativeSeparators(folder));
        return false;
    }
    file.close();
    syncFolder(folder);
    // Set only on success, so complete or putBack after a failed begin does nothing.
    m_file = entry;
    return true;
}

void Entry::mark(char state) {
    if (m_file.isEmpty()) return;
    writeState(m_file, state);
    // Listing the folder costs more than the save itself: it is pruned at a program's first save and then
    // at every 16th, so it holds at most 15 entries beyond the limits.
    static std::atomic<int> marks{0};
    // The counter is shared by the entries of this process: prune runs at marks 0, 16, 32 and so
    // on.
    if (marks++ % 16 == 0) prune(QFileInfo(m_file).absolutePath());
    // Cleared last, since prune takes its folder from this path. A second complete or putBack then
    // has no effect.
    m_file.clear();
}

void Entry::complete() {
    mark(kComplete);
}

void Entry::putBack() {
    mark(kPutBack);
}

QStringList recover(const QString& gameFolder) {
    QStringList messages;
    const QString folder = journalFolder(gameFolder);
    if (!QFileInfo(folder).isDir()) return messages;
    const QFileInfoList entries =
        QDir(folder).entryInfoList({QLatin1Char('*') + kSuffix}, QDir::Files, QDir::Name);
    // Most starts find nothing to do: the lock is taken only when an entry is still being written.
    QList<QString> open;
    // Looks only at the state byte of each entry, without reading or checking the payload.
    for (const QFileInfo& info : entries) {
        QFile file(info.filePath());
        char state = 0;
        if (file.open(QIODevice::ReadOnly) && file.seek(kStateAt) && file.read(&state, 1) == 1 &&
            state == kWriting)
            open.append(info.filePath());
    }
    if (open.isEmpty()) return messages;
    SaveLock lock;
    QString error;
    // When another program holds the lock, nothing is reported or changed. The entries stay open,
    // and a later call finds them again.
    if (!lock.acquireFolder(gameFolder, &error)) return messages;
    // Newest first: overlapping saves end as they were before the oldest of them.
    std::reverse(open.begin(), open.end());
    for (const QString& entryPath : open) {
        // Read again now that the lock is held, because the first look was taken without it and
        // the entry may have been finished or removed since.
        QFile file(entryPath);
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QByteArray bytes = file.readAll();
        file.close();
        Parsed entry;
        if (!parse(bytes, &entry)) {
            // Never written whole, so its save never touched the game file.
            QFile::remove(entryPath);
            continue;
        }
        if (entry.state != kWriting) continue;  // finished by its own program meanwhile
        messages.append(recoverEntry(entryPath, entry));
    }
    return messages;
}

namespace {
// The local time of an id's "yyyyMMdd-HHmmsszzz" (UTC). Read by hand and turned into the system's zone
// through one QTimeZone: QDateTime::fromString and a conversion to local time read the zone's file again for
// every entry, which cost more than the rest of listing a thousand entries.
QDateTime timeOfId(const QString& id) {
    // Checks the length before indexing: 8 digits, a '-' and 9 more digits make 18 characters.
    // What follows them in the id is ignored.
    if (id.size() < 18 || id[8] != QLatin1Char('-')) return QDateTime();
    const auto number = [&id](int from, int count) {
        int n = 0;
        for (int i = from; i < from + count; ++i) {
            const char16_t c = id[i].unicode();
            if (c < u'0' || c > u'9') return -1;
            n = n * 10 + (c - u'0');
        }
        return n;
    };
    const QDate date(number(0, 4), number(4, 2), number(6, 2));
    // The clock digits start after the '-' at index 8, so "030405678" reads as 03:04:05 and 678
    // milliseconds.
    const QTime time(number(9, 2), number(11, 2), number(13, 2), number(15, 3));
    if (!date.isValid() || !time.isValid()) return QDateTime();
    static const QTimeZone zone = QTimeZone::systemTimeZone();
    return QDateTime(date, time, QTimeZone::utc()).toTimeZone(zone);
}

bool readSaved(const QFileInfo& info, SavedEntry* out) {
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly)) return false;
    Parsed parsed;
    // An entry that fails the size or hash check is not returned, so lists show only entries read
    // whole.
    if (!parse(file.readAll(), &parsed)) return false;
    out->id = info.completeBaseName();
    out->time = timeOfId(out->id);
    out->process = processIn(out->id);
    out->path = parsed.path;
    out->label = parsed.label;
    out->fileSize = parsed.fileSize;
    out->state = EntryState(parsed.state);
    // The caller may pass an object that was used before, so its old ranges are dropped first.
    out->ranges.clear();
    out->ranges.reserve(parsed.offsets.size());
    for (qsizetype i = 0; i < parsed.offsets.size(); ++i)
        out->ranges.append(SavedRange{parsed.offsets[i], parsed.olds[i], parsed.newHashes[i],
                                      parsed.written[i], parsed.hasWritten[i]});
    return true;
}
}  // namespace

QList<SavedEntry> savedEntries(const QString& gameFolder, const QString& fileName) {
    QList<SavedEntry> list;
    // Reversed name order puts the newest save first, the opposite of the order prune works in.
    const QFileInfoList infos =
        QDir(journalFolder(gameFolder))
            .entryInfoList({QLatin1Char('*') + kSuffix}, QDir::Files, QDir::Name | QDir::Reversed);
    list.reserve(infos.size());
    for (const QFileInfo& info : infos) {
        // Filters by the name in the id, so entries of other game files are skipped without being
        // opened. An empty fileName takes the entries of all files.
        if (!fileName.isEmpty() &&
            fileNameIn(info.completeBaseName()).compare(fileName, Qt::CaseInsensitive) != 0)
            continue;
        SavedEntry entry;
        if (readSaved(info, &entry)) list.append(std::move(entry));
    }
    return list;
}

bool savedEntry(const QString& gameFolder, const QString& id, SavedEntry* out) {
    // The id becomes part of a path, so separators are refused to keep the lookup inside the
    // journal folder.
    if (id.isEmpty() || id.contains(QLatin1Char('/')) || id.contains(QLatin1Char('\\'))) return false;
    const QFileInfo info(QDir(journalFolder(gameFolder)).filePath(id + kSuffix));
    return info.isFile() && readSaved(info, out);
}

QString fileNameOfId(const QString& id) {
    return fileNameIn(id);
}

QByteArray hashOf(QByteArrayView bytes) {
    return sha1(bytes);
}

bool syncToDisk(QFileDevice& file) {
    // handle returns -1 for a file that is not open. Data still in Qt's own buffer is not covered,
    // so callers flush first or open the file unbuffered.
    const int fd = file.handle();
    if (fd < 0) return false;
#ifdef Q_OS_WIN
    // FlushFileBuffers takes a Windows handle, while Qt gives a C runtime descriptor, so it is
    // converted first.
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    return handle != INVALID_HANDLE_VALUE && FlushFileBuffers(handle);
#else
    return ::fsync(fd) == 0;
#endif
}

}  // namespace journal

}  // namespace gamefiles
