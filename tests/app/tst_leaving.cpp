// Leaving a panel with unsaved edits by the window's close box: the one save question of the panel on show,
// asked once; 취소 keeps the window and the typed value, 아니오 closes without a write, 예 writes and closes.
#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "app/main_window.h"
#include "common/panel_fixture.h"
#include "common/test_util.h"

using namespace widgets;

using namespace testutil;

// Each test opens a window of its own through m_game.openWindow() and then judges by what is
// visible, what the file holds and how many questions m_game counted. Nothing in this class resets
// that counter, yet the tests compare it with absolute numbers, so they rely on the fixture
// starting it at zero for each window.
class TstLeaving : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void closeBoxAsks_data();
    void closeBoxAsks();
    void closeBoxWithoutEditsAsksNothing();
    void escapeLeavesWhatIsOnShow_data();
    void escapeLeavesWhatIsOnShow();
    void escapeWithEditsAsksAndCtrlSSaves_data();
    void escapeWithEditsAsksAndCtrlSSaves();
    void escapeCancelsTheMapPick();
    void escapeOnlyClosesTheOpenList_data();
    void escapeOnlyClosesTheOpenList();
    void escapeOnlyCancelsTheComposition_data();
    void escapeOnlyCancelsTheComposition();

private:
    PanelFixture m_game;
};

// Only slot 1 is written, which is file svd_00.sav: file numbers run one below slot numbers. Both
// saving tests type 77 into the same boxes and expect the bytes to change, so they need a file
// that does not hold an earlier test's 77.
void TstLeaving::initTestCase() {
    QString error;
    QVERIFY2(m_game.writeMaster({1}, &error), qPrintable(error));
}

// Two panels times three answers give six rows. Only 취소 keeps the window and only 예 changes the
// file, so 아니오 is the row with closes true and written false.
void TstLeaving::closeBoxAsks_data() {
    QTest::addColumn<QString>("button");  // the main button of the panel
    QTest::addColumn<QString>("box");     // a number box typed into
    QTest::addColumn<int>("answer");      // SaveAnswer
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("written");
    const QList<std::pair<QString, QString>> panels{
        {QStringLiteral("장수편집버튼"), QStringLiteral("능력치(1)")},
        {QStringLiteral("도시편집버튼"), QStringLiteral("금")}};
    for (const auto& [button, box] : panels) {
        QTest::addRow("%s 취소", qPrintable(box))
            << button << box << int(SaveAnswer::Cancel) << false << false;
        QTest::addRow("%s 아니오", qPrintable(box))
            << button << box << int(SaveAnswer::Discard) << true << false;
        QTest::addRow("%s 예", qPrintable(box)) << button << box << int(SaveAnswer::Save) << true << true;
    }
}

// The typed 77 makes the panel unsaved, and close() then has to ask through the fixture, which
// gives the prepared answer. The same box and file are read before and after to tell the three
// answers apart.
void TstLeaving::closeBoxAsks() {
    QFETCH(QString, button);
    QFETCH(QString, box);
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(bool, written);
    m_game.openWindow();
    m_game.openSlot(1);
    m_game.clickButton(button);
    // Read after the slot and the panel are open, so that a difference later can only come from
    // the typing or the closing, not from the opening.
    const QByteArray before = readAll(m_game.filePath(QStringLiteral("svd_00.sav")));
    QVERIFY(clickInto(m_game.child(box)));
    retype(QStringLiteral("77"));
    // Must be set before close(): the question is asked and answered inside that call, and the
    // next lines already check the outcome.
    m_game.answer = SaveAnswer(answer);
    m_game.window()->close();
    QCOMPARE(m_game.questions, 1);
    QCOMPARE(m_game.window()->isVisible(), !closes);
    if (!closes) QCOMPARE(m_game.child<QLineEdit>(box)->text(), QStringLiteral("77"));
    const QByteArray after = readAll(m_game.filePath(QStringLiteral("svd_00.sav")));
    // Works in both directions: 예 must change the bytes, while 취소 and 아니오 must leave the file
    // exactly as it was.
    QCOMPARE(after != before, written);
    // The window is closed by now but still exists, hidden, so its label can be read. The expected
    // text ends in a space because more text follows the file name.
    if (written)
        QVERIFY(m_game.child<QLabel>(QStringLiteral("저장알림_라벨"))
                    ->text()
                    .startsWith(QStringLiteral("저장했습니다: svd_00.sav ")));
}

// The counterpart of closeBoxAsks: opening a panel must not by itself count as an edit, or this
// close would raise a question.
void TstLeaving::closeBoxWithoutEditsAsksNothing() {
    m_game.openWindow();
    m_game.openSlot(1);
    m_game.clickButton(QStringLiteral("장수편집버튼"));
    m_game.window()->close();
    QCOMPARE(m_game.questions, 0);
    QVERIFY(!m_game.window()->isVisible());
}

namespace {
// The editing panels: the main button that opens each, its container, and whether it needs an open save.
void addPanelRows() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("container");
    QTest::addColumn<bool>("openSave");
    // No save is opened for this row: with one open, the graphics button first asks whether to
    // close it, and that question would spoil the tests that expect none.
    QTest::newRow("graphics") << QStringLiteral("세력버튼") << QStringLiteral("이미지변경상자_바탕") << false;
    QTest::newRow("officer") << QStringLiteral("장수편집버튼") << QStringLiteral("장수상자_바탕") << true;
    QTest::newRow("city") << QStringLiteral("도시편집버튼") << QStringLiteral("도시상자_바탕") << true;
    QTest::newRow("relations") << QStringLiteral("관계버튼") << QStringLiteral("관계상자_바탕") << true;
}
}  // namespace

// The slot list is added here and not in addPanelRows, because those rows also feed
// escapeOnlyClosesTheOpenList, which fails for a container without a usable combo box.
void TstLeaving::escapeLeavesWhatIsOnShow_data() {
    addPanelRows();
    QTest::newRow("slot list") << QStringLiteral("열기버튼") << QStringLiteral("오픈상자_바탕") << true;
}

void TstLeaving::escapeLeavesWhatIsOnShow() {
    QFETCH(QString, button);
    QFETCH(QString, container);
    QFETCH(bool, openSave);
    m_game.openWindow();
    if (openSave) m_game.openSlot(1);
    m_game.clickButton(button);
    QVERIFY(m_game.child(container)->isVisible());
    pressKey(Qt::Key_Escape);
    QVERIFY(!m_game.child(container)->isVisible());
    // Main buttons are disabled while a panel is open, so an enabled one shows that the panel was
    // really left and not just hidden.
    QVERIFY(m_game.child(QStringLiteral("장수편집버튼"))->isEnabled());
    QCOMPARE(m_game.questions, 0);
}

void TstLeaving::escapeWithEditsAsksAndCtrlSSaves_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("box");
    QTest::newRow("officer") << QStringLiteral("장수편집버튼") << QStringLiteral("능력치(1)");
    QTest::newRow("city") << QStringLiteral("도시편집버튼") << QStringLiteral("금");
}

// One window goes through three steps: Escape refused, Ctrl+S, Escape again. The question counter
// is never reset between them, so it must reach 1 at the first step and stay there.
void TstLeaving::escapeWithEditsAsksAndCtrlSSaves() {
    QFETCH(QString, button);
    QFETCH(QString, box);
    m_game.openWindow();
    m_game.openSlot(1);
    m_game.clickButton(button);
    const QString slot = m_game.filePath(QStringLiteral("svd_00.sav"));
    const QByteArray before = readAll(slot);
    QVERIFY(clickInto(m_game.child(box)));
    retype(QStringLiteral("77"));
    // Escape asks; 취소 stays with the typed value.
    m_game.answer = SaveAnswer::Cancel;
    pressKey(Qt::Key_Escape);
    QCOMPARE(m_game.questions, 1);
    QCOMPARE(m_game.child<QLineEdit>(box)->text(), QStringLiteral("77"));
    QVERIFY(!m_game.child(QStringLiteral("장수편집버튼"))->isEnabled());
    // Ctrl+S saves the panel on show, without a question.
    QVERIFY(clickInto(m_game.child(box)));
    pressKey(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(m_game.questions, 1);
    // Compared with the bytes read before the typing, so this shows that the refused Escape lost
    // nothing and the shortcut wrote it.
    QVERIFY(readAll(slot) != before);
    QVERIFY(
        m_game.child<QLabel>(QStringLiteral("저장알림_라벨"))->text().contains(QStringLiteral("svd_00.sav")));
    // Nothing is left to ask about: Escape closes.
    pressKey(Qt::Key_Escape);
    QCOMPARE(m_game.questions, 1);
    QVERIFY(m_game.child(QStringLiteral("장수편집버튼"))->isEnabled());
}

void TstLeaving::escapeCancelsTheMapPick() {
    m_game.openWindow();
    m_game.openSlot(1);
    m_game.clickButton(QStringLiteral("장수편집버튼"));
    auto* forceLabel = m_game.child(QStringLiteral("세력글자"));
    // The force label is clicked next and has to be on the visible tab to receive the mouse.
    QVERIFY(clickInto(m_game.child(QStringLiteral("충성_값"))));  // shows the info tab
    QTest::mouseClick(forceLabel, Qt::LeftButton);
    // Proves that the pick has begun. Otherwise the Escape below would have no pick to cancel and
    // would test something else.
    QVERIFY(m_game.child(QStringLiteral("지도테두리"))->isVisible());
    pressKey(Qt::Key_Escape);
    // The pick ends; the officer panel stays on show.
    QVERIFY(!m_game.child(QStringLiteral("지도테두리"))->isVisible());
    QVERIFY(m_game.child(QStringLiteral("장수상자_바탕"))->isVisible());
}

void TstLeaving::escapeOnlyClosesTheOpenList_data() {
    addPanelRows();
}

// Opens the usable lists of a panel one after another and closes each with Escape. The key must be
// used up by the popup and not reach the panel, which would close or ask.
void TstLeaving::escapeOnlyClosesTheOpenList() {
    QFETCH(QString, button);
    QFETCH(QString, container);
    QFETCH(bool, openSave);
    m_game.openWindow();
    if (openSave) m_game.openSlot(1);
    m_game.clickButton(button);
    QWidget* panel = m_game.child(container);
    QVERIFY(panel->isVisible());
    int lists = 0;
    for (QComboBox* box : panel->findChildren<QComboBox*>()) {
        // Lists on hidden tabs and disabled ones are passed over, since a user could not open them
        // either.
        if (!box->isVisible() || !box->isEnabled()) continue;
        ++lists;
        const QString name = box->objectName();
        box->setFocus();
        box->showPopup();
        QWidget* popup = QApplication::activePopupWidget();
        QVERIFY2(popup, qPrintable(name));
        // The key is sent to the popup's own focus widget, or to the popup if it has none, because
        // an open popup is what receives the keyboard.
        QTest::keyClick(popup->focusWidget() ? popup->focusWidget() : popup, Qt::Key_Escape);
        QVERIFY2(!QApplication::activePopupWidget(), qPrintable(name));
        QVERIFY2(panel->isVisible(), qPrintable(name));
        QCOMPARE(m_game.questions, 0);
    }
    // Without this, a panel whose lists were all skipped would pass with nothing tested.
    QVERIFY(lists > 0);
    // With no list open, the next Escape leaves the panel, asking nothing: opening the lists marked nothing.
    // (The offscreen platform leaves the closed list the active window.)
    QCoreApplication::processEvents();
    QApplication::setActiveWindow(m_game.window());
    panel->findChildren<QComboBox*>().first()->setFocus();
    pressKey(Qt::Key_Escape);
    QVERIFY(!panel->isVisible());
    QCOMPARE(m_game.questions, 0);
}

void TstLeaving::escapeOnlyCancelsTheComposition_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QString>("box");
    QTest::newRow("officer name") << QStringLiteral("장수편집버튼") << QStringLiteral("장수상자_바탕")
                                  << QStringLiteral("바꿀이름(2)");
}

// The first Escape belongs to the input method and drops the unfinished syllable; the second
// belongs to the panel.
void TstLeaving::escapeOnlyCancelsTheComposition() {
    QFETCH(QString, button);
    QFETCH(QString, container);
    QFETCH(QString, box);
    m_game.openWindow();
    m_game.openSlot(1);
    m_game.clickButton(button);
    QWidget* panel = m_game.child(container);
    auto* edit = m_game.child<QLineEdit>(box);
    const QString before = edit->text();
    QVERIFY(clickInto(edit));
    // Takes away any selection left by the click: QLineEdit deletes selected text when a
    // composition starts, and the text would then differ from before.
    pressKey(Qt::Key_End);
    // Carries only preedit text and commits nothing, like a Hangul syllable still being put
    // together. QLineEdit::text() does not include it.
    QInputMethodEvent compose(QStringLiteral("하"), {});
    QApplication::sendEvent(edit, &compose);
    pressKey(Qt::Key_Escape);
    QVERIFY(panel->isVisible());
    QCOMPARE(m_game.questions, 0);
    QCOMPARE(edit->text(), before);
    // Nothing was typed: Escape now leaves without a question.
    pressKey(Qt::Key_Escape);
    QVERIFY(!panel->isVisible());
    QCOMPARE(m_game.questions, 0);
}

QTEST_MAIN(TstLeaving)
#include "tst_leaving.moc"
