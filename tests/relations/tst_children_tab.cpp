// The children tab on its own in a plain window, driven as a player: the list, the fields and their checks,
// the save question, and the files compared byte by byte after each save.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "common/demo_game.h"
#include "common/test_host.h"
#include "common/test_util.h"
#include "common/widget_util.h"
#include "gamefiles/sections.h"
#include "relations/children.h"
#include "relations/children_tab.h"
#include "tools/demo_folder.h"
#include "widgets/edit_boxes.h"
#include "widgets/find_box.h"

using namespace gamefiles;
using namespace relations;
using namespace widgets;

using namespace testutil;

namespace {
// Takes a record number. In the unedited demo slot the list rows have the same numbers, which many
// tests here rely on when they use a row as a record.
qint64 recordAt(int i) {
    return SlotLayout::ChildOffset + SlotLayout::ChildSize * i;
}
// The start of the next description serves as the end of this one in the range checks.
qint64 descriptionAt(int i) {
    return SlotLayout::ChildDescOffset + SlotLayout::ChildDescSize * i;
}
}  // namespace

// Master files are written once; init() gives each test and each data row a fresh copy and a new
// host. The tests call openTab() themselves, because some must first change the slot file or the
// year, which the tab takes in when it opens. cleanup() then removes the window.
class TstChildrenTab : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void unchangedSaveOfEveryChild();
    void grownUpChildIsReadOnly();
    void editedFieldsOfTheShownChildOnly();
    void savedWhenAnotherChildIsChosen();
    void whichEditsAsk_data();
    void whichEditsAsk();
    void fieldChecks_data();
    void fieldChecks();
    void textBoxesStopAtTheirFieldWidth();
    void listRowStandsForItsRecord();
    void coverWithoutChildren();
    void refusedSaves_data();
    void refusedSaves();
    void faceOfTheChosenChild();
    void findOnEnterAndToolTips();
    void wholeNameAndEnterAsksOnce_data();
    void wholeNameAndEnterAsksOnce();

private:
    template <typename T = QWidget>
    T* child(const QString& name) const {
        // Searches below m_window by object name, so it can be used only after openTab().
        return namedChild<T>(m_window, name);
    }
    void typeInto(const QString& name, const QString& text) {
        // The click is part of the input: in a name box it marks the child as edited before a
        // letter is typed.
        QVERIFY(clickInto(child(name)));
        retype(text);
    }
    QString slotPath() const { return m_demo.filePath(QStringLiteral("svd_00.sav")); }
    // Reads the slot file, lets the caller change the bytes and writes them back. It belongs
    // before openTab(), and an edit must keep the length, or the offsets behind it no longer fit.
    void editFile(const std::function<void(QByteArray*)>& edit) {
        QByteArray file = readAll(slotPath());
        edit(&file);
        QVERIFY(writeAll(slotPath(), file));
    }
    void openTab();
    // Looked up on each call, since each test builds a new window.
    FindBox* list() const { return child<FindBox>(QStringLiteral("육아_리스트_콤보")); }

    testutil::DemoGame m_demo;
    std::unique_ptr<TestHost> m_host;
    QWidget* m_window = nullptr;
    // One object for the whole run, unlike the host, the window and the tab, so init() does not
    // reset it.
    ChildrenEditor m_editor;
    ChildrenTab* m_tab = nullptr;
};

void TstChildrenTab::initTestCase() {
    QString error;
    // Writes slot 1, whose file is the svd_00.sav that slotPath() names.
    QVERIFY2(m_demo.writeMaster({1}, &error), qPrintable(error));
}

void TstChildrenTab::init() {
    QVERIFY(m_demo.freshCopy());
    m_host = std::make_unique<TestHost>(m_demo.path());
    m_host->slot = 1;
    // Ages are calculated from this year and the birth byte, so it has to be the year of the demo
    // slot for the demo children to have their intended ages.
    m_host->year = qint16(demo::slotInfo(1).year);
    m_host->saveFile = slotPath();
}

void TstChildrenTab::openTab() {
    m_window = new QWidget;
    auto* layout = new QVBoxLayout(m_window);
    m_tab = new ChildrenTab(*m_host, m_editor, m_window);
    layout->addWidget(m_tab);
    m_window->resize(720, 420);
    m_window->show();
    // Mouse clicks, key presses and the isVisible() checks need a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // From here on the first listed child is on show; several tests type at once without choosing
    // a row.
    m_tab->open();
}

void TstChildrenTab::cleanup() {
    // Deletes the layout and the tab along with the window that owns them, so m_tab is just reset.
    // This comes before init() replaces the host the tab was built on. If a test ended before
    // openTab(), the pointer is null and delete does nothing.
    delete m_window;
    m_window = nullptr;
    m_tab = nullptr;
}

void TstChildrenTab::unchangedSaveOfEveryChild() {
    const QByteArray before = readAll(slotPath());
    openTab();
    // Without this check an empty list would skip the loop and the test would pass without saving
    // anything.
    QVERIFY(list()->count() >= 3);
    for (int row = 0; row < list()->count(); ++row) {
        chooseRow(list(), row);
        QCOMPARE(m_tab->editor().childOnShow(), row);
        // A click into a name box counts as an edit; saving the values as shown changes no byte.
        if (child(QStringLiteral("육아_바꿀육아이름(1)"))->isEnabled()) {
            // Skipped for a grown-up child, whose name boxes are disabled; its save below must
            // succeed all the same.
            QVERIFY(clickInto(child(QStringLiteral("육아_바꿀육아이름(1)"))));
            QVERIFY(m_tab->editor().modified());
        }
        QVERIFY(m_tab->서브_육아_육아데이터_세이브_루틴());
        QVERIFY(!m_tab->editor().modified());
    }
    // The save has cleared the mark before the next row is chosen, so there is nothing to ask
    // about.
    QCOMPARE(m_demo.questions, 0);
    QVERIFY2(m_demo.messages.isEmpty(), qPrintable(m_demo.messages.join('\n')));
    QVERIFY(readAll(slotPath()) == before);
}

void TstChildrenTab::grownUpChildIsReadOnly() {
    openTab();
    // The demo's last child is 15.
    chooseRow(list(), list()->count() - 1);
    // The age has two boxes: this one displays it, the other takes input and is hidden for a child
    // too old to change.
    QCOMPARE(child<QLineEdit>(QStringLiteral("육아_나이2"))->text(), QStringLiteral("15"));
    QVERIFY(child(QStringLiteral("육아_나이"))->isHidden());
    for (const QString& name :
         {QStringLiteral("육아_능력치(1)"), QStringLiteral("육아_능력치(4)"),
          QStringLiteral("육아_바꿀육아이름(1)"), QStringLiteral("육아_바꿀육아이름(3)"),
          QStringLiteral("육아_성별"), QStringLiteral("육아_설명_텍스트박스")})
        QVERIFY2(!child(name)->isEnabled(), qPrintable(name));
    // Going back to a younger child must bring the input box back and enable the fields; the
    // read-only state may not stick.
    chooseRow(list(), 0);
    QVERIFY(child(QStringLiteral("육아_나이"))->isVisible());
    QVERIFY(child(QStringLiteral("육아_능력치(1)"))->isEnabled());
}

void TstChildrenTab::editedFieldsOfTheShownChildOnly() {
    // Child 1 becomes a girl (bit 5 of byte 52 cleared, the other bits kept), aged 3, strength 55, named
    // 한 (one syllable), with a new description; nothing else of the file changes.
    editFile([](QByteArray* f) { (*f)[recordAt(1) + 52] = char(0x20 | 0x83); });
    // Read after editFile(), so the prepared flag byte does not count as a change by the tab.
    const QByteArray before = readAll(slotPath());
    openTab();
    chooseRow(list(), 1);
    QVERIFY(child<QCheckBox>(QStringLiteral("육아_성별"))->isChecked());
    clickNamed(m_window, QStringLiteral("육아_성별"));
    typeInto(QStringLiteral("육아_나이"), QStringLiteral("3"));
    typeInto(QStringLiteral("육아_능력치(1)"), QStringLiteral("55"));
    typeInto(QStringLiteral("육아_바꿀육아이름(1)"), QStringLiteral("한"));
    typeInto(QStringLiteral("육아_설명_텍스트박스"), QStringLiteral("새 설명"));
    QVERIFY(m_tab->editor().modified());
    QVERIFY(m_tab->서브_육아_육아데이터_세이브_루틴());
    QVERIFY(!m_tab->editor().modified());

    const QByteArray after = readAll(slotPath());
    const qint64 r = recordAt(1);
    QCOMPARE(quint8(after.at(r + 52)), quint8(0x83));
    // Year - 100 - age + 1, so a year of 200 would give 98.
    QCOMPARE(quint8(after.at(r + 36)), quint8(m_host->year - 100 - 3 + 1));
    QCOMPARE(quint8(after.at(r + 62)), quint8(55));
    QCOMPARE(after.mid(r, 4), QByteArray("\xC7\xD1\0\0", 4));
    // Only the start of the full name is compared; what follows is the given name from the demo
    // data.
    QCOMPARE(after.mid(r + 26, 2), QByteArray("\xC7\xD1"));
    // Seven bytes of text (three syllables and a space), a NUL and 182 spaces fill the 190 bytes.
    QByteArray description = QByteArray("\xBB\xF5 \xBC\xB3\xB8\xED") + '\0';
    description.append(QByteArray(SlotLayout::ChildDescSize - description.size(), ' '));
    QCOMPARE(after.mid(descriptionAt(1), SlotLayout::ChildDescSize), description);
    // Both ends of a range belong to it, hence last is compared with < against the first byte
    // behind the area. Record and description are separate areas, and a change must lie wholly
    // inside one of them.
    for (const auto& [first, last] : diffRanges(before, after)) {
        const bool inRecord = first >= r && last < r + SlotLayout::ChildSize;
        const bool inDescription = first >= descriptionAt(1) && last < descriptionAt(2);
        QVERIFY2(inRecord || inDescription, qPrintable(QStringLiteral("%1..%2").arg(first).arg(last)));
    }
    // The tab shows the child as stored.
    QCOMPARE(child<QLineEdit>(QStringLiteral("육아_나이2"))->text(), QStringLiteral("3"));
    QCOMPARE(list()->itemText(1).left(1), QStringLiteral("한"));
}

void TstChildrenTab::savedWhenAnotherChildIsChosen() {
    const QByteArray before = readAll(slotPath());
    openTab();
    typeInto(QStringLiteral("육아_능력치(2)"), QStringLiteral("77"));
    // Declined: nothing written, the chosen child on show, the edit gone from the first child.
    chooseRow(list(), 1);
    QCOMPARE(m_demo.questions, 1);
    QCOMPARE(m_tab->editor().childOnShow(), 1);
    QVERIFY(readAll(slotPath()) == before);
    chooseRow(list(), 0);
    // Still one question: declining dropped the edit and its mark, so going back asks nothing.
    QCOMPARE(m_demo.questions, 1);
    QVERIFY(child<QLineEdit>(QStringLiteral("육아_능력치(2)"))->text() != QStringLiteral("77"));

    // Accepted: the first child's record takes the value, then the chosen child is shown.
    typeInto(QStringLiteral("육아_능력치(2)"), QStringLiteral("77"));
    m_demo.answer = SaveAnswer::Save;
    chooseRow(list(), 2);
    QCOMPARE(m_demo.questions, 2);
    QCOMPARE(m_tab->editor().childOnShow(), 2);
    const QByteArray after = readAll(slotPath());
    QCOMPARE(quint8(after.at(recordAt(0) + 63)), quint8(77));
    // The second ability lies at 62 + 1, and that single byte is the whole difference.
    QVERIFY(changedOnlyInside(before, after, recordAt(0) + 63, 1));
}

// The two rows that only click into a text box differ on purpose: a name box marks the child at
// the click, an ability box needs typing.
void TstChildrenTab::whichEditsAsk_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("typed");  // empty: a click only
    QTest::addColumn<bool>("asks");
    QTest::newRow("nothing") << QString() << QString() << false;
    QTest::newRow("age typed") << QStringLiteral("육아_나이") << QStringLiteral("5") << true;
    QTest::newRow("ability typed") << QStringLiteral("육아_능력치(3)") << QStringLiteral("9") << true;
    QTest::newRow("click into a name") << QStringLiteral("육아_바꿀육아이름(2)") << QString() << true;
    QTest::newRow("click into an ability") << QStringLiteral("육아_능력치(3)") << QString() << false;
    QTest::newRow("description typed")
        << QStringLiteral("육아_설명_텍스트박스") << QStringLiteral("x") << true;
    QTest::newRow("sex clicked") << QStringLiteral("육아_성별") << QString() << true;
}

void TstChildrenTab::whichEditsAsk() {
    QFETCH(QString, control);
    QFETCH(QString, typed);
    QFETCH(bool, asks);
    openTab();
    // The check box has to be tested for first: its typed text is empty too, so it would otherwise
    // be treated as a text box to click into.
    if (control == QStringLiteral("육아_성별"))
        clickNamed(m_window, control);
    else if (!control.isEmpty() && typed.isEmpty())
        QVERIFY(clickInto(child(control)));
    else if (!control.isEmpty())
        typeInto(control, typed);
    QCOMPARE(m_tab->editor().modified(), asks);
    chooseRow(list(), 1);
    QCOMPARE(m_demo.questions, asks ? 1 : 0);
    // Holds in all rows: either there was no mark, or the declined question has dropped it.
    QVERIFY(!m_tab->editor().modified());
}

// A number above the range becomes the upper limit, and characters that are not digits are
// dropped, so "3x" leaves 3.
void TstChildrenTab::fieldChecks_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("ability above 100")
        << QStringLiteral("육아_능력치(1)") << QStringLiteral("120") << QStringLiteral("100");
    QTest::newRow("ability not a number")
        << QStringLiteral("육아_능력치(4)") << QStringLiteral("3x") << QStringLiteral("3");
    QTest::newRow("age not a number")
        << QStringLiteral("육아_나이") << QStringLiteral("5abc") << QStringLiteral("5");
    QTest::newRow("age above 14") << QStringLiteral("육아_나이") << QStringLiteral("20")
                                  << QStringLiteral("14");
}

void TstChildrenTab::fieldChecks() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    openTab();
    typeInto(box, typed);
    // Read straight after typing, with no Enter and no move to another box: the box corrects
    // itself.
    QCOMPARE(child<QLineEdit>(box)->text(), shown);
}

void TstChildrenTab::textBoxesStopAtTheirFieldWidth() {
    openTab();
    // A name part has four bytes, room for two syllables of two bytes each.
    typeInto(QStringLiteral("육아_바꿀육아이름(2)"), QStringLiteral("가나다"));
    QCOMPARE(child<QLineEdit>(QStringLiteral("육아_바꿀육아이름(2)"))->text(), QStringLiteral("가나"));
    // 120 syllables would take 240 bytes; the box stops at 95, which is 190.
    typeInto(QStringLiteral("육아_설명_텍스트박스"), QString(120, QChar(u'가')));
    QCOMPARE(child<QLineEdit>(QStringLiteral("육아_설명_텍스트박스"))->text(), QString(95, QChar(u'가')));
    QVERIFY(m_tab->서브_육아_육아데이터_세이브_루틴());
    // 190 bytes: the field is full and has no NUL.
    QByteArray full;
    for (int i = 0; i < 95; ++i) full.append("\xB0\xA1");
    QCOMPARE(readAll(slotPath()).mid(descriptionAt(0), SlotLayout::ChildDescSize), full);
}

void TstChildrenTab::listRowStandsForItsRecord() {
    // Record 0 unnamed: row 0 is record 1, and an edit of row 0 goes into record 1.
    editFile([](QByteArray* f) {
        // The three name parts decide whether a record is listed. The rest of record 0 stays as it
        // was.
        for (int part : {0, 5, 10}) f->replace(recordAt(0) + part, 4, QByteArray(4, '\0'));
    });
    const QByteArray before = readAll(slotPath());
    openTab();
    // The first row is on show after opening, and it already stands for record 1.
    QCOMPARE(m_tab->editor().childOnShow(), 1);
    typeInto(QStringLiteral("육아_능력치(1)"), QStringLiteral("42"));
    QVERIFY(m_tab->서브_육아_육아데이터_세이브_루틴());
    const QByteArray after = readAll(slotPath());
    QCOMPARE(quint8(after.at(recordAt(1) + 62)), quint8(42));
    QVERIFY(changedOnlyInside(before, after, recordAt(1) + 62, 1));
}

void TstChildrenTab::coverWithoutChildren() {
    editFile([](QByteArray* f) {
        for (int c = 0; c < SlotLayout::ChildCount; ++c)
            for (int part : {0, 5, 10}) f->replace(recordAt(c) + part, 4, QByteArray(4, '\0'));
    });
    openTab();
    QCOMPARE(list()->count(), 0);
    QVERIFY(child(QStringLiteral("육아_숨기기_창"))->isVisible());
    // The cover has to fill the tab's whole area, so that none of the empty fields can be reached.
    QCOMPARE(child(QStringLiteral("육아_숨기기_창"))->geometry(), m_tab->rect());
    // -1 means that no child is on show.
    QCOMPARE(m_tab->editor().childOnShow(), -1);
}

void TstChildrenTab::refusedSaves_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    // In the year 105 a child of 14 would be born in 92, which byte 36 (year - 100) cannot hold.
    QTest::newRow("birth before 100") << 105 << QStringLiteral("육아_나이") << QStringLiteral("14");
    // A character code page 949 cannot hold is refused by the name box as it is typed (widget tests).
}

void TstChildrenTab::refusedSaves() {
    QFETCH(int, year);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    if (year) {
        // A younger child in an early year: born 100, aged (year - 200 + 1) when the save is in `year`.
        editFile([](QByteArray* f) { (*f)[recordAt(0) + 36] = 0; });
        // With birth byte 0 the child is 105 - 100 - 0 + 1 = 6 years old, so the age box takes
        // input. The year has to be set before openTab().
        m_host->year = qint16(year);
    }
    const QByteArray before = readAll(slotPath());
    openTab();
    // The box accepts 14, as it checks only the range 0 to 14. Whether the birth year fits is
    // decided at the save.
    typeInto(box, typed);
    QVERIFY(!m_tab->서브_육아_육아데이터_세이브_루틴());
    QCOMPARE(m_demo.messages.size(), 1);
    // A refused save keeps the mark, so the edit is not lost and the next choice asks again.
    QVERIFY(m_tab->editor().modified());
    QVERIFY(readAll(slotPath()) == before);
    // Choosing another child and answering "예" keeps the refused child on show with its edits.
    m_demo.answer = SaveAnswer::Save;
    chooseRow(list(), 1);
    // The answer starts a save, which fails again; the switch to the other child must then not
    // happen.
    QCOMPARE(m_tab->editor().childOnShow(), 0);
    QCOMPARE(child<QLineEdit>(box)->text(), typed);
    QVERIFY(readAll(slotPath()) == before);
}

void TstChildrenTab::faceOfTheChosenChild() {
    openTab();
    auto facePicture = [this](int face) {
        QString error;
        // Has the host's own picture code write the expected face to the preview file, which is
        // then loaded and brought into a 32-bit format for the comparison.
        m_host->pictures().TolBmpHeader(1, qint16(face), kFacePalette, &error);
        return QImage(m_host->pictures().previewPath()).convertToFormat(QImage::Format_RGB32);
    };
    const relations::Children& children = m_tab->editor().children();
    for (int row : {0, 1}) {
        chooseRow(list(), row);
        // Taken before facePicture() runs, since that call uses the same pictures object of the
        // host and writes its preview file.
        const QImage shown = shownPicture(child(QStringLiteral("이미지_사진(10)")), QSize(64, 80));
        QCOMPARE(shown, facePicture(children.records[row].face()));
    }
}

void TstChildrenTab::findOnEnterAndToolTips() {
    openTab();
    const QString wanted = list()->itemText(2);
    QVERIFY(clickInto(list()));
    retype(wanted.mid(1, 1));  // the given name's first syllable
    pressKey(Qt::Key_Return);
    // The expected row comes from findRow() and not from the 2 above: an earlier child may contain
    // the same syllable, and then that row is the right one.
    QCOMPARE(list()->currentIndex(), list()->findRow(wanted.mid(1, 1)));
    QCOMPARE(m_tab->editor().childOnShow(), list()->currentIndex());
    QCOMPARE(child(QStringLiteral("육아_바꿀육아이름(2)"))->toolTip(), QStringLiteral("이름을 바꾸세요"));
    // A number box names its range after its own text.
    QCOMPARE(child(QStringLiteral("육아_나이"))->toolTip(), QStringLiteral("출생년도를 바꿉니다. (0~14)"));
    // The same order as the ability bytes 62 to 65 of the record.
    const QStringList abilities{QStringLiteral("무력"), QStringLiteral("지력"), QStringLiteral("정치력"),
                                QStringLiteral("매력")};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(child(QStringLiteral("육아_능력치(%1)").arg(i + 1))->toolTip(),
                 abilities[i] + QStringLiteral(" (0~100)"));
    QCOMPARE(child<QCheckBox>(QStringLiteral("육아_성별"))->text(), QStringLiteral("남자"));
}

void TstChildrenTab::wholeNameAndEnterAsksOnce_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("예") << int(SaveAnswer::Save);
    QTest::newRow("취소") << int(SaveAnswer::Cancel);
}

void TstChildrenTab::wholeNameAndEnterAsksOnce() {
    // The whole text of another child's row and Enter, with the first child edited: one question; 예 writes
    // the edit into the first child's record only, 취소 stays on the first child with the edit.
    QFETCH(int, answer);
    const QByteArray before = readAll(slotPath());
    openTab();
    QVERIFY(list()->count() >= 2);
    // Makes sure that the full text leads to row 1 and not to an earlier row that also matches.
    QCOMPARE(list()->findRow(list()->itemText(1)), 1);
    typeInto(QStringLiteral("육아_능력치(2)"), QStringLiteral("77"));
    m_demo.answer = SaveAnswer(answer);
    QVERIFY(clickInto(list()));
    retype(list()->itemText(1));
    pressKey(Qt::Key_Return);
    // Typing a whole row text and pressing Enter could each start the switch to that child, but
    // the user may be asked just once.
    QCOMPARE(m_demo.questions, 1);
    const QByteArray after = readAll(slotPath());
    if (SaveAnswer(answer) == SaveAnswer::Cancel) {
        QCOMPARE(m_tab->editor().childOnShow(), 0);
        // The list has to return to the child that is still on show, or row and fields would
        // belong to different children.
        QCOMPARE(list()->currentIndex(), 0);
        QCOMPARE(child<QLineEdit>(QStringLiteral("육아_능력치(2)"))->text(), QStringLiteral("77"));
        QVERIFY(m_tab->editor().modified());
        QVERIFY(after == before);
        QVERIFY(m_host->savedFiles.isEmpty());
        return;
    }
    QCOMPARE(m_tab->editor().childOnShow(), 1);
    QCOMPARE(quint8(after.at(recordAt(0) + 63)), quint8(77));
    QVERIFY(changedOnlyInside(before, after, recordAt(0) + 63, 1));
    // Exactly one entry: the accepted question led to one save.
    QCOMPARE(m_host->savedFiles, QStringList{QStringLiteral("svd_00.sav")});
}

// The tab is made of widgets, so this test needs a full QApplication.
QTEST_MAIN(TstChildrenTab)
#include "tst_children_tab.moc"
