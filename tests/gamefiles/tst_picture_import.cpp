// Reading the player's image files and stretching them to a stored picture's size.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include "common/test_util.h"
#include "gamefiles/image_read_ahead.h"
#include "gamefiles/picture_import.h"

using namespace gamefiles;

// Drives the image import with files written on the spot: large JPEGs must come back shrunk,
// broken files must leave the caller's image alone, and a picture must be stretched to the size
// its type is stored in. Qt Test runs a slot once per row of the table its _data twin fills, and
// QFETCH picks that row's values. Those rows write into one shared temporary folder, so a later
// row may overwrite an earlier one's file. The last slot instead changes files after
// ImageReadAhead has decoded them, in a folder of its own.
class TstPictureImport : public QObject {
    Q_OBJECT
private slots:
    void largeJpegDecodedSmaller_data();
    void largeJpegDecodedSmaller();
    void unreadableFile_data();
    void unreadableFile();
    void workImageFillsTheType_data();
    void workImageFillsTheType();
    void readAheadNeverHandsOutAnOldPicture();

private:
    QTemporaryDir m_dir;
};

void TstPictureImport::largeJpegDecodedSmaller_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QSize>("stored");
    QTest::addColumn<QSize>("loaded");
    // The short side never drops below 360, twice the tallest stored picture.
    QTest::newRow("full HD JPEG: a half") << "JPEG" << QSize(1920, 1080) << QSize(960, 540);
    QTest::newRow("square JPEG: an eighth") << "JPEG" << QSize(3000, 3000) << QSize(375, 375);
    // A quarter of 1445 × 2890 is 361.25 × 722.5, rounded up to 362 × 723; an eighth would leave a
    // short side of about 181.
    QTest::newRow("portrait JPEG: a quarter, rounded up") << "JPEG" << QSize(1445, 2890) << QSize(362, 723);
    // Half of 719 is 359.5, which would round up to 360, so this row pins down that the limit is
    // compared before rounding.
    QTest::newRow("JPEG below twice 360: whole") << "JPEG" << QSize(800, 719) << QSize(800, 719);
    QTest::newRow("BMP: always whole") << "BMP" << QSize(1920, 1080) << QSize(1920, 1080);
}

void TstPictureImport::largeJpegDecodedSmaller() {
    QFETCH(QString, format);
    QFETCH(QSize, stored);
    QFETCH(QSize, loaded);
    QImage image(stored, QImage::Format_RGB32);
    // One flat colour survives any scaling, so checking the centre is enough; JPEG is lossy, hence
    // the tolerance of 3 per channel.
    image.fill(QColor(40, 160, 90));
    const QString path = m_dir.filePath(QStringLiteral("big.%1").arg(format.toLower()));
    QVERIFY(image.save(path, qPrintable(format)));
    QImage out;
    QString error;
    QVERIFY2(pictureimport::loadImage(path, &out, &error), qPrintable(error));
    QCOMPARE(out.size(), loaded);
    const QColor centre = out.pixelColor(out.width() / 2, out.height() / 2);
    QVERIFY(qAbs(centre.red() - 40) < 4 && qAbs(centre.green() - 160) < 4 && qAbs(centre.blue() - 90) < 4);
}

void TstPictureImport::unreadableFile_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("text under a JPEG name") << "notes.jpg" << QByteArray("not a picture");
    // The length is spelled out because the fifth byte is zero, where a plain C string would end.
    QTest::newRow("JPEG cut after its header") << "cut.jpg" << QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10);
    QTest::newRow("empty GIF") << "empty.gif" << QByteArray();
    // A lone dash tells the test to write no file at all, unlike the empty array above, which
    // gives an empty file.
    QTest::newRow("missing file") << "missing.bmp" << QByteArray("-");
}

void TstPictureImport::unreadableFile() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    const QString path = m_dir.filePath(name);
    if (bytes != "-") QVERIFY(testutil::writeAll(path, bytes));
    // The output starts as a recognisable picture, so a failed load that clears or half fills it
    // shows.
    QImage out(4, 4, QImage::Format_RGB32);
    out.fill(Qt::red);
    const QImage before = out;
    QString error;
    QVERIFY(!pictureimport::loadImage(path, &out, &error));
    QVERIFY2(error.contains(name), qPrintable(error));
    QCOMPARE(out, before);
}

void TstPictureImport::workImageFillsTheType_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QSize>("size");
    QTest::newRow("small face") << 1 << QSize(64, 80);
    QTest::newRow("big face") << 2 << QSize(160, 180);
    QTest::newRow("item picture") << 3 << QSize(120, 120);
    QTest::newRow("no such type") << 4 << QSize(0, 0);
}

void TstPictureImport::workImageFillsTheType() {
    QFETCH(int, type);
    QFETCH(QSize, size);
    // Left half opaque blue, right half fully transparent: the shape is not kept, transparency turns white.
    QImage source(300, 100, QImage::Format_ARGB32);
    // Transparent here is black with alpha 0, so merely dropping the alpha would give black
    // instead of the white expected below.
    source.fill(Qt::transparent);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 150; ++x) source.setPixel(x, y, qRgb(0, 0, 255));
    const QImage work = pictureimport::workImage(source, type);
    QCOMPARE(work.size(), size);
    if (size.isEmpty()) return;  // a null image
    QCOMPARE(work.format(), QImage::Format_RGB32);
    // Sampled near the outer edges, away from the middle where stretching may blend the halves.
    QCOMPARE(work.pixel(1, size.height() / 2), qRgb(0, 0, 255));
    QCOMPARE(work.pixel(size.width() - 2, size.height() / 2), qRgb(255, 255, 255));
}

namespace {
QImage plain(QRgb colour) {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}
// Comparing two QImages also compares their formats, and a loaded BMP need not come back as RGB32.
QImage rgb(const QImage& image) {
    return image.convertToFormat(QImage::Format_RGB32);
}
}  // namespace

// Pictures decoded ahead are handed out only for the bytes they were decoded from: a file rewritten in
// place with its size and modification time kept, replaced by another by a rename, or removed is read
// afresh, also when it changed a moment after it was decoded.
void TstPictureImport::readAheadNeverHandsOutAnOldPicture() {
    QTemporaryDir dir;
    const QString rewritten = dir.filePath(QStringLiteral("rewritten.bmp")),
                  renamed = dir.filePath(QStringLiteral("renamed.bmp")),
                  removed = dir.filePath(QStringLiteral("removed.bmp")),
                  other = dir.filePath(QStringLiteral("other.bmp"));
    for (const QString& path : {rewritten, renamed, removed})
        QVERIFY(plain(qRgb(200, 0, 0)).save(path, "BMP"));

    gamefiles::ImageReadAhead ahead;
    ahead.readAhead({rewritten, renamed, removed});
    // Without this wait the later checks could pass simply because nothing had been decoded ahead
    // yet.
    for (const QString& path : {rewritten, renamed, removed}) QTRY_VERIFY(ahead.holds(path));
    QImage image;
    QString error;
    QVERIFY(ahead.load(renamed, &image, &error));
    QCOMPARE(rgb(image), plain(qRgb(200, 0, 0)));

    // Another program's changes, each keeping the file's size.
    const QDateTime time = QFileInfo(rewritten).lastModified();
    QVERIFY(plain(qRgb(0, 0, 200)).save(rewritten, "BMP"));
    {
        // setFileTime needs an open file; ReadWrite opens it without truncating, and the block
        // closes it before the picture is read again.
        QFile file(rewritten);
        QVERIFY(file.open(QIODevice::ReadWrite) && file.setFileTime(time, QFileDevice::FileModificationTime));
    }
    QVERIFY(plain(qRgb(0, 0, 200)).save(other, "BMP"));
    // QFile::rename refuses to replace an existing file, so the old one goes first.
    QVERIFY(QFile::remove(renamed) && QFile::rename(other, renamed));
    QVERIFY(QFile::remove(removed));
    for (const QString& path : {rewritten, renamed}) {
        QVERIFY(!ahead.holds(path));
        QVERIFY2(ahead.load(path, &image, &error), qPrintable(error));
        QCOMPARE(rgb(image), plain(qRgb(0, 0, 200)));
    }
    QVERIFY(!ahead.load(removed, &image, &error));
    QVERIFY(error.contains(QStringLiteral("없습니다")));
}

QTEST_GUILESS_MAIN(TstPictureImport)
#include "tst_picture_import.moc"
