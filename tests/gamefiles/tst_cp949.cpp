/*
 * Checks the conversion between Unicode text and CP949 bytes in both directions, including fields
 * of fixed width. The tables pair bytes with text, and a test of its own covers characters the
 * code page lacks.
 */
#include <QTest>

#include "gamefiles/cp949.h"

using namespace gamefiles;

class TstCp949 : public QObject {
    Q_OBJECT
private slots:
    void decode_data();
    void decode();
    void field_data();
    void field();
    void refusesCharactersOutsideTheCodePage();
};

void TstCp949::decode_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // 81 41 is outside KS X 1001: only Microsoft's extended table has it. IBM's "CP949" gets it wrong.
    QTest::newRow("extended hangul") << QByteArray("\x81\x41") << QStringLiteral("갂");
    QTest::newRow("ks x 1001 hangul") << QByteArray("\xC1\xB6") << QStringLiteral("조");
    QTest::newRow("two syllables kept whole") << QByteArray("\xC1\xB6\xC1\xB6") << QStringLiteral("조조");
    // The length is given because a QByteArray made from the literal alone would end at the NUL.
    QTest::newRow("trailing spaces and nul kept")
        << QByteArray("\xC1\xB6  \0", 5) << QStringLiteral("조  ") + QChar(0);
}

void TstCp949::decode() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(cp949::decode(bytes), text);
}

void TstCp949::field_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("short text padded with spaces") << QStringLiteral("조") << 4 << QByteArray("\xC1\xB6  ");
    QTest::newRow("exact width") << QStringLiteral("조조") << 4 << QByteArray("\xC1\xB6\xC1\xB6");
    QTest::newRow("longer text cut") << QStringLiteral("ABCDEF") << 4 << QByteArray("ABCD");
    // 조 takes two bytes and only one is left after the A, so the whole syllable is dropped and a
    // space fills the gap.
    QTest::newRow("half a syllable is not stored") << QStringLiteral("A조") << 2 << QByteArray("A ");
    QTest::newRow("empty") << QString() << 3 << QByteArray("   ");
}

void TstCp949::field() {
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QByteArray, bytes);
    QByteArray out;
    QVERIFY(cp949::encodeField(text, width, &out));
    QCOMPARE(out, bytes);
}

void TstCp949::refusesCharactersOutsideTheCodePage() {
    QByteArray out("unchanged");
    // The first character could be encoded, the second cannot: the call fails as a whole and
    // leaves the output as it was.
    QVERIFY(!cp949::encode(QStringLiteral("조😀"), &out));
    QCOMPARE(out, QByteArray("unchanged"));
    QVERIFY(!cp949::encodeField(QStringLiteral("ÿ조"), 4, &out) ||
            cp949::decode(out).startsWith(QChar(0xFF)));
    QVERIFY(cp949::canEncode(QStringLiteral("관우 운장")));
}

QTEST_GUILESS_MAIN(TstCp949)
#include "tst_cp949.moc"
