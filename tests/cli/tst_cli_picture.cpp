// picture export and import of the command line on copies of the demo game folder: an import stores exactly
// the bytes the graphics panel stores for the same image (the panel driven by a player's clicks on one
// copy, the command on another), --preview writes the converted picture and leaves the store alone, and bad
// input changes no byte.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "app/main_window.h"
#include "cli/cli.h"
#include "common/panel_fixture.h"
#include "common/picture_fixture.h"
#include "common/test_util.h"
#include "gamefiles/backup.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/item_table.h"
#include "gamefiles/picture_import.h"
#include "gamefiles/picture_store.h"
#include "widgets/file_lists.h"

using namespace gamefiles;
using namespace widgets;

using namespace testutil;

namespace {
// These are the positions of the pages in the panel's picture tab widget, and the data rows use
// them to say which kind of picture a case handles.
constexpr int kItemTab = 0, kBigTab = 1, kSmallTab = 2;
// The option of the command line and the picture type of a tab of the graphics panel.
QString optionOf(int tab) {
    return tab == kItemTab  ? QStringLiteral("--item")
           : tab == kBigTab ? QStringLiteral("--face")
                            : QStringLiteral("--small-face");
}
// Faces count the other way round from the tabs: the big face on tab 1 gives type 2 and the small
// face on tab 2 gives type 1. Items on tab 0 fall outside that rule's pattern of types and are
// given 3 by the same formula's constant.
int typeOf(int tab) {
    return tab == kItemTab ? 3 : 3 - tab;
}
}  // namespace

// QtTest calls initTestCase once, then runs each test slot once per row of its _data slot, with
// cleanup after every run. The master folder and the images are shared by all tests, so tests that
// import do it into copies.
class TstCliPicture : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void importMatchesThePanel_data();
    void importMatchesThePanel();
    void previewIsWhatTheImportStores();
    void exportIsTheStoredPicture();
    void badInputChangesNothing_data();
    void badInputChangesNothing();

private:
    // Calls the command line inside the test process and returns its exit status. The output stays
    // in m_out and m_err until the next call clears it.
    int run(const QStringList& arguments);
    // A copy of the demo folder with a writable picture store of its own.
    bool writableCopy(QTemporaryDir& dir);
    QString image(const QString& name) const { return m_images.filePath(name); }

    PanelFixture m_game;
    QTemporaryDir m_images;
    QTemporaryDir m_backups;  // the copies of the 64 MB store every import makes first
    QString m_out, m_err;
};

void TstCliPicture::initTestCase() {
    QString error;
    QVERIFY2(m_game.writeMaster({1}, &error), qPrintable(error));
    // This has to come before the first import, so that the store copies land in the temporary
    // folder, which is deleted together with the test object.
    backup::resetSession(m_backups.path());
    // A photograph-like image: a gradient with a disc, so every conversion meets many colours.
    QImage photo(90, 100, QImage::Format_RGB32);
    // All channels stay within 0 to 255 over the 90 by 100 image: red ends at 178, green at 198,
    // and blue falls from 255 to 67 at the last pixel.
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x) photo.setPixel(x, y, qRgb(x * 2, y * 2, 255 - x - y));
    QPainter painter(&photo);
    painter.setBrush(QColor(200, 40, 90));
    painter.drawEllipse(20, 25, 50, 50);
    painter.end();
    // JPEG loses detail, but that does not disturb the comparisons, because the command and the
    // panel both start from this one saved file.
    QVERIFY(photo.save(image(QStringLiteral("photo.jpg")), "JPEG", 90));
    QVERIFY(writeAll(image(QStringLiteral("broken.png")), QByteArray("not a picture")));
}

// QtTest runs this even after a failed check has left a test early, so a window opened for one row
// does not stay open into the next.
void TstCliPicture::cleanup() {
    m_game.closeWindow();
}

// The program name goes in front because cli::run is given the whole argument list, as a main
// function would receive it.
int TstCliPicture::run(const QStringList& arguments) {
    m_out.clear();
    m_err.clear();
    QTextStream out(&m_out), err(&m_err);
    const int status = cli::run(QStringList{QStringLiteral("domurin8")} + arguments, out, err);
    out.flush();
    err.flush();
    return status;
}

// Needs the master written by initTestCase. The order matters: QFile::copy refuses to overwrite,
// so the entry placed by copyGameFolder has to go first, and the permissions come last because the
// copy takes over those of the master file. The chain stops at the first step that fails and
// returns false.
bool TstCliPicture::writableCopy(QTemporaryDir& dir) {
    const QString master = QFileInfo(m_game.masterFilePath(gamefolder::kPictures)).path();
    const QString store = QDir(dir.path()).filePath(gamefolder::kPictures);
    return copyGameFolder(master, dir.path()) &&
           removeLink(store, m_game.masterFilePath(gamefolder::kPictures)) &&
           QFile::copy(m_game.masterFilePath(gamefolder::kPictures), store) &&
           QFile::setPermissions(store, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void TstCliPicture::importMatchesThePanel_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("number");
    QTest::newRow("small face 3") << kSmallTab << 3;
    QTest::newRow("big face 845") << kBigTab << 845;
    QTest::newRow("item 20") << kItemTab << 20;
}

// Runs one import by both routes on separate folders, then compares the two stores byte for byte.
// The master store serves as the state before the import for both.
void TstCliPicture::importMatchesThePanel() {
    QFETCH(int, tab);
    QFETCH(int, number);
    // The command line on one copy.
    QTemporaryDir cliCopy;
    QVERIFY(writableCopy(cliCopy));
    QCOMPARE(
        run({QStringLiteral("--game"), cliCopy.path(), QStringLiteral("picture"), QStringLiteral("import"),
             optionOf(tab), QString::number(number), image(QStringLiteral("photo.jpg"))}),
        cli::kOk);
    // The success message goes to the error stream, so standard output has to stay empty.
    QVERIFY2(m_out.isEmpty(), qPrintable(m_out));
    QVERIFY2(m_err.startsWith(QStringLiteral("저장했습니다: G_MAINDY.T8")), qPrintable(m_err));

    // The graphics panel on another, as a player imports the same file.
    m_game.openWindow();
    // The panel's save must go to a store of its own, since the master is read afterwards as the
    // unchanged original.
    QVERIFY(m_game.ownPictureStore());
    m_game.clickButton(QStringLiteral("세력버튼"));
    m_game.child<DirectoryList>(QStringLiteral("그래픽_폴더"))->setPath(m_images.path());
    // The small face page is expected to be showing already when the panel opens, so no click is
    // made for it.
    if (tab != kSmallTab) clickTab(m_game.child<QTabWidget>(QStringLiteral("이미지변경_탭")), tab);
    // An item is picked by its row in the combo box, where row and item number are the same. A
    // face number is typed into its field and confirmed with Return.
    if (tab == kItemTab) {
        chooseRow(m_game.child<QComboBox>(QStringLiteral("그래픽_아이템리스트_콤보")), number);
    } else {
        QVERIFY(clickInto(m_game.child(QStringLiteral("그래픽_얼굴번호"))));
        retype(QString::number(number));
        pressKey(Qt::Key_Return);
    }
    auto* files = m_game.child<QListWidget>(QStringLiteral("그래픽_파일"));
    const QList<QListWidgetItem*> rows = files->findItems(QStringLiteral("photo.jpg"), Qt::MatchExactly);
    // This also guards rows.first() below, which must not be called on an empty list.
    QCOMPARE(rows.size(), 1);
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(rows.first()).center());
    // The import button's name ends in the picture type, for example 3 for an item. Importing
    // comes before the save button, which writes the result to the store.
    clickNamed(m_game.window(), QStringLiteral("BMP가져오기(%1)").arg(typeOf(tab)));
    clickNamed(m_game.window(), QStringLiteral("그래픽저장_버튼"));
    QVERIFY2(m_game.messages.isEmpty(), qPrintable(m_game.messages.join(u'\n')));

    const QByteArray master = readAll(m_game.masterFilePath(gamefolder::kPictures));
    const QByteArray stored = readAll(m_game.filePath(gamefolder::kPictures));
    QVERIFY(stored != master);  // the import really changed the picture
    int picture = number;       // an item's picture is the one its record names
    if (tab == kItemTab) {
        ItemRecord record;
        QString error;
        QVERIFY2(readItemRecord(m_game.path(), number, &record, &error), qPrintable(error));
        picture = record.picture();
    }
    const qint64 offset = picturefixture::pictureOffset(typeOf(tab), picture);
    // The difference from the master must lie wholly within the one picture's bytes, so damage to
    // a neighbouring picture fails here even if both routes caused it alike.
    QVERIFY(changedOnlyInside(master, stored, offset, picturefixture::pictureBytes(typeOf(tab))));
    QVERIFY(readAll(QDir(cliCopy.path()).filePath(gamefolder::kPictures)) == stored);
    QCOMPARE(readAll(QDir(cliCopy.path()).filePath(gamefolder::kScenario)),
             readAll(m_game.filePath(gamefolder::kScenario)));
}

void TstCliPicture::previewIsWhatTheImportStores() {
    QTemporaryDir copy;
    QVERIFY(writableCopy(copy));
    const QString store = QDir(copy.path()).filePath(gamefolder::kPictures);
    const QByteArray before = readAll(store);
    const QString png = QDir(copy.path()).filePath(QStringLiteral("preview.png"));
    // One argument list serves both runs, so --preview is the only difference between them.
    const QStringList import{QStringLiteral("--game"),          copy.path(),
                             QStringLiteral("picture"),         QStringLiteral("import"),
                             QStringLiteral("--small-face"),    QStringLiteral("12"),
                             image(QStringLiteral("photo.jpg"))};
    QCOMPARE(run(import + QStringList{QStringLiteral("--preview"), png}), cli::kOk);
    QVERIFY(readAll(store) == before);
    const QImage preview(png);
    QCOMPARE(preview.size(), picturefixture::pictureSize(1));
    // Indexed8 holds one byte per pixel, which lets the scan lines be compared directly with the
    // bytes in the store.
    QCOMPARE(preview.format(), QImage::Format_Indexed8);

    // The same import without --preview stores exactly the pixels the preview shows.
    QCOMPARE(run(import), cli::kOk);
    const QByteArray pixels =
        readAll(store).mid(picturefixture::pictureOffset(1, 12), picturefixture::pictureBytes(1));
    QByteArray shown;
    // QImage pads each scan line to a multiple of four bytes, so only width() bytes are taken: a
    // 90 pixel line would occupy 92, and the two spare bytes are not part of the picture.
    for (int y = 0; y < preview.height(); ++y)
        shown.append(reinterpret_cast<const char*>(preview.constScanLine(y)), preview.width());
    QVERIFY(pixels == shown);
    // Shows that the second run replaced picture 12, as the match above could otherwise come from
    // a store that already held these pixels.
    QVERIFY(pixels != before.mid(picturefixture::pictureOffset(1, 12), picturefixture::pictureBytes(1)));
}

void TstCliPicture::exportIsTheStoredPicture() {
    // A game folder whose preview file cannot be written (a folder holds its name): the graphics panel
    // could not render there, an export needs no preview file at all and writes nothing into the folder.
    const QString master = QFileInfo(m_game.masterFilePath(gamefolder::kPictures)).path();
    // The exported file goes to a third folder, so the listing of the game folder can be required
    // to stay identical. The panel's converter gets its own copy, where the preview file is not
    // blocked.
    QTemporaryDir copy, out, panelCopy;
    QVERIFY(copyGameFolder(master, copy.path()));
    QVERIFY(copyGameFolder(master, panelCopy.path()));
    PictureConverter panelPictures(panelCopy.path());
    const QString folder = copy.path();
    QFile::remove(QDir(folder).filePath(gamefolder::kPreview));
    // mkdir fails if the name is still taken, so this also catches a preview file that the
    // unchecked remove above could not delete.
    QVERIFY(QDir(folder).mkdir(gamefolder::kPreview));
    // Taken after the blocking folder is made, so that folder belongs to the expected listing.
    // Hidden entries are included to notice leftover dot files.
    const QStringList files = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const auto& [tab, number] : {std::pair{kBigTab, 845}, std::pair{kItemTab, 7}}) {
        const QString png = QDir(out.path()).filePath(QStringLiteral("out.png"));
        QCOMPARE(run({QStringLiteral("--game"), folder, QStringLiteral("picture"), QStringLiteral("export"),
                      optionOf(tab), QString::number(number), png}),
                 cli::kOk);
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), files);
        // The listing above does not look inside subfolders, so the blocking folder is checked
        // separately.
        QVERIFY(QDir(QDir(folder).filePath(gamefolder::kPreview)).isEmpty());
        const QImage exported(png);
        QCOMPARE(exported.size(), picturefixture::pictureSize(typeOf(tab)));
        // An item's picture is the one its record names.
        int picture = number;
        if (tab == kItemTab) {
            ItemRecord record;
            QString error;
            QVERIFY2(readItemRecord(folder, number, &record, &error), qPrintable(error));
            picture = record.picture();
        }
        // The master can stand for the copy's store here, because this test imports nothing.
        const QByteArray stored = readAll(m_game.masterFilePath(gamefolder::kPictures))
                                      .mid(picturefixture::pictureOffset(typeOf(tab), picture),
                                           picturefixture::pictureBytes(typeOf(tab)));
        QByteArray shown;
        for (int y = 0; y < exported.height(); ++y)
            shown.append(reinterpret_cast<const char*>(exported.constScanLine(y)), exported.width());
        QVERIFY(shown == stored);
        // In the colours the graphics panel shows it in.
        QVERIFY(tab == kItemTab
                    ? panelPictures.TolBmpHeader(3, 0, qint16(picture))
                    : panelPictures.TolBmpHeader(qint16(typeOf(tab)), qint16(number), kFacePalette));
        // The check above compared palette indexes; converting both images to RGB32 compares the
        // colours those indexes lead to, whatever format each image has.
        QVERIFY(exported.convertToFormat(QImage::Format_RGB32) ==
                panelPictures.renderedImage().convertToFormat(QImage::Format_RGB32));
    }
}

// Rows with kUsage are refused for the command line itself, rows with kFailed for a file that
// cannot be read or written. The number 846 is one past the last face, 845, which other tests use
// successfully.
void TstCliPicture::badInputChangesNothing_data() {
    QTest::addColumn<QStringList>("arguments");  // after --game DIR picture; IMAGE and OUT are replaced
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("face beyond 845") << QStringList{"import", "--face", "846", "IMAGE"} << cli::kUsage
                                     << "0~845";
    QTest::newRow("item beyond 254") << QStringList{"import", "--item", "255", "IMAGE"} << cli::kUsage
                                     << "0~254";
    QTest::newRow("two pictures") << QStringList{"import", "--face", "1", "--item", "1", "IMAGE"}
                                  << cli::kUsage << "--face";
    QTest::newRow("no action") << QStringList{"--face", "1", "IMAGE"} << cli::kUsage << "export";
    QTest::newRow("preview on export")
        << QStringList{"export", "--face", "1", "OUT", "--preview", "OUT"} << cli::kUsage << "--preview";
    QTest::newRow("missing image") << QStringList{"import", "--face", "1", "/no/such/photo.jpg"}
                                   << cli::kFailed << "photo.jpg";
    QTest::newRow("not an image") << QStringList{"import", "--small-face", "1", "BROKEN"} << cli::kFailed
                                  << "broken.png";
    // SHORT never reaches the command; the test takes it out of the list and truncates the store
    // instead.
    QTest::newRow("store cut short") << QStringList{"import", "--small-face", "845", "IMAGE", "SHORT"}
                                     << cli::kFailed << "G_MAINDY.T8";
    QTest::newRow("export to a missing folder")
        << QStringList{"export", "--face", "1", "/no/such/folder/out.png"} << cli::kFailed << "out.png";
}

void TstCliPicture::badInputChangesNothing() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    QTemporaryDir copy;
    QVERIFY(writableCopy(copy));
    const QString store = QDir(copy.path()).filePath(gamefolder::kPictures);
    // Truncation comes before the store is read into before, so the shortened file is the state
    // that must survive.
    if (arguments.removeAll(QStringLiteral("SHORT")) > 0) QVERIFY(QFile::resize(store, 1000000));
    const QByteArray before = readAll(store);
    const QByteArray scenario = readAll(QDir(copy.path()).filePath(gamefolder::kScenario));
    arguments.replaceInStrings(QStringLiteral("IMAGE"), image(QStringLiteral("photo.jpg")));
    arguments.replaceInStrings(QStringLiteral("BROKEN"), image(QStringLiteral("broken.png")));
    // Each placeholder is replaced wherever it occurs, so the row that has OUT twice names the
    // same file both times.
    arguments.replaceInStrings(QStringLiteral("OUT"), QDir(copy.path()).filePath(QStringLiteral("out.png")));
    QCOMPARE(run(QStringList{QStringLiteral("--game"), copy.path(), QStringLiteral("picture")} + arguments),
             status);
    // The message column is only a fragment, looked for anywhere in the error output, so the full
    // wording can vary.
    QVERIFY2(m_err.contains(message), qPrintable(m_err));
    QVERIFY(readAll(store) == before);
    QCOMPARE(readAll(QDir(copy.path()).filePath(gamefolder::kScenario)), scenario);
}

// The class is declared in a .cpp file, so its generated moc code has to be included below for
// Q_OBJECT to link.
QTEST_MAIN(TstCliPicture)
#include "tst_cli_picture.moc"
