// A save slot changed by the game while an entry of it is on show: the save writes nothing and either asks
// whether to read the entry again (the entry's records changed) or says that the file is gone (removed, cut
// short, replaced by a folder).
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QtEndian>
#include <functional>

#include "app/main_window.h"
#include "city/city_panel.h"
#include "city/city_record.h"
#include "city/city_table.h"
#include "city/city_table_window.h"
#include "common/demo_game.h"
#include "common/preview_answer.h"
#include "common/test_host.h"
#include "common/test_util.h"
#include "common/widget_util.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/item_table.h"
#include "gamefiles/sections.h"
#include "graphics/graphics_editor.h"
#include "graphics/graphics_panel.h"
#include "newofficer/custom_officer.h"
#include "newofficer/newofficer_dialog.h"
#include "newofficer/newofficer_io.h"
#include "officer/officer_panel.h"
#include "officer/officer_record.h"
#include "officer/officer_table.h"
#include "officer/officer_table_window.h"
#include "relations/children.h"
#include "relations/children_tab.h"
#include "relations/player_officers.h"
#include "relations/relations_panel.h"
#include "relations/relationships.h"

using namespace app;
using namespace city;
using namespace gamefiles;
using namespace newofficer;
using namespace officer;
using namespace relations;
using namespace widgets;

namespace {

enum class Change { OtherField, Removed, Truncated, Folder };

constexpr int kOfficer = 5;
constexpr int kCity = 7;

qint64 officerAt(int n) {
    return SlotLayout::OfficerOffset + SlotLayout::OfficerSize * n;
}

qint64 cityAt(int c) {
    return SlotLayout::CityOffset + SlotLayout::CitySize * (c - 1);
}

// Another value than the one held: the game's change of a byte.
quint8 otherThan(quint8 value, quint8 wanted) {
    return value == wanted ? quint8(wanted + 1) : wanted;
}

// A save of one kind as the player makes it, and the byte the game changes meanwhile inside the region that
// save writes (but not the byte the player changed).
struct SaveKind {
    QString file;                          // the game file the save writes
    bool slot = true;                      // needs a save slot open
    bool modal = false;                    // runs inside the modal dialog the main button opens
    qint64 gameAt = -1;                    // set by open(): the byte the game changes ...
    quint8 gameValue = 0;                  // ... and the value it writes there
    qint64 regionAt = -1, regionSize = 0;  // set by open() where one range holds every byte the save writes
    std::function<void()> open;            // the panel or window on show, the entry chosen
    std::function<void()> edit;            // the player's edit
    std::function<void()> save;            // the player's save
    std::function<bool()> pending;         // the edit on show, marked unsaved
    std::function<bool()> modified;        // anything marked unsaved (none for table windows)
    std::function<void(const QByteArray&)> showsFile;  // the panel shows the file's (the game's) value
    std::function<void(const QByteArray&)> written;    // the player's value is in the file
};

}  // namespace

class TstChangedFiles : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void changedUnderTheEditor_data();
    void changedUnderTheEditor();
    void reloadShowsTheGamesValues();
    void cityReloadShowsTheGamesValues();
    void unchangedFileSavesAsBefore();
    void newOfficerRecordChangedByTheGame();
    void everySaveOverTheGamesChange_data();
    void everySaveOverTheGamesChange();

private:
    template <typename T = QWidget>
    T* child(const QString& name) const {
        return testutil::namedChild<T>(m_window, name);
    }
    QString slotPath() const { return m_demo.filePath(QStringLiteral("svd_00.sav")); }
    void typeInto(const QString& name, const QString& text) {
        QVERIFY(testutil::clickInto(child(name)));
        testutil::retype(text);
    }
    void openPanel(const QString& button);
    // Shows the officer or the city of the test, with a new value typed into its first box.
    void showAndEdit(bool officer);
    // What the game does to the file while the entry is on show; returns the bytes the file then holds.
    QByteArray changeFile(Change change, bool officer);

    // The kinds of save of everySaveOverTheGamesChange, by the name of their row.
    SaveKind saveKind(const QString& name);
    void runSaveKind();
    void clickRow(const QString& list, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void find(const QString& box, const QString& text);
    QString shownText(const QString& name) const { return root<QLineEdit>(name)->text(); }
    template <typename T = QWidget>
    T* root(const QString& name) const {
        return testutil::namedChild<T>(m_root ? m_root : m_window, name);
    }
    RelationsPanel* relationsPanel() const { return m_window->findChild<RelationsPanel*>(); }
    void openRelationsTab(int tab);
    quint8 byteAt(const QByteArray& file, qint64 at) const { return quint8(file[at]); }

    SaveKind m_kind;
    QObject* m_root = nullptr;  // the dialog of a modal kind
    int m_record = -1;          // the record of the kind (child, item, officer)
    int m_count = 0;            // lines or rows on show before the edit
    QList<int> m_chosen;        // the officers or cities of a batch

    testutil::DemoGame m_demo;
    MainWindow* m_window = nullptr;
    int m_asked = 0;
    ChangedAnswer m_answer = ChangedAnswer::Cancel;
};

void TstChangedFiles::initTestCase() {
    QString error;
    QVERIFY2(m_demo.writeMaster({1}, &error), qPrintable(error));
}

void TstChangedFiles::init() {
    QVERIFY(m_demo.freshCopy());
    m_asked = 0;
    m_answer = ChangedAnswer::Cancel;
    setChangedQuestionHook([this](const QString& text) {
        ++m_asked;
        m_demo.messages << text;
        return m_answer;
    });
}

void TstChangedFiles::cleanup() {
    setChangedQuestionHook({});
    delete m_window;
    m_window = nullptr;
}

void TstChangedFiles::openPanel(const QString& button) {
    m_window = new MainWindow(m_demo.path());
    m_window->show();
    testutil::clickNamed(m_window, QStringLiteral("열기버튼"));
    testutil::clickNamed(m_window, QStringLiteral("오픈(1)"));
    testutil::clickNamed(m_window, button);
    QVERIFY(m_demo.messages.isEmpty());
}

void TstChangedFiles::showAndEdit(bool officer) {
    if (officer) {
        openPanel(QStringLiteral("장수편집버튼"));
        auto* list = child<QComboBox>(QStringLiteral("장수리스트_콤보"));
        for (int r = 0; r < list->count(); ++r)
            if (m_window->names().officerAtRow(r, 1) == kOfficer) testutil::chooseRow(list, r);
        QCOMPARE(m_window->findChild<OfficerPanel*>()->officerOnShow(), kOfficer);
        typeInto(QStringLiteral("능력치(1)"), QStringLiteral("97"));
    } else {
        openPanel(QStringLiteral("도시편집버튼"));
        QTest::mouseClick(child(QStringLiteral("도시버튼(%1)").arg(kCity)), Qt::LeftButton);
        typeInto(QStringLiteral("금"), QStringLiteral("4321"));
    }
}

QByteArray TstChangedFiles::changeFile(Change change, bool officer) {
    QByteArray file = testutil::readAll(slotPath());
    switch (change) {
        case Change::OtherField:
            // 지력 of the officer, or the soldiers of the city: a field the player did not touch.
            if (officer)
                file[officerAt(kOfficer) + OfficerLayout::Abilities + 1] = char(33);
            else
                file[cityOffset(kCity) + CityLayout::Soldiers] =
                    char(quint8(file[cityOffset(kCity) + CityLayout::Soldiers]) ^ 0x5A);
            break;
        case Change::Removed:
            QFile::remove(slotPath());
            return {};
        case Change::Truncated:
            file.truncate(officer ? officerAt(kOfficer) : cityOffset(kCity));
            break;
        case Change::Folder:
            QFile::remove(slotPath());
            QDir().mkpath(slotPath());
            return {};
    }
    if (!testutil::writeAll(slotPath(), file)) qFatal("cannot change the slot");
    return file;
}

void TstChangedFiles::changedUnderTheEditor_data() {
    QTest::addColumn<bool>("officer");
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("said");  // a word of the one message
    for (bool officer : {true, false}) {
        const char* panel = officer ? "officer: " : "city: ";
        QTest::newRow(qPrintable(panel + QStringLiteral("game changed another field")))
            << officer << Change::OtherField << QStringLiteral("바꿨습니다");
        QTest::newRow(qPrintable(panel + QStringLiteral("file removed")))
            << officer << Change::Removed << QStringLiteral("없어졌습니다");
        QTest::newRow(qPrintable(panel + QStringLiteral("file truncated")))
            << officer << Change::Truncated << QStringLiteral("짧아졌습니다");
        QTest::newRow(qPrintable(panel + QStringLiteral("folder in its place")))
            << officer << Change::Folder << QStringLiteral("폴더");
    }
}

void TstChangedFiles::changedUnderTheEditor() {
    QFETCH(bool, officer);
    QFETCH(Change, change);
    QFETCH(QString, said);
    showAndEdit(officer);
    const QByteArray changed = changeFile(change, officer);

    testutil::clickNamed(m_window,
                         officer ? QStringLiteral("장수저장_버튼") : QStringLiteral("도시저장_버튼"));

    // Nothing written, one message naming what happened, and the question only for a changed entry.
    QCOMPARE(m_demo.messages.size(), 1);
    QVERIFY2(m_demo.messages[0].contains(said), qPrintable(m_demo.messages[0]));
    QVERIFY(m_demo.messages[0].contains(QStringLiteral("아무것도 저장하지 않았습니다")));
    QCOMPARE(m_asked, change == Change::OtherField ? 1 : 0);
    const QFileInfo info(slotPath());
    if (change == Change::Removed) QVERIFY(!info.exists());
    if (change == Change::Folder) QVERIFY(info.isDir());
    if (!changed.isEmpty()) QCOMPARE(testutil::readAll(slotPath()) == changed, true);
    // 취소 (or no choice at all): the player's value stays on show, still to be saved.
    QCOMPARE(child<QLineEdit>(officer ? QStringLiteral("능력치(1)") : QStringLiteral("금"))->text(),
             officer ? QStringLiteral("97") : QStringLiteral("4321"));
    QCOMPARE(officer ? m_window->findChild<OfficerPanel*>()->isEditing()
                     : m_window->findChild<CityPanel*>()->isChanged(),
             true);
}

// The case of the report: the game raises 지력 while the player types 무력. 다시 읽기 shows the game's 지력
// and the file's 무력; typing 무력 again and saving then writes only 무력, keeping the game's 지력.
void TstChangedFiles::reloadShowsTheGamesValues() {
    showAndEdit(true);
    const QByteArray changed = changeFile(Change::OtherField, true);
    const int strength = quint8(changed[officerAt(kOfficer) + OfficerLayout::Abilities]);
    m_answer = ChangedAnswer::Reload;
    testutil::clickNamed(m_window, QStringLiteral("장수저장_버튼"));
    QCOMPARE(m_asked, 1);
    QCOMPARE(testutil::readAll(slotPath()) == changed, true);
    QCOMPARE(child<QLineEdit>(QStringLiteral("능력치(2)"))->text(), QStringLiteral("33"));
    QCOMPARE(child<QLineEdit>(QStringLiteral("능력치(1)"))->text(), QString::number(strength));
    QVERIFY(!m_window->findChild<OfficerPanel*>()->isEditing());

    typeInto(QStringLiteral("능력치(1)"), QStringLiteral("97"));
    testutil::clickNamed(m_window, QStringLiteral("장수저장_버튼"));
    QCOMPARE(m_asked, 1);
    // The save writes the officer's records (with what a save of his always normalises), never the game's
    // 지력 back.
    const QByteArray after = testutil::readAll(slotPath());
    QCOMPARE(quint8(after[officerAt(kOfficer) + OfficerLayout::Abilities]), quint8(97));
    QCOMPARE(quint8(after[officerAt(kOfficer) + OfficerLayout::Abilities + 1]), quint8(33));
    const qint64 location = SlotLayout::LocationOffset + SlotLayout::LocationSize * kOfficer;
    for (const auto& [first, last] : testutil::diffRanges(changed, after)) {
        const bool inOfficer = first >= officerAt(kOfficer) && last < officerAt(kOfficer + 1);
        const bool inLocation = first >= location && last < location + SlotLayout::LocationSize;
        QVERIFY2(inOfficer || inLocation, qPrintable(QStringLiteral("%1..%2").arg(first).arg(last)));
    }
}

void TstChangedFiles::cityReloadShowsTheGamesValues() {
    showAndEdit(false);
    const QString goldBefore = QStringLiteral("4321");
    const QByteArray changed = changeFile(Change::OtherField, false);
    m_answer = ChangedAnswer::Reload;
    testutil::clickNamed(m_window, QStringLiteral("도시저장_버튼"));
    QCOMPARE(m_asked, 1);
    QCOMPARE(testutil::readAll(slotPath()) == changed, true);
    QVERIFY(!m_window->findChild<CityPanel*>()->isChanged());
    QVERIFY(child<QLineEdit>(QStringLiteral("금"))->text() != goldBefore);
    // Saved now, the file keeps the game's soldiers.
    typeInto(QStringLiteral("금"), goldBefore);
    testutil::clickNamed(m_window, QStringLiteral("도시저장_버튼"));
    QCOMPARE(m_asked, 1);
    const QByteArray after = testutil::readAll(slotPath());
    QCOMPARE(after.mid(cityOffset(kCity) + CityLayout::Soldiers, 4),
             changed.mid(cityOffset(kCity) + CityLayout::Soldiers, 4));
    QVERIFY(testutil::changedOnlyInside(changed, after, cityOffset(kCity) + CityLayout::Gold, 4));
    QVERIFY(after != changed);
}

// The game rewrote the file with the same bytes (a save without changes, a copy put back): the check lets
// the save through.
void TstChangedFiles::unchangedFileSavesAsBefore() {
    showAndEdit(true);
    const QByteArray before = testutil::readAll(slotPath());
    QFile::remove(slotPath());
    QVERIFY(testutil::writeAll(slotPath(), before));
    testutil::clickNamed(m_window, QStringLiteral("장수저장_버튼"));
    QVERIFY2(m_demo.messages.isEmpty(), qPrintable(m_demo.messages.join('\n')));
    QCOMPARE(m_asked, 0);
    QCOMPARE(quint8(testutil::readAll(slotPath())[officerAt(kOfficer) + OfficerLayout::Abilities]), 97);
}

// The new-officer dialog gets the check from its core: a custom officer changed by the game since he was
// shown is not written over; the message says so and the typed value stays.
void TstChangedFiles::newOfficerRecordChangedByTheGame() {
    testutil::TestHost host(m_demo.path());
    NewOfficerDialog dialog(host, nullptr);
    dialog.show();
    const QList<newofficer::ListEntry> entries = newofficer::SinJangsuListRtn(host.names());
    for (int r = 0; r < entries.size(); ++r)
        if (entries[r].officer == 660)
            testutil::chooseRow(testutil::namedChild<QComboBox>(&dialog, QStringLiteral("장수리스트_콤보")),
                                r);
    QCOMPARE(dialog.officerOnShow(), 660);
    QVERIFY(testutil::clickInto(testutil::namedChild(&dialog, QStringLiteral("능력치(1)"))));
    testutil::retype(QStringLiteral("97"));
    const QString system = m_demo.filePath(gamefolder::kSystemSave);
    QByteArray changed = testutil::readAll(system);
    changed[SystemSaveLayout::CustomOfficerOffset + 100] =
        char(changed[SystemSaveLayout::CustomOfficerOffset + 100] ^ 1);
    QVERIFY(testutil::writeAll(system, changed));
    testutil::clickNamed(&dialog, QStringLiteral("저장_버튼"));
    QCOMPARE(testutil::readAll(system) == changed, true);
    QCOMPARE(m_demo.messages.size(), 1);
    QVERIFY2(m_demo.messages[0].contains(QStringLiteral("바꿨습니다")), qPrintable(m_demo.messages[0]));
    QCOMPARE(testutil::namedChild<QLineEdit>(&dialog, QStringLiteral("능력치(1)"))->text(),
             QStringLiteral("97"));
}

// ---- Every save over a byte the game changed -----------------------------------------------------------

void TstChangedFiles::clickRow(const QString& list, int row, Qt::KeyboardModifiers modifiers) {
    auto* box = root<QListWidget>(list);
    QVERIFY(box->isVisible() && row < box->count());
    box->scrollToItem(box->item(row));
    QTest::mouseClick(box->viewport(), Qt::LeftButton, modifiers,
                      box->visualItemRect(box->item(row)).center());
}

void TstChangedFiles::find(const QString& box, const QString& text) {
    QVERIFY(testutil::clickInto(root(box)));
    testutil::retype(text);
    testutil::pressKey(Qt::Key_Return);
}

void TstChangedFiles::openRelationsTab(int tab) {
    testutil::clickNamed(m_window, QStringLiteral("관계버튼"));
    QVERIFY(relationsPanel() && relationsPanel()->isVisible());
    testutil::clickTab(child<QTabWidget>(QStringLiteral("장수관계_탭")), tab);
}

SaveKind TstChangedFiles::saveKind(const QString& name) {
    const QString slotFile = QStringLiteral("svd_00.sav");
    const auto saveButton = [this](const QString& button) {
        return [this, button] { testutil::clickNamed(m_window, button); };
    };
    const auto slotByte = [this](qint64 at) { return quint8(testutil::readAll(slotPath())[at]); };
    SaveKind k;
    k.file = slotFile;
    if (name == u"relations intimacy") {
        // Row 3 of the first player's block set to 호의 (bits 15-19); the game changes row 32 (the top five
        // bits of byte 20).
        k.open = [=, this] {
            openRelationsTab(1);
            const int slot = relationsPanel()->editor().intimacySlot();
            QVERIFY(slot >= 0 && relationsPanel()->editor().activeRows().size() > 32);
            m_kind.gameAt =
                SlotLayout::PlayerOffset + SlotLayout::PlayerSize * slot + SlotLayout::PlayerIntimacy + 20;
            const quint8 old = slotByte(m_kind.gameAt);
            m_kind.gameValue = quint8(otherThan(old >> 3, 9) << 3 | (old & 7));
            m_kind.regionAt = m_kind.gameAt - 20;
            m_kind.regionSize = SlotLayout::PlayerIntimacySize;
        };
        k.edit = [this] {
            clickRow(QStringLiteral("활동_장수리스트_리스트박스"), 3);
            testutil::clickNamed(m_window, QStringLiteral("친밀_장수_친밀변경_버튼(19)"));
        };
        k.save = saveButton(QStringLiteral("장수저장_버튼"));
        k.pending = [this] {
            return relationsPanel()->editor().intimacyChanged() &&
                   relationsPanel()->editor().intimacyValue(3) == 19;
        };
        k.modified = [this] { return relationsPanel()->editor().anyChanged(); };
        k.showsFile = [this](const QByteArray&) {
            QCOMPARE(relationsPanel()->editor().intimacyValue(32), m_kind.gameValue >> 3);
            QCOMPARE(root<QListWidget>(QStringLiteral("활동_장수친밀_정보창"))->item(32)->text(),
                     relationsPanel()->editor().intimacyLine(32));
        };
        k.written = [this](const QByteArray& after) {
            const qint64 block = m_kind.gameAt - 20;
            QCOMPARE((byteAt(after, block + 1) & 1) << 4 | byteAt(after, block + 2) >> 4, 19);
        };
    } else if (name == u"relationship added") {
        // Sworn brothers added after the listed relationships; the game changes the kind of the first.
        k.open = [=, this] {
            openRelationsTab(0);
            QVERIFY(relationsPanel()->editor().relationships().lineCount() > 0);
            m_kind.gameAt = RelationshipLayout::copyOffset(0) + RelationshipLayout::High;
            m_kind.gameValue = slotByte(m_kind.gameAt) ^ 0x40;
            m_kind.regionAt = RelationshipLayout::copyOffset(0);
            m_kind.regionSize = RelationshipLayout::CopyStride * RelationshipLayout::Copies;
        };
        k.edit = [this] {
            m_count = root<QListWidget>(QStringLiteral("관계_장수관계_정보창"))->count();
            testutil::chooseRow(root<QComboBox>(QStringLiteral("관계_장수리스트_콤보(1)")), 3);
            find(QStringLiteral("관계_장수리스트_콤보(2)"), relationsPanel()->editor().activeRows()[6]);
            testutil::chooseRow(root<QComboBox>(QStringLiteral("관계_장수관계_조정_콤보")), 0);
            testutil::clickNamed(m_window, QStringLiteral("관계_장수관계_추가"));
        };
        k.save = saveButton(QStringLiteral("장수저장_버튼"));
        k.pending = [this] {
            return relationsPanel()->editor().relationshipsChanged() &&
                   root<QListWidget>(QStringLiteral("관계_장수관계_정보창"))->count() == m_count + 1;
        };
        k.modified = [this] { return relationsPanel()->editor().anyChanged(); };
        k.showsFile = [this](const QByteArray&) {
            auto* lines = root<QListWidget>(QStringLiteral("관계_장수관계_정보창"));
            QCOMPARE(lines->count(), m_count);
            QVERIFY2(lines->item(0)->text().contains(relationKindLabel(m_kind.gameValue >> 6)),
                     qPrintable(lines->item(0)->text()));
        };
        k.written = [this](const QByteArray& after) {
            // The new entry (sworn brothers: kind 0, its low bits too) follows the listed ones.
            const qint64 entry = RelationshipLayout::copyOffset(0) + RelationshipLayout::EntrySize * m_count;
            QVERIFY(byteAt(after, entry + RelationshipLayout::High) != RelationshipLayout::EmptyHigh);
            QCOMPARE(byteAt(after, entry + RelationshipLayout::High) >> 6, 0);
        };
    } else if (name == u"player officer list") {
        // The officer of active row 9 added to the players; the game puts another officer in the first
        // player's reference.
        k.open = [=, this] {
            openRelationsTab(2);
            m_kind.gameAt = PlayerSlotLayout::refOffset(0);
            const QByteArray file = testutil::readAll(slotPath());
            const int count = relationsPanel()->editor().activeRows().size();
            QList<int> taken{9};
            for (int s = 0; s < kMaxPlayers; ++s)
                taken << qFromLittleEndian<qint16>(file.constData() + PlayerSlotLayout::refOffset(s)) -
                             ActiveRefBase;
            QVERIFY(taken[1] >= 0 && taken[1] < count);  // the first player is an active officer
            m_record = 0;
            while (taken.contains(m_record)) ++m_record;
            QVERIFY(m_record < count);
            m_kind.gameValue = quint8(ActiveRefBase + m_record);  // the low byte; the high one stays 3
            QCOMPARE(byteAt(file, m_kind.gameAt + 1), quint8((ActiveRefBase + m_record) >> 8));
        };
        k.edit = [this] {
            auto* players = root<QListWidget>(QStringLiteral("플레이어장수_리스트박스"));
            clickRow(QStringLiteral("플레이어장수_리스트박스"), players->count() - 1);
            find(QStringLiteral("플레이어장수_활동장수_텍스트박스"),
                 relationsPanel()->editor().activeRows()[9]);
            testutil::clickNamed(m_window, QStringLiteral("플레이어장수_설정_버튼"));
        };
        k.save = saveButton(QStringLiteral("장수저장_버튼"));
        k.pending = [this] {
            const auto* players = root<QListWidget>(QStringLiteral("플레이어장수_리스트박스"));
            return relationsPanel()->editor().playerOfficersChanged() &&
                   !players->findItems(relationsPanel()->editor().activeRows()[9], Qt::MatchExactly)
                        .isEmpty();
        };
        k.modified = [this] { return relationsPanel()->editor().anyChanged(); };
        k.showsFile = [this](const QByteArray&) {
            QCOMPARE(root<QListWidget>(QStringLiteral("플레이어장수_리스트박스"))->item(0)->text(),
                     relationsPanel()->editor().activeRows()[m_record]);
        };
        k.written = [](const QByteArray& after) {
            QList<int> refs;
            for (int s = 0; s < kMaxPlayers; ++s)
                refs << qFromLittleEndian<qint16>(after.constData() + PlayerSlotLayout::refOffset(s));
            QVERIFY(refs.contains(ActiveRefBase + 9));
        };
    } else if (name.startsWith(u"children")) {
        // 능력치(1) of the child on show typed; the game changes the child's 능력치(2).
        const bool byChoice = name.contains(u"another child");
        k.open = [=, this] {
            openRelationsTab(3);
            m_record = m_window->findChild<ChildrenTab*>()->editor().childOnShow();
            QVERIFY(m_record >= 0);
            m_kind.gameAt =
                SlotLayout::ChildOffset + SlotLayout::ChildSize * m_record + ChildLayout::Abilities + 1;
            m_kind.gameValue = otherThan(slotByte(m_kind.gameAt), 42);
            m_kind.regionAt = SlotLayout::ChildOffset;
            m_kind.regionSize = SlotLayout::ChildDescOffset + SlotLayout::ChildDescSize * ChildLayout::Count -
                                SlotLayout::ChildOffset;
        };
        k.edit = [this] {
            QVERIFY(testutil::clickInto(root(QStringLiteral("육아_능력치(1)"))));
            testutil::retype(QStringLiteral("77"));
        };
        if (byChoice)
            k.save = [this] {
                m_demo.answer = SaveAnswer::Save;
                testutil::chooseRow(root<QComboBox>(QStringLiteral("육아_리스트_콤보")), 1);
            };
        else
            k.save = saveButton(QStringLiteral("장수저장_버튼"));
        k.pending = [this] {
            const ChildrenTab* tab = m_window->findChild<ChildrenTab*>();
            return tab->editor().modified() && tab->editor().childOnShow() == m_record &&
                   shownText(QStringLiteral("육아_능력치(1)")) == u"77";
        };
        k.modified = [this] {
            return m_window->findChild<ChildrenTab*>()->editor().modified() ||
                   relationsPanel()->editor().anyChanged();
        };
        k.showsFile = [this](const QByteArray&) {
            QCOMPARE(m_window->findChild<ChildrenTab*>()->editor().childOnShow(), m_record);
            QCOMPARE(shownText(QStringLiteral("육아_능력치(2)")), QString::number(m_kind.gameValue));
        };
        k.written = [this](const QByteArray& after) {
            QCOMPARE(byteAt(after, m_kind.gameAt - 1), quint8(77));
        };
    } else if (name == u"item") {
        // The power of item 5 typed; the game changes the item's kind.
        k.file = gamefolder::kScenario;
        k.slot = false;
        k.open = [=, this] {
            QVERIFY(m_demo.ownPictureStore());
            testutil::clickNamed(m_window, QStringLiteral("세력버튼"));
            testutil::clickTab(child<QTabWidget>(QStringLiteral("이미지변경_탭")), 0);
            m_record = 5;
            testutil::chooseRow(child<QComboBox>(QStringLiteral("그래픽_아이템리스트_콤보")), m_record);
            m_kind.gameAt = ItemLayout::Base + ItemLayout::Size * m_record + ItemLayout::ItemKind;
            const quint8 kind = quint8(testutil::readAll(m_demo.filePath(m_kind.file))[m_kind.gameAt]);
            QCOMPARE(child<QComboBox>(QStringLiteral("그래픽_아이템종류_콤보"))->currentIndex(), int(kind));
            m_kind.gameValue = quint8((kind + 1) % ItemLayout::KindCount);
            m_kind.regionAt = ItemLayout::Base + ItemLayout::Size * m_record;
            m_kind.regionSize = ItemLayout::Size;
        };
        k.edit = [this] {
            QVERIFY(testutil::clickInto(child(QStringLiteral("그래픽_아이템파워"))));
            testutil::retype(QStringLiteral("88"));
        };
        k.save = saveButton(QStringLiteral("그래픽저장_버튼"));
        const auto panel = [this] { return m_window->findChild<graphics::GraphicsPanel*>(); };
        k.pending = [=, this] {
            return panel()->editState() == int(graphics::EditState::Changed) &&
                   shownText(QStringLiteral("그래픽_아이템파워")) == u"88";
        };
        k.modified = [=] { return panel()->editState() != int(graphics::EditState::Clean); };
        k.showsFile = [this](const QByteArray&) {
            QCOMPARE(child<QComboBox>(QStringLiteral("그래픽_아이템리스트_콤보"))->currentIndex(), m_record);
            QCOMPARE(child<QComboBox>(QStringLiteral("그래픽_아이템종류_콤보"))->currentIndex(),
                     int(m_kind.gameValue));
        };
        k.written = [this](const QByteArray& after) {
            QCOMPARE(byteAt(after, m_kind.gameAt - ItemLayout::ItemKind + ItemLayout::ItemPower), quint8(88));
        };
    } else if (name == u"officer table batch") {
        // 무력 at least 80 for the first three listed officers below it; the game changes the 지력 of the
        // second.
        k.open = [=, this] {
            testutil::clickNamed(m_window, QStringLiteral("장수편집버튼"));
            testutil::clickNamed(m_window, QStringLiteral("장수일람_버튼"));
            QVERIFY(QTest::qWaitForWindowExposed(child<OfficerTableWindow>(QStringLiteral("장수일람"))));
            const int onShow = m_window->findChild<OfficerPanel*>()->officerOnShow();
            QAbstractItemModel* model = child<QTableView>(QStringLiteral("장수일람_표"))->model();
            m_chosen.clear();
            for (int r = 0; r < model->rowCount() && m_chosen.size() < 3; ++r)
                if (model->index(r, OfficerColumn::Ability1).data().toInt() < 80 &&
                    model->index(r, OfficerColumn::Number).data().toInt() != onShow)
                    m_chosen << r;
            QCOMPARE(m_chosen.size(), 3);
            m_record = model->index(m_chosen[1], OfficerColumn::Number).data().toInt();
            m_kind.gameAt = officerAt(m_record) + OfficerLayout::Abilities + 1;
            m_kind.gameValue = otherThan(slotByte(m_kind.gameAt), 33);
        };
        k.edit = [this] {
            auto* view = child<QTableView>(QStringLiteral("장수일람_표"));
            for (int i = 0; i < m_chosen.size(); ++i) {
                const QModelIndex index = view->model()->index(m_chosen[i], OfficerColumn::Name);
                view->scrollTo(index);
                QTest::mouseClick(view->viewport(), Qt::LeftButton,
                                  i == 0 ? Qt::NoModifier : Qt::ControlModifier,
                                  view->visualRect(index).center());
            }
            auto* fields = child<QComboBox>(QStringLiteral("장수일람_필드_콤보"));
            testutil::chooseRow(fields, fields->findText(QStringLiteral("무력")));
            auto* operations = child<QComboBox>(QStringLiteral("장수일람_연산_콤보"));
            testutil::chooseRow(operations, operations->findText(QStringLiteral("최소")));
            QVERIFY(testutil::clickInto(child(QStringLiteral("장수일람_값"))));
            testutil::retype(QStringLiteral("80"));
        };
        k.save = [this] {
            testutil::PreviewAnswer preview(QStringLiteral("적용"));
            testutil::clickNamed(m_window, QStringLiteral("장수일람_적용_버튼"));
            QVERIFY(preview.shown());
        };
        k.pending = [this] {
            auto* view = child<QTableView>(QStringLiteral("장수일람_표"));
            bool below = view->selectionModel()->selectedRows().size() == 3;
            for (int r : m_chosen)
                below = below && view->model()->index(r, OfficerColumn::Ability1).data().toInt() < 80;
            return below && shownText(QStringLiteral("장수일람_값")) == u"80";
        };
        k.showsFile = [this](const QByteArray&) {
            QAbstractItemModel* model = child<QTableView>(QStringLiteral("장수일람_표"))->model();
            QCOMPARE(model->index(m_chosen[1], OfficerColumn::Number).data().toInt(), m_record);
            QCOMPARE(model->index(m_chosen[1], OfficerColumn::Ability1 + 1).data().toInt(),
                     int(m_kind.gameValue));
        };
        k.written = [this](const QByteArray& after) {
            QAbstractItemModel* model = child<QTableView>(QStringLiteral("장수일람_표"))->model();
            for (int r : m_chosen) {
                const int n = model->index(r, OfficerColumn::Number).data().toInt();
                QCOMPARE(byteAt(after, officerAt(n) + OfficerLayout::Abilities), quint8(80));
            }
        };
    } else if (name == u"city table batch") {
        // 금 5000 for cities 3 to 5; the game changes the soldiers of city 4.
        k.open = [=, this] {
            testutil::clickNamed(m_window, QStringLiteral("도시편집버튼"));
            testutil::clickNamed(m_window, QStringLiteral("도시일람_버튼"));
            QVERIFY(QTest::qWaitForWindowExposed(child<CityTableWindow>(QStringLiteral("도시일람"))));
            m_kind.gameAt = cityAt(4) + CityLayout::Soldiers;
            m_kind.gameValue = slotByte(m_kind.gameAt) ^ 0x5A;
            m_kind.regionAt = cityAt(3);
            m_kind.regionSize = cityAt(6) - cityAt(3);
        };
        k.edit = [this] {
            auto* view = child<QTableView>(QStringLiteral("도시일람_표"));
            const QModelIndex first = view->model()->index(2, CityColumn::Name);
            const QModelIndex last = view->model()->index(4, CityColumn::Name);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(first).center());
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                              view->visualRect(last).center());
            auto* fields = child<QComboBox>(QStringLiteral("도시일람_필드_콤보"));
            testutil::chooseRow(fields, fields->findText(QStringLiteral("금")));
            QVERIFY(testutil::clickInto(child(QStringLiteral("도시일람_값"))));
            testutil::retype(QStringLiteral("5000"));
        };
        k.save = [this] {
            testutil::PreviewAnswer preview(QStringLiteral("적용"));
            testutil::clickNamed(m_window, QStringLiteral("도시일람_적용_버튼"));
            QVERIFY(preview.shown());
        };
        k.pending = [this] {
            auto* window = child<CityTableWindow>(QStringLiteral("도시일람"));
            QAbstractItemModel* model = child<QTableView>(QStringLiteral("도시일람_표"))->model();
            bool unchanged = window->chosenEntries() == QList<int>{3, 4, 5};
            for (int r = 2; r <= 4; ++r)
                unchanged = unchanged && model->index(r, CityColumn::Gold).data().toInt() != 5000;
            return unchanged && shownText(QStringLiteral("도시일람_값")) == u"5000";
        };
        k.showsFile = [this](const QByteArray& file) {
            QAbstractItemModel* model = child<QTableView>(QStringLiteral("도시일람_표"))->model();
            QCOMPARE(model->index(3, CityColumn::Number).data().toInt(), 4);
            QCOMPARE(model->index(3, CityColumn::Soldiers).data().toLongLong(),
                     qint64(qFromLittleEndian<quint32>(file.constData() + cityAt(4) + CityLayout::Soldiers)));
        };
        k.written = [](const QByteArray& after) {
            for (int c = 3; c <= 5; ++c)
                QCOMPARE(qFromLittleEndian<quint32>(after.constData() + cityAt(c) + CityLayout::Gold), 5000u);
        };
    } else if (name == u"new officer 660") {
        // 능력치(1) of custom officer 660 typed; the game changes his 능력치(2).
        k.file = gamefolder::kSystemSave;
        k.slot = false;
        k.modal = true;
        k.open = [=, this] {
            auto* dialog = qobject_cast<NewOfficerDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            m_root = dialog;
            const QList<newofficer::ListEntry> entries = newofficer::SinJangsuListRtn(m_window->names());
            for (int r = 0; r < entries.size(); ++r)
                if (entries[r].officer == 660)
                    testutil::chooseRow(root<QComboBox>(QStringLiteral("장수리스트_콤보")), r);
            QCOMPARE(dialog->officerOnShow(), 660);
            m_kind.gameAt = customOffset(660) + CustomOfficerLayout::Abilities + 1;
            m_kind.gameValue =
                otherThan(quint8(testutil::readAll(m_demo.filePath(m_kind.file))[m_kind.gameAt]), 33);
            m_kind.regionAt = customOffset(660);
            m_kind.regionSize = CustomOfficerLayout::Size;
        };
        k.edit = [this] {
            QVERIFY(testutil::clickInto(root(QStringLiteral("능력치(1)"))));
            testutil::retype(QStringLiteral("97"));
        };
        k.save = [this] { testutil::clickNamed(m_root, QStringLiteral("저장_버튼")); };
        k.pending = [this] {
            return static_cast<NewOfficerDialog*>(m_root)->isEditing() &&
                   shownText(QStringLiteral("능력치(1)")) == u"97";
        };
        k.modified = [this] { return static_cast<NewOfficerDialog*>(m_root)->isEditing(); };
        k.showsFile = [this](const QByteArray&) {
            QCOMPARE(static_cast<NewOfficerDialog*>(m_root)->officerOnShow(), 660);
            QCOMPARE(shownText(QStringLiteral("능력치(2)")), QString::number(m_kind.gameValue));
        };
        k.written = [this](const QByteArray& after) {
            QCOMPARE(byteAt(after, m_kind.gameAt - 1), quint8(97));
        };
    } else {
        qFatal("no save kind %s", qPrintable(name));
    }
    return k;
}

void TstChangedFiles::everySaveOverTheGamesChange_data() {
    QTest::addColumn<QString>("kind");
    for (const char* kind : {"relations intimacy", "relationship added", "player officer list",
                             "children, relations save", "children, another child chosen and 예", "item",
                             "officer table batch", "city table batch", "new officer 660"})
        QTest::newRow(kind) << QString::fromUtf8(kind);
}

// The game saves while an entry is edited, changing a byte that the editor's save would write. The save
// writes nothing and asks once: 취소 keeps the edit on show, unsaved; 다시 읽기 shows the file as the game
// left it; the edit made again is then saved over the game's byte, which stays.
void TstChangedFiles::everySaveOverTheGamesChange() {
    QFETCH(QString, kind);
    m_kind = saveKind(kind);
    m_root = nullptr;
    m_window = new MainWindow(m_demo.path());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    if (m_kind.slot) {
        testutil::clickNamed(m_window, QStringLiteral("열기버튼"));
        testutil::clickNamed(m_window, QStringLiteral("오픈(1)"));
    }
    if (!m_kind.modal) {
        runSaveKind();
        return;
    }
    QTimer::singleShot(0, this, [this] {
        runSaveKind();
        m_demo.answer = SaveAnswer::Discard;
        if (m_root) testutil::clickNamed(m_root, QStringLiteral("닫음_버튼"));
    });
    testutil::clickNamed(m_window, QStringLiteral("신장수버튼"));
    QVERIFY(m_root);
    m_root = nullptr;
}

void TstChangedFiles::runSaveKind() {
    // A failed check inside a kind's step ends that step only: the run stops after it.
    const auto failed = [] { return QTest::currentTestFailed(); };
    const QString path = m_demo.filePath(m_kind.file);
    m_kind.open();
    if (failed()) return;
    QVERIFY2(m_demo.messages.isEmpty(), qPrintable(m_demo.messages.join(u'\n')));
    m_kind.edit();
    if (failed()) return;
    QVERIFY(m_kind.pending());
    QByteArray changed = testutil::readAll(path);
    QVERIFY(m_kind.gameAt >= 0 && quint8(changed[m_kind.gameAt]) != m_kind.gameValue);
    changed[m_kind.gameAt] = char(m_kind.gameValue);
    QVERIFY(testutil::writeAll(path, changed));

    // 취소: nothing written, one question, the edit still on show and unsaved.
    m_answer = ChangedAnswer::Cancel;
    m_kind.save();
    if (failed()) return;
    QCOMPARE(m_asked, 1);
    QVERIFY(testutil::readAll(path) == changed);
    QVERIFY(m_kind.pending());

    // 다시 읽기: nothing written, nothing unsaved, the game's value on show.
    m_answer = ChangedAnswer::Reload;
    m_kind.save();
    if (failed()) return;
    QCOMPARE(m_asked, 2);
    QVERIFY(testutil::readAll(path) == changed);
    if (m_kind.modified) QVERIFY(!m_kind.modified());
    m_kind.showsFile(changed);
    if (failed()) return;

    // The edit made again is saved without a question and keeps the game's byte.
    m_kind.edit();
    if (failed()) return;
    m_kind.save();
    if (failed()) return;
    QCOMPARE(m_asked, 2);
    const QByteArray after = testutil::readAll(path);
    QVERIFY(after != changed);
    QCOMPARE(quint8(after[m_kind.gameAt]), m_kind.gameValue);
    if (m_kind.regionSize > 0)
        QVERIFY(testutil::changedOnlyInside(changed, after, m_kind.regionAt, m_kind.regionSize));
    m_kind.written(after);
    if (failed()) return;
    if (m_kind.modified) QVERIFY(!m_kind.modified());
    QCOMPARE(m_demo.messages.size(), 2);  // the two questions, no other message
}

QTEST_MAIN(TstChangedFiles)
#include "tst_changed_files.moc"
