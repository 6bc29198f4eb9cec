// The graphics panel driven through its controls by name, inside the real main window, on a synthetic game
// folder: a full-size picture store (built once, sparse, with recognisable pixels in the pictures used here),
// palettes that all differ, an item table whose records differ in every byte, and image files made here.
// After each save the game's files are compared byte for byte: exactly the expected bytes changed.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <memory>

#include "app/main_window.h"
#include "common/fail_device.h"
#include "common/mini_folder.h"
#include "common/picture_fixture.h"
#include "common/test_util.h"
#include "common/widget_util.h"
#include "gamefiles/backup.h"
#include "gamefiles/cp949.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/picture_store.h"
#include "gamefiles/record_io_device.h"
#include "graphics/graphics_panel.h"
#include "widgets/file_lists.h"
#include "widgets/message.h"

using namespace app;
using namespace gamefiles;
using namespace graphics;
using namespace widgets;

using testutil::readAll;
using testutil::writeAll;

namespace {
using namespace picturefixture;

// The game's layout, written out again rather than taken from the code under test.
constexpr qint64 kItemTable = 3837, kItemSize = 21;
// The three numbers are picture types as the store and the conversion buttons count them:
// BMP가져오기(1) makes a small face, (2) a big one and (3) an item picture. The tabs below count the
// other way round, so 3 - tab gives the type: tab 2 is type 1, tab 1 is type 2, tab 0 is type 3.
// Picture labels such as 이미지_사진(2) carry the tab number, not the type.
constexpr int kSmall = 1, kBig = 2, kItem = 3;
constexpr int kItemTab = 0, kBigTab = 1, kSmallTab = 2;

QByteArray encoded(const QString& text) {
    QByteArray bytes;
    cp949::encode(text, &bytes);
    return bytes;
}

// Builds the 13-byte name field as the editor is expected to write it: the encoded name, one NUL
// if there is room, then spaces. "보물57" takes 6 bytes, so a NUL and 6 spaces follow. A name of
// exactly 13 bytes gets no NUL. A longer name is not cut, so callers must pass one that fits or
// the record they compare against grows.
QByteArray nameField(const QString& text) {
    QByteArray field = encoded(text);
    if (field.size() < 13) field.append('\0');
    while (field.size() < 13) field.append(' ');
    return field;
}

// Item record n of the fixture: every field differs from item to item.
QByteArray fixtureItem(int n) {
    // Most items are named by their number, which lets a test find item 57 by typing "보물57". Items
    // 3 and 9 get Latin names that both contain "sword" in different letter case, for the search
    // in itemFind.
    QString name = QStringLiteral("보물%1").arg(n);
    if (n == 3) name = QStringLiteral("Iron Sword");
    if (n == 9) name = QStringLiteral("sword of wind");
    QByteArray record(kItemSize, '\0');
    // Byte 0 does not have to match the record's place in the table. Item 10 carries 20 here so
    // that a save which trusted this byte instead of the list position would land in item 20's
    // record and be noticed.
    record[0] = char(n == 10 ? 20 : n);  // item 10 claims the number of item 20
    QByteArray field = encoded(name);    // item 9's name fills all 13 bytes, with no NUL
    // The filler after the NUL is '*' while nameField uses spaces. A save that rewrites the record
    // therefore leaves a visible trace even when no field was edited.
    if (field.size() < 13) field.append('\0');
    while (field.size() < 13) field.append('*');
    record.replace(1, 13, field);
    // The kind is a row of the 12-entry kind list. Item 7 holds 15, which no row stands for, to
    // show that an unknown kind is displayed as unknown and survives a save.
    record[14] = char(n == 7 ? 15 : n % 12);
    // This byte and bytes 16, 19 and 20 have no control in these tests. Their values vary with n
    // so that a save that loses, shifts or mixes up such bytes fails the record comparison.
    record[15] = char(n);
    record[16] = char(0x80 + n % 50);
    record[17] = char(n % 101);
    // Rows 0 to 25 of the specialty list are stored as their own number. Item 8 holds 200, outside
    // that range, which the panel shows as row 26 and writes back as 255.
    record[18] = char(n == 8 ? 200 : n % 26);
    record[19] = char(0xC0 + n % 40);
    record[20] = char(0xE0 + n % 20);
    return record;
}

// Gives the place of record n in the scenario file, counted from the table's start at 3837. Item
// 57 is at 3837 + 21 * 57 = 5034, and the 255 records end at 9192.
qint64 itemOffset(int n) {
    return kItemTable + kItemSize * n;
}

// Writes a GIF of at most 256 colours: a global colour table, then 9-bit LZW codes with a clear code often
// enough that the code size never grows. Qt reads GIF files but cannot write them.
bool writeGif(const QString& path, const QImage& image) {
    // Colours are numbered in the order they first appear, reading row by row, and that number is
    // the pixel's index. The search is linear, which is enough for the small images made here.
    QList<QRgb> colours;
    QByteArray indices;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y) | 0xFF000000u;
            qsizetype i = colours.indexOf(c);
            if (i < 0) {
                // A 257th colour cannot be indexed by one byte. The function gives up before the
                // file is written, so no half-made GIF is left behind.
                if (colours.size() == 256) return false;
                i = colours.size();
                colours.append(c);
            }
            indices.append(char(i));
        }
    }
    QByteArray gif("GIF89a");
    // GIF stores its 16-bit numbers low byte first. A width of 40 becomes the bytes 40 and 0.
    const auto le16 = [&gif](int v) { gif.append(char(v & 0xFF)).append(char(v >> 8)); };
    le16(image.width());
    le16(image.height());
    // The flag byte 0xF7 announces a global colour table of 256 entries. The two zeros after it
    // are the background colour index and the pixel aspect ratio.
    gif.append(char(0xF7)).append('\0').append('\0');
    // The header promised 256 entries, so the table is filled up with black when the image has
    // fewer colours. A shorter table would make a reader take the image data for colours.
    for (int i = 0; i < 256; ++i) {
        const QRgb c = i < colours.size() ? colours[i] : 0;
        gif.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
    }
    // Starts the image descriptor: position 0, 0 and the full size. The zero flag byte after it
    // means no colour table of its own and no interlacing. The 8 is the minimum LZW code size,
    // which makes 256 the clear code and 257 the end code, and codes start at 9 bits.
    gif.append(char(0x2C));
    le16(0);
    le16(0);
    le16(image.width());
    le16(image.height());
    gif.append('\0').append(char(8));
    QByteArray data;
    quint32 bits = 0;
    int count = 0;
    // Packs 9-bit codes into bytes, lowest bits first, as GIF wants. The first code, 256, sets
    // count to 9: the byte 0x00 goes out and a single 1 bit waits. A following code 5 is added
    // above it, giving 11, so the next byte is 0x0B and 2 bits wait. At most 7 bits wait between
    // calls, so 32 bits are plenty.
    const auto put = [&](int code) {
        bits |= quint32(code) << count;
        for (count += 9; count >= 8; count -= 8, bits >>= 8) data.append(char(bits & 0xFF));
    };
    put(256);
    for (qsizetype i = 0; i < indices.size(); ++i) {
        // A decoder adds a table entry for each code after the first one that follows a clear,
        // starting at 258, and moves to 10-bit codes once 512 is reached. With 250 pixels between
        // clears the entries end at 506, so 9 bits stay right throughout. The test for i > 0
        // avoids a second clear straight after the first.
        if (i > 0 && i % 250 == 0) put(256);
        // The index was stored as a char, which may be signed. Without quint8 an index of 128 or
        // more could turn negative and spoil the code.
        put(quint8(indices[i]));
    }
    put(257);
    // The last code seldom ends on a byte boundary. The bits still waiting go out in one more
    // byte, with zeros above them.
    if (count > 0) data.append(char(bits & 0xFF));
    // GIF carries its data in blocks of at most 255 bytes, each led by its length. A block of
    // length zero ends the data, which is why one '\0' is written after the loop, followed by the
    // closing ';'.
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray chunk = data.mid(at, 255);
        gif.append(char(chunk.size())).append(chunk);
    }
    gif.append('\0').append(';');
    return writeAll(path, gif);
}

// Colour blocks and gradients: something a quantiser has to work at.
QImage testImage(QSize size, int seed, bool fewColours) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // Blocks of 8 by 8 pixels share one colour, which keeps the count low enough for
            // writeGif. A 40 by 50 image has 5 columns and 7 rows of blocks, so at most 35
            // colours. The gradient branch gives many more and would not do for a GIF.
            if (fewColours) {
                image.setPixel(x, y, qRgb((x / 8) * 40 + seed, (y / 8) * 30, 200 - (x / 8) * 20));
            } else {
                image.setPixel(x, y,
                               qRgb((x * 255 / size.width() + seed) % 256, y * 255 / size.height(),
                                    (x * y + seed * 7) % 256));
            }
        }
    }
    return image;
}

// Splits a palette of 256 entries, 4 bytes each, into separate red, green and blue arrays; the
// fourth byte is not used. Entry 10 is read from bytes 40, 41 and 42. The palette passed in must
// hold 1024 bytes.
PalettePlanes planesOf(const QByteArray& palette) {
    PalettePlanes planes;
    for (int i = 0; i < 256; ++i) {
        planes.red[i] = quint8(palette[4 * i]);
        planes.green[i] = quint8(palette[4 * i + 1]);
        planes.blue[i] = quint8(palette[4 * i + 2]);
    }
    return planes;
}

// What an import must store: the file stretched smoothly to the picture's size, each pixel the nearest
// colour of the palette, top row first as the store keeps it.
QByteArray expectedImport(const QString& file, int type, const QByteArray& palette) {
    // The file is read afresh and scaled in one step, without regard to its proportions, because a
    // stored picture has a fixed size. The result has one palette index for each pixel, so an item
    // picture of 120 by 120 gives 14400 bytes. The palette must be the one that the picture is
    // drawn in, or the indices differ.
    const QImage scaled = QImage(file)
                              .scaled(pictureSize(type), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_RGB32);
    const PalettePlanes planes = planesOf(palette);
    QByteArray out;
    for (int y = 0; y < scaled.height(); ++y) {
        for (int x = 0; x < scaled.width(); ++x) {
            const QRgb c = scaled.pixel(x, y);
            out.append(char(nearestPaletteIndex(planes, qRed(c), qGreen(c), qBlue(c))));
        }
    }
    return out;
}

// Returns an empty array when the file cannot be opened or the offset cannot be reached, and fewer
// bytes than asked for near the file's end. Either way the comparison that uses the result fails
// instead of passing by chance.
QByteArray bytesAt(const QString& path, qint64 offset, qint64 size) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(offset)) return {};
    return file.read(size);
}

// Writes in place that fail for the named files. Each file has a list of its openings for writing, in
// order: true for one that takes no byte at all; the last entry holds for every later opening. Other files
// are written as usual.
class FailingFiles {
public:
    // Installs an opener that recordio uses for the files it writes. The lambda owns the plan and
    // is mutable because each opening uses up an entry. With {true, false} the first opening of a
    // file fails its writes, and the second and later ones work.
    explicit FailingFiles(QMap<QString, QList<bool>> plan) {
        recordio::setWriteDeviceOpener([plan = std::move(plan)](const QString& path) mutable {
            // Files are looked up by name alone, without their folder. A name that is not in the
            // plan gets an empty list here, which counts as no failure.
            QList<bool>& openings = plan[QFileInfo(path).fileName()];
            const bool fails = !openings.isEmpty() && openings.first();
            // The first entry is dropped only while another follows, and only after its value was
            // read. With {false, true} the first opening works, and true then stays in the list
            // for all later ones.
            if (openings.size() > 1) openings.removeFirst();
            std::unique_ptr<QIODevice> device;
            if (fails)
                device = std::make_unique<testutil::FailDevice>(path, 0);
            else
                device = std::make_unique<QFile>(path);
            // ExistingOnly keeps a missing file from being created. Unbuffered makes a write reach
            // the device at once, so a failure shows in the write itself and not later when a
            // buffer is emptied. A null pointer tells the caller that the file could not be
            // opened.
            if (!device->open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered))
                return std::unique_ptr<QIODevice>();
            return device;
        });
    }
    // Passing an empty function takes the failing opener out again. An object must therefore be
    // destroyed before a test goes on to writes that should succeed.
    ~FailingFiles() { recordio::setWriteDeviceOpener({}); }
    // There is one opener for the whole program. A copy's destructor would remove it while the
    // first object still counts on it, so copying is ruled out.
    FailingFiles(const FailingFiles&) = delete;
    FailingFiles& operator=(const FailingFiles&) = delete;
};

}  // namespace

// Each test works on its own temporary game folder and a fresh main window, while the fixture
// files and their expected bytes are built once and shared. openPanel or makeFolder sets up the
// folder, the helpers act on controls found by name, and the bytes on disk are then compared with
// m_storeBytes, m_scenario and m_palettes. Messages and save questions arrive through hooks, which
// fill m_messages and m_questions and answer with m_answer. Qt Test runs init and cleanup around
// each data row, so nothing carries over between rows.
class TstGraphicsPanel : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensOnFirstOfficersSmallFaceAndItemZero();
    void controlsCarryTheirNamesAndTips();
    void fileListsFollowDriveAndFolder();

    void faceImportEndToEnd_data();
    void faceImportEndToEnd();
    void saveBeforePreviewThenSaveAgain();
    void anotherFileAfterAConversion_data();
    void anotherFileAfterAConversion();
    void tabChangeDropsUnconvertedImage();
    void leavingAConversionAsks_data();
    void leavingAConversionAsks();
    void leavingEditedItemAsks_data();
    void leavingEditedItemAsks();
    void findWithoutMatchKeepsTheEntry();
    void conversionIsSavedAsItsOwnTab_data();
    void conversionIsSavedAsItsOwnTab();
    void unreadableImageChangesNothing();
    void imageFromAnywhere_data();
    void imageFromAnywhere();
    void listsStartInTheFolderUsedLast();
    void unwritableGameFolder();
    void busySignWhileButtonHeld();

    void stepButtons_data();
    void stepButtons();
    void faceNumberEntry_data();
    void faceNumberEntry();
    void faceWithoutOfficerIsShownAndSavedAsItself();
    void unconfirmedFaceNumberIsNeverUsed_data();
    void unconfirmedFaceNumberIsNeverUsed();
    void officerChoiceAndFind();
    void itemWorkKeepsTheFaceNumber();

    void itemSaveWritesRecordAndPicture();
    void itemFieldsSavedAsRead_data();
    void itemFieldsSavedAsRead();
    void powerBox_data();
    void powerBox();
    void itemSaveRefusals_data();
    void itemSaveRefusals();
    void itemNameStopsAtItsField_data();
    void itemNameStopsAtItsField();
    void itemSaveFailingOnTheRecord_data();
    void itemSaveFailingOnTheRecord();
    void itemFind_data();
    void itemFind();
    void itemChoiceAsksToSave();

private:
    template <typename T = QWidget>
    T* child(const QString& name) const {
        // A missing control ends the whole test program, because a null pointer would crash the
        // caller anyway and the message here names the control. Callers can thus use the result
        // without checking it. T must fit the control's real class, since findChild also passes
        // over a control of the right name and another type.
        T* w = m_window->findChild<T*>(name);
        if (!w) qFatal("no control %s", qPrintable(name));
        return w;
    }
    QString makeFolder(bool copyStore);
    void openPanel(bool copyStore);
    void clickFile(const QString& name);   // a click on the file's row of 그래픽_파일
    void chooseFile(const QString& name);  // the same click, and the file is the list's current row
    void click(const QString& name) { QTest::mouseClick(child<QAbstractButton>(name), Qt::LeftButton); }
    void save() { click(QStringLiteral("그래픽저장_버튼")); }
    void clickTab(int tab);   // a click on the tab's title
    void selectTab(int tab);  // the same click, and the tab is shown
    void enterFace(const QString& text);
    void selectItem(int n);
    // These paths depend on m_folder, which is set when a test makes its game folder. They are of
    // no use before that.
    QString store() const { return gamefolder::filePath(m_folder, gamefolder::kPictures); }
    QString scenario() const { return gamefolder::filePath(m_folder, gamefolder::kScenario); }
    QString preview() const { return QDir(m_folder).filePath(gamefolder::kPreview); }
    QString image(const QString& name) const { return QDir(m_images.path()).filePath(name); }
    // Faces of both sizes are drawn in palette 4. Item pictures use other palettes, so this one
    // must not be used to work out an expected item import.
    QByteArray facePalette() const { return m_palettes.mid(paletteOffset(4), 1024); }
    // The preview file's pixels, top row first, the way the store keeps them.
    QByteArray previewPixels(int type) const;
    // True when the store differs from the fixture only inside picture `number` of `type` (or nowhere).
    bool storeChangedOnlyIn(int type, int number) const;
    // The state is handed out as an int so that QCOMPARE can print both values when they differ.
    int state() const { return m_panel->editState(); }

    QTemporaryDir m_fixture;  // the shared picture store
    QTemporaryDir m_base;     // every other game file
    QTemporaryDir m_images;   // the player's image files
    // The fixture files as they were before any test, kept in memory. Tests compare whole files
    // against them, so they must not change after initTestCase.
    QByteArray m_palettes, m_scenario, m_storeBytes;
    // Owns the game folder of the running test. Resetting it, or putting a new folder in its
    // place, deletes the old one from disk.
    std::unique_ptr<QTemporaryDir> m_work;
    QString m_folder;
    // Created by each test and deleted in cleanup. The panel below belongs to the window, so it
    // must not be deleted separately, and its pointer is worthless once the window is gone.
    MainWindow* m_window = nullptr;
    GraphicsPanel* m_panel = nullptr;
    QStringList m_messages;
    int m_questions = 0;
    // The answer the next save question gets. Tests set it just before the step that should raise
    // the question.
    SaveAnswer m_answer = SaveAnswer::Discard;
};

void TstGraphicsPanel::initTestCase() {
    QVERIFY(m_fixture.isValid() && m_base.isValid() && m_images.isValid());
    QFile storeFile(m_fixture.filePath(gamefolder::kPictures));
    QVERIFY(storeFile.open(QIODevice::WriteOnly));
    QVERIFY(storeFile.resize(kStoreSize));  // sparse: only the pictures below take disk space
    // The pictures listed here get recognisable pixels, and the rest of the store reads as zeros.
    // A test that calls fixturePixels for a number must find that number in these lists. Otherwise
    // it has to compare with the store's own bytes, as stepButtons does for face 52.
    QList<QPair<int, int>> filled;
    for (int n : {0, 1, 3, 5, 12, 14, 42, 123, 656, 700, 800, 845})
        filled << qMakePair(kSmall, n) << qMakePair(kBig, n);
    for (int n : {0, 3, 7, 8, 9, 10, 20, 57}) filled << qMakePair(kItem, n);
    for (const auto& [type, number] : filled) {
        QVERIFY(storeFile.seek(pictureOffset(type, number)));
        QCOMPARE(storeFile.write(fixturePixels(type, number)), pictureBytes(type));
    }
    storeFile.close();
    // The whole file is read back, with the zeros between the pictures, since storeChangedOnlyIn
    // compares every byte of the store and not only the pictures in use.
    m_storeBytes = readAll(storeFile.fileName());
    QCOMPARE(m_storeBytes.size(), kStoreSize);

    // Officers 0 ... 657 have faces 0 ... 657 and custom officers 660 ... 665 faces 800 ... 805 (the mini
    // folder); officer 2 has no name, so the officer list has a gap there.
    QVERIFY(testutil::writeMiniFolder(m_base.path(), {}));
    const QString scenarioPath = m_base.filePath(gamefolder::kScenario);
    m_scenario = readAll(scenarioPath);
    for (int n = 0; n < 255; ++n) {
        // Each record must be exactly 21 bytes. QByteArray::replace would accept another length
        // and shift everything behind it, which would move all later records and the officer
        // table.
        QCOMPARE(fixtureItem(n).size(), kItemSize);
        m_scenario.replace(itemOffset(n), kItemSize, fixtureItem(n));
    }
    // Blanks three 4-byte parts of officer 2's record. Officer records are 79 bytes long and start
    // at 9271, so the first part is at 9271 + 158 + 2 = 9431. The item table ends at 9192, so the
    // records written above are not touched.
    for (int part : {2, 18, 34}) m_scenario.replace(9271 + 79 * 2 + part, 4, QByteArray(4, ' '));
    QVERIFY(writeAll(scenarioPath, m_scenario));
    m_palettes = fixturePaletteFile();
    QVERIFY(writeAll(m_base.filePath(gamefolder::kPalettes), m_palettes));

    // The images differ in size, seed and format, so that one file taken for another shows in the
    // stored bytes. Their endings mix upper and lower case on purpose, for the file list's filter.
    QVERIFY(testImage({48, 60}, 10, false).save(image(QStringLiteral("face.bmp"))));
    QVERIFY(writeGif(image(QStringLiteral("face.GIF")), testImage({40, 50}, 30, true)));
    QVERIFY(testImage({50, 70}, 20, false).save(image(QStringLiteral("face.PNG")), "PNG"));
    // Checks that Qt reads the hand-written GIF correctly before any test relies on it. Pixel 17,
    // 33 lies in block 2, 4 and has the colour 110, 120, 160.
    QCOMPARE(QImage(image(QStringLiteral("face.GIF"))).pixel(17, 33),
             testImage({40, 50}, 30, true).pixel(17, 33));
    QVERIFY(testImage({90, 100}, 50, false).save(image(QStringLiteral("photo.jpg")), "JPEG", 95));
    QVERIFY(testImage({130, 110}, 70, false).save(image(QStringLiteral("item.Bmp")), "BMP"));
    QVERIFY(testImage({30, 30}, 90, true).save(image(QStringLiteral("other.jpeg")), "JPEG"));
    // A file with an image's ending but no image in it, for the import's refusal. The text file
    // that follows must not appear in the file list at all.
    QVERIFY(writeAll(image(QStringLiteral("broken.jpg")), QByteArray("this is not a picture at all")));
    QVERIFY(writeAll(image(QStringLiteral("notes.txt")), QByteArray("notes")));

    // The hooks are set once and stay for all tests. They keep the run from waiting for a person:
    // a message is only noted down, and a question is counted and answered at once.
    setMessageHook([this](MessageKind, const QString& text) { m_messages << text; });
    setSaveQuestionHook([this] {
        ++m_questions;
        return m_answer;
    });
}

// Runs before every data row. The counters must start at zero because tests check exact numbers of
// messages and questions.
void TstGraphicsPanel::init() {
    m_messages.clear();
    m_questions = 0;
    m_answer = SaveAnswer::Discard;
}

// The window goes first, while its game folder still exists, and the folder after it. Two tests
// call this themselves to open the panel a second time. The call that Qt Test makes afterwards
// then finds null pointers and does nothing.
void TstGraphicsPanel::cleanup() {
    delete m_window;
    m_window = nullptr;
    m_panel = nullptr;
    m_work.reset();
}

// Makes a new game folder from the base files and adds the picture store. The store is large, so
// tests that do not write it get a link. A write through that link would reach the shared fixture
// and upset later tests, so a test that saves pictures must ask for a copy.
QString TstGraphicsPanel::makeFolder(bool copyStore) {
    m_work = std::make_unique<QTemporaryDir>();
    const QString folder = m_work->path();
    testutil::copyFolder(m_base.path(), folder);
    const QString target = QDir(folder).filePath(gamefolder::kPictures);
    if (copyStore)
        QFile::copy(m_fixture.filePath(gamefolder::kPictures), target);
    else
        testutil::linkFile(m_fixture.filePath(gamefolder::kPictures), target);
    return folder;
}

// Opens the graphics panel with the main window's button; the store is copied for tests that may write it.
void TstGraphicsPanel::openPanel(bool copyStore) {
    // A check that fails in this helper ends only the helper, and the calling test goes on. Later
    // failures of the same test may therefore be mere consequences of the first one reported.
    m_folder = makeFolder(copyStore);
    m_window = new MainWindow(m_folder);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    click(QStringLiteral("세력버튼"));
    m_panel = m_window->findChild<GraphicsPanel*>();
    QVERIFY(m_panel && m_panel->isVisible());
    // Points the folder list at the player's images, so that clickFile finds its rows. This
    // happens on every opening and hides whichever folder the panel chose by itself, which is why
    // listsStartInTheFolderUsedLast opens its second window without this helper.
    child<DirectoryList>(QStringLiteral("그래픽_폴더"))->setPath(m_images.path());
    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('\n')));
}

// Clicks the middle of the row with the given name, which must occur exactly once. It makes no
// check of which row is current afterwards, because a cancelled question puts the old row back.
void TstGraphicsPanel::clickFile(const QString& name) {
    auto* list = child<QListWidget>(QStringLiteral("그래픽_파일"));
    const QList<QListWidgetItem*> items = list->findItems(name, Qt::MatchExactly);
    QVERIFY2(items.size() == 1, qPrintable(name));
    // The row must be scrolled into view first: visualItemRect counts from the visible area, and a
    // click outside it would hit nothing. The event goes to the viewport because that is the
    // widget which receives an item view's mouse events.
    list->scrollToItem(items.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.first()).center());
}

void TstGraphicsPanel::chooseFile(const QString& name) {
    clickFile(name);
    auto* list = child<QListWidget>(QStringLiteral("그래픽_파일"));
    QCOMPARE(list->currentItem()->text(), name);
}

// Sends a real mouse click to the tab's title instead of setting the index, so the panel's
// handling of a tab change runs as it does for the player. It does not expect the change to
// succeed, since the answer Cancel keeps the old tab.
void TstGraphicsPanel::clickTab(int tab) {
    auto* tabs = child<QTabWidget>(QStringLiteral("이미지변경_탭"));
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(tab).center());
}

void TstGraphicsPanel::selectTab(int tab) {
    clickTab(tab);
    QCOMPARE(child<QTabWidget>(QStringLiteral("이미지변경_탭"))->currentIndex(), tab);
}

// Empties the number box, types the text and confirms it with Enter. Delete is pressed separately
// so that an empty text really leaves an empty box. The box is on the controls of the face tabs,
// so the item tab must not be showing.
void TstGraphicsPanel::enterFace(const QString& text) {
    QVERIFY(testutil::clickInto(child(QStringLiteral("그래픽_얼굴번호"))));
    testutil::pressKey(Qt::Key_A, Qt::ControlModifier);
    testutil::pressKey(Qt::Key_Delete);
    testutil::typeKeys(text);
    testutil::pressKey(Qt::Key_Return);
}

// The item list has a row for each of its 255 records in file order, so the row number is the item
// number.
void TstGraphicsPanel::selectItem(int n) {
    testutil::chooseRow(child<QComboBox>(QStringLiteral("그래픽_아이템리스트_콤보")), n);
}

// Reads the preview BMP and returns its pixels in the store's order. A BMP keeps its bottom row
// first, so the rows are taken from the end: a small face's top row is at 1078 + 79 * 64 = 6134.
// The 1078 bytes in front are two headers of 14 and 40 bytes and a palette of 1024.
QByteArray TstGraphicsPanel::previewPixels(int type) const {
    const QByteArray bmp = readAll(preview());
    const int width = pictureSize(type).width();
    QByteArray pixels;
    // A file of another size, or a missing one, gives an empty array. This also guards the row
    // arithmetic, which counts on rows without padding.
    if (bmp.size() != 1078 + pictureBytes(type)) return pixels;
    // The row number is signed because the loop ends by going below zero.
    for (qint64 row = pictureSize(type).height() - 1; row >= 0; --row)
        pixels.append(bmp.mid(1078 + row * width, width));
    return pixels;
}

// Also true when nothing was written at all. Tests that expect a change must compare the picture's
// own bytes as well.
bool TstGraphicsPanel::storeChangedOnlyIn(int type, int number) const {
    return testutil::changedOnlyInside(m_storeBytes, readAll(store()), pictureOffset(type, number),
                                       pictureBytes(type));
}

// --- Opening
// -------------------------------------------------------------------------------------------------

void TstGraphicsPanel::opensOnFirstOfficersSmallFaceAndItemZero() {
    openPanel(false);
    QCOMPARE(child<QTabWidget>(QStringLiteral("이미지변경_탭"))->currentIndex(), kSmallTab);
    QVERIFY(child(QStringLiteral("그래픽_장수컨트롤"))->isVisible());
    QCOMPARE(child<QLineEdit>(QStringLiteral("그래픽_얼굴번호"))->text(), QStringLiteral("0"));
    QCOMPARE(child<QLineEdit>(QStringLiteral("그래픽_장수번호"))->text(), QStringLiteral("0"));
    QCOMPARE(child<QComboBox>(QStringLiteral("그래픽_장수리스트_콤보"))->currentText(),
             testutil::miniSlotOfficerName(0));
    QCOMPARE(previewPixels(kSmall), fixturePixels(kSmall, 0));
    // The face on screen is the one the preview file holds, at twice its size as on the officer panel:
    // each pixel a block of four.
    QCOMPARE(testutil::shownImage(child(QStringLiteral("이미지_사진(2)"))).size(), QSize(130, 162));
    QCOMPARE(testutil::shownCentred(child(QStringLiteral("이미지_사진(2)")), QSize(128, 160)),
             QImage(preview())
                 .convertToFormat(QImage::Format_RGB32)
                 .scaled(128, 160, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    QCOMPARE(state(), int(graphics::EditState::Clean));

    // 658 originals less the unnamed one, two separators and six custom officers.
    QCOMPARE(child<QComboBox>(QStringLiteral("그래픽_장수리스트_콤보"))->count(), 657 + 2 + 6);
    auto* items = child<QComboBox>(QStringLiteral("그래픽_아이템리스트_콤보"));
    // One row for each record, and none added or left out for the odd records of items 7 to 10.
    QCOMPARE(items->count(), 255);
    QCOMPARE(items->currentIndex(), 0);
    QCOMPARE(items->itemText(3), QStringLiteral("Iron Sword"));
    QCOMPARE(child<QLineEdit>(QStringLiteral("그래픽_아이템이름"))->text(), QStringLiteral("보물0"));
    QCOMPARE(child<QComboBox>(QStringLiteral("그래픽_아이템종류_콤보"))->count(), 12);
    // The 26 specialties and one more row for none, which is row 26.
    QCOMPARE(child<QComboBox>(QStringLiteral("그래픽_특기_콤보"))->count(), 27);
    QCOMPARE(child<QLabel>(QStringLiteral("이미지_사진(0)"))->pixmap().size(), QSize(120, 120));

    // Closing and opening again starts over on the same tab and face.
    selectTab(kItemTab);
    // The panel is closed while the item tab is showing. Coming back to the small face tab then
    // proves that opening resets the tab and does not just keep the last one.
    click(QStringLiteral("그래픽닫음_버튼"));
    QVERIFY(!m_panel->isVisible());
    click(QStringLiteral("세력버튼"));
    QCOMPARE(child<QTabWidget>(QStringLiteral("이미지변경_탭"))->currentIndex(), kSmallTab);
    QCOMPARE(previewPixels(kSmall), fixturePixels(kSmall, 0));
    // The fixed lists are counted again because filling them a second time without clearing would
    // double their rows.
    QCOMPARE(child<QComboBox>(QStringLiteral("그래픽_아이템종류_콤보"))->count(), 12);
    QCOMPARE(child<QComboBox>(QStringLiteral("그래픽_특기_콤보"))->count(), 27);
    QCOMPARE(child<QComboBox>(QStringLiteral("그래픽_장수리스트_콤보"))->count(), 665);
    QVERIFY(m_messages.isEmpty());
}

void TstGraphicsPanel::controlsCarryTheirNamesAndTips() {
    openPanel(false);
    auto* tabs = child<QTabWidget>(QStringLiteral("이미지변경_탭"));
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->tabText(0), QStringLiteral("아이템"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("큰얼굴"));
    QCOMPARE(tabs->tabText(2), QStringLiteral("작은얼굴"));
    const QList<QPair<QString, QString>> tips{
        {"그래픽_얼굴번호", "바꿀 얼굴번호를 직접 입력하세요"},
        {"그래픽_장수리스트_콤보", "장수명으로 바꿀 얼굴번호를 선택하세요"},
        {"BMP가져오기(1)", "작은얼굴의 이미지를 가져옵니다."},
        {"BMP가져오기(2)", "큰얼굴의 이미지를 가져옵니다."},
        {"BMP가져오기(3)", "반드시 이미지 사이즈(120X120)가 같아야합니다."},
        {"그래픽_아이템이름", "아이템의 이름을 바꿀수 있습니다."},
        {"그래픽_아이템파워", "1~100 (0~100)"},  // a number box adds the range it accepts
        {"그래픽저장_버튼", "선택된 얼굴이미지로 저장됩니다.  도뮤린 초기화면으로 되돌아간후 다시로딩하세요"},
        {"그래픽닫음_버튼", "닫기"},
    };
    for (const auto& [name, tip] : tips) QCOMPARE(child(name)->toolTip(), tip);
    const QStringList captions{"<", "<<", "<<<", "|<", ">", ">>", ">>>", ">|"};
    // The number in a step button's name gives its place in this order: 1 to 4 go down and 5 to 8
    // go up, each from the smallest step to the end of the range. The rows of stepButtons use the
    // same numbers.
    for (int k = 1; k <= 8; ++k) {
        auto* step = child<QPushButton>(QStringLiteral("그래픽_얼굴이동(%1)").arg(k));
        QCOMPARE(step->text(), captions[k - 1]);
        QCOMPARE(step->toolTip(), QStringLiteral("바꿀 얼굴번호를 클릭하여 선택하세요"));
    }
    for (int k = 1; k <= 3; ++k)
        QCOMPARE(child<QPushButton>(QStringLiteral("BMP가져오기(%1)").arg(k))->text(),
                 QStringLiteral("미리보기"));
    // Each conversion button and picture sits on its own tab.
    QVERIFY(tabs->widget(kSmallTab)->isAncestorOf(child(QStringLiteral("BMP가져오기(1)"))));
    QVERIFY(tabs->widget(kBigTab)->isAncestorOf(child(QStringLiteral("BMP가져오기(2)"))));
    QVERIFY(tabs->widget(kItemTab)->isAncestorOf(child(QStringLiteral("BMP가져오기(3)"))));
    for (int t = 0; t < 3; ++t)
        QVERIFY(tabs->widget(t)->isAncestorOf(child(QStringLiteral("이미지_사진(%1)").arg(t))));
    QVERIFY(tabs->widget(kItemTab)->isAncestorOf(child(QStringLiteral("그래픽_아이템컨트롤"))));
    QCOMPARE(child<QLabel>(QStringLiteral("처리중"))->text(), QStringLiteral("변환중"));
    // The busy sign and the converted picture exist from the start but stay hidden while nothing
    // is going on. The names must be found all the same, which is why child does not ask for
    // visible controls.
    QVERIFY(!child(QStringLiteral("처리중"))->isVisible());
    QVERIFY(!child(QStringLiteral("가상사진"))->isVisible());
    QCOMPARE(child<QComboBox>(QStringLiteral("그래픽_특기_콤보"))->itemText(26), QStringLiteral("없음"));
    QCOMPARE(child<QComboBox>(QStringLiteral("그래픽_아이템종류_콤보"))->itemText(11),
             QStringLiteral("장식"));

    // The face controls belong to the face tabs.
    selectTab(kItemTab);
    QVERIFY(!child(QStringLiteral("그래픽_장수컨트롤"))->isVisible());
    selectTab(kBigTab);
    QVERIFY(child(QStringLiteral("그래픽_장수컨트롤"))->isVisible());
    // Changing to the big face tab has written the preview file anew with the big picture of the
    // same face.
    QCOMPARE(previewPixels(kBig), fixturePixels(kBig, 0));
}

void TstGraphicsPanel::fileListsFollowDriveAndFolder() {
    openPanel(false);
    auto* files = child<QListWidget>(QStringLiteral("그래픽_파일"));
    QStringList shown;
    for (int i = 0; i < files->count(); ++i) shown << files->item(i)->text();
    // Every file the import reads, without regard to letter case; other files are not offered.
    QCOMPARE(shown, (QStringList{"broken.jpg", "face.bmp", "face.GIF", "face.PNG", "item.Bmp", "other.jpeg",
                                 "photo.jpg"}));

    auto* drives = child<DriveCombo>(QStringLiteral("그래픽_드라이브"));
    QVERIFY(drives->count() >= 1);
    // The root is looked up in the form the platform shows, which makes the test work with drive
    // letters as well as with a single root.
    QVERIFY(drives->findText(QDir::toNativeSeparators(QDir::rootPath())) >= 0);
    testutil::chooseRow(drives, drives->findText(QDir::toNativeSeparators(QDir::rootPath())));
    QCOMPARE(child<DirectoryList>(QStringLiteral("그래픽_폴더"))->path(), QDir::rootPath());
    // An empty result here means that the file list followed the drive: face.bmp is in the image
    // folder and is not expected in the root folder.
    QVERIFY(files->findItems(QStringLiteral("face.bmp"), Qt::MatchExactly).isEmpty());
}

// --- Importing faces
// ----------------------------------------------------------------------------------------

void TstGraphicsPanel::faceImportEndToEnd_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("face");
    QTest::newRow("BMP into small face 3") << "face.bmp" << kSmallTab << "3";
    QTest::newRow("GIF into big face 700 (no officer)") << "face.GIF" << kBigTab << "700";
    QTest::newRow("JPEG into big face 845") << "photo.jpg" << kBigTab << "845";
}

void TstGraphicsPanel::faceImportEndToEnd() {
    QFETCH(QString, file);
    QFETCH(int, tab);
    QFETCH(QString, face);
    openPanel(true);
    // For the tabs used here this gives type 1 for the small face and 2 for the big one. The same
    // number picks the conversion button and the store's picture area.
    const int type = 3 - tab;
    if (tab != kSmallTab) selectTab(tab);
    enterFace(face);
    QCOMPARE(m_panel->faceNumber(), qint16(face.toInt()));
    // Checks the starting point. If the stored picture were not on show here, the comparison after
    // the import could not tell whether the import changed anything.
    QCOMPARE(previewPixels(type), fixturePixels(type, face.toInt()));

    chooseFile(file);
    QCOMPARE(state(), int(graphics::EditState::FileChosen));
    // The file is shown whole in its own shape, not yet converted (a small face's room is twice the
    // face); the preview file is untouched.
    const QImage shown = child<QLabel>(QStringLiteral("이미지_사진(%1)").arg(tab))->pixmap().toImage();
    const QSize fileSize = QImage(image(file)).size();
    // The small face's label always has the doubled size of 128 by 160, whatever the file's shape.
    // The big face's label takes the file's own size until the conversion.
    QCOMPARE(shown.size(), tab == kSmallTab ? QSize(128, 160) : fileSize);
    // Only the centre pixel is compared, since the fitted image may be narrower or lower than its
    // room and its centre falls on the room's centre. A file of 48 by 60 has the proportions of
    // 128 by 160 and fills the room, so its centre is pixel 64, 80.
    if (tab == kSmallTab) {
        const QSize fitted = fileSize.scaled(128, 160, Qt::KeepAspectRatio);
        QCOMPARE(shown.pixelColor(64, 80),
                 QImage(image(file))
                     .scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                     .pixelColor(fitted.width() / 2, fitted.height() / 2));
    }
    QCOMPARE(previewPixels(type), fixturePixels(type, face.toInt()));

    click(QStringLiteral("BMP가져오기(%1)").arg(type));
    QCOMPARE(state(), int(graphics::EditState::Changed));
    // The expected bytes are worked out from the file itself and not from the panel's picture, so
    // a wrong size, palette or row order shows up here.
    const QByteArray expected = expectedImport(image(file), type, facePalette());
    QCOMPARE(previewPixels(type), expected);
    QCOMPARE(child<QLabel>(QStringLiteral("가상사진"))->pixmap().size(), pictureSize(type));
    QCOMPARE(child<QLabel>(QStringLiteral("이미지_사진(%1)").arg(tab))->pixmap().size(),
             tab == kSmallTab ? QSize(128, 160) : pictureSize(type));

    save();
    QCOMPARE(state(), int(graphics::EditState::Clean));
    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('\n')));
    QCOMPARE(bytesAt(store(), pictureOffset(type, face.toInt()), pictureBytes(type)), expected);
    QVERIFY(storeChangedOnlyIn(type, face.toInt()));
    // A face save concerns the picture store alone. The scenario and the palettes must stay as
    // they were.
    QCOMPARE(readAll(scenario()), m_scenario);
    QCOMPARE(readAll(gamefolder::filePath(m_folder, gamefolder::kPalettes)), m_palettes);
    // What is on show after the save is the stored picture.
    QCOMPARE(previewPixels(type), expected);
}

void TstGraphicsPanel::saveBeforePreviewThenSaveAgain() {
    openPanel(true);
    enterFace(QStringLiteral("5"));
    // A file chosen but not converted: the save refuses and writes nothing.
    chooseFile(QStringLiteral("photo.jpg"));
    QCOMPARE(state(), int(graphics::EditState::FileChosen));
    save();
    QCOMPARE(m_messages, QStringList{QStringLiteral("먼저 미리보기버튼을 클릭하세요")});
    // The refused save also drops the chosen file, so the panel is back at the stored picture with
    // nothing left to save.
    QCOMPARE(state(), int(graphics::EditState::Clean));
    QCOMPARE(readAll(store()), m_storeBytes);

    // A second save stores the picture that was on show before the file was chosen: the stored face.
    save();
    // Still one message: the second save is accepted. It writes the stored face over itself, so
    // the store stays equal to the fixture byte for byte.
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(readAll(store()), m_storeBytes);
    QCOMPARE(m_questions, 0);
}

void TstGraphicsPanel::anotherFileAfterAConversion_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<SaveAnswer>("answer");
    for (int tab : {kSmallTab, kItemTab}) {
        const char* where = tab == kItemTab ? "item" : "face";
        QTest::addRow("%s, yes", where) << tab << SaveAnswer::Save;
        QTest::addRow("%s, no", where) << tab << SaveAnswer::Discard;
        QTest::addRow("%s, cancel", where) << tab << SaveAnswer::Cancel;
    }
}

void TstGraphicsPanel::anotherFileAfterAConversion() {
    // Another image file replaces a conversion that is not stored: the player is asked first. 예 stores
    // the conversion, 아니오 drops it (the stored picture is shown and saved again), 취소 keeps it on show
    // with the file it came from.
    QFETCH(int, tab);
    QFETCH(SaveAnswer, answer);
    openPanel(true);
    // The face is chosen before the tab is changed, because the number box is hidden on the item
    // tab.
    enterFace(QStringLiteral("12"));
    if (tab == kItemTab) {
        selectTab(kItemTab);
        selectItem(57);
    }
    const int type = tab == kItemTab ? kItem : kSmall;
    const int number = tab == kItemTab ? 57 : 12;
    chooseFile(QStringLiteral("face.GIF"));
    click(QStringLiteral("BMP가져오기(%1)").arg(type));
    const QByteArray converted = previewPixels(type);
    // Makes sure that the conversion differs from the stored picture. Otherwise the later checks
    // could not tell a stored conversion from a dropped one.
    QVERIFY(converted != fixturePixels(type, number));

    m_answer = answer;
    auto* files = child<QListWidget>(QStringLiteral("그래픽_파일"));
    const QListWidgetItem* before = files->currentItem();
    // clickFile is used and not chooseFile, as the answer Cancel must leave the old row current.
    clickFile(QStringLiteral("face.bmp"));
    QCOMPARE(m_questions, 1);
    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('\n')));
    if (answer == SaveAnswer::Cancel) {
        QCOMPARE(files->currentItem(), before);
        QCOMPARE(state(), int(graphics::EditState::Changed));
        QCOMPARE(previewPixels(type), converted);
        QCOMPARE(readAll(store()), m_storeBytes);
        // The conversion kept by Cancel must still be a complete one, so it is saved and looked
        // for in the store.
        save();
        QCOMPARE(bytesAt(store(), pictureOffset(type, number), pictureBytes(type)), converted);
        QVERIFY(storeChangedOnlyIn(type, number));
        return;
    }
    QCOMPARE(files->currentItem()->text(), QStringLiteral("face.bmp"));
    QCOMPARE(state(), int(graphics::EditState::FileChosen));
    if (answer == SaveAnswer::Save) {
        QCOMPARE(bytesAt(store(), pictureOffset(type, number), pictureBytes(type)), converted);
        QVERIFY(storeChangedOnlyIn(type, number));
    } else {
        QCOMPARE(readAll(store()), m_storeBytes);
        // The discarded conversion is gone from the preview file: the refused save and the one after it
        // store nothing new.
        if (tab != kItemTab) QCOMPARE(previewPixels(type), fixturePixels(type, number));
        // The new file is chosen but not converted, so the first save is refused and drops it. The
        // second one stores whatever is on show, which would bring the discarded conversion back
        // if any of it were left.
        save();
        save();
        QCOMPARE(readAll(store()), m_storeBytes);
    }
}

void TstGraphicsPanel::tabChangeDropsUnconvertedImage() {
    openPanel(true);
    chooseFile(QStringLiteral("face.bmp"));
    selectTab(kBigTab);
    QCOMPARE(m_messages, QStringList{QStringLiteral("미리보기가 안된 이미지는 저장되지 않습니다.")});
    QCOMPARE(m_questions, 0);
    QCOMPARE(state(), int(graphics::EditState::Clean));
    QCOMPARE(previewPixels(kBig), fixturePixels(kBig, 0));
    // Choosing a file and then an officer drops it without a word.
    chooseFile(QStringLiteral("face.bmp"));
    auto* officers = child<QComboBox>(QStringLiteral("그래픽_장수리스트_콤보"));
    testutil::chooseRow(officers, 4);
    QCOMPARE(state(), int(graphics::EditState::Clean));
    // The count is still 1 from the tab change. Changing the officer has added no message.
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(readAll(store()), m_storeBytes);
}

void TstGraphicsPanel::leavingAConversionAsks_data() {
    QTest::addColumn<QString>("leave");
    QTest::addColumn<SaveAnswer>("answer");
    // The seven ways out are crossed with the three answers, giving 21 rows. Each name is matched
    // by a branch in the test, except "tab", which is the final else.
    for (const char* leave : {"officer", "find", "step", "enter", "close", "window", "tab"}) {
        QTest::addRow("%s, yes", leave) << leave << SaveAnswer::Save;
        QTest::addRow("%s, no", leave) << leave << SaveAnswer::Discard;
        QTest::addRow("%s, cancel", leave) << leave << SaveAnswer::Cancel;
    }
}

void TstGraphicsPanel::leavingAConversionAsks() {
    // Every way of leaving the face in use asks once. 예 stores the conversion as face 12, 아니오 drops it,
    // 취소 stays on face 12 with the conversion on show, still to be saved.
    QFETCH(QString, leave);
    QFETCH(SaveAnswer, answer);
    openPanel(true);
    enterFace(QStringLiteral("12"));
    chooseFile(QStringLiteral("face.GIF"));
    click(QStringLiteral("BMP가져오기(1)"));
    const QByteArray converted = previewPixels(kSmall);
    auto* officers = child<QComboBox>(QStringLiteral("그래픽_장수리스트_콤보"));
    // The row's data is the officer's number, which differs from the row number after the gap at
    // officer 2. Cancel must bring back this officer.
    const int officerBefore = officers->currentData().toInt();

    m_answer = answer;
    if (leave == "officer") {
        // Row 40 is officer 41, because the unnamed officer 2 has no row. What matters is that it
        // is another officer than the one in use.
        testutil::chooseRow(officers, 40);
    } else if (leave == "find") {
        // A row's whole text and Enter: one question, never a second one from the combo box itself.
        QVERIFY(testutil::clickInto(officers));
        testutil::retype(officers->itemText(40));
        testutil::pressKey(Qt::Key_Return);
    } else if (leave == "step") {
        click(QStringLiteral("그래픽_얼굴이동(5)"));
    } else if (leave == "enter") {
        enterFace(QStringLiteral("123"));
    } else if (leave == "close") {
        click(QStringLiteral("그래픽닫음_버튼"));
    } else if (leave == "window") {
        m_window->close();
    } else {
        // Only the click is made, since with Cancel the tab must not change.
        clickTab(kBigTab);
    }
    QCOMPARE(m_questions, 1);
    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('\n')));
    const bool leaves = leave == "close" || leave == "window";
    if (answer == SaveAnswer::Cancel) {
        QVERIFY(m_panel->isVisible());
        QCOMPARE(child<QTabWidget>(QStringLiteral("이미지변경_탭"))->currentIndex(), kSmallTab);
        QCOMPARE(m_panel->faceNumber(), qint16(12));
        QCOMPARE(child<QLineEdit>(QStringLiteral("그래픽_얼굴번호"))->text(), QStringLiteral("12"));
        // The list, the number box and the face number must all agree again after Cancel. A list
        // left on the new officer would show one face and save another.
        QCOMPARE(officers->currentData().toInt(), officerBefore);
        QCOMPARE(state(), int(graphics::EditState::Changed));
        QCOMPARE(previewPixels(kSmall), converted);
        QCOMPARE(readAll(store()), m_storeBytes);
        // Saving after Cancel shows that the face number in use is still 12 and not the one the
        // player was about to go to.
        save();
        QCOMPARE(bytesAt(store(), pictureOffset(kSmall, 12), 5120), converted);
        QVERIFY(storeChangedOnlyIn(kSmall, 12));
        return;
    }
    // Closing the panel or the window hides the panel; the other five ways leave it open with a
    // new face or tab.
    QCOMPARE(m_panel->isVisible(), !leaves);
    QCOMPARE(state(), int(graphics::EditState::Clean));
    if (answer == SaveAnswer::Save) {
        QCOMPARE(bytesAt(store(), pictureOffset(kSmall, 12), 5120), converted);
        QVERIFY(storeChangedOnlyIn(kSmall, 12));
        QVERIFY(
            child<QLabel>(QStringLiteral("저장알림_라벨"))->text().contains(QStringLiteral("G_MAINDY.T8")));
    } else {
        QCOMPARE(readAll(store()), m_storeBytes);
    }
}

void TstGraphicsPanel::leavingEditedItemAsks_data() {
    QTest::addColumn<QString>("leave");
    QTest::addColumn<SaveAnswer>("answer");
    for (const char* leave : {"list", "find", "tab", "file then tab", "close"}) {
        QTest::addRow("%s, yes", leave) << leave << SaveAnswer::Save;
        QTest::addRow("%s, no", leave) << leave << SaveAnswer::Discard;
        QTest::addRow("%s, cancel", leave) << leave << SaveAnswer::Cancel;
    }
}

void TstGraphicsPanel::leavingEditedItemAsks() {
    // A power typed into item 10, then the item left: one question. 예 writes item 10's record only (and
    // its picture as read), 아니오 writes nothing, 취소 keeps item 10 and the typed power on show.
    QFETCH(QString, leave);
    QFETCH(SaveAnswer, answer);
    openPanel(true);
    selectTab(kItemTab);
    selectItem(10);
    auto* power = child<QLineEdit>(QStringLiteral("그래픽_아이템파워"));
    QVERIFY(testutil::clickInto(power));
    // The power is typed key by key, since a text set by the program does not mark the item as
    // changed.
    testutil::retype(QStringLiteral("99"));
    auto* list = child<QComboBox>(QStringLiteral("그래픽_아이템리스트_콤보"));

    m_answer = answer;
    if (leave == "list") {
        selectItem(30);
    } else if (leave == "find") {
        QVERIFY(testutil::clickInto(list));
        testutil::retype(QStringLiteral("보물30"));
        testutil::pressKey(Qt::Key_Return);
    } else if (leave == "tab") {
        clickTab(kBigTab);
    } else if (leave == "file then tab") {
        // An image chosen and not converted keeps the typed power marked: leaving still asks.
        chooseFile(QStringLiteral("item.Bmp"));
        QCOMPARE(state(), int(graphics::EditState::FileChosen));
        // Both things are pending now, the typed power and the unconverted image. The tab change
        // must ask about the first and warn about the second.
        clickTab(kBigTab);
    } else {
        click(QStringLiteral("그래픽닫음_버튼"));
    }
    QCOMPARE(m_questions, 1);
    const QByteArray after = readAll(scenario());
    if (answer == SaveAnswer::Cancel) {
        QVERIFY(m_panel->isVisible());
        QCOMPARE(child<QTabWidget>(QStringLiteral("이미지변경_탭"))->currentIndex(), kItemTab);
        QCOMPARE(list->currentIndex(), 10);
        QCOMPARE(power->text(), QStringLiteral("99"));
        // Cancel restores exactly the state before the attempt. With a file chosen this is
        // FileChosen, although the item has typed changes as well.
        QCOMPARE(state(), int(leave == "file then tab" ? graphics::EditState::FileChosen
                                                       : graphics::EditState::Changed));
        QCOMPARE(after, m_scenario);
    } else if (answer == SaveAnswer::Save) {
        QVERIFY(testutil::changedOnlyInside(m_scenario, after, itemOffset(10), kItemSize));
        // Byte 17 of the record holds the power, so this is the typed 99 in item 10's own place.
        QCOMPARE(quint8(after[itemOffset(10) + 17]), quint8(99));
        QVERIFY(child<QLabel>(QStringLiteral("저장알림_라벨"))->text().contains(QStringLiteral("D_sce.t8")));
    } else {
        QCOMPARE(after, m_scenario);
    }
    // Holds for all three answers: no picture was converted, so even the accepted save leaves the
    // store as it was.
    QCOMPARE(readAll(store()), m_storeBytes);
    // The warning about the unconverted image comes only when the tab is really left. Cancel keeps
    // the image chosen, so there is nothing to warn about yet.
    const QStringList expected =
        leave == "file then tab" && answer != SaveAnswer::Cancel
            ? QStringList{QStringLiteral("미리보기가 안된 이미지는 저장되지 않습니다.")}
            : QStringList{};
    QCOMPARE(m_messages, expected);
}

void TstGraphicsPanel::findWithoutMatchKeepsTheEntry() {
    // Enter on a text no officer has is no choice: the converted face stays without a question.
    openPanel(true);
    enterFace(QStringLiteral("12"));
    chooseFile(QStringLiteral("face.GIF"));
    click(QStringLiteral("BMP가져오기(1)"));
    const QByteArray converted = previewPixels(kSmall);
    auto* officers = child<QComboBox>(QStringLiteral("그래픽_장수리스트_콤보"));
    const int officer = officers->currentData().toInt();
    QVERIFY(testutil::clickInto(officers));
    testutil::retype(QStringLiteral("zzz"));
    testutil::pressKey(Qt::Key_Return);
    // No question may come, because the list ends up on the officer it had and the face is not
    // left.
    QCOMPARE(m_questions, 0);
    QCOMPARE(officers->currentData().toInt(), officer);
    QCOMPARE(state(), int(graphics::EditState::Changed));
    QCOMPARE(previewPixels(kSmall), converted);
}

void TstGraphicsPanel::conversionIsSavedAsItsOwnTab_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("small face, then the big face tab") << kSmallTab << kBigTab;
    QTest::newRow("big face, then the item tab") << kBigTab << kItemTab;
    QTest::newRow("item, then the small face tab") << kItemTab << kSmallTab;
}

void TstGraphicsPanel::conversionIsSavedAsItsOwnTab() {
    QFETCH(int, from);
    QFETCH(int, to);
    openPanel(true);
    // The face is entered on the small face tab, where the panel opens, before going to the tab
    // under test. It must stay 14 through all that follows.
    enterFace(QStringLiteral("14"));
    selectTab(from);
    if (from == kItemTab) selectItem(57);
    chooseFile(QStringLiteral("item.Bmp"));
    const int type = from == kItemTab ? kItem : 3 - from;
    click(QStringLiteral("BMP가져오기(%1)").arg(type));
    const QByteArray converted = previewPixels(type);

    m_answer = SaveAnswer::Save;
    // The tab has already been clicked when the question is answered, so a save that looked at the
    // new tab would write the conversion as the wrong type. The store check below catches that by
    // picture type and number.
    selectTab(to);
    QCOMPARE(m_questions, 1);
    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('\n')));
    const int number = from == kItemTab ? 57 : 14;
    QCOMPARE(bytesAt(store(), pictureOffset(type, number), pictureBytes(type)), converted);
    QVERIFY(storeChangedOnlyIn(type, number));
    if (from == kItemTab) {
        // The item save also wrote its record as read (its name's filler now spaces) and shows item 0 again.
        const QByteArray after = readAll(scenario());
        QVERIFY(testutil::changedOnlyInside(m_scenario, after, itemOffset(57), kItemSize));
        QByteArray record = fixtureItem(57);
        record.replace(1, 13, nameField(QStringLiteral("보물57")));
        QCOMPARE(after.mid(itemOffset(57), kItemSize), record);
        QCOMPARE(child<QComboBox>(QStringLiteral("그래픽_아이템리스트_콤보"))->currentIndex(), 0);
    }
    // Saving an item must not put its number 57 in the place of the face number.
    QCOMPARE(m_panel->faceNumber(), qint16(14));
    if (to != kItemTab) QCOMPARE(previewPixels(3 - to), fixturePixels(3 - to, 14));
}

void TstGraphicsPanel::unreadableImageChangesNothing() {
    openPanel(false);
    enterFace(QStringLiteral("3"));
    auto* picture = child<QLabel>(QStringLiteral("이미지_사진(2)"));
    // The broken file is tried twice, first on a clean panel and then over a conversion that is
    // not saved. In the second round the conversion must survive, since the file that should
    // replace it cannot be read.
    for (bool converted : {false, true}) {
        if (converted) {
            chooseFile(QStringLiteral("face.bmp"));
            click(QStringLiteral("BMP가져오기(1)"));
        }
        const int stateBefore = state();
        const QByteArray previewBefore = readAll(preview());
        const QImage pictureBefore = testutil::shownImage(picture);
        m_messages.clear();
        chooseFile(QStringLiteral("broken.jpg"));
        // The messages were cleared just before, so this counts only the one for the broken file.
        // Its text must name the file so the player knows which one was refused.
        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages.first().contains(QStringLiteral("broken.jpg")), qPrintable(m_messages.first()));
        QCOMPARE(state(), stateBefore);
        QCOMPARE(readAll(preview()), previewBefore);
        QCOMPARE(testutil::shownImage(picture), pictureBefore);
    }
}

void TstGraphicsPanel::imageFromAnywhere_data() {
    QTest::addColumn<QString>("how");  // "drop" on the picture, or "browse" with 찾아보기
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("file");
    QTest::newRow("PNG dropped on the small face") << "drop" << kSmallTab << "face.PNG";
    QTest::newRow("JPEG dropped on the item picture") << "drop" << kItemTab << "photo.jpg";
    QTest::newRow("GIF browsed for on the big face") << "browse" << kBigTab << "face.GIF";
}

// An image dropped on the picture, or picked with 찾아보기 from another folder, is imported exactly as the
// same file chosen in the lists: the same bytes reach the store, and the lists show where it came from.
void TstGraphicsPanel::imageFromAnywhere() {
    QFETCH(QString, how);
    QFETCH(int, tab);
    QFETCH(QString, file);
    // A second folder, apart from the one the lists show, so that the lists must move there by
    // themselves.
    QTemporaryDir elsewhere;
    const QString path = elsewhere.filePath(file);
    QVERIFY(QFile::copy(image(file), path));
    const int type = tab == kItemTab ? kItem : 3 - tab;
    const int number = tab == kItemTab ? 0 : 3;

    QByteArray byLists;
    // The pass through the lists runs first and leaves its stored bytes in byLists. The second
    // pass imports the same file the other way and must match them. Each pass has its own game
    // folder with an unchanged store.
    for (const bool fromLists : {true, false}) {
        openPanel(true);
        if (tab != kSmallTab) selectTab(tab);
        if (tab != kItemTab) enterFace(QString::number(number));
        if (fromLists) {
            chooseFile(file);
        } else if (how == "drop") {
            auto* picture = child(QStringLiteral("이미지_사진(%1)").arg(tab));
            QMimeData mime;
            mime.setUrls({QUrl::fromLocalFile(path)});
            // A widget must accept the enter event before a drop can follow. Both events are sent
            // directly, so they are handled before sendEvent returns and the local mime data lives
            // long enough.
            QDragEnterEvent enter(picture->rect().center(), Qt::CopyAction, &mime, Qt::LeftButton, {});
            QApplication::sendEvent(picture, &enter);
            QVERIFY(enter.isAccepted());
            QDropEvent drop(QPointF(picture->rect().center()), Qt::CopyAction, &mime, Qt::LeftButton, {});
            QApplication::sendEvent(picture, &drop);
            QVERIFY(drop.isAccepted());
        } else {
            QString askedIn;
            // Takes the place of the file dialog, notes the folder it was to open in and returns
            // the path. It refers to local variables, so it must be removed again before this
            // block ends.
            setOpenImageFileHook([&](QWidget*, const QString& folder) {
                askedIn = folder;
                return path;
            });
            click(QStringLiteral("찾아보기_버튼"));
            setOpenImageFileHook({});
            QCOMPARE(askedIn, m_images.path());
        }
        QCOMPARE(state(), int(graphics::EditState::FileChosen));
        auto* files = child<FileList>(QStringLiteral("그래픽_파일"));
        // The paths are compared as QDir objects, which look past differences in how the same
        // folder is written.
        QCOMPARE(QDir(files->path()), QDir(fromLists ? m_images.path() : elsewhere.path()));
        QCOMPARE(files->selectedFileName(), file);
        click(QStringLiteral("BMP가져오기(%1)").arg(type));
        save();
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('\n')));
        const QByteArray stored = bytesAt(store(), pictureOffset(type, number), pictureBytes(type));
        QVERIFY(storeChangedOnlyIn(type, number));
        // Without this check, two imports that both did nothing would count as equal.
        QVERIFY(stored != fixturePixels(type, number));
        if (fromLists)
            byLists = stored;
        else
            QCOMPARE(stored, byLists);
        // Closes this pass's window before the next openPanel puts a new one in m_window, which
        // would otherwise leave the first without an owner.
        cleanup();
    }
}

// The lists open where the player last took an image from, also in a later run of the editor.
void TstGraphicsPanel::listsStartInTheFolderUsedLast() {
    QTemporaryDir other;
    QVERIFY(QFile::copy(image(QStringLiteral("face.bmp")), other.filePath(QStringLiteral("mine.bmp"))));
    openPanel(false);
    auto* folders = child<DirectoryList>(QStringLiteral("그래픽_폴더"));
    folders->setPath(other.path());
    chooseFile(QStringLiteral("mine.bmp"));
    cleanup();

    // The second window gets a new game folder made from the base files. The folder of images must
    // therefore have been remembered somewhere outside the old game folder.
    m_folder = makeFolder(false);
    m_window = new MainWindow(m_folder);
    m_window->show();
    click(QStringLiteral("세력버튼"));
    QCOMPARE(QDir(child<DirectoryList>(QStringLiteral("그래픽_폴더"))->path()), QDir(other.path()));
    QVERIFY(!child<QListWidget>(QStringLiteral("그래픽_파일"))
                 ->findItems("mine.bmp", Qt::MatchExactly)
                 .isEmpty());
}

// A game folder where the preview file cannot be written: the faces and the item picture are shown all the
// same, one message says the folder cannot be written (and names no file of the editor's own), and a save
// is refused in the same words with the store unchanged.
void TstGraphicsPanel::unwritableGameFolder() {
    m_folder = makeFolder(true);
    QFile::remove(preview());
    // A folder with the preview file's name stands in its way, so opening that file for writing
    // fails. Unlike taking away permissions, this also works for a user whom permissions do not
    // bind. The existing preview file has to be removed first.
    QVERIFY(QDir(m_folder).mkdir(gamefolder::kPreview));
    // The window is opened by hand, because openPanel insists that no message appears and here one
    // is expected.
    m_window = new MainWindow(m_folder);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    click(QStringLiteral("세력버튼"));
    m_panel = m_window->findChild<GraphicsPanel*>();
    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages.first().contains(QStringLiteral("게임 폴더에 쓸 수 없습니다")) &&
                 !m_messages.first().contains(gamefolder::kPreview),
             qPrintable(m_messages.first()));
    const QImage face = testutil::shownCentred(child(QStringLiteral("이미지_사진(2)")), QSize(128, 160));
    // The first byte of the stored face is its top left pixel. Shown at twice the size, that pixel
    // covers 0 to 1 in both directions, so pixel 1, 1 must have its palette colour.
    const int index = quint8(fixturePixels(kSmall, 0)[0]);
    const QByteArray palette = facePalette();
    QCOMPARE(face.pixel(1, 1), qRgb(quint8(palette[4 * index]), quint8(palette[4 * index + 1]),
                                    quint8(palette[4 * index + 2])));
    enterFace(QStringLiteral("3"));
    selectTab(kBigTab);
    selectTab(kItemTab);
    QCOMPARE(child<QLabel>(QStringLiteral("이미지_사진(0)"))->pixmap().size(), QSize(120, 120));
    // Three more pictures were shown, each of which would have gone through the preview file. The
    // message must not be repeated for each of them.
    QCOMPARE(m_messages.size(), 1);

    selectTab(kSmallTab);
    save();
    QCOMPARE(m_messages.size(), 2);
    QVERIFY2(m_messages.last().contains(QStringLiteral("게임 폴더에 쓸 수 없으므로 저장하지 않았습니다")),
             qPrintable(m_messages.last()));
    QCOMPARE(readAll(store()), m_storeBytes);
}

void TstGraphicsPanel::busySignWhileButtonHeld() {
    openPanel(false);
    auto* button = child<QPushButton>(QStringLiteral("BMP가져오기(1)"));
    auto* busy = child(QStringLiteral("처리중"));
    // Without a file nothing happens, and no sign is shown.
    QTest::mousePress(button, Qt::LeftButton);
    QVERIFY(!busy->isVisible());
    QTest::mouseRelease(button, Qt::LeftButton);
    QCOMPARE(state(), int(graphics::EditState::Clean));
    QCOMPARE(previewPixels(kSmall), fixturePixels(kSmall, 0));

    chooseFile(QStringLiteral("face.bmp"));
    QTest::mousePress(button, Qt::LeftButton);
    QVERIFY(busy->isVisible());
    QTest::mouseRelease(button, Qt::LeftButton);
    QVERIFY(!busy->isVisible());
    // The conversion is complete once the button is released, and the sign has gone with it.
    QCOMPARE(state(), int(graphics::EditState::Changed));
}

// --- Choosing a face
// ----------------------------------------------------------------------------------------

void TstGraphicsPanel::stepButtons_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("face");
    QTest::addColumn<int>("officer");  // -1: no officer has the face
    // Steps stop at the ends of the range 0 to 845 and do not wrap round. Face 42 cannot go down
    // by a whole large step, so it ends at 0.
    QTest::newRow("<<< at 42 stops at 0") << "42" << 3 << 0 << 0;
    QTest::newRow("< at 0 stays") << "0" << 1 << 0 << 0;
    QTest::newRow("<< at 5") << "5" << 2 << 0 << 0;
    QTest::newRow(">>> at 800 stops at 845") << "800" << 7 << 845 << -1;
    QTest::newRow("> at 845 stays") << "845" << 5 << 845 << -1;
    QTest::newRow(">> at 42") << "42" << 6 << 52 << 52;
    QTest::newRow("|< from 700") << "700" << 4 << 0 << 0;
    QTest::newRow(">| from 5") << "5" << 8 << 845 << -1;
    QTest::newRow("> to a separator's number") << "657" << 5 << 658 << -1;
    QTest::newRow("> to a custom officer's face") << "799" << 5 << 800 << 660;
}

void TstGraphicsPanel::stepButtons() {
    QFETCH(QString, start);
    QFETCH(int, k);
    QFETCH(int, face);
    QFETCH(int, officer);
    openPanel(false);
    enterFace(start);
    click(QStringLiteral("그래픽_얼굴이동(%1)").arg(k));
    QCOMPARE(m_panel->faceNumber(), qint16(face));
    QCOMPARE(child<QLineEdit>(QStringLiteral("그래픽_얼굴번호"))->text(), QString::number(face));
    QCOMPARE(child<QLineEdit>(QStringLiteral("그래픽_장수번호"))->text(), QString::number(officer));
    auto* officers = child<QComboBox>(QStringLiteral("그래픽_장수리스트_콤보"));
    // A face without an officer has no row in the list, and a text says so in place of a name. The
    // officer number box shows -1 at the same time.
    if (officer < 0) {
        QCOMPARE(officers->currentIndex(), -1);
        QCOMPARE(officers->currentText(), QStringLiteral("지정장수없음"));
    } else {
        QCOMPARE(officers->currentData().toInt(), officer);
    }
    // The face is shown whether or not an officer has it.
    const QByteArray pixels = previewPixels(kSmall);
    QCOMPARE(pixels.size(), 5120);
    // Compared with the store and not with fixturePixels, because some target faces such as 52 and
    // 658 were not filled and read as zeros. The size check above keeps an empty result on both
    // sides from passing.
    QCOMPARE(pixels, bytesAt(store(), pictureOffset(kSmall, face), 5120));
    QVERIFY(m_messages.isEmpty());
}

void TstGraphicsPanel::faceNumberEntry_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("face");
    QTest::newRow("900 becomes 845") << "900"
                                     << "845" << 845;
    QTest::newRow("below 0 becomes 0") << "-3"
                                       << "0" << 0;
    QTest::newRow("letters restore the face in use") << "abc"
                                                     << "42" << 42;
    QTest::newRow("empty restores the face in use") << ""
                                                    << "42" << 42;
    // Halves go to the even neighbour, so 12.5 becomes 12 while 13.5 in the next row becomes 14.
    // Ordinary rounding up would give 13 for the first.
    QTest::newRow("12.5 rounds to even") << "12.5"
                                         << "12" << 12;
    QTest::newRow("13.5 rounds to even") << "13.5"
                                         << "14" << 14;
    QTest::newRow("spaces around") << " 123 "
                                   << "123" << 123;
}

void TstGraphicsPanel::faceNumberEntry() {
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(int, face);
    openPanel(false);
    // Puts a face other than the opening face 0 in use. The rows that restore the old number can
    // then be told from a fall back to zero.
    enterFace(QStringLiteral("42"));
    enterFace(typed);
    QCOMPARE(child<QLineEdit>(QStringLiteral("그래픽_얼굴번호"))->text(), text);
    QCOMPARE(m_panel->faceNumber(), qint16(face));
    QCOMPARE(previewPixels(kSmall), bytesAt(store(), pictureOffset(kSmall, face), 5120));
}

void TstGraphicsPanel::faceWithoutOfficerIsShownAndSavedAsItself() {
    // Face 700 belongs to nobody: Enter shows face 700 itself, so a save stores face 700's own picture and
    // never the face on show before (5).
    openPanel(true);
    enterFace(QStringLiteral("5"));
    enterFace(QStringLiteral("700"));
    QCOMPARE(child<QComboBox>(QStringLiteral("그래픽_장수리스트_콤보"))->currentText(),
             QStringLiteral("지정장수없음"));
    QCOMPARE(child<QLineEdit>(QStringLiteral("그래픽_장수번호"))->text(), QStringLiteral("-1"));
    QCOMPARE(previewPixels(kSmall), fixturePixels(kSmall, 700));
    // A picture shown for the wrong number would be written over face 700 here and change the
    // store. An unchanged store means that the face was written onto itself.
    save();
    QVERIFY(m_messages.isEmpty());
    QCOMPARE(readAll(store()), m_storeBytes);
}

void TstGraphicsPanel::unconfirmedFaceNumberIsNeverUsed_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("beyond the store") << "900";
    QTest::newRow("negative") << "-5";
    QTest::newRow("not a number") << "abc";
    QTest::newRow("another face") << "123";
}

void TstGraphicsPanel::unconfirmedFaceNumberIsNeverUsed() {
    QFETCH(QString, typed);
    openPanel(true);
    enterFace(QStringLiteral("42"));
    chooseFile(QStringLiteral("photo.jpg"));
    click(QStringLiteral("BMP가져오기(1)"));
    const QByteArray converted = previewPixels(kSmall);
    auto* box = child<QLineEdit>(QStringLiteral("그래픽_얼굴번호"));
    QVERIFY(testutil::clickInto(box));
    testutil::retype(typed);  // no Enter
    save();
    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('\n')));
    // The save goes to face 42, the last number confirmed with Enter. Even the valid number 123 is
    // ignored as long as it is only typed.
    QCOMPARE(bytesAt(store(), pictureOffset(kSmall, 42), 5120), converted);
    QVERIFY(storeChangedOnlyIn(kSmall, 42));
    // The box returns to the face in use, so it no longer shows a number that the save did not
    // follow.
    QCOMPARE(box->text(), QStringLiteral("42"));
}

void TstGraphicsPanel::officerChoiceAndFind() {
    openPanel(false);
    auto* officers = child<QComboBox>(QStringLiteral("그래픽_장수리스트_콤보"));
    // Officer 2 has no name: the third row is officer 3, with face 3.
    testutil::chooseRow(officers, 2);
    // The officer number comes from the row's data. Taking the row number instead would give 2,
    // the officer without a name.
    QCOMPARE(child<QLineEdit>(QStringLiteral("그래픽_장수번호"))->text(), QStringLiteral("3"));
    QCOMPARE(child<QLineEdit>(QStringLiteral("그래픽_얼굴번호"))->text(), QStringLiteral("3"));
    QCOMPARE(previewPixels(kSmall), fixturePixels(kSmall, 3));

    // Enter finds the first row that contains the typed text.
    QVERIFY(testutil::clickInto(officers));
    testutil::retype(QStringLiteral("신"));
    testutil::pressKey(Qt::Key_Return);
    // The custom officer 660 has face 800, so officer number and face number part ways here. A
    // panel that mixed them up would show face 660.
    QCOMPARE(officers->currentData().toInt(), 660);
    QCOMPARE(child<QLineEdit>(QStringLiteral("그래픽_얼굴번호"))->text(), QStringLiteral("800"));
    QCOMPARE(previewPixels(kSmall), fixturePixels(kSmall, 800));
    QCOMPARE(officers->count(), 665);  // Enter never adds a row

    // No match: the officer shown before comes back.
    testutil::retype(QStringLiteral("zzz"));
    testutil::pressKey(Qt::Key_Return);
    QCOMPARE(officers->currentData().toInt(), 660);
    QCOMPARE(officers->currentText(), officers->itemText(officers->currentIndex()));
    QCOMPARE(officers->count(), 665);
    QVERIFY(m_messages.isEmpty());
}

void TstGraphicsPanel::itemWorkKeepsTheFaceNumber() {
    openPanel(true);
    enterFace(QStringLiteral("123"));
    selectTab(kItemTab);
    selectItem(57);
    chooseFile(QStringLiteral("item.Bmp"));
    click(QStringLiteral("BMP가져오기(3)"));
    save();
    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('\n')));
    // Checked before going back to a face tab, to show that the item save itself left the number
    // alone.
    QCOMPARE(m_panel->faceNumber(), qint16(123));
    selectTab(kBigTab);
    QCOMPARE(child<QLineEdit>(QStringLiteral("그래픽_얼굴번호"))->text(), QStringLiteral("123"));
    QCOMPARE(previewPixels(kBig), fixturePixels(kBig, 123));
    QVERIFY(storeChangedOnlyIn(kItem, 57));
}

// --- Items
// --------------------------------------------------------------------------------------------------

void TstGraphicsPanel::itemSaveWritesRecordAndPicture() {
    openPanel(true);
    selectTab(kItemTab);
    selectItem(57);
    QCOMPARE(child<QLineEdit>(QStringLiteral("그래픽_아이템이름"))->text(), QStringLiteral("보물57"));
    // Item 57 has kind 57 % 12 = 9, specialty 57 % 26 = 5 and power 57 % 101 = 57. The values
    // differ, so controls filled from the wrong byte are noticed.
    QCOMPARE(child<QComboBox>(QStringLiteral("그래픽_아이템종류_콤보"))->currentIndex(), 57 % 12);
    QCOMPARE(child<QComboBox>(QStringLiteral("그래픽_특기_콤보"))->currentIndex(), 57 % 26);
    QCOMPARE(child<QLineEdit>(QStringLiteral("그래픽_아이템파워"))->text(), QStringLiteral("57"));
    QCOMPARE(previewPixels(kItem), fixturePixels(kItem, 57));
    QCOMPARE(state(), int(graphics::EditState::Clean));

    auto* name = child<QLineEdit>(QStringLiteral("그래픽_아이템이름"));
    name->clear();
    testutil::commitText(name, QStringLiteral("청룡언월도"));
    QCOMPARE(state(), int(graphics::EditState::Changed));
    auto* kind = child<QComboBox>(QStringLiteral("그래픽_아이템종류_콤보"));
    testutil::chooseRow(kind, 1);
    auto* power = child<QLineEdit>(QStringLiteral("그래픽_아이템파워"));
    QVERIFY(testutil::clickInto(power));
    testutil::retype(QStringLiteral("88"));
    auto* specialty = child<QComboBox>(QStringLiteral("그래픽_특기_콤보"));
    testutil::chooseRow(specialty, 26);
    chooseFile(QStringLiteral("item.Bmp"));
    click(QStringLiteral("BMP가져오기(3)"));
    // Item picture 57 is drawn in palette-map entry 57, palette 331.
    const QByteArray converted =
        expectedImport(image(QStringLiteral("item.Bmp")), kItem, m_palettes.mid(paletteOffset(331), 1024));
    QCOMPARE(previewPixels(kItem), converted);

    save();
    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('\n')));
    const QByteArray after = readAll(scenario());
    // Ties the helper to a number worked out by hand, because the lines that follow use 5034 and
    // 21 directly.
    QCOMPARE(itemOffset(57), qint64(5034));
    QVERIFY(testutil::changedOnlyInside(m_scenario, after, 5034, 21));
    // Starts from the record as it was and changes only the four edited fields. The bytes without
    // a control must come back as read, and so must the item number in byte 0.
    QByteArray expected = fixtureItem(57);
    expected.replace(1, 13, nameField(QStringLiteral("청룡언월도")));
    expected[14] = char(1);
    expected[17] = char(88);
    // Row 26, no specialty, is stored as 255 and not as 26.
    expected[18] = char(255);
    QCOMPARE(after.mid(5034, 21), expected);
    QCOMPARE(bytesAt(store(), pictureOffset(kItem, 57), 14400), converted);
    QVERIFY(storeChangedOnlyIn(kItem, 57));

    // The list is filled again with the new name and shows item 0; the fixed lists keep their size.
    auto* list = child<QComboBox>(QStringLiteral("그래픽_아이템리스트_콤보"));
    // The new name in row 57 comes from the list being filled again after the save. The name box
    // shows item 0 at the same time, so it must no longer hold the name just saved.
    QCOMPARE(list->itemText(57), QStringLiteral("청룡언월도"));
    QCOMPARE(list->currentIndex(), 0);
    QCOMPARE(name->text(), QStringLiteral("보물0"));
    QCOMPARE(kind->count(), 12);
    QCOMPARE(specialty->count(), 27);
    QCOMPARE(state(), int(graphics::EditState::Clean));
}

void TstGraphicsPanel::itemFieldsSavedAsRead_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("power");  // typed into the power box before the save; empty: untouched
    QTest::addColumn<int>("kindIndex");  // shown
    QTest::addColumn<int>("specialtyIndex");
    QTest::addColumn<QByteArray>("changes");  // offset in record, new value ... pairs
    // The pairs name a byte of the record and its new value: byte 17, the power, becomes 31. Byte
    // 14 is not listed, so the unknown kind 15 must still be there after the save.
    QTest::newRow("kind 15 shown as such, kept") << 7 << "31" << -1 << 7 << QByteArray("\x11\x1F", 2);
    // Here a save without any edit does change a value: byte 18 goes from 200 to 255, since the
    // panel can only show 200 as none. The length 2 is given because the text is raw bytes.
    QTest::newRow("specialty 200 saved as none") << 8 << "" << 8 << 26 << QByteArray("\x12\xFF", 2);
    QTest::newRow("2.5 rounds to 2") << 11 << "2.5" << 11 << 11 << QByteArray("\x11\x02", 2);
    QTest::newRow("3.5 rounds to 4") << 12 << "3.5" << 0 << 12 << QByteArray("\x11\x04", 2);
    QTest::newRow("unchanged: the name's filler becomes spaces") << 0 << "" << 0 << 0 << QByteArray();
}

void TstGraphicsPanel::itemFieldsSavedAsRead() {
    QFETCH(int, item);
    QFETCH(QString, power);
    QFETCH(int, kindIndex);
    QFETCH(int, specialtyIndex);
    QFETCH(QByteArray, changes);
    openPanel(true);
    selectTab(kItemTab);
    selectItem(item);
    auto* kind = child<QComboBox>(QStringLiteral("그래픽_아이템종류_콤보"));
    QCOMPARE(kind->currentIndex(), kindIndex);
    if (kindIndex < 0)
        QVERIFY2(kind->placeholderText().contains(QStringLiteral("15")), qPrintable(kind->placeholderText()));
    QCOMPARE(child<QComboBox>(QStringLiteral("그래픽_특기_콤보"))->currentIndex(), specialtyIndex);
    if (!power.isEmpty()) {
        auto* box = child<QLineEdit>(QStringLiteral("그래픽_아이템파워"));
        QVERIFY(testutil::clickInto(box));
        testutil::retype(power);
    }
    save();
    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('\n')));
    QByteArray expected = fixtureItem(item);
    expected.replace(1, 13, nameField(QStringLiteral("보물%1").arg(item)));
    // Applies the pairs to the expected record. The offset goes through quint8 because it is kept
    // as a char, and an empty list leaves the record as it is apart from the name's filler.
    for (int i = 0; i + 1 < changes.size(); i += 2) expected[quint8(changes[i])] = changes[i + 1];
    const QByteArray after = readAll(scenario());
    QVERIFY(testutil::changedOnlyInside(m_scenario, after, itemOffset(item), kItemSize));
    // Compared as hex text, so a failure shows which byte differs.
    QCOMPARE(after.mid(itemOffset(item), kItemSize).toHex(' '), expected.toHex(' '));
    QCOMPARE(readAll(store()), m_storeBytes);
    // A save of the record alone leaves the 64 MB store alone: neither written nor backed up.
    for (const backup::BackupEntry& entry : backup::listBackups(m_folder))
        QVERIFY2(entry.fileName.compare(gamefolder::kPictures, Qt::CaseInsensitive) != 0,
                 qPrintable(entry.fileName));
}

void TstGraphicsPanel::powerBox_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("in range") << "73"
                              << "73";
    QTest::newRow("above 100") << "150"
                               << "100";
    QTest::newRow("not a number") << "abc"
                                  << "0";
    QTest::newRow("empty") << ""
                           << "0";
    QTest::newRow("negative") << "-5"
                              << "0";
    QTest::newRow("100.4 is above 100") << "100.4"
                                        << "100";
}

void TstGraphicsPanel::powerBox() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    openPanel(false);
    selectTab(kItemTab);
    auto* box = child<QLineEdit>(QStringLiteral("그래픽_아이템파워"));
    // Setting the text from the program still runs the box's correction, so 150 becomes 100 at
    // once, but it does not count as an edit by the player.
    box->setText(typed);
    QCOMPARE(box->text(), shown);
    QCOMPARE(state(), int(graphics::EditState::Clean));  // only a key press marks the item changed
    QVERIFY(testutil::clickInto(box));
    // End moves the cursor and changes no text, yet the item counts as changed. The mark depends
    // on the key press and not on a comparison of values.
    testutil::pressKey(Qt::Key_End);
    QCOMPARE(state(), int(graphics::EditState::Changed));
}

void TstGraphicsPanel::itemSaveRefusals_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("part");
    QTest::newRow("outside code page 949") << "café"
                                           << "é";
}

void TstGraphicsPanel::itemNameStopsAtItsField_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("Latin, 14 letters") << "ABCDEFGHIJKLMN"
                                       << "ABCDEFGHIJKLM";
    // A Hangul syllable takes two bytes. Six fill 12 of the 13, and the seventh would need 14, so
    // it is refused whole and one byte stays unused.
    QTest::newRow("seven Hangul") << "한글일곱글자임"
                                  << "한글일곱글자";
    // "Sword " takes 6 bytes and three syllables bring it to 12. The limit counts bytes and not
    // characters: only 9 characters fit here, against 13 Latin letters.
    QTest::newRow("mix") << "Sword 청룡검도"
                         << "Sword 청룡검";
}

void TstGraphicsPanel::itemNameStopsAtItsField() {
    // The name box takes no more than the field's 13 bytes: what the player sees is what is saved.
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    openPanel(true);
    selectTab(kItemTab);
    selectItem(3);
    auto* box = child<QLineEdit>(QStringLiteral("그래픽_아이템이름"));
    QVERIFY(testutil::clickInto(box));
    testutil::pressKey(Qt::Key_A, Qt::ControlModifier);
    testutil::pressKey(Qt::Key_Delete);
    // Typed key by key, because the limit has to hold while the player is writing and not only
    // when the name is saved.
    testutil::typeKeys(typed);
    QCOMPARE(box->text(), kept);
    save();
    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('\n')));
    const QByteArray after = readAll(scenario());
    QVERIFY(testutil::changedOnlyInside(m_scenario, after, itemOffset(3), kItemSize));
    QCOMPARE(after.mid(itemOffset(3) + 1, 13), nameField(kept));
}

void TstGraphicsPanel::itemSaveRefusals() {
    // A character code page 949 cannot hold never reaches the save: the name box refuses it as it is
    // committed, so the save writes the name the box shows. (A save that fails keeps the item on show: see
    // itemSaveFailingOnTheRecord.)
    QFETCH(QString, name);
    QFETCH(QString, part);
    openPanel(true);
    selectTab(kItemTab);
    selectItem(3);
    auto* box = child<QLineEdit>(QStringLiteral("그래픽_아이템이름"));
    QVERIFY(testutil::clickInto(box));
    testutil::pressKey(Qt::Key_A, Qt::ControlModifier);
    testutil::pressKey(Qt::Key_Delete);
    // Commits the name as the player would on leaving the box. The test does not fix what the box
    // shows afterwards, only that the refused character is gone and that the save writes exactly
    // what is shown.
    testutil::commitText(box, name);
    const QString shown = box->text();
    QVERIFY2(!shown.contains(part), qPrintable(shown));
    QVERIFY(m_messages.isEmpty());
    // Committing a name only changes the box. Nothing reaches the file before the save.
    QCOMPARE(readAll(scenario()), m_scenario);
    save();
    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('\n')));
    QCOMPARE(readAll(scenario()).mid(itemOffset(3) + 1, 13), nameField(shown));
}

void TstGraphicsPanel::itemSaveFailingOnTheRecord_data() {
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("told");
    QTest::newRow("scenario file shorter than its item table")
        << "short" << QStringLiteral("아무것도 저장되지 않았습니다");
    QTest::newRow("record write fails, the picture is put back")
        << "record" << QStringLiteral("아이템 그림을 되돌렸습니다. 아무것도 저장되지 않았습니다");
    QTest::newRow("record write and the picture's put-back fail")
        << "record and put-back" << QStringLiteral("아이템 그림은 G_MAINDY.T8에 저장되었지만");
}

void TstGraphicsPanel::itemSaveFailingOnTheRecord() {
    // The item save writes two files, the picture first. When the record cannot be written, the picture
    // store is put back byte for byte and the player is told that nothing was saved; when even the put-back
    // fails, the message says which file holds the new picture. The edits stay on show either way.
    QFETCH(QString, failure);
    QFETCH(QString, told);
    openPanel(true);
    selectTab(kItemTab);
    selectItem(57);
    chooseFile(QStringLiteral("item.Bmp"));
    click(QStringLiteral("BMP가져오기(3)"));
    const QByteArray converted = previewPixels(kItem);
    auto* power = child<QLineEdit>(QStringLiteral("그래픽_아이템파워"));
    QVERIFY(testutil::clickInto(power));
    testutil::retype(QStringLiteral("88"));
    QByteArray scenarioBefore = m_scenario;
    std::unique_ptr<FailingFiles> failing;
    if (failure == "short") {
        // Cuts the file 10 bytes into record 57, at 5044, so the record is there only in part. The
        // shortened bytes become the expected content, since the refused save must not lengthen
        // the file again.
        scenarioBefore = m_scenario.left(itemOffset(57) + 10);
        QVERIFY(writeAll(scenario(), scenarioBefore));
    } else if (failure == "record") {
        // Only the first opening of the scenario fails. The picture store is not in the plan, so
        // writing the picture and putting it back both work.
        failing.reset(new FailingFiles({{gamefolder::kScenario, {true, false}}}));
    } else {
        // The picture's own write goes through; the record and every later write of the store fail.
        failing.reset(
            new FailingFiles({{gamefolder::kScenario, {true}}, {gamefolder::kPictures, {false, true}}}));
    }
    save();
    // Normal writing is restored before the checks, so a later step cannot fail because of the
    // plan. In the row "short" there is nothing to remove and this does nothing.
    failing.reset();

    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages.first().contains(told), qPrintable(m_messages.first()));
    QCOMPARE(readAll(scenario()), scenarioBefore);
    // The label is where a successful save names the file it wrote, so it must stay empty here.
    QVERIFY(child<QLabel>(QStringLiteral("저장알림_라벨"))->text().isEmpty());
    QCOMPARE(state(), int(graphics::EditState::Changed));
    QCOMPARE(power->text(), QStringLiteral("88"));
    QCOMPARE(child<QComboBox>(QStringLiteral("그래픽_아이템리스트_콤보"))->currentIndex(), 57);
    if (failure == "record and put-back") {
        // The one case where the store keeps the new picture. It must be whole and in its own
        // place, because the message tells the player that it is there.
        QCOMPARE(bytesAt(store(), pictureOffset(kItem, 57), 14400), converted);
        QVERIFY(storeChangedOnlyIn(kItem, 57));
        return;
    }
    QCOMPARE(readAll(store()), m_storeBytes);
    QCOMPARE(previewPixels(kItem), converted);
}

void TstGraphicsPanel::itemFind_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("found");
    // Items 3 and 9 both contain the word, one as "Sword" and the other as "sword". The lower
    // number wins, so the search must begin at the top and not at the current item 20.
    QTest::newRow("any letter case, lowest number wins") << "SWORD" << 3;
    // Item 9's name fills its field without a NUL. The match on its last letters shows that all 13
    // bytes are read and that nothing from the next field is added.
    QTest::newRow("only one match, a name of 13 bytes") << "OF WIND" << 9;
    QTest::newRow("Hangul") << "보물57" << 57;
    QTest::newRow("no match changes nothing") << "nothing like it" << 20;
}

void TstGraphicsPanel::itemFind() {
    QFETCH(QString, typed);
    QFETCH(int, found);
    openPanel(false);
    selectTab(kItemTab);
    // Item 20 is none of the items that the other rows find. The row without a match can therefore
    // tell an unchanged choice from a jump to item 0.
    selectItem(20);
    auto* list = child<QComboBox>(QStringLiteral("그래픽_아이템리스트_콤보"));
    QVERIFY(testutil::clickInto(list));
    testutil::retype(typed);
    testutil::pressKey(Qt::Key_Return);
    QCOMPARE(list->currentIndex(), found);
    QCOMPARE(list->count(), 255);
    QCOMPARE(m_panel->currentItemNo(), qint16(found));
    QCOMPARE(previewPixels(kItem), fixturePixels(kItem, found));
}

void TstGraphicsPanel::itemChoiceAsksToSave() {
    openPanel(true);
    selectTab(kItemTab);
    // Item 10 claims to be item 20: its save goes back to its own place, 10.
    selectItem(10);
    auto* power = child<QLineEdit>(QStringLiteral("그래픽_아이템파워"));
    QVERIFY(testutil::clickInto(power));
    testutil::retype(QStringLiteral("99"));
    m_answer = SaveAnswer::Discard;
    selectItem(30);
    QCOMPARE(m_questions, 1);
    // After Discard the file must equal the fixture, and the list has gone on to item 30.
    QCOMPARE(readAll(scenario()), m_scenario);
    QCOMPARE(child<QLineEdit>(QStringLiteral("그래픽_아이템이름"))->text(), QStringLiteral("보물30"));

    // Item 10 is chosen afresh with nothing pending, so no question is asked here. The count of 2
    // further down relies on that.
    selectItem(10);
    QVERIFY(testutil::clickInto(power));
    testutil::retype(QStringLiteral("99"));
    m_answer = SaveAnswer::Save;
    selectItem(30);
    QCOMPARE(m_questions, 2);
    const QByteArray after = readAll(scenario());
    QVERIFY(testutil::changedOnlyInside(m_scenario, after, itemOffset(10), kItemSize));
    QCOMPARE(quint8(after[itemOffset(10) + 17]), quint8(99));
    // Byte 0 keeps the 20 it was read with. The save neither corrects it nor follows it to item
    // 20's record.
    QCOMPARE(quint8(after[itemOffset(10)]), quint8(20));
    // The save fills the list again, which leaves item 0 on show.
    QCOMPARE(child<QComboBox>(QStringLiteral("그래픽_아이템리스트_콤보"))->currentIndex(), 0);
    QCOMPARE(child<QLineEdit>(QStringLiteral("그래픽_아이템이름"))->text(), QStringLiteral("보물0"));
    QVERIFY(m_messages.isEmpty());
}

// QTEST_MAIN creates an application object with widget support, which the main window needs. It
// then runs the private slots in the order of their declaration.
QTEST_MAIN(TstGraphicsPanel)
#include "tst_graphics_panel.moc"
