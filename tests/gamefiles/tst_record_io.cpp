/*
 * Checks that record reads and writes stay inside a file's existing bytes and that a refused or
 * broken save leaves the file as it was. Each test starts from the same 1000 patterned bytes,
 * which init() writes afresh, so a test may damage the file freely. Expected values are cut from
 * that pattern or from a copy read before the call, and failures are judged by the result, the
 * message and the bytes left on disk. Sources in memory are held against the file itself, and the
 * last tests cover file names and folder detection.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <limits>
#include <tuple>

#include "common/fail_device.h"
#include "common/test_util.h"
#include "gamefiles/backup.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/record_io.h"

using namespace gamefiles;

using testutil::readAll;
using testutil::writeAll;

class TstRecordIo : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void readsWholeRecord();
    void readRefusesBeyondEnd_data();
    void readRefusesBeyondEnd();
    void bytesInMemoryReadAsTheFile_data();
    void bytesInMemoryReadAsTheFile();
    void writeTouchesOnlyItsRecord();
    void writeOfSeveralRecordsIsAllOrNothing();
    void failedWritePutsBackWhatItWrote_data();
    void failedWritePutsBackWhatItWrote();
    void writeNeverCreatesOrExtends();
    void readOnlyFileIsReportedAndUnchanged();
    void namesMatchWithoutRegardToCase();
    void slotFileNames();

private:
    // Byte i is the low eight bits of i * 7 + 3: byte 100 comes from 703, which leaves 191. As 7
    // is odd, the values repeat after 256 bytes and not sooner, so a read from a slightly wrong
    // offset shows up as different bytes.
    QByteArray pattern(int size) const {
        QByteArray bytes(size, '\0');
        for (int i = 0; i < size; ++i) bytes[i] = char(i * 7 + 3);
        return bytes;
    }
    // Lives as long as the test object. init() rewrites data.bin alone, so other files a test puts
    // here stay for the tests after it.
    QTemporaryDir m_dir;
    QTemporaryDir m_backups;
    QString m_file;
};

void TstRecordIo::initTestCase() {
    backup::resetSession(m_backups.path());
}

void TstRecordIo::init() {
    m_file = m_dir.filePath(QStringLiteral("data.bin"));
    // readOnlyFileIsReportedAndUnchanged() leaves the file without write permission, and
    // writeAll() needs it back. Before the first test there is no file yet, so the result is
    // ignored.
    QFile::setPermissions(m_file, QFile::ReadOwner | QFile::WriteOwner);
    QVERIFY(writeAll(m_file, pattern(1000)));
}

void TstRecordIo::readsWholeRecord() {
    QByteArray record;
    QString error;
    QVERIFY(recordio::readRecord(m_file, 100, 88, &record, &error));
    QCOMPARE(record, pattern(1000).mid(100, 88));
    QList<QByteArray> run;
    // Three records of 14 bytes from offset 10 start at 10, 24 and 38, which is why run[2] is
    // compared with the bytes at 38.
    QVERIFY(recordio::readRecords(m_file, 10, 14, 3, &run, &error));
    QCOMPARE(run.size(), 3);
    QCOMPARE(run[2], pattern(1000).mid(38, 14));
}

void TstRecordIo::readRefusesBeyondEnd_data() {
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<qint64>("size");
    // 990 + 11 = 1001, one byte more than the file has.
    QTest::newRow("starts inside, ends outside") << qint64(990) << qint64(11);
    QTest::newRow("starts past the end") << qint64(1000) << qint64(1);
    QTest::newRow("negative offset") << qint64(-1) << qint64(4);
    // Adding 10 to a value 2 below the qint64 maximum does not fit, so a bounds check that adds
    // offset and size first cannot be relied on here.
    QTest::newRow("offset + size overflows") << std::numeric_limits<qint64>::max() - 2 << qint64(10);
}

void TstRecordIo::readRefusesBeyondEnd() {
    QFETCH(qint64, offset);
    QFETCH(qint64, size);
    // The starting text shows that a refused read leaves the caller's buffer alone instead of
    // clearing or partly filling it.
    QByteArray record("untouched");
    QString error;
    QVERIFY(!recordio::readRecord(m_file, offset, size, &record, &error));
    QCOMPARE(record, QByteArray("untouched"));
    QVERIFY(error.contains(QStringLiteral("data.bin")));
}

// A source in memory answers every read as the file with the same bytes does: the same bytes, the same
// refusal and the same message; a window of the file answers so for what it holds and as a short file
// beyond it. count is the record count of readRecords (the run's size is size * count).
void TstRecordIo::bytesInMemoryReadAsTheFile_data() {
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("count");
    QTest::newRow("inside") << qint64(100) << qint64(88) << 2;
    // 912 + 88 = 1000: the last byte read is the last byte of the file.
    QTest::newRow("up to the end") << qint64(912) << qint64(88) << 1;
    QTest::newRow("empty at the end") << qint64(1000) << qint64(0) << 3;
    QTest::newRow("ends outside") << qint64(990) << qint64(11) << 1;
    // The single record, 900 to 959, fits, but the run of two needs bytes up to 1019. One row thus
    // covers an accepted readRecord and a refused readRecords.
    QTest::newRow("run ends outside") << qint64(900) << qint64(60) << 2;
    QTest::newRow("negative offset") << qint64(-1) << qint64(4) << 1;
    QTest::newRow("negative size") << qint64(10) << qint64(-4) << 1;
    QTest::newRow("negative count") << qint64(10) << qint64(4) << -1;
    QTest::newRow("offset + size overflows") << std::numeric_limits<qint64>::max() - 2 << qint64(10) << 1;
    // 2^40 * 2^30 = 2^70, far beyond qint64, so the size of the run cannot be computed by plain
    // multiplication.
    QTest::newRow("size * count overflows") << qint64(0) << (qint64(1) << 40) << (1 << 30);
}

void TstRecordIo::bytesInMemoryReadAsTheFile() {
    QFETCH(qint64, offset);
    QFETCH(qint64, size);
    QFETCH(int, count);
    // Given the path of the real file, so that messages naming the file can be equal for both
    // sources.
    const recordio::Source held = recordio::Source::memory(m_file, pattern(1000));
    // Result, output and message come back as one tuple, so a single comparison covers all three,
    // including what a refused read leaves in the output.
    const auto record = [&](const recordio::Source& source) {
        QByteArray out("untouched");
        QString error;
        const bool ok = recordio::readRecord(source, offset, size, &out, &error);
        return std::tuple(ok, out, error);
    };
    const auto records = [&](const recordio::Source& source) {
        QList<QByteArray> out{"untouched"};
        QString error;
        const bool ok = recordio::readRecords(source, offset, size, count, &out, &error);
        return std::tuple(ok, out, error);
    };
    QCOMPARE(record(held), record(m_file));
    QCOMPARE(records(held), records(m_file));
    // Leaves out the rows with size -4 and size 2^40; the others are also compared through
    // readPadded.
    if (size >= 0 && size < 100000) {
        const auto padded = [&](const recordio::Source& source) {
            QByteArray out;
            QString error;
            const bool ok = recordio::readPadded(source, offset, size, &out, &error);
            return std::tuple(ok, out, error);
        };
        QCOMPARE(padded(held), padded(m_file));
    }

    // Bytes 200 ... 599 of the file held as a window: what lies inside reads as the file does.
    const recordio::Source window = recordio::Source::memory(m_file, pattern(1000).mid(200, 400), 200);
    // size >= 0 is tested first and the end is checked by subtraction, so the row with the huge
    // offset cannot overflow here. Offset 100 with size 88 is in the file but starts before 200,
    // so the window has to refuse what the file grants.
    const bool inside = offset >= 200 && size >= 0 && offset <= 600 - size;
    QCOMPARE(std::get<0>(record(window)), inside);
    if (inside)
        QCOMPARE(record(window), record(m_file));
    else
        QCOMPARE(std::get<2>(record(window)), recordio::shortFileMessage(m_file));
}

void TstRecordIo::writeTouchesOnlyItsRecord() {
    const QByteArray before = readAll(m_file);
    QString error;
    QVERIFY(recordio::writeRecord(m_file, 500, QByteArray(60, 'x'), &error));
    const QByteArray after = readAll(m_file);
    QCOMPARE(after.size(), before.size());
    QVERIFY(testutil::changedOnlyInside(before, after, 500, 60));
    QCOMPARE(after.mid(500, 60), QByteArray(60, 'x'));
}

void TstRecordIo::writeOfSeveralRecordsIsAllOrNothing() {
    const QByteArray before = readAll(m_file);
    QString error;
    // The first patch fits by itself; the second would end at 1002. Finding bytes 0 to 3 unchanged
    // afterwards shows that the good patch was not left behind.
    const QList<recordio::Patch> patches{{0, QByteArray(4, 'a')}, {998, QByteArray(4, 'b')}};
    QVERIFY(!recordio::writeRecords(m_file, patches, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(readAll(m_file), before);
}

void TstRecordIo::failedWritePutsBackWhatItWrote_data() {
    // Three records, the second right after the first; the device takes `budget` bytes, then fails.
    QTest::addColumn<qint64>("budget");
    QTest::newRow("inside the first record") << qint64(10);
    QTest::newRow("right after the first record") << qint64(40);
    QTest::newRow("inside the second record") << qint64(50);
    // The three records hold 40 + 40 + 60 = 140 bytes, so 139 fails one byte before the end, when
    // nearly everything has to be put back.
    QTest::newRow("inside the last record") << qint64(139);
}

void TstRecordIo::failedWritePutsBackWhatItWrote() {
    QFETCH(qint64, budget);
    const QByteArray before = readAll(m_file);
    const QList<recordio::Patch> patches{
        {100, QByteArray(40, 'a')}, {140, QByteArray(40, 'b')}, {500, QByteArray(60, 'c')}};
    QString error;
    {
        // The block limits the life of the failing device: it must be gone before the second save
        // below, which has to succeed.
        const testutil::FailingWrites failing(budget);
        QVERIFY(!recordio::writeRecords(m_file, patches, &error));
        // Makes sure the save got as far as the failing device; a refusal before that would leave
        // the file unchanged too and prove nothing about putting bytes back.
        QVERIFY(failing.opened() >= 1);
    }
    QVERIFY2(error.contains(QStringLiteral("아무것도 저장되지 않았습니다")), qPrintable(error));
    QVERIFY(error.contains(QStringLiteral("data.bin")));
    QCOMPARE(readAll(m_file), before);
    // Without the failing device the same save goes through.
    QVERIFY2(recordio::writeRecords(m_file, patches, &error), qPrintable(error));
    QCOMPARE(readAll(m_file).mid(100, 80), QByteArray(40, 'a') + QByteArray(40, 'b'));
}

void TstRecordIo::writeNeverCreatesOrExtends() {
    const QString missing = m_dir.filePath(QStringLiteral("missing.sav"));
    QString error;
    QVERIFY(!recordio::writeRecord(missing, 0, QByteArray("abc"), &error));
    QVERIFY(!QFile::exists(missing));
    QVERIFY(error.contains(QStringLiteral("missing.sav")));
    // Offset 1000 is the first position past the end, so even a single byte would grow the file.
    QVERIFY(!recordio::writeRecord(m_file, 1000, QByteArray("a"), &error));
    QCOMPARE(QFile(m_file).size(), 1000);
}

void TstRecordIo::readOnlyFileIsReportedAndUnchanged() {
    QFile::setPermissions(m_file, QFile::ReadOwner);
    // Probes whether permissions bind this user at all. Append matters: WriteOnly alone would
    // truncate the file if the open succeeded.
    if (QFile(m_file).open(QIODevice::WriteOnly | QIODevice::Append))
        QSKIP("running as a user that ignores permissions");
    const QByteArray before = readAll(m_file);
    QString error;
    QVERIFY(!recordio::writeRecord(m_file, 0, QByteArray("abc"), &error));
    QVERIFY(error.contains(QStringLiteral("저장할 수 없습니다")));
    QCOMPARE(readAll(m_file), before);
}

void TstRecordIo::namesMatchWithoutRegardToCase() {
    QVERIFY(writeAll(m_dir.filePath(QStringLiteral("d_sce.T8")), "x"));
    // The result carries the spelling found on disk, not that of the constant.
    QCOMPARE(gamefolder::filePath(m_dir.path(), gamefolder::kScenario),
             m_dir.filePath(QStringLiteral("d_sce.T8")));
    QVERIFY(gamefolder::hasFile(m_dir.path(), QStringLiteral("D_SCE.t8")));
    // With no such file in the folder, the name comes back as it was asked for.
    QCOMPARE(gamefolder::filePath(m_dir.path(), QStringLiteral("G_MAINDY.T8")),
             m_dir.filePath(QStringLiteral("G_MAINDY.T8")));
    // The scenario file alone does not make a game folder; it counts as one once TOL8.EXE is
    // there, even with two bytes in it.
    QVERIFY(!gamefolder::isGameFolder(m_dir.path()));
    QVERIFY(writeAll(m_dir.filePath(QStringLiteral("TOL8.EXE")), "MZ"));
    QVERIFY(gamefolder::isGameFolder(m_dir.path()));
}

void TstRecordIo::slotFileNames() {
    // Slots count from 1 and file numbers from 0, padded to two digits.
    QCOMPARE(gamefolder::slotFileName(1), QStringLiteral("svd_00.sav"));
    QCOMPARE(gamefolder::slotFileName(9), QStringLiteral("svd_08.sav"));
}

QTEST_GUILESS_MAIN(TstRecordIo)
#include "tst_record_io.moc"
