#pragma once
// Whole fixed-size records at fixed offsets of the game's files. Every call opens the file, does its
// work and closes it again. Every write passes the backup gate first (gamefiles/backup.h). Nothing here
// creates, extends or shortens a game file: reading past the end or writing outside the file is an error,
// reported as a Korean text that names the file.

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QList>
#include <QString>
#include <optional>

namespace gamefiles {

namespace recordio {

// One record to be written: its bytes go to offset, overwriting exactly bytes.size() bytes. expected, when
// set, holds the bytes the record had when the entry on show was read: the write goes ahead only when the
// file still holds them, so that a change the game made meanwhile is not overwritten with old values.
struct Patch {
    qint64 offset = 0;
    QByteArray bytes;
    std::optional<QByteArray> expected;

    Patch() = default;
    // Two constructors rather than a defaulted optional argument: moving a disengaged optional<QByteArray>
    // makes MinGW's gcc warn (falsely) that its payload is read uninitialized.
    Patch(qint64 at, QByteArray written) : offset(at), bytes(std::move(written)) {}
    Patch(qint64 at, QByteArray written, QByteArray was)
        : offset(at), bytes(std::move(written)), expected(std::in_place, std::move(was)) {}
};

// Why writeRecords wrote nothing, for a caller that answers the cases differently.
enum class WriteFailure {
    None,     // written
    Failed,   // refused or failed (missing, short or read-only file, failed backup, failed write)
    Changed,  // a record no longer holds its expected bytes: the file changed since the entry was read
};

// One stretch of a file to read: size bytes at offset.
struct Range {
    qint64 offset = 0;
    qint64 size = 0;
};

// Where a reader takes its bytes from: a file, which this module opens, or a file's bytes already in memory
// (a fuzz target's input, a test's fixture), possibly only a window of the file that starts at offset at.
// Messages name path either way, and a read outside the bytes in memory fails as one past a file's end.
class Source {
public:
    // A file source: every reader that takes a Source takes a file path as well.
    Source(const QString& path) : Source(path, {}, 0, false) {}  // NOLINT(google-explicit-constructor)
    static Source file(const QString& path) { return Source(path, {}, 0, false); }
    static Source memory(const QString& path, QByteArray bytes, qint64 at = 0) {
        return Source(path, std::move(bytes), at, true);
    }
    const QString& path() const { return m_path; }
    bool inMemory() const { return m_inMemory; }
    const QByteArray& bytes() const { return m_bytes; }
    qint64 at() const { return m_at; }

private:
    Source(const QString& path, QByteArray bytes, qint64 at, bool inMemory)
        : m_path(path), m_bytes(std::move(bytes)), m_at(at), m_inMemory(inMemory) {}
    QString m_path;
    QByteArray m_bytes;
    qint64 m_at = 0;
    bool m_inMemory = false;
};

// Reads size bytes at offset. Fails when the file is missing, unreadable or shorter than offset + size.
bool readRecord(const Source& source, qint64 offset, qint64 size, QByteArray* out, QString* error);
bool readRecord(const QString& path, qint64 offset, qint64 size, QByteArray* out, QString* error);

// Reads several stretches of one file through one opening; fails like readRecord when any of them does not
// fit, and then leaves *out untouched.
bool readRanges(const Source& source, const QList<Range>& ranges, QList<QByteArray>* out, QString* error);
bool readRanges(const QString& path, const QList<Range>& ranges, QList<QByteArray>* out, QString* error);

// Reads count consecutive records of size bytes from offset (one section run).
bool readRecords(const Source& source, qint64 offset, qint64 size, int count, QList<QByteArray>* out,
                 QString* error);
bool readRecords(const QString& path, qint64 offset, qint64 size, int count, QList<QByteArray>* out,
                 QString* error);

// Reads size bytes at offset into a buffer of exactly size bytes. Whatever the source does not have stays 0
// and is reported (missing or short file) by a false return.
bool readPadded(const Source& source, qint64 offset, qint64 size, QByteArray* out, QString* error);

// Writes one record in place. See writeRecords.
bool writeRecord(const QString& path, qint64 offset, QByteArrayView bytes, QString* error);

// Writes several records of one file in place, all or none. Every range is checked against the file's length
// and the bytes it replaces are read before the first byte is written; the backup gate (backup::mayWrite)
// must let the write go ahead. Afterwards each record is read back and compared. When a write or the
// comparison fails, the bytes already written are put back and the message says that nothing was saved (or,
// if even that fails, that the file may be damaged and can be restored from its backup). When a patch with
// expected bytes finds other bytes, or the file read for the entry vanished, shrank or became a folder,
// nothing is written; *failure (may be null) tells a changed file from the other failures.
bool writeRecords(const QString& path, const QList<Patch>& patches, QString* error,
                  WriteFailure* failure = nullptr);

// True when path is still a file of at least minimumSize bytes, as it was when an entry on show was read from
// it; otherwise false with the message for a file that vanished, became a folder or shrank.
bool stillThere(const QString& path, qint64 minimumSize, QString* error);

// Size of an existing file, or -1.
qint64 fileSize(const QString& path);
// Opens an existing file (never creates one); on failure sets the Korean message for a missing file, or
// for a file that cannot be written when mode writes.
bool openExisting(QFile& file, QIODevice::OpenMode mode, QString* error);

// Korean texts of the common failures, shared with code that checks files on its own.
QString missingFileMessage(const QString& path);
QString shortFileMessage(const QString& path);
QString writeFailedMessage(const QString& path);
QString nothingSavedMessage(const QString& path);
QString damagedFileMessage(const QString& path);
// A file changed, vanished, shrank or became a folder after the entry on show was read from it.
QString changedFileMessage(const QString& path);
QString vanishedFileMessage(const QString& path);
QString shrunkFileMessage(const QString& path);
QString folderInPlaceMessage(const QString& path);

}  // namespace recordio

}  // namespace gamefiles
