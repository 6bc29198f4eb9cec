// The new-officer dialog driven as a player: officers chosen in the list, fields typed, pictures clicked, and
// the scenario file and the system save compared byte by byte after each save.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "app/main_window.h"
#include "common/panel_fixture.h"
#include "common/test_host.h"
#include "common/test_util.h"
#include "common/widget_util.h"
#include "newofficer/newofficer_dialog.h"
#include "newofficer/newofficer_io.h"
#include "tools/demo_folder.h"
#include "widgets/find_box.h"

using namespace app;
using namespace newofficer;
using namespace widgets;

using namespace testutil;

// Drives the dialog with real clicks and keys, then checks what reached the two game files on
// disk. Before a test runs, the shared fixture lays down a fresh copy of the game folder. Apart
// from the main-window test, a test calls openDialog() itself, so it can first read or patch the
// files the dialog will work on. chooseOfficer() then switches officers through the list, which is
// also how the unsaved-edit question gets triggered. The fixture counts questions and messages and
// supplies the answer set in it, and cleanup() tears down the dialog before its host.
class TstNewOfficerDialog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void unchangedSave_data();
    void unchangedSave();
    void whichEditsAsk_data();
    void whichEditsAsk();
    void savedOnSwitchingShowsTheChosenOfficer();
    void ctrlSSaves();
    void sexAloneAsksAndIsStored();
    void declinedCloseDropsTheEdits();
    void numberBoxShowsTheOfficerOnShow();
    void customLevelsSevenAndEight();
    void tacticsSpecialtiesAndFaces();
    void originalExperienceIsNotStored();
    void separatorsCannotBeSaved();
    void refusedSaves_data();
    void refusedSaves();
    void findOnEnterAndByteLimit();
    void leavingByEnterCancelAndEscape();
    void escapeDuringACompositionOnlyCancelsIt();
    void captionsAndToolTips_data();
    void captionsAndToolTips();
    void mainWindowKeepsTheDialogAndColumnZeroFollows();

private:
    // Looks the control up by object name inside m_dialog, so m_dialog must be set first; the
    // main-window test assigns it by hand for this reason.
    template <typename T = QWidget>
    T* child(const QString& name) const {
        return namedChild<T>(m_dialog, name);
    }
    void click(const QString& name) { clickNamed(m_dialog, name); }
    // A failed QVERIFY here returns from this helper only. The calling test records the failure
    // but runs on to its next line.
    void typeInto(const QString& name, const QString& text) {
        QVERIFY(clickInto(child(name)));
        retype(text);
    }
    void openDialog();
    // The sex list by the keyboard: Tab from the courtesy name box, then an arrow key.
    void chooseSex(int row) {
        // The list has two rows, so one arrow key is enough: Down from row 0 gives row 1, Up from
        // row 1 gives row 0. The caller passes the row that is not current.
        QVERIFY(clickInto(child(QStringLiteral("바꿀이름(3)"))));
        pressKey(Qt::Key_Tab);
        // Pins the tab order. If focus landed elsewhere, the arrow key below would go to the wrong
        // control.
        QCOMPARE(QApplication::focusWidget(), child(QStringLiteral("성별_콤보")));
        pressKey(row == 1 ? Qt::Key_Down : Qt::Key_Up);
    }
    void chooseOfficer(int n);
    QString scenarioPath() const { return m_fixture.filePath(QStringLiteral("D_sce.t8")); }
    QString systemPath() const { return m_fixture.filePath(QStringLiteral("svd_sys.sav")); }
    // Joins both files so one comparison covers them. Offsets found in the result count from the
    // start of the scenario file: byte k of the system save appears at the scenario file's size
    // plus k.
    QByteArray files() const { return readAll(scenarioPath()) + readAll(systemPath()); }
    qint64 customAt(int n) const { return newofficer::customOffset(n); }
    qint64 originalAt(int n) const { return newofficer::originalOffset(n); }

    // Lives as long as the test object, while the folder copy is renewed for each test. Tests
    // compare its question and message counts with absolute numbers, so those must start from zero
    // every time.
    testutil::PanelFixture m_fixture;
    // The dialog is built on a reference to this host, so the host has to outlive it.
    std::unique_ptr<TestHost> m_host;
    // Created without a parent in openDialog(), so the test owns it and cleanup() deletes it. In
    // the main-window test it only borrows the window's dialog and must be null again before the
    // end.
    NewOfficerDialog* m_dialog = nullptr;
};

// Runs once, before the first test. The master written here is the source for the copies init()
// asks for.
void TstNewOfficerDialog::initTestCase() {
    QString error;
    QVERIFY2(m_fixture.writeMaster({1}, &error), qPrintable(error));
}

// Qt Test calls this before every test function and again for every data row, so no row sees bytes
// saved by an earlier one.
void TstNewOfficerDialog::init() {
    QVERIFY(m_fixture.freshCopy());
}

// Waits until the window is really exposed, because the clicks and keys that follow need a visible
// window. A new dialog must start on officer 0, and tests rely on that when they go on to choose
// another one.
void TstNewOfficerDialog::openDialog() {
    m_host = std::make_unique<TestHost>(m_fixture.path());
    m_dialog = new NewOfficerDialog(*m_host, nullptr);
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog));
    QCOMPARE(m_dialog->officerOnShow(), 0);
}

// Also runs after a failed test. The dialog goes first because it refers to the host; deleting a
// null pointer does nothing, so a test that never opened a dialog is fine too.
void TstNewOfficerDialog::cleanup() {
    delete m_dialog;
    m_dialog = nullptr;
    m_host.reset();
}

// Finds the row by rebuilding the list from the host's current names and searching it for the
// officer number, instead of taking number and row to be equal. If the officer on show has unsaved
// edits, this switch is what makes the dialog ask.
void TstNewOfficerDialog::chooseOfficer(int n) {
    const QList<newofficer::ListEntry> entries = newofficer::SinJangsuListRtn(m_host->names());
    for (int r = 0; r < entries.size(); ++r)
        if (entries[r].officer == n) {
            chooseRow(child<QComboBox>(QStringLiteral("장수리스트_콤보")), r);
            return;
        }
    QFAIL(qPrintable(QStringLiteral("officer %1 is not listed").arg(n)));
}

void TstNewOfficerDialog::unchangedSave_data() {
    QTest::addColumn<int>("officer");
    // 657 and 660 sit on either side of the two separator entries 658 and 659, so both edges of
    // that gap are covered. The separators have a test of their own because they cannot be saved.
    for (int n : {0, 1, 57, 657, 660, 665, 671}) QTest::addRow("officer %d", n) << n;
}

// Saving without an edit must leave both files byte for byte as they were, which shows that
// reading a record and writing it back loses nothing.
void TstNewOfficerDialog::unchangedSave() {
    QFETCH(int, officer);
    const QByteArray before = files();
    openDialog();
    chooseOfficer(officer);
    QCOMPARE(m_dialog->officerOnShow(), officer);
    click(QStringLiteral("저장_버튼"));
    QVERIFY2(m_fixture.messages.isEmpty(), qPrintable(m_fixture.messages.join('\n')));
    QCOMPARE(m_dialog->officerOnShow(), officer);
    const QByteArray after = files();
    // The loop body runs only if something differs, and QFAIL returns at once, so just the first
    // changed range is reported. Its offsets refer to the joined bytes of files().
    for (const auto& [first, last] : diffRanges(before, after))
        QFAIL(qPrintable(QStringLiteral("bytes %1..%2 changed").arg(first).arg(last)));
}

void TstNewOfficerDialog::whichEditsAsk_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("typed");  // empty: a click
    QTest::addColumn<bool>("asks");
    // The baseline row: with both strings empty no input branch runs, so switching officers must
    // not ask anything.
    QTest::newRow("nothing") << QString() << QString() << false;
    QTest::newRow("ability typed") << QStringLiteral("능력치(2)") << QStringLiteral("33") << true;
    QTest::newRow("experience typed") << QStringLiteral("경험치(1)") << QStringLiteral("3") << true;
    QTest::newRow("birth typed") << QStringLiteral("출생") << QStringLiteral("170") << true;
    QTest::newRow("name typed") << QStringLiteral("바꿀이름(3)") << QStringLiteral("가") << true;
    QTest::newRow("sex chosen") << QStringLiteral("성별_콤보") << QString() << true;
    QTest::newRow("face step") << QStringLiteral("얼굴이동(5)") << QString() << true;
    QTest::newRow("face restored") << QStringLiteral("복구") << QString() << true;
    QTest::newRow("tactic") << QStringLiteral("전법_버튼(3)") << QString() << true;
    QTest::newRow("tactic level") << QStringLiteral("전법_레벨(15)") << QString() << true;
    QTest::newRow("all tactics") << QStringLiteral("전체전법") << QString() << true;
    QTest::newRow("specialty") << QStringLiteral("특기_버튼(26)") << QString() << true;
    QTest::newRow("all specialties") << QStringLiteral("전체특기") << QString() << true;
}

// Makes one edit on officer 661, then switches to 662. The edit flag has to be read before the
// switch, since the switch settles the edit. No answer is set here, and the unchanged files show
// that the edit was dropped.
void TstNewOfficerDialog::whichEditsAsk() {
    QFETCH(QString, control);
    QFETCH(QString, typed);
    QFETCH(bool, asks);
    const QByteArray before = files();
    openDialog();
    chooseOfficer(661);
    auto* tabs = child<QTabWidget>(QStringLiteral("SSTab1"));
    // Controls on another tab are hidden and cannot be clicked until their tab is in front. The
    // select-all button needs its own comparison because its name starts with 전체, not 전법.
    if (control.startsWith(QStringLiteral("전법")) || control == QStringLiteral("전체전법"))
        clickTab(tabs, 1);
    if (control.startsWith(QStringLiteral("특기")) || control == QStringLiteral("전체특기"))
        clickTab(tabs, 2);
    // Must come before the other branches: the sex row has an empty typed text and would otherwise
    // fall through to a plain click. One minus the current index picks the other row, 0 to 1 or 1
    // to 0, so the value really changes.
    if (control == QStringLiteral("성별_콤보"))
        chooseSex(1 - child<QComboBox>(control)->currentIndex());
    else if (!typed.isEmpty())
        typeInto(control, typed);
    else if (!control.isEmpty())
        click(control);
    QCOMPARE(m_dialog->isEditing(), asks);
    chooseOfficer(662);
    QCOMPARE(m_fixture.questions, asks ? 1 : 0);
    QCOMPARE(m_dialog->officerOnShow(), 662);
    QVERIFY(files() == before);  // declined
}

void TstNewOfficerDialog::ctrlSSaves() {
    openDialog();
    chooseOfficer(1);
    typeInto(QStringLiteral("능력치(1)"), QStringLiteral("98"));
    // Pressed while the ability box still has focus, so the shortcut must work from inside a text
    // field and take in the number just typed there.
    testutil::pressKey(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(m_fixture.questions, 0);
    QVERIFY(!m_dialog->isEditing());
    // Byte 45 of an original officer's record holds the first ability. The cast to quint8 avoids
    // comparing a possibly signed char.
    QCOMPARE(quint8(readAll(scenarioPath()).at(originalAt(1) + 45)), quint8(98));
}

void TstNewOfficerDialog::savedOnSwitchingShowsTheChosenOfficer() {
    const QByteArray before = readAll(scenarioPath());
    openDialog();
    chooseOfficer(1);
    typeInto(QStringLiteral("능력치(1)"), QStringLiteral("99"));
    typeInto(QStringLiteral("바꿀이름(3)"), QStringLiteral("현"));
    m_fixture.answer = SaveAnswer::Save;
    chooseOfficer(5);
    QCOMPARE(m_fixture.questions, 1);
    // Saved, then on to the officer the player chose, as every editor leaves an entry.
    QCOMPARE(m_dialog->officerOnShow(), 5);
    QCOMPARE(child<QLineEdit>(QStringLiteral("장수번호"))->text(), QStringLiteral("5"));
    const QByteArray after = readAll(scenarioPath());
    QCOMPARE(quint8(after.at(originalAt(1) + 45)), quint8(99));
    // 현 is the two bytes C7 F6 in the Korean code page, and the rest of the four-byte field is
    // zero. The explicit length 4 is needed because a plain literal would end at its first zero
    // byte.
    QCOMPARE(after.mid(originalAt(1) + 34, 4), QByteArray("\xC7\xF6\0\0", 4));
    // Every changed range must lie between the start of record 1 and the start of record 2, so the
    // save cannot have touched officer 5, who was chosen during it.
    for (const auto& [first, last] : diffRanges(before, after))
        QVERIFY(first >= originalAt(1) && last < originalAt(2));
    // The entry reads 성 and 이름 joined, one space, 자.
    const demo::OfficerName name = demo::scenarioOfficerName(1);
    const QString text = name.surname + name.given + QStringLiteral(" 현");
    auto* list = child<QComboBox>(QStringLiteral("장수리스트_콤보"));
    // The visible list and the host's name table are checked separately, since a save has to
    // refresh both.
    QCOMPARE(list->itemText(1), text);
    QCOMPARE(m_host->names().장수이름가져오기(1), text);
}

void TstNewOfficerDialog::sexAloneAsksAndIsStored() {
    const QByteArray systemBefore = readAll(systemPath());
    const QByteArray scenarioBefore = readAll(scenarioPath());
    openDialog();
    chooseOfficer(3);
    auto* sex = child<QComboBox>(QStringLiteral("성별_콤보"));
    const int stored = sex->currentIndex();
    chooseSex(1 - stored);
    QCOMPARE(sex->currentIndex(), 1 - stored);
    // A change of sex alone is an edit like any other: closing asks, and 예 stores exactly the sex bit.
    m_fixture.answer = SaveAnswer::Save;
    click(QStringLiteral("닫음_버튼"));
    QCOMPARE(m_fixture.questions, 1);
    QVERIFY(m_dialog->isHidden());
    QCOMPARE(m_host->panelsClosed, 1);
    QVERIFY(readAll(systemPath()) == systemBefore);
    const QByteArray after = readAll(scenarioPath());
    // Only the single byte at the Sex offset may differ. The next check demands that something did
    // change, so a save that wrote nothing cannot pass.
    QVERIFY(changedOnlyInside(scenarioBefore, after, originalAt(3) + OriginalOfficerLayout::Sex, 1));
    QVERIFY(after != scenarioBefore);
    QCOMPARE(m_host->savedFiles, QStringList{QStringLiteral("D_sce.t8")});

    // The dialog was hidden, not destroyed. Shown again, it must come back to officer 3 with the
    // sex that was just stored.
    m_dialog->show();
    QCOMPARE(m_dialog->officerOnShow(), 3);
    QCOMPARE(sex->currentIndex(), 1 - stored);
}

// Makes one edit that is visible as text and one on the specialties tab, then closes without
// setting an answer. Neither may survive in the hidden dialog.
void TstNewOfficerDialog::declinedCloseDropsTheEdits() {
    const QByteArray before = files();
    openDialog();
    chooseOfficer(663);
    const QString stored = child<QLineEdit>(QStringLiteral("바꿀이름(2)"))->text();
    typeInto(QStringLiteral("바꿀이름(2)"), QStringLiteral("가"));
    clickTab(child<QTabWidget>(QStringLiteral("SSTab1")), 2);
    click(QStringLiteral("전체특기"));
    click(QStringLiteral("닫음_버튼"));
    QCOMPARE(m_fixture.questions, 1);
    QVERIFY(m_dialog->isHidden());
    m_dialog->show();
    QCOMPARE(m_dialog->officerOnShow(), 663);
    QCOMPARE(child<QLineEdit>(QStringLiteral("바꿀이름(2)"))->text(), stored);
    QVERIFY(!m_dialog->isEditing());
    // Saving after the reopening flushes out leftovers: had the specialties stayed set inside the
    // dialog, this save would write them and the files would differ.
    click(QStringLiteral("저장_버튼"));
    QVERIFY(files() == before);
}

void TstNewOfficerDialog::numberBoxShowsTheOfficerOnShow() {
    openDialog();
    chooseOfficer(664);
    auto* number = child<QLineEdit>(QStringLiteral("장수번호"));
    QCOMPARE(number->text(), QStringLiteral("664"));
    QVERIFY(number->isReadOnly());
    QVERIFY(!clickInto(number));  // it never takes the keyboard
    // With the click refused, these keys go to whatever has focus, and the number must stay 664
    // regardless.
    typeKeys(QStringLiteral("12"));
    QCOMPARE(number->text(), QStringLiteral("664"));
}

void TstNewOfficerDialog::customLevelsSevenAndEight() {
    // Custom officer 660: tactic 1 (low nibble of byte 120) at level 8, tactic 2 (high nibble) at level 7.
    QByteArray sys = readAll(systemPath());
    // Low nibble F stands for level 8 and high nibble E for level 7. The byte is patched before
    // the dialog opens, so it is met as stored data.
    sys[customAt(660) + 120] = char(0xEF);
    QVERIFY(writeAll(systemPath(), sys));
    openDialog();
    chooseOfficer(660);
    click(QStringLiteral("저장_버튼"));
    QCOMPARE(quint8(readAll(systemPath()).at(customAt(660) + 120)), quint8(0xEF));  // unchanged levels kept
    clickTab(child<QTabWidget>(QStringLiteral("SSTab1")), 1);
    // A click on the level of tactic 1 wraps it from 8 to 0, and a click on the button of tactic 2
    // drops it from 7 to 0. Both nibbles become 0, hence the byte 0x00 expected below.
    click(QStringLiteral("전법_레벨(1)"));
    click(QStringLiteral("전법_버튼(2)"));
    click(QStringLiteral("저장_버튼"));
    QCOMPARE(quint8(readAll(systemPath()).at(customAt(660) + 120)), quint8(0x00));
    QVERIFY(readAll(systemPath()).size() == sys.size());
}

void TstNewOfficerDialog::tacticsSpecialtiesAndFaces() {
    openDialog();
    chooseOfficer(2);
    clickTab(child<QTabWidget>(QStringLiteral("SSTab1")), 1);
    const QByteArray before = readAll(scenarioPath());
    // The tactic levels of an original officer start at byte 64 with one byte each, so tactic 10
    // is at index 9.
    const quint8 stored = quint8(before.at(originalAt(2) + 64 + 9));
    // Seven clicks bring a tactic back to its level.
    for (int i = 0; i < 7; ++i) click(QStringLiteral("전법_레벨(10)"));
    click(QStringLiteral("저장_버튼"));
    // Levels 0 to 5 plus "not learned", stored as 255, make the seven states of the cycle. A
    // stored 3 comes back as 3, while a stored value above 5 is written as 255.
    QCOMPARE(quint8(readAll(scenarioPath()).at(originalAt(2) + 64 + 9)), stored <= 5 ? stored : quint8(255));
    click(QStringLiteral("전체전법"));
    clickTab(child<QTabWidget>(QStringLiteral("SSTab1")), 2);
    click(QStringLiteral("전체특기"));
    // Going by their captions, button 8 is >| and button 5 is >. Together they must end on face
    // 845.
    click(QStringLiteral("얼굴이동(8)"));
    click(QStringLiteral("얼굴이동(5)"));
    QCOMPARE(m_dialog->faceNumber(), qint16(845));
    QCOMPARE(child<QLabel>(QStringLiteral("임시얼굴번호_라벨"))->text(), QStringLiteral("845"));
    click(QStringLiteral("저장_버튼"));
    const QByteArray after = readAll(scenarioPath());
    QCOMPARE(after.mid(originalAt(2) + 64, 15), QByteArray(15, '\x05'));
    // One bit per specialty: three full bytes give 24 bits and 0x03 gives two more, 26 in all,
    // matching the last button number used above.
    QCOMPARE(after.mid(originalAt(2) + 59, 4), QByteArray("\xFF\xFF\xFF\x03"));
    // The face number is a little-endian 16-bit value: 4D 03 is 0x034D, or 3 * 256 + 77 = 845.
    QCOMPARE(after.mid(originalAt(2) + 39, 2), QByteArray("\x4D\x03"));
    // The face shown is face 845 as the picture store renders it.
    QString error;
    // Renders the face into the preview file, so it has to run before that file is loaded. The
    // conversion to RGB32 matters because images in different formats do not compare equal.
    m_host->pictures().TolBmpHeader(1, 845, gamefiles::kFacePalette, &error);
    const QImage expected = QImage(m_host->pictures().previewPath()).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shownPicture(child(QStringLiteral("사진")), QSize(64, 80)), expected);
    // 복구 shows the face read from the record, without marking the officer as changed.
    click(QStringLiteral("얼굴이동(4)"));
    // Saving makes 0 the face in the record. Without this save 복구 would go back to 845, the face
    // stored before, and the check at the end would fail.
    click(QStringLiteral("저장_버튼"));
    QCOMPARE(m_dialog->faceNumber(), qint16(0));
    click(QStringLiteral("얼굴이동(7)"));
    click(QStringLiteral("복구"));
    QCOMPARE(m_dialog->faceNumber(), qint16(0));
}

// For officer 7 the experience boxes read 0. A typed 50 is accepted and the save gives no message,
// yet no byte changes and the box shows 0 again afterwards.
void TstNewOfficerDialog::originalExperienceIsNotStored() {
    const QByteArray before = files();
    openDialog();
    chooseOfficer(7);
    for (int i = 1; i <= 4; ++i)
        QCOMPARE(child<QLineEdit>(QStringLiteral("경험치(%1)").arg(i))->text(), QStringLiteral("0"));
    typeInto(QStringLiteral("경험치(2)"), QStringLiteral("50"));
    click(QStringLiteral("저장_버튼"));
    QVERIFY(m_fixture.messages.isEmpty());
    QVERIFY(files() == before);
    QCOMPARE(child<QLineEdit>(QStringLiteral("경험치(2)"))->text(), QStringLiteral("0"));
}

void TstNewOfficerDialog::separatorsCannotBeSaved() {
    const QByteArray before = files();
    openDialog();
    for (int n : {658, 659}) {
        chooseOfficer(n);
        QCOMPARE(m_dialog->officerOnShow(), n);
        QCOMPARE(child<QLabel>(QStringLiteral("장수이름"))->text(), QStringLiteral("========="));
        QVERIFY(!child(QStringLiteral("저장_버튼"))->isEnabled());
        QVERIFY(!child(QStringLiteral("바꿀이름(1)"))->isEnabled());
        // Called directly because the disabled button cannot be clicked: the save must refuse by
        // itself and say so in exactly one message.
        QVERIFY(!m_dialog->saveOfficerOnShow());
        QCOMPARE(m_fixture.messages.size(), 1);
        // Emptied so that the second separator can again be checked for exactly one message.
        m_fixture.messages.clear();
    }
    QVERIFY(files() == before);
}

void TstNewOfficerDialog::refusedSaves_data() {
    QTest::addColumn<int>("officer");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    // 99 is the value just below the limit, typed for an officer from the custom range.
    QTest::newRow("custom born before 100") << 665 << QStringLiteral("출생") << QStringLiteral("99");
}

void TstNewOfficerDialog::refusedSaves() {
    QFETCH(int, officer);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    const QByteArray before = files();
    openDialog();
    chooseOfficer(officer);
    typeInto(box, typed);
    click(QStringLiteral("저장_버튼"));
    QCOMPARE(m_fixture.messages.size(), 1);
    // A refused save keeps the edit pending, and that is why closing below still has a question to
    // answer.
    QVERIFY(m_dialog->isEditing());
    // Closing and answering "예" is refused the same way: the dialog stays open with the edit on show.
    m_fixture.answer = SaveAnswer::Save;
    click(QStringLiteral("닫음_버튼"));
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(child<QLineEdit>(box)->text(), typed);
    QVERIFY(files() == before);
}

void TstNewOfficerDialog::findOnEnterAndByteLimit() {
    openDialog();
    const demo::OfficerName name = demo::scenarioOfficerName(demo::kZhugeLiang);
    QVERIFY(clickInto(child(QStringLiteral("장수리스트_콤보"))));
    retype(name.displayName());
    pressKey(Qt::Key_Return);
    QCOMPARE(m_dialog->officerOnShow(), demo::kZhugeLiang);
    // Each syllable takes two bytes in the game's encoding, so 가나 fills the four-byte field and 다
    // would need bytes five and six. The box drops it while typing, before any save.
    typeInto(QStringLiteral("바꿀이름(2)"), QStringLiteral("가나다"));
    QCOMPARE(child<QLineEdit>(QStringLiteral("바꿀이름(2)"))->text(), QStringLiteral("가나"));
}

void TstNewOfficerDialog::leavingByEnterCancelAndEscape() {
    const QByteArray systemBefore = readAll(systemPath());
    const QByteArray scenarioBefore = readAll(scenarioPath());
    openDialog();
    chooseOfficer(661);
    typeInto(QStringLiteral("능력치(1)"), QStringLiteral("42"));
    auto* list = child<QComboBox>(QStringLiteral("장수리스트_콤보"));
    // Remembered so the list can be checked for a return to this row, and so that the row after it
    // can serve as the target.
    const int row661 = list->currentIndex();
    // 취소: by the whole text of another row and Enter, by Escape and by the close box; the officer and his
    // edit stay, the list shows him again.
    m_fixture.answer = SaveAnswer::Cancel;
    QVERIFY(clickInto(list));
    retype(list->itemText(row661 + 1));
    pressKey(Qt::Key_Return);
    QVERIFY(clickInto(child(QStringLiteral("능력치(2)"))));
    pressKey(Qt::Key_Escape);
    m_dialog->close();
    // One question for each way out: Enter in the list, Escape, and the close box.
    QCOMPARE(m_fixture.questions, 3);
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(m_dialog->officerOnShow(), 661);
    QCOMPARE(list->currentIndex(), row661);
    // The text is compared as well as the index, because an editable list could keep the typed
    // name on show while its index is already back at 661.
    QCOMPARE(list->currentText(), list->itemText(row661));
    QCOMPARE(child<QLineEdit>(QStringLiteral("능력치(1)"))->text(), QStringLiteral("42"));
    QVERIFY(readAll(systemPath()) == systemBefore);
    // 예 on Enter with a row's whole text: asked once, only officer 661 written, then the row chosen.
    m_fixture.answer = SaveAnswer::Save;
    QVERIFY(clickInto(list));
    retype(list->itemText(row661 + 1));
    pressKey(Qt::Key_Return);
    // Three questions from the cancelled attempts plus one. Typing a row's full text and pressing
    // Enter could select the row twice, and a second question would make this 5.
    QCOMPARE(m_fixture.questions, 4);
    QCOMPARE(list->currentIndex(), row661 + 1);
    QVERIFY(readAll(scenarioPath()) == scenarioBefore);
    const QByteArray after = readAll(systemPath());
    QVERIFY(after != systemBefore);
    // Officer 661 is a custom one, so his record is in the system save. All changes must lie
    // between his record and that of 662, and the scenario file stays as it was.
    for (const auto& [first, last] : diffRanges(systemBefore, after))
        QVERIFY(first >= customAt(661) && last < customAt(662));
    QCOMPARE(m_host->savedFiles, QStringList{QStringLiteral("svd_sys.sav")});
}

void TstNewOfficerDialog::escapeDuringACompositionOnlyCancelsIt() {
    openDialog();
    chooseOfficer(661);
    auto* name = child<QLineEdit>(QStringLiteral("바꿀이름(2)"));
    const QString before = name->text();
    QVERIFY(clickInto(name));
    // Carries only preedit text and no commit string, like a syllable still being composed. It is
    // sent straight to the box, so no real input method is needed.
    QInputMethodEvent compose(QStringLiteral("하"), {});
    QApplication::sendEvent(name, &compose);
    pressKey(Qt::Key_Escape);
    QVERIFY(m_dialog->isVisible());
    // QLineEdit::text() leaves out preedit text, so this shows that Escape did not commit the
    // syllable.
    QCOMPARE(name->text(), before);
    QCOMPARE(m_fixture.questions, 0);
    // The composition is gone and nothing was typed: the next Escape closes the dialog without a question.
    pressKey(Qt::Key_Escape);
    QVERIFY(!m_dialog->isVisible());
    QCOMPARE(m_fixture.questions, 0);
}

void TstNewOfficerDialog::captionsAndToolTips_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("caption");  // empty: not checked
    QTest::addColumn<QString>("toolTip");
    const QString face = QStringLiteral("바꾸고싶은 얼굴을 고르세요");
    const QStringList steps{"<", "<<", "<<<", "|<", ">", ">>", ">>>", ">|"};
    // Button names count from 1 and the caption list from 0, hence k - 1: button 4 gets "|<" and
    // button 8 gets ">|".
    for (int k = 1; k <= 8; ++k)
        QTest::addRow("얼굴이동(%d)", k) << QStringLiteral("얼굴이동(%1)").arg(k) << steps[k - 1] << face;
    // Plain literals work in these rows because Qt Test stores a const char* as a QString, which
    // is the type QFETCH asks for.
    QTest::newRow("복구") << "복구"
                          << "복구"
                          << "얼굴 복구";
    QTest::newRow("전체전법") << "전체전법"
                              << "전체"
                              << "모든 전법을 배움";
    QTest::newRow("전체특기") << "전체특기"
                              << "전체"
                              << "모든 특기를 배움";
    QTest::newRow("저장_버튼") << "저장_버튼" << QString() << "저장";
    QTest::newRow("닫음_버튼") << "닫음_버튼" << QString() << "닫기";
    QTest::newRow("바꿀이름(1)") << "바꿀이름(1)" << QString() << "이름을 바꾸세요";
    QTest::newRow("출생") << "출생" << QString() << "출생년도를 바꿉니다. (0~255)";
    QTest::newRow("능력치(3)") << "능력치(3)" << QString() << "정치력 (0~100)";
    QTest::newRow("경험치(4)") << "경험치(4)" << QString() << "매력경험치 (0~100)";
    QTest::newRow("전법_레벨(4)") << "전법_레벨(4)" << QString() << "기술";
    QTest::newRow("전법_레벨(7)") << "전법_레벨(7)" << QString() << "불화살";
}

void TstNewOfficerDialog::captionsAndToolTips() {
    QFETCH(QString, control);
    QFETCH(QString, caption);
    QFETCH(QString, toolTip);
    openDialog();
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("신장수 편집 · 도뮤린8 에디터"));
    QCOMPARE(child(control)->toolTip(), toolTip);
    if (!caption.isEmpty()) QCOMPARE(child<QAbstractButton>(control)->text(), caption);
    auto* tabs = child<QTabWidget>(QStringLiteral("SSTab1"));
    // Joining the titles checks their order in one go. The other tests depend on it, as they open
    // tactics as tab 1 and specialties as tab 2.
    QCOMPARE(tabs->tabText(0) + tabs->tabText(1) + tabs->tabText(2), QStringLiteral("능력전법특기"));
    auto* sex = child<QComboBox>(QStringLiteral("성별_콤보"));
    QCOMPARE(sex->count(), 2);
    // Row 0 is 남 and row 1 is 여, the same row numbers chooseSex() works with.
    QCOMPARE(sex->itemText(0) + sex->itemText(1), QStringLiteral("남여"));
}

void TstNewOfficerDialog::mainWindowKeepsTheDialogAndColumnZeroFollows() {
    MainWindow* window = m_fixture.openWindow(FolderCopy::Current);
    NewOfficerDialog* first = nullptr;
    // Queued before the click because the dialog is modal and the click returns only once it is
    // closed. The timer fires inside the dialog's own event loop, while the locals captured by
    // reference are still alive.
    QTimer::singleShot(0, this, [&] {
        first = qobject_cast<NewOfficerDialog*>(QApplication::activeModalWidget());
        if (!first) return;
        // Lets click(), typeInto() and child() work on the window's dialog.
        m_dialog = first;
        const QList<newofficer::ListEntry> entries = newofficer::SinJangsuListRtn(window->names());
        int row = 0;
        while (entries[row].officer != 9) ++row;
        chooseRow(child<QComboBox>(QStringLiteral("장수리스트_콤보")), row);
        typeInto(QStringLiteral("바꿀이름(1)"), QStringLiteral("새"));
        typeInto(QStringLiteral("바꿀이름(2)"), QStringLiteral("이름"));
        typeInto(QStringLiteral("바꿀이름(3)"), QStringLiteral("자"));
        click(QStringLiteral("저장_버튼"));
        // Closing ends the modal loop and lets the click that opened the dialog return. The save
        // comes first, so no question stands in the way.
        click(QStringLiteral("닫음_버튼"));
    });
    clickNamed(window, QStringLiteral("신장수버튼"));
    // Stays null if no dialog of this type was active when the timer fired, so the test stops here
    // instead of using it.
    QVERIFY(first);
    QCOMPARE(namedChild<QLabel>(window, QStringLiteral("보기파일번호"))->text(), QStringLiteral("0"));
    QVERIFY(namedChild(window, QStringLiteral("신장수버튼"))->isEnabled());
    QCOMPARE(window->names().장수이름가져오기(9), QStringLiteral("새이름 자"));

    // Opened again: the same dialog with the officer of the last use.
    NewOfficerDialog* second = nullptr;
    // Starts at -1, which is no officer number, so a dialog that was never found cannot pass for
    // one showing officer 9.
    int shown = -1;
    QTimer::singleShot(0, this, [&] {
        second = qobject_cast<NewOfficerDialog*>(QApplication::activeModalWidget());
        if (!second) return;
        shown = second->officerOnShow();
        clickNamed(second, QStringLiteral("닫음_버튼"));
    });
    clickNamed(window, QStringLiteral("신장수버튼"));
    QCOMPARE(second, first);
    QCOMPARE(shown, 9);

    // The graphics panel's officer list, built from column 0, shows the new name.
    clickNamed(window, QStringLiteral("세력버튼"));
    auto* list = namedChild<QComboBox>(window, QStringLiteral("그래픽_장수리스트_콤보"));
    QVERIFY(list->findText(QStringLiteral("새이름 자")) >= 0);
    // The main window made this dialog, so the test must not delete it. Cleared before the window
    // closes, the pointer leaves cleanup() nothing to delete.
    m_dialog = nullptr;
    m_fixture.closeWindow();
}

// Provides the main function with a QApplication, which widgets need. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstNewOfficerDialog)
#include "tst_newofficer_dialog.moc"
