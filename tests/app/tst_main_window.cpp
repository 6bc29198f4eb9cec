/*
 * Drives the main window by clicking widgets found by name, then checks panels, labels, tool tips
 * and the state of the open save. One small game folder with slots 2 and 5 serves the whole class,
 * so a test that changes it has to put it back, while the window is built anew for each test.
 * Messages and yes/no questions go to hooks that record them in lists, so they never block. Real
 * modal dialogs do block inside the click that opens them, so a zero timer is queued before that
 * click to answer them. The tests for a missing scenario file and for small screens build further
 * windows of their own.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/main_window.h"
#include "app/screen_fit.h"
#include "common/mini_folder.h"
#include "common/test_util.h"
#include "common/widget_util.h"
#include "gamefiles/cp949.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/name_tables.h"
#include "gamefiles/sections.h"
#include "gamefiles/slot_list.h"
#include "widgets/dialogs.h"
#include "widgets/image_buttons.h"
#include "widgets/message.h"

using namespace app;
using namespace gamefiles;
using namespace widgets;

namespace {
// These buttons are enabled and disabled together: all off while a panel is open, all on
// otherwise, with the exit button included.
const QStringList kMainButtons{"가이드버튼", "열기버튼", "장수편집버튼", "도시편집버튼",
                               "관계버튼",   "세력버튼", "신장수버튼",   "종료버튼"};
}

// Qt Test runs initTestCase once, but init and cleanup around each data row, so rows share the
// folder and never a window.
class TstMainWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void panelsOpenAndClose_data();
    void panelsOpenAndClose();
    void editorsNeedAnOpenSave_data();
    void editorsNeedAnOpenSave();
    void pressedPictureWhileMouseIsDown();
    void shownPanelHasPaperBackground();
    void missingScenarioIsReportedOnceShown();
    void slotListShowsExistingSlots();
    void openingSlotSetsOpenedState();
    void cancelLeavesOpenedStateAlone();
    void enterOnAFocusedOpenButtonOpensTheSlot();
    void damagedSlotIsDisabledWithMessage();
    void slotListFollowsChangedFiles_data();
    void slotListFollowsChangedFiles();
    void exitQuestion_data();
    void exitQuestion();
    void versionScreenClosesOnClick();
    void welcomeSaysWhichSaveIsOpen();
    void closingTheSaveIsAskedFirst_data();
    void closingTheSaveIsAskedFirst();
    void slotListHeaderAndEscape();
    void questionsCarryTheProgramName();
    void scalesThatFit_data();
    void scalesThatFit();
    void windowLargerThanTheScreen();

private:
    // Searches below m_window only. Tests that build another window or meet a dialog call the
    // testutil functions with that widget instead.
    template <typename T = QWidget>
    T* child(const QString& name) const {
        return testutil::namedChild<T>(m_window, name);
    }
    void click(const QString& name) { testutil::clickNamed(m_window, name); }
    // True only if all the buttons agree with the expected state. In a mixed state it is false for
    // either argument, so a half-done switch fails both checks. Each name in the list must exist
    // in the window, since the result of findChild is used directly.
    bool mainButtonsEnabled(bool expected) const {
        for (const QString& name : kMainButtons)
            if (m_window->findChild<QAbstractButton*>(name)->isEnabled() != expected) return false;
        return true;
    }
    // Takes the slot number as shown in the list, counted from 1. It only clicks and checks
    // nothing: with a panel open or an empty slot the buttons are disabled and no save is opened.
    void openSlot(int slot) {
        click(QStringLiteral("열기버튼"));
        click(QStringLiteral("오픈(%1)").arg(slot));
    }

    // Lives as long as the test object and is removed with it, after the last test.
    QTemporaryDir m_dir;
    MainWindow* m_window = nullptr;
    // Filled by the hooks and emptied in init(), so the sizes count what one test row caused.
    QStringList m_messages, m_questions;
    // What the question hook replies. A test that wants a refusal sets it to false before its
    // click.
    bool m_answer = true;
};

void TstMainWindow::initTestCase() {
    // Slots 2 and 5 only; slot 5's player officer is outside the table.
    QVERIFY(testutil::writeMiniFolder(
        m_dir.path(), {{.slot = 2, .year = 90, .flags = 0x28, .playerOfficer = 3, .monthByte = 0x3A},
                       {.slot = 5,
                        .year = 110,
                        .startYear = 100,
                        .flags = 0x00,
                        .playerOfficer = 900,
                        .monthByte = 0xC5}}));
    // The hooks are set once and capture the test object, not the window, so they stay valid while
    // windows come and go.
    setMessageHook([this](MessageKind, const QString& text) { m_messages << text; });
    setQuestionHook([this](const QString& text) {
        m_questions << text;
        return m_answer;
    });
}

// The lists are emptied before the window is built, so that a message from its constructor or from
// show() is caught by the check at the end. The answer goes back to yes because
// closingTheSaveIsAskedFirst may have left it at no.
void TstMainWindow::init() {
    m_messages.clear();
    m_questions.clear();
    m_answer = true;
    m_window = new MainWindow(m_dir.path());
    m_window->show();
    QVERIFY(m_messages.isEmpty());
}

// Runs after a failed test too, so a panel left open by an early return cannot affect the next
// one.
void TstMainWindow::cleanup() {
    delete m_window;
    m_window = nullptr;
}

// The first name in "shown" is the panel's container, whose place is checked as well. The others
// are widgets that must appear and disappear with it.
void TstMainWindow::panelsOpenAndClose_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("close");
    QTest::addColumn<bool>("saveStaysOpen");
    QTest::newRow("officer") << "장수편집버튼"
                             << QStringList{"장수상자_바탕", "장수저장_버튼", "장수닫음_버튼"}
                             << "장수닫음_버튼" << true;
    QTest::newRow("city") << "도시편집버튼"
                          << QStringList{"도시상자_바탕", "지도상자_바탕", "도시저장_버튼", "도시닫음_버튼"}
                          << "도시닫음_버튼" << true;
    // The relations panel has no save and close buttons of its own here: it is expected to show
    // the same two as the officer panel.
    QTest::newRow("relations") << "관계버튼" << QStringList{"관계상자_바탕", "장수저장_버튼", "장수닫음_버튼"}
                               << "장수닫음_버튼" << true;
    // The only row that ends without an open save: the graphics button closes it, and the question
    // about that is answered yes by the default of m_answer.
    QTest::newRow("graphics") << "세력버튼"
                              << QStringList{"이미지변경상자_바탕", "그래픽저장_버튼", "그래픽닫음_버튼"}
                              << "그래픽닫음_버튼" << false;
    QTest::newRow("slot list") << "열기버튼" << QStringList{"오픈상자_바탕"} << "취소" << true;
}

// Opens each panel from a state with slot 2 open, checks its place and the locked main buttons,
// then closes it and checks that everything is back.
void TstMainWindow::panelsOpenAndClose() {
    QFETCH(QString, button);
    QFETCH(QStringList, shown);
    QFETCH(QString, close);
    QFETCH(bool, saveStaysOpen);
    openSlot(2);
    QVERIFY(mainButtonsEnabled(true));
    click(button);
    QVERIFY(mainButtonsEnabled(false));
    for (const QString& name : shown) QVERIFY2(child(name)->isVisible(), qPrintable(name));
    // All the containers fill this same rectangle of the work area when shown, whichever panel it
    // is.
    const QRect work(MainWindow::twips(990), MainWindow::twips(150), MainWindow::twips(5625),
                     MainWindow::twips(3870));
    QCOMPARE(child(shown.first())->geometry(), work);
    if (button == QStringLiteral("도시편집버튼"))
        QCOMPARE(child(QStringLiteral("지도상자_바탕"))->pos(),
                 QPoint(MainWindow::twips(1245), MainWindow::twips(1170)));

    // A disabled main button does nothing while the panel is open.
    click(QStringLiteral("열기버튼"));
    // The slot list's own row is excepted, because there the list is the open panel and is rightly
    // visible.
    QVERIFY(!child(QStringLiteral("오픈상자_바탕"))->isVisible() || button == QStringLiteral("열기버튼"));

    click(close);
    QVERIFY(mainButtonsEnabled(true));
    for (const QString& name : shown) QVERIFY2(!child(name)->isVisible(), qPrintable(name));
    QCOMPARE(m_window->saveIsOpen(), saveStaysOpen);
    // The officer container is moved into the work area only while shown. After closing it must be
    // back at its resting place, which differs from the rectangle checked above.
    if (button == QStringLiteral("장수편집버튼"))
        QCOMPARE(child(shown.first())->pos(), QPoint(MainWindow::twips(7740), MainWindow::twips(2650)));
}

// "closer" is the main button that makes the window give up its open save. The empty one stands
// for a window in which none was opened.
void TstMainWindow::editorsNeedAnOpenSave_data() {
    QTest::addColumn<QString>("closer");
    QTest::newRow("nothing opened yet") << QString();
    QTest::newRow("after the graphics panel") << "세력버튼";
    QTest::newRow("after the new-officer button") << "신장수버튼";
}

// Brings the window to a state without a save, then clicks the three editor buttons. They stay
// enabled in that state, so the proof that they did nothing is that no panel shows and no main
// button got locked.
void TstMainWindow::editorsNeedAnOpenSave() {
    QFETCH(QString, closer);
    if (!closer.isEmpty()) {
        openSlot(2);
        if (closer == QStringLiteral("신장수버튼"))  // the modal new-officer dialog is closed at once
            QTimer::singleShot(0, this, [] {
                if (QWidget* dialog = QApplication::activeModalWidget())
                    testutil::clickNamed(dialog, QStringLiteral("닫음_버튼"));
            });
        click(closer);
        QCOMPARE(child<QLabel>(QStringLiteral("보기파일번호"))->text(), QStringLiteral("0"));
        // The foot says no save is open, not "열린 세이브파일 0".
        QCOMPARE(child<QLabel>(QStringLiteral("열린세이브_라벨"))->text(),
                 QStringLiteral("열린 세이브 없음"));
        QVERIFY(!child(QStringLiteral("보기파일번호"))->isVisible());
        // Only the graphics panel is still open here; the new-officer dialog was already closed by
        // the timer during the click.
        if (closer == QStringLiteral("세력버튼")) click(QStringLiteral("그래픽닫음_버튼"));
        QVERIFY(mainButtonsEnabled(true));
    }
    for (const char* name : {"장수편집버튼", "도시편집버튼", "관계버튼"}) {
        click(name);
        QVERIFY(mainButtonsEnabled(true));
        for (const char* panel : {"장수상자_바탕", "도시상자_바탕", "관계상자_바탕"})
            QVERIFY2(!child(QString::fromUtf8(panel))->isVisible(), panel);
    }
}

// Pictures are compared by cacheKey: copies of a QPixmap share the key until one is changed, so
// equal keys mean the very same picture without comparing pixels.
void TstMainWindow::pressedPictureWhileMouseIsDown() {
    // The officer button does nothing without an open save, but still shows its pressed picture.
    auto* button = child<ImageButton>(QStringLiteral("장수편집버튼"));
    // Not a button but a hidden widget that holds the pictures for each state. The button is
    // expected to show exactly these.
    auto* store = child<ImageStore>(QStringLiteral("장수_업다운"));
    QVERIFY(!store->isVisible());
    QCOMPARE(button->currentPicture().cacheKey(), store->picture(ButtonFace::Normal).cacheKey());
    QTest::mousePress(button, Qt::LeftButton);
    QCOMPARE(button->currentPicture().cacheKey(), store->picture(ButtonFace::Pressed).cacheKey());
    QTest::mouseRelease(button, Qt::LeftButton);
    QCOMPARE(button->currentPicture().cacheKey(), store->picture(ButtonFace::Normal).cacheKey());
    // Comes last, since a disabled button would take no mouse press.
    button->setEnabled(false);
    QCOMPARE(button->currentPicture().cacheKey(), store->picture(ButtonFace::Disabled).cacheKey());
}

// Two checks of the same background: one spot in a grab of the whole window, then many spots of
// the container painted alone and compared with the picture in its palette.
void TstMainWindow::shownPanelHasPaperBackground() {
    // The background picture is drawn when the first panel is shown: the window shows the paper colour
    // inside the panel's frame, not the dark work area.
    click(QStringLiteral("열기버튼"));
    QWidget* container = child(QStringLiteral("오픈상자_바탕"));
    QVERIFY(container->isVisible());
    const QImage shown = m_window->grab().toImage();
    // A spot 12 pixels in from the left edge at half height, turned into window coordinates
    // because the grab starts at the window's corner.
    const QPoint inside = container->mapTo(m_window, QPoint(12, container->height() / 2));
    // On a scaled screen the grab has more pixels than the window has units, so the position is
    // multiplied by the ratio: at 1.5, x = 12 is read at 18.
    const QColor colour = shown.pixelColor(inside * shown.devicePixelRatio());
    QVERIFY2(colour.red() > 0xd8 && colour.green() > 0xc8 && colour.blue() > 0xa0, qPrintable(colour.name()));
    // Wherever no control covers it, the panel shows its picture pixel for pixel from its own corner, on
    // either side of the bands it is painted in.
    const QImage picture = container->palette().brush(QPalette::Window).texture().toImage();
    QVERIFY(!picture.isNull());
    // Painted as a repaint of two scattered rectangles is, the way an edit repaints a few boxes.
    const QRect first(37, 53, 200, 120), second(300, 5, 90, 150);
    QImage panel(container->size(), QImage::Format_RGB32);
    // Starts black so that a spot the panel failed to paint stands out against the paper picture.
    panel.fill(Qt::black);
    const QRegion region = QRegion(first) + QRegion(second);
    // render() puts the top left of the region's bounding rectangle at the given offset. Passing
    // that same corner, here (37, 5), cancels the shift, so pixel (x, y) of the image is spot (x,
    // y) of the panel.
    container->render(&panel, region.boundingRect().topLeft(), region);  // each pixel at its own place
    int compared = 0;
    // Samples a grid and leaves out the outermost pixel on each side. The uneven steps 7 and 13
    // spread the spots over the picture.
    for (int y = 1; y < container->height() - 1; y += 7) {
        for (int x = 1; x < container->width() - 1; x += 13) {
            if (!first.contains(x, y) && !second.contains(x, y)) continue;
            // Spots of the panel's own, or of the plain widget that holds its controls (it paints nothing).
            const QWidget* over = container->childAt(x, y);
            // The class name is compared exactly, so labels, boxes and other subclasses of QWidget
            // do not count as plain. SlotListPanel is named separately because it is a subclass
            // that holds controls in the same way.
            const bool plain = over && over->parentWidget() == container &&
                               (qstrcmp(over->metaObject()->className(), "QWidget") == 0 ||
                                over->inherits("app::SlotListPanel"));
            if (over && !plain) continue;
            const QPoint at(x, y);
            // The brush repeats its picture from the panel's corner, so the position wraps at the
            // picture's size: with a picture 100 wide, x = 130 shows column 30. The ratio is
            // applied first, as the picture is indexed in its own pixels.
            QCOMPARE(panel.pixel(at),
                     picture.pixel((at * picture.devicePixelRatio()).x() % picture.width(),
                                   (at * picture.devicePixelRatio()).y() % picture.height()));
            ++compared;
        }
    }
    // Guards against passing on nothing, should controls come to cover nearly all of the two
    // rectangles.
    QVERIFY2(compared > 100, qPrintable(QString::number(compared)));
}

// Uses a folder and a window of its own, because the scenario file is deleted and the shared
// folder must keep its copy.
void TstMainWindow::missingScenarioIsReportedOnceShown() {
    // The name tables are read right after the first paint, without waiting for a click: a missing
    // scenario file is reported then, once.
    QTemporaryDir dir;
    QVERIFY(testutil::writeMiniFolder(dir.path(), {{.slot = 2}}));
    QVERIFY(QFile::remove(QDir(dir.path()).filePath(gamefolder::kScenario)));
    m_messages.clear();
    MainWindow window(dir.path());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Waits with the event loop running, since the message comes only after the first paint and
    // not from show() itself.
    QTRY_COMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages.first().contains(gamefolder::kScenario), qPrintable(m_messages.first()));
    testutil::clickNamed(&window, QStringLiteral("열기버튼"));  // read once, not again at the first click
    QCOMPARE(m_messages.size(), 1);
}

// Checks all nine rows of the list against the two files in the folder, first the buttons and then
// the labels and tool tips of the filled rows.
void TstMainWindow::slotListShowsExistingSlots() {
    click(QStringLiteral("열기버튼"));
    QVERIFY(child(QStringLiteral("오픈상자_바탕"))->isVisible());
    auto* store = child<ImageStore>(QStringLiteral("오픈_업다운"));
    for (int n = 1; n <= 9; ++n) {
        auto* open = child<ImageButton>(QStringLiteral("오픈(%1)").arg(n));
        const bool present = n == 2 || n == 5;
        // An absent slot keeps its row and its number; only its button is disabled and shows the
        // disabled picture.
        QCOMPARE(open->isEnabled(), present);
        QCOMPARE(open->currentPicture().cacheKey(),
                 store->picture(present ? ButtonFace::Normal : ButtonFace::Disabled).cacheKey());
        QCOMPARE(child<QLabel>(QStringLiteral("번호%1").arg(n))->text(), QString::number(n));
    }
    // Years are stored less 100, so 90 shows as 190. The month is the upper half of its byte: 0x3A
    // gives 3 and 0xC5 gives 12.
    QCOMPARE(child<QLabel>(QStringLiteral("년(2)"))->text(), QStringLiteral("190"));
    QCOMPARE(child<QLabel>(QStringLiteral("월(2)"))->text(), QStringLiteral("3"));
    QCOMPARE(child<QLabel>(QStringLiteral("이름(2)"))->text(), testutil::miniSlotOfficerName(3));
    QCOMPARE(child<QLabel>(QStringLiteral("월(5)"))->text(), QStringLiteral("12"));
    QCOMPARE(child<QLabel>(QStringLiteral("이름(5)"))->text(), QString());  // officer 900 has no name

    // Only the start and the closing space are fixed; what stands between is left open. Slot 5 has
    // start year 100 and so says 200, and its flags 0x00 give 초급 사실, where 0x28 in slot 2 gives 상급
    // 가상.
    const QString tip2 = child(QStringLiteral("오픈(2)"))->toolTip();
    QVERIFY2(tip2.startsWith(QStringLiteral(" 184년개시 상급 가상 ")) && tip2.endsWith(' '),
             qPrintable(tip2));
    const QString tip5 = child(QStringLiteral("오픈(5)"))->toolTip();
    QVERIFY2(tip5.startsWith(QStringLiteral(" 200년개시 초급 사실 ")) && tip5.endsWith(' '),
             qPrintable(tip5));
    // A slot without a file has nothing to tell and shows the general hint.
    QCOMPARE(child(QStringLiteral("오픈(1)"))->toolTip(), QStringLiteral("편집할 세이브파일을 선택하세요"));
}

// Checks that one click reaches everything that depends on the open save: the window's own state,
// the foot, the tool tips and the main buttons.
void TstMainWindow::openingSlotSetsOpenedState() {
    openSlot(2);
    QCOMPARE(m_window->openedSlot(), qint16(2));
    // The slot number counts from 1 and the file name from 0, so slot 2 is svd_01.sav.
    QVERIFY(m_window->openedSaveFile().endsWith(QStringLiteral("svd_01.sav")));
    QCOMPARE(m_window->currentYear(), qint16(190));
    QCOMPARE(m_window->openedPlayerOfficer(), qint16(3));
    QCOMPARE(child<QLabel>(QStringLiteral("보기파일번호"))->text(), QStringLiteral("2"));
    QCOMPARE(child<QLabel>(QStringLiteral("열린세이브_라벨"))->text(), QStringLiteral("열린 세이브파일"));
    QVERIFY(child(QStringLiteral("보기파일번호"))->isVisible());
    QCOMPARE(child(QStringLiteral("장수편집버튼"))->toolTip(), QStringLiteral(" 2번 세이브파일"));
    QCOMPARE(child(QStringLiteral("도시편집버튼"))->toolTip(), QStringLiteral(" 2번 세이브파일"));
    QVERIFY(!child(QStringLiteral("오픈상자_바탕"))->isVisible());
    QVERIFY(mainButtonsEnabled(true));
}

void TstMainWindow::enterOnAFocusedOpenButtonOpensTheSlot() {
    click(QStringLiteral("열기버튼"));
    auto* open = child<ImageButton>(QStringLiteral("오픈(2)"));
    // Qt reports a focus widget only for the active window, so the window is activated before the
    // button takes the focus.
    QApplication::setActiveWindow(m_window);
    open->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), open);
    testutil::pressKey(Qt::Key_Return);
    QCOMPARE(m_window->openedSlot(), qint16(2));
    QVERIFY(!child(QStringLiteral("오픈상자_바탕"))->isVisible());
}

// Opening the list must not touch the open save; only choosing a slot may. Slot 5 is used, so year
// 110 has to read 210 still.
void TstMainWindow::cancelLeavesOpenedStateAlone() {
    openSlot(5);
    click(QStringLiteral("열기버튼"));
    click(QStringLiteral("취소"));
    QCOMPARE(m_window->openedSlot(), qint16(5));
    QCOMPARE(m_window->currentYear(), qint16(210));
    QVERIFY(m_window->openedSaveFile().endsWith(QStringLiteral("svd_04.sav")));
    QCOMPARE(child<QLabel>(QStringLiteral("보기파일번호"))->text(), QStringLiteral("5"));
}

void TstMainWindow::damagedSlotIsDisabledWithMessage() {
    const QString path = m_dir.filePath(QStringLiteral("svd_07.sav"));
    // The file ends exactly where the name table should begin: long enough to exist and be opened,
    // too short to be a save.
    QVERIFY(testutil::writeAll(path, QByteArray(SlotLayout::NameOffset, '\0')));
    click(QStringLiteral("열기버튼"));
    // Removed before the checks, so that a failing one cannot leave the damaged file in the shared
    // folder.
    QFile::remove(path);
    QVERIFY(!child(QStringLiteral("오픈(8)"))->isEnabled());
    QCOMPARE(m_messages.size(), 1);
    QVERIFY(m_messages.first().contains(QStringLiteral("svd_07.sav")));
    // One bad file must not take the good slots with it.
    QVERIFY(child(QStringLiteral("오픈(2)"))->isEnabled());
    // An empty result shows that the file is still gone and that the program did not create it
    // again.
    QCOMPARE(testutil::readAll(path), QByteArray());
}

// "told" says whether a message is due: a file too short to read is reported, while one that
// vanished is simply an empty slot.
void TstMainWindow::slotListFollowsChangedFiles_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("ruler");
    QTest::addColumn<bool>("told");
    // Same size and no pause between the writes, so neither the length nor a coarse file time
    // would give the change away.
    QTest::newRow("rewritten at once, same size") << "rewrite" << true << "195"
                                                  << "관우 운장" << false;
    // A damaged or vanished slot keeps the row's labels, as a missing one does.
    QTest::newRow("shrunk") << "shrink" << false << "190" << testutil::miniSlotOfficerName(3) << true;
    QTest::newRow("removed") << "remove" << false << "190" << testutil::miniSlotOfficerName(3) << false;
}

void TstMainWindow::slotListFollowsChangedFiles() {
    // The list is built, then slot 2's file changes (the game saved, the player copied a file) and the list
    // is built again at once.
    QFETCH(QString, change);
    QFETCH(bool, enabled);
    QFETCH(QString, year);
    QFETCH(QString, ruler);
    QFETCH(bool, told);
    const QString path = m_dir.filePath(QStringLiteral("svd_01.sav"));
    const QByteArray original = testutil::readAll(path);
    // Puts slot 2 back however the test ends, since a failing QVERIFY returns at once and later
    // tests need the file.
    const auto restore = qScopeGuard([&] { testutil::writeAll(path, original); });
    // This first build matters: only after the old contents have been read once can the second
    // build show stale ones.
    click(QStringLiteral("열기버튼"));
    QCOMPARE(child<QLabel>(QStringLiteral("년(2)"))->text(), QStringLiteral("190"));
    click(QStringLiteral("취소"));

    if (change == QStringLiteral("rewrite")) {
        QByteArray rewritten = original;
        // 95 is stored for the year 195, which the row expects in place of 190.
        rewritten[SlotLayout::HeaderOffset + SlotHeaderLayout::CurrentYear] = char(95);
        // Name records follow each other at a fixed size, counted from 0, so officer 3, the player
        // officer of slot 2, starts after three records.
        const qint64 ruler = SlotLayout::NameOffset + SlotLayout::NameSize * 3;
        for (auto [offset, text] : {std::pair{NameLayout::Custom.이름1, QStringLiteral("관")},
                                    std::pair{NameLayout::Custom.이름2, QStringLiteral("우")},
                                    std::pair{NameLayout::Custom.이름3, QStringLiteral("운장")}}) {
            QByteArray field;
            // Encodes to the full width of the field, so that the replacement below takes out and
            // puts in the same number of bytes and the file keeps its size.
            QVERIFY(cp949::encodeField(text, NameLayout::NamePartWidth, &field));
            rewritten.replace(ruler + offset, NameLayout::NamePartWidth, field);
        }
        QVERIFY(testutil::writeAll(path, rewritten));
    } else if (change == QStringLiteral("shrink")) {
        QVERIFY(testutil::writeAll(path, original.left(SlotLayout::NameOffset)));
    } else {
        QVERIFY(QFile::remove(path));
    }
    click(QStringLiteral("열기버튼"));
    QCOMPARE(child(QStringLiteral("오픈(2)"))->isEnabled(), enabled);
    QCOMPARE(child<QLabel>(QStringLiteral("년(2)"))->text(), year);
    QCOMPARE(child<QLabel>(QStringLiteral("이름(2)"))->text(), ruler);
    QCOMPARE(m_messages.size(), told ? 1 : 0);
    if (told) QVERIFY(m_messages.first().contains(QStringLiteral("svd_01.sav")));
    QVERIFY(child(QStringLiteral("오픈(5)"))->isEnabled());
    if (enabled) {
        // The name table has to follow the file as well as the label does. The three parts 관, 우
        // and 운장 are joined as "관우 운장", with a space before the last.
        QCOMPARE(m_window->names().officerName(3, 2), QStringLiteral("관우 운장"));
        QCOMPARE(child(QStringLiteral("오픈(2)"))->toolTip(), slotToolTip(m_window->slotSummary(2)));
    }
}

// The empty answer stands for the dialog's own close box, which must count as no.
void TstMainWindow::exitQuestion_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("ends");
    QTest::newRow("yes") << "OKButton" << true;
    QTest::newRow("no") << "CancelButton" << false;
    QTest::newRow("close box") << QString() << false;
}

// The timer is queued before the click, because the click does not return until the dialog is
// closed. It fires inside the dialog's event loop and answers from there.
void TstMainWindow::exitQuestion() {
    QFETCH(QString, answer);
    QFETCH(bool, ends);
    bool asked = false;
    QTimer::singleShot(0, this, [&] {
        auto* dialog = qobject_cast<ExitDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        // A failed QVERIFY in the lambda leaves only the lambda, so this flag tells the test
        // itself whether the dialog was found.
        asked = true;
        QCOMPARE(dialog->windowTitle(), QStringLiteral("도뮤린8 에디터"));
        if (answer.isEmpty())
            dialog->close();
        else
            QTest::mouseClick(dialog->findChild<QPushButton*>(answer), Qt::LeftButton);
    });
    click(QStringLiteral("종료버튼"));
    QVERIFY(asked);
    // Ending the program shows here as the main window being closed; after a no it must still be
    // there.
    QCOMPARE(!m_window->isVisible(), ends);
}

// Works like exitQuestion: the start screen is modal, so the timer has to click it away before the
// button's click can return.
void TstMainWindow::versionScreenClosesOnClick() {
    bool shown = false;
    QTimer::singleShot(0, this, [&] {
        QWidget* screen = QApplication::activeModalWidget();
        QVERIFY(screen);
        QCOMPARE(screen->objectName(), QStringLiteral("시작화면"));
        shown = true;
        QTest::mouseClick(screen, Qt::LeftButton);
    });
    click(QStringLiteral("가이드버튼"));
    QVERIFY(shown);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

// Follows the text of the start page from no save to slot 2 to slot 5, and its visibility as the
// slot list covers it.
void TstMainWindow::welcomeSaysWhichSaveIsOpen() {
    auto* welcome = child<QLabel>(QStringLiteral("안내"));
    QVERIFY(welcome->isVisible());
    QVERIFY2(welcome->text().contains(QStringLiteral("열린 세이브 없음")), qPrintable(welcome->text()));
    openSlot(2);
    const QString expected =
        QStringLiteral("2번 세이브 · 190년 3월 · %1\n").arg(testutil::miniSlotOfficerName(3));
    QVERIFY2(welcome->text().contains(expected), qPrintable(welcome->text()));
    // Hidden under a panel, back when it closes; an officer without a name leaves the name out.
    click(QStringLiteral("열기버튼"));
    QVERIFY(!welcome->isVisible());
    click(QStringLiteral("오픈(5)"));
    QVERIFY(welcome->isVisible());
    // The line break right after the month shows that the separator before the name is dropped
    // too, not only the name.
    QVERIFY2(welcome->text().contains(QStringLiteral("5번 세이브 · 210년 12월\n")),
             qPrintable(welcome->text()));
}

// Both buttons that give up the open save, each with yes and no. "what" is the start of the
// question and names the thing to be opened.
void TstMainWindow::closingTheSaveIsAskedFirst_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("answer");
    QTest::newRow("그림·보물, 예") << "세력버튼"
                                   << "그림·보물을" << true;
    QTest::newRow("그림·보물, 아니오") << "세력버튼"
                                       << "그림·보물을" << false;
    QTest::newRow("신장수, 예") << "신장수버튼"
                                << "신장수를" << true;
    QTest::newRow("신장수, 아니오") << "신장수버튼"
                                    << "신장수를" << false;
}

// A yes must close the save and open the panel or dialog; a no must leave everything as it was.
// Labels and tool tips are checked too, since they have to change with the save.
void TstMainWindow::closingTheSaveIsAskedFirst() {
    QFETCH(QString, button);
    QFETCH(QString, what);
    QFETCH(bool, answer);
    openSlot(2);
    m_answer = answer;
    bool dialogShown = false;
    if (button == QStringLiteral("신장수버튼"))
        QTimer::singleShot(0, this, [&] {
            // A plain if and not a QVERIFY, because after a no there is rightly no dialog to be
            // found.
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                dialogShown = true;
                testutil::clickNamed(dialog, QStringLiteral("닫음_버튼"));
            }
        });
    click(button);
    QCOMPARE(m_questions.size(), 1);
    QVERIFY2(
        m_questions.first().startsWith(QStringLiteral("%1 열면 열려 있는 2번 세이브를 닫습니다.").arg(what)),
        qPrintable(m_questions.first()));
    if (button == QStringLiteral("세력버튼")) {
        QCOMPARE(child(QStringLiteral("이미지변경상자_바탕"))->isVisible(), answer);
        if (answer) click(QStringLiteral("그래픽닫음_버튼"));
    } else {
        QCOMPARE(dialogShown, answer);
    }
    QVERIFY(mainButtonsEnabled(true));
    QCOMPARE(m_window->saveIsOpen(), !answer);
    // The leading space belongs to the tool tip of an open slot; without a save the tip asks to
    // choose one first.
    const QString officerTip =
        answer ? QStringLiteral("먼저 세이브파일을 선택하세요") : QStringLiteral(" 2번 세이브파일");
    QCOMPARE(child(QStringLiteral("장수편집버튼"))->toolTip(), officerTip);
    QCOMPARE(child(QStringLiteral("도시편집버튼"))->toolTip(), officerTip);
    QCOMPARE(child(QStringLiteral("관계버튼"))->toolTip().contains(QStringLiteral("2번")), !answer);
    QCOMPARE(child<QLabel>(QStringLiteral("안내"))->text().contains(QStringLiteral("열린 세이브 없음")),
             answer);

    // With the save closed, the panels open without a question.
    if (button == QStringLiteral("세력버튼") && answer) {
        click(button);
        // The count stays at the one question from before, as there is no save left to be closed.
        QCOMPARE(m_questions.size(), 1);
        click(QStringLiteral("그래픽닫음_버튼"));
    }
}

// Collects the labels of the list to check its heading, then leaves it by the keyboard with slot 5
// still open.
void TstMainWindow::slotListHeaderAndEscape() {
    openSlot(5);
    click(QStringLiteral("열기버튼"));
    QStringList texts;
    for (QLabel* label : child(QStringLiteral("오픈상자_바탕"))->findChildren<QLabel*>())
        texts << label->text();
    QVERIFY(texts.contains(QStringLiteral("플레이어 장수")));
    QVERIFY(!texts.contains(QStringLiteral("군주")));
    // Escape leaves the list like 취소: the open save stays.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    // Sent to the focused widget as a real key would be, so the Escape has to find its way from
    // there. The window stands in if nothing has the focus.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m_window, Qt::Key_Escape);
    QVERIFY(!child(QStringLiteral("오픈상자_바탕"))->isVisible());
    QVERIFY(mainButtonsEnabled(true));
    QCOMPARE(m_window->openedSlot(), qint16(5));
    QVERIFY(m_window->saveIsOpen());
}

void TstMainWindow::questionsCarryTheProgramName() {
    // The save question's title was a placeholder; it is the program's name, as the other questions'.
    SaveDialog save;
    QCOMPARE(save.windowTitle(), QStringLiteral("도뮤린8 에디터"));
    YesNoDialog question(QStringLiteral("?"));
    QCOMPARE(question.windowTitle(), QStringLiteral("도뮤린8 에디터"));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("도뮤린8 에디터"));
}

// "frame" and "available" are both measured in pixels of the running scale, so a frame is brought
// to another scale by scale / running. In the last row 1377 x 939 at 150 % becomes 918 x 626 at
// 100 %, which fits 1280 x 693, and about 1148 x 783 at 125 %, which is too tall.
void TstMainWindow::scalesThatFit_data() {
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<int>("running");
    QTest::addColumn<QSize>("available");
    QTest::addColumn<QList<int>>("scales");
    const QSize frame(918, 626);  // the window with its title bar at 100 %
    // At 150 % the frame is 1377 x 939 and fits; at 200 % it would be 1836 x 1252, too tall for
    // 1040.
    QTest::newRow("full HD") << frame << 100 << QSize(1920, 1040) << QList<int>{100, 125, 150};
    QTest::newRow("laptop: 125 % is too tall") << frame << 100 << QSize(1366, 728) << QList<int>{100};
    QTest::newRow("1600 x 900") << frame << 100 << QSize(1600, 860) << QList<int>{100, 125};
    // 918 is wider than 800, yet the list is never left empty: 100 % stays as the smallest choice.
    QTest::newRow("small: 100 % still offered") << frame << 100 << QSize(800, 560) << QList<int>{100};
    QTest::newRow("4K") << frame << 100 << QSize(3840, 2100) << QList<int>{100, 125, 150, 200};
    // Running at 150 % on a full HD screen, the screen counts 1280 x 693 of these pixels.
    QTest::newRow("running at 150 %") << QSize(1377, 939) << 150 << QSize(1280, 693) << QList<int>{100};
}

void TstMainWindow::scalesThatFit() {
    QFETCH(QSize, frame);
    QFETCH(int, running);
    QFETCH(QSize, available);
    QFETCH(QList<int>, scales);
    QCOMPARE(app::fittingScales(frame, running, available), scales);
}

// The environment variable replaces the size of the real screen, so the result does not depend on
// the machine running the test.
void TstMainWindow::windowLargerThanTheScreen() {
    // The scale box offers what fits this screen.
    const QByteArray before = qgetenv("DOMURIN8_TEST_SCREEN");
    qputenv("DOMURIN8_TEST_SCREEN", "1600x860");
    {
        // Built after the variable is set, because the scales on offer are settled by the time the
        // constructor returns; the window is not even shown here.
        MainWindow laptop(m_dir.path());
        auto* scales = testutil::namedChild<QComboBox>(&laptop, QStringLiteral("화면배율_콤보"));
        QStringList offered;
        for (int i = 0; i < scales->count(); ++i) offered << scales->itemText(i);
        QCOMPARE(offered, (QStringList{"100 %", "125 %"}));
        // A window that fits gets no scroll area at all, not just one without bars.
        QVERIFY(!laptop.findChild<QScrollArea*>());
    }
    // A screen smaller than the window: the window takes the screen from its top left and its work area
    // scrolls, so that every button can be reached; the box says why and offers 100 %.
    qputenv("DOMURIN8_TEST_SCREEN", "700x500");
    {
        MainWindow small(m_dir.path());
        small.show();
        QVERIFY(small.width() <= 700 && small.height() <= 500);
        QCOMPARE(small.pos(), QPoint(0, 0));
        auto* scroll = testutil::namedChild<QScrollArea>(&small, QStringLiteral("작업영역_스크롤"));
        // The content keeps its full width inside a narrower viewport, so it is scrolled and not
        // squeezed.
        QVERIFY(scroll->widget()->width() > scroll->viewport()->width());
        auto* note = testutil::namedChild<QLabel>(&small, QStringLiteral("화면배율_안내"));
        QVERIFY2(note->text().contains(QStringLiteral("더 작은 배율")), qPrintable(note->text()));
        // The exit button at the bottom left and the scale box are scrolled to and work.
        for (const char* name : {"종료버튼", "화면배율_콤보"}) {
            QWidget* target = testutil::namedChild<QWidget>(&small, QString::fromUtf8(name));
            scroll->ensureWidgetVisible(target);
            // The centre of the widget is tested and not its whole area, since a click there is
            // enough to use it.
            const QPoint inViewport = target->mapTo(scroll->viewport(), target->rect().center());
            QVERIFY2(scroll->viewport()->rect().contains(inViewport), name);
        }
    }
    qputenv("DOMURIN8_TEST_SCREEN", before);
}

QTEST_MAIN(TstMainWindow)
#include "tst_main_window.moc"
