// The city panel and the map, used as a player uses them: a city chosen on the map, in the list or by its
// name, values typed and saved, the support raised and restored, and the officer panel picking a force or a
// location on the same map. Saves are compared byte by byte with the file before: only the city's record and
// the 8 x 188 support bytes may change.
#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QtEndian>

#include "app/main_window.h"
#include "city/city_editor.h"
#include "city/city_map.h"
#include "city/city_map_widget.h"
#include "city/city_panel.h"
#include "common/panel_fixture.h"
#include "common/test_util.h"
#include "common/widget_util.h"
#include "gamefiles/force_rulers.h"
#include "gamefiles/sections.h"
#include "officer/officer_panel.h"
#include "tools/demo_folder.h"

using namespace app;
using namespace city;
using namespace gamefiles;
using namespace officer;
using namespace widgets;

namespace RulerLayout = forcerulers::RulerLayout;

class TstCityPanel : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void preparationWhenASaveIsOpened();
    void cityChosenByMapListAndName();
    void mapColoursMarkersAndHover();
    void citySaveChangesOnlyItsRecordAndSupport();
    void raisedSupportThenCity7Saved();
    void limits_data();
    void limits();
    void negativeNumberRefused();
    void whichEditsAskOnSwitching_data();
    void whichEditsAskOnSwitching();
    void findByWholeNameAsksOnce_data();
    void findByWholeNameAsksOnce();
    void closeAsksAfterTyping();
    void refusedSaveOrUnreadableCityKeepsCityOnShow();
    void forcesNamedByTheirRulers();
    void namePlateFollowsTheCity();
    void clickIntoCityBoxSelectsName();
    void pickerForceAndPlace();
    void pickerCancelledAndForceNotListed();

private:
    template <typename T = QWidget>
    T* child(const QString& name) const {
        return testutil::namedChild<T>(m_demo.window(), name);
    }
    void click(const QString& name) { testutil::clickNamed(m_demo.window(), name); }
    void typeInto(const QString& name, const QString& text) {
        QVERIFY(testutil::clickInto(child(name)));
        testutil::retype(text);
    }
    CityButton* cityButton(int item) const {
        return child<CityButton>(QStringLiteral("도시버튼(%1)").arg(item));
    }
    void clickCity(int c) { QTest::mouseClick(cityButton(c), Qt::LeftButton); }
    QString slotPath() const { return m_demo.filePath(QStringLiteral("svd_00.sav")); }
    void setBytes(qint64 offset, const QByteArray& bytes) {
        QByteArray file = testutil::readAll(slotPath());
        file.replace(offset, bytes.size(), bytes);
        QVERIFY(testutil::writeAll(slotPath(), file));
    }
    void openSave();
    void openPanel();
    ForceList forces() const {
        ForceList list;
        QString error;
        if (!readForceList(slotPath(), &list, &error)) qFatal("%s", qPrintable(error));
        return list;
    }
    CityRecord recordOf(const QByteArray& file, int c) const {
        CityRecord r;
        r.bytes = file.mid(cityOffset(c), CityLayout::Size);
        return r;
    }
    // The first city (from city 2 on) whose force entry satisfies the test.
    template <typename Test>
    int cityWhere(Test test) const {
        const QByteArray file = testutil::readAll(slotPath());
        for (int c = 2; c <= kCityCount; ++c)
            if (test(int(quint8(file[cityOffset(c)])))) return c;
        qFatal("no such city in the demo save");
        return 0;
    }
    // Only the record of city c and the support tables may differ between the two files.
    static void verifyOnlyCityAndSupport(const QByteArray& before, const QByteArray& after, int c);

    testutil::PanelFixture m_demo;
    CityPanel* m_panel = nullptr;
};

void TstCityPanel::initTestCase() {
    QString error;
    QVERIFY2(m_demo.writeMaster({1}, &error), qPrintable(error));
}

void TstCityPanel::init() {
    QVERIFY(m_demo.freshCopy());
}

void TstCityPanel::cleanup() {
    m_demo.closeWindow();
    m_panel = nullptr;
}

void TstCityPanel::openSave() {
    // The tests prepare the copy before the window opens on it.
    m_demo.openWindow(testutil::FolderCopy::Current);
    m_demo.openSlot(1);
    m_panel = m_demo.window()->findChild<CityPanel*>();
    QVERIFY(m_panel);
}

void TstCityPanel::openPanel() {
    openSave();
    click(QStringLiteral("도시편집버튼"));
    QVERIFY(child(QStringLiteral("도시상자_바탕"))->isVisible());
    QVERIFY(child(QStringLiteral("지도상자_바탕"))->isVisible());
    QVERIFY(!child(QStringLiteral("도시지도_취소"))->isVisible());
    QVERIFY(m_demo.messages.isEmpty());
}

void TstCityPanel::verifyOnlyCityAndSupport(const QByteArray& before, const QByteArray& after, int c) {
    QCOMPARE(after.size(), before.size());
    for (const auto& range : testutil::diffRanges(before, after)) {
        for (qint64 at = range.first; at <= range.second; ++at) {
            const bool inCity = at >= cityOffset(c) && at < cityOffset(c) + CityLayout::Size;
            bool inSupport = false;
            for (int p = 0; p < kSupportPlayers; ++p)
                inSupport = inSupport || (at >= supportOffset(p) && at < supportOffset(p) + kSupportSize);
            QVERIFY2(inCity || inSupport, qPrintable(QString::number(at)));
        }
    }
}

void TstCityPanel::preparationWhenASaveIsOpened() {
    // Opening the save prepares the panel before it is ever shown.
    openSave();
    QVERIFY(m_demo.messages.isEmpty());
    QVERIFY(m_panel->editor().isPrepared());
    auto* list = child<QComboBox>(QStringLiteral("도시이름_콤보"));
    QCOMPARE(list->count(), kCityCount);
    for (int c = 1; c <= kCityCount; ++c) {
        // The stored field's padding spaces are not shown; the tool tip names the city's force too.
        QCOMPARE(list->itemText(c - 1), demo::cityName(c));
        QVERIFY2(cityButton(c)->toolTip().startsWith(demo::cityName(c) + QStringLiteral(" · ")),
                 qPrintable(cityButton(c)->toolTip()));
    }
    QCOMPARE(list->currentIndex(), 0);
    QCOMPARE(m_panel->editor().currentCity(), 1);
    QCOMPARE(child<QPushButton>(QStringLiteral("민심_버튼"))->text(), QStringLiteral("민심최고"));
    auto* force = child<QComboBox>(QStringLiteral("세력번호_콤보"));
    QStringList rows;
    for (int r = 0; r < force->count(); ++r) rows << force->itemText(r);
    QCOMPARE(rows.size(), forces().rowCount());
    QCOMPARE(rows.last(), QStringLiteral("중립"));
    // Each force by its code and ruler, in the order of the codes.
    for (int r = 0; r + 1 < rows.size(); ++r) {
        const int code = forces().rowCodes[r];
        QVERIFY2(rows[r].startsWith(QStringLiteral("%1 · ").arg(code)), qPrintable(rows[r]));
        if (r > 0) QVERIFY(forces().rowCodes[r - 1] < code);
    }

    // A changed tab and support caption are reset when a save is opened again.
    click(QStringLiteral("도시편집버튼"));
    testutil::clickTab(child<QTabWidget>(QStringLiteral("도시변경_탭")), 1);
    click(QStringLiteral("민심_버튼"));
    QCOMPARE(child<QPushButton>(QStringLiteral("민심_버튼"))->text(), QStringLiteral("민심복구"));
    clickCity(9);
    click(QStringLiteral("도시닫음_버튼"));
    QVERIFY(!child(QStringLiteral("도시상자_바탕"))->isVisible());
    QVERIFY(!child(QStringLiteral("지도상자_바탕"))->isVisible());
    click(QStringLiteral("도시편집버튼"));
    QCOMPARE(m_panel->editor().currentCity(), 9);  // the panel shows the city it was left on
    click(QStringLiteral("도시닫음_버튼"));
    click(QStringLiteral("열기버튼"));
    click(QStringLiteral("오픈(1)"));
    click(QStringLiteral("도시편집버튼"));
    QCOMPARE(m_panel->editor().currentCity(), 1);
    QCOMPARE(child<QTabWidget>(QStringLiteral("도시변경_탭"))->currentIndex(), 0);
    QCOMPARE(child<QPushButton>(QStringLiteral("민심_버튼"))->text(), QStringLiteral("민심최고"));
    QVERIFY(m_demo.messages.isEmpty());
}

void TstCityPanel::cityChosenByMapListAndName() {
    openPanel();
    QSignalSpy selected(m_panel, &CityPanel::citySelected);
    auto* list = child<QComboBox>(QStringLiteral("도시이름_콤보"));
    const QByteArray file = testutil::readAll(slotPath());
    const auto verifyShown = [&](int c) {
        QCOMPARE(m_panel->editor().currentCity(), c);
        QCOMPARE(list->currentIndex(), c - 1);
        const CityValues shown = cityValues(recordOf(file, c), forces());
        QCOMPARE(child<QLineEdit>(QStringLiteral("금"))->text(), shown.texts[CityField::Gold]);
        QCOMPARE(child<QLineEdit>(QStringLiteral("도시인구"))->text(), shown.texts[CityField::Population]);
        QCOMPARE(child<QLineEdit>(QStringLiteral("내정(5)"))->text(), shown.texts[CityField::Development5]);
        QCOMPARE(child<QComboBox>(QStringLiteral("세력번호_콤보"))->currentIndex(), shown.forceRow);
    };

    clickCity(7);
    verifyShown(7);
    QCOMPARE(selected.count(), 1);  // one selection per click

    testutil::chooseRow(list, 17);
    verifyShown(18);
    QCOMPARE(selected.count(), 2);

    // Part of a name and Enter: the first city in city order whose name holds it.
    const QString name = demo::cityName(25);
    QVERIFY(testutil::clickInto(list));
    testutil::retype(name.right(name.size() > 1 ? name.size() - 1 : 1));
    testutil::pressKey(Qt::Key_Return);
    const int expected =
        *findCityByName(m_panel->editor().cityRows(), name.right(name.size() > 1 ? name.size() - 1 : 1));
    verifyShown(expected);
    QCOMPARE(selected.count(), 3);

    // A text no name holds changes nothing; an empty text finds city 1.
    testutil::retype(QStringLiteral("zzz"));
    testutil::pressKey(Qt::Key_Return);
    QCOMPARE(m_panel->editor().currentCity(), expected);
    QCOMPARE(selected.count(), 3);
    clickCity(expected);  // the same city again: its name replaces the text that found nothing
    QCOMPARE(list->currentText(), list->itemText(expected - 1));
    QCOMPARE(selected.count(), 4);
    QVERIFY(testutil::clickInto(list));
    testutil::pressKey(Qt::Key_A, Qt::ControlModifier);
    testutil::pressKey(Qt::Key_Backspace);
    testutil::pressKey(Qt::Key_Return);
    verifyShown(1);
    QCOMPARE(selected.count(), 5);
    QCOMPARE(m_demo.questions, 0);
    QVERIFY(m_demo.messages.isEmpty());
}

void TstCityPanel::mapColoursMarkersAndHover() {
    openPanel();
    // Each button shows the colour of the force that owns its city, drawn black without a colour.
    const std::array<QColor, kCityCount> colours = m_panel->editor().buttonColours();
    for (int c = 1; c <= kCityCount; ++c) {
        const QImage shown = testutil::shownImage(cityButton(c));
        QCOMPARE(QColor(shown.pixel(2, 2)), colours[c - 1]);
        QCOMPARE(QColor(shown.pixel(shown.width() - 3, shown.height() - 3)), colours[c - 1]);
    }
    // The current city alone carries the current-city marker.
    clickCity(12);
    const QPixmap current = cityButton(52)->picture(), hover = cityButton(0)->picture();
    QVERIFY(!current.isNull() && !hover.isNull());
    for (int c = 1; c <= kCityCount; ++c)
        QCOMPARE(cityButton(c)->picture().cacheKey(), c == 12 ? current.cacheKey() : QPixmap().cacheKey());

    // Hovering: the name shows, the hover marker moves; over the land it goes, the current marker stays.
    auto* map = m_demo.window()->findChild<CityMapWidget*>();
    QTest::mouseMove(cityButton(5), cityButton(5)->rect().center());
    QTRY_COMPARE(map->hoverCity(), 5);
    QCOMPARE(child<QLabel>(QStringLiteral("임시도시이름"))->text(), demo::cityName(5));
    QCOMPARE(cityButton(5)->picture().cacheKey(), hover.cacheKey());
    QCOMPARE(cityButton(12)->picture().cacheKey(), current.cacheKey());
    QTest::mouseMove(map, QPoint(map->width() / 2, map->height() - 8));
    QTRY_COMPARE(map->hoverCity(), 0);
    QVERIFY(cityButton(5)->picture().isNull());
    QCOMPARE(cityButton(12)->picture().cacheKey(), current.cacheKey());

    // The force box takes the force's colour with white text, "중립" black on white; choosing another row
    // marks the city as changed and writes nothing yet.
    const QByteArray before = testutil::readAll(slotPath());
    auto* force = child<QComboBox>(QStringLiteral("세력번호_콤보"));
    const ForceList list = forces();
    for (int row : {0, force->count() - 1}) {
        testutil::chooseRow(force, row);
        const QImage shown = testutil::shownImage(force);
        const BoxColours expected = forceBoxColours(list, row);
        QCOMPARE(QColor(shown.pixel(4, shown.height() / 2)), expected.background);
        QVERIFY(!force->hasFocus());
    }
    QVERIFY(m_panel->isChanged());
    QCOMPARE(testutil::readAll(slotPath()) == before, true);
}

void TstCityPanel::citySaveChangesOnlyItsRecordAndSupport() {
    openPanel();
    const QByteArray before = testutil::readAll(slotPath());
    clickCity(7);
    typeInto(QStringLiteral("금"), QStringLiteral("1234567"));
    typeInto(QStringLiteral("군량"), QStringLiteral("12.5"));
    typeInto(QStringLiteral("병사"), QStringLiteral("300"));
    typeInto(QStringLiteral("도시인구"), QStringLiteral("250"));
    typeInto(QStringLiteral("내정(4)"), QStringLiteral("70000"));
    typeInto(QStringLiteral("내정(1)"), QStringLiteral("7"));
    auto* force = child<QComboBox>(QStringLiteral("세력번호_콤보"));
    const ForceList list = forces();
    const int row = list.rowCount() > 2 ? 1 : 0;
    testutil::chooseRow(force, row);
    click(QStringLiteral("도시저장_버튼"));
    QVERIFY2(m_demo.messages.isEmpty(), qPrintable(m_demo.messages.join('\n')));
    QVERIFY(!m_panel->isChanged());

    const QByteArray after = testutil::readAll(slotPath());
    verifyOnlyCityAndSupport(before, after, 7);
    // Nothing raised: the support bytes are written as they were read.
    for (int p = 0; p < kSupportPlayers; ++p)
        QCOMPARE(after.mid(supportOffset(p), kSupportSize), before.mid(supportOffset(p), kSupportSize));
    CityRecord expected = recordOf(before, 7);
    expected.setForceEntry(list.rowEntries[row]);
    expected.setDword(CityLayout::Gold, 1234567);
    expected.setDword(CityLayout::Food, 12);  // a half goes to the even neighbour
    expected.setDword(CityLayout::Soldiers, 300);
    expected.setWord(CityLayout::Population, 2);  // 250 people are 2 hundreds
    expected.setWord(CityLayout::Development + 0, 7);
    expected.setWord(CityLayout::Development + 6, 65535);
    QCOMPARE(after.mid(cityOffset(7), CityLayout::Size).toHex(), expected.bytes.toHex());
    // The map shows the saved force at once.
    QCOMPARE(QColor(testutil::shownImage(cityButton(7)).pixel(2, 2)),
             entryColour(list, list.rowEntries[row]));
}

void TstCityPanel::raisedSupportThenCity7Saved() {
    openPanel();
    const QByteArray before = testutil::readAll(slotPath());
    clickCity(7);
    click(QStringLiteral("민심_버튼"));
    QCOMPARE(child<QPushButton>(QStringLiteral("민심_버튼"))->text(), QStringLiteral("민심복구"));
    QCOMPARE(testutil::readAll(slotPath()) == before, true);  // the button alone writes nothing
    QVERIFY(m_panel->isChanged());
    click(QStringLiteral("도시저장_버튼"));
    QCOMPARE(m_demo.questions, 0);
    const QByteArray raised = testutil::readAll(slotPath());
    verifyOnlyCityAndSupport(before, raised, 7);
    for (int p = 0; p < kSupportPlayers; ++p)
        QCOMPARE(raised.mid(supportOffset(p), kSupportSize), QByteArray(kSupportSize, char(0xFF)));
    // Unchanged fields keep the record's bytes (force byte: the first entry of its force).
    CityRecord expected = recordOf(before, 7);
    const ForceList list = forces();
    const int row = list.rowOfEntry(expected.forceEntry());
    if (row >= 0) expected.setForceEntry(list.entryOfRow(row));
    for (int field : {CityField::Gold, CityField::Food, CityField::Soldiers})
        if (cityFieldInfo(field).get(expected) > 9999999) cityFieldInfo(field).set(&expected, 9999999);
    QCOMPARE(raised.mid(cityOffset(7), CityLayout::Size).toHex(), expected.bytes.toHex());

    // "민심복구" and another save put back the bytes read when the save was opened.
    clickCity(3);
    click(QStringLiteral("민심_버튼"));
    QCOMPARE(child<QPushButton>(QStringLiteral("민심_버튼"))->text(), QStringLiteral("민심최고"));
    click(QStringLiteral("도시저장_버튼"));
    const QByteArray restored = testutil::readAll(slotPath());
    for (int p = 0; p < kSupportPlayers; ++p)
        QCOMPARE(restored.mid(supportOffset(p), kSupportSize), before.mid(supportOffset(p), kSupportSize));
    QVERIFY(m_demo.messages.isEmpty());
}

void TstCityPanel::limits_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // A letter is refused as it is typed; the digits before it stay.
    QTest::newRow("gold not a number") << "금"
                                       << "12a"
                                       << "12";
    QTest::newRow("gold above 9999999") << "금"
                                        << "10000000"
                                        << "9999999";
    QTest::newRow("soldiers at the limit") << "병사"
                                           << "9999999"
                                           << "9999999";
    QTest::newRow("population above 6553500") << "도시인구"
                                              << "6553501"
                                              << "6553500";
    QTest::newRow("development above 65535") << "내정(3)"
                                             << "70000"
                                             << "65535";
}

void TstCityPanel::limits() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    openPanel();
    typeInto(box, typed);
    QCOMPARE(child<QLineEdit>(box)->text(), shown);
    QVERIFY(m_panel->isChanged());
}

void TstCityPanel::negativeNumberRefused() {
    openPanel();
    const QByteArray before = testutil::readAll(slotPath());
    QVERIFY(testutil::clickInto(child(QStringLiteral("병사"))));
    testutil::retype(QStringLiteral("5"));
    testutil::pressKey(Qt::Key_Home);
    testutil::typeKeys(QStringLiteral("-"));
    QCOMPARE(child<QLineEdit>(QStringLiteral("병사"))->text(), QStringLiteral("-5"));
    click(QStringLiteral("도시저장_버튼"));
    QCOMPARE(m_demo.messages.size(), 1);
    QVERIFY(m_demo.messages[0].contains(QStringLiteral("병사")));
    QCOMPARE(testutil::readAll(slotPath()) == before, true);
    QVERIFY(m_panel->isChanged());  // the typed values are still unsaved
}

void TstCityPanel::whichEditsAskOnSwitching_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("written");
    // Every edit of a value the save writes asks before another city is chosen.
    QTest::newRow("another force row, yes") << "force" << true << 1 << true;
    QTest::newRow("another force row, no") << "force" << false << 1 << false;
    QTest::newRow("the same force row again") << "same force" << true << 0 << false;
    QTest::newRow("support button, yes") << "support" << true << 1 << true;
    QTest::newRow("support button, no") << "support" << false << 1 << false;
    // (The save writes the city's values as they were shown.)
    QTest::newRow("a key that changes nothing, yes") << "arrow" << true << 1 << true;
    QTest::newRow("typed, yes") << "typed" << true << 1 << true;
    QTest::newRow("typed, no") << "typed" << false << 1 << false;
}

void TstCityPanel::whichEditsAskOnSwitching() {
    QFETCH(QString, edit);
    QFETCH(bool, answer);
    QFETCH(int, questions);
    QFETCH(bool, written);
    openPanel();
    m_demo.answer = answer ? SaveAnswer::Save : SaveAnswer::Discard;
    clickCity(7);
    const QByteArray before = testutil::readAll(slotPath());
    auto* force = child<QComboBox>(QStringLiteral("세력번호_콤보"));
    auto* support = child<QPushButton>(QStringLiteral("민심_버튼"));
    const int oldRow = force->currentIndex();
    const int newRow = oldRow == 0 ? 1 : 0;
    if (edit == QStringLiteral("force")) {
        testutil::chooseRow(force, newRow);
    } else if (edit == QStringLiteral("same force")) {
        testutil::chooseRow(force, oldRow);
    } else if (edit == QStringLiteral("support")) {
        click(QStringLiteral("민심_버튼"));
    } else if (edit == QStringLiteral("arrow")) {
        QVERIFY(testutil::clickInto(child(QStringLiteral("금"))));
        testutil::pressKey(Qt::Key_Left);
    } else {
        typeInto(QStringLiteral("금"), QStringLiteral("4321"));
    }
    clickCity(8);
    QCOMPARE(m_demo.questions, questions);
    QCOMPARE(m_panel->editor().currentCity(), 8);
    const QByteArray after = testutil::readAll(slotPath());
    if (edit != QStringLiteral("arrow")) QCOMPARE(after != before, written);
    verifyOnlyCityAndSupport(before, after, 7);
    if (edit == QStringLiteral("force") && written)
        QCOMPARE(int(quint8(after[cityOffset(7)])), forces().entryOfRow(newRow));
    if (edit == QStringLiteral("support")) {
        // Saved, the raised support is in the file and the button offers "민심복구"; discarded, neither.
        QCOMPARE(after.mid(supportOffset(0), kSupportSize) == QByteArray(kSupportSize, char(0xFF)), written);
        QCOMPARE(support->text(), written ? QStringLiteral("민심복구") : QStringLiteral("민심최고"));
        QCOMPARE(m_panel->editor().supportWorking() == m_panel->editor().supportBackup(), !written);
    }
    clickCity(7);
    if (edit == QStringLiteral("force")) QCOMPARE(force->currentIndex(), written ? newRow : oldRow);
    QVERIFY(!m_panel->isChanged());
    QCOMPARE(m_demo.questions, questions);
}

void TstCityPanel::findByWholeNameAsksOnce_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("예") << int(SaveAnswer::Save);
    QTest::newRow("아니오") << int(SaveAnswer::Discard);
    QTest::newRow("취소") << int(SaveAnswer::Cancel);
}

void TstCityPanel::findByWholeNameAsksOnce() {
    // A row's whole text typed into the list and Enter, with unsaved edits: one question, and 예 writes the
    // values on show into the city they were typed for, never into the city found.
    QFETCH(int, answer);
    openPanel();
    m_demo.answer = SaveAnswer(answer);
    auto* list = child<QComboBox>(QStringLiteral("도시이름_콤보"));
    clickCity(7);
    int target = 0;
    for (int c = 1; c <= kCityCount && !target; ++c)
        if (c != 7 && findCityByName(m_panel->editor().cityRows(), list->itemText(c - 1)) == c) target = c;
    QVERIFY(target);
    const QByteArray before = testutil::readAll(slotPath());
    typeInto(QStringLiteral("금"), QStringLiteral("4321"));
    auto* force = child<QComboBox>(QStringLiteral("세력번호_콤보"));
    const int newRow = force->currentIndex() == 0 ? 1 : 0;
    testutil::chooseRow(force, newRow);

    QVERIFY(testutil::clickInto(list));
    testutil::retype(list->itemText(target - 1));
    testutil::pressKey(Qt::Key_Return);
    QCOMPARE(m_demo.questions, 1);
    const QByteArray after = testutil::readAll(slotPath());
    if (SaveAnswer(answer) == SaveAnswer::Cancel) {
        // 취소 stays on city 7 with the typed values, and the list shows city 7 again.
        QCOMPARE(m_panel->editor().currentCity(), 7);
        QCOMPARE(list->currentIndex(), 6);
        QCOMPARE(list->currentText(), list->itemText(6));
        QCOMPARE(child<QLineEdit>(QStringLiteral("금"))->text(), QStringLiteral("4321"));
        QCOMPARE(force->currentIndex(), newRow);
        QVERIFY(m_panel->isChanged());
        QVERIFY(after == before);
        return;
    }
    QCOMPARE(m_panel->editor().currentCity(), target);
    QCOMPARE(list->currentIndex(), target - 1);
    QVERIFY(!m_panel->isChanged());
    verifyOnlyCityAndSupport(before, after, 7);  // nothing of the city found
    if (SaveAnswer(answer) == SaveAnswer::Discard) {
        QVERIFY(after == before);
        return;
    }
    CityRecord expected = recordOf(before, 7);
    expected.setForceEntry(forces().entryOfRow(newRow));
    expected.setDword(CityLayout::Gold, 4321);
    for (int field : {CityField::Food, CityField::Soldiers})
        if (cityFieldInfo(field).get(expected) > 9999999) cityFieldInfo(field).set(&expected, 9999999);
    QCOMPARE(after.mid(cityOffset(7), CityLayout::Size).toHex(), expected.bytes.toHex());
    QVERIFY2(m_demo.messages.isEmpty(), qPrintable(m_demo.messages.join('\n')));
    QVERIFY(child<QLabel>(QStringLiteral("저장알림_라벨"))->text().contains(QStringLiteral("svd_00.sav")));
}

void TstCityPanel::closeAsksAfterTyping() {
    openPanel();
    m_demo.answer = SaveAnswer::Save;
    clickCity(4);
    const QByteArray before = testutil::readAll(slotPath());
    typeInto(QStringLiteral("내정(2)"), QStringLiteral("321"));
    click(QStringLiteral("도시닫음_버튼"));
    QCOMPARE(m_demo.questions, 1);
    QVERIFY(!child(QStringLiteral("도시상자_바탕"))->isVisible());
    const QByteArray after = testutil::readAll(slotPath());
    verifyOnlyCityAndSupport(before, after, 4);
    QCOMPARE(qFromLittleEndian<quint16>(after.constData() + cityOffset(4) + CityLayout::Development + 2),
             321);
    // Nothing typed: closing asks nothing.
    click(QStringLiteral("도시편집버튼"));
    click(QStringLiteral("도시닫음_버튼"));
    QCOMPARE(m_demo.questions, 1);

    // "민심최고" alone asks on closing too; 취소 stays with it, 아니오 drops it and the typed values, so the
    // panel opened again shows the file and saves nothing of them.
    click(QStringLiteral("도시편집버튼"));
    typeInto(QStringLiteral("내정(2)"), QStringLiteral("999"));
    click(QStringLiteral("민심_버튼"));
    m_demo.answer = SaveAnswer::Cancel;
    click(QStringLiteral("도시닫음_버튼"));
    QCOMPARE(m_demo.questions, 2);
    QVERIFY(child(QStringLiteral("도시상자_바탕"))->isVisible());
    QVERIFY(m_panel->isChanged());
    QCOMPARE(child<QPushButton>(QStringLiteral("민심_버튼"))->text(), QStringLiteral("민심복구"));
    m_demo.answer = SaveAnswer::Discard;
    click(QStringLiteral("도시닫음_버튼"));
    QCOMPARE(m_demo.questions, 3);
    QVERIFY(!child(QStringLiteral("도시상자_바탕"))->isVisible());
    click(QStringLiteral("도시편집버튼"));
    QCOMPARE(child<QLineEdit>(QStringLiteral("내정(2)"))->text(), QStringLiteral("321"));
    QCOMPARE(child<QPushButton>(QStringLiteral("민심_버튼"))->text(), QStringLiteral("민심최고"));
    click(QStringLiteral("도시저장_버튼"));
    QVERIFY(testutil::readAll(slotPath()).mid(supportOffset(0), kSupportSize) ==
            before.mid(supportOffset(0), kSupportSize));
    QCOMPARE(m_demo.questions, 3);
}

void TstCityPanel::refusedSaveOrUnreadableCityKeepsCityOnShow() {
    openPanel();
    m_demo.answer = SaveAnswer::Save;
    clickCity(7);
    const QByteArray before = testutil::readAll(slotPath());
    // A value the save refuses: "예" on switching or closing writes nothing and keeps the typed values on
    // show with their city, instead of dropping them.
    QVERIFY(testutil::clickInto(child(QStringLiteral("병사"))));
    testutil::retype(QStringLiteral("5"));
    testutil::pressKey(Qt::Key_Home);
    testutil::typeKeys(QStringLiteral("-"));
    clickCity(8);
    QCOMPARE(m_demo.messages.size(), 1);
    QCOMPARE(m_panel->editor().currentCity(), 7);
    QCOMPARE(child<QComboBox>(QStringLiteral("도시이름_콤보"))->currentIndex(), 6);
    QCOMPARE(child<QLineEdit>(QStringLiteral("병사"))->text(), QStringLiteral("-5"));
    QVERIFY(m_panel->isChanged());
    click(QStringLiteral("도시닫음_버튼"));
    QCOMPARE(m_demo.messages.size(), 2);
    QVERIFY(child(QStringLiteral("도시상자_바탕"))->isVisible());
    QCOMPARE(testutil::readAll(slotPath()) == before, true);

    // "아니오" lets the city go; a city that can no longer be read leaves the one on show.
    m_demo.answer = SaveAnswer::Discard;
    QVERIFY(testutil::writeAll(slotPath(), before.left(cityOffset(20))));
    clickCity(30);
    QCOMPARE(m_demo.messages.size(), 3);
    QCOMPARE(m_panel->editor().currentCity(), 7);
    QCOMPARE(child<QComboBox>(QStringLiteral("도시이름_콤보"))->currentIndex(), 6);
    QCOMPARE(cityButton(7)->picture().cacheKey(), cityButton(52)->picture().cacheKey());
}

// The force box, its rows, the map's tool tips and the legend name each force by its ruler: the first
// officer of the force whose status is 군주. The names are read again each time the panel is opened.
void TstCityPanel::forcesNamedByTheirRulers() {
    // Officer 0 becomes the ruler of city 1's force (the first ruler in officer order counts).
    QByteArray file = testutil::readAll(slotPath());
    const ForceList list = forces();
    const int code = list.codeOfEntry(quint8(file[cityOffset(1)]));
    QVERIFY(code >= 0 && code != kNeutral);
    const qint64 officer0 = SlotLayout::OfficerOffset;
    auto makeRuler = [&](int forceCode) {
        QByteArray record = testutil::readAll(slotPath()).mid(officer0, SlotLayout::OfficerSize);
        record[RulerLayout::ForceCode] = char(forceCode);
        record[RulerLayout::StatusSub] = char(quint8(record[RulerLayout::StatusSub]) & 0x3F);
        record[RulerLayout::StatusClass] = char(quint8(record[RulerLayout::StatusClass]) & 0xFC);
        setBytes(officer0, record);
    };
    makeRuler(code);
    openPanel();
    const QString ruler = m_demo.window()->names().officerName(0, 1).trimmed();
    QVERIFY(!ruler.isEmpty());
    const QString shortName = 함수_장수이름만찾기_루틴(ruler);
    auto* force = child<QComboBox>(QStringLiteral("세력번호_콤보"));
    auto* label = child<QLabel>(QStringLiteral("세력군주_라벨"));
    QCOMPARE(force->currentText(), QStringLiteral("%1 · %2").arg(code).arg(shortName));
    QCOMPARE(label->text(), QStringLiteral("%1 · %2").arg(code).arg(shortName));
    QCOMPARE(force->itemData(force->currentIndex(), Qt::ToolTipRole).toString(),
             QStringLiteral("세력 %1 · 군주 %2").arg(code).arg(ruler));
    QCOMPARE(cityButton(1)->toolTip(), QStringLiteral("%1 · %2군").arg(demo::cityName(1), shortName));
    // The legend: one entry per force that holds a city, in its colour, and the force of city 1 among them.
    auto* legend = child<ForceLegend>(QStringLiteral("세력_범례"));
    QList<int> held;
    for (int c = 1; c <= kCityCount; ++c) {
        const int held1 = list.codeOfEntry(quint8(file[cityOffset(c)]));
        if (!held.contains(held1)) held.append(held1);
    }
    QCOMPARE(legend->entries().size(), held.size());
    bool found = false;
    for (const ForceLegend::Entry& entry : legend->entries()) {
        if (entry.text != QStringLiteral("%1 · %2").arg(code).arg(shortName)) continue;
        found = true;
        QCOMPARE(entry.colour, forceColour(code));
    }
    QVERIFY(found);
    QVERIFY(legend->isVisible() && legend->height() > 0);

    // Choosing another row names its ruler beside the box; "중립" reads 중립.
    testutil::chooseRow(force, force->count() - 1);
    QCOMPARE(label->text(), QStringLiteral("중립"));
    click(QStringLiteral("도시저장_버튼"));  // city 1 is neutral now: its tool tip and the legend follow
    QCOMPARE(cityButton(1)->toolTip(), QStringLiteral("%1 · 중립").arg(demo::cityName(1)));
    QCOMPARE(legend->entries().last().text, QStringLiteral("중립"));

    // Officer 0 leaves the force: opened again, the panel no longer names him.
    click(QStringLiteral("도시닫음_버튼"));
    makeRuler(kNeutral);
    click(QStringLiteral("도시편집버튼"));
    testutil::chooseRow(force, list.rowOfEntry(quint8(file[cityOffset(1)])));
    QVERIFY(!label->text().contains(shortName));
    QVERIFY(label->text().startsWith(QString::number(code)));
    QVERIFY(m_demo.messages.isEmpty());
}

// 임시도시이름 shows the city under the mouse, and otherwise the current city, whichever way it was chosen.
void TstCityPanel::namePlateFollowsTheCity() {
    openPanel();
    auto* plate = child<QLabel>(QStringLiteral("임시도시이름"));
    auto* list = child<QComboBox>(QStringLiteral("도시이름_콤보"));
    QVERIFY(plate->isVisible());
    QCOMPARE(plate->text(), demo::cityName(1));
    clickCity(12);  // by the map
    QCOMPARE(plate->text(), demo::cityName(12));
    testutil::chooseRow(list, 29);  // by the list
    QCOMPARE(plate->text(), demo::cityName(30));
    QVERIFY(testutil::clickInto(list));  // by keys
    testutil::retype(demo::cityName(44));
    testutil::pressKey(Qt::Key_Return);
    const int found = *findCityByName(m_panel->editor().cityRows(), demo::cityName(44));
    QCOMPARE(plate->text(), demo::cityName(found));
    auto* map = m_demo.window()->findChild<CityMapWidget*>();
    QTest::mouseMove(cityButton(5), cityButton(5)->rect().center());
    QTRY_COMPARE(map->hoverCity(), 5);
    QCOMPARE(plate->text(), demo::cityName(5));
    QTest::mouseMove(map, QPoint(map->width() / 2, map->height() - 8));
    QTRY_COMPARE(map->hoverCity(), 0);
    QCOMPARE(plate->text(), demo::cityName(found));
}

// After a city is shown, a click into the city box selects its name, so what is typed next replaces it; a
// further click places the cursor as usual.
void TstCityPanel::clickIntoCityBoxSelectsName() {
    openPanel();
    auto* list = child<QComboBox>(QStringLiteral("도시이름_콤보"));
    QLineEdit* line = list->lineEdit();
    QVERIFY(testutil::clickInto(child(QStringLiteral("금"))));  // the window active, the focus elsewhere
    clickCity(7);
    QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(line->width() - 4, line->height() / 2));
    QVERIFY(list->hasFocus());
    QCOMPARE(line->selectedText(), demo::cityName(7));
    QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(line->width() - 4, line->height() / 2));
    QCOMPARE(line->selectedText(), QString());  // the second click places the cursor
    // Focus elsewhere and back by a click: the name is selected again, and typing replaces it.
    QVERIFY(testutil::clickInto(child(QStringLiteral("금"))));
    QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(4, line->height() / 2));
    QCOMPARE(line->selectedText(), demo::cityName(7));
    testutil::typeKeys(demo::cityName(20));
    QCOMPARE(line->text(), demo::cityName(20));
    testutil::pressKey(Qt::Key_Return);
    QCOMPARE(m_panel->editor().currentCity(),
             *findCityByName(m_panel->editor().cityRows(), demo::cityName(20)));
    QCOMPARE(m_demo.questions, 0);
}

void TstCityPanel::pickerForceAndPlace() {
    openSave();
    click(QStringLiteral("장수편집버튼"));
    auto* officers = m_demo.window()->findChild<OfficerPanel*>();
    QVERIFY(officers);
    const int officer = officers->officerOnShow();
    auto* forceBox = child<QComboBox>(QStringLiteral("세력_콤보"));
    auto* placeBox = child<QComboBox>(QStringLiteral("소재_콤보"));
    auto* map = child(QStringLiteral("지도상자_바탕"));
    const int home = placeBox->currentIndex() + 1;
    QVERIFY(home >= 1);

    // Force: a city of a listed force other than the officer's gives the row that shows its code.
    const ForceList list = forces();
    const QString shownForce = forceBox->currentText().trimmed();
    const int owned = cityWhere([&](int entry) {
        const int code = list.codeOfEntry(entry);
        return code >= 0 && code != kNeutral && QString::number(code) != shownForce &&
               forceBox->findText(QStringLiteral(" %1").arg(code)) >= 0;
    });
    testutil::clickTab(child<QTabWidget>(QStringLiteral("장수변경_탭")), 1);
    QTest::mouseClick(child(QStringLiteral("세력글자")), Qt::LeftButton);
    QVERIFY(map->isVisible());
    QCOMPARE(map->pos(), QPoint(MainWindow::twips(1950), MainWindow::twips(1145)));
    QVERIFY(child(QStringLiteral("지도테두리"))->isVisible());
    QVERIFY(child(QStringLiteral("도시지도_취소"))->isVisible());
    QVERIFY(!child(QStringLiteral("장수저장_버튼"))->isEnabled());
    QVERIFY(!child(QStringLiteral("장수닫음_버튼"))->isEnabled());
    auto* cities = m_demo.window()->findChild<CityPanel*>();
    QCOMPARE(cities->editor().currentCity(), home);
    QCOMPARE(cityButton(home)->picture().cacheKey(), cityButton(52)->picture().cacheKey());

    const int code = list.codeOfEntry(quint8(testutil::readAll(slotPath())[cityOffset(owned)]));
    clickCity(owned);
    QVERIFY(child(QStringLiteral("장수상자_바탕"))->isVisible());
    QVERIFY(!map->isVisible());
    QVERIFY(!child(QStringLiteral("지도테두리"))->isVisible());
    QVERIFY(child(QStringLiteral("장수저장_버튼"))->isEnabled());
    QVERIFY(child(QStringLiteral("장수닫음_버튼"))->isEnabled());
    QCOMPARE(forceBox->currentText(), QStringLiteral(" %1").arg(code));
    QVERIFY(officers->isEditing());
    QCOMPARE(placeBox->currentIndex(), home - 1);  // the force pick leaves the location

    // Location: the picked city's row.
    const int target = home == 9 ? 10 : 9;
    QTest::mouseClick(child(QStringLiteral("소재글자")), Qt::LeftButton);
    QVERIFY(map->isVisible());
    clickCity(target);
    QCOMPARE(placeBox->currentIndex(), target - 1);
    QCOMPARE(forceBox->currentText(), QStringLiteral(" %1").arg(code));  // the place pick leaves the force
    QVERIFY(!map->isVisible());

    // A neutral city gives "없음".
    const int neutral = cityWhere([&](int entry) { return list.codeOfEntry(entry) == kNeutral; });
    QTest::mouseClick(child(QStringLiteral("세력글자")), Qt::LeftButton);
    QCOMPARE(cities->editor().currentCity(), target);  // the map opens on the officer's new city
    clickCity(neutral);
    QCOMPARE(forceBox->currentText(), QStringLiteral("없음"));

    // Saved: the officer's force byte says no force, his location the picked city; no city was written.
    const QByteArray before = testutil::readAll(slotPath());
    click(QStringLiteral("장수저장_버튼"));
    const QByteArray after = testutil::readAll(slotPath());
    QCOMPARE(quint8(after[SlotLayout::OfficerOffset + SlotLayout::OfficerSize * officer]), quint8(68));
    const quint16 location = qFromLittleEndian<quint16>(after.constData() + SlotLayout::LocationOffset +
                                                        SlotLayout::LocationSize * officer);
    QCOMPARE((location >> 4) & 0xFF, target - 1);
    QCOMPARE(after.mid(cityOffset(1), CityLayout::Size * kCityCount),
             before.mid(cityOffset(1), CityLayout::Size * kCityCount));
    QVERIFY2(m_demo.messages.isEmpty(), qPrintable(m_demo.messages.join('\n')));
    QCOMPARE(m_demo.questions, 0);  // a pick moves over the map, it never asks the city panel's question
}

void TstCityPanel::pickerCancelledAndForceNotListed() {
    // City 10 is given force entry 60, whose code (66) no entry of the officer panel's list carries.
    setBytes(SlotLayout::ForceOffset + SlotLayout::ForceSize * 60 + 3, QByteArray(1, char(66)));
    setBytes(cityOffset(10), QByteArray(1, char(60)));
    openSave();
    click(QStringLiteral("장수편집버튼"));
    auto* officers = m_demo.window()->findChild<OfficerPanel*>();
    auto* forceBox = child<QComboBox>(QStringLiteral("세력_콤보"));
    testutil::clickTab(child<QTabWidget>(QStringLiteral("장수변경_탭")), 1);
    const QString force = forceBox->currentText();

    // Cancelled: nothing changes, the map goes.
    QTest::mouseClick(child(QStringLiteral("세력글자")), Qt::LeftButton);
    click(QStringLiteral("도시지도_취소"));
    QVERIFY(child(QStringLiteral("장수상자_바탕"))->isVisible());
    QVERIFY(!child(QStringLiteral("지도상자_바탕"))->isVisible());
    QVERIFY(!child(QStringLiteral("지도테두리"))->isVisible());
    QVERIFY(child(QStringLiteral("장수저장_버튼"))->isEnabled());
    QCOMPARE(forceBox->currentText(), force);
    QVERIFY(!officers->isEditing());

    // A force the officer's list lacks: the player is told, nothing changes.
    QTest::mouseClick(child(QStringLiteral("세력글자")), Qt::LeftButton);
    clickCity(10);
    QCOMPARE(m_demo.messages.size(), 1);
    QCOMPARE(forceBox->currentText(), force);
    QVERIFY(!officers->isEditing());
    QVERIFY(!child(QStringLiteral("지도상자_바탕"))->isVisible());
    QVERIFY(child(QStringLiteral("장수상자_바탕"))->isVisible());

    // The city panel afterwards opens with its map at home and the cancel button hidden.
    click(QStringLiteral("장수닫음_버튼"));
    click(QStringLiteral("도시편집버튼"));
    QVERIFY(child(QStringLiteral("지도상자_바탕"))->isVisible());
    QCOMPARE(child(QStringLiteral("지도상자_바탕"))->pos(),
             QPoint(MainWindow::twips(1245), MainWindow::twips(1170)));
    QVERIFY(!child(QStringLiteral("도시지도_취소"))->isVisible());
}

QTEST_MAIN(TstCityPanel)
#include "tst_city_panel.moc"
