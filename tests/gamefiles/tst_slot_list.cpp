/*
 * Checks that a slot list cache keeps step with a save file that changes on disk between two calls
 * of refresh(). A synthetic slot file is written to a temporary folder, a first refresh() fills
 * the cache and one column of the name tables, the file or the column is changed, and a second
 * refresh() with the same two objects must give the expected entry and officer name. A cache
 * subclass with frozen times covers the case where size and times give no hint of a change.
 */
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <memory>

#include "common/test_util.h"
#include "gamefiles/cp949.h"
#include "gamefiles/name_tables.h"
#include "gamefiles/sections.h"
#include "gamefiles/slot_list.h"

using namespace gamefiles;

namespace {
// The same number picks the file in refresh() and the column in NameTables.
constexpr int kSlot = 2;  // svd_01.sav
constexpr int kOfficer = 4;

// A slot file whose officer 4 has the given name parts and whose current year is 100 + year.
QByteArray slotFile(const QString& surname, const QString& given, const QString& courtesy, quint8 year) {
    // The file is exactly MinimumSize long, so cutting off a single byte is enough to make it too
    // short in the "shrink" case.
    QByteArray file(SlotLayout::MinimumSize, '\x11');
    // The name fields of all officers are overwritten, not just those of officer 4. Left as filler
    // bytes, the others could count as named and upset the row count that followsTheFile() checks.
    for (int n = 0; n < kOfficerCount; ++n) {
        const qint64 at = SlotLayout::NameOffset + SlotLayout::NameSize * n;
        const bool named = n == kOfficer;
        const QString parts[3] = {named ? surname : QString(), named ? given : QString(),
                                  named ? courtesy : QString()};
        const int offsets[3] = {NameLayout::Custom.이름1, NameLayout::Custom.이름2, NameLayout::Custom.이름3};
        for (int p = 0; p < 3; ++p) {
            QByteArray field;
            cp949::encodeField(parts[p], NameLayout::NamePartWidth, &field);
            // The replacement must be exactly NamePartWidth bytes long, which relies on
            // encodeField() filling the field. A shorter one would shrink the file and shift
            // everything behind it.
            file.replace(at + offsets[p], NameLayout::NamePartWidth, field);
        }
    }
    // The year is stored as one byte counted from 100, so 90 reads back as 190 and 95 as 195.
    file[SlotLayout::HeaderOffset + SlotHeaderLayout::CurrentYear] = char(year);
    qToLittleEndian<qint16>(kOfficer,
                            file.data() + SlotLayout::HeaderOffset + SlotHeaderLayout::PlayerOfficer);
    return file;
}

// Stands for a file system whose clock did not move between two writes: every stamp shows the same times.
class FrozenClockCache : public SlotListCache {
public:
    // Must be set before the first refresh() and left alone afterwards, or the two stamps would
    // differ.
    qint64 frozenNs = 0;

protected:
    // Only the times are replaced; the rest of the stamp still comes from the real file, so a
    // change of size would show.
    FileStamp stampOf(const QString& path) const override {
        FileStamp stamp = FileStamp::of(path);
        stamp.modifiedNs = stamp.changedNs = frozenNs;
        return stamp;
    }
};
}  // namespace

class TstSlotList : public QObject {
    Q_OBJECT
private slots:
    void init();
    void followsTheFile_data();
    void followsTheFile();
    void rewriteThatKeepsItsStamp_data();
    void rewriteThatKeepsItsStamp();

private:
    QString path(const QString& name = QStringLiteral("svd_01.sav")) const { return m_dir->filePath(name); }

    // Replaced by init() before each data row, which also deletes the previous folder with
    // whatever the last row left in it. path() needs it to be set.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Both contents have the same size and differ in officer 4's name and in the year, so either
    // value tells which file was read.
    const QByteArray m_first =
        slotFile(QStringLiteral("유"), QStringLiteral("비"), QStringLiteral("현덕"), 90);
    const QByteArray m_second =
        slotFile(QStringLiteral("관"), QStringLiteral("우"), QStringLiteral("운장"), 95);
};

void TstSlotList::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(testutil::writeAll(path(), m_first));
}

void TstSlotList::followsTheFile_data() {
    // A keyword that followsTheFile() turns into an action; the empty one matches no branch and
    // leaves the file alone.
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("name");  // officer 4 in the slot's column afterwards
    QTest::addColumn<QString>("file");  // the file the entry names
    const int ready = int(SlotListEntry::State::Ready), damaged = int(SlotListEntry::State::Damaged),
              missing = int(SlotListEntry::State::Missing);
    QTest::newRow("nothing") << "" << ready << "유비 현덕"
                             << "svd_01.sav";
    QTest::newRow("rewritten at once, same size") << "rewrite" << ready << "관우 운장"
                                                  << "svd_01.sav";
    QTest::newRow("another file put in its place") << "rename" << ready << "관우 운장"
                                                   << "svd_01.sav";
    QTest::newRow("shrunk: the column stays") << "shrink" << damaged << "유비 현덕"
                                              << "svd_01.sav";
    QTest::newRow("removed: the column stays") << "remove" << missing << "유비 현덕"
                                               << "svd_01.sav";
    QTest::newRow("saved in another letter case") << "case" << ready << "관우 운장"
                                                  << "SVD_01.SAV";
    // The file is untouched here, so an unchanged stamp is no reason to skip the column: refresh()
    // has to put the file's name back over the foreign one.
    QTest::newRow("name changed in the column") << "column" << ready << "유비 현덕"
                                                << "svd_01.sav";
}

void TstSlotList::followsTheFile() {
    QFETCH(QString, change);
    QFETCH(int, state);
    QFETCH(QString, name);
    QFETCH(QString, file);
    SlotListCache cache;
    NameTables names;
    // This call fills the cache and the column. Without it the second refresh() would be a first
    // read and would test nothing about changes.
    QCOMPARE(cache.refresh(m_dir->path(), kSlot, names).state, SlotListEntry::State::Ready);
    QCOMPARE(names.officerName(kOfficer, kSlot), QStringLiteral("유비 현덕"));

    if (change == QStringLiteral("rewrite")) {
        QVERIFY(testutil::writeAll(path(), m_second));
    } else if (change == QStringLiteral("rename")) {
        // QSaveFile writes a new file beside it and renames it over the old one (replacing it on Windows
        // too).
        QSaveFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(m_second) == m_second.size());
        QVERIFY(file.commit());
    } else if (change == QStringLiteral("shrink")) {
        // Cut from the second content on purpose: if names were taken from the damaged file, the
        // column would no longer show the first file's name.
        QVERIFY(testutil::writeAll(path(), m_second.left(SlotLayout::MinimumSize - 1)));
    } else if (change == QStringLiteral("remove")) {
        QVERIFY(QFile::remove(path()));
    } else if (change == QStringLiteral("case")) {
        // Removed first, because on a file system that ignores letter case, writing to the new
        // name would reuse the old file and keep its old spelling.
        QVERIFY(QFile::remove(path()));
        QVERIFY(testutil::writeAll(path(QStringLiteral("SVD_01.SAV")), m_second));
    } else if (change == QStringLiteral("column")) {
        names.setOfficerName(kOfficer, kSlot, QStringLiteral("다른이름"), 7);
    }

    const SlotListEntry& entry = cache.refresh(m_dir->path(), kSlot, names);
    QCOMPARE(int(entry.state), state);
    QCOMPARE(names.officerName(kOfficer, kSlot), name);
    QCOMPARE(QFileInfo(entry.path).fileName(), file);
    if (entry.state == SlotListEntry::State::Ready) {
        QCOMPARE(entry.header.currentYear, name == QStringLiteral("유비 현덕") ? 190 : 195);
        QCOMPARE(entry.summary.fileTime, QFileInfo(entry.path).lastModified());
        QCOMPARE(entry.toolTip, slotToolTip(entry.summary));
    } else {
        QVERIFY2(entry.error.contains(QStringLiteral("svd_01.sav")), qPrintable(entry.error));
    }
    // The column still lists exactly the named officer and the two separators.
    QCOMPARE(names.rowCount(kSlot), 3);
}

void TstSlotList::rewriteThatKeepsItsStamp_data() {
    QTest::addColumn<qint64>("age");  // of the frozen times when the file is rewritten
    QTest::addColumn<bool>("noticed");
    QTest::newRow("changed moments ago: compared by its bytes") << qint64(0) << true;
    // One hour in nanoseconds, 3.6e12, which does not fit 32 bits; hence the qint64 operand.
    QTest::newRow("changed long ago: its stamp is trusted") << qint64(3600) * 1'000'000'000 << false;
}

void TstSlotList::rewriteThatKeepsItsStamp() {
    // A write within one step of a coarse file-system clock leaves size and times as they were.
    QFETCH(qint64, age);
    QFETCH(bool, noticed);
    FrozenClockCache cache;
    // Taken once, so both refresh() calls see identical times. With age 0 they are too recent to
    // rule out a second write in the same clock step.
    cache.frozenNs = FileStamp::nowNs() - age;
    NameTables names;
    QCOMPARE(cache.refresh(m_dir->path(), kSlot, names).header.currentYear, 190);
    QVERIFY(testutil::writeAll(path(), m_second));
    const SlotListEntry& entry = cache.refresh(m_dir->path(), kSlot, names);
    // In the old-stamp row the stale year 190 is the expected result: equal size and old times
    // mean the bytes are not compared.
    QCOMPARE(entry.header.currentYear, noticed ? 195 : 190);
    QCOMPARE(names.officerName(kOfficer, kSlot),
             noticed ? QStringLiteral("관우 운장") : QStringLiteral("유비 현덕"));
    // Once the file is read again whatever its stamp says, the cache has the new file.
    cache.forget(kSlot);
    QCOMPARE(cache.refresh(m_dir->path(), kSlot, names).header.currentYear, 195);
}

QTEST_GUILESS_MAIN(TstSlotList)
#include "tst_slot_list.moc"
