#pragma once
// Saves that survive a crash, and one writer at a time.
//
// Every write to a game file (recordio::writeRecords) is one transaction: under the game folder's save lock
// it writes a journal entry (the file, every range it will write with the bytes it replaces and a hash of the
// bytes it writes, and what the save is), flushes the entry to the disk, writes the ranges, flushes the file
// and marks the entry complete. An entry left incomplete (the program killed, the machine off) is found by
// recover() at the next start of the editor or of a command that reads the game folder: the file is put back
// exactly as it was before that save, where its bytes in those ranges are the old or the new ones.
//
// Layout, beside the backups (never inside the game folder), named as the game folder's backup folder:
//   <backup root>/journal/<folder name>-<hash>.lock     the lock (QLockFile: process id, host, program; a
//                                                       dead process's lock is taken over)
//   <backup root>/journal/<folder name>-<hash>/*.dmj    one entry per save, named by its UTC time, process,
//                                                       number and the game file's name:
//                                                       20261214-132252123-4711-0003-svd_00.sav.dmj
//
// Entry: "DMJ2" ("DMJ1": without the new bytes), state byte (1 being written to the file, 2 complete, 3 put
// back, 4 left alone), three zero bytes, payload size (8 bytes, little-endian), SHA-1 of the payload (20
// bytes), payload (QDataStream, Qt 6.0: path, label, file size, range count, then per range offset, old
// bytes, SHA-1 of the new bytes and, for a range of at most kKeptWrittenBytes, the new bytes themselves).
// An entry whose payload does not match its hash was never complete, so the file was never touched by it.
//
// The complete entries are the save history: they are kept as the backups are (gamefiles/backup.h), within
// backup::sizeLimit() together, always keeping each file's oldest entry and the entries of this run.

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class QFileDevice;
class QLockFile;

namespace gamefiles {

namespace journal {

// The lock of one game folder's saves, held while it lives. Two programs (two editors, the editor and the
// command line) never write one game folder at once.
class SaveLock {
public:
    SaveLock();
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    // Takes the lock of the game folder that holds path, waiting a moment for another program's save; false
    // with a Korean message that names the other program when it still holds it.
    bool acquire(const QString& path, QString* error);
    // The same for the game folder itself.
    bool acquireFolder(const QString& gameFolder, QString* error);

private:
    std::unique_ptr<QLockFile> m_lock;
};

// The milliseconds acquire waits for another program's save (tests shorten it).
void setLockWait(int milliseconds);

// What a save writes, for the entry and for the message after a recovery: "장수 12 원소 본초". Set by the
// code composing a save for as long as it lives; writes made meanwhile carry it.
class SaveLabel {
public:
    explicit SaveLabel(const QString& text);
    ~SaveLabel();
    SaveLabel(const SaveLabel&) = delete;
    SaveLabel& operator=(const SaveLabel&) = delete;

private:
    QString m_previous;
};
QString currentLabel();

struct Range {
    qint64 offset = 0;
    QByteArray old;      // the bytes the write replaces
    QByteArray written;  // the bytes it writes (the entry keeps only their hash)
};

// One save's entry. begin() writes it and flushes it to the disk; complete() marks it done; an entry
// destroyed without complete() or putBack() stays incomplete, for recovery.
class Entry {
public:
    Entry() = default;
    ~Entry() = default;
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

    bool begin(const QString& path, qint64 fileSize, const QList<Range>& ranges, QString* error);
    void complete();  // the save is in the file and flushed
    void putBack();   // the save failed and its bytes were put back: nothing to recover

private:
    void mark(char state);
    QString m_file;
};

// Puts back every save of gameFolder that a killed program left incomplete, and returns one Korean message
// per such save ("저장이 끝나지 않아 되돌렸습니다: 세이브 1 · 장수 12 원소 본초"), or for a file changed
// since so that nothing was put back. Holds the save lock while it works; empty when there was nothing to do.
QStringList recover(const QString& gameFolder);

// The journal folder of gameFolder (whether it exists or not).
QString journalFolder(const QString& gameFolder);

// Removes the oldest complete entries of gameFolder beyond backup::sizeLimit(), keeping each file's oldest
// entry, the entries of this run and incomplete ones. Saves call it at a program's first save and at every
// 16th.
void keepWithinLimit(const QString& gameFolder);

// The new bytes of a range up to this size are kept in its entry (the save history shows them and an undo
// compares against them); of a larger range (a restored picture store) only their hash.
constexpr qint64 kKeptWrittenBytes = 1024 * 1024;
// Lowers that size for this process (-1 keeps no new bytes, only their hash, as entries did before the
// history): a benchmark measures what keeping them adds to a save.
void setKeptWrittenLimit(qint64 bytes);

enum class EntryState : char { Writing = 1, Complete = 2, PutBack = 3, LeftAlone = 4 };

// One range of a saved entry.
struct SavedRange {
    qint64 offset = 0;
    QByteArray old;          // the bytes the save replaced
    QByteArray writtenHash;  // SHA-1 of the bytes it wrote
    QByteArray written;      // those bytes, when the entry keeps them (hasWritten)
    bool hasWritten = false;
    qint64 size() const { return old.size(); }
};

// One save as its entry tells it.
struct SavedEntry {
    QString id;      // the entry's name without ".dmj": stable while the entry is kept
    QDateTime time;  // when the save was made (local time)
    qint64 process = 0;
    QString path;   // the game file
    QString label;  // what the save was, "장수 12"; may be empty
    qint64 fileSize = 0;
    EntryState state = EntryState::Writing;
    QList<SavedRange> ranges;
};

// Every entry of gameFolder that was written whole, newest first; fileName (a game file's name, any letter
// case) keeps only that file's.
QList<SavedEntry> savedEntries(const QString& gameFolder, const QString& fileName = QString());
// The entry named id; false when there is none (any more).
bool savedEntry(const QString& gameFolder, const QString& id, SavedEntry* out);
// The game file's name an entry's id ends with (empty for an entry named before the names held it).
QString fileNameOfId(const QString& id);
// SHA-1, as an entry keeps the hash of the written bytes.
QByteArray hashOf(QByteArrayView bytes);

// Flushes a file's written bytes to the disk itself (fsync, FlushFileBuffers), not only to the system.
bool syncToDisk(QFileDevice& file);

}  // namespace journal

}  // namespace gamefiles
