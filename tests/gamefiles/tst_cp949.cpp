/*
 * Checks the conversion between text and code page 949 bytes in both directions, and the
 * fixed-width fields written from text. The decode and field rows pin single cases in one
 * direction; the refusal rows encode and, where that succeeds, decode again to get the text back.
 * The last test walks the whole table and boils it down to a count and two hashes, so it shows
 * that something differs but not which character.
 */
#include <QCryptographicHash>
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
    void encodeRefusal_data();
    void encodeRefusal();
    void wholeCodePage();
};

void TstCp949::decode_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // 81 41 is outside KS X 1001: only Microsoft's extended table has it. IBM's "CP949" gets it wrong.
    QTest::newRow("extended hangul") << QByteArray("\x81\x41") << QStringLiteral("갂");
    QTest::newRow("ks x 1001 hangul") << QByteArray("\xC1\xB6") << QStringLiteral("조");
    QTest::newRow("two syllables kept whole") << QByteArray("\xC1\xB6\xC1\xB6") << QStringLiteral("조조");
    // The length 5 is needed because a QByteArray built from a bare literal stops at the first
    // NUL, which would drop the very byte this row is about.
    QTest::newRow("trailing spaces and nul kept")
        << QByteArray("\xC1\xB6  \0", 5) << QStringLiteral("조  ") + QChar(0);
    // Bytes that are no character decode the same on every platform (as ICU's table does).
    QTest::newRow("lead byte at the end gives nothing") << QByteArray("\xC1\xB6\xC1") << QStringLiteral("조");
    QTest::newRow("lead byte alone") << QByteArray("\x81") << QString();
    QTest::newRow("lead before a space") << QByteArray("\x81 ") << QStringLiteral("\uFFFD ");
    QTest::newRow("lead before ascii keeps the ascii")
        << QByteArray("\x81\x3F\xC1\xB6") << QStringLiteral("\uFFFD?조");
    // 81 3F above and 81 40 here lie on either side of an edge: 3F comes out as its own '?', while
    // 40, though '@' in ASCII, is taken together with the lead and leaves a single replacement.
    QTest::newRow("unassigned pair is one replacement")
        << QByteArray("\x81\x40\xC1\xB6") << QStringLiteral("\uFFFD조");
    // The literal is in two parts because a hex escape takes every hex digit that follows: \xA0A
    // would be read as one escape.
    QTest::newRow("unassigned pair in the upper range") << QByteArray(
                                                               "\xC9\xA0"
                                                               "A")
                                                        << QStringLiteral("\uFFFDA");
    QTest::newRow("lead before 0xFF") << QByteArray("\x81\xFF") << QStringLiteral("\uFFFD\uF8F7");
    QTest::newRow("single bytes 0x80 and 0xFF") << QByteArray("\x80\xFF") << QStringLiteral("\u0080\uF8F7");
    QTest::newRow("user-defined area") << QByteArray("\xC9\xA1") << QStringLiteral("\uE000");
    QTest::newRow("nul after a lead")
        << QByteArray("\xB0\0A", 3) << QStringLiteral("\uFFFD") + QChar(0) + u'A';
    QTest::newRow("empty") << QByteArray() << QString();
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
    // A takes one byte and the syllable two, so width 2 has room for only its lead byte; a space
    // fills that place instead.
    QTest::newRow("half a syllable is not stored") << QStringLiteral("A조") << 2 << QByteArray("A ");
    QTest::newRow("empty") << QString() << 3 << QByteArray("   ");
}

void TstCp949::field() {
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QByteArray, bytes);
    QByteArray out;
    // Cutting text to the width still counts as success: ABCDEF in width 4 returns true with ABCD.
    QVERIFY(cp949::encodeField(text, width, &out));
    QCOMPARE(out, bytes);
}

void TstCp949::refusesCharactersOutsideTheCodePage() {
    QByteArray out("unchanged");
    QVERIFY(!cp949::encode(QStringLiteral("조😀"), &out));
    QCOMPARE(out, QByteArray("unchanged"));
    // Either outcome passes: a refusal, or bytes that decode back to ÿ first. What fails is a
    // silent swap for another character.
    QVERIFY(!cp949::encodeField(QStringLiteral("ÿ조"), 4, &out) ||
            cp949::decode(out).startsWith(QChar(0xFF)));
    QVERIFY(cp949::canEncode(QStringLiteral("관우 운장")));
}

void TstCp949::encodeRefusal_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("stored");
    QTest::newRow("hangul and ascii") << QStringLiteral("관우 운장") << true;
    QTest::newRow("euro sign") << QStringLiteral("\u20AC") << true;
    QTest::newRow("no-break space has no code") << QStringLiteral("\u00A0") << false;
    QTest::newRow("combining grapheme joiner") << QStringLiteral("A\u034F") << false;
    QTest::newRow("hangul filler") << QStringLiteral("\u115F") << false;
    QTest::newRow("replacement character") << QStringLiteral("조\uFFFD") << false;
    QTest::newRow("emoji") << QStringLiteral("조😀") << false;
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << false;
}

void TstCp949::encodeRefusal() {
    QFETCH(QString, text);
    QFETCH(bool, stored);
    QByteArray out("unchanged");
    QCOMPARE(cp949::encode(text, &out), stored);
    if (stored)
        QCOMPARE(cp949::decode(out), text);
    else
        QCOMPARE(out, QByteArray("unchanged"));
}

// Every byte pair decoded and every character of the basic plane encoded, hashed and compared with what
// ICU's "windows-949" gives (the figures were taken from Qt with ICU on Linux): the Windows conversion must
// agree with it to the last character.
void TstCp949::wholeCodePage() {
    QCryptographicHash decoded(QCryptographicHash::Sha256);
    for (int b = 0; b < 0x100; ++b) {
        // A byte alone shows what a lead cut off by the end of input gives; with a space after it,
        // whether the lead swallows the next byte.
        for (const QByteArray& bytes : {QByteArray(1, char(b)), QByteArray(1, char(b)) + ' '}) {
            const QString text = cp949::decode(bytes);
            decoded.addData(QByteArrayView(reinterpret_cast<const char*>(text.utf16()), text.size() * 2));
            // The separator keeps results apart, so that a character moving from one result to the
            // next changes the hash.
            decoded.addData("|");
        }
    }
    for (int lead = 0x80; lead < 0x100; ++lead) {
        for (int trail = 0; trail < 0x100; ++trail) {
            // The space after the pair shows how many bytes were consumed, since it must come out
            // on its own if the pair was taken whole.
            const char bytes[3] = {char(lead), char(trail), ' '};
            const QString text = cp949::decode(QByteArrayView(bytes, 3));
            decoded.addData(QByteArrayView(reinterpret_cast<const char*>(text.utf16()), text.size() * 2));
            decoded.addData("|");
        }
    }
    QCryptographicHash encoded(QCryptographicHash::Sha256);
    int storable = 0;
    // Starts at 1, leaving NUL out, and skips surrogates, since half a pair is no character. A
    // refused unit still adds its separator, so the hash also fixes which units are refused.
    for (int unit = 1; unit < 0x10000; ++unit) {
        if (QChar::isSurrogate(char16_t(unit))) continue;
        QByteArray bytes;
        if (cp949::encode(QString(QChar(char16_t(unit))), &bytes)) {
            ++storable;
            encoded.addData(bytes);
        }
        encoded.addData("|");
    }
    QCOMPARE(storable, 17236 + 129);
    QCOMPARE(decoded.result().toHex(),
             QByteArray("1e77ca665d5738be2732d0fc9a64d8ea007378ce028e57113e0e9ccfd3b963ee"));
    QCOMPARE(encoded.result().toHex(),
             QByteArray("774fbbb902a2a1fdb88eed622ae5849920265a87de5fadcbb3046d5165d825ac"));
}

QTEST_GUILESS_MAIN(TstCp949)
#include "tst_cp949.moc"
