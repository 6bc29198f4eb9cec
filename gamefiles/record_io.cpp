#include "gamefiles/record_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

#include "gamefiles/backup.h"
#include "gamefiles/journal.h"
#include "gamefiles/progress.h"
#include "gamefiles/record_io_device.h"

namespace gamefiles {

namespace recordio {

// The path goes in through a single arg call, so a "%1" inside the path itself is not substituted
// again. The other messages here are built the same way.
QString missingFileMessage(const QString& path) {
    return QStringLiteral("파일을 열 수 없습니다.\n%1").arg(QDir::toNativeSeparators(path));
}

QString shortFileMessage(const QString& path) {
    return QStringLiteral("파일이 손상되었거나 크기가 맞지 않습니다.\n%1")
        .arg(QDir::toNativeSeparators(path));
}

// For a file that is there but cannot be opened or positioned for writing; once writing has begun,
// the outcome of the undo picks the message instead.
QString writeFailedMessage(const QString& path) {
    return QStringLiteral("파일에 저장할 수 없습니다. 읽기 전용인지 확인하세요.\n%1")
        .arg(QDir::toNativeSeparators(path));
}

namespace {

// A null error means that the caller does not want the text, so the functions here report through
// this helper instead of writing to the pointer directly.
void setError(QString* error, const QString& text) {
    if (error) *error = text;
}

}  // namespace

bool openExisting(QFile& file, QIODevice::OpenMode mode, QString* error) {
    // QFile refuses a folder and a missing file; only a refusal needs a look at what is there.
    if (!file.open(mode | QIODevice::ExistingOnly)) {
        // isFile is false for a folder too, so a folder in the file's place gets the missing-file
        // text. ReadWrite contains the WriteOnly bit, so both writing modes can reach the
        // write-failed text; a failed open for reading gives the missing-file text even when the
        // file exists.
        const bool missing = !QFileInfo(file.fileName()).isFile();
        setError(error, missing || !(mode & QIODevice::WriteOnly) ? missingFileMessage(file.fileName())
                                                                  : writeFailedMessage(file.fileName()));
        return false;
    }
    return true;
}

// A folder gives -1 as well, while an empty file gives 0, so a caller can tell "not there" from
// "nothing in it".
qint64 fileSize(const QString& path) {
    QFileInfo info(path);
    return info.isFile() ? info.size() : -1;
}

namespace {
// Reads size bytes at offset of an open file, or reports the file as too short.
bool readOpen(QFile& file, qint64 offset, qint64 size, QByteArray* out, QString* error) {
    // Subtracting size from the file length, rather than adding it to offset, cannot overflow once
    // both are known not to be negative. With a file of 100 bytes and size 40, offset 60 passes
    // and 61 is refused.
    if (offset < 0 || size < 0 || offset > file.size() - size || !file.seek(offset)) {
        setError(error, shortFileMessage(file.fileName()));
        return false;
    }
    QByteArray bytes = file.read(size);
    // A read can still come up short after the bounds check, for instance on an I/O error; *out is
    // assigned only when all the bytes are there.
    if (bytes.size() != size) {
        setError(error, shortFileMessage(file.fileName()));
        return false;
    }
    *out = std::move(bytes);
    return true;
}

// The same for bytes in memory: the stretch must lie inside the window the source holds.
bool readHeld(const Source& source, qint64 offset, qint64 size, QByteArray* out, QString* error) {
    // Offsets are positions in the whole file, so the window's start is taken off first. For a
    // window at 1000 holding 200 bytes, 50 bytes at 1150 give start 150, the last that fits; 1151
    // is refused, and so is 999, whose start is -1.
    const qint64 start = offset - source.at();
    if (offset < 0 || size < 0 || start < 0 || start > source.bytes().size() - size) {
        setError(error, shortFileMessage(source.path()));
        return false;
    }
    *out = source.bytes().mid(start, size);
    return true;
}

// Opens a file source for reading; a source in memory needs no opening.
bool openSource(const Source& source, QFile& file, QIODevice::OpenMode mode, QString* error) {
    if (source.inMemory()) return true;
    file.setFileName(source.path());
    return openExisting(file, mode, error);
}

// Expects openSource to have succeeded for the same source and file. For a source in memory the
// file object stays closed and is not touched.
bool readFrom(const Source& source, QFile& file, qint64 offset, qint64 size, QByteArray* out,
              QString* error) {
    return source.inMemory() ? readHeld(source, offset, size, out, error)
                             : readOpen(file, offset, size, out, error);
}
}  // namespace

bool readRecords(const Source& source, qint64 offset, qint64 size, int count, QList<QByteArray>* out,
                 QString* error) {
    QFile file;
    // Unbuffered: the run is read straight into its array, not copied through the device's buffer.
    if (!openSource(source, file, QIODevice::ReadOnly | QIODevice::Unbuffered, error)) return false;
    // Guards size * count below: dividing the largest qint64 by size finds the highest count whose
    // product still fits. A size of 0 is let through without the division and yields count empty
    // records.
    if (count < 0 || size < 0 || (size > 0 && count > std::numeric_limits<qint64>::max() / size)) {
        setError(error, shortFileMessage(source.path()));
        return false;
    }
    QByteArray run;
    // One read fetches the whole run, which is then cut up: size 88 and count 3 read 264 bytes and
    // cut them at 0, 88 and 176. A run that does not fit entirely therefore yields no records, and
    // *out keeps its old content.
    if (!readFrom(source, file, offset, size * count, &run, error)) return false;
    QList<QByteArray> records;
    records.reserve(count);
    for (int i = 0; i < count; ++i) records.append(run.mid(i * size, size));
    *out = std::move(records);
    return true;
}

bool readRecords(const QString& path, qint64 offset, qint64 size, int count, QList<QByteArray>* out,
                 QString* error) {
    return readRecords(Source::file(path), offset, size, count, out, error);
}

bool readRecord(const Source& source, qint64 offset, qint64 size, QByteArray* out, QString* error) {
    QFile file;
    return openSource(source, file, QIODevice::ReadOnly | QIODevice::Unbuffered, error) &&
           readFrom(source, file, offset, size, out, error);
}

bool readRecord(const QString& path, qint64 offset, qint64 size, QByteArray* out, QString* error) {
    return readRecord(Source::file(path), offset, size, out, error);
}

bool readRanges(const Source& source, const QList<Range>& ranges, QList<QByteArray>* out, QString* error) {
    QFile file;
    if (!openSource(source, file, QIODevice::ReadOnly, error)) return false;
    // Sized up front so that each range fills the element of its own index: results follow the
    // order of ranges, which need not be sorted and may overlap.
    QList<QByteArray> runs(ranges.size());
    for (qsizetype i = 0; i < ranges.size(); ++i)
        if (!readFrom(source, file, ranges[i].offset, ranges[i].size, &runs[i], error)) return false;
    *out = std::move(runs);
    return true;
}

bool readRanges(const QString& path, const QList<Range>& ranges, QList<QByteArray>* out, QString* error) {
    return readRanges(Source::file(path), ranges, out, error);
}

// Unlike the other readers, this one replaces *out before anything can fail, so after a false
// return the caller still holds a full-sized buffer with whatever could be read, and zeros
// elsewhere.
bool readPadded(const Source& source, qint64 offset, qint64 size, QByteArray* out, QString* error) {
    *out = QByteArray(size, '\0');
    if (source.inMemory()) {
        // As a file that ends where the window ends; a stretch that starts before the window cannot be read.
        const qint64 end = source.at() + source.bytes().size();
        // Clamping turns a stretch wholly past the end into 0 and caps a longer remainder at size.
        // A window at 100 with 50 bytes, asked for 40 at 120, has end 150 and 30 available: they
        // are copied from index 20, the last 10 stay zero and the result is false.
        const qint64 available = std::clamp<qint64>(end - offset, 0, size);
        if (available > 0) {
            if (offset < source.at()) {
                setError(error, shortFileMessage(source.path()));
                return false;
            }
            std::copy_n(source.bytes().constData() + (offset - source.at()), available, out->data());
        }
        if (available < size) {
            setError(error, shortFileMessage(source.path()));
            return false;
        }
        return true;
    }
    QFile file(source.path());
    if (!openExisting(file, QIODevice::ReadOnly | QIODevice::Unbuffered, error)) return false;
    const qint64 available = std::clamp<qint64>(file.size() - offset, 0, size);
    // A failed read may have filled part of the buffer, so it is zeroed again; bytes from a read
    // that went wrong are not passed on as content.
    if (available > 0 && (!file.seek(offset) || file.read(out->data(), available) != available)) {
        out->fill('\0');
        setError(error, shortFileMessage(source.path()));
        return false;
    }
    if (available < size) {
        setError(error, shortFileMessage(source.path()));
        return false;
    }
    return true;
}

// The patch carries no expected bytes, so the record is overwritten whatever it holds now, and a
// missing file gets the plain missing-file message.
bool writeRecord(const QString& path, qint64 offset, QByteArrayView bytes, QString* error) {
    return writeRecords(path, {Patch{offset, bytes.toByteArray()}}, error);
}

namespace {

std::unique_ptr<QIODevice> openFileInPlace(const QString& path) {
    // Unbuffered: each write reaches the file at once, so a failure shows at the record that caused it.
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered)) return nullptr;
    return file;
}

// Holds an empty function until setWriteDeviceOpener fills it; openForWrite takes empty to mean
// the plain file.
WriteDeviceOpener& writeDeviceOpener() {
    static WriteDeviceOpener opener;
    return opener;
}

std::unique_ptr<QIODevice> openForWrite(const QString& path) {
    return writeDeviceOpener() ? writeDeviceOpener()(path) : openFileInPlace(path);
}

// A write that takes fewer bytes than asked counts as a failure, just like an error.
bool writeAt(QIODevice& device, qint64 offset, const QByteArray& bytes) {
    return device.seek(offset) && device.write(bytes) == bytes.size();
}

// Compares through a small buffer: a whole-file write (a restored backup) is not read into a second copy.
bool readsBack(QIODevice& device, qint64 offset, const QByteArray& bytes) {
    constexpr qint64 kChunk = 1 << 20;
    if (!device.seek(offset)) return false;
    QByteArray buffer(qMin<qint64>(bytes.size(), kChunk), Qt::Uninitialized);
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 n = qMin<qint64>(bytes.size() - done, kChunk);
        if (device.read(buffer.data(), n) != n ||
            memcmp(buffer.constData(), bytes.constData() + done, size_t(n)) != 0)
            return false;
        done += n;
        progress::step(n);
    }
    return true;
}

// Writes back the bytes that the first `count` patches replaced, last first so that overlapping records end
// as they were, and checks them. When the device that failed cannot do it, the file is opened afresh.
bool putBack(QIODevice& device, const QString& path, const QList<Patch>& patches,
             const QList<QByteArray>& originals, qsizetype count) {
    const auto undo = [&](QIODevice& d) {
        for (qsizetype i = count - 1; i >= 0; --i) {
            if (!writeAt(d, patches[i].offset, originals[i])) return false;
        }
        // Checked only after all are back. The originals were read before the first write, so
        // overlapping ones agree on their shared bytes and each can match the finished file.
        for (qsizetype i = 0; i < count; ++i) {
            if (!readsBack(d, patches[i].offset, originals[i])) return false;
        }
        return true;
    };
    if (undo(device)) return true;
    // The second attempt repeats the whole undo from the last patch, since it is unknown how far
    // the first one got.
    const std::unique_ptr<QIODevice> fresh = openForWrite(path);
    return fresh && undo(*fresh);
}

}  // namespace

// Also serves the reopening in putBack, so a replaced opener may be called twice during one save.
void setWriteDeviceOpener(WriteDeviceOpener opener) {
    writeDeviceOpener() = std::move(opener);
}

QString nothingSavedMessage(const QString& path) {
    return QStringLiteral(
               "저장하는 중에 파일에 쓰지 못해 이미 쓴 내용을 되돌렸습니다. 아무것도 저장되지 "
               "않았습니다.\n디스크 공간이 남아 있는지, 읽기 전용이 아닌지 확인하세요.\n%1")
        .arg(QDir::toNativeSeparators(path));
}

QString damagedFileMessage(const QString& path) {
    return QStringLiteral(
               "저장하는 중에 파일에 쓰지 못했고, 이미 쓴 내용을 되돌리지도 못했습니다. 파일이 "
               "손상되었을 수 있습니다.\n백업에서 저장하기 전의 파일을 복원하세요.\n%1")
        .arg(QDir::toNativeSeparators(path));
}

QString changedFileMessage(const QString& path) {
    return QStringLiteral(
               "화면의 내용을 읽은 뒤에 다른 프로그램(게임)이 파일을 바꿨습니다. 아무것도 저장하지 "
               "않았습니다.\n%1")
        .arg(QDir::toNativeSeparators(path));
}

QString vanishedFileMessage(const QString& path) {
    return QStringLiteral(
               "화면의 내용을 읽은 뒤에 파일이 없어졌습니다. 아무것도 저장하지 않았습니다.\n"
               "게임 폴더를 다시 열어 주세요.\n%1")
        .arg(QDir::toNativeSeparators(path));
}

QString shrunkFileMessage(const QString& path) {
    return QStringLiteral(
               "화면의 내용을 읽은 뒤에 파일이 짧아졌습니다. 아무것도 저장하지 않았습니다.\n"
               "파일이 손상되었을 수 있으니 백업을 확인하세요.\n%1")
        .arg(QDir::toNativeSeparators(path));
}

QString folderInPlaceMessage(const QString& path) {
    return QStringLiteral(
               "화면의 내용을 읽은 뒤에 파일 자리에 폴더가 생겼습니다. 아무것도 저장하지 않았습니다.\n%1")
        .arg(QDir::toNativeSeparators(path));
}

// With minimumSize 0 an existing file of any length passes, so only a vanished file or a folder is
// reported.
bool stillThere(const QString& path, qint64 minimumSize, QString* error) {
    const QFileInfo info(path);
    if (info.isFile() && info.size() >= minimumSize) return true;
    setError(error, info.isDir()    ? folderInPlaceMessage(path)
                    : info.isFile() ? shrunkFileMessage(path)
                                    : vanishedFileMessage(path));
    return false;
}

namespace {
// A test-only fail point: DOMURIN8_TEST_KILL_AT_WRITE=N ends the process at once (as a kill or a power cut
// would, with nothing flushed or cleaned up) at the N-th step of saving: after a journal entry is on the
// disk, after each range written, and after the file is flushed.
void killPoint() {
    static const int killAt = qEnvironmentVariableIntValue("DOMURIN8_TEST_KILL_AT_WRITE");
    static std::atomic<int> steps{0};
    if (killAt > 0 && ++steps == killAt) std::_Exit(137);
}

bool syncDevice(QIODevice& device) {
    auto* file = qobject_cast<QFileDevice*>(&device);
    return !file || journal::syncToDisk(*file);
}
}  // namespace

bool writeRecords(const QString& path, const QList<Patch>& patches, QString* error, WriteFailure* failure) {
    if (failure) *failure = WriteFailure::Failed;
    // A patch with expected bytes belongs to an entry read from this file: its disappearance is news.
    const bool readBefore =
        std::any_of(patches.begin(), patches.end(), [](const Patch& p) { return p.expected.has_value(); });
    if (readBefore && !stillThere(path, 0, error)) return false;
    const QFileInfo info(path);
    if (!info.isFile()) {
        setError(error, missingFileMessage(path));
        return false;
    }
    const qint64 length = info.size();
    for (const Patch& p : patches) {
        if (p.offset < 0 || p.offset + p.bytes.size() > length) {
            setError(error, readBefore ? shrunkFileMessage(path) : shortFileMessage(path));
            return false;
        }
    }
    if (patches.isEmpty()) {
        if (failure) *failure = WriteFailure::None;
        return true;
    }
    // One writer at a time for the whole game folder, from the backup through the check to the flush. The
    // editor's own preview picture is no game file and needs neither lock nor journal.
    const bool gameFile = backup::isBackedUp(path);
    journal::SaveLock lock;
    if (gameFile && !lock.acquire(path, error)) return false;
    // The backup copy comes before the check, so that a write of another program landing in between is in
    // the copy or found by the check, never undone unseen.
    if (!backup::mayWrite(path, error)) return false;
    // A work the player may cancel (a restore under a progress dialog) can no longer be cancelled.
    if (!progress::enterWriting()) {
        setError(error, progress::cancelledMessage());
        return false;
    }
    qint64 patchBytes = 0;
    for (const Patch& p : patches) patchBytes += p.bytes.size();
    progress::enter(progress::Phase::Writing, 4 * patchBytes);
    const std::unique_ptr<QIODevice> device = openForWrite(path);
    if (!device) {
        setError(error, writeFailedMessage(path));
        return false;
    }
    // What each record replaces, read before anything is written: a save that fails part way puts it back.
    QList<QByteArray> originals;
    originals.reserve(patches.size());
    for (const Patch& p : patches) {
        if (!device->seek(p.offset)) {
            setError(error, writeFailedMessage(path));
            return false;
        }
        originals.append(device->read(p.bytes.size()));
        if (originals.last().size() != p.bytes.size()) {
            setError(error, readBefore ? shrunkFileMessage(path) : shortFileMessage(path));
            return false;
        }
        progress::step(p.bytes.size());
    }
    // The bytes just read are the file as it is now: the check costs no further read.
    for (qsizetype i = 0; i < patches.size(); ++i) {
        if (patches[i].expected && *patches[i].expected != originals[i]) {
            setError(error, changedFileMessage(path));
            if (failure) *failure = WriteFailure::Changed;
            backup::noteChangedElsewhere(path);
            return false;
        }
    }
    journal::Entry entry;
    if (gameFile) {
        QList<journal::Range> ranges;
        ranges.reserve(patches.size());
        for (qsizetype i = 0; i < patches.size(); ++i)
            ranges.append(journal::Range{patches[i].offset, originals[i], patches[i].bytes});
        if (!entry.begin(path, length, ranges, error)) return false;
        progress::step(patchBytes);
        killPoint();
    }

    qsizetype touched = 0;  // patches written, the failing one included: it may be written in part
    bool ok = true;
    while (ok && touched < patches.size()) {
        ok = writeAt(*device, patches[touched].offset, patches[touched].bytes);
        progress::step(patches[touched].bytes.size());
        ++touched;
        if (ok && gameFile) killPoint();
    }
    for (qsizetype i = 0; ok && i < patches.size(); ++i)
        ok = readsBack(*device, patches[i].offset, patches[i].bytes);
    if (ok) ok = syncDevice(*device);
    if (ok) {
        if (gameFile) killPoint();
        entry.complete();
        backup::noteWritten(path);
        if (failure) *failure = WriteFailure::None;
        return true;
    }
    const bool putBackWhole = putBack(*device, path, patches, originals, touched);
    if (putBackWhole) {
        syncDevice(*device);
        entry.putBack();
    }
    backup::noteWritten(path);
    setError(error, putBackWhole ? nothingSavedMessage(path) : damagedFileMessage(path));
    return false;
}

}  // namespace recordio

}  // namespace gamefiles
