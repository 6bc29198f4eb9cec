#pragma once
// Backups of the game's files, so that every save of the editor can be undone.
//
// Before the editor first writes to a game file in a run of the program, the whole file is copied, as it is
// at that moment, into a backup folder and the copy is read back and compared; a write goes ahead only when
// that copy exists. The one file-access module (record_io) asks mayWrite before every write, so panels never
// deal with backups themselves. The preview picture "_pic_.bmp" is the editor's own file and has none.
//
// Layout, never inside the game folder:
//   <root>/                           AppLocalDataLocation/backups unless resetSession names another root
//     <folder name>-<hash>/           one per game folder: its name and 8 hex digits of its path's SHA-1
//       2026-12-14_153012/            one per run, named by the local time it was made ("-2" ... when a
//         svd_02.sav                  second run starts within the same second), holding the copies under
//         G_MAINDY.T8                 the game's own file names
//
// When a run folder is made, older runs are removed, except the newest kKeptRuns (the new one among them)
// and, for every file name, the oldest run that holds a copy of it: the file as it was before the editor
// first changed it. Before each copy, older copies are removed, oldest first, while the copies would take
// more than kSizeLimit, again keeping each file's first copy and this run's. Nothing but copies and run
// folders is ever removed.
//
// The session (which run folder each game folder has, which files it already holds) is process-wide.

#include <QDateTime>
#include <QList>
#include <QString>

namespace gamefiles {

namespace backup {

constexpr int kKeptRuns = 20;

// The space all copies of one game folder may take together. Before a copy is made, the oldest copies are
// removed until it fits, except each file's first copy and the copies of this run: every run that changes the
// 64 MB picture store copies it whole, and twenty such runs would otherwise keep 1.3 GB.
constexpr qint64 kSizeLimit = 500LL * 1024 * 1024;

// Replaces kSizeLimit (tests); 0 returns to it.
void setSizeLimit(qint64 bytes);
// The limit in force.
qint64 sizeLimit();

// The gate of every write to a file of the game folder: true when path may be written now. Before the first
// write to a game file in this run it copies the file into the run's backup folder and compares the copy;
// when that fails it returns false with a Korean message and the file must be left alone. Later writes to
// the same file, and writes to the preview picture, pass without a copy.
bool mayWrite(const QString& path, QString* error);

// Tells the gate that this program has just written path (or tried to): the file as it is now is the file as
// this program left it. When mayWrite later finds it otherwise, another program (the game) changed it, and
// the next write first backs up the file as that program left it, in a new run folder, so that a restore can
// return to the game's own save.
void noteWritten(const QString& path);
// Tells the gate that path was found changed by another program: the next write backs it up again first.
void noteChangedElsewhere(const QString& path);

// False only for the preview picture, the one file of the game folder that is written without a backup.
bool isBackedUp(const QString& path);

// The folder that holds the runs of gameFolder (whether it exists or not).
QString gameBackupFolder(const QString& gameFolder);

// Where all backups live.
QString backupRoot();

// Forgets this run's folders and copies, so that the next write to each file makes a new run and a new copy.
// root replaces the default location; an empty root returns to it.
void resetSession(const QString& root = QString());

// One backed-up file of one run.
struct BackupEntry {
    QString run;       // the run folder's name, "2026-12-14_153012"
    QDateTime time;    // local time the copy was made (its file's modification time; the run's time when
                       // the file system keeps none)
    QString fileName;  // the game file's own name, "svd_02.sav"
    QString path;      // the copy
    qint64 size = 0;   // bytes of the copy
};

// One entry per copy of a file that the game folder still holds, newest copy first (a run holds copies made
// at different moments of one session); copies of one moment in name order.
QList<BackupEntry> listBackups(const QString& gameFolder);

// What a game file holds, as a player knows it: "세이브 3" for svd_02.sav, "시나리오·아이템 (D_sce.t8)",
// "얼굴 그림 (G_MAINDY.T8)", "팔레트 (P_main.t8)", "신장수 (svd_sys.sav)"; any other name as it is.
QString describeFile(const QString& fileName);

// A size as a player reads it: "812 바이트", "12.5 KB", "64.0 MB" (1 KB = 1024 bytes).
QString sizeText(qint64 bytes);

// When a copy was made, as a player reads it: "13:16:27" for a copy of today, "2026-12-14 13:16:27" for
// one of another day.
QString whenText(const QDateTime& time);

// The list row of an entry: what the file holds, when the copy was made and its size,
// "세이브 3 · 2026-12-14 15:30:12 · 2.1 MB".
QString rowText(const BackupEntry& entry);

// What the backups of a game folder take: every copy in every run, whether the game file still exists or not.
struct BackupSpace {
    int copies = 0;
    qint64 bytes = 0;
};
BackupSpace backupSpace(const QString& gameFolder);

// The copies removeOldBackups would remove now.
BackupSpace oldBackups(const QString& gameFolder);

// Removes every copy except, for each file, its first copy (the file as it was before the editor first
// changed it) and the copies this run made, then the run folders left empty. Returns false with a Korean
// message when a copy could not be removed; what was removed stays removed.
bool removeOldBackups(const QString& gameFolder, QString* error);

// Writes the copy of entry back over its game file, byte for byte. The current file is first backed up like
// any write; when this run already holds a copy of it and the file has changed since, a new run is made for
// that copy, so a restore can itself be undone. A copy whose length differs from the game file is refused
// with a Korean message, and a failed write puts the file back as it was (see recordio::writeRecords).
bool restoreBackup(const QString& gameFolder, const BackupEntry& entry, QString* error);

}  // namespace backup

}  // namespace gamefiles
