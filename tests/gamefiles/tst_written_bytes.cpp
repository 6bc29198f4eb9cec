// A copy of a file's bytes after the editor's own write: the written bytes laid over it where they overlap.
#include <QTest>

#include "gamefiles/written_bytes.h"

using namespace gamefiles;

class TstWrittenBytes : public QObject {
    Q_OBJECT
private slots:
    void followWritten_data();
    void followWritten();
};

using Patches = QList<recordio::Patch>;

namespace {
// Patches with (unused) expected bytes: copying a Patch without them makes MinGW's gcc warn falsely.
Patches patches(std::initializer_list<std::pair<qint64, const char*>> written) {
    Patches result;
    result.reserve(qsizetype(written.size()));
    for (const auto& [at, bytes] : written)
        result.append(recordio::Patch(at, QByteArray(bytes), QByteArray()));
    return result;
}
}  // namespace

void TstWrittenBytes::followWritten_data() {
    // The copy holds "abcdefgh" from offset 100.
    QTest::addColumn<Patches>("written");
    QTest::addColumn<QByteArray>("copy");
    QTest::newRow("before and after the copy")
        << patches({{90, "XXXXXXXXXX"}, {108, "YY"}}) << QByteArray("abcdefgh");
    QTest::newRow("inside") << patches({{102, "XY"}}) << QByteArray("abXYefgh");
    QTest::newRow("over its start") << patches({{98, "XYZ"}}) << QByteArray("Zbcdefgh");
    QTest::newRow("over its end") << patches({{107, "XYZ"}}) << QByteArray("abcdefgX");
    QTest::newRow("over all of it") << patches({{99, "0123456789"}}) << QByteArray("12345678");
    QTest::newRow("later over earlier") << patches({{100, "XXXX"}, {102, "YY"}}) << QByteArray("XXYYefgh");
    QTest::newRow("nothing written") << Patches() << QByteArray("abcdefgh");
}

void TstWrittenBytes::followWritten() {
    QFETCH(Patches, written);
    QFETCH(QByteArray, copy);
    QByteArray read("abcdefgh");
    recordio::followWritten(100, &read, written);
    QCOMPARE(read, copy);
    // A copy that was never read stays empty.
    QByteArray none;
    recordio::followWritten(100, &none, written);
    QVERIFY(none.isEmpty());
}

QTEST_GUILESS_MAIN(TstWrittenBytes)
#include "tst_written_bytes.moc"
