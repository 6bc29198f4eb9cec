// The backups of a game folder stay within their size limit: older copies of a file go, its first copy and
// the copies of the run on stay, and the first copy restores the file as it was before the editor changed it.
#include <QTemporaryDir>
#include <QTest>

#include "common/test_util.h"
#include "gamefiles/backup.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/record_io.h"

using namespace gamefiles;

namespace {

constexpr qint64 kStoreSize = 1 << 20;
constexpr qint64 kSlotSize = 10000;

QByteArray pattern(qint64 size, int seed) {
    QByteArray bytes(size, '\0');
    for (qint64 i = 0; i < size; ++i) bytes[i] = char(i * 13 + seed + i / 251);
    return bytes;
}

}  // namespace

class TstBackupLimit : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void threeRunsThatChangeTheStore_data();
    void threeRunsThatChangeTheStore();
};

void TstBackupLimit::cleanup() {
    backup::setSizeLimit(0);
    backup::resetSession();
}

void TstBackupLimit::threeRunsThatChangeTheStore_data() {
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<QList<int>>("keptRuns");  // the runs (1..3) whose copy of the store stays
    QTest::newRow("default limit: every copy") << qint64(0) << QList<int>{1, 2, 3};
    QTest::newRow("room for two stores") << qint64(kStoreSize * 5 / 2) << QList<int>{1, 3};
    // Below what the first copy and this run's take together: both stay all the same.
    QTest::newRow("smaller than two stores") << qint64(kStoreSize) << QList<int>{1, 3};
}

void TstBackupLimit::threeRunsThatChangeTheStore() {
    QFETCH(qint64, limit);
    QFETCH(QList<int>, keptRuns);
    QTemporaryDir game, backups;
    const QString store = game.filePath(gamefolder::kPictures);
    const QString slot = game.filePath(QStringLiteral("svd_02.sav"));
    const QByteArray original = pattern(kStoreSize, 1);
    QVERIFY(testutil::writeAll(store, original));
    QVERIFY(testutil::writeAll(slot, pattern(kSlotSize, 2)));
    backup::setSizeLimit(limit);

    // Three runs of the editor, each writing a face into the store and a record into the slot.
    QList<QByteArray> beforeRun;
    for (int run = 1; run <= 3; ++run) {
        backup::resetSession(backups.path());
        beforeRun << testutil::readAll(store);
        QString error;
        QVERIFY2(recordio::writeRecord(store, 5000 * run, pattern(5120, 10 + run), &error),
                 qPrintable(error));
        QVERIFY2(recordio::writeRecord(slot, 100 * run, pattern(88, 20 + run), &error), qPrintable(error));
    }

    QList<backup::BackupEntry> storeCopies;
    for (const backup::BackupEntry& entry : backup::listBackups(game.path()))
        if (entry.fileName == gamefolder::kPictures) storeCopies.prepend(entry);  // oldest first
    QCOMPARE(storeCopies.size(), keptRuns.size());
    for (int i = 0; i < keptRuns.size(); ++i)
        QCOMPARE(testutil::readAll(storeCopies[i].path) == beforeRun[keptRuns[i] - 1], true);
    const backup::BackupSpace space = backup::backupSpace(game.path());
    if (limit > 2 * kStoreSize) QVERIFY(space.bytes <= limit);

    // The first copy rebuilds the store as it was before the first run.
    QString error;
    QVERIFY2(backup::restoreBackup(game.path(), storeCopies.first(), &error), qPrintable(error));
    QCOMPARE(testutil::readAll(store) == original, true);
}

QTEST_GUILESS_MAIN(TstBackupLimit)
#include "tst_backup_limit.moc"
