// The relations panel driven as a player drives it: rows clicked, names typed and found with Enter, tabs
// clicked, the shared save and close buttons pressed. Each save is compared byte by byte with the save of
// the same edits made through the relations editor on a copy of the slot file, so the panel must pass
// exactly the rows the player chose; the rules themselves are tested with the editor.
#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include "app/main_window.h"
#include "common/fail_device.h"
#include "common/panel_fixture.h"
#include "common/test_util.h"
#include "common/widget_util.h"
#include "gamefiles/picture_store.h"
#include "gamefiles/sections.h"
#include "relations/children.h"
#include "relations/children_tab.h"
#include "relations/intimacy.h"
#include "relations/relations_common.h"
#include "relations/relations_panel.h"

using namespace gamefiles;
using namespace relations;
using namespace widgets;

namespace {
constexpr qint16 kNone = 1720;
qint64 refAt(int slot) {
    return SlotLayout::PlayerOffset + SlotLayout::PlayerSize * slot + SlotLayout::PlayerSlotRef;
}
qint64 blockAt(int slot) {
    return SlotLayout::PlayerOffset + SlotLayout::PlayerSize * slot + SlotLayout::PlayerIntimacy;
}
// Player slots of the fixture: 0 = entry 0, 1 empty, 2 = entry 2, 3 = entry 4. Slot 1 holds intimacy 0
// everywhere ("무시"), slot 2 intimacy 31 everywhere ("모름"): the second player of the list is slot 2's.
const QList<qint16> kRefs{860, kNone, 862, 864, kNone, kNone, kNone, kNone};

// What the player does on one tab; the same edits are made on the editor for the expected file.
enum Section { Relationships = 1, Intimacy = 2, Players = 4 };
}  // namespace

class TstRelationsPanel : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void opening();
    void saveOfSections_data();
    void saveOfSections();
    void closeAsksOnce_data();
    void closeAsksOnce();
    void restoreButtons();
    void reopenedAsOpenedAfresh_data();
    void reopenedAsOpenedAfresh();
    void limitMessage();
    void addRefusedOrNothing_data();
    void addRefusedOrNothing();
    void failedSaveKeepsPanelOpen();
    void failureOnTheSecondSectionWritesNothing();
    void playerTabShowsItsOwnFaces();
    void intimacyOfTheChosenPlayersSlot();
    void pendingIntimacyAskedBeforeReload_data();
    void pendingIntimacyAskedBeforeReload();
    void childrenSavedWithThePanel_data();
    void childrenSavedWithThePanel();

private:
    template <typename T = QWidget>
    T* child(const QString& name) const {
        return testutil::namedChild<T>(m_demo.window(), name);
    }
    QListWidget* list(const QString& name) const { return child<QListWidget>(name); }
    void click(const QString& name) { testutil::clickNamed(m_demo.window(), name); }
    void clickRow(const QString& listName, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void tab(int index) { testutil::clickTab(child<QTabWidget>(QStringLiteral("장수관계_탭")), index); }
    void find(const QString& boxName, const QString& text);
    QString slotPath() const { return m_demo.filePath(QStringLiteral("svd_00.sav")); }
    QImage shownFace(int item) const {
        return testutil::shownPicture(child(QStringLiteral("이미지_사진(%1)").arg(item)), QSize(64, 80));
    }
    QImage faceOf(int officer);
    void openPanel();
    // The player's edits of the given sections through the panel, and the same edits on the editor.
    void editThroughPanel(int sections);
    void editThroughEditor(RelationsEditor& editor, int sections);
    QByteArray expectedFile(int sections);

    testutil::PanelFixture m_demo;
    RelationsPanel* m_panel = nullptr;
};

void TstRelationsPanel::initTestCase() {
    QString error;
    QVERIFY2(m_demo.writeMaster({1}, &error), qPrintable(error));
    QByteArray slot = testutil::readAll(m_demo.masterFilePath(QStringLiteral("svd_00.sav")));
    for (int k = 0; k < 8; ++k) qToLittleEndian<qint16>(kRefs[k], slot.data() + refAt(k));
    slot.replace(blockAt(1), 510, QByteArray(510, '\0'));
    slot.replace(blockAt(2), 510, QByteArray(510, char(0xFF)));
    QVERIFY(testutil::writeAll(m_demo.masterFilePath(QStringLiteral("svd_00.sav")), slot));
}

void TstRelationsPanel::init() {
    QVERIFY(m_demo.freshCopy());
}

void TstRelationsPanel::cleanup() {
    m_demo.closeWindow();
}

void TstRelationsPanel::openPanel() {
    m_demo.openWindow(testutil::FolderCopy::Current);
    m_demo.openSlot(1);
    m_demo.clickButton(QStringLiteral("관계버튼"));
    m_panel = m_demo.window()->findChild<RelationsPanel*>();
    QVERIFY(m_panel);
    QVERIFY(m_panel->isVisible());
    QVERIFY2(m_demo.messages.isEmpty(), qPrintable(m_demo.messages.join(u'\n')));
}

void TstRelationsPanel::clickRow(const QString& listName, int row, Qt::KeyboardModifiers modifiers) {
    QListWidget* box = list(listName);
    QVERIFY(box->isVisible());
    box->scrollToItem(box->item(row));
    const QPoint at = box->visualItemRect(box->item(row)).center();
    QTest::mouseClick(box->viewport(), Qt::LeftButton, modifiers, at);
}

void TstRelationsPanel::find(const QString& boxName, const QString& text) {
    QVERIFY(testutil::clickInto(child(boxName)));
    testutil::retype(text);
    testutil::pressKey(Qt::Key_Return);
}

QImage TstRelationsPanel::faceOf(int officer) {
    PictureConverter& pictures = m_demo.window()->pictures();
    const bool rendered = pictures.TolBmpHeader(
        PictureTypes::SmallFace, m_demo.window()->names().officerFace(officer, 1), kFacePalette);
    if (!rendered) qFatal("face not rendered");
    return QImage(pictures.previewPath()).convertToFormat(QImage::Format_RGB32);
}

// Relationships: officer rows 3 and (found by name) the officer of active row 6, sworn brothers, added;
// then the first and the last line deleted together. Intimacy: the second player, rows 2, 5 and 7 set to
// "호의". Players: the active officer found by the name of active row 9 set into the row "장수 추가", then
// the first player deleted.
void TstRelationsPanel::editThroughPanel(int sections) {
    const QStringList active = m_panel->editor().activeRows();
    if (sections & Relationships) {
        tab(0);
        testutil::chooseRow(child<QComboBox>(QStringLiteral("관계_장수리스트_콤보(1)")), 3);
        find(QStringLiteral("관계_장수리스트_콤보(2)"), active[6]);
        testutil::chooseRow(child<QComboBox>(QStringLiteral("관계_장수관계_조정_콤보")), 0);
        click(QStringLiteral("관계_장수관계_추가"));
        const int lines = list(QStringLiteral("관계_장수관계_정보창"))->count();
        clickRow(QStringLiteral("관계_장수관계_정보창"), 0);
        clickRow(QStringLiteral("관계_장수관계_정보창"), lines - 1, Qt::ControlModifier);
        click(QStringLiteral("관계_장수관계_삭제_버튼"));
        QCOMPARE(list(QStringLiteral("관계_장수관계_정보창"))->count(), lines - 2);
    }
    if (sections & Intimacy) {
        tab(1);
        testutil::chooseRow(child<QComboBox>(QStringLiteral("플레이어장수_콤보")), 1);
        clickRow(QStringLiteral("활동_장수리스트_리스트박스"), 2);
        clickRow(QStringLiteral("활동_장수리스트_리스트박스"), 5, Qt::ControlModifier);
        clickRow(QStringLiteral("활동_장수리스트_리스트박스"), 7, Qt::ControlModifier);
        click(QStringLiteral("친밀_장수_친밀변경_버튼(19)"));
        QVERIFY(list(QStringLiteral("활동_장수친밀_정보창"))
                    ->item(5)
                    ->text()
                    .startsWith(QStringLiteral("호의▶")));
        QVERIFY(list(QStringLiteral("활동_장수친밀_정보창"))
                    ->item(6)
                    ->text()
                    .startsWith(QStringLiteral("모름▶")));
    }
    if (sections & Players) {
        tab(2);
        QListWidget* players = list(QStringLiteral("플레이어장수_리스트박스"));
        clickRow(QStringLiteral("플레이어장수_리스트박스"), players->count() - 1);
        QCOMPARE(players->currentItem()->text(), QStringLiteral("장수 추가"));
        find(QStringLiteral("플레이어장수_활동장수_텍스트박스"), active[9]);
        const int found = relations::findRow(active, active[9]);
        QCOMPARE(list(QStringLiteral("플레이어장수_활동장수_리스트박스"))->currentRow(), found);
        click(QStringLiteral("플레이어장수_설정_버튼"));
        clickRow(QStringLiteral("플레이어장수_리스트박스"), 0);
        click(QStringLiteral("플레이어장수_삭제_버튼"));
        QCOMPARE(players->item(0)->text(), active[2]);
        QCOMPARE(players->item(2)->text(), active[found]);
    }
}

void TstRelationsPanel::editThroughEditor(RelationsEditor& editor, int sections) {
    if (sections & Relationships) {
        editor.chooseRelationOfficers(
            3, relations::findRow(editor.relationOfficerRows(), editor.activeRows()[6]));
        QCOMPARE(editor.addRelationship(0), RelationshipTable::AddResult::Added);
        editor.deleteRelationships({0, editor.relationships().lineCount() - 1});
    }
    if (sections & Intimacy) {
        QString error;
        QVERIFY(editor.choosePlayer(1, &error));
        QVERIFY(editor.changeIntimacy({2, 5, 7}, 19));
    }
    if (sections & Players) {
        const int found = relations::findRow(editor.activeRows(), editor.activeRows()[9]);
        QCOMPARE(editor.setPlayerOfficer(3, found).result, PlayerOfficers::SetResult::Set);
        QVERIFY(editor.deletePlayerOfficer(0));
    }
}

QByteArray TstRelationsPanel::expectedFile(int sections) {
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("copy.sav"));
    if (!QFile::copy(m_demo.masterFilePath(QStringLiteral("svd_00.sav")), copy)) return {};
    RelationsEditor editor;
    QString error;
    if (!editor.open(copy, &m_demo.window()->names(), 1, &error)) return {};
    editThroughEditor(editor, sections);
    if (!editor.save(&error)) return {};
    return testutil::readAll(copy);
}

void TstRelationsPanel::opening() {
    openPanel();
    QCOMPARE(child<QTabWidget>(QStringLiteral("장수관계_탭"))->currentIndex(), 0);
    const QStringList tabs{QStringLiteral("장수관계"), QStringLiteral("친밀도"),
                           QStringLiteral("플레이어장수"), QStringLiteral("육  아")};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(child<QTabWidget>(QStringLiteral("장수관계_탭"))->tabText(i), tabs[i]);
    QCOMPARE(child<QComboBox>(QStringLiteral("관계_장수관계_조정_콤보"))->currentText(),
             QStringLiteral("없  음"));
    const RelationsEditor& editor = m_panel->editor();
    for (int item = 1; item <= 2; ++item)
        QCOMPARE(child<QComboBox>(QStringLiteral("관계_장수리스트_콤보(%1)").arg(item))->currentIndex(), 0);
    const QImage first = faceOf(editor.relationOfficerAtRow(0));
    QCOMPARE(shownFace(5), first);
    QCOMPARE(shownFace(6), first);
    QCOMPARE(list(QStringLiteral("관계_장수관계_정보창"))->count(), editor.relationshipLines().size());
    QVERIFY(list(QStringLiteral("관계_장수관계_정보창"))->item(0)->text().contains(QStringLiteral("▣")));
    // Three players: the list packs them and offers "장수 추가"; the first player's block (slot 0) is shown.
    QCOMPARE(list(QStringLiteral("플레이어장수_리스트박스"))->count(), 4);
    QCOMPARE(child<QComboBox>(QStringLiteral("플레이어장수_콤보"))->count(), 3);
    QCOMPARE(child<QComboBox>(QStringLiteral("플레이어장수_콤보"))->currentIndex(), 0);
    QCOMPARE(list(QStringLiteral("활동_장수친밀_정보창"))->count(), editor.activeRows().size());
    QCOMPARE(list(QStringLiteral("활동_장수친밀_정보창"))->item(1)->text(), editor.intimacyLine(1));
    QCOMPARE(child<QAbstractButton>(QStringLiteral("친밀도_전체선택_버튼"))->text(),
             QStringLiteral("전체선택"));
    const QStringList captions{QStringLiteral("무시"), QStringLiteral("대면"), QStringLiteral("호의"),
                               QStringLiteral("신뢰"), QStringLiteral("경애"), QStringLiteral("모름")};
    const QList<int> values{4, 9, 19, 29, 30, 31};
    for (int i = 0; i < 6; ++i)
        QCOMPARE(child<QAbstractButton>(QStringLiteral("친밀_장수_친밀변경_버튼(%1)").arg(values[i]))->text(),
                 captions[i]);

    // Select-all, then one change button, sets every listed officer; the caption turns to "전체해제".
    tab(1);
    click(QStringLiteral("친밀도_전체선택_버튼"));
    QCOMPARE(child<QAbstractButton>(QStringLiteral("친밀도_전체선택_버튼"))->text(),
             QStringLiteral("전체해제"));
    QCOMPARE(list(QStringLiteral("활동_장수리스트_리스트박스"))->selectedItems().size(),
             editor.activeRows().size());
    QCOMPARE(shownFace(7), faceOf(editor.activeOfficerAtRow(0)));
    click(QStringLiteral("친밀_장수_친밀변경_버튼(30)"));
    for (int row = 0; row < editor.activeRows().size(); ++row) QCOMPARE(editor.intimacyValue(row), 30);
    click(QStringLiteral("친밀도_전체선택_버튼"));
    QCOMPARE(list(QStringLiteral("활동_장수리스트_리스트박스"))->selectedItems().size(), 0);
    // A search with no match changes nothing.
    clickRow(QStringLiteral("활동_장수리스트_리스트박스"), 4);
    find(QStringLiteral("활동_장수리스트_텍스트박스"), QStringLiteral("없는이름"));
    QCOMPARE(list(QStringLiteral("활동_장수리스트_리스트박스"))->currentRow(), 4);
    click(QStringLiteral("친밀_장수_친밀복구_버튼"));
    QVERIFY(!editor.intimacyChanged());
    QCOMPARE(m_demo.questions, 0);
    QVERIFY(m_demo.messages.isEmpty());
}

void TstRelationsPanel::saveOfSections_data() {
    QTest::addColumn<int>("sections");
    QTest::newRow("relationships") << int(Relationships);
    QTest::newRow("intimacy") << int(Intimacy);
    QTest::newRow("players") << int(Players);
    QTest::newRow("all three") << int(Relationships | Intimacy | Players);
}

void TstRelationsPanel::saveOfSections() {
    QFETCH(int, sections);
    openPanel();
    const QByteArray before = testutil::readAll(slotPath());
    editThroughPanel(sections);
    QCOMPARE(testutil::readAll(slotPath()), before);  // nothing is written before the save
    click(QStringLiteral("장수저장_버튼"));
    const QByteArray saved = testutil::readAll(slotPath());
    const QByteArray expected = expectedFile(sections);
    QCOMPARE(saved.size(), expected.size());
    QVERIFY(saved == expected);
    // Each section writes only its own bytes: the relationship copies, the block of the chosen player's
    // slot (2), the player flags and the eight references.
    for (const auto& range : testutil::diffRanges(before, saved)) {
        for (qint64 at = range.first; at <= range.second; ++at) {
            const bool inRelations =
                at >= SlotLayout::RelationOffset && at < SlotLayout::RelationOffset + 8 * 1024;
            const bool inBlock = at >= blockAt(2) && at < blockAt(2) + 510;
            const bool inFlags = at >= SlotLayout::OfficerOffset &&
                                 at < SlotLayout::OfficerOffset + 88 * 824 &&
                                 (at - SlotLayout::OfficerOffset) % 88 == 50;
            const bool inRefs = at >= refAt(0) && at < refAt(7) + 2 && (at - refAt(0)) % 972 < 2;
            QVERIFY2((inRelations && (sections & Relationships)) || (inBlock && (sections & Intimacy)) ||
                         ((inFlags || inRefs) && (sections & Players)),
                     qPrintable(QString::number(at)));
        }
    }
    QVERIFY(!m_panel->editor().anyChanged());
    QCOMPARE(m_demo.questions, 0);
    QVERIFY2(m_demo.messages.isEmpty(), qPrintable(m_demo.messages.join(u'\n')));
    QVERIFY(child<QLabel>(QStringLiteral("저장알림_라벨"))
                ->text()
                .startsWith(QStringLiteral("저장했습니다: svd_00.sav")));
    // Nothing is pending after the save: closing asks nothing and writes nothing more.
    click(QStringLiteral("장수닫음_버튼"));
    QCOMPARE(m_demo.questions, 0);
    QVERIFY(!m_panel->isVisible());
    QVERIFY(testutil::readAll(slotPath()) == saved);
}

void TstRelationsPanel::closeAsksOnce_data() {
    QTest::addColumn<int>("sections");
    QTest::addColumn<bool>("answer");
    QTest::newRow("no change") << 0 << true;
    QTest::newRow("three sections, 예") << int(Relationships | Intimacy | Players) << true;
    QTest::newRow("three sections, 아니오") << int(Relationships | Intimacy | Players) << false;
    QTest::newRow("relationships and players, 예") << int(Relationships | Players) << true;
}

void TstRelationsPanel::closeAsksOnce() {
    QFETCH(int, sections);
    QFETCH(bool, answer);
    openPanel();
    const QByteArray before = testutil::readAll(slotPath());
    editThroughPanel(sections);
    m_demo.answer = answer ? SaveAnswer::Save : SaveAnswer::Discard;
    click(QStringLiteral("장수닫음_버튼"));
    QCOMPARE(m_demo.questions, sections ? 1 : 0);
    QVERIFY(!m_panel->isVisible());
    QVERIFY(child<QAbstractButton>(QStringLiteral("관계버튼"))->isEnabled());
    const QByteArray after = testutil::readAll(slotPath());
    if (sections && answer)
        QVERIFY(after == expectedFile(sections));
    else
        QVERIFY(after == before);
    // Opening again shows the file, with nothing pending.
    click(QStringLiteral("관계버튼"));
    QVERIFY(!m_panel->editor().anyChanged());
    QCOMPARE(list(QStringLiteral("관계_장수관계_정보창"))->count(),
             m_panel->editor().relationshipLines().size());
}

namespace {
// What the panel's lists show: every row, the current and the selected rows and a find box's text.
QStringList listsOnShow(const QWidget* panel) {
    QStringList shown;
    for (const QComboBox* box : panel->findChildren<QComboBox*>()) {
        QStringList rows;
        for (int r = 0; r < box->count(); ++r) rows << box->itemText(r);
        shown << QStringLiteral("%1 [%2] %3 '%4'")
                     .arg(box->objectName(), rows.join(u'|'))
                     .arg(box->currentIndex())
                     .arg(box->currentText());
    }
    for (const QListWidget* list : panel->findChildren<QListWidget*>()) {
        QStringList rows, selected;
        for (int r = 0; r < list->count(); ++r) {
            rows << list->item(r)->text();
            if (list->item(r)->isSelected()) selected << QString::number(r);
        }
        shown << QStringLiteral("%1 [%2] %3 {%4}")
                     .arg(list->objectName(), rows.join(u'|'))
                     .arg(list->currentRow())
                     .arg(selected.join(u','));
    }
    shown.sort();  // by name: the order of the children changes as they are shown
    return shown;
}
}  // namespace

void TstRelationsPanel::reopenedAsOpenedAfresh_data() {
    // What another program changed in the file while the panel was closed.
    QTest::addColumn<int>("change");
    QTest::newRow("the same file") << 0;
    QTest::newRow("players changed by another program") << 1;
    // As many rows as before, in another order: each list and each intimacy line must follow.
    QTest::newRow("active officers swapped by another program") << 2;
    // The same officers, every level of the first player's block another.
    QTest::newRow("intimacy changed by another program") << 3;
}

// The panel opened again after the player browsed it (rows selected, a name typed and not found) shows
// exactly what a panel opened in a new window on the same file shows, whether the lists kept their rows or
// the file changed meanwhile.
void TstRelationsPanel::reopenedAsOpenedAfresh() {
    QFETCH(int, change);
    openPanel();
    clickRow(QStringLiteral("관계_장수관계_정보창"), 1);
    QVERIFY(testutil::clickInto(child(QStringLiteral("관계_장수리스트_콤보(2)"))));
    testutil::retype(QStringLiteral("없는 이름"));
    tab(1);
    clickRow(QStringLiteral("활동_장수리스트_리스트박스"), 3);
    tab(2);
    clickRow(QStringLiteral("플레이어장수_활동장수_리스트박스"), 4);
    auto intimacyLines = [this] {
        QStringList lines;
        const QListWidget* levels = list(QStringLiteral("활동_장수친밀_정보창"));
        for (int row = 0; row < levels->count(); ++row) lines << levels->item(row)->text();
        return lines;
    };
    const QStringList linesBefore = intimacyLines();
    click(QStringLiteral("장수닫음_버튼"));
    QCOMPARE(m_demo.questions, 0);
    if (change != 0) {
        QByteArray slot = testutil::readAll(slotPath());
        if (change == 1) qToLittleEndian<qint16>(866, slot.data() + refAt(1));  // a fourth player
        if (change == 2) {
            char* first = slot.data() + SlotLayout::ActiveOfficerOffset;
            char* second = first + SlotLayout::ActiveOfficerSize;
            const qint16 a = qFromLittleEndian<qint16>(first);
            const qint16 b = qFromLittleEndian<qint16>(second);
            QVERIFY(a != b);
            qToLittleEndian<qint16>(b, first);
            qToLittleEndian<qint16>(a, second);
        }
        if (change == 3) slot.replace(blockAt(0), 510, QByteArray(510, char(0xFF)));
        QVERIFY(testutil::writeAll(slotPath(), slot));
    }
    click(QStringLiteral("관계버튼"));
    const QStringList reopened = listsOnShow(m_panel);
    // The lines kept their count: the reopen had to find the ones that differ.
    if (change >= 2) QVERIFY(intimacyLines() != linesBefore);

    m_demo.closeWindow();
    openPanel();
    const QStringList fresh = listsOnShow(m_panel);
    QCOMPARE(reopened.size(), fresh.size());
    for (int i = 0; i < fresh.size(); ++i) QCOMPARE(reopened[i], fresh[i]);
}

void TstRelationsPanel::restoreButtons() {
    openPanel();
    const QByteArray before = testutil::readAll(slotPath());
    auto rows = [this](const QString& name) {
        QStringList texts;
        for (int row = 0; row < list(name)->count(); ++row) texts << list(name)->item(row)->text();
        return texts;
    };
    const QStringList relationships = rows(QStringLiteral("관계_장수관계_정보창"));
    const QStringList players = rows(QStringLiteral("플레이어장수_리스트박스"));
    editThroughPanel(Relationships | Intimacy | Players);
    tab(1);
    click(QStringLiteral("친밀_장수_친밀복구_버튼"));
    QVERIFY(
        list(QStringLiteral("활동_장수친밀_정보창"))->item(5)->text().startsWith(QStringLiteral("모름▶")));
    tab(0);
    click(QStringLiteral("관계_장수관계_복구_버튼"));
    QCOMPARE(rows(QStringLiteral("관계_장수관계_정보창")), relationships);
    tab(2);
    click(QStringLiteral("플레이어장수_복구_버튼"));
    QCOMPARE(rows(QStringLiteral("플레이어장수_리스트박스")), players);
    QCOMPARE(child<QComboBox>(QStringLiteral("플레이어장수_콤보"))->currentIndex(), 0);
    QVERIFY(!m_panel->editor().anyChanged());
    click(QStringLiteral("장수닫음_버튼"));
    QCOMPARE(m_demo.questions, 0);
    QVERIFY(testutil::readAll(slotPath()) == before);
}

void TstRelationsPanel::limitMessage() {
    // 250 relationships listed: the next addition is refused with the message and the list stays.
    QByteArray slot = testutil::readAll(slotPath());
    for (int j = 0; j < 250; ++j)
        slot.replace(SlotLayout::RelationOffset + 4 * j, 4,
                     QByteArray::fromHex("00041000"));  // brothers 1, 1
    QVERIFY(testutil::writeAll(slotPath(), slot));
    openPanel();
    QCOMPARE(list(QStringLiteral("관계_장수관계_정보창"))->count(), 250);
    testutil::chooseRow(child<QComboBox>(QStringLiteral("관계_장수관계_조정_콤보")), 2);
    click(QStringLiteral("관계_장수관계_추가"));
    QCOMPARE(m_demo.messages, QStringList{QStringLiteral("더이상 추가할수 없습니다.")});
    QCOMPARE(list(QStringLiteral("관계_장수관계_정보창"))->count(), 250);
}

// Adding what the table holds already is refused with a message naming it, and the row "없  음" adds
// nothing: neither marks the table, so closing asks nothing and the file stays. A rivalry held one way only
// gets its missing direction.
void TstRelationsPanel::addRefusedOrNothing_data() {
    QTest::addColumn<int>("kindRow");
    QTest::addColumn<bool>("swapped");      // officer A chosen in the second box, B in the first
    QTest::addColumn<bool>("rivalOneWay");  // the file holds the rivalry A-B only
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QList<int>>("added");  // kind and whether A-B (0) or B-A (1) of each added entry
    QTest::newRow("없  음") << 4 << false << false << false << QList<int>{};
    QTest::newRow("brothers held") << 0 << false << false << true << QList<int>{};
    QTest::newRow("brothers held the other way") << 0 << true << false << true << QList<int>{};
    QTest::newRow("enemies held the other way") << 1 << false << false << true << QList<int>{};
    QTest::newRow("rivals held both ways") << 2 << true << false << true << QList<int>{};
    QTest::newRow("rivals held one way") << 2 << false << true << false << QList<int>{2, 1};
    QTest::newRow("marriage not held") << 3 << true << false << false << QList<int>{3, 1};
}

void TstRelationsPanel::addRefusedOrNothing() {
    QFETCH(int, kindRow);
    QFETCH(bool, swapped);
    QFETCH(bool, rivalOneWay);
    QFETCH(bool, refused);
    QFETCH(QList<int>, added);
    openPanel();
    const int rowA = 3, rowB = 5;
    const int a = m_panel->editor().relationOfficerAtRow(rowA),
              b = m_panel->editor().relationOfficerAtRow(rowB);
    // The table: brothers A-B, enemies B-A, the rivalry A-B (and B-A), then empty entries; read by 복구.
    RelationshipTable table = RelationshipTable::fromBytes(
        testutil::readAll(slotPath()).mid(SlotLayout::RelationOffset, RelationshipLayout::CopySize));
    QList<std::array<int, 3>> held{{0, a, b}, {1, b, a}, {2, a, b}};
    if (!rivalOneWay) held.append({2, b, a});
    for (int j = 0; j < RelationshipLayout::Count; ++j) {
        if (j < held.size())
            table.entries[j].set(held[j][0], held[j][1], held[j][2]);
        else
            table.entries[j].clear();
    }
    QByteArray file = testutil::readAll(slotPath());
    file.replace(SlotLayout::RelationOffset, RelationshipLayout::CopySize, table.bytes());
    QVERIFY(testutil::writeAll(slotPath(), file));
    click(QStringLiteral("관계_장수관계_복구_버튼"));
    QListWidget* lines = list(QStringLiteral("관계_장수관계_정보창"));
    QCOMPARE(lines->count(), held.size());

    testutil::chooseRow(child<QComboBox>(QStringLiteral("관계_장수리스트_콤보(1)")), swapped ? rowB : rowA);
    testutil::chooseRow(child<QComboBox>(QStringLiteral("관계_장수리스트_콤보(2)")), swapped ? rowA : rowB);
    testutil::chooseRow(child<QComboBox>(QStringLiteral("관계_장수관계_조정_콤보")), kindRow);
    click(QStringLiteral("관계_장수관계_추가"));
    if (refused) {
        // The message names the line the table has, which the list shows chosen.
        QCOMPARE(m_demo.messages.size(), 1);
        const QStringList message = m_demo.messages.first().split(QLatin1Char('\n'));
        QCOMPARE(message.first(), QStringLiteral("이미 있는 관계입니다."));
        QVERIFY(lines->currentItem());
        QCOMPARE(message.last(), lines->currentItem()->text());
        QVERIFY(lines->currentItem()->text().startsWith(relations::relationKindLabel(kindRow)));
    } else {
        QVERIFY(m_demo.messages.isEmpty());
    }
    QCOMPARE(lines->count(), held.size() + added.size() / 2);
    m_demo.answer = SaveAnswer::Save;
    click(QStringLiteral("장수닫음_버튼"));
    QCOMPARE(m_demo.questions, added.isEmpty() ? 0 : 1);
    QVERIFY(!m_panel->isVisible());
    const QByteArray after = testutil::readAll(slotPath());
    if (added.isEmpty()) {
        QVERIFY(after == file);
        return;
    }
    const RelationshipTable saved =
        RelationshipTable::fromBytes(after.mid(SlotLayout::RelationOffset, RelationshipLayout::CopySize));
    QCOMPARE(saved.lineCount(), held.size() + added.size() / 2);
    for (int i = 0; i < added.size() / 2; ++i) {
        const RelationshipEntry& e = saved.entries[held.size() + i];
        QCOMPARE(e.kind(), added[2 * i]);
        QCOMPARE(e.officerA(), added[2 * i + 1] ? b : a);
        QCOMPARE(e.officerB(), added[2 * i + 1] ? a : b);
    }
}

void TstRelationsPanel::failedSaveKeepsPanelOpen() {
    openPanel();
    editThroughPanel(Relationships);
    const int lines = list(QStringLiteral("관계_장수관계_정보창"))->count();
    // The file ends before the relationship table: the save is refused and nothing is written.
    QByteArray shortened = testutil::readAll(slotPath()).left(SlotLayout::RelationOffset);
    QVERIFY(testutil::writeAll(slotPath(), shortened));
    m_demo.answer = SaveAnswer::Save;
    click(QStringLiteral("장수닫음_버튼"));
    QCOMPARE(m_demo.questions, 1);
    QCOMPARE(m_demo.messages.size(), 1);
    QVERIFY(m_panel->isVisible());
    QVERIFY(m_panel->editor().relationshipsChanged());
    QCOMPARE(list(QStringLiteral("관계_장수관계_정보창"))->count(), lines);
    QVERIFY(testutil::readAll(slotPath()) == shortened);
    // 아니오 then closes without writing.
    m_demo.answer = SaveAnswer::Discard;
    click(QStringLiteral("장수닫음_버튼"));
    QCOMPARE(m_demo.questions, 2);
    QVERIFY(!m_panel->isVisible());
    QVERIFY(testutil::readAll(slotPath()) == shortened);
}

void TstRelationsPanel::failureOnTheSecondSectionWritesNothing() {
    // Every section changed, the children too; the disk fails after the relationship table's eight copies,
    // in the intimacy block. One write holds every section, so the file is put back whole and the message
    // says that nothing was saved; the edits stay pending and a later save writes them all.
    openPanel();
    const QByteArray before = testutil::readAll(slotPath());
    editThroughPanel(Relationships | Intimacy | Players);
    tab(3);
    auto* children = m_demo.window()->findChild<ChildrenTab*>();
    const int record = children->editor().childOnShow();
    QVERIFY(record >= 0);
    QVERIFY(testutil::clickInto(child(QStringLiteral("육아_능력치(2)"))));
    testutil::retype(QStringLiteral("66"));
    auto* footer = child<QLabel>(QStringLiteral("저장알림_라벨"));
    const QString footerBefore = footer->text();
    {
        const testutil::FailingWrites failing(8 * 1020 + 100);
        click(QStringLiteral("장수저장_버튼"));
        QVERIFY(failing.opened() >= 1);
    }
    QVERIFY(testutil::readAll(slotPath()) == before);
    QCOMPARE(m_demo.messages.size(), 1);
    QVERIFY2(m_demo.messages[0].contains(QStringLiteral("아무것도 저장되지 않았습니다")),
             qPrintable(m_demo.messages[0]));
    QCOMPARE(footer->text(), footerBefore);
    QVERIFY(m_panel->editor().relationshipsChanged());
    QVERIFY(m_panel->editor().intimacyChanged());
    QVERIFY(m_panel->editor().playerOfficersChanged());
    QVERIFY(children->editor().modified());

    click(QStringLiteral("장수저장_버튼"));
    QCOMPARE(m_demo.messages.size(), 1);
    QByteArray expected = expectedFile(Relationships | Intimacy | Players);
    expected[SlotLayout::ChildOffset + SlotLayout::ChildSize * record + ChildLayout::Abilities + 1] =
        char(66);
    QVERIFY(testutil::readAll(slotPath()) == expected);
    QVERIFY(!m_panel->editor().anyChanged());
    QVERIFY(!children->editor().modified());
    QVERIFY(footer->text().startsWith(QStringLiteral("저장했습니다: svd_00.sav")));
}

void TstRelationsPanel::playerTabShowsItsOwnFaces() {
    openPanel();
    const RelationsEditor& editor = m_panel->editor();
    tab(2);
    clickRow(QStringLiteral("플레이어장수_리스트박스"), 1);
    clickRow(QStringLiteral("플레이어장수_활동장수_리스트박스"), 9);
    QCOMPARE(shownFace(8), faceOf(editor.playerOfficerAtRow(1)));
    QCOMPARE(shownFace(9), faceOf(editor.activeOfficerAtRow(9)));
    click(QStringLiteral("플레이어장수_설정_버튼"));  // the officer of row 1 replaced by active row 9
    // Saved from another tab: the list is read again and its first row chosen while tab 2 is hidden.
    tab(0);
    click(QStringLiteral("장수저장_버튼"));
    tab(2);
    QCOMPARE(list(QStringLiteral("플레이어장수_리스트박스"))->currentRow(), 0);
    QCOMPARE(shownFace(8), faceOf(editor.playerOfficerAtRow(0)));
    QCOMPARE(shownFace(9), faceOf(editor.activeOfficerAtRow(9)));
    // The row "장수 추가" shows no face.
    clickRow(QStringLiteral("플레이어장수_리스트박스"), 3);
    QVERIFY(qobject_cast<QLabel*>(child(QStringLiteral("이미지_사진(8)")))->pixmap().isNull());
}

void TstRelationsPanel::intimacyOfTheChosenPlayersSlot() {
    openPanel();
    tab(1);
    testutil::chooseRow(child<QComboBox>(QStringLiteral("플레이어장수_콤보")), 1);
    QCOMPARE(m_panel->editor().intimacySlot(), 2);
    QVERIFY(
        list(QStringLiteral("활동_장수친밀_정보창"))->item(0)->text().startsWith(QStringLiteral("모름▶")));
    const QByteArray before = testutil::readAll(slotPath());
    clickRow(QStringLiteral("활동_장수리스트_리스트박스"), 0);
    click(QStringLiteral("친밀_장수_친밀변경_버튼(4)"));
    click(QStringLiteral("장수저장_버튼"));
    const QByteArray after = testutil::readAll(slotPath());
    QCOMPARE(after.mid(blockAt(1), 510), before.mid(blockAt(1), 510));
    // Value 0 of slot 2 is the top five bits of its block: 4 = 00100.
    QCOMPARE(quint8(after[blockAt(2)]), quint8(0x27));
    QCOMPARE(after.mid(blockAt(2) + 1, 509), before.mid(blockAt(2) + 1, 509));
    QVERIFY(
        list(QStringLiteral("활동_장수친밀_정보창"))->item(0)->text().startsWith(QStringLiteral("무시▶")));
}

void TstRelationsPanel::pendingIntimacyAskedBeforeReload_data() {
    QTest::addColumn<bool>("restorePlayers");  // false: another player chosen
    QTest::addColumn<int>("answer");
    QTest::newRow("another player, 예") << false << int(SaveAnswer::Save);
    QTest::newRow("another player, 아니오") << false << int(SaveAnswer::Discard);
    QTest::newRow("another player, 취소") << false << int(SaveAnswer::Cancel);
    QTest::newRow("player list restored, 예") << true << int(SaveAnswer::Save);
    QTest::newRow("player list restored, 아니오") << true << int(SaveAnswer::Discard);
    QTest::newRow("player list restored, 취소") << true << int(SaveAnswer::Cancel);
}

void TstRelationsPanel::pendingIntimacyAskedBeforeReload() {
    QFETCH(bool, restorePlayers);
    QFETCH(int, answer);
    openPanel();
    tab(1);
    testutil::chooseRow(child<QComboBox>(QStringLiteral("플레이어장수_콤보")), 1);
    const QByteArray before = testutil::readAll(slotPath());
    clickRow(QStringLiteral("활동_장수리스트_리스트박스"), 3);
    click(QStringLiteral("친밀_장수_친밀변경_버튼(19)"));
    m_demo.answer = SaveAnswer(answer);
    if (restorePlayers) {
        tab(2);
        click(QStringLiteral("플레이어장수_복구_버튼"));
    } else {
        testutil::chooseRow(child<QComboBox>(QStringLiteral("플레이어장수_콤보")), 2);
    }
    QCOMPARE(m_demo.questions, 1);
    const QByteArray after = testutil::readAll(slotPath());
    if (SaveAnswer(answer) == SaveAnswer::Cancel) {
        // 취소 stays with the edited block of the second player, the choice showing him again.
        QVERIFY(after == before);
        QVERIFY(m_panel->editor().intimacyChanged());
        QCOMPARE(m_panel->editor().intimacySlot(), 2);
        QCOMPARE(child<QComboBox>(QStringLiteral("플레이어장수_콤보"))->currentIndex(), 1);
        QCOMPARE(m_panel->editor().intimacyValue(3), 19);
        return;
    }
    if (SaveAnswer(answer) == SaveAnswer::Save) {
        // Value 3 of slot 2 (bits 15-19 of the block) became 19 = 10011: byte 1 keeps its top seven bits.
        QCOMPARE(quint8(after[blockAt(2) + 1]), quint8(0xFF));
        QCOMPARE(quint8(after[blockAt(2) + 2]), quint8(0x3F));
        QCOMPARE(testutil::diffRanges(before, after).size(), 1);
    } else {
        QVERIFY(after == before);
    }
    QVERIFY(!m_panel->editor().intimacyChanged());
    QCOMPARE(m_panel->editor().intimacySlot(), restorePlayers ? 0 : 3);
    QCOMPARE(child<QComboBox>(QStringLiteral("플레이어장수_콤보"))->currentIndex(), restorePlayers ? 0 : 2);
    // Nothing is left to ask about.
    click(QStringLiteral("장수닫음_버튼"));
    QCOMPARE(m_demo.questions, 1);
}

QTEST_MAIN(TstRelationsPanel)
void TstRelationsPanel::childrenSavedWithThePanel_data() {
    QTest::addColumn<bool>("byCloseQuestion");
    QTest::newRow("save button") << false;
    QTest::newRow("close, answered 예") << true;
}

void TstRelationsPanel::childrenSavedWithThePanel() {
    // The children tab is part of the relations panel: its change is saved by the shared save button, or
    // asked about once when the panel is closed, together with the other sections.
    QFETCH(bool, byCloseQuestion);
    openPanel();
    const QByteArray before = testutil::readAll(slotPath());
    tab(3);
    auto* children = m_demo.window()->findChild<ChildrenTab*>();
    QVERIFY(children && children->isVisible());
    const int record = children->editor().childOnShow();
    QVERIFY(record >= 0);
    QVERIFY(testutil::clickInto(child(QStringLiteral("육아_능력치(1)"))));
    testutil::retype(QStringLiteral("77"));
    QVERIFY(children->editor().modified());
    m_demo.answer = SaveAnswer::Save;
    click(byCloseQuestion ? QStringLiteral("장수닫음_버튼") : QStringLiteral("장수저장_버튼"));
    QCOMPARE(m_demo.questions, byCloseQuestion ? 1 : 0);
    QVERIFY2(m_demo.messages.isEmpty(), qPrintable(m_demo.messages.join(u'\n')));
    const QByteArray after = testutil::readAll(slotPath());
    const qint64 at = SlotLayout::ChildOffset + SlotLayout::ChildSize * record + ChildLayout::Abilities;
    QCOMPARE(quint8(after[at]), quint8(77));
    const auto ranges = testutil::diffRanges(before, after);
    QCOMPARE(ranges.size(), 1);
    QCOMPARE(ranges.first().first, at);
    QCOMPARE(ranges.first().second, at);
    QVERIFY(!children->editor().modified());
}

#include "tst_relations_panel.moc"
