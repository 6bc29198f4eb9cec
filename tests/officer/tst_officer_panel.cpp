/*
 * Opens the officer panel of slot 1 through its real widgets, works it with clicks and keys, and
 * compares what is on screen with the bytes left in the save slot, the scenario file and the
 * picture store. One master folder is written at the start and init() takes a new copy of it for
 * each test run. A test that needs special file contents patches the copy first and then calls
 * openPanel(), which keeps the patches. The fixture stands in for the player at message boxes: it
 * collects messages, counts save questions and replies with its current answer, so tests set that
 * answer before the action that asks. Edits live in the panel until a save, which is why many
 * tests read the slot file before and after.
 */
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QtEndian>

#include "app/main_window.h"
#include "common/panel_fixture.h"
#include "common/test_util.h"
#include "common/widget_util.h"
#include "gamefiles/backup.h"
#include "gamefiles/force_rulers.h"
#include "gamefiles/item_table.h"
#include "gamefiles/name_tables.h"
#include "gamefiles/picture_store.h"
#include "gamefiles/sections.h"
#include "officer/officer_io.h"
#include "officer/officer_panel.h"
#include "officer/officer_record.h"
#include "tools/demo_folder.h"
#include "widgets/image_buttons.h"
#include "widgets/message.h"

using namespace gamefiles;
using namespace officer;
using namespace widgets;

namespace {
// Records follow each other without gaps, so officerAt(n + 1) is the end of record n, not part of
// it, and officerAt(824) is the end of the table. n is not range checked.
qint64 officerAt(int n) {
    return SlotLayout::OfficerOffset + SlotLayout::OfficerSize * n;
}
// A save keeps bytes 0 to 2 of the entry and sets byte 3 to 0, as unchangedSaveOfEveryOfficer()
// checks.
qint64 locationAt(int n) {
    return SlotLayout::LocationOffset + SlotLayout::LocationSize * n;
}
// Within the 60-byte record the tests use the family name at +0, the given name at +5, the
// courtesy name at +10 and the face number, a little-endian qint16, at +48.
qint64 nameAt(int n) {
    return SlotLayout::NameOffset + SlotLayout::NameSize * n;
}
}  // namespace

// QTest runs the private slots as tests, apart from initTestCase, init, cleanup and the _data
// functions that supply rows. init() and cleanup() surround every data row, so a row does not see
// the file changes of the row before it.
class TstOfficerPanel : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void unchangedSaveOfEveryOfficer();
    void limits_data();
    void limits();
    void limitsApplyToLoadedValuesWithoutWriting();
    void whichEditsAskOnSwitching_data();
    void whichEditsAskOnSwitching();
    void findByName();
    void faceButtonsAtTheEnds();
    void tacticCycleAndSpecialties();
    void typedKoreanNameIsSaved();
    void governorMovedAndStrategistWithoutForce();
    void refusedSaves_data();
    void refusedSaves();
    void wholeRowTextAndEnterAsksOnce();
    void cancelStaysWithTheEdits();
    void refusedSaveOnLeavingStays_data();
    void refusedSaveOnLeavingStays();
    void undecodableNameKeptAfterAbilityChange();
    void spacedNameIsStoredWithoutSpaces();
    void shortenedSlotKeepsOfficerOnShow();
    void itemDisplay();
    void facesShownWithinOneSecond();
    void itemPicturesShownWithinOneSecond();
    void buyingAndRestoringItems();
    void forcesNamedByTheirRulers();
    void ownedItemsListed();
    void itemListFollowsTheFile_data();
    void itemListFollowsTheFile();
    void readOnlyBoxesAndFaceStepRow();
    void imageDroppedOnTheFace_data();
    void imageDroppedOnTheFace();
    void droppedFaceIsStoredAsTheGraphicsPanelStoresIt();

private:
    // Goes through the fixture rather than m_panel, so it also finds widgets of the graphics
    // panel, which the last test relies on.
    template <typename T = QWidget>
    T* child(const QString& name) const {
        return m_fixture.child<T>(name);
    }
    void click(const QString& name) { m_fixture.clickButton(name); }
    // Chooses the row of officer n in the officer list as a player would.
    void chooseOfficer(int n);
    void choose(const QString& comboName, int row) { testutil::chooseRow(child<QComboBox>(comboName), row); }
    // A failed QVERIFY in a helper returns from the helper only: the failure is recorded, but the
    // calling test runs on. The tests count on the typed text replacing the old contents of the
    // box.
    void typeInto(const QString& name, const QString& text) {
        QVERIFY(testutil::clickInto(child(name)));
        testutil::retype(text);
    }
    // The small face on show, at its own size, and the picture the preview file holds now.
    QImage shownFace() const {
        return testutil::shownPicture(child(QStringLiteral("이미지_사진(3)")), QSize(64, 80));
    }
    // Reads the file anew at each call, so the result is the preview at that moment. The
    // conversion matters because QImage counts images of different formats as unequal even if
    // their pixels look the same.
    QImage previewPicture() const {
        return QImage(m_fixture.filePath(QStringLiteral("_pic_.bmp"))).convertToFormat(QImage::Format_RGB32);
    }
    QString slotPath() const { return m_fixture.filePath(QStringLiteral("svd_00.sav")); }
    // Overwrites as many bytes as it is given, so the file keeps its length as long as the range
    // lies inside it. When the panel is already open, switch to another officer and back to have
    // the patched record loaded, as refusedSaves() does.
    void setBytes(qint64 offset, const QByteArray& bytes) {
        QByteArray file = testutil::readAll(slotPath());
        file.replace(offset, bytes.size(), bytes);
        QVERIFY(testutil::writeAll(slotPath(), file));
    }
    void openPanel();
    // An image file dropped on the widget as the desktop drops it: drag enter, then drop.
    static void dropFile(QWidget* target, const QString& path);
    // Tests that drop a picture call ownPictureStore() before they read or change this file.
    QString storePath() const { return m_fixture.filePath(QStringLiteral("G_MAINDY.T8")); }

    testutil::PanelFixture m_fixture;
    // Set by openPanel() and reset by cleanup() once the window is closed. It is null while the
    // last test works in the graphics panel.
    OfficerPanel* m_panel = nullptr;
};

// Runs once. If it fails, QTest runs none of the tests, since they have no folder to copy.
void TstOfficerPanel::initTestCase() {
    QString error;
    QVERIFY2(m_fixture.writeMaster({1}, &error), qPrintable(error));
}

// Only copies the files. The window stays closed so that a test can still patch the copy before it
// opens the panel.
void TstOfficerPanel::init() {
    QVERIFY(m_fixture.freshCopy());
}

// Must come after any patch that the first load should see. The check for messages makes later
// counts reliable: a test that expects one message can put it down to its own action.
void TstOfficerPanel::openPanel() {
    // The copy of init(), with what the test changed in it.
    m_panel =
        m_fixture.openPanel<OfficerPanel>(QStringLiteral("장수편집버튼"), 1, testutil::FolderCopy::Current);
    QVERIFY(m_panel);
    QVERIFY(m_fixture.messages.isEmpty());
}

// Also called inside tests that need a second start. In whichEditsAskOnSwitching() it runs before
// any window is open, so it has to work then too.
void TstOfficerPanel::cleanup() {
    m_fixture.closeWindow();
    m_panel = nullptr;
}

// List rows are not officer numbers, so the row is searched through the name tables. The check
// after the choice means this helper fits only switches that succeed; tests of a cancelled or
// refused switch choose the row directly.
void TstOfficerPanel::chooseOfficer(int n) {
    for (int r = 0; r < child<QComboBox>(QStringLiteral("장수리스트_콤보"))->count(); ++r) {
        if (m_fixture.window()->names().officerAtRow(r, 1) == n) {
            choose(QStringLiteral("장수리스트_콤보"), r);
            QCOMPARE(m_panel->officerOnShow(), n);
            return;
        }
    }
    QFAIL("officer not listed");
}

// Beside the force box a label names the ruler of the force on show, and each force row's tool tip names
// him; the row texts stay the codes.
void TstOfficerPanel::forcesNamedByTheirRulers() {
    namespace RulerLayout = forcerulers::RulerLayout;
    // Officer 0 becomes the ruler of the first listed force (the first ruler in officer order counts).
    const QByteArray file = testutil::readAll(slotPath());
    // Byte 3 of the force table holds the code of the force in row 0 of the box. Without quint8 a
    // code above 127 would turn negative and not match the text in the box.
    const int code = quint8(file[SlotLayout::ForceOffset + 3]);
    QVERIFY(code != RulerLayout::NoForce);
    QByteArray record = file.mid(officerAt(0), SlotLayout::OfficerSize);
    record[RulerLayout::ForceCode] = char(code);
    // The status is split over two bytes: the top two bits of one and the low two bits of the
    // other. Clearing both parts makes the officer a ruler, while the masks keep the other bits,
    // for example 0xE5 & 0x3F = 0x25.
    record[RulerLayout::StatusSub] = char(quint8(record[RulerLayout::StatusSub]) & 0x3F);
    record[RulerLayout::StatusClass] = char(quint8(record[RulerLayout::StatusClass]) & 0xFC);
    setBytes(officerAt(0), record);
    openPanel();
    chooseOfficer(5);
    // The label counts as visible only while its tab is the current one.
    testutil::clickTab(child<QTabWidget>(QStringLiteral("장수변경_탭")), 1);
    const QString ruler = m_fixture.window()->names().officerName(0, 1).trimmed();
    QVERIFY(!ruler.isEmpty());
    auto* force = child<QComboBox>(QStringLiteral("세력_콤보"));
    auto* label = child<QLabel>(QStringLiteral("세력군주_라벨"));
    QVERIFY(label->isVisible());
    choose(QStringLiteral("세력_콤보"), 0);
    QCOMPARE(force->currentText(), QStringLiteral(" %1").arg(code));
    // The label shows the name as 함수_장수이름만찾기_루틴 returns it, whereas the tool tip checked next
    // holds the whole trimmed name.
    QCOMPARE(label->text(), QStringLiteral("%1 · %2").arg(code).arg(함수_장수이름만찾기_루틴(ruler)));
    QCOMPARE(force->itemData(0, Qt::ToolTipRole).toString(),
             QStringLiteral("세력 %1 · 군주 %2").arg(code).arg(ruler));
    // A force nobody rules is named by its code alone; the last row is no force.
    for (int row = 1; row + 1 < force->count(); ++row) {
        // Item texts start with a blank, as in " 5", so the expected text below has none after 세력.
        const QString tip = force->itemData(row, Qt::ToolTipRole).toString();
        QVERIFY2(tip.startsWith(QStringLiteral("세력") + force->itemText(row) + QStringLiteral(" · 군주 ")),
                 qPrintable(tip));
    }
    // Row count() - 1 is "no force"; the loop above stops one row short of it for that reason.
    choose(QStringLiteral("세력_콤보"), force->count() - 1);
    QCOMPARE(force->currentText(), QStringLiteral("없음"));
    QCOMPARE(label->text(), QStringLiteral("없음"));
    QVERIFY(m_fixture.messages.isEmpty());
}

// Saves each officer without an edit and checks the result three ways: changed bytes lie only in
// allowed tables, bytes outside the writable sets are identical, and a second round of saves
// leaves the file as the first one did.
void TstOfficerPanel::unchangedSaveOfEveryOfficer() {
    openPanel();
    // A newly opened panel starts on the officer the slot's player controls.
    QCOMPARE(m_panel->officerOnShow(), demo::slotInfo(1).playerOfficer);
    const QByteArray before = testutil::readAll(slotPath());
    auto* list = child<QComboBox>(QStringLiteral("장수리스트_콤보"));
    QList<int> saved;
    for (int r = 0; r < list->count(); ++r) {
        choose(QStringLiteral("장수리스트_콤보"), r);
        const int n = m_panel->officerOnShow();
        // These two entries are separators. Saving 658 is refused with a message, which would
        // break the check for no messages below.
        if (n == 658 || n == 659) continue;
        click(QStringLiteral("장수저장_버튼"));
        saved << n;
    }
    QVERIFY(m_fixture.messages.isEmpty());
    QCOMPARE(m_fixture.questions, 0);
    const QByteArray once = testutil::readAll(slotPath());
    // Compared first because the byte checks below use the same offsets in both files.
    QCOMPARE(once.size(), before.size());

    // Every changed byte lies where an unchanged save may write: the officer's records (whose preserved
    // fields are compared below) and the active-officer table.
    for (const auto& range : testutil::diffRanges(before, once)) {
        // Both ends of a range belong to it, hence <= here and < against the end of a table.
        for (qint64 at = range.first; at <= range.second; ++at) {
            // 824 officers are numbered 0 to 823, so the offset of record 824 is the first byte
            // after the table.
            const bool inOfficers = at >= SlotLayout::OfficerOffset && at < officerAt(824);
            const bool inLocations = at >= SlotLayout::LocationOffset && at < locationAt(824);
            const bool inNames = at >= SlotLayout::NameOffset && at < nameAt(824);
            // This table has two bytes per officer, 1648 in all.
            const bool inActive =
                at >= SlotLayout::ActiveOfficerOffset && at < SlotLayout::ActiveOfficerOffset + 2 * 824;
            QVERIFY2(inOfficers || inLocations || inNames || inActive, qPrintable(QString::number(at)));
        }
    }
    // Offsets within the 88-byte officer record that may differ after an unchanged save. Bytes 57
    // to 59 are left out on purpose: together with 56 they hold the specialties, and with no
    // specialty clicked they must come out identical. Byte 56 is in the set because its low six
    // bits are cleared.
    const QSet<int> officerWritable{1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 50,
                                    51, 56, 60, 61, 62, 63, 64, 65, 66, 67, 80, 81};
    // Offsets 0 to 3, 5 to 8 and 10 to 13 are the three name parts and 48 to 49 the face number.
    // The bytes between the parts, 4 and 9, must stay as they were.
    const QSet<int> nameWritable{0,  1,  2,  3,  5,  6,  7,  8,  10, 11, 12, 13,
                                 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 48, 49};
    // Only officers whose save was clicked are compared field by field; the separators are covered
    // by the range check above.
    for (int n : saved) {
        for (int i = 0; i < 88; ++i)
            if (!officerWritable.contains(i))
                QVERIFY2(once[officerAt(n) + i] == before[officerAt(n) + i],
                         qPrintable(QStringLiteral("%1:%2").arg(n).arg(i)));
        for (int i = 0; i < 60; ++i)
            if (!nameWritable.contains(i)) QCOMPARE(once[nameAt(n) + i], before[nameAt(n) + i]);
        QCOMPARE(once.mid(locationAt(n), 3), before.mid(locationAt(n), 3));
        QCOMPARE(once[locationAt(n) + 3], '\0');
        // A save clears the low six bits of byte 56 and, below, the high four bits of byte 67,
        // whatever they held before.
        QCOMPARE(once[officerAt(n) + 56] & 0x3F, 0);
        QCOMPARE(once[officerAt(n) + 67] & 0xF0, 0);
    }
    // A second round changes nothing: what a save writes, a load shows and the next save writes again.
    for (int r = 0; r < list->count(); ++r) {
        // The separators are not skipped in this round. A refused save adds a message, but from
        // here on only the file is compared.
        choose(QStringLiteral("장수리스트_콤보"), r);
        click(QStringLiteral("장수저장_버튼"));
    }
    QCOMPARE(testutil::readAll(slotPath()) == once, true);
}

// Each row names a box, the keys typed and the text expected afterwards. Boxes do not all correct
// alike: strength falls back to its limit of 100, money above 10000 becomes 9999 although 10000
// itself is accepted, and an appointment above the limit becomes 0.
void TstOfficerPanel::limits_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("money 10000 stays") << "소지금_값"
                                       << "10000"
                                       << "10000";
    QTest::newRow("money 10001") << "소지금_값"
                                 << "10001"
                                 << "9999";
    QTest::newRow("money 20000") << "소지금_값"
                                 << "20000"
                                 << "9999";
    QTest::newRow("strength 150") << "능력치(1)"
                                  << "150"
                                  << "100";
    QTest::newRow("experience 101") << "경험치(4)"
                                    << "101"
                                    << "100";
    QTest::newRow("action points 250") << "행동력_값"
                                       << "250"
                                       << "200";
    QTest::newRow("stipend 300") << "봉록_값"
                                 << "300"
                                 << "255";
    QTest::newRow("merit 70000") << "공적_값"
                                 << "70000"
                                 << "65535";
    QTest::newRow("birth 300") << "출생"
                               << "300"
                               << "255";
    // With the current year at 190 the highest accepted value is 90, so 91 is the first one
    // refused and the next row, 90, the last one kept.
    QTest::newRow("appointment above the year") << "임관_값"
                                                << "91"
                                                << "0";
    QTest::newRow("appointment at the limit") << "임관_값"
                                              << "90"
                                              << "90";
    // A letter is refused as it is typed; the digits before it stay.
    QTest::newRow("not a number") << "충성_값"
                                  << "12x"
                                  << "12";
}

// The text is compared right after the last key, with no save and no move to another box, so the
// correction has to happen during typing.
void TstOfficerPanel::limits() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    openPanel();
    // The two appointment rows hold only for this year, so a different demo year should fail here
    // and not in the comparison below.
    QCOMPARE(m_fixture.window()->currentYear(), qint16(190));  // slot 1 of the demo: 임관 up to 90
    typeInto(box, typed);
    QCOMPARE(child<QLineEdit>(box)->text(), shown);
}

// Stored values above the limits are corrected on screen, but that correction is no edit: leaving
// the officer asks nothing and writes nothing. Only an explicit save puts the corrected values
// into the file.
void TstOfficerPanel::limitsApplyToLoadedValuesWithoutWriting() {
    QByteArray money(2, '\0'), action(1, char(250));
    // 20000 still fits a qint16, so it is a readable amount that breaks only the panel's own
    // limit.
    qToLittleEndian<qint16>(20000, money.data());
    setBytes(officerAt(5) + OfficerLayout::Money, money);
    setBytes(officerAt(5) + OfficerLayout::ActionPoints, action);
    const QByteArray before = testutil::readAll(slotPath());
    openPanel();
    chooseOfficer(5);
    QCOMPARE(child<QLineEdit>(QStringLiteral("소지금_값"))->text(), QStringLiteral("9999"));
    QCOMPARE(child<QLineEdit>(QStringLiteral("행동력_값"))->text(), QStringLiteral("200"));
    // If loading marked the officer as edited, the switch below would raise a question and could
    // write a file the player never touched.
    QVERIFY(!m_panel->isEditing());
    chooseOfficer(6);
    QCOMPARE(testutil::readAll(slotPath()), before);
    chooseOfficer(5);
    click(QStringLiteral("장수저장_버튼"));
    const QByteArray after = testutil::readAll(slotPath());
    QCOMPARE(qFromLittleEndian<qint16>(after.constData() + officerAt(5) + OfficerLayout::Money),
             qint16(9999));
    // As a plain char the stored 200 would read as -56.
    QCOMPARE(quint8(after[officerAt(5) + OfficerLayout::ActionPoints]), quint8(200));
}

// The first column is the object name of the widget to change; the test picks the way to change it
// from the widget's class. Every row expects the question.
void TstOfficerPanel::whichEditsAskOnSwitching_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("asks");
    QTest::newRow("key in strength") << "능력치(1)" << true;
    QTest::newRow("key in money") << "소지금_값" << true;
    QTest::newRow("face button") << "얼굴이동(5)" << true;
    QTest::newRow("tactic button") << "전법_버튼(3)" << true;
    QTest::newRow("tactic level picture") << "전법_레벨(3)" << true;
    QTest::newRow("all tactics") << "전체전법" << true;
    QTest::newRow("specialty") << "특기_버튼(7)" << true;
    QTest::newRow("all specialties") << "전체특기" << true;
    QTest::newRow("location") << "소재_콤보" << true;
    QTest::newRow("birth year") << "출생" << true;
    QTest::newRow("sex") << "성별_콤보" << true;
    QTest::newRow("health") << "건강_콤보" << true;
    QTest::newRow("privilege") << "특권_콤보" << true;
    QTest::newRow("strategy") << "전략_콤보" << true;
    QTest::newRow("실행") << "실행_체크" << true;
    QTest::newRow("loyalty") << "충성_값" << true;
    QTest::newRow("given name") << "바꿀이름(2)" << true;
}

// Goes through each edit twice, first answering Discard and then Save. Discard must leave the file
// as it was; Save may change only the records of officer 5 and the active-officer table.
void TstOfficerPanel::whichEditsAskOnSwitching() {
    QFETCH(QString, edit);
    QFETCH(bool, asks);
    for (const bool answer : {false, true}) {
        // Starts over with a new copy and no window, so the pass that saves does not inherit
        // anything from the pass that discards.
        cleanup();
        init();
        openPanel();
        chooseOfficer(5);
        const QByteArray before = testutil::readAll(slotPath());
        QWidget* w = child(edit);
        // The order of the casts matters: a check box is also a QAbstractButton, but a click at
        // its centre can miss the part that reacts, so it is clicked 4 pixels from its left edge.
        // Combo boxes move on by one row and wrap at the end. 155 suits number and name boxes
        // alike, and lies above the 100 below which a birth year is refused.
        if (auto* box = qobject_cast<QComboBox*>(w))
            choose(edit, (box->currentIndex() + 1) % box->count());
        else if (auto* check = qobject_cast<QCheckBox*>(w))
            QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(4, check->height() / 2));
        else if (qobject_cast<QLineEdit*>(w))
            typeInto(edit, QStringLiteral("155"));
        else
            QTest::mouseClick(qobject_cast<QAbstractButton*>(w), Qt::LeftButton);
        // Must be set before the switch, because the question comes up inside it.
        m_fixture.answer = answer ? SaveAnswer::Save : SaveAnswer::Discard;
        chooseOfficer(6);
        QCOMPARE(m_fixture.questions, asks ? 1 : 0);
        const QByteArray after = testutil::readAll(slotPath());
        if (asks && answer) {
            const auto ranges = testutil::diffRanges(before, after);
            // Without this check a save that wrote nothing would pass the loop below, which has no
            // ranges to look at in that case.
            QVERIFY(!ranges.isEmpty());
            for (const auto& range : ranges)
                QVERIFY((range.first >= officerAt(5) && range.second < officerAt(6)) ||
                        (range.first >= locationAt(5) && range.second < locationAt(6)) ||
                        (range.first >= nameAt(5) && range.second < nameAt(6)) ||
                        (range.first >= 1896 && range.second < 1896 + 2 * 824));
        } else {
            QCOMPARE(after, before);
        }
        QVERIFY(!m_panel->isEditing());
        // With no question the answer has no effect, so a second pass would repeat the first.
        if (!asks) break;
    }
}

// Text that matches no row leaves the officer on show; a given name leads to the first row that
// contains it, even if later rows match too.
void TstOfficerPanel::findByName() {
    openPanel();
    auto* list = child<QComboBox>(QStringLiteral("장수리스트_콤보"));
    const int shown = m_panel->officerOnShow();
    // Typed as on a keyboard: the keys reach the focus widget, which is the list box itself.
    QVERIFY(testutil::clickInto(list));
    testutil::retype(QStringLiteral("없는이름xyz"));
    testutil::pressKey(Qt::Key_Return);
    QCOMPARE(m_panel->officerOnShow(), shown);

    // The first row that contains the text, whatever rows follow.
    const QString given = demo::scenarioOfficerName(demo::kGuanYu).given;
    // The expected row is worked out here in the same way the search should find it; the loop
    // stops at the first match.
    int first = -1;
    for (int r = 0; r < list->count() && first < 0; ++r)
        if (list->itemText(r).contains(given)) first = r;
    testutil::retype(given);
    testutil::pressKey(Qt::Key_Return);
    QCOMPARE(list->currentIndex(), first);
    QCOMPARE(m_panel->officerOnShow(), m_fixture.window()->names().officerAtRow(first, 1));
    QCOMPARE(child<QLineEdit>(QStringLiteral("장수번호"))->text(), QString::number(m_panel->officerOnShow()));
    // The second number box shows the same officer number in upper-case hexadecimal, for example
    // 43 as 2B.
    QCOMPARE(child<QLineEdit>(QStringLiteral("십육진수"))->text(),
             QString::number(m_panel->officerOnShow(), 16).toUpper());
}

// Checks that face steps stop at 0 and 845 instead of running past them or wrapping round, then
// that 복구 returns to the stored face and that a save writes the new one.
void TstOfficerPanel::faceButtonsAtTheEnds() {
    openPanel();
    chooseOfficer(5);
    click(QStringLiteral("얼굴이동(8)"));
    QCOMPARE(m_panel->faceNumber(), qint16(845));
    // Face 845 is the last, so a further step forward stays there.
    click(QStringLiteral("얼굴이동(5)"));
    QCOMPARE(m_panel->faceNumber(), qint16(845));
    click(QStringLiteral("얼굴이동(4)"));
    for (int i = 0; i < 5; ++i) click(QStringLiteral("얼굴이동(5)"));
    // Five single steps from the first face are fewer than this button goes back, so it has to
    // stop at 0.
    click(QStringLiteral("얼굴이동(2)"));
    QCOMPARE(m_panel->faceNumber(), qint16(0));
    // This button adds 100 and the next one 10, so from face 0 the label shows 0 + 100 + 10 = 110.
    click(QStringLiteral("얼굴이동(7)"));
    click(QStringLiteral("얼굴이동(6)"));
    QCOMPARE(child<QLabel>(QStringLiteral("임시얼굴번호_라벨"))->text(), QStringLiteral("110"));
    QCOMPARE(shownFace(), previewPicture());
    click(QStringLiteral("복구"));
    QCOMPARE(m_panel->faceNumber(), qint16(demo::scenarioOfficerFace(5)));
    // Adds 100 to the officer's own face again. The expected value below holds only while that sum
    // does not pass 845.
    click(QStringLiteral("얼굴이동(7)"));
    click(QStringLiteral("장수저장_버튼"));
    const QByteArray after = testutil::readAll(slotPath());
    QCOMPARE(qFromLittleEndian<qint16>(after.constData() + nameAt(5) + 48),
             qint16(demo::scenarioOfficerFace(5) + 100));
    // The window's name tables must follow the save at once, without a reload by the test.
    QCOMPARE(m_fixture.window()->names().officerFace(5, 1), qint16(demo::scenarioOfficerFace(5) + 100));
}

// Follows tactic 2 from level 6 to 0 and back to 6, using both the tactic button and the level
// picture, and then checks the packed bits in the save.
void TstOfficerPanel::tacticCycleAndSpecialties() {
    openPanel();
    chooseOfficer(5);
    auto* button = child<PictureButton>(QStringLiteral("전법_버튼(2)"));
    auto* level = child<PictureButton>(QStringLiteral("전법_레벨(2)"));
    auto* store = child<ToggleStore>(QStringLiteral("전법_켬끔(2)"));
    // Bring tactic 2 to level 6, then once more: level 0, off picture and 미.
    click(QStringLiteral("전체전법"));
    // Copies of one picture share a cache key, so equal keys show that the button uses the very
    // picture of the store, with no need to compare pixels.
    QCOMPARE(level->picture().cacheKey(), child<ToggleStore>(QStringLiteral("레벨(6)"))->on().cacheKey());
    click(QStringLiteral("전법_버튼(2)"));
    QCOMPARE(button->picture().cacheKey(), store->off().cacheKey());
    QCOMPARE(level->picture().cacheKey(), child<ToggleStore>(QStringLiteral("레벨(0)"))->on().cacheKey());
    // A click on the level picture steps the level just as the tactic button does: six clicks take
    // it from 0 to 6.
    for (int i = 0; i < 6; ++i) click(QStringLiteral("전법_레벨(2)"));
    click(QStringLiteral("특기_버튼(19)"));
    // The specialty click above is still pending, so the file gives the old bits here. It must be
    // read before the save.
    QByteArray specialtiesBefore = testutil::readAll(slotPath()).mid(officerAt(5) + 56, 4);
    click(QStringLiteral("장수저장_버튼"));
    const QByteArray after = testutil::readAll(slotPath());
    QCOMPARE(quint8(after[officerAt(5) + 60]) >> 4, 13);  // tactic 2: level 6, high nibble of byte 60
    // The low half of the byte belongs to another tactic, which 전체전법 also set to level 6 and
    // nothing changed since. Level 6 is stored as 13, so the whole byte is 0xDD.
    QCOMPARE(quint8(after[officerAt(5) + 60]) & 0x0F, 13);
    // Specialty 19 is the top bit of byte 59. The XOR expects it flipped whichever way it stood:
    // 0x80 becomes 0 and 0 becomes 0x80.
    QCOMPARE(quint8(after[officerAt(5) + 59]) & 0x80, (quint8(specialtiesBefore[3]) & 0x80) ^ 0x80);
}

// Commits Hangul text to the name boxes, then checks the code page 949 bytes in the file and the
// joined name on screen.
void TstOfficerPanel::typedKoreanNameIsSaved() {
    openPanel();
    chooseOfficer(7);
    auto* family = child<QLineEdit>(QStringLiteral("바꿀이름(1)"));
    family->clear();
    family->setFocus();
    testutil::commitText(family, QStringLiteral("제갈"));
    QVERIFY(m_panel->isEditing());
    auto* courtesy = child<QLineEdit>(QStringLiteral("바꿀이름(3)"));
    courtesy->clear();
    testutil::commitText(courtesy, QStringLiteral("공"));
    click(QStringLiteral("장수저장_버튼"));
    const QByteArray after = testutil::readAll(slotPath());
    QCOMPARE(after.mid(nameAt(7), 4), QByteArray("\xC1\xA6\xB0\xA5"));
    // One syllable fills two of the four bytes and the rest must be zero, or part of the old
    // courtesy name would remain. The length is passed because a plain string literal would end at
    // the first zero byte.
    QCOMPARE(after.mid(nameAt(7) + 10, 4), QByteArray("\xB0\xF8\0\0", 4));
    const QString given = demo::scenarioOfficerName(7).given;
    QCOMPARE(child<QLabel>(QStringLiteral("장수이름_라벨"))->text(),
             QStringLiteral("제갈") + given + QStringLiteral(" 공"));
    // The list row has to take the new name as well, in the same form as the label: family and
    // given name joined, then a blank and the courtesy name.
    QCOMPARE(child<QComboBox>(QStringLiteral("장수리스트_콤보"))->currentText(),
             QStringLiteral("제갈") + given + QStringLiteral(" 공"));
}

// Status, force, place and rank depend on one another. Moving a governor to another place makes
// him 일반, and removing a strategist from his force makes him 재야 without a rank.
void TstOfficerPanel::governorMovedAndStrategistWithoutForce() {
    // Officer 5 becomes a governor (v 0, s 2) of the first listed force with no rank shown.
    openPanel();
    chooseOfficer(5);
    choose(QStringLiteral("세력_콤보"), 0);
    choose(QStringLiteral("신분_콤보"), 2);
    QCOMPARE(child<QComboBox>(QStringLiteral("신분_콤보"))->currentText(), QStringLiteral("태수"));
    auto* rank = child<QComboBox>(QStringLiteral("직위_콤보"));
    choose(QStringLiteral("직위_콤보"), 9);
    // Takes the next of the first 50 places and wraps to 0, so the place really changes wherever
    // officer 5 is.
    choose(QStringLiteral("소재_콤보"),
           (child<QComboBox>(QStringLiteral("소재_콤보"))->currentIndex() + 1) % 50);
    QCOMPARE(child<QComboBox>(QStringLiteral("신분_콤보"))->currentText(), QStringLiteral("일반"));
    // The foot line says that the place changed the status too.
    QVERIFY2(child<QLabel>(QStringLiteral("저장알림_라벨"))
                 ->text()
                 .startsWith(QStringLiteral("소재를 바꾸어 신분이 태수에서 일반(으)로 바뀌었습니다.")),
             qPrintable(child<QLabel>(QStringLiteral("저장알림_라벨"))->text()));
    QCOMPARE(rank->currentText(), QStringLiteral("구품관"));
    QVERIFY(rank->isEnabled());

    // A strategist who leaves his force: 재야, rank "------" disabled; written as 68, v 1, s 3.
    choose(QStringLiteral("신분_콤보"), 3);
    QCOMPARE(child<QComboBox>(QStringLiteral("신분_콤보"))->currentText(), QStringLiteral("군사"));
    auto* force = child<QComboBox>(QStringLiteral("세력_콤보"));
    // The last row of this box is "no force".
    choose(QStringLiteral("세력_콤보"), force->count() - 1);
    QCOMPARE(child<QComboBox>(QStringLiteral("신분_콤보"))->currentText(), QStringLiteral("재야"));
    QCOMPARE(rank->currentText(), QStringLiteral("------"));
    QVERIFY(!rank->isEnabled());
    click(QStringLiteral("장수저장_버튼"));
    const QByteArray after = testutil::readAll(slotPath());
    QCOMPARE(quint8(after[officerAt(5)]), quint8(68));
    // v is the low two bits of byte 51 and s the top two bits of byte 50, so s 3 is stored as 0xC0
    // plus whatever the other six bits hold.
    QCOMPARE(quint8(after[officerAt(5) + 51]) & 0x03, 1);
    QCOMPARE(quint8(after[officerAt(5) + 50]) >> 6, 3);
}

void TstOfficerPanel::refusedSaves_data() {
    QTest::addColumn<QString>("reason");
    QTest::newRow("separator") << "separator";
    QTest::newRow("name outside the code page") << "name";
    QTest::newRow("negative number") << "negative";
    QTest::newRow("read-only save") << "readonly";
}

// Each row brings the panel into a state that cannot be saved, clicks save once, and expects
// exactly one message and an untouched file.
void TstOfficerPanel::refusedSaves() {
    QFETCH(QString, reason);
    openPanel();
    const QByteArray before = testutil::readAll(slotPath());
    if (reason == QStringLiteral("separator")) {
        // 658 is a separator in the officer list, not an officer.
        chooseOfficer(658);
    } else {
        chooseOfficer(5);
        if (reason == QStringLiteral("name")) {
            // A stored name with a byte the code page cannot decode, lengthened by a typed syllable.
            setBytes(nameAt(5) + 5, QByteArray("\xC9\x41\0\0", 4));
            // The panel loaded officer 5 before the patch, so leaving him and coming back makes it
            // read the new bytes. The syllable typed next is essential: an unchanged name would be
            // written back as stored and not refused.
            chooseOfficer(6);
            chooseOfficer(5);
            QVERIFY(testutil::clickInto(child(QStringLiteral("바꿀이름(2)"))));
            testutil::pressKey(Qt::Key_End);
            testutil::typeKeys(QStringLiteral("가"));
            QVERIFY(m_panel->isEditing());
        } else if (reason == QStringLiteral("negative")) {
            // QLineEdit does not run setText() through its validator, so the minus sign gets into
            // the box although typing it could be blocked.
            child<QLineEdit>(QStringLiteral("능력치(2)"))->setText(QStringLiteral("-5"));  // as pasted
            QCOMPARE(child<QLineEdit>(QStringLiteral("능력치(2)"))->text(), QStringLiteral("-5"));
        } else {
            QFile::setPermissions(slotPath(), QFile::ReadOwner);
            // Some users, such as root, can write in spite of the permissions, and then there is
            // no refusal to test. Opening with ReadWrite does not shorten the file.
            if (QFile(slotPath()).open(QIODevice::ReadWrite))
                QSKIP("permissions are not enforced for this user");
        }
    }
    // Taken after the patch of the name row, which changed the file since "before" was read. For
    // the other rows the two are the same.
    const QByteArray stored = testutil::readAll(slotPath());
    click(QStringLiteral("장수저장_버튼"));
    QCOMPARE(m_fixture.messages.size(), 1);
    if (reason == QStringLiteral("name"))  // the refusal names the box
        QVERIFY2(m_fixture.messages.first().startsWith(QStringLiteral("이름에 ")),
                 qPrintable(m_fixture.messages.first()));
    QCOMPARE(testutil::readAll(slotPath()), reason == QStringLiteral("name") ? stored : before);
}

void TstOfficerPanel::wholeRowTextAndEnterAsksOnce() {
    // Officer 5 edited; the whole text of officer 6's row typed into the find box and Enter: one question,
    // and 예 writes officer 5 only, then shows officer 6.
    openPanel();
    chooseOfficer(5);
    const QByteArray before = testutil::readAll(slotPath());
    typeInto(QStringLiteral("능력치(1)"), QStringLiteral("77"));
    auto* list = child<QComboBox>(QStringLiteral("장수리스트_콤보"));
    int row6 = -1;
    for (int r = 0; r < list->count(); ++r)
        if (m_fixture.window()->names().officerAtRow(r, 1) == 6) row6 = r;
    QVERIFY(row6 >= 0);
    // findText() compares whole texts here. If an earlier row had the same text, Enter would
    // rightly choose that officer and the test would prove nothing about officer 6.
    QCOMPARE(list->findText(list->itemText(row6)), row6);  // the text finds officer 6 first
    m_fixture.answer = SaveAnswer::Save;
    QVERIFY(testutil::clickInto(list));
    testutil::retype(list->itemText(row6));
    testutil::pressKey(Qt::Key_Return);
    // The typed text and the Enter key both lead to the same switch, yet the player may be asked
    // only once.
    QCOMPARE(m_fixture.questions, 1);
    QCOMPARE(m_panel->officerOnShow(), 6);
    const QByteArray after = testutil::readAll(slotPath());
    QCOMPARE(quint8(after[officerAt(5) + OfficerLayout::Abilities]), quint8(77));
    for (const auto& [first, last] : testutil::diffRanges(before, after))
        QVERIFY2((first >= officerAt(5) && last < officerAt(6)) ||
                     (first >= locationAt(5) && last < locationAt(6)) ||
                     (first >= nameAt(5) && last < nameAt(6)) ||
                     (first >= SlotLayout::ActiveOfficerOffset &&
                      last < SlotLayout::ActiveOfficerOffset + 2 * 824),
                 qPrintable(QStringLiteral("%1..%2").arg(first).arg(last)));
    QVERIFY(m_fixture.messages.isEmpty());
}

// Tries to leave in three ways and cancels each one. Rows are chosen without chooseOfficer(),
// which would fail because the officer does not change.
void TstOfficerPanel::cancelStaysWithTheEdits() {
    openPanel();
    chooseOfficer(5);
    const QByteArray before = testutil::readAll(slotPath());
    typeInto(QStringLiteral("출생"), QStringLiteral("180"));
    auto* list = child<QComboBox>(QStringLiteral("장수리스트_콤보"));
    const int row5 = list->currentIndex();
    m_fixture.answer = SaveAnswer::Cancel;
    // By a click in the list, then by the whole text of another row and Enter, then by 닫기.
    testutil::chooseRow(list, (row5 + 3) % list->count());
    // Row offsets 3 and 4 differ from the current row, and the remainder keeps them inside the
    // list when officer 5 stands near its end.
    QVERIFY(testutil::clickInto(list));
    testutil::retype(list->itemText((row5 + 4) % list->count()));
    testutil::pressKey(Qt::Key_Return);
    click(QStringLiteral("장수닫음_버튼"));
    QCOMPARE(m_fixture.questions, 3);
    QCOMPARE(m_panel->officerOnShow(), 5);
    QVERIFY(m_panel->isVisible());
    QVERIFY(m_panel->isEditing());
    QCOMPARE(child<QLineEdit>(QStringLiteral("출생"))->text(), QStringLiteral("180"));
    QCOMPARE(list->currentIndex(), row5);
    // The text typed into the list box must be gone again, not just the row put back, or the box
    // would name one officer while the panel shows another.
    QCOMPARE(list->currentText(), list->itemText(row5));
    QCOMPARE(testutil::readAll(slotPath()), before);
}

void TstOfficerPanel::refusedSaveOnLeavingStays_data() {
    QTest::addColumn<bool>("closing");
    QTest::newRow("another officer") << false;
    QTest::newRow("닫기") << true;
}

// Answering Save starts a save that is refused, and then the switch or the closing must not take
// place either. One question and one message are expected.
void TstOfficerPanel::refusedSaveOnLeavingStays() {
    QFETCH(bool, closing);
    openPanel();
    chooseOfficer(5);
    const QByteArray before = testutil::readAll(slotPath());
    // This value alone would be valid. It must stay on show with the refused one and must not
    // reach the file by itself.
    typeInto(QStringLiteral("능력치(2)"), QStringLiteral("66"));
    typeInto(QStringLiteral("출생"), QStringLiteral("50"));  // below 100: the save is refused
    m_fixture.answer = SaveAnswer::Save;
    if (closing) {
        click(QStringLiteral("장수닫음_버튼"));
    } else {
        auto* list = child<QComboBox>(QStringLiteral("장수리스트_콤보"));
        testutil::chooseRow(list, (list->currentIndex() + 1) % list->count());
    }
    QCOMPARE(m_fixture.questions, 1);
    QCOMPARE(m_fixture.messages.size(), 1);
    QVERIFY(m_panel->isVisible());
    QCOMPARE(m_panel->officerOnShow(), 5);
    QVERIFY(m_panel->isEditing());
    QCOMPARE(child<QLineEdit>(QStringLiteral("능력치(2)"))->text(), QStringLiteral("66"));
    QCOMPARE(child<QLineEdit>(QStringLiteral("출생"))->text(), QStringLiteral("50"));
    QCOMPARE(testutil::readAll(slotPath()), before);
}

// The comparison covers the first 36 bytes of the name record, so the name parts and the bytes
// between them have to survive a save that changes only an ability.
void TstOfficerPanel::undecodableNameKeptAfterAbilityChange() {
    // The pair C9 41 is no character of code page 949: the name is shown as well as it decodes and written
    // back as stored, because only 무력 changed.
    setBytes(nameAt(5), QByteArray("\xC1\xB6\xC9\x41", 4));
    // Ten bytes: three byte pairs, a zero and three blanks. The explicit length carries the bytes
    // after the zero into the array, and the save must keep those too.
    setBytes(nameAt(5) + OfficerNameLayout::FullName, QByteArray("\xC1\xB6\xC9\x41\xC1\xB6\0   ", 10));
    const QByteArray before = testutil::readAll(slotPath());
    openPanel();
    chooseOfficer(5);
    typeInto(QStringLiteral("능력치(1)"), QStringLiteral("81"));
    click(QStringLiteral("장수저장_버튼"));
    QVERIFY2(m_fixture.messages.isEmpty(), qPrintable(m_fixture.messages.join('\n')));
    const QByteArray after = testutil::readAll(slotPath());
    QCOMPARE(quint8(after[officerAt(5) + OfficerLayout::Abilities]), quint8(81));
    QCOMPARE(after.mid(nameAt(5), 36), before.mid(nameAt(5), 36));
    QVERIFY(child<QLabel>(QStringLiteral("저장알림_라벨"))
                ->text()
                .startsWith(QStringLiteral("저장했습니다: svd_00.sav ")));
}

// The blank stays in the box while the player edits. The save drops it, and the box then shows the
// name as stored.
void TstOfficerPanel::spacedNameIsStoredWithoutSpaces() {
    openPanel();
    chooseOfficer(7);
    typeInto(QStringLiteral("바꿀이름(3)"), QStringLiteral("자 룡"));
    QCOMPARE(child<QLineEdit>(QStringLiteral("바꿀이름(3)"))->text(), QStringLiteral("자 룡"));
    click(QStringLiteral("장수저장_버튼"));
    QVERIFY(m_fixture.messages.isEmpty());
    const QByteArray after = testutil::readAll(slotPath());
    QCOMPARE(after.mid(nameAt(7) + 10, 4), QByteArray("\xC0\xDA\xB7\xE6"));
    QCOMPARE(child<QLineEdit>(QStringLiteral("바꿀이름(3)"))->text(), QStringLiteral("자룡"));
}

// Switching to an officer whose records can no longer be read must leave officer 5 and his list
// row in place, give one message and write nothing.
void TstOfficerPanel::shortenedSlotKeepsOfficerOnShow() {
    openPanel();
    chooseOfficer(5);
    // The file loses its name records while the panel is open (another program cut it short).
    const QByteArray cut = testutil::readAll(slotPath()).left(SlotLayout::NameOffset + 60 * 100);
    // The cut keeps name records 0 to 99, so officer 5 is still complete while officers from 100
    // on have no name.
    QVERIFY(testutil::writeAll(slotPath(), cut));
    auto* list = child<QComboBox>(QStringLiteral("장수리스트_콤보"));
    choose(QStringLiteral("장수리스트_콤보"), list->count() - 1);
    QCOMPARE(m_fixture.messages.size(), 1);
    QCOMPARE(m_panel->officerOnShow(), 5);
    QCOMPARE(child<QLineEdit>(QStringLiteral("장수번호"))->text(), QStringLiteral("5"));
    // The list was already on the last row when the load failed, so it has to be set back. The
    // single message shows that setting it back does not raise another.
    QCOMPARE(m_fixture.window()->names().officerAtRow(list->currentIndex(), 1), 5);
    QCOMPARE(testutil::readAll(slotPath()), cut);
}

// Both files are patched before the panel opens. An owner entry is 4 bytes with the officer number
// in the first two, and an item record in the scenario file is 21 bytes.
void TstOfficerPanel::itemDisplay() {
    // Items 0..2 held by no officer in three ways; item 3 a seal of power 5 granting 용맹; item 4 a map.
    QByteArray owners(6, '\0');
    qToLittleEndian<qint16>(1720, owners.data());
    qToLittleEndian<qint16>(-1, owners.data() + 4);
    // Item 0 gets 1720, item 1 gets -1 and item 2, further down, gets 900. None of these is an
    // officer number from 0 to 823, so all three must show 상인.
    setBytes(SlotLayout::ItemOwnerOffset, owners.left(2));
    setBytes(SlotLayout::ItemOwnerOffset + 4, owners.mid(4, 2));
    qToLittleEndian<qint16>(900, owners.data());
    setBytes(SlotLayout::ItemOwnerOffset + 8, owners.left(2));
    QByteArray scenario = testutil::readAll(m_fixture.filePath(QStringLiteral("D_sce.t8")));
    const qint64 item3 = ScenarioLayout::ItemOffset + 21 * 3, item4 = ScenarioLayout::ItemOffset + 21 * 4;
    // Byte 14 is the kind, byte 17 the power and byte 18 the specialty granted. 9 makes item 3 a
    // seal and 2 makes item 4 a map; specialty 0 is a real one, while 255 stands for none.
    scenario[item3 + 14] = 9;
    scenario[item3 + 17] = 5;
    scenario[item3 + 18] = 0;
    scenario[item4 + 14] = 2;
    scenario[item4 + 18] = char(255);
    QVERIFY(testutil::writeAll(m_fixture.filePath(QStringLiteral("D_sce.t8")), scenario));

    openPanel();
    testutil::clickTab(child<QTabWidget>(QStringLiteral("장수변경_탭")), 4);
    for (int i = 0; i < 3; ++i) {
        choose(QStringLiteral("아이템리스트_콤보"), i);
        QCOMPARE(child<QLabel>(QStringLiteral("소유장수"))->text(), QStringLiteral("상인"));
    }
    choose(QStringLiteral("아이템리스트_콤보"), 3);
    QCOMPARE(child<QLabel>(QStringLiteral("아이템종류"))->text(), QStringLiteral("옥새"));
    QCOMPARE(child<QLabel>(QStringLiteral("파워"))->text(), QStringLiteral("매력 10 · 힘 5"));
    // Specialty code 0 uses the picture pair numbered 19, so code and widget number differ.
    QCOMPARE(child<PictureButton>(QStringLiteral("특기"))->picture().cacheKey(),
             child<ToggleStore>(QStringLiteral("특기_켬끔(19)"))->on().cacheKey());
    QCOMPARE(testutil::shownPicture(child(QStringLiteral("이미지_사진(4)")), QSize(120, 120)),
             previewPicture());
    choose(QStringLiteral("아이템리스트_콤보"), 4);
    QCOMPARE(child<QLabel>(QStringLiteral("파워"))->text(), QString());
    // With specialty 255 the picture must be cleared, or the one of item 3 would remain on show.
    QVERIFY(child<PictureButton>(QStringLiteral("특기"))->picture().isNull());
}

// A buy is pending until the officer is saved. 아이템복구_버튼 drops all pending buys, not just the last,
// and goes back to item 0.
void TstOfficerPanel::buyingAndRestoringItems() {
    openPanel();
    chooseOfficer(12);
    const QByteArray before = testutil::readAll(slotPath());
    // Two buys undone by restore: the save writes the owners exactly as read.
    choose(QStringLiteral("아이템리스트_콤보"), 7);
    click(QStringLiteral("아이템구입"));
    // The owner on show changes with the click, before anything is written.
    QCOMPARE(child<QLabel>(QStringLiteral("소유장수"))->text(),
             m_fixture.window()->names().officerName(12, 1));
    choose(QStringLiteral("아이템리스트_콤보"), 9);
    click(QStringLiteral("아이템구입"));
    click(QStringLiteral("아이템복구_버튼"));
    QCOMPARE(child<QComboBox>(QStringLiteral("아이템리스트_콤보"))->currentIndex(), 0);
    click(QStringLiteral("장수저장_버튼"));
    QByteArray after = testutil::readAll(slotPath());
    // Covers the owner entries of all 255 items, 4 bytes each, so an entry changed by the undone
    // buys would be found.
    QCOMPARE(after.mid(SlotLayout::ItemOwnerOffset, 4 * 255),
             before.mid(SlotLayout::ItemOwnerOffset, 4 * 255));

    // A buy for officer 12 writes 12, 0 and leaves bytes 2..3 of the entry alone.
    choose(QStringLiteral("아이템리스트_콤보"), 7);
    click(QStringLiteral("아이템구입"));
    QVERIFY(m_panel->isEditing());
    click(QStringLiteral("장수저장_버튼"));
    after = testutil::readAll(slotPath());
    const qint64 entry = SlotLayout::ItemOwnerOffset + 4 * 7;
    // Officer 12 in little-endian order is 0C 00; the zero byte makes the explicit length
    // necessary.
    QCOMPARE(after.mid(entry, 2), QByteArray("\x0C\x00", 2));
    QCOMPARE(after.mid(entry + 2, 2), before.mid(entry + 2, 2));
    // Offsets count from the start of the owner table: only bytes 28 and 29 may differ.
    QVERIFY(testutil::changedOnlyInside(before.mid(SlotLayout::ItemOwnerOffset, 4 * 255),
                                        after.mid(SlotLayout::ItemOwnerOffset, 4 * 255), 4 * 7, 2));
}

// The 보물 tab lists the items the officer on show holds: the file's owners, then each buy and restore;
// a click on a row shows that item.
void TstOfficerPanel::ownedItemsListed() {
    // Officer 12 holds items 3 and 40 in the file; item 7 belongs to somebody else.
    setBytes(SlotLayout::ItemOwnerOffset + 4 * 3, QByteArray("\x0C\x00", 2));
    setBytes(SlotLayout::ItemOwnerOffset + 4 * 40, QByteArray("\x0C\x00", 2));
    // Item 7 starts with another owner, so the buy below takes it from him rather than from the
    // merchant.
    setBytes(SlotLayout::ItemOwnerOffset + 4 * 7, QByteArray("\x05\x00", 2));
    openPanel();
    chooseOfficer(12);
    testutil::clickTab(child<QTabWidget>(QStringLiteral("장수변경_탭")), 4);
    auto* items = child<QComboBox>(QStringLiteral("아이템리스트_콤보"));
    auto* owned = child<QListWidget>(QStringLiteral("가진보물_리스트박스"));
    // Reads the list box at each call, so the same lambda serves before and after every step.
    const auto rows = [owned] {
        QStringList texts;
        for (int r = 0; r < owned->count(); ++r) texts << owned->item(r)->text();
        return texts;
    };
    QCOMPARE(rows(), (QStringList{items->itemText(3), items->itemText(40)}));
    choose(QStringLiteral("아이템리스트_콤보"), 7);
    click(QStringLiteral("아이템구입"));
    // Rows keep the order of the item numbers: the newly bought item 7 goes between 3 and 40, not
    // to the end.
    QCOMPARE(rows(), (QStringList{items->itemText(3), items->itemText(7), items->itemText(40)}));
    // A click on a row shows its item.
    QTest::mouseClick(owned->viewport(), Qt::LeftButton, {}, owned->visualItemRect(owned->item(2)).center());
    // After the buy, row 2 holds item 40. The item list has to jump there from item 7.
    QCOMPARE(items->currentIndex(), 40);
    QCOMPARE(child<QLabel>(QStringLiteral("소유장수"))->text(),
             m_fixture.window()->names().officerName(12, 1));
    click(QStringLiteral("아이템복구_버튼"));
    QCOMPARE(rows(), (QStringList{items->itemText(3), items->itemText(40)}));
    // Another officer shows his own items; one without any shows "없음", which is no item.
    chooseOfficer(7);
    QCOMPARE(rows(), QStringList{QStringLiteral("없음")});
    // Without flags the row cannot be selected, so it cannot be taken for an item.
    QCOMPARE(owned->item(0)->flags(), Qt::NoItemFlags);
}

void TstOfficerPanel::itemListFollowsTheFile_data() {
    QTest::addColumn<QString>("change");
    QTest::newRow("another program") << "other";
    QTest::newRow("the editor's own save") << "save";
    QTest::newRow("a restore of the table") << "restore";
}

// The officer switch reads the item table afresh: after any change of the scenario file, the next officer
// shows the items as the file holds them, the item list and the picture on show alike.
void TstOfficerPanel::itemListFollowsTheFile() {
    // "other" writes the file directly, while "save" and "restore" go through writeItemRecord(),
    // which leaves the backup the restore needs.
    QFETCH(QString, change);
    const QString scenario = m_fixture.filePath(QStringLiteral("D_sce.t8"));
    const QByteArray original = testutil::readAll(scenario);
    openPanel();
    testutil::clickTab(child<QTabWidget>(QStringLiteral("장수변경_탭")), 4);
    chooseOfficer(5);
    auto* items = child<QComboBox>(QStringLiteral("아이템리스트_콤보"));
    const QString firstName = items->itemText(0);
    const QImage firstPicture =
        testutil::shownPicture(child(QStringLiteral("이미지_사진(4)")), QSize(120, 120));

    // Item 0 renamed, with the picture of item 1.
    QString error;
    std::vector<ItemRecord> table;
    QVERIFY2(readItemTable(m_fixture.path(), &table, &error), qPrintable(error));
    ItemRecord renamed = table[0];
    QVERIFY(renamed.setName(QStringLiteral("새보물"), &error));
    // Borrowing the picture of item 1 gives a valid number that the store can draw. The check
    // below makes sure the two pictures differ in number, or the change could not be seen.
    renamed.bytes[ItemLayout::ItemPicture] = table[1].bytes[ItemLayout::ItemPicture];
    QVERIFY(renamed.picture() != table[0].picture());
    if (change == QLatin1String("other")) {
        QByteArray bytes = original;
        // Item 0 is the first record, and replacing it with one of equal length leaves the rest of
        // the table where it was.
        bytes.replace(ItemLayout::Base, ItemLayout::Size, renamed.bytes);
        QVERIFY(testutil::writeAll(scenario, bytes));
    } else {
        QVERIFY2(writeItemRecord(m_fixture.path(), renamed, &error), qPrintable(error));
    }
    chooseOfficer(7);
    QCOMPARE(items->itemText(0), QStringLiteral("새보물"));
    // The picture of item 1 as the store holds it.
    QImage stored;
    // Draws the expected picture straight from the store, so a panel still showing an outdated
    // preview would not match.
    QVERIFY(m_fixture.window()->pictures().renderImage(PictureTypes::ItemPicture, renamed.picture(),
                                                       renamed.picture(), &stored, &error));
    QCOMPARE(testutil::shownPicture(child(QStringLiteral("이미지_사진(4)")), QSize(120, 120)),
             stored.convertToFormat(QImage::Format_RGB32));
    QVERIFY(stored.convertToFormat(QImage::Format_RGB32) != firstPicture);

    if (change == QLatin1String("restore")) {
        // The save's backup holds the table as it was: restored, the next officer shows the old item.
        const QList<backup::BackupEntry> entries = backup::listBackups(m_fixture.path());
        // The name is compared without regard to case, so a backup listed under a different
        // spelling such as D_SCE.T8 is found too.
        const auto copy = std::find_if(entries.begin(), entries.end(), [](const backup::BackupEntry& e) {
            return e.fileName.compare(QStringLiteral("D_sce.t8"), Qt::CaseInsensitive) == 0;
        });
        QVERIFY(copy != entries.end());
        QVERIFY2(backup::restoreBackup(m_fixture.path(), *copy, &error), qPrintable(error));
        QCOMPARE(testutil::readAll(scenario), original);
        // The restored file reaches the screen only with the next officer switch, the same way as
        // the change before it.
        chooseOfficer(5);
        QCOMPARE(items->itemText(0), firstName);
        QCOMPARE(testutil::shownPicture(child(QStringLiteral("이미지_사진(4)")), QSize(120, 120)),
                 firstPicture);
    }
}

// Boxes that only show a value take no Tab stop and look read-only; the face-step buttons stand in one row
// in the order the graphics panel uses.
void TstOfficerPanel::readOnlyBoxesAndFaceStepRow() {
    openPanel();
    for (const QString& name : {QStringLiteral("장수번호"), QStringLiteral("십육진수"),
                                QStringLiteral("몰라1"), QStringLiteral("몰라2"), QStringLiteral("몰라3")}) {
        auto* box = child<QLineEdit>(name);
        QVERIFY2(box->isReadOnly(), qPrintable(name));
        QCOMPARE(box->focusPolicy(), Qt::NoFocus);
        // "Looks read-only" means a darker background than an editable box has.
        QVERIFY(box->palette().color(QPalette::Base).lightness() <
                child<QLineEdit>(QStringLiteral("충성_값"))->palette().color(QPalette::Base).lightness());
    }
    // Starts below 0 so that a first button at the very left edge passes; after that each button
    // must lie strictly further right.
    int x = -1;
    const int y = child(QStringLiteral("얼굴이동(4)"))->y();
    for (int k : {4, 3, 2, 1, 5, 6, 7, 8}) {
        QWidget* button = child(QStringLiteral("얼굴이동(%1)").arg(k));
        QCOMPARE(button->y(), y);
        QVERIFY(button->x() > x);
        x = button->x();
    }
}

void TstOfficerPanel::facesShownWithinOneSecond() {
    // The preview file is rewritten for every face; each face stepped to is the one on screen, however
    // quickly the player steps.
    openPanel();
    chooseOfficer(5);
    QImage before = shownFace();
    for (int i = 0; i < 4; ++i) {
        click(QStringLiteral("얼굴이동(5)"));
        // Nothing waits between the steps. A picture kept from the previous face would fail one of
        // the two checks below: it would differ from the preview file or equal the face before.
        const QImage shown = shownFace();
        QCOMPARE(shown, previewPicture());
        QVERIFY(shown != before);
        before = shown;
    }
}

void TstOfficerPanel::itemPicturesShownWithinOneSecond() {
    openPanel();
    testutil::clickTab(child<QTabWidget>(QStringLiteral("장수변경_탭")), 4);
    // Starts as a null image, so the first item has no predecessor to differ from; the comparison
    // means something from the second item on.
    QImage before;
    for (int item = 0; item < 4; ++item) {
        choose(QStringLiteral("아이템리스트_콤보"), item);
        const QImage shown = testutil::shownPicture(child(QStringLiteral("이미지_사진(4)")), QSize(120, 120));
        QCOMPARE(shown, previewPicture());
        QVERIFY(shown != before);
        before = shown;
    }
}

// Both events are sent synchronously, so the local mime data outlives them. The drop is sent only
// if the drag enter was accepted. As in typeInto(), a failure here ends the helper but not the
// test.
void TstOfficerPanel::dropFile(QWidget* target, const QString& path) {
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(target->rect().center(), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(target->rect().center()), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(target, &drop);
    QVERIFY(drop.isAccepted());
}

namespace {
// A picture no demo face looks like: diagonal stripes in strong colours.
QImage stripes(QSize size) {
    // A new QImage has undefined contents, so every pixel is set. Bands are 6 diagonals wide: x +
    // y from 0 to 5 gives blue, 6 to 11 red, then blue again.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, ((x + y) / 6) % 2 ? qRgb(220, 40, 30) : qRgb(30, 60, 200));
    return image;
}
}  // namespace

// "yes" is the reply to the question, should one come. The broken file has it set to true, so a
// question asked by mistake would be answered with consent.
void TstOfficerPanel::imageDroppedOnTheFace_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<bool>("yes");
    QTest::newRow("PNG, 예 stores it") << "face.png" << true << true;
    QTest::newRow("JPEG in capitals, 예 stores it") << "FACE.JPEG" << true << true;
    QTest::newRow("BMP, 아니오 writes nothing") << "face.Bmp" << true << false;
    QTest::newRow("not an image: refused without a question") << "broken.gif" << false << true;
}

// An image dropped on the face goes into the picture store as that face, after its own question; the save
// the panel edits is never written, and the officer's pending edits stay pending and on show.
void TstOfficerPanel::imageDroppedOnTheFace() {
    QFETCH(QString, file);
    QFETCH(bool, readable);
    QFETCH(bool, yes);
    // Has to come before the panel is opened and the store is read for comparison.
    QVERIFY(m_fixture.ownPictureStore());
    QTemporaryDir images;
    const QString path = images.filePath(file);
    if (readable)
        QVERIFY(stripes({50, 70}).save(path, QFileInfo(file).suffix().toUpper().toLatin1()));
    else
        QVERIFY(testutil::writeAll(path, QByteArray("GIF89a but nothing after it")));
    openPanel();
    chooseOfficer(5);
    // Makes a pending edit before the drop. Typing writes nothing, so the slot read next is still
    // the file as loaded.
    typeInto(QStringLiteral("능력치(1)"), QStringLiteral("77"));
    const QByteArray slotBefore = testutil::readAll(slotPath());
    const QByteArray storeBefore = testutil::readAll(storePath());
    const QImage faceBefore = shownFace();
    const int face = m_panel->faceNumber();

    QStringList asked;
    // The hook holds references to local variables. It is taken away right after the drop, and a
    // failed check inside dropFile() cannot skip that, because it returns from the helper only.
    setQuestionHook([&](const QString& text) {
        asked << text;
        return yes;
    });
    dropFile(child(QStringLiteral("이미지_사진(3)")), path);
    setQuestionHook({});

    // Checked for all rows: even an accepted picture goes to the store alone, never to the save
    // slot.
    QCOMPARE(testutil::readAll(slotPath()), slotBefore);
    const QByteArray storeAfter = testutil::readAll(storePath());
    auto* footer = child<QLabel>(QStringLiteral("저장알림_라벨"));
    if (!readable) {
        QVERIFY(asked.isEmpty());
        QCOMPARE(m_fixture.messages.size(), 1);
        QVERIFY2(m_fixture.messages.first().contains(QStringLiteral("얼굴을 바꾸지 못했습니다")),
                 qPrintable(m_fixture.messages.first()));
    } else {
        QCOMPARE(asked, QStringList{QStringLiteral("얼굴 %1번을 이 그림으로 바꿀까요?\n"
                                                   "그림 파일 G_MAINDY.T8에 바로 저장합니다.")
                                        .arg(face)});
        QVERIFY2(m_fixture.messages.isEmpty(), qPrintable(m_fixture.messages.join('\n')));
    }
    if (readable && yes) {
        const qint64 at = PictureLayout::SmallFaceOffset + PictureLayout::SmallFaceSize * face;
        QVERIFY(storeAfter != storeBefore);
        // Exactly one face record may change. Its place follows from the number of the face on
        // show, so a picture stored under a neighbouring number is caught.
        QVERIFY(testutil::changedOnlyInside(storeBefore, storeAfter, at, PictureLayout::SmallFaceSize));
        QVERIFY(footer->text().contains(QStringLiteral("G_MAINDY.T8")));
        QVERIFY(shownFace() != faceBefore);
        QCOMPARE(shownFace(), previewPicture());  // the new face, as the store now holds it
    } else {
        QCOMPARE(storeAfter, storeBefore);
        QVERIFY(!footer->text().contains(QStringLiteral("G_MAINDY.T8")));
        QCOMPARE(shownFace(), faceBefore);
    }
    // The officer's own edit is still on show and still asks before he is left.
    QCOMPARE(m_panel->officerOnShow(), 5);
    // Replacing the picture keeps the officer's face number; only what is stored under that number
    // is new.
    QCOMPARE(m_panel->faceNumber(), face);
    QVERIFY(m_panel->isEditing());
    QCOMPARE(child<QLineEdit>(QStringLiteral("능력치(1)"))->text(), QStringLiteral("77"));
}

// The face a drop stores holds exactly the bytes the graphics panel stores for the same image file.
void TstOfficerPanel::droppedFaceIsStoredAsTheGraphicsPanelStoresIt() {
    QTemporaryDir images;
    const QString path = images.filePath(QStringLiteral("face.png"));
    QVERIFY(stripes({48, 60}).save(path, "PNG"));
    // Reads the store again at each call, because the file changes between the calls.
    const auto faceBytes = [this](int face) {
        return testutil::readAll(storePath())
            .mid(PictureLayout::SmallFaceOffset + PictureLayout::SmallFaceSize * face,
                 PictureLayout::SmallFaceSize);
    };

    QVERIFY(m_fixture.ownPictureStore());
    openPanel();
    chooseOfficer(5);
    const int face = m_panel->faceNumber();
    const QByteArray storedBefore = faceBytes(face);
    setQuestionHook([](const QString&) { return true; });
    dropFile(child(QStringLiteral("이미지_사진(3)")), path);
    setQuestionHook({});
    const QByteArray byDrop = faceBytes(face);
    // Without this, two ways of storing nothing at all would also agree at the end.
    QVERIFY(byDrop != storedBefore);
    // Closes the officer panel with its work done, so the graphics panel starts on its own and not
    // on the store the drop has changed.
    cleanup();

    // The graphics panel on a fresh copy: the face by its number, the file dropped, 미리보기, 저장.
    m_fixture.openWindow();
    // The copy is new, so this is needed a second time.
    QVERIFY(m_fixture.ownPictureStore());
    m_fixture.clickButton(QStringLiteral("세력버튼"));
    QVERIFY(testutil::clickInto(child(QStringLiteral("그래픽_얼굴번호"))));
    // The old number is selected and deleted first, or the typed digits would be added to it.
    // Return then chooses the face.
    testutil::pressKey(Qt::Key_A, Qt::ControlModifier);
    testutil::pressKey(Qt::Key_Delete);
    testutil::typeKeys(QString::number(face));
    testutil::pressKey(Qt::Key_Return);
    dropFile(child(QStringLiteral("이미지_사진(2)")), path);
    // The drop alone stores nothing in this panel: the picture is previewed first and written by
    // the save button on the next line.
    click(QStringLiteral("BMP가져오기(1)"));
    click(QStringLiteral("그래픽저장_버튼"));
    QVERIFY2(m_fixture.messages.isEmpty(), qPrintable(m_fixture.messages.join('\n')));
    QCOMPARE(faceBytes(face), byDrop);
}

// The macro supplies main(). Because the class is declared in a .cpp file, its moc output has to
// be included after it.
QTEST_MAIN(TstOfficerPanel)
#include "tst_officer_panel.moc"
