#pragma once
// What the file system says about a file, to tell whether it changed since it was read: its size, its
// modification and status-change times in nanoseconds where the system keeps them, and which file it is (a
// file put in its place by a copy or a rename is another file).
//
// Times alone cannot prove that a file is unchanged: many file systems stamp writes with a clock that moves
// in steps of milliseconds (or, on FAT, seconds), so a file written twice within one step keeps its stamp.
// A write made after a stamp was taken carries a later change time only when the stamp is older than one
// such step; a file that changed more recently than that must be compared by its bytes.

#include <QDateTime>
#include <QString>
#include <QtGlobal>

namespace gamefiles {

struct FileStamp {
    bool isFile = false;    // an existing regular file (after symbolic links)
    bool isFolder = false;  // an existing folder: its times change when an entry is added, removed or renamed
    qint64 size = -1;
    qint64 modifiedNs = 0;  // since the epoch
    qint64 changedNs = 0;   // status change: set by every write, and not by a program that resets the times
    quint64 device = 0, inode = 0;

    friend bool operator==(const FileStamp&, const FileStamp&) = default;

    // The stamp of the file or folder at path now; both flags false for a missing path or another kind of
    // file.
    static FileStamp of(const QString& path);

    // The modification time as QFileInfo::lastModified() gives it: local time, whole milliseconds.
    QDateTime modified() const;

    // True when a write after the moment nowNs could leave the file with this same stamp: it changed less
    // than kSettleNs before nowNs, or its times lie ahead of this computer's clock.
    bool isRecent(qint64 nowNs) const;

    // Nanoseconds since the epoch by this computer's clock.
    static qint64 nowNs();

    // Longer than the coarsest step of the file systems a game folder lies on (two seconds on FAT).
    static constexpr qint64 kSettleNs = 3'000'000'000;
};

}  // namespace gamefiles
