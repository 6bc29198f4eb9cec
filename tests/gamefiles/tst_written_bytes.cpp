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

void TstWrittenBytes::followWritten_data() {
    // The copy holds "abcdefgh" from offset 100.
    QTest::addColumn<Patches>("written");
    QTest::addColumn<QByteArray>("copy");
    QTest::newRow("before and after the copy")
        << Patches{{90, "XXXXXXXXXX"}, {108, "YY"}} << QByteArray("abcdefgh");
    QTest::newRow("inside") << Patches{{102, "XY"}} << QByteArray("abXYefgh");
    QTest::newRow("over its start") << Patches{{98, "XYZ"}} << QByteArray("Zbcdefgh");
    QTest::newRow("over its end") << Patches{{107, "XYZ"}} << QByteArray("abcdefgX");
    QTest::newRow("over all of it") << Patches{{99, "0123456789"}} << QByteArray("12345678");
    QTest::newRow("later over earlier") << Patches{{100, "XXXX"}, {102, "YY"}} << QByteArray("XXYYefgh");
    QTest::newRow("nothing written") << Patches{} << QByteArray("abcdefgh");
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
