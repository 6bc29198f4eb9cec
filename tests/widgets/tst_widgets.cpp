// The widgets the panels share, used through the keyboard and mouse: the find box, the byte limit of text
// boxes and the picture display.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <QVBoxLayout>
#include <atomic>

#include "common/test_util.h"
#include "common/widget_util.h"
#include "gamefiles/cp949.h"
#include "widgets/button_art.h"
#include "widgets/button_faces.h"
#include "widgets/captions.h"
#include "widgets/dialogs.h"
#include "widgets/edit_boxes.h"
#include "widgets/file_lists.h"
#include "widgets/find_box.h"
#include "widgets/leave.h"
#include "widgets/message.h"
#include "widgets/picture_display.h"
#include "widgets/progress_dialog.h"

using namespace gamefiles;
using namespace widgets;

using namespace testutil;

// Drives the shared widgets with real key, mouse and input method events and checks what the
// player would see: texts, selections, tool tips, signals and answers. Qt Test finds the tests as
// private slots, fills each table from the slot of the same name ending in _data, and runs init
// and cleanup around every row, so no widget passes from one row to the next. The widgets under
// test are mostly children of one window made afresh for each row. Where a call blocks in a modal
// dialog, a timer set beforehand answers it from inside the dialog's own event loop.
class TstWidgets : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void findOnEnter_data();
    void findOnEnter();
    void rowChosenInTheList();
    void exactTextAndEnterChoosesOnceUnderAQuestion();
    void leaveSequence_data();
    void leaveSequence();
    void saveQuestionAnswers_data();
    void saveQuestionAnswers();
    void wrappedTextHeight_data();
    void wrappedTextHeight();
    void byteLimit_data();
    void byteLimit();
    void byteLimitKeepsStoredText();
    void namePartLimit_data();
    void namePartLimit();
    void numberBoxTakesNoComposition();
    void numberBoxKeys_data();
    void numberBoxKeys();
    void numberBoxPaste_data();
    void numberBoxPaste();
    void numberBoxToolTipNamesRange_data();
    void numberBoxToolTipNamesRange();
    void numberBoxShowsStoredMultiple_data();
    void numberBoxShowsStoredMultiple();
    void pictureDisplayShowsFileRewrittenWithinASecond();
    void imageListsOfferEveryImportedFile();
    void draggedImageFile_data();
    void draggedImageFile();
    void builtFacesAreTheDrawnFaces_data();
    void builtFacesAreTheDrawnFaces();
    void longWorkUnderProgress_data();
    void longWorkUnderProgress();

private:
    // Adds a number box to the window's layout and gives it a value. The window owns the box, so
    // the pointer holds until cleanup and must not be deleted by the test.
    NumberBox* numberBox(int limit, int shown);
    // Parent of the widgets a row makes. It exists only between init and cleanup, and a test must
    // not keep a child of it any longer than that.
    QWidget* m_window = nullptr;
};

void TstWidgets::init() {
    // The window is left hidden here; tests that need it on screen show it and wait for it
    // themselves.
    m_window = new QWidget;
    m_window->setLayout(new QVBoxLayout);
    m_window->resize(300, 200);
}

void TstWidgets::cleanup() {
    // Deleting the window deletes its child widgets with it. Cleanup also runs after a failed
    // check has ended a test early, so tests need no tidying of their own widgets.
    delete m_window;
    m_window = nullptr;
}

void TstWidgets::findOnEnter_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("chosen");  // -1: nothing chosen
    // Rows 1 and 2 both contain 조 and row 2 is the current one when the search runs, so the answer
    // 1 shows that the search takes the first match from the top, not the next one after the
    // current row.
    QTest::newRow("first of several rows") << QStringLiteral("조") << 1;
    QTest::newRow("middle of a name") << QStringLiteral("필훈") << 3;
    QTest::newRow("letter case") << QStringLiteral("sun") << 4;
    QTest::newRow("no match") << QStringLiteral("없는이름") << -1;
    // An empty search text is not a miss: it chooses the first row.
    QTest::newRow("empty text") << QString() << 0;
}

void TstWidgets::findOnEnter() {
    QFETCH(QString, typed);
    QFETCH(int, chosen);
    auto* box = new FindBox(QStringLiteral("목록"), m_window);
    m_window->layout()->addWidget(box);
    box->addItems({QStringLiteral("유비"), QStringLiteral("조조"), QStringLiteral("조운"),
                   QStringLiteral("장필훈"), QStringLiteral("Sun Quan")});
    // Row 2 is none of the expected answers, so a result that merely repeated the current row
    // would fail. It is set before the spies are attached, so that a signal it might cause is not
    // counted.
    box->setCurrentIndex(2);
    QSignalSpy chosenRows(box, &FindBox::rowChosen);
    QSignalSpy misses(box, &FindBox::notFound);
    QVERIFY(clickInto(box));
    // The keyboard's keys reach the box itself, not its line edit.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
    retype(typed);
    // There is nothing to type in the empty row, so a Backspace has to clear the box; the
    // comparison below requires that it is really empty before Enter is pressed.
    if (typed.isEmpty()) pressKey(Qt::Key_Backspace);
    // What was typed stays as typed: nothing completes it to a row's name ("sun" is no "Sun Quan").
    QCOMPARE(box->currentText(), typed);
    pressKey(Qt::Key_Return);
    // Exactly one of the two outcomes is to be reported: a miss emits notFound once and leaves
    // rowChosen silent.
    if (chosen < 0) {
        QCOMPARE(chosenRows.count(), 0);
        QCOMPARE(misses.count(), 1);
    } else {
        QCOMPARE(chosenRows.count(), 1);
        QCOMPARE(chosenRows.at(0).at(0).toInt(), chosen);
    }
    // Enter never adds the typed text as a row.
    QCOMPARE(box->count(), 5);
}

void TstWidgets::rowChosenInTheList() {
    auto* box = new FindBox(QStringLiteral("목록"), m_window);
    m_window->layout()->addWidget(box);
    box->addItems({QStringLiteral("가"), QStringLiteral("나"), QStringLiteral("다")});
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QSignalSpy chosenRows(box, &FindBox::rowChosen);
    chooseRow(box, 2);
    // One choice must give one signal, carrying the row's index, and the box must already stand on
    // that row afterwards.
    QCOMPARE(chosenRows.count(), 1);
    QCOMPARE(chosenRows.at(0).at(0).toInt(), 2);
    QCOMPARE(box->currentIndex(), 2);
}

void TstWidgets::exactTextAndEnterChoosesOnceUnderAQuestion() {
    // A row's whole text and Enter, while the entry on show has edits: the handler opens the real save
    // question, which takes the focus from the box. The box must not choose the row a second time.
    auto* box = new FindBox(QStringLiteral("목록"), m_window);
    m_window->layout()->addWidget(box);
    box->addItems({QStringLiteral("유비"), QStringLiteral("조조"), QStringLiteral("조운")});
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    int questions = 0, chosen = 0;
    connect(box, &FindBox::rowChosen, this, [&] {
        ++chosen;
        // The timer has to be set before leaveEntry, which does not return until the question is
        // answered. Its zero delay lets it fire as soon as the dialog's event loop runs, when the
        // dialog is the active modal widget.
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<SaveDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            ++questions;
            // CancelButton is the 아니오 button, which discards the edits, so the save function
            // handed to leaveEntry is not what ends the question.
            QTest::mouseClick(namedChild<QPushButton>(dialog, QStringLiteral("CancelButton")),
                              Qt::LeftButton);
        });
        leaveEntry(box, true, [] { return true; });
    });
    QVERIFY(clickInto(box));
    retype(QStringLiteral("조운"));
    pressKey(Qt::Key_Return);
    // The count of questions proves that the dialog really opened and took the focus; without it,
    // a single choice could pass for the wrong reason.
    QCOMPARE(questions, 1);
    QCOMPARE(chosen, 1);
    // Leaving the box afterwards chooses nothing either.
    auto* other = new QLineEdit(m_window);
    m_window->layout()->addWidget(other);
    QVERIFY(clickInto(other));
    QCOMPARE(chosen, 1);
}

void TstWidgets::wrappedTextHeight_data() {
    QTest::addColumn<int>("change");
    QTest::newRow("as made") << 0;
    QTest::newRow("another text") << 1;
    QTest::newRow("a bigger font") << 2;
    QTest::newRow("wider margins") << 3;
    QTest::newRow("a style sheet's font") << 4;
}

// A wrapped hint remembers its height for a width: after any change that moves its lines it must answer as a
// plain label does, never with a height it remembered before.
void TstWidgets::wrappedTextHeight() {
    QFETCH(int, change);
    const QString text = QStringLiteral(
        "얼굴번호나 장수를 고르고, 오른쪽 목록에서 이미지 파일을 고른 뒤 미리보기를 "
        "누르세요. 저장하면 미리보기의 그림이 게임에 들어갑니다.");
    QLabel* wrapped = wrappedText(text, m_window);
    // The plain label is the reference: it gets the same text, wrapping and later change as the
    // hint, so the expected heights come from the fonts of the machine running the test and need
    // no fixed numbers.
    auto* plain = new QLabel(text, m_window);
    plain->setWordWrap(true);
    m_window->layout()->addWidget(wrapped);
    m_window->layout()->addWidget(plain);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    const QList<int> widths{80, 160, 240, 400};
    // Asking for every width before the change gives the hint the chance to remember its heights.
    // Without this first round the second one could not catch an outdated answer.
    for (int width : widths) QCOMPARE(wrapped->heightForWidth(width), plain->heightForWidth(width));
    // Kept from before the change to prove at the end that the change did alter the height at this
    // width.
    const int before = plain->heightForWidth(160);
    // Both labels must get the same change, or the plain one would no longer be a valid reference.
    for (QLabel* label : {wrapped, plain}) {
        switch (change) {
            case 1:
                label->setText(text + text);
                break;
            case 2: {
                QFont font = label->font();
                font.setPointSizeF(font.pointSizeF() * 2);
                label->setFont(font);
                break;
            }
            case 3:
                label->setContentsMargins(30, 10, 30, 10);
                break;
            case 4:
                label->setStyleSheet(QStringLiteral("font-size: 24px;"));
                break;
            default:
                break;
        }
    }
    for (int width : widths) QCOMPARE(wrapped->heightForWidth(width), plain->heightForWidth(width));
    // Each change moves the lines, so a remembered height would be wrong.
    QVERIFY(change == 0 || plain->heightForWidth(160) != before);
}

void TstWidgets::leaveSequence_data() {
    QTest::addColumn<bool>("modified");
    QTest::addColumn<int>("answer");  // SaveAnswer
    QTest::addColumn<bool>("saveSucceeds");
    QTest::addColumn<bool>("left");
    QTest::addColumn<QString>("calls");  // s: save ran, d: discard ran, q: the question was asked
    // With nothing modified the answer column is not used: no question is asked and the entry is
    // left at once.
    QTest::newRow("unchanged") << false << int(SaveAnswer::Save) << true << true << "";
    QTest::newRow("예, saved") << true << int(SaveAnswer::Save) << true << true << "qs";
    // A save that fails keeps the player on the entry: q is noted when the question is asked, s
    // when the save runs, and its false makes leaveEntry return false.
    QTest::newRow("예, save refused") << true << int(SaveAnswer::Save) << false << false << "qs";
    QTest::newRow("아니오") << true << int(SaveAnswer::Discard) << true << true << "qd";
    QTest::newRow("취소") << true << int(SaveAnswer::Cancel) << true << false << "q";
}

void TstWidgets::leaveSequence() {
    QFETCH(bool, modified);
    QFETCH(int, answer);
    QFETCH(bool, saveSucceeds);
    QFETCH(bool, left);
    QFETCH(QString, calls);
    QString seen;
    // The hook stands in for the dialog, so the order of question, save and discard can be
    // recorded in one string without any window to click.
    setSaveQuestionHook([&] {
        seen += u'q';
        // A second leave while the question is open stays and asks nothing.
        [&] { QVERIFY(!leaveEntry(m_window, true, [&] { return seen += u'S', true; })); }();
        return SaveAnswer(answer);
    });
    // The comma operator makes each function note its letter first and then return the value after
    // the comma, so a refused save is still recorded as having run.
    const bool result = leaveEntry(
        m_window, modified, [&] { return seen += u's', saveSucceeds; }, [&] { seen += u'd'; });
    // The hook is taken out before the comparisons, because a failed one ends the test at once and
    // would leave the hook in force for later tests that need the real dialog.
    setSaveQuestionHook({});
    QCOMPARE(result, left);
    QCOMPARE(seen, calls);
    // Once the first leave has ended, the mark that a question is open must be cleared, or each
    // later leave would be turned away like the nested one.
    QVERIFY(!leaveQuestionOpen());
}

void TstWidgets::saveQuestionAnswers_data() {
    QTest::addColumn<QString>("button");  // empty: Escape
    QTest::addColumn<int>("answer");
    QTest::newRow("예") << QStringLiteral("OKButton") << int(SaveAnswer::Save);
    // The object names do not match the meaning of the buttons: CancelButton is 아니오 and discards
    // the edits, while staying on the entry belongs to 취소버튼.
    QTest::newRow("아니오") << QStringLiteral("CancelButton") << int(SaveAnswer::Discard);
    QTest::newRow("취소") << QStringLiteral("취소버튼") << int(SaveAnswer::Cancel);
    // Escape and the close box count as 취소, so dismissing the question without a choice neither
    // saves nor discards anything.
    QTest::newRow("Escape") << QString() << int(SaveAnswer::Cancel);
    QTest::newRow("close box") << QStringLiteral("close") << int(SaveAnswer::Cancel);
}

void TstWidgets::saveQuestionAnswers() {
    QFETCH(QString, button);
    QFETCH(int, answer);
    m_window->show();
    // Queued first, because askSaveChanges blocks until the dialog closes; the dialog's event loop
    // then runs this function, which closes it by the means the row names.
    QTimer::singleShot(0, this, [&] {
        auto* dialog = qobject_cast<SaveDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QCOMPARE(namedChild<QPushButton>(dialog, QStringLiteral("취소버튼"))->text(), QStringLiteral("취소"));
        if (button.isEmpty())
            QTest::keyClick(dialog, Qt::Key_Escape);
        else if (button == QStringLiteral("close"))
            dialog->close();
        else
            QTest::mouseClick(namedChild<QPushButton>(dialog, button), Qt::LeftButton);
    });
    QCOMPARE(int(askSaveChanges(m_window)), answer);
}

void TstWidgets::byteLimit_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    // In code page 949 a Hangul syllable takes two bytes and a Latin letter one, so four bytes
    // hold two syllables.
    QTest::newRow("Hangul, 4 bytes") << 4 << QStringLiteral("제갈공명") << QStringLiteral("제갈");
    QTest::newRow("Latin, 4 bytes") << 4 << QStringLiteral("abcdef") << QStringLiteral("abcd");
    // After a and 조 three bytes are used. The next 조 would make five, so it is refused whole and
    // the fourth byte stays free.
    QTest::newRow("mix, odd byte left free") << 4 << QStringLiteral("a조조") << QStringLiteral("a조");
    // Here the free byte is filled: 1 for a, 2 for 조 and 1 for b make 4, and c is refused.
    QTest::newRow("mix, Latin fills the odd byte") << 4 << QStringLiteral("a조bc") << QStringLiteral("a조b");
    // Six syllables take 12 of the 13 bytes; a seventh would need 14.
    QTest::newRow("Hangul, 13 bytes")
        << 13 << QStringLiteral("청룡언월도의진짜이름") << QStringLiteral("청룡언월도의");
    QTest::newRow("mix, 13 bytes") << 13 << QStringLiteral("Sword 청룡검도")
                                   << QStringLiteral("Sword 청룡검");
    QTest::newRow("fits exactly") << 13 << QStringLiteral("a청룡언월도의") << QStringLiteral("a청룡언월도의");
}

void TstWidgets::byteLimit() {
    QFETCH(int, width);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    auto* box = new EditBox(QStringLiteral("이름"), m_window);
    m_window->layout()->addWidget(box);
    box->setByteLimit(width);
    QVERIFY(clickInto(box));
    // The text goes in key by key, so the limit is applied to each character against what the box
    // already holds, not to the finished text.
    typeKeys(typed);
    QCOMPARE(box->text(), kept);
    // Measures the result with the encoder itself, so the limit is checked apart from the expected
    // texts written by hand in the table.
    QVERIFY(cp949::encodedLength(box->text()) <= width);
}

void TstWidgets::namePartLimit_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<bool>("composed");  // committed by an input method, not typed as keys
    QTest::addColumn<QString>("tip");    // what the tool tip says of the refused character, empty: no tip
    const QString full = QStringLiteral("이 칸에는 한글 2자까지 들어갑니다");
    // Spaces are dropped from a stored name part, so they take no room.
    QTest::newRow("자 룡") << QStringLiteral("자 룡") << QStringLiteral("자 룡") << false << QString();
    QTest::newRow("spaces around") << QStringLiteral(" 조 운 ") << QStringLiteral(" 조 운 ") << false
                                   << QString();
    // The space after 갈 is still accepted although the two syllables are already there; only 량 is
    // refused, which leaves the trailing space in the kept text.
    QTest::newRow("three syllables") << QStringLiteral("제 갈 량") << QStringLiteral("제 갈 ") << false
                                     << full;
    // The last syllable an input method commits into a full box says why it is not taken.
    QTest::newRow("three syllables composed")
        << QStringLiteral("제갈량") << QStringLiteral("제갈") << true << full;
    // A character code page 949 cannot hold is refused as it is typed; the rest of the text goes on.
    QTest::newRow("Thai") << QStringLiteral("조ก운") << QStringLiteral("조운") << false
                          << QStringLiteral("쓸 수 없는 글자");
}

void TstWidgets::namePartLimit() {
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(bool, composed);
    QFETCH(QString, tip);
    // The tool tip is shared by the whole application, so one left over from an earlier row could
    // be taken for this row's.
    QToolTip::hideText();
    auto* box = new EditBox(QStringLiteral("이름"), m_window);
    m_window->layout()->addWidget(box);
    box->setNamePartLimit();
    QVERIFY(clickInto(box));
    if (composed) {
        // Each syllable arrives as an input method sends it: first as a preedit still being
        // composed, then as a commit with the preedit gone. Only the commit carries text meant to
        // stay in the box.
        for (const QChar syllable : typed) {
            QInputMethodEvent preedit(QString(syllable), {});
            QApplication::sendEvent(box, &preedit);
            QInputMethodEvent commit;
            commit.setCommitString(QString(syllable));
            QApplication::sendEvent(box, &commit);
        }
    } else {
        typeKeys(typed);
    }
    QCOMPARE(box->text(), kept);
    QCOMPARE(QToolTip::isVisible(), !tip.isEmpty());
    // The tip needs only to contain the expected words, and the failure message prints the tip
    // that was shown.
    if (!tip.isEmpty()) QVERIFY2(QToolTip::text().contains(tip), qPrintable(QToolTip::text()));
    QToolTip::hideText();
}

void TstWidgets::numberBoxTakesNoComposition() {
    // The limit is 1000 so that the digit committed at the end can make 375; with a limit of 100
    // the box would cut that number down and hide whether the digit was taken.
    NumberBox* box = numberBox(1000, 37);
    QVERIFY(!box->testAttribute(Qt::WA_InputMethodEnabled));
    QVERIFY(box->inputMethodHints().testFlag(Qt::ImhDigitsOnly));
    // Becoming read-only and editable again is a moment at which a line edit sets its input method
    // attribute anew, so the box has to keep it off through both changes.
    box->setReadOnly(true);
    box->setReadOnly(false);
    QVERIFY(!box->testAttribute(Qt::WA_InputMethodEnabled));  // editable again, still no input method

    // An input method that composes anyway: neither the syllable on its way nor the one it commits gets in,
    // and the tip says what the box takes, as for a letter typed in English mode.
    QVERIFY(clickInto(box));
    // Puts the cursor after 37, so that the 5 committed later makes 375 and not another number.
    pressKey(Qt::Key_End);
    // The first round sends only a preedit, the second only a commit, since the two reach the box
    // by different parts of the event and each must be refused.
    for (const bool commit : {false, true}) {
        QToolTip::hideText();
        QInputMethodEvent event(commit ? QString() : QStringLiteral("ㅎ"), {});
        if (commit) event.setCommitString(QStringLiteral("한"));
        QApplication::sendEvent(box, &event);
        QCOMPARE(box->text(), QStringLiteral("37"));
        // Also checks the text the box reports to an input method, which must not differ from the
        // one on show.
        QVERIFY(box->inputMethodQuery(Qt::ImSurroundingText).toString() == QStringLiteral("37"));
        QVERIFY(QToolTip::isVisible());
        QVERIFY2(QToolTip::text().startsWith(QStringLiteral("숫자만 넣을 수 있습니다")),
                 qPrintable(QToolTip::text()));
    }
    // Digits an input method commits are taken.
    QInputMethodEvent digits;
    digits.setCommitString(QStringLiteral("5"));
    QApplication::sendEvent(box, &digits);
    QCOMPARE(box->text(), QStringLiteral("375"));
    QToolTip::hideText();
}

void TstWidgets::byteLimitKeepsStoredText() {
    auto* box = new EditBox(QStringLiteral("이름"), m_window);
    m_window->layout()->addWidget(box);
    // Four bytes are two syllables, so the stored text of three syllables, six bytes, starts out
    // over the limit.
    box->setByteLimit(4);
    // Text set by code is shown as it is, even when wider than the field; it can be shortened but not
    // lengthened.
    box->setText(QStringLiteral("제갈공"));
    QCOMPARE(box->text(), QStringLiteral("제갈공"));
    QVERIFY(clickInto(box));
    pressKey(Qt::Key_End);
    typeKeys(QStringLiteral("명"));
    QCOMPARE(box->text(), QStringLiteral("제갈공"));
    // Removing a syllable is allowed and brings the text to exactly four bytes; the x typed next
    // would make five, so it is refused as in any full box.
    pressKey(Qt::Key_Backspace);
    QCOMPARE(box->text(), QStringLiteral("제갈"));
    typeKeys(QStringLiteral("x"));
    QCOMPARE(box->text(), QStringLiteral("제갈"));
}

NumberBox* TstWidgets::numberBox(int limit, int shown) {
    auto* box = new NumberBox(QStringLiteral("능력치(1)"), limit, limit, m_window);
    m_window->layout()->addWidget(box);
    // Set from code, as a panel would fill the box, and not typed.
    box->setValue(shown);
    return box;
}

// Keys into a number box holding 37 (limit 100), after a click that leaves the cursor at the end; "Ctrl+A"
// selects all first, each "<" is a Backspace, "^" is Home.
void TstWidgets::numberBoxKeys_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("selected");
    QTest::newRow("letter refused") << QStringLiteral("a") << QStringLiteral("37") << QString();
    // The 1 makes 371, which is above 100 and becomes 100; the x is then refused and changes
    // nothing.
    QTest::newRow("letter after digits refused")
        << QStringLiteral("1x") << QStringLiteral("100") << QString();
    QTest::newRow("letter at the start refused") << QStringLiteral("^q") << QStringLiteral("37") << QString();
    QTest::newRow("digit") << QStringLiteral("<5") << QStringLiteral("35") << QString();
    // The first Backspace leaves 3 and the second would leave nothing, so the box shows 0 instead,
    // selected so that the next digit replaces it. That is how the row after this one gets 75 and
    // not 075.
    QTest::newRow("emptied shows 0 selected")
        << QStringLiteral("<<") << QStringLiteral("0") << QStringLiteral("0");
    QTest::newRow("digits after emptying replace the 0")
        << QStringLiteral("<<75") << QStringLiteral("75") << QString();
    QTest::newRow("all selected, Backspace")
        << QStringLiteral("Ctrl+A<") << QStringLiteral("0") << QStringLiteral("0");
    // The 0 would give 037; the leading zero is dropped and the number stays 37.
    QTest::newRow("zero typed in front drops") << QStringLiteral("^0") << QStringLiteral("37") << QString();
    QTest::newRow("above the limit") << QStringLiteral("Ctrl+A150") << QStringLiteral("100") << QString();
    QTest::newRow("decimal") << QStringLiteral("Ctrl+A12.5") << QStringLiteral("12.5") << QString();
    // A minus is accepted in front of a number, though the range the tool tip names starts at 0.
    QTest::newRow("minus in front") << QStringLiteral("^-") << QStringLiteral("-37") << QString();
    // Typed over the whole selection, a minus would leave no number behind, so it is refused and
    // both the text and the selection stay.
    QTest::newRow("lone minus refused")
        << QStringLiteral("Ctrl+A-") << QStringLiteral("37") << QStringLiteral("37");
}

void TstWidgets::numberBoxKeys() {
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(QString, selected);
    NumberBox* box = numberBox(100, 37);
    // The spy is attached after the box is filled, so it counts keys only.
    QSignalSpy typed(box, &EditBox::keyTyped);
    QVERIFY(clickInto(box));
    pressKey(Qt::Key_End);
    QString rest = keys;
    if (rest.startsWith(QStringLiteral("Ctrl+A"))) {
        pressKey(Qt::Key_A, Qt::ControlModifier);
        // Cuts off the six characters of "Ctrl+A"; what is left is read one character at a time.
        rest = rest.mid(6);
    }
    for (const QChar c : rest) {
        if (c == QLatin1Char('<'))
            pressKey(Qt::Key_Backspace);
        else if (c == QLatin1Char('^'))
            pressKey(Qt::Key_Home);
        else
            typeKeys(QString(c));
    }
    QCOMPARE(box->text(), shown);
    QCOMPARE(box->selectedText(), selected);
    QVERIFY(typed.count() > 0);  // a refused key still counts as a key in the box
    QToolTip::hideText();
}

void TstWidgets::numberBoxPaste_data() {
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("refused");
    QTest::newRow("number") << QStringLiteral("42") << QStringLiteral("42") << false;
    // Spaces around a number do not make the paste invalid, and they stay in the text as pasted.
    QTest::newRow("number with spaces") << QStringLiteral(" 42 ") << QStringLiteral(" 42 ") << false;
    QTest::newRow("letters") << QStringLiteral("abc") << QStringLiteral("37") << true;
    // A paste is taken whole or not at all: 12a leaves 37 in place and is not shortened to 12.
    QTest::newRow("number and letter") << QStringLiteral("12a") << QStringLiteral("37") << true;
    QTest::newRow("two lines") << QStringLiteral("1\n2") << QStringLiteral("37") << true;
    // Too large a number is not a refusal: it is taken, lowered to the limit, and no tip appears.
    QTest::newRow("above the limit") << QStringLiteral("250") << QStringLiteral("100") << false;
}

void TstWidgets::numberBoxPaste() {
    QFETCH(QString, clipboard);
    QFETCH(QString, shown);
    QFETCH(bool, refused);
    QToolTip::hideText();
    NumberBox* box = numberBox(100, 37);
    // The box gets a tip of its own so that the comparison below shows that a refusal puts up its
    // own sentence with the range, not the panel's text.
    box->setToolTip(QStringLiteral("무력"));
    QApplication::clipboard()->setText(clipboard);
    QVERIFY(clickInto(box));
    // Selecting everything makes the paste replace 37; otherwise the digits would be joined to it.
    pressKey(Qt::Key_A, Qt::ControlModifier);
    pressKey(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box->text(), shown);
    QCOMPARE(QToolTip::isVisible(), refused);
    if (refused) QCOMPARE(QToolTip::text(), QStringLiteral("숫자만 넣을 수 있습니다 (0~100)."));
    QToolTip::hideText();
}

void TstWidgets::numberBoxToolTipNamesRange_data() {
    QTest::addColumn<QString>("panelTip");
    QTest::addColumn<int>("floor");  // -1: none
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("tip");
    // The expected tip is the panel's text, a space and the range in brackets. A step of 1 and an
    // empty unit add nothing to it.
    QTest::newRow("ability") << QStringLiteral("무력") << -1 << 1 << QString()
                             << QStringLiteral("무력 (0~100)");
    QTest::newRow("no text of its own") << QString() << -1 << 1 << QString() << QStringLiteral("(0~100)");
    QTest::newRow("sentence kept") << QStringLiteral("출생년도를 바꿉니다.") << -1 << 1 << QString()
                                   << QStringLiteral("출생년도를 바꿉니다. (0~100)");
    QTest::newRow("floor") << QStringLiteral("파워") << 1 << 1 << QString() << QStringLiteral("파워 (1~100)");
    // The unit follows the upper end of the range, and a step above 1 is named after a comma in
    // the same unit.
    QTest::newRow("unit and step") << QStringLiteral("인구") << -1 << 10 << QStringLiteral("명")
                                   << QStringLiteral("인구 (0~100명, 10명 단위)");
}

void TstWidgets::numberBoxToolTipNamesRange() {
    QFETCH(QString, panelTip);
    QFETCH(int, floor);
    QFETCH(int, step);
    QFETCH(QString, unit);
    QFETCH(QString, tip);
    NumberBox* box = numberBox(100, 37);
    box->setToolTip(panelTip);
    // The floor is left unset for -1, and the range in the tip then begins at 0.
    if (floor >= 0) box->setFloor(floor);
    // Floor, step and unit are set after the panel's text, so the tip has to take them in although
    // its text was given earlier.
    box->setStep(step);
    box->setUnit(unit);
    QCOMPARE(box->toolTip(), tip);
    // A limit that follows the open save is named anew once it changes.
    int limit = 50;
    // This box gets its limit as a function, which reads the variable each time it is called, so
    // the limit can change after the box is made.
    auto* moving = new NumberBox(
        QStringLiteral("임관_값"), [&limit] { return double(limit); }, [](double) { return 0; }, m_window);
    QCOMPARE(moving->toolTip(), QStringLiteral("(0~50)"));
    limit = 120;
    // The new limit is checked after a value is set, which is when the box is expected to name it;
    // changing the variable alone tells the box nothing.
    moving->setValue(7);
    QCOMPARE(moving->toolTip(), QStringLiteral("(0~120)"));
}

// A box of a field stored in hundreds shows what the save will store once the player leaves it or presses
// Enter; while typing the digits stay as typed.
void TstWidgets::numberBoxShowsStoredMultiple_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("enter");  // else the focus moves on
    QTest::addColumn<QString>("shown");
    // 250150 is 2501.5 hundreds; the half goes to the even 2502, which is 250200.
    QTest::newRow("half rounds to even, Enter")
        << QStringLiteral("250150") << true << QStringLiteral("250200");
    // 250250 is 2502.5 hundreds and goes down to the even 2502, so this row and the one before
    // meet at 250200 from both sides.
    QTest::newRow("half rounds to even, leaving")
        << QStringLiteral("250250") << false << QStringLiteral("250200");
    // 1250.4 is 12.504 hundreds, just over the half, so it becomes 1300. Dropping the fraction
    // first would leave exactly 12.5 and round to 1200.
    QTest::newRow("fraction") << QStringLiteral("1250.4") << false << QStringLiteral("1300");
    QTest::newRow("below half") << QStringLiteral("149") << true << QStringLiteral("100");
    QTest::newRow("multiple stays") << QStringLiteral("6553500") << true << QStringLiteral("6553500");
    QTest::newRow("above the limit") << QStringLiteral("9999999") << true << QStringLiteral("6553500");
}

void TstWidgets::numberBoxShowsStoredMultiple() {
    QFETCH(QString, typed);
    QFETCH(bool, enter);
    QFETCH(QString, shown);
    NumberBox* box = numberBox(6553500, 100);
    box->setStep(100);
    auto* next = new QLineEdit(m_window);
    m_window->layout()->addWidget(next);
    QVERIFY(clickInto(box));
    retype(typed);
    // Shows that no rounding happens during typing. The number above the limit is left out,
    // because it is cut down while it is being typed.
    if (typed.toDouble() <= 6553500) QCOMPARE(box->text(), typed);
    if (enter)
        pressKey(Qt::Key_Return);
    else
        QVERIFY(clickInto(next));
    QCOMPARE(box->text(), shown);
}

void TstWidgets::pictureDisplayShowsFileRewrittenWithinASecond() {
    QTemporaryDir dir;
    // One path serves for all the pictures, so neither the name nor a file time in whole seconds
    // could tell a display that the content is new.
    const QString path = dir.filePath(QStringLiteral("_pic_.bmp"));
    auto* display =
        new PictureDisplay(QStringLiteral("사진"), QSize(64, 80), PictureDisplay::Mode::Fit, m_window);
    m_window->layout()->addWidget(display);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // Two pictures written to the same file one after the other, well within one second.
    for (const QColor colour : {QColor(Qt::red), QColor(Qt::blue), QColor(Qt::green)}) {
        QImage picture(64, 80, QImage::Format_RGB32);
        picture.fill(colour);
        QVERIFY(picture.save(path, "BMP"));
        display->showFile(path);
        // The picture is as large as the display and of one colour, so its centre pixel stands for
        // all of it. BMP stores the colour without loss, which allows an exact comparison.
        QCOMPARE(shownPicture(display, QSize(64, 80)).pixelColor(32, 40), colour);
    }
}

void TstWidgets::imageListsOfferEveryImportedFile() {
    QTemporaryDir dir;
    QStringList names;
    for (const QString suffix : {"bmp", "gif", "jpg", "jpeg", "png"})
        names << QStringLiteral("lower.%1").arg(suffix) << QStringLiteral("UPPER.%1").arg(suffix.toUpper());
    // Near misses: a suffix that is not the last one, a name that is only a suffix without a dot,
    // and picture formats that are not imported.
    const QStringList others{"notes.txt", "face.bmp.bak", "jpg", "photo.webp", "scan.tif"};
    // Each file holds just the letter x, so the list has to go by the name and cannot depend on a
    // readable picture.
    for (const QString& name : names + others) QVERIFY(writeAll(dir.filePath(name), "x"));
    // A folder with a picture's suffix must not be offered as a file.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.png")));
    FileList list;
    list.setPattern(imageFilePattern());
    list.setPath(dir.path());
    QStringList shown;
    for (int i = 0; i < list.count(); ++i) shown << list.item(i)->text();
    // The list is expected in an order that ignores case, with the lower names before the UPPER
    // ones; a plain sort would put the capitals first.
    names.sort(Qt::CaseInsensitive);
    QCOMPARE(shown, names);

    // The desktop dialog's filter takes the same files in any mixture of cases, and nothing else.
    const QString filter = imageFileDialogFilter();
    QVERIFY2(filter.startsWith(QStringLiteral("이미지 파일 (")), qPrintable(filter));
    // Takes the text between the first opening bracket and the next closing one, which holds the
    // patterns separated by spaces.
    const QString inside = filter.section(QLatin1Char('('), 1).section(QLatin1Char(')'), 0, 0);
    const auto taken = [&](const QString& name) {
        for (const QString& pattern : inside.split(QLatin1Char(' '))) {
            // Patterns are matched without regard to case on Windows only. Elsewhere the match is
            // exact, so the patterns themselves must cover names such as Mixed.BmP.
            const auto cs =
#ifdef Q_OS_WIN
                QRegularExpression::CaseInsensitiveOption;
#else
                QRegularExpression::NoPatternOption;
#endif
            if (QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern), cs)
                    .match(name)
                    .hasMatch())
                return true;
        }
        return false;
    };
    for (const QString& name : names + QStringList{"Mixed.BmP", "photo.JpEg"})
        QVERIFY2(taken(name), qPrintable(name));
    for (const QString& name : others) QVERIFY2(!taken(name), qPrintable(name));
}

void TstWidgets::draggedImageFile_data() {
    QTest::addColumn<QStringList>("files");  // made in a fresh folder; "-" not made
    QTest::addColumn<bool>("remote");
    QTest::addColumn<int>("taken");  // index into files, or -1
    QTest::newRow("one PNG") << QStringList{"face.png"} << false << 0;
    QTest::newRow("upper-case JPEG") << QStringList{"FACE.JPEG"} << false << 0;
    QTest::newRow("a text file") << QStringList{"notes.txt"} << false << -1;
    // Two images are refused together; the first is not picked out of them.
    QTest::newRow("two images") << QStringList{"a.bmp", "b.bmp"} << false << -1;
    QTest::newRow("a missing file") << QStringList{"-gone.gif"} << false << -1;
    QTest::newRow("a web address") << QStringList{"face.png"} << true << -1;
}

void TstWidgets::draggedImageFile() {
    QFETCH(QStringList, files);
    QFETCH(bool, remote);
    QFETCH(int, taken);
    QTemporaryDir dir;
    QList<QUrl> urls;
    QStringList paths;
    // The name is copied because the mark in front of a file that is not made has to be cut off
    // before the path is built.
    for (QString name : files) {
        const bool make = !name.startsWith('-');
        if (!make) name.remove(0, 1);
        paths << dir.filePath(name);
        if (make) QVERIFY(writeAll(paths.last(), "x"));
        // The file exists on disk in the remote row as well, so it is the web address that causes
        // the refusal and not a missing file.
        urls << (remote ? QUrl(QStringLiteral("https://example.com/") + name)
                        : QUrl::fromLocalFile(paths.last()));
    }
    QMimeData mime;
    mime.setUrls(urls);
    // The leading :: is needed because this test slot has the same name and would hide the
    // function under test. A negative index is sorted out before it is used on the list of paths.
    QCOMPARE(::draggedImageFile(&mime), taken < 0 ? QString() : paths[taken]);
}

void TstWidgets::builtFacesAreTheDrawnFaces_data() {
    QTest::addColumn<QString>("store");
    QTest::addColumn<int>("face");
    QTest::addColumn<int>("ratio");
    // The names are looked up by the face's number, so they must stay in the order of ButtonFace,
    // and there must be at least kButtonFaceCount of them.
    const char* faces[] = {"normal", "pressed", "disabled"};
    for (const ButtonKind& kind : buttonKinds())
        for (int ratio : kBuiltFaceRatios)
            for (int face = 0; face < kButtonFaceCount; ++face)
                QTest::addRow("%s %s x%d", qPrintable(kind.store), faces[face], ratio)
                    << kind.store << face << ratio;
}

// The faces the build drew are the faces the drawing code draws now, pixel for pixel, for every kind of
// button at every ratio kept; a ratio the build holds none for is drawn when it is asked for.
void TstWidgets::builtFacesAreTheDrawnFaces() {
    QFETCH(QString, store);
    QFETCH(int, face);
    QFETCH(int, ratio);
    const ButtonKind* kind = findButtonKind(store);
    QVERIFY(kind);
    const QImage built = builtFace(store, ButtonFace(face), ratio);
    QVERIFY(!built.isNull());
    QCOMPARE(built.devicePixelRatio(), qreal(ratio));
    // The kind's size is in logical pixels; the image holds that size times the ratio in real
    // ones, so a face at ratio 2 has twice the width and height.
    QCOMPARE(built.size(), kind->size * ratio);
    // A ratio that was not built gives a null image, not the nearest one, which is how a caller
    // knows that it has to draw the face. This and the size checks come before the skip, so they
    // run on Windows too.
    QVERIFY(builtFace(store, ButtonFace(face), 1.5).isNull());
#ifdef Q_OS_WIN
    QSKIP("the faces were drawn with the fonts of the machine that built the program, not this one's");
#endif
    QVERIFY(built == drawButtonFace(kind->art, kind->size, ButtonFace(face), ratio));
}

void TstWidgets::longWorkUnderProgress_data() {
    QTest::addColumn<QString>("work");
    QTest::newRow("cancelled before it writes") << "reads";
    QTest::newRow("writing: the cancel is refused") << "writes";
    QTest::newRow("quick: no dialog") << "quick";
}

// A long work runs on its own thread: the window's events go on (a timer of this thread fires), the
// player's clicks reach only the progress dialog, whose button cancels the work until it writes.
void TstWidgets::longWorkUnderProgress() {
    QFETCH(QString, work);
    auto* other = new QPushButton(QStringLiteral("다른 단추"), m_window);
    m_window->layout()->addWidget(other);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QSignalSpy otherClicks(other, &QPushButton::clicked);

    // Atomic because this thread sets it while the work's thread waits on it. The counters and the
    // label text below are touched by this thread only.
    std::atomic<bool> clicked{false};
    int ticks = 0;
    bool sawDialog = false;
    QString label;
    QTimer driver;
    connect(&driver, &QTimer::timeout, this, [&] {
        // Before the dialog appears, a click on the window is dropped as well.
        if (++ticks == 1) QTest::mouseClick(other, Qt::LeftButton);
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Acts once only, and only on the progress dialog, which is known by its object name;
        // further ticks just count.
        if (!dialog || dialog->objectName() != QStringLiteral("작업진행_대화상자") || clicked) return;
        sawDialog = true;
        QTest::mouseClick(other, Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("작업취소_버튼")), Qt::LeftButton);
        // Read after the cancel button is clicked, since the refusal is expected to be on the
        // label only then.
        label = dialog->findChild<QLabel*>(QStringLiteral("작업진행_라벨"))->text();
        // Set last, because it lets the waiting work go on to its end.
        clicked = true;
    });
    driver.start(20);

    // Made outside the run so that it can still be asked afterwards whether a cancel was accepted.
    gamefiles::progress::Progress progress;
    const bool result = runWithProgress(m_window, QStringLiteral("작업"), progress, [&] {
        if (work == QLatin1String("quick")) return true;
        // Must come before the loop, so that the work is already in its writing stage when the
        // cancel button is clicked.
        if (work == QLatin1String("writes") && !gamefiles::progress::enterWriting()) return false;
        // Steps of nothing until the player has clicked 취소 (or, for the quick work, never).
        while (!clicked) {
            // In the reading work this turns false once the cancel is accepted and ends the work;
            // in the writing work it stays true.
            if (!gamefiles::progress::step(0)) return false;
            QThread::msleep(2);
        }
        // Asks once more after the loop: clicked can become true between the last step and the
        // loop's test, and a cancel made just before would otherwise go unnoticed.
        return !gamefiles::progress::step(0) ? false : true;
    });
    QCOMPARE(otherClicks.count(), 0);
    QCOMPARE(sawDialog, work != QLatin1String("quick"));
    // Quick work may end before the first tick, so the checks on the timer and on the dialog do
    // not apply to it.
    if (work == QLatin1String("quick")) {
        QVERIFY(result);
        return;
    }
    QVERIFY(ticks > 0);  // the window's own timer ran while the work did
    // Only the writing work succeeds. The reading work is cancelled, and the refused click must
    // not be recorded as a request to cancel.
    QCOMPARE(result, work == QLatin1String("writes"));
    QCOMPARE(progress.cancelAsked(), work == QLatin1String("reads"));
    if (work == QLatin1String("writes"))
        QVERIFY2(label.contains(QStringLiteral("취소할 수 없습니다")), qPrintable(label));
    // The dialog has gone with the work.
    QVERIFY(!QApplication::activeModalWidget());
    // The same click now arrives, which shows that the earlier ones were dropped because of the
    // running work and not because the button could not be hit.
    QTest::mouseClick(other, Qt::LeftButton);
    QCOMPARE(otherClicks.count(), 1);
}

// Supplies main with a QApplication, which widgets need. The moc output is included below because
// a class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(TstWidgets)
#include "tst_widgets.moc"
