/*
 * Reads a path's size, times and identity from the system into a plain value, so that two stamps
 * can be compared for equality. isRecent then tells whether such a match is enough, given a moment
 * from nowNs. File times and clock both count nanoseconds since the epoch, which makes them
 * comparable.
 */
#include "gamefiles/file_stamp.h"

#include <QFile>
#include <algorithm>
#include <chrono>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#else
#include <QFileInfo>
#endif

namespace gamefiles {

namespace {
#ifdef Q_OS_UNIX
qint64 toNs(const struct timespec& time) {
    // Widening first keeps the product in 64 bits even where the seconds are a 32-bit type.
    return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}
#endif
}  // namespace

FileStamp FileStamp::of(const QString& path) {
    FileStamp stamp;
#ifdef Q_OS_UNIX
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return stamp;
    stamp.isFile = S_ISREG(info.st_mode);
    stamp.isFolder = S_ISDIR(info.st_mode);
    // A device or a pipe keeps size -1 and zero times, so its stamp equals that of a missing path.
    if (!stamp.isFile && !stamp.isFolder) return stamp;
    stamp.size = qint64(info.st_size);
#ifdef Q_OS_DARWIN
    stamp.modifiedNs = toNs(info.st_mtimespec);
    stamp.changedNs = toNs(info.st_ctimespec);
#else
    stamp.modifiedNs = toNs(info.st_mtim);
    stamp.changedNs = toNs(info.st_ctim);
#endif
    stamp.device = quint64(info.st_dev);
    stamp.inode = quint64(info.st_ino);
#else
    // Milliseconds only: a file changed within the last moments is compared by its bytes anyway.
    const QFileInfo info(path);
    stamp.isFile = info.isFile();
    stamp.isFolder = info.isDir();
    if (!stamp.isFile && !stamp.isFolder) return stamp;
    stamp.size = info.size();
    stamp.modifiedNs = info.lastModified().toMSecsSinceEpoch() * 1'000'000;
    stamp.changedNs = info.metadataChangeTime().toMSecsSinceEpoch() * 1'000'000;
#endif
    return stamp;
}

QDateTime FileStamp::modified() const {
    constexpr qint64 kNsPerMs = 1'000'000;
    // Rounds down, also before 1970: -1,500,000 ns gives -2 ms, where plain division would give
    // -1.
    const qint64 ms = modifiedNs >= 0 ? modifiedNs / kNsPerMs : -((-modifiedNs + kNsPerMs - 1) / kNsPerMs);
    return QDateTime::fromMSecsSinceEpoch(ms);
}

bool FileStamp::isRecent(qint64 now) const {
    // With now at 10 s, a change at 8 s is recent and one at exactly 7 s is not.
    return std::max(modifiedNs, changedNs) > now - kSettleNs;
}

qint64 FileStamp::nowNs() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace gamefiles
