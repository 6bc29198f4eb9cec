// The picture store and its BMP conversion, checked byte for byte against files built here: a full-size
// picture store (sparse, with recognisable pixels in the pictures the tests use) and a palette file in
// which every palette differs, both built once for the whole program.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <memory>

#include "common/picture_fixture.h"
#include "common/test_util.h"
#include "gamefiles/backup.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/picture_store.h"

using namespace gamefiles;

using testutil::readAll;
using testutil::writeAll;

namespace {
using namespace picturefixture;

// size bytes of a file from offset, with 0 for whatever the file does not have.
QByteArray bytesAt(const QString& path, qint64 offset, qint64 size) {
    // The buffer starts at full size in zeros and the bytes read overwrite its front, so a missing
    // file, or one that ends early, still gives size bytes. The failure tests build their expected
    // pictures on this.
    QByteArray out(size, '\0');
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && file.seek(offset)) {
        const QByteArray part = file.read(size);
        out.replace(0, part.size(), part);
    }
    return out;
}

// Reverses the order of the rows and keeps each row as it is: with width 2, abcd becomes cdab.
// Applied twice it gives back the input, so it serves both from store to preview and from preview
// to store. The length must be a multiple of width. BMP rows are padded to four bytes, but the
// stored widths 64, 160 and 120 are multiples of four, so no padding is needed.
QByteArray flipped(const QByteArray& pixels, int width) {
    QByteArray out;
    for (qsizetype row = pixels.size() / width - 1; row >= 0; --row)
        out.append(pixels.mid(row * width, width));
    return out;
}

// Writes the lowest width bytes of value, least significant first, as BMP fields are laid out:
// 1078 in four bytes is 36 04 00 00 in hex.
void appendLe(QByteArray& bytes, quint32 value, int width) {
    for (int i = 0; i < width; ++i) bytes.append(char(value >> (8 * i)));
}

// The preview file a render must write: the header of an 8-bit BMP, the palette as blue, green, red and
// fourth byte, then the picture's rows from the bottom up.
QByteArray expectedPreview(QSize size, const QByteArray& palette, const QByteArray& pixels) {
    // The pixels start at 1078: 14 bytes of file header, 40 of info header and 256 palette entries
    // of 4 bytes. A big face therefore makes a file of 1078 + 28800 = 29878 bytes.
    QByteArray bytes("BM");
    appendLe(bytes, 1078 + size.width() * size.height(), 4);
    for (quint32 field : {0u, 1078u, 40u, quint32(size.width()), quint32(size.height())})
        appendLe(bytes, field, 4);
    appendLe(bytes, 1, 2);
    appendLe(bytes, 8, 2);
    // No compression, an image size left at 0 as uncompressed BMPs may, the resolution in pixels
    // per metre both ways, and two colour counts where 0 stands for the full table.
    for (quint32 field : {0u, 0u, 2834u, 2834u, 0u, 0u}) appendLe(bytes, field, 4);
    for (int i = 0; i < 256; ++i) {
        // The game's palette file holds red, green, blue and the fourth byte, so the first and
        // third change places here.
        bytes.append(palette[4 * i + 2])
            .append(palette[4 * i + 1])
            .append(palette[4 * i])
            .append(palette[4 * i + 3]);
    }
    return bytes + flipped(pixels, size.width());
}

// Splits the interleaved table into one array per channel, the form nearestPaletteIndex and
// PaletteMatcher take. Entry i starts at byte 4 * i, so palette must hold at least 1024 bytes; the
// green of entry 10 is byte 41.
PalettePlanes planesOf(const QByteArray& palette) {
    PalettePlanes planes;
    for (int i = 0; i < 256; ++i) {
        planes.red[i] = quint8(palette[4 * i]);
        planes.green[i] = quint8(palette[4 * i + 1]);
        planes.blue[i] = quint8(palette[4 * i + 2]);
        planes.fourth[i] = quint8(palette[4 * i + 3]);
    }
    return planes;
}

// Smooth gradients with noise on top, the way a scanned photograph looks to the quantiser.
QImage photoLike(QSize size, quint32 seed) {
    // A fixed seed gives the same picture on each run, so a failure can be repeated.
    QRandomGenerator random(seed);
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            auto channel = [&](int base) { return qBound(0, base + int(random.bounded(41)) - 20, 255); };
            image.setPixel(x, y,
                           qRgb(channel(x * 255 / size.width()), channel(y * 255 / size.height()),
                                channel(128 + (x - y) / 2)));
        }
    }
    return image;
}

// The indices a quantiser must give for image, bottom row first, by the plain entry-by-entry rule.
QByteArray plainIndices(const QImage& image, const PalettePlanes& palette) {
    // Going from the last row up puts the indices in the order of a preview's pixel bytes, so the
    // result compares directly with what follows the 1078-byte header.
    QByteArray out;
    for (int y = image.height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            out.append(char(nearestPaletteIndex(palette, qRed(c), qGreen(c), qBlue(c))));
        }
    }
    return out;
}

}  // namespace

// Tests the three steps a picture goes through and the state they share. TolBmpHeader renders a
// stored picture into the preview file, TolRgbDataLoad replaces that preview's pixels by an image
// matched to the rendered palette, and TolBmpDataSave writes the preview's pixels back into the
// store. The later steps lean on the last render, so several tests break that order, or the files
// between two steps, and expect a refusal that changes nothing. The slots on nearest colours test
// the matching alone, with the plain scan as the reference.
class TstPictureStore : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void renderWritesWholePreview_data();
    void renderWritesWholePreview();
    void previewShrinksAndLoadsAsBmp();
    void renderFailures_data();
    void renderFailures();
    void unwritableFolder_data();
    void unwritableFolder();

    void nearestIndex_data();
    void nearestIndex();
    void matcherAgreesWithPlainScan();
    void matcherAgreesOnHardPalettes_data();
    void matcherAgreesOnHardPalettes();

    void quantiseGivesBackExactColours();
    void quantiseUsesPaletteOfLastRender();
    void quantiseRefuses_data();
    void quantiseRefuses();

    void storeThenRender_data();
    void storeThenRender();
    void storeRefuses_data();
    void storeRefuses();

private:
    // A fresh game folder: the palettes copied, the store linked to the shared fixture (for tests that only
    // read it), copied (for tests that write it) or left out.
    enum class Store { Linked, Copied, Empty, None };
    QString workFolder(Store store);
    QString fixtureStore() const { return m_fixture.filePath(gamefolder::kPictures); }

    // Holds the two built files for the whole run. Tests reach the store through links as well, so
    // it must stay unchanged after initTestCase.
    QTemporaryDir m_fixture;
    QTemporaryDir m_backups;
    QByteArray m_palettes;
    QList<QPair<int, int>> m_filled;  // (type, number) of the fixture pictures with pixels
    std::unique_ptr<QTemporaryDir> m_work;
};

void TstPictureStore::initTestCase() {
    QVERIFY(m_fixture.isValid());
    backup::resetSession(m_backups.path());
    m_palettes = fixturePaletteFile();
    QVERIFY(writeAll(m_fixture.filePath(gamefolder::kPalettes), m_palettes));
    QFile store(fixtureStore());
    QVERIFY(store.open(QIODevice::WriteOnly));
    QVERIFY(store.resize(kStoreSize));  // sparse: only the pictures below take disk space
    // Faces 0 and 845 and items 0 and 254 are the first and last of their kinds; the others lie
    // between, so a wrong step from picture to picture shows as well as a wrong start.
    m_filled = {{2, 0},   {2, 1}, {2, 3}, {2, 845}, {1, 0},  {1, 5},
                {1, 845}, {3, 0}, {3, 2}, {3, 13},  {3, 79}, {3, 254}};
    for (const auto& [type, number] : m_filled) {
        // pictureOffset decides where the pixels go, while renderWritesWholePreview looks for them
        // at offsets written out as numbers; the two must agree for that test to find any.
        QVERIFY(store.seek(pictureOffset(type, number)));
        QCOMPARE(store.write(fixturePixels(type, number)),
                 qint64(pictureSize(type).width() * pictureSize(type).height()));
    }
}

// Qt Test calls this before each data row too, so a row cannot see files left by the one before.
void TstPictureStore::init() {
    m_work.reset();
}

// Builds the folder in place of the previous one, which is deleted when m_work is reassigned: a
// path or converter from an earlier call must not be used after a second. The palette file is a
// copy in all four cases, so a test may damage it.
QString TstPictureStore::workFolder(Store store) {
    m_work = std::make_unique<QTemporaryDir>();
    const QString folder = m_work->path();
    const QString target = QDir(folder).filePath(gamefolder::kPictures);
    writeAll(QDir(folder).filePath(gamefolder::kPalettes), m_palettes);
    switch (store) {
        case Store::Linked:
            // A test using this must not write to the store, since the bytes would land in the
            // shared fixture; to change it, it removes the link first, as renderFailures does.
            testutil::linkFile(fixtureStore(), target);
            break;
        case Store::Copied:
            QFile::copy(fixtureStore(), target);
            break;
        case Store::Empty: {
            QFile file(target);
            // Growing an empty file fills it with zeros, which lets storeRefuses find a stray
            // write by counting them.
            if (file.open(QIODevice::WriteOnly)) file.resize(kStoreSize);
            break;
        }
        case Store::None:
            break;
    }
    return folder;
}

// --- Render ------------------------------------------------------------------------------------------------

void TstPictureStore::renderWritesWholePreview_data() {
    // The last two columns are the byte offsets from which the pixels and the colour table must
    // come, written out instead of computed by the fixture's helpers.
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("palletNo");
    QTest::addColumn<qint64>("storeOffset");
    QTest::addColumn<qint64>("paletteOffset");
    QTest::newRow("big face 0, palette 4") << 2 << 0 << 80 << qint64(9392) << qint64(1624 + 4 * 1024);
    // 9392 + 845 * 28800 = 24345392, and this last picture's 28800 bytes end at 24374192, which is
    // where small face 0 starts.
    QTest::newRow("big face 845") << 2 << 845 << 80 << qint64(9392 + 845 * 28800) << qint64(1624 + 4 * 1024);
    QTest::newRow("small face 0") << 1 << 0 << 80 << qint64(24374192) << qint64(1624 + 4 * 1024);
    QTest::newRow("small face 845") << 1 << 845 << 80 << qint64(24374192 + 845 * 5120)
                                    << qint64(1624 + 4 * 1024);
    // An item picture is picture PalletNo, whatever PicDataNo says, in palette PaletteMap[PalletNo].
    QTest::newRow("item 0: map 0 = palette 332")
        << 3 << 17 << 0 << qint64(60855068) << qint64(1624 + 332 * 1024);
    QTest::newRow("item 13: palette 330")
        << 3 << 0 << 13 << qint64(60855068 + 13 * 14400) << qint64(1624 + 330 * 1024);
    QTest::newRow("item 79: palette 331")
        << 3 << 0 << 79 << qint64(60855068 + 79 * 14400) << qint64(1624 + 331 * 1024);
    // Beyond the map the colour table is the first 1024 bytes of the palette file.
    QTest::newRow("item 254: no map entry") << 3 << 0 << 254 << qint64(60855068 + 254 * 14400) << qint64(0);
    // For faces too the colour table depends on PalletNo: 80 leads to palette 4, while 81 and -1
    // lie outside the map.
    QTest::newRow("small face, index 81") << 1 << 5 << 81 << qint64(24374192 + 5 * 5120) << qint64(0);
    QTest::newRow("big face, index -1") << 2 << 1 << -1 << qint64(9392 + 28800) << qint64(0);
}

void TstPictureStore::renderWritesWholePreview() {
    QFETCH(int, type);
    QFETCH(int, number);
    QFETCH(int, palletNo);
    QFETCH(qint64, storeOffset);
    QFETCH(qint64, paletteOffset);
    const QString folder = workFolder(Store::Linked);
    PictureConverter converter(folder);
    const QSize size = pictureSize(type);
    const QByteArray palette = m_palettes.mid(paletteOffset, 1024);
    const QByteArray pixels = bytesAt(fixtureStore(), storeOffset, size.width() * size.height());
    QByteArray preview;
    // A stale preview longer than the picture must not leave a tail behind; one of the very size is
    // overwritten in place; a shorter one grows to the picture.
    for (const int stale : {100000, 1078 + size.width() * size.height(), 10}) {
        QVERIFY(writeAll(converter.previewPath(), QByteArray(stale, '\xEE')));
        QString error;
        QVERIFY2(converter.TolBmpHeader(type, number, palletNo, &error), qPrintable(error));
        preview = readAll(converter.previewPath());
        QCOMPARE(preview.size(), 1078 + size.width() * size.height());
        QCOMPARE(preview, expectedPreview(size, palette, pixels));
        // What the panels show is the picture the file holds.
        QCOMPARE(converter.renderedImage(), QImage(converter.previewPath()));
    }
    // The first row in the file is the picture's bottom row (row 179 of a big face).
    QCOMPARE(preview.mid(1078, size.width()), pixels.mid((size.height() - 1) * size.width(), size.width()));
    // Were storeOffset to point at an empty stretch, zeros would be compared with zeros and the
    // test would prove little.
    QVERIFY(pixels.count('\0') < pixels.size());  // the fixture really has pixels here

    const PalettePlanes expected = planesOf(palette);
    QCOMPARE(converter.currentPalette().red, expected.red);
    QCOMPARE(converter.currentPalette().green, expected.green);
    QCOMPARE(converter.currentPalette().blue, expected.blue);
    QCOMPARE(converter.currentPalette().fourth, expected.fourth);
}

void TstPictureStore::previewShrinksAndLoadsAsBmp() {
    PictureConverter converter(workFolder(Store::Linked));
    // The bigger picture goes first so that the second render has to cut the file from 29878 to
    // 6198 bytes.
    QVERIFY(converter.TolBmpHeader(2, 0, 80));
    QCOMPARE(QFile(converter.previewPath()).size(), 1078 + 28800);
    QVERIFY(converter.TolBmpHeader(1, 845, 80));
    QCOMPARE(QFile(converter.previewPath()).size(), 1078 + 5120);

    const QImage image(converter.previewPath());
    QCOMPARE(image.size(), QSize(64, 80));
    QCOMPARE(image.format(), QImage::Format_Indexed8);
    const QByteArray pixels = fixturePixels(1, 845);
    const QByteArray palette = m_palettes.mid(paletteOffset(4), 1024);
    // Three corners and an inner point: (0, 0) is the first stored byte but lies in the file's
    // last row, at 1078 + 79 * 64 = 6134, so a missed flip shows.
    for (const QPoint p : {QPoint(0, 0), QPoint(63, 0), QPoint(10, 40), QPoint(63, 79)}) {
        QCOMPARE(image.pixelIndex(p), int(quint8(pixels[p.y() * 64 + p.x()])));
        const int i = image.pixelIndex(p);
        QCOMPARE(
            image.pixel(p) & 0xFFFFFF,
            qRgb(quint8(palette[4 * i]), quint8(palette[4 * i + 1]), quint8(palette[4 * i + 2])) & 0xFFFFFF);
    }
}

void TstPictureStore::renderFailures_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("errorPart");
    QTest::newRow("palette file missing") << "no palettes" << 2 << 0 << "P_main.t8";
    QTest::newRow("palette file short") << "short palettes" << 2 << 0 << "P_main.t8";
    QTest::newRow("store missing") << "no store" << 2 << 0 << "G_MAINDY.T8";
    QTest::newRow("store short") << "short store" << 2 << 0 << "G_MAINDY.T8";
    QTest::newRow("face number 846") << "" << 1 << 846 << "846";
    QTest::newRow("face number -1") << "" << 2 << -1 << "-1";
}

void TstPictureStore::renderFailures() {
    QFETCH(QString, setup);
    QFETCH(int, type);
    QFETCH(int, number);
    QFETCH(QString, errorPart);
    const QString folder = workFolder(setup == "no store" ? Store::None : Store::Linked);
    const QDir dir(folder);
    const QString palettes = dir.filePath(gamefolder::kPalettes);
    const QString store = dir.filePath(gamefolder::kPictures);
    if (setup == "no palettes") QVERIFY(QFile::remove(palettes));
    // 501 bytes of palette 4 remain: 125 whole entries and the red of the next. The render must
    // use those and take zero for the rest.
    if (setup == "short palettes") QVERIFY(writeAll(palettes, m_palettes.left(paletteOffset(4) + 501)));
    if (setup == "short store") {
        // Removing the link first matters: writing through it would shorten the fixture shared by
        // the other tests.
        QVERIFY(QFile::remove(store));
        // Cuts big face 0 after 100 rows and 50 pixels of the next, so the expected picture is
        // part pixels and part zeros.
        QVERIFY(writeAll(store, bytesAt(fixtureStore(), 0, 9392 + 100 * 160 + 50)));
    }
    const QStringList filesBefore = dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);

    PictureConverter converter(folder);
    QString error;
    QVERIFY(!converter.TolBmpHeader(type, number, 80, &error));
    QVERIFY2(error.contains(errorPart), qPrintable(error));

    // Nothing but the preview file is ever created, in whatever case the folder spells the game's files.
    QStringList filesAfter = dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    filesAfter.removeOne(gamefolder::kPreview);
    QStringList expectedFiles = filesBefore;
    expectedFiles.removeOne(gamefolder::kPreview);
    QCOMPARE(filesAfter, expectedFiles);

    // The preview is still a whole picture, with zeros where the source had nothing.
    const QSize size = pictureSize(type);
    const qint64 pictureBytes = size.width() * size.height();
    // These are the bounds of the faces, the only types in this table. For -1 or 846 pictureOffset
    // has no picture of the type to point at, so the expected pixels are plain zeros.
    const bool numberInRange = number >= 0 && number < 846;
    const QByteArray pixels = numberInRange ? bytesAt(store, pictureOffset(type, number), pictureBytes)
                                            : QByteArray(pictureBytes, '\0');
    // bytesAt fills in zeros for a missing or short file, so this one expectation covers all six
    // rows. An absent palette file thus means a table of black entries.
    QCOMPARE(readAll(converter.previewPath()),
             expectedPreview(size, bytesAt(palettes, paletteOffset(4), 1024), pixels));
}

// --- Nearest palette index -----------------------------------------------------------------------------

void TstPictureStore::unwritableFolder_data() {
    QTest::addColumn<QString>("setup");
    // A folder of that name cannot be opened as a file, so the write fails although the game
    // folder itself is writable.
    QTest::newRow("preview is a folder") << "folder";
    QTest::newRow("read-only game folder") << "read-only";
}

// A game folder whose preview file cannot be written: every picture is still shown, the player is told once
// that the folder cannot be written (not about the editor's own file), and conversions and stores are
// refused until a render writes the file again.
void TstPictureStore::unwritableFolder() {
    QFETCH(QString, setup);
    const QString folder = workFolder(Store::Copied);
    const QDir dir(folder);
    const QString store = dir.filePath(gamefolder::kPictures);
    const QFileDevice::Permissions writable = QFile::permissions(folder);
    if (setup == "folder") {
        QVERIFY(dir.mkdir(gamefolder::kPreview));
    } else {
        // On Unix this stops new files from being created, yet the existing store stays writable
        // by its own permissions. The refusals below must therefore come from the converter.
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        // Root ignores permissions, so creating a file is tried as well. The permissions go back
        // before the skip because the guard below does not exist yet.
        if (QFile probe(dir.filePath(QStringLiteral("probe"))); probe.open(QIODevice::WriteOnly)) {
            QFile::setPermissions(folder, writable);
            QSKIP("the folder stays writable for this user (root)");
        }
    }
    // Also runs when a check fails and returns early; otherwise the temporary folder could not
    // delete its files.
    const auto restore = qScopeGuard([&] { QFile::setPermissions(folder, writable); });
    const QByteArray storeBefore = readAll(store);
    const QByteArray palette = m_palettes.mid(paletteOffset(4), 1024);
    // Compares each index with the fixture's pixels, top row first as QImage counts them, but the
    // colour only at the top left, as a check on the palette used.
    const auto shows = [&](const QImage& image, int type, int number) {
        const QByteArray pixels = fixturePixels(type, number);
        if (image.size() != pictureSize(type)) return false;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelIndex(x, y) != quint8(pixels[y * image.width() + x])) return false;
        const int i = quint8(pixels[0]);
        return (image.pixel(0, 0) & 0xFFFFFF) ==
               (qRgb(quint8(palette[4 * i]), quint8(palette[4 * i + 1]), quint8(palette[4 * i + 2])) &
                0xFFFFFF);
    };

    PictureConverter converter(folder);
    QString error;
    // The first failed write is reported as a failure even though the picture itself was rendered
    // and is on show.
    QVERIFY(!converter.TolBmpHeader(1, 5, 80, &error));
    QVERIFY2(error.contains(QStringLiteral("게임 폴더에 쓸 수 없습니다")) &&
                 error.contains(QDir::toNativeSeparators(folder)) && !error.contains(gamefolder::kPreview),
             qPrintable(error));
    QVERIFY(shows(converter.renderedImage(), 1, 5));
    // The next pictures are shown without a second message.
    error.clear();
    QVERIFY(converter.TolBmpHeader(2, 3, 80, &error));
    QVERIFY(error.isEmpty());
    QVERIFY(shows(converter.renderedImage(), 2, 3));

    // Nothing is converted or stored, and the player is told why in the same words.
    QVERIFY(!converter.TolRgbDataLoad(2, QImage(pictureSize(2), QImage::Format_RGB32), &error));
    QVERIFY2(error.contains(QStringLiteral("게임 폴더에 쓸 수 없으므로 변환하지")), qPrintable(error));
    QVERIFY(!converter.TolBmpDataSave(2, 3, &error));
    QVERIFY2(error.contains(QStringLiteral("게임 폴더에 쓸 수 없으므로 저장하지")) &&
                 !error.contains(gamefolder::kPreview),
             qPrintable(error));
    QVERIFY(readAll(store) == storeBefore);

    if (setup == "folder") {
        // Even a whole picture that turns up in its place is not stored after this converter failed to
        // write it.
        QVERIFY(dir.rmdir(gamefolder::kPreview));
        // The planted file has the right header, palette and size for a big face, so nothing in it
        // could explain a refusal; only the converter's memory of its failed write can.
        QVERIFY(writeAll(converter.previewPath(),
                         expectedPreview(pictureSize(2), palette, QByteArray(160 * 180, '\x07'))));
        QVERIFY(!converter.TolBmpDataSave(2, 3, &error));
        QVERIFY(readAll(store) == storeBefore);
    } else {
        QVERIFY(QFile::setPermissions(folder, writable));
    }
    // Once a render writes the file again, stores work, and a folder that later cannot be written is told
    // again.
    QVERIFY(converter.TolBmpHeader(1, 5, 80, &error));
    // Small face 5 is saved as small face 0: the number to save under need not be the one
    // rendered.
    QVERIFY2(converter.TolBmpDataSave(1, 0, &error), qPrintable(error));
    QVERIFY(QFile::remove(converter.previewPath()) && dir.mkdir(gamefolder::kPreview));
    // The successful render in between re-arms the message; without it this failure would be as
    // silent as the one for big face 3.
    QVERIFY(!converter.TolBmpHeader(1, 0, 80, &error));
    QVERIFY2(error.contains(QStringLiteral("게임 폴더에 쓸 수 없습니다")), qPrintable(error));
}

void TstPictureStore::nearestIndex_data() {
    // Every other entry is dark (all channels below 64), far from the bright colours asked for.
    QTest::addColumn<QList<int>>("entries");
    // The rule under test: the distance between two colours is the largest of the three channel
    // differences. Among exact matches the first entry wins; among equally near entries that are
    // not exact the last one wins.
    QTest::addColumn<QList<uint>>("colours");
    QTest::addColumn<uint>("colour");
    QTest::addColumn<int>("expected");
    const uint c = qRgb(180, 200, 220);
    QTest::newRow("exact in 7 and 200: the first") << QList<int>{7, 200} << QList<uint>{c, c} << c << 7;
    // Entry 7 differs by (3, 0, 0) and entry 200 by (0, 3, 1); both distances are 3, so 200 wins.
    QTest::newRow("distance 3 from 7 and 200: the later")
        << QList<int>{7, 200} << QList<uint>{qRgb(183, 200, 220), qRgb(180, 197, 221)} << c << 200;
    QTest::newRow("nearer earlier entry beats a later one")
        << QList<int>{5, 250} << QList<uint>{qRgb(181, 200, 220), qRgb(182, 200, 220)} << c << 5;
    // Entry 10 differs by 4 in each channel, entry 20 by 5 in blue alone. A sum would prefer 20
    // with 5 against 12, but the largest difference prefers 10 with 4 against 5.
    QTest::newRow("largest difference, not the sum")
        << QList<int>{10, 20} << QList<uint>{qRgb(184, 204, 224), qRgb(180, 200, 215)} << c << 10;
    QTest::newRow("exact match after a near one")
        << QList<int>{3, 9, 12} << QList<uint>{qRgb(181, 200, 220), c, c} << c << 9;
    QTest::newRow("white present") << QList<int>{100} << QList<uint>{qRgb(255, 255, 255)}
                                   << uint(qRgb(255, 255, 255)) << 100;
    // The largest differences are 15, 10 and 25, so entry 60 wins.
    QTest::newRow("white absent: smallest largest difference")
        << QList<int>{50, 60, 70}
        << QList<uint>{qRgb(250, 250, 240), qRgb(245, 255, 255), qRgb(255, 254, 230)}
        << uint(qRgb(255, 255, 255)) << 60;
    QTest::newRow("black among the dark entries: entry 0 is exact")
        << QList<int>{} << QList<uint>{} << uint(qRgb(0, 0, 0)) << 0;
}

void TstPictureStore::nearestIndex() {
    QFETCH(QList<int>, entries);
    QFETCH(QList<uint>, colours);
    QFETCH(uint, colour);
    QFETCH(int, expected);
    PalettePlanes palette;
    for (int i = 0; i < 256; ++i) {
        // The filler stays at or below 63 in red and blue and 51 in green, at least 157 away from
        // (180, 200, 220). Only entry 0 is black, which the last row relies on.
        palette.red[i] = quint8(i / 4);
        palette.green[i] = quint8(i / 8 + 20 * (i % 2));
        palette.blue[i] = quint8(i % 64);
    }
    for (int k = 0; k < entries.size(); ++k) {
        palette.red[entries[k]] = quint8(qRed(colours[k]));
        palette.green[entries[k]] = quint8(qGreen(colours[k]));
        palette.blue[entries[k]] = quint8(qBlue(colours[k]));
    }
    QCOMPARE(nearestPaletteIndex(palette, qRed(colour), qGreen(colour), qBlue(colour)), expected);
    PaletteMatcher matcher;
    matcher.setPalette(palette);
    QCOMPARE(matcher.nearest(qRed(colour), qGreen(colour), qBlue(colour)), expected);
    QCOMPARE(matcher.nearest(qRed(colour), qGreen(colour), qBlue(colour)), expected);  // remembered
}

void TstPictureStore::matcherAgreesWithPlainScan() {
    // The fixed seed makes failures repeatable. One matcher serves all 300 palettes, so an answer
    // kept from an earlier one would show as a difference from the plain scan.
    QRandomGenerator random(20240611);
    PaletteMatcher matcher;
    for (int round = 0; round < 300; ++round) {
        // Some palettes are random, some use only a few colours (many ties and repeated entries), some
        // have dark and light halves.
        PalettePlanes palette;
        const int kind = round % 3;
        std::array<QRgb, 6> few;
        for (QRgb& f : few) f = random.generate();
        for (int i = 0; i < 256; ++i) {
            const QRgb c = kind == 0   ? random.generate()
                           : kind == 1 ? few[random.bounded(6)]
                                       : qRgb(i, 255 - i, i / 2);
            palette.red[i] = quint8(qRed(c));
            palette.green[i] = quint8(qGreen(c));
            palette.blue[i] = quint8(qBlue(c));
        }
        matcher.setPalette(palette);
        for (int n = 0; n < 400; ++n) {
            int r, g, b;
            if (n % 2) {  // near an entry, so that exact matches and small distances occur
                const int i = random.bounded(256);
                // Shifts a channel by -3 to 3; about once in 343 tries all three shifts are 0,
                // which gives an exact match.
                auto jitter = [&](int v) { return qBound(0, v + int(random.bounded(7)) - 3, 255); };
                r = jitter(palette.red[i]), g = jitter(palette.green[i]), b = jitter(palette.blue[i]);
            } else {
                r = random.bounded(256), g = random.bounded(256), b = random.bounded(256);
            }
            const int plain = nearestPaletteIndex(palette, r, g, b);
            QCOMPARE(matcher.nearest(r, g, b), plain);
            QCOMPARE(matcher.nearest(r, g, b), plain);
        }
    }
}

// Palettes built to stress the matcher's colour cells: entries on and around cell borders, long lists of
// possible entries (many equal or crowded entries), and ties between entries far apart in the palette. Each
// is checked on every colour whose channels lie on a cell border (and a cell's middle), on each entry's own
// colour and on its neighbours, after the matcher has learnt another palette.
void TstPictureStore::matcherAgreesOnHardPalettes_data() {
    QTest::addColumn<QList<uint>>("colours");  // 256 entries
    QRandomGenerator random(9);
    auto palette = [](auto&& colourOf) {
        QList<uint> colours;
        for (int i = 0; i < 256; ++i) colours.append(colourOf(i));
        return colours;
    };
    // The exact colour must give entry 0; for other colours all 256 entries tie and 255 must win.
    QTest::newRow("one colour 256 times") << palette([](int) { return qRgb(100, 150, 200); });
    QTest::newRow("two colours taking turns")
        << palette([](int i) { return i % 2 ? qRgb(40, 90, 200) : qRgb(41, 89, 201); });
    // Eight colours, 32 entries each. Grey 127 is nearer to black than to any other corner and,
    // not being exact, must give the last black entry, 248.
    QTest::newRow("corners of the colour cube, repeated")
        << palette([](int i) { return qRgb(i & 1 ? 255 : 0, i & 2 ? 255 : 0, i & 4 ? 255 : 0); });
    QTest::newRow("all in one cell 0..15")
        << palette([&](int) { return qRgb(random.bounded(16), random.bounded(16), random.bounded(16)); });
    // Channels of 29 to 35 straddle the border between 31 and 32, so the 200 crowded entries fall
    // into the eight cells that meet there.
    QTest::newRow("crowded round a cell corner, the rest random") << palette([&](int i) {
        auto near = [&] { return 32 + int(random.bounded(7)) - 3; };
        return i < 200 ? qRgb(near(), near(), near()) : QRgb(random.generate());
    });
    QTest::newRow("on cell borders") << palette([&](int) {
        auto border = [&] { return int(random.bounded(16)) * 16 + (random.bounded(2) ? 15 : 0); };
        return qRgb(border(), border(), border());
    });
    // 64 greys, four entries each, 64 places apart. For (0, 9, 0) greys 1 and 8 are both 8 away,
    // and the later of their entries, 224 for grey 1, must win.
    QTest::newRow("grey steps, equal distances between neighbours") << palette([](int i) {
        const int v = (i % 32) * 8 + (i / 32) % 2;
        return qRgb(v, v, v);
    });
    // Entry i returns at i + 128, so an exact colour must be found in the first half, while a
    // colour without an exact match must give an entry of the second half.
    QTest::newRow("second half repeats the first") << [&] {
        QList<uint> colours;
        for (int i = 0; i < 128; ++i) colours.append(random.generate());
        return colours + colours;
    }();
}

void TstPictureStore::matcherAgreesOnHardPalettes() {
    QFETCH(QList<uint>, colours);
    QCOMPARE(colours.size(), 256);
    PaletteMatcher matcher;
    PalettePlanes earlier;  // lists built for this one must all be forgotten
    for (int i = 0; i < 256; ++i) earlier.red[i] = earlier.green[i] = earlier.blue[i] = quint8(255 - i);
    matcher.setPalette(earlier);
    // 52 lookups make the matcher work with the earlier palette, so that setPalette has something
    // to forget.
    for (int v = 0; v < 256; v += 5) matcher.nearest(v, 255 - v, v / 2);
    PalettePlanes palette;
    for (int i = 0; i < 256; ++i) {
        palette.red[i] = quint8(qRed(colours[i]));
        palette.green[i] = quint8(qGreen(colours[i]));
        palette.blue[i] = quint8(qBlue(colours[i]));
    }
    matcher.setPalette(palette);

    // QFAIL inside a lambda leaves only the lambda, so the loops ask currentTestFailed after each
    // call to stop at the first difference.
    auto check = [&](int r, int g, int b) {
        const int plain = nearestPaletteIndex(palette, r, g, b);
        const int fast = matcher.nearest(r, g, b);
        if (fast != plain) {
            QFAIL(qPrintable(QStringLiteral("colour (%1, %2, %3): matcher %4, plain scan %5")
                                 .arg(r)
                                 .arg(g)
                                 .arg(b)
                                 .arg(fast)
                                 .arg(plain)));
        }
    };
    // 16 cells with three values each make 48, so the loops below check 48 cubed = 110592 colours.
    // Cell 2 gives 32, 39 and 47.
    QList<int> onBorders;  // first, middle and last value of every cell of 16
    for (int v = 0; v < 256; v += 16) onBorders << v << v + 7 << v + 15;
    for (int r : onBorders) {
        for (int g : onBorders) {
            for (int b : onBorders) {
                check(r, g, b);
                if (QTest::currentTestFailed()) return;
            }
        }
    }
    for (int i = 0; i < 256; ++i) {
        for (int dr : {-1, 0, 1}) {
            for (int dg : {-1, 0, 1}) {
                for (int db : {-1, 0, 1}) {
                    check(qBound(0, palette.red[i] + dr, 255), qBound(0, palette.green[i] + dg, 255),
                          qBound(0, palette.blue[i] + db, 255));
                    if (QTest::currentTestFailed()) return;
                }
            }
        }
    }
}

// --- Quantise ------------------------------------------------------------------------------------------

void TstPictureStore::quantiseGivesBackExactColours() {
    // Palette 4 holds every colour once, so the rendered picture, loaded as an image and quantised again,
    // must come back as the very same file.
    PictureConverter converter(workFolder(Store::Linked));
    QVERIFY(converter.TolBmpHeader(2, 0, 80));
    const QByteArray rendered = readAll(converter.previewPath());
    // Loaded before the file is blanked; QImage keeps the pixels in memory, so they do not depend
    // on the file afterwards.
    const QImage image(converter.previewPath());
    QCOMPARE(image.size(), QSize(160, 180));
    // Header and palette stay, the pixels become index 0. The final comparison can then only
    // succeed if TolRgbDataLoad writes the indices itself.
    QVERIFY(writeAll(converter.previewPath(), rendered.left(1078) + QByteArray(28800, '\0')));
    QString error;
    QVERIFY2(converter.TolRgbDataLoad(2, image, &error), qPrintable(error));
    QCOMPARE(readAll(converter.previewPath()), rendered);
}

void TstPictureStore::quantiseUsesPaletteOfLastRender() {
    PictureConverter converter(workFolder(Store::Linked));
    const QImage image = photoLike({120, 120}, 7);
    // The pairs are PalletNo and the palette it leads to. The same converter and image go through
    // both, so a palette kept from the first round would spoil the second.
    for (const auto& [palletNo, palette] : {QPair<int, int>{0, 332}, QPair<int, int>{2, 330}}) {
        QVERIFY(converter.TolBmpHeader(3, 0, palletNo));
        const QByteArray header = readAll(converter.previewPath()).left(1078);
        QString error;
        QVERIFY2(converter.TolRgbDataLoad(3, image, &error), qPrintable(error));
        const QByteArray preview = readAll(converter.previewPath());
        QCOMPARE(preview.size(), 1078 + 14400);
        // Only the pixels may be rewritten: header and colour table stay as the render left them.
        QCOMPARE(preview.left(1078), header);
        QCOMPARE(preview.mid(1078),
                 plainIndices(image, planesOf(m_palettes.mid(paletteOffset(palette), 1024))));
        QCOMPARE(converter.renderedImage(),
                 QImage(converter.previewPath()));  // the converted picture on show
    }
}

void TstPictureStore::quantiseRefuses_data() {
    QTest::addColumn<int>("renderType");  // 0: nothing rendered
    QTest::addColumn<int>("type");
    QTest::addColumn<QSize>("imageSize");
    QTest::addColumn<bool>("otherConverterRenders");
    QTest::newRow("one row short") << 2 << 2 << QSize(160, 179) << false;
    QTest::newRow("big face size for a small face") << 1 << 1 << QSize(160, 180) << false;
    QTest::newRow("empty image") << 3 << 3 << QSize(0, 0) << false;
    QTest::newRow("nothing rendered yet") << 0 << 2 << QSize(160, 180) << false;
    QTest::newRow("last render of another type") << 1 << 2 << QSize(160, 180) << false;
    // The converter itself last rendered a big face, but the file now holds a small one;
    // remembering the render is not enough, the file has to be looked at too.
    QTest::newRow("preview overwritten with another type") << 2 << 2 << QSize(160, 180) << true;
    QTest::newRow("unknown type") << 2 << 0 << QSize(160, 180) << false;
}

void TstPictureStore::quantiseRefuses() {
    QFETCH(int, renderType);
    QFETCH(int, type);
    QFETCH(QSize, imageSize);
    QFETCH(bool, otherConverterRenders);
    const QString folder = workFolder(Store::Linked);
    PictureConverter converter(folder);
    if (renderType) QVERIFY(converter.TolBmpHeader(renderType, 0, 80));
    if (otherConverterRenders) QVERIFY(PictureConverter(folder).TolBmpHeader(1, 0, 80));
    // The file has exactly the length of a big face's preview, so its length alone must not be
    // taken for a render.
    if (!renderType) QVERIFY(writeAll(converter.previewPath(), QByteArray(1078 + 28800, 'x')));
    const QByteArray before = readAll(converter.previewPath());

    QImage image;
    if (!imageSize.isEmpty()) image = photoLike(imageSize, 1);
    QString error;
    QVERIFY(!converter.TolRgbDataLoad(type, image, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(readAll(converter.previewPath()), before);
}

// --- Store ---------------------------------------------------------------------------------------------

void TstPictureStore::storeThenRender_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("palletNo");
    QTest::newRow("big face 3") << 2 << 3 << 80;
    QTest::newRow("small face 845") << 1 << 845 << 80;
    // Rendering an item goes by PalletNo, saving by number, so both are 254 here to make the
    // second render show what was saved. 254 has no map entry, so the first 1024 bytes of the
    // palette file serve as colours.
    QTest::newRow("item picture 254, the end of the store") << 3 << 254 << 254;
}

void TstPictureStore::storeThenRender() {
    QFETCH(int, type);
    QFETCH(int, number);
    QFETCH(int, palletNo);
    const QString folder = workFolder(Store::Copied);
    const QString store = QDir(folder).filePath(gamefolder::kPictures);
    const QByteArray before = readAll(store);
    QCOMPARE(before.size(), kStoreSize);

    PictureConverter converter(folder);
    const QSize size = pictureSize(type);
    QVERIFY(converter.TolBmpHeader(type, number, palletNo));
    QString error;
    QVERIFY2(converter.TolRgbDataLoad(type, photoLike(size, number), &error), qPrintable(error));
    const QByteArray quantised = readAll(converter.previewPath());
    QVERIFY2(converter.TolBmpDataSave(type, number, &error), qPrintable(error));

    const QByteArray after = readAll(store);
    const qint64 offset = pictureOffset(type, number);
    const qint64 bytes = size.width() * size.height();
    QVERIFY(testutil::changedOnlyInside(before, after, offset, bytes));
    // The preview runs from the bottom up and the store from the top down, so saving has to turn
    // the rows round.
    QCOMPARE(after.mid(offset, bytes), flipped(quantised.mid(1078), size.width()));
    // Makes sure the saved picture really differs from the fixture's, or the checks above could
    // hold without any write.
    QVERIFY(after.mid(offset, bytes) != before.mid(offset, bytes));

    QVERIFY(converter.TolBmpHeader(type, number, palletNo));
    QCOMPARE(readAll(converter.previewPath()), quantised);

    // The store's one write went through the backup gate: one copy, the store as it was before; the preview
    // picture, written twice, has none.
    const QList<backup::BackupEntry> backups = backup::listBackups(folder);
    QCOMPARE(backups.size(), 1);
    QCOMPARE(backups[0].fileName, gamefolder::kPictures);
    QVERIFY(readAll(backups[0].path) == before);
}

void TstPictureStore::storeRefuses_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("errorPart");
    // For a number out of range the message must name the highest one allowed: 845 for faces, 254
    // for items.
    QTest::newRow("small face 846") << "" << 1 << 846 << "845";
    QTest::newRow("big face -1") << "" << 2 << -1 << "845";
    QTest::newRow("item picture 255") << "" << 3 << 255 << "254";
    QTest::newRow("unknown type") << "" << 4 << 0 << "4";
    QTest::newRow("preview of a small face") << "small preview" << 2 << 0 << "160×180";
    QTest::newRow("preview short") << "short preview" << 2 << 0 << "_pic_.bmp";
    QTest::newRow("preview missing") << "no preview" << 2 << 0 << "_pic_.bmp";
    QTest::newRow("store short") << "short store" << 2 << 1 << "G_MAINDY.T8";
    QTest::newRow("store missing") << "no store" << 2 << 0 << "G_MAINDY.T8";
    QTest::newRow("store read-only") << "read-only store" << 2 << 0 << "G_MAINDY.T8";
}

void TstPictureStore::storeRefuses() {
    QFETCH(QString, setup);
    QFETCH(int, type);
    QFETCH(int, number);
    QFETCH(QString, errorPart);
    // An empty full-size store: any byte written to it shows.
    const QString folder = workFolder(Store::Empty);
    const QString store = QDir(folder).filePath(gamefolder::kPictures);
    PictureConverter converter(folder);
    // A type with a geometry is rendered as itself, so that only the tested fault can cause the
    // refusal; type 4 has none, so a big face is rendered instead. The small preview row renders
    // type 1 while asking to save type 2.
    const int renderType = setup == "small preview" ? 1 : PictureTypes::geometry(type) ? type : 2;
    // Render and quantise run on an intact folder, and the setup breaks one thing afterwards.
    QVERIFY(converter.TolBmpHeader(renderType, 0, renderType == 3 ? 0 : 80));
    QVERIFY(converter.TolRgbDataLoad(renderType, photoLike(pictureSize(renderType), 3)));
    const QByteArray preview = readAll(converter.previewPath());
    if (setup == "short preview")
        QVERIFY(writeAll(converter.previewPath(), preview.left(preview.size() - 1)));
    if (setup == "no preview") QVERIFY(QFile::remove(converter.previewPath()));
    // Big face 1 ends at 9392 + 2 * 28800 = 66992; the store is cut one byte before that, so all
    // but one byte of the picture would fit. Still nothing may be written.
    if (setup == "short store") QVERIFY(QFile(store).resize(9392 + 2 * 28800 - 1));
    if (setup == "no store") QVERIFY(QFile::remove(store));
    if (setup == "read-only store") {
        QFile::setPermissions(store, QFile::ReadOwner);
        // Append keeps this probe from truncating the store, should it open after all.
        if (QFile(store).open(QIODevice::WriteOnly | QIODevice::Append))
            QSKIP("running as a user that ignores permissions");
    }
    const qint64 storeSize = QFile(store).size();

    QString error;
    QVERIFY(!converter.TolBmpDataSave(type, number, &error));
    QVERIFY2(error.contains(errorPart), qPrintable(error));
    if (setup == "no store") {
        QVERIFY(!QFile::exists(store));
        return;
    }
    const QByteArray after = readAll(store);
    QCOMPARE(after.size(), storeSize);
    // The store held only zeros, so a count of zeros equal to its size proves that no other value
    // was written.
    QCOMPARE(qint64(after.count('\0')), storeSize);
}

// Runs the tests under a QCoreApplication, which is enough for QImage and files. The moc output is
// included because the Q_OBJECT class is defined in a source file, not a header.
QTEST_GUILESS_MAIN(TstPictureStore)
#include "tst_picture_store.moc"
