#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "common/fail_device.h"
#include "common/test_util.h"
#include "gamefiles/backup.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/progress.h"
#include "gamefiles/record_io.h"
#include "gamefiles/settings_file.h"

using namespace gamefiles;

using testutil::readAll;
using testutil::writeAll;

namespace {

// Byte i is the low eight bits of i * 7 + seed, so pattern(4000, 1) begins 1, 8, 15. Equal
// arguments give equal bytes, and two seeds less than 256 apart differ in every byte, so copies of
// different runs cannot be mistaken for each other.
QByteArray pattern(int size, int seed) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i) bytes[i] = char(i * 7 + seed);
    return bytes;
}

// Every file and folder below dir, as paths relative to it.
QSet<QString> treeOf(const QString& dir) {
    QSet<QString> names;
    const QDir root(dir);
    // Folders still to be read; the walk takes them from the end until none is left, so no
    // recursion is needed.
    QStringList pending{dir};
    while (!pending.isEmpty()) {
        const QDir d(pending.takeLast());
        // Hidden entries count too, so a leftover dot file would show up. Without NoDotAndDotDot
        // the walk would climb into the parent folder and never end.
        for (const QFileInfo& info :
             d.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            names.insert(root.relativeFilePath(info.filePath()));
            // A folder is recorded as well as queued, so even a new empty folder changes the set.
            if (info.isDir()) pending.append(info.filePath());
        }
    }
    return names;
}

// Every file below dir with its bytes, by its path relative to dir; folders by their path with no bytes.
QHash<QString, QByteArray> contentsOf(const QString& dir) {
    QHash<QString, QByteArray> contents;
    for (const QString& name : treeOf(dir)) {
        const QString path = QDir(dir).filePath(name);
        contents.insert(name, QFileInfo(path).isFile() ? readAll(path) : QByteArray());
    }
    return contents;
}

}  // namespace

class TstBackup : public QObject {
    Q_OBJECT
private slots:
    void init();

    void firstWriteOfEachFileMakesOneCopy();
    void newSessionMakesNewRun();
    void previewHasNoBackup();
    void rowTexts_data();
    void rowTexts();
    void rowTimeIsWhenTheCopyWasMade();
    void removingOldBackupsKeepsFirstCopies();
    void defaultRootFollowsDataHome();

    void refusesWhenNoBackupCanBeMade_data();
    void refusesWhenNoBackupCanBeMade();

    void restoreBringsBytesBackAndCanBeUndone();
    void restoreAsFirstWriteKeepsWhatItReplaced();
    void restoreRefusesCopyOfOtherLength();
    void cancelledRestoreLeavesEveryFile_data();
    void cancelledRestoreLeavesEveryFile();
    void saveBrokenBeyondRepairIsRestoredFromBackup();

    void pruning_data();
    void pruning();

    void gameFolderGetsNothingNew();
    void changeOfAnotherProgramIsBackedUpAgain();

private:
    QString slot() const { return m_game->filePath(QStringLiteral("svd_02.sav")); }
    QString scenario() const { return m_game->filePath(QStringLiteral("D_sce.t8")); }
    QString preview() const { return m_game->filePath(gamefolder::kPreview); }
    // Asked anew at each call, because the answer depends on the backup root, which some tests
    // change midway.
    QString gameBackup() const { return backup::gameBackupFolder(m_game->path()); }
    // Lists all folders, also those that are no runs, such as "kept by hand". Run names begin with
    // the year and go down to the second, so sorting by name puts the oldest first. The list is
    // empty while the backup folder does not exist.
    QStringList runs() const {
        return QDir(gameBackup()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }

    // Held by pointer so that init can replace them: a QTemporaryDir cannot be assigned, and
    // destroying the old one deletes its folder.
    std::unique_ptr<QTemporaryDir> m_game;
    std::unique_ptr<QTemporaryDir> m_data;
};

// Qt Test calls this before each test and before each row of a data table, so no row sees the
// files of another.
void TstBackup::init() {
    m_game = std::make_unique<QTemporaryDir>();
    m_data = std::make_unique<QTemporaryDir>();
    // Must come after m_data is renewed, since the root lies in it. It also ends the run of the
    // previous test, whose copies would otherwise still count as made.
    backup::resetSession(m_data->filePath(QStringLiteral("backups")));
    // Each file has its own seed, so a copy filed under the wrong name would fail the comparison.
    QVERIFY(writeAll(slot(), pattern(4000, 1)));
    QVERIFY(writeAll(scenario(), pattern(3000, 2)));
    QVERIFY(writeAll(preview(), pattern(1078 + 64 * 80, 3)));
}

void TstBackup::firstWriteOfEachFileMakesOneCopy() {
    const QByteArray slotBefore = readAll(slot());
    QString error;
    // Changes bytes 100 to 187 only, but the copy must be the whole file as it was before the
    // write.
    QVERIFY2(recordio::writeRecord(slot(), 100, QByteArray(88, 'x'), &error), qPrintable(error));
    QList<backup::BackupEntry> entries = backup::listBackups(m_game->path());
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries[0].fileName, QStringLiteral("svd_02.sav"));
    QCOMPARE(readAll(entries[0].path), slotBefore);
    QVERIFY(!gameBackup().startsWith(m_game->path()));

    // A second save of the same file in the same run copies nothing, and the copy stays the file as it was.
    QVERIFY2(recordio::writeRecords(slot(), {{0, "ab"}, {3990, "cd"}}, &error), qPrintable(error));
    entries = backup::listBackups(m_game->path());
    QCOMPARE(entries.size(), 1);
    QCOMPARE(readAll(entries[0].path), slotBefore);

    // Another file of the folder gets its copy in the same run folder.
    const QByteArray scenarioBefore = readAll(scenario());
    QVERIFY2(recordio::writeRecord(scenario(), 5, "z", &error), qPrintable(error));
    entries = backup::listBackups(m_game->path());
    QCOMPARE(entries.size(), 2);
    QCOMPARE(runs().size(), 1);
    QCOMPARE(entries[0].run, entries[1].run);
    // Within one run the list puts D_sce.t8 ahead of svd_02.sav, although the slot was copied
    // first.
    QCOMPARE(entries[0].fileName, QStringLiteral("D_sce.t8"));
    QCOMPARE(readAll(entries[0].path), scenarioBefore);
    // The name is a date and a time of six digits, as in 2026-12-14_153012. The pattern is
    // anchored at the end, so it also demands that the only run of a new folder carries no added
    // number.
    QVERIFY(
        QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d_\\d{6}$")).match(entries[0].run).hasMatch());
}

void TstBackup::newSessionMakesNewRun() {
    QString error;
    QVERIFY(recordio::writeRecord(slot(), 0, "first", &error));
    const QByteArray afterFirstRun = readAll(slot());
    // The same root is given again: the earlier copies stay on disk, and only the knowledge of
    // what this run has copied is dropped.
    backup::resetSession(m_data->filePath(QStringLiteral("backups")));
    QVERIFY(recordio::writeRecord(slot(), 0, "again", &error));

    // Both runs may start within one second: the second then carries a number.
    QCOMPARE(runs().size(), 2);
    const QList<backup::BackupEntry> entries = backup::listBackups(m_game->path());
    QCOMPARE(entries.size(), 2);
    QCOMPARE(readAll(entries[0].path), afterFirstRun);  // newest run first
    QCOMPARE(readAll(entries[1].path), pattern(4000, 1));
}

void TstBackup::previewHasNoBackup() {
    QString error;
    QVERIFY(recordio::writeRecord(preview(), 1078, QByteArray(10, 'p'), &error));
    QVERIFY(backup::listBackups(m_game->path()).isEmpty());
    // Not even an empty folder is left behind for a write that needs no backup.
    QVERIFY(!QFileInfo::exists(gameBackup()));
    QVERIFY(!backup::isBackedUp(m_game->filePath(QStringLiteral("_PIC_.BMP"))));
    QVERIFY(backup::isBackedUp(m_game->filePath(gamefolder::kPictures)));
}

void TstBackup::rowTexts_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("row");
    // 2202009 / 1048576 is 2.1 to one decimal. Slots are counted from 1 for the player but from 0
    // in the file name, so svd_02 is slot 3.
    QTest::newRow("slot 3") << "svd_02.sav" << qint64(2202009) << "세이브 3 · 2026-12-14 15:30:12 · 2.1 MB";
    // 1023 is the largest size still given in bytes; 1024 in the next row becomes 1.0 KB. The slot
    // is recognised whatever the case of the name.
    QTest::newRow("slot 9, other case")
        << "SVD_08.SAV" << qint64(1023) << "세이브 9 · 2026-12-14 15:30:12 · 1023 바이트";
    QTest::newRow("system save") << "svd_sys.sav" << qint64(1024)
                                 << "신장수 (svd_sys.sav) · 2026-12-14 15:30:12 · 1.0 KB";
    QTest::newRow("picture store") << "G_MAINDY.T8" << qint64(64) * 1024 * 1024
                                   << "얼굴 그림 (G_MAINDY.T8) · 2026-12-14 15:30:12 · 64.0 MB";
    // The description is found in any case, yet the name in brackets is shown as the file has it.
    QTest::newRow("scenario, other case")
        << "d_SCE.T8" << qint64(1536) << "시나리오·아이템 (d_SCE.T8) · 2026-12-14 15:30:12 · 1.5 KB";
    QTest::newRow("palettes") << "P_main.t8" << qint64(0)
                              << "팔레트 (P_main.t8) · 2026-12-14 15:30:12 · 0 바이트";
    QTest::newRow("a file the editor does not know")
        << "other.dat" << qint64(5) << "other.dat · 2026-12-14 15:30:12 · 5 바이트";
}

void TstBackup::rowTexts() {
    QFETCH(QString, fileName);
    QFETCH(qint64, size);
    QFETCH(QString, row);
    const QDateTime time(QDate(2026, 12, 14), QTime(15, 30, 12));
    // The entry has no path, so the text has to come from the time, name and size in the entry,
    // not from a file.
    QCOMPARE(backup::rowText({QStringLiteral("2026-12-14_153012"), time, fileName, QString(), size}), row);
}

void TstBackup::rowTimeIsWhenTheCopyWasMade() {
    QString error;
    QVERIFY2(recordio::writeRecord(slot(), 0, "first", &error), qPrintable(error));
    // The run began long ago (a session left open for days); the copy made now says now.
    QCOMPARE(runs().size(), 1);
    QVERIFY(QDir(gameBackup()).rename(runs().first(), QStringLiteral("2020-01-02_030405")));
    const QDateTime before = QDateTime::currentDateTime();
    QList<backup::BackupEntry> entries = backup::listBackups(m_game->path());
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries[0].run, QStringLiteral("2020-01-02_030405"));
    QVERIFY2(qAbs(entries[0].time.secsTo(before)) < 60, qPrintable(entries[0].time.toString()));
    QCOMPARE(backup::whenText(entries[0].time), entries[0].time.toString(QStringLiteral("HH:mm:ss")));
    QCOMPARE(backup::whenText(QDateTime(QDate(2026, 12, 14), QTime(13, 16, 27))),
             QStringLiteral("2026-12-14 13:16:27"));

    // A copy made later in the same session is listed first, with its own time.
    backup::resetSession(m_data->filePath(QStringLiteral("backups")));
    QVERIFY(QFile::setPermissions(entries[0].path, QFile::ReadOwner | QFile::WriteOwner));
    {
        QFile old(entries[0].path);
        QVERIFY(old.open(QIODevice::ReadWrite));
        QVERIFY(old.setFileTime(before.addSecs(-3600), QFileDevice::FileModificationTime));
    }
    QVERIFY2(recordio::writeRecord(scenario(), 0, "again", &error), qPrintable(error));
    entries = backup::listBackups(m_game->path());
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries[0].fileName, QStringLiteral("D_sce.t8"));
    QCOMPARE(entries[1].fileName, QStringLiteral("svd_02.sav"));
    QVERIFY(entries[1].time < entries[0].time);
}

void TstBackup::removingOldBackupsKeepsFirstCopies() {
    // Four earlier runs (oldest first) and the files each holds; then this run copies svd_02.sav.
    const QDir dir(gameBackup());
    const QList<QStringList> earlier{{"svd_02.sav", "D_sce.t8"},
                                     {"svd_02.sav"},
                                     {"D_sce.t8", "svd_02.sav"},
                                     {"G_MAINDY.T8", "svd_02.sav"}};
    QStringList names;
    QHash<QString, QByteArray> contents;
    for (int i = 0; i < earlier.size(); ++i) {
        // The index is padded to four digits, giving 2020-01-01_000000 to 2020-01-01_000003: valid
        // run names that sort before the run made below.
        names << QStringLiteral("2020-01-01_00%1").arg(i, 4, 10, QLatin1Char('0'));
        QVERIFY(dir.mkpath(names.last()));
        for (const QString& file : earlier[i]) {
            const QString path = names.last() + QLatin1Char('/') + file;
            // The seed is the index of the run, so the copies of one file differ from run to run
            // and a check can tell which one stayed.
            contents[path] = pattern(file == QStringLiteral("svd_02.sav") ? 4000 : 3000, i);
            QVERIFY(writeAll(dir.filePath(path), contents[path]));
        }
    }
    QVERIFY(dir.mkpath(QStringLiteral("kept by hand")));  // not a run: never touched
    QVERIFY(writeAll(dir.filePath(QStringLiteral("kept by hand/svd_02.sav")), "mine"));
    QString error;
    QVERIFY2(recordio::writeRecord(slot(), 0, "x", &error), qPrintable(error));
    const QString current = backup::listBackups(m_game->path()).first().run;

    const backup::BackupSpace all = backup::backupSpace(m_game->path());
    // Seven earlier copies (2 + 1 + 2 + 2) and the one just made. svd_02.sav is in all five runs
    // and the other files have three copies, which makes 29000 bytes; the file kept by hand is not
    // counted.
    QCOMPARE(all.copies, 8);
    QCOMPARE(all.bytes, qint64(5 * 4000 + 3 * 3000));
    const backup::BackupSpace old = backup::oldBackups(m_game->path());
    // What may go: svd_02.sav of the second, third and fourth run and D_sce.t8 of the third, 15000
    // bytes. The other four copies are first copies or belong to this run.
    QCOMPARE(old.copies, 4);
    QCOMPARE(old.bytes, qint64(3 * 4000 + 3000));

    QVERIFY2(backup::removeOldBackups(m_game->path(), &error), qPrintable(error));
    // The first copy of each file stays (svd_02.sav and D_sce.t8 of the oldest run, G_MAINDY.T8 of the
    // fourth), and this run's copy; runs left empty are gone.
    QStringList expectedRuns{names[0], names[3], current, QStringLiteral("kept by hand")};
    // runs() is sorted by name, so the expected list has to be as well.
    expectedRuns.sort();
    QCOMPARE(runs(), expectedRuns);
    QCOMPARE(dir.entryList({QStringLiteral("*")}, QDir::Files), QStringList());
    for (const QString& kept : {names[0] + "/svd_02.sav", names[0] + "/D_sce.t8", names[3] + "/G_MAINDY.T8"})
        QCOMPARE(readAll(dir.filePath(kept)), contents[kept]);
    // A run is thinned file by file: the fourth keeps its folder for G_MAINDY.T8 but loses its
    // copy of the slot.
    QVERIFY(!QFileInfo::exists(dir.filePath(names[3] + "/svd_02.sav")));
    QCOMPARE(readAll(dir.filePath(current + "/svd_02.sav")), pattern(4000, 1));
    QCOMPARE(readAll(dir.filePath(QStringLiteral("kept by hand/svd_02.sav"))), QByteArray("mine"));
    QCOMPARE(backup::oldBackups(m_game->path()).copies, 0);
    QCOMPARE(backup::backupSpace(m_game->path()).copies, 4);

    // This run goes on with its copies: a later write needs none, a new file gets one in the same run.
    QVERIFY2(recordio::writeRecord(slot(), 1, "y", &error), qPrintable(error));
    QVERIFY2(recordio::writeRecord(scenario(), 1, "z", &error), qPrintable(error));
    QCOMPARE(readAll(dir.filePath(current + "/D_sce.t8")), pattern(3000, 2));
    // Still the two earlier runs, the current one and the folder kept by hand.
    QCOMPARE(runs().size(), 4);
}

void TstBackup::defaultRootFollowsDataHome() {
    // In a test program the backups go to the test's own folder, never the player's.
    const QString testFolder = settingsfile::testFolder();
    QVERIFY(!testFolder.isEmpty());
    backup::resetSession();
    QCOMPARE(backup::backupRoot(), QDir(testFolder).filePath("backups"));
#ifdef Q_OS_WIN
    QSKIP("XDG_DATA_HOME moves nothing on Windows");
#else
    // Otherwise they follow the data folder, which XDG_DATA_HOME moves.
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", m_data->path().toUtf8());
    settingsfile::placeOwnFilesForTests(QString());
    QStandardPaths::setTestModeEnabled(false);
    backup::resetSession();
    const QString root = backup::backupRoot();
    const QString expected =
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)).filePath("backups");
    QString error;
    const bool written = recordio::writeRecord(slot(), 0, "x", &error);
    const bool madeThere = QFileInfo::exists(backup::gameBackupFolder(m_game->path()));
    if (saved.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", saved);
    QStandardPaths::setTestModeEnabled(true);
    settingsfile::placeOwnFilesForTests(testFolder);
    QCOMPARE(root, expected);
    QVERIFY(root.startsWith(m_data->path() + QLatin1Char('/')));
    QVERIFY2(written, qPrintable(error));
    QVERIFY(madeThere);
#endif
}

void TstBackup::refusesWhenNoBackupCanBeMade_data() {
    QTest::addColumn<QString>("where");
    QTest::newRow("parent of the backup folder is a file") << "file";
    QTest::newRow("backup folder inside the game folder") << "game";
}

void TstBackup::refusesWhenNoBackupCanBeMade() {
    QFETCH(QString, where);
    // Tests run as root, who may write anywhere: a folder below a regular file cannot be made by anyone.
    const QString blocker = m_data->filePath(QStringLiteral("blocker"));
    QVERIFY(writeAll(blocker, "not a folder"));
    backup::resetSession(where == "file" ? blocker + QStringLiteral("/backups")
                                         : m_game->filePath(QStringLiteral("backups")));
    // Taken after the root is set and compared after the refused save, so a backup folder made
    // inside the game folder would be noticed.
    const QSet<QString> gameTree = treeOf(m_game->path());
    const QByteArray before = readAll(slot());

    QString error;
    // Two patches, so that a save which stopped only after the first would show in the bytes
    // compared below.
    QVERIFY(!recordio::writeRecords(slot(), {{0, "abc"}, {200, "def"}}, &error));
    QVERIFY2(error.contains(QStringLiteral("백업")) && error.contains(QStringLiteral("저장하지 않았습니다")),
             qPrintable(error));
    QCOMPARE(readAll(slot()), before);
    QCOMPARE(treeOf(m_game->path()), gameTree);
    // The refusal is not remembered: once a backup can be made, the save goes through.
    backup::resetSession(m_data->filePath(QStringLiteral("backups")));
    QVERIFY2(recordio::writeRecords(slot(), {{0, "abc"}, {200, "def"}}, &error), qPrintable(error));
    // value(0) gives a default-built entry when the list is empty, where an index would be out of
    // range.
    QCOMPARE(readAll(backup::listBackups(m_game->path()).value(0).path), before);
}

void TstBackup::restoreBringsBytesBackAndCanBeUndone() {
    const QByteArray original = readAll(slot());
    QString error;
    QVERIFY(recordio::writeRecord(slot(), 1000, QByteArray(300, 's'), &error));
    QVERIFY(recordio::writeRecord(slot(), 2000, QByteArray(10, 't'), &error));
    const QByteArray saved = readAll(slot());

    QList<backup::BackupEntry> entries = backup::listBackups(m_game->path());
    QCOMPARE(entries.size(), 1);
    // The single copy dates from before the first write, so restoring it takes back both saves of
    // the run, not just the last.
    QVERIFY2(backup::restoreBackup(m_game->path(), entries[0], &error), qPrintable(error));
    QCOMPARE(readAll(slot()), original);

    // What the restore replaced (both saves of this run) was kept in a new run, so the restore is undone
    // by restoring that.
    entries = backup::listBackups(m_game->path());
    // The restore makes a copy of its own although this run already had one of the slot; without
    // it the bytes of the two saves would be lost.
    QCOMPARE(entries.size(), 2);
    QCOMPARE(readAll(entries[0].path), saved);
    QCOMPARE(readAll(entries[1].path), original);
    QVERIFY2(backup::restoreBackup(m_game->path(), entries[0], &error), qPrintable(error));
    QCOMPARE(readAll(slot()), saved);
    entries = backup::listBackups(m_game->path());
    // Each restore adds a run: the first kept the saved bytes, and the second kept the original
    // bytes it replaced, so undoing can go back and forth.
    QCOMPARE(entries.size(), 3);
    QCOMPARE(readAll(entries[0].path), original);
}

void TstBackup::restoreAsFirstWriteKeepsWhatItReplaced() {
    QString error;
    QVERIFY(recordio::writeRecord(slot(), 10, "changed", &error));
    const QByteArray changed = readAll(slot());
    backup::resetSession(m_data->filePath(QStringLiteral("backups")));  // the editor is started again

    // The list runs from newest to oldest, so its last entry is the copy from before the first
    // change.
    const backup::BackupEntry oldest = backup::listBackups(m_game->path()).constLast();
    QVERIFY2(backup::restoreBackup(m_game->path(), oldest, &error), qPrintable(error));
    QCOMPARE(readAll(slot()), pattern(4000, 1));
    const QList<backup::BackupEntry> entries = backup::listBackups(m_game->path());
    // Here the restore is itself the first write of the session, and what it replaced must still
    // end up in a run apart from the one restored.
    QCOMPARE(entries.size(), 2);
    QVERIFY(entries[0].run != oldest.run);
    QCOMPARE(readAll(entries[0].path), changed);
}

void TstBackup::cancelledRestoreLeavesEveryFile_data() {
    QTest::addColumn<int>("phase");  // when the player cancels: -1 before the work starts
    QTest::addColumn<bool>("newSession");
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("before it starts") << -1 << false << true;
    QTest::newRow("reading the copy") << int(progress::Phase::Reading) << false << true;
    QTest::newRow("comparing with this run's copy") << int(progress::Phase::Comparing) << false << true;
    QTest::newRow("backing up the file as it is now") << int(progress::Phase::BackingUp) << false << true;
    QTest::newRow("backing up into a run of its own") << int(progress::Phase::BackingUp) << true << true;
    QTest::newRow("once writing has begun: refused") << int(progress::Phase::Writing) << false << false;
}

// A restore cancelled before it writes leaves the game file, the backups and the journal as they were,
// also the part of a copy it had made and the run folder made for it; the next restore then works as
// ever. Once the restore writes, a cancel is refused and the restore ends as one not cancelled.
void TstBackup::cancelledRestoreLeavesEveryFile() {
    QFETCH(int, phase);
    QFETCH(bool, newSession);
    QFETCH(bool, cancelled);
    const QByteArray original = readAll(slot());
    QString error;
    QVERIFY(recordio::writeRecord(slot(), 1000, QByteArray(300, 's'), &error));
    if (newSession) backup::resetSession(m_data->filePath(QStringLiteral("backups")));
    const QList<backup::BackupEntry> entries = backup::listBackups(m_game->path());
    QCOMPARE(entries.size(), 1);
    const QHash<QString, QByteArray> game = contentsOf(m_game->path()), data = contentsOf(m_data->path());

    progress::Progress progress;
    bool refused = false;
    if (phase < 0)
        QVERIFY(progress.requestCancel());
    else
        progress.setObserver([&](const progress::Progress& p) {
            if (int(p.phase()) == phase && !p.cancelAsked() && !refused)
                refused = !const_cast<progress::Progress&>(p).requestCancel();
        });
    bool restored = false;
    {
        const progress::Scope scope(&progress);
        restored = backup::restoreBackup(m_game->path(), entries[0], &error);
    }
    QCOMPARE(restored, !cancelled);
    QCOMPARE(refused, !cancelled);
    if (cancelled) {
        QCOMPARE(error, progress::cancelledMessage());
        QCOMPARE(contentsOf(m_game->path()), game);
        QCOMPARE(contentsOf(m_data->path()), data);
        QVERIFY2(backup::restoreBackup(m_game->path(), entries[0], &error), qPrintable(error));
    }
    QCOMPARE(readAll(slot()), original);
    QCOMPARE(backup::listBackups(m_game->path()).size(), 2);  // what the restore replaced is kept
}

void TstBackup::restoreRefusesCopyOfOtherLength() {
    QString error;
    QVERIFY(recordio::writeRecord(slot(), 10, "changed", &error));
    const backup::BackupEntry entry = backup::listBackups(m_game->path()).value(0);
    QVERIFY(writeAll(slot(), pattern(3999, 5)));  // the game replaced the file meanwhile
    QVERIFY(!backup::restoreBackup(m_game->path(), entry, &error));
    // The message has to name both lengths, that of the copy and that of the file in place.
    QVERIFY2(error.contains(QStringLiteral("4000")) && error.contains(QStringLiteral("3999")),
             qPrintable(error));
    QCOMPARE(readAll(slot()), pattern(3999, 5));

    // A file that is gone is refused too: restoring replaces an existing file and does not create
    // one.
    QVERIFY(QFile::remove(slot()));
    QVERIFY(!backup::restoreBackup(m_game->path(), entry, &error));
    QVERIFY(!QFileInfo::exists(slot()));
}

void TstBackup::saveBrokenBeyondRepairIsRestoredFromBackup() {
    // An officer-sized save whose every device fails after 100 bytes, also for putting bytes back.
    const QByteArray before = readAll(slot());
    // The patches hold 88 + 4 + 60 + 2 = 154 bytes, more than the 100 a device takes, so the save
    // cannot finish. They are not in order of offset either.
    const QList<recordio::Patch> patches{
        {300, QByteArray(88, 'o')}, {1200, QByteArray(4, 'l')}, {2000, QByteArray(60, 'n')}, {20, "aa"}};
    QString error;
    {
        // Failing lasts only as long as this object, so the block must end before the restore
        // below, which needs working writes.
        const testutil::FailingWrites failing(100, 1000);
        QVERIFY(!recordio::writeRecords(slot(), patches, &error));
    }
    QVERIFY2(error.contains(QStringLiteral("손상")) && error.contains(QStringLiteral("복원")),
             qPrintable(error));
    // The file really is left damaged; otherwise the restore below would prove nothing.
    QVERIFY(readAll(slot()) != before);

    const QList<backup::BackupEntry> entries = backup::listBackups(m_game->path());
    QCOMPARE(entries.size(), 1);
    QVERIFY2(backup::restoreBackup(m_game->path(), entries[0], &error), qPrintable(error));
    QCOMPARE(readAll(slot()), before);
}

// The rows fit this rule: the newest 20 runs stay, the new one included, and an older run stays
// only if it holds the first copy of some file. With 23 earlier runs the newest 20 are indexes 4
// to 22 and the new one. Of 0 to 3, run 0 has the first svd_02.sav and run 2 the first D_sce.t8,
// so 1 and 3 go.
void TstBackup::pruning_data() {
    // Runs made before this one (oldest first); the runs among them that also hold the only earlier copies
    // of D_sce.t8; the runs the new run's making removes.
    QTest::addColumn<int>("earlier");
    QTest::addColumn<QList<int>>("scenarioIn");
    QTest::addColumn<QList<int>>("removed");
    QTest::newRow("20 earlier runs: all kept") << 20 << QList<int>{} << QList<int>{};
    QTest::newRow("22nd run removes the second-oldest") << 21 << QList<int>{} << QList<int>{1};
    QTest::newRow("oldest copy of another file is kept") << 23 << QList<int>{2, 6} << QList<int>{1, 3};
}

void TstBackup::pruning() {
    QFETCH(int, earlier);
    QFETCH(QList<int>, scenarioIn);
    QFETCH(QList<int>, removed);
    const QDir dir(gameBackup());
    QStringList names;
    for (int i = 0; i < earlier; ++i) {
        names << QStringLiteral("2020-01-01_00%1").arg(i, 4, 10, QLatin1Char('0'));
        QVERIFY(dir.mkpath(names.last()));
        QVERIFY(writeAll(dir.filePath(names.last() + QStringLiteral("/svd_02.sav")), pattern(4000, i)));
        if (scenarioIn.contains(i))
            QVERIFY(writeAll(dir.filePath(names.last() + QStringLiteral("/D_sce.t8")), pattern(3000, i)));
    }
    // Only run folders are ever removed.
    QVERIFY(dir.mkpath(QStringLiteral("kept by hand")));
    QVERIFY(writeAll(dir.filePath(QStringLiteral("notes.txt")), "mine"));

    QString error;
    QVERIFY2(recordio::writeRecord(slot(), 0, "x", &error), qPrintable(error));
    // A second file copied in the same run joins the run folder already made and must not push out
    // further runs.
    QVERIFY2(recordio::writeRecord(scenario(), 0, "y", &error), qPrintable(error));

    QStringList expected = names;
    // Removed by name, not by position, so the indexes in the table keep pointing at the right run
    // as the list shrinks.
    for (int i : removed) expected.removeOne(names[i]);
    QStringList remaining = runs();
    // removeOne returns false when the name is missing, so this also checks that the folder
    // survived.
    QVERIFY(remaining.removeOne(QStringLiteral("kept by hand")));
    QCOMPARE(remaining.size(), expected.size() + 1);
    // The new run carries today's date and therefore sorts after all names of 2020, leaving the
    // earlier runs in front.
    QCOMPARE(remaining.mid(0, expected.size()), expected);
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("notes.txt"))));
    // The new run holds both files, newest first in the list.
    const QList<backup::BackupEntry> entries = backup::listBackups(m_game->path());
    QCOMPARE(entries[0].run, remaining.last());
    QCOMPARE(entries[1].run, remaining.last());
    QCOMPARE(readAll(entries[1].path), pattern(4000, 1));
}

void TstBackup::gameFolderGetsNothingNew() {
    // With the preview gone beforehand, any step below that made it again would show as a new
    // name.
    QVERIFY(QFile::remove(preview()));
    const QSet<QString> before = treeOf(m_game->path());
    QString error;
    QVERIFY(recordio::writeRecord(slot(), 0, "x", &error));
    QVERIFY(recordio::writeRecord(scenario(), 0, "y", &error));
    QVERIFY(recordio::writeRecords(slot(), {{10, "a"}, {20, "b"}}, &error));
    {
        // A save that fails midway is part of the sequence, since it too must leave no extra file
        // behind.
        const testutil::FailingWrites failing(1);
        QVERIFY(!recordio::writeRecords(slot(), {{10, "aa"}, {20, "bb"}}, &error));
    }
    QVERIFY(backup::restoreBackup(m_game->path(), backup::listBackups(m_game->path()).constLast(), &error));
    // The second restore is thus the first write of a new run, while the one above came in a run
    // that already had copies.
    backup::resetSession(m_data->filePath(QStringLiteral("backups")));
    QVERIFY(backup::restoreBackup(m_game->path(), backup::listBackups(m_game->path()).constLast(), &error));
    // Only names are compared: the contents may change, but no file or folder may appear or
    // vanish.
    QCOMPARE(treeOf(m_game->path()), before);
}

// After the game rewrote a file this run had already written, the next write backs up the game's version in a
// run of its own first, so that a restore can return to it; the file as this run found it stays backed up.
void TstBackup::changeOfAnotherProgramIsBackedUpAgain() {
    const QByteArray original = readAll(slot());
    QString error;
    QVERIFY2(recordio::writeRecord(slot(), 10, "ours", &error), qPrintable(error));
    QVERIFY2(recordio::writeRecord(slot(), 20, "again", &error), qPrintable(error));
    QCOMPARE(backup::listBackups(m_game->path()).size(), 1);  // our own second write needs no copy
    QByteArray games = readAll(slot());
    games.replace(100, 4, "game");
    QVERIFY(writeAll(slot(), games));
    QVERIFY2(recordio::writeRecord(slot(), 30, "after", &error), qPrintable(error));
    const QList<backup::BackupEntry> entries = backup::listBackups(m_game->path());
    QCOMPARE(entries.size(), 2);
    QCOMPARE(readAll(entries[0].path), games);  // newest first
    QCOMPARE(readAll(entries[1].path), original);
    QVERIFY(entries[0].run != entries[1].run);
    // Found changed by a save's check: the next write backs it up again too.
    QByteArray later = readAll(slot());
    later.replace(200, 4, "GAME");
    QVERIFY(writeAll(slot(), later));
    recordio::WriteFailure failure = recordio::WriteFailure::None;
    QVERIFY(!recordio::writeRecords(slot(), {{200, "mine", "game"}}, &error, &failure) &&
            failure == recordio::WriteFailure::Changed);
    QVERIFY2(recordio::writeRecord(slot(), 40, "next", &error), qPrintable(error));
    QCOMPARE(readAll(backup::listBackups(m_game->path()).first().path), later);
}

// No widgets are used, so a core application is enough. The moc file is included below because the
// Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TstBackup)
#include "tst_backup.moc"
