// The editor's own writes are never taken for another program's: every section of every editor saved twice
// in a row writes its second edit without a question, and a table window (or the hidden new-officer dialog)
// written under by a panel's save or a restore writes its next save the same way.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QtEndian>
#include <functional>

#include "app/backup_dialog.h"
#include "app/main_window.h"
#include "city/city_record.h"
#include "city/city_table.h"
#include "city/city_table_window.h"
#include "common/demo_game.h"
#include "common/panel_fixture.h"
#include "common/preview_answer.h"
#include "common/test_util.h"
#include "common/widget_util.h"
#include "gamefiles/backup.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/item_table.h"
#include "gamefiles/sections.h"
#include "newofficer/custom_officer.h"
#include "newofficer/newofficer_dialog.h"
#include "newofficer/newofficer_io.h"
#include "newofficer/original_officer.h"
#include "officer/officer_panel.h"
#include "officer/officer_record.h"
#include "officer/officer_table.h"
#include "officer/officer_table_window.h"
#include "relations/children.h"
#include "relations/children_tab.h"
#include "relations/intimacy.h"
#include "relations/player_officers.h"
#include "relations/relations_panel.h"
#include "relations/relationships.h"
#include "widgets/message.h"

using namespace app;
using namespace city;
using namespace gamefiles;
using namespace newofficer;
using namespace officer;
using namespace relations;
using namespace widgets;

namespace {

// The city edited through the panel. The same number goes into the button name, "도시버튼(7)", and
// into cityOffset, so the click and the expected bytes stay on one record.
constexpr int kCity = 7;

// Start of officer record n in a save slot file: the base offset plus n whole records. Callers add
// a field offset from the layout to reach a single byte. There is no range check, so n must be an
// existing record.
qint64 officerAt(int n) {
    return SlotLayout::OfficerOffset + SlotLayout::OfficerSize * n;
}

// The value as the files hold it, low byte first whatever the host's order: 4321 is 0x10E1 and
// becomes E1 10 00 00.
QByteArray dword(quint32 value) {
    QByteArray bytes(4, '\0');
    qToLittleEndian<quint32>(value, bytes.data());
    return bytes;
}

// Bytes a save writes at an offset of a file.
struct Bytes {
    // Counted from the start of the file, not from the start of a record.
    qint64 at = 0;
    QByteArray bytes;
};

// The file as it must be after a save that writes exactly these bytes over before.
QByteArray withWritten(QByteArray file, const QList<Bytes>& written) {
    // As many bytes go out as come in, so the file keeps its length and the offsets of later
    // patches stay right. The file is taken by value, so the caller's copy of the old contents is
    // untouched.
    for (const Bytes& w : written) file.replace(w.at, w.bytes.size(), w.bytes);
    return file;
}

// One save of one section as the player makes it; edit(round) makes another edit in each round.
struct SaveKind {
    // The file that is compared before and after a save. Kinds that write the system save or the
    // scenario replace this default.
    QString file = QStringLiteral("svd_00.sav");
    bool slot = true;    // needs save slot 1 open
    bool modal = false;  // runs inside the new-officer dialog
    // Called once per test. After it, each round calls edit, then written, then save, in that
    // order.
    std::function<void()> open;
    // The rounds are 0 and 1. They must lead to different bytes, or the second save would have
    // nothing to write.
    std::function<void(int round)> edit;
    std::function<void()> save;
    // The bytes the save of that round writes, as they must differ from the file before it (computed from
    // the file before the save).
    std::function<QList<Bytes>(const QByteArray& before, int round)> written;
};

}  // namespace

// Drives a real main window over a fresh copy of a demo game with mouse and keyboard, then
// compares whole files. saveKind describes an edit and its save as a set of functions, and
// runTwice plays them two times; the other tests put another write between a view's loading and
// its next save. All of them expect that m_asked stays 0 and that m_demo.messages stays empty.
class TstOwnWrites : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void everySectionSavedTwice_data();
    void everySectionSavedTwice();
    void tableAfterAnotherWrite_data();
    void tableAfterAnotherWrite();
    void newOfficerAfterRestore();

private:
    // Looks in the dialog when m_root is set and in the main window otherwise. This matters
    // because names repeat: "능력치(1)" is a field of both the officer panel and the new-officer
    // dialog.
    template <typename T = QWidget>
    T* root(const QString& name) const {
        return testutil::namedChild<T>(m_root ? m_root : m_window, name);
    }
    void click(const QString& name) { testutil::clickNamed(m_root ? m_root : m_window, name); }
    // The click comes first because retype is given no widget: the text goes wherever the focus
    // is. A failing check here leaves just this helper, so the caller carries on unless it asks
    // whether the test has failed.
    void typeInto(const QString& name, const QString& text) {
        QVERIFY(testutil::clickInto(root(name)));
        testutil::retype(text);
    }
    // Return sends the typed text off as a search.
    void find(const QString& box, const QString& text) {
        typeInto(box, text);
        testutil::pressKey(Qt::Key_Return);
    }
    void clickRow(const QString& list, int row);
    QString slotPath() const { return m_demo.filePath(QStringLiteral("svd_00.sav")); }
    QByteArray file(const QString& name) const { return testutil::readAll(m_demo.filePath(name)); }
    RelationsPanel* relationsPanel() const { return m_window->findChild<RelationsPanel*>(); }
    void openWindow(bool slot);
    void openRelationsTab(int tab);
    void chooseNewOfficer(int officer);

    SaveKind saveKind(const QString& name);
    // Plays m_kind, which must be set and have its window open (or its dialog on show) before the
    // call.
    void runTwice();

    // The table window of a table ("장수일람", "도시일람") on show from its panel.
    void openTable(const QString& table);
    // Chooses the rows of these entries in the table and applies a batch of 값으로 value to field.
    void applyBatch(const QString& table, const QList<int>& entries, const QString& field, int value);
    // Restores the newest backup of file through the backup dialog (no panel may be on show).
    void restoreNewest(const QString& file);

    // A member rather than a local, so that runTwice reaches it when it is started from a timer
    // inside the dialog's event loop.
    SaveKind m_kind;
    // Null means the main window. It is set while the new-officer dialog is on show and must go
    // back to null afterwards, or later clicks would be looked up in the closed dialog.
    QObject* m_root = nullptr;
    // Its meaning depends on the kind: the index a new relationship or player officer will take,
    // or the value a table batch will apply. The edit of a round sets it, and written or save of
    // the same round reads it.
    int m_count = 0;
    testutil::DemoGame m_demo;
    // One folder for the whole run. init points the backup session at it again before every test
    // row.
    QTemporaryDir m_backups;
    // Owned here: openWindow creates it and cleanup deletes it.
    MainWindow* m_window = nullptr;
    int m_asked = 0;  // "다른 프로그램" questions
};

// Ordinary questions are answered yes for the whole run. The question about a changed file has its
// own hook, set anew in init.
void TstOwnWrites::initTestCase() {
    QString error;
    QVERIFY2(m_demo.writeMaster({1}, &error), qPrintable(error));
    setQuestionHook([](const QString&) { return true; });
}

void TstOwnWrites::init() {
    // Every data row starts from the master files again, so no row sees what an earlier one saved.
    QVERIFY(m_demo.freshCopy());
    backup::resetSession(m_backups.path());
    m_asked = 0;
    m_root = nullptr;
    // The question is both counted and added to the messages, so either of the checks that follow
    // a save would notice it.
    setChangedQuestionHook([this](const QString& text) {
        ++m_asked;
        m_demo.messages << text;
        return ChangedAnswer::Cancel;
    });
}

// The hook goes first, as its lambda refers to this object. Setting the pointer to null lets the
// next cleanup delete it harmlessly when a test stops before its window is made.
void TstOwnWrites::cleanup() {
    setChangedQuestionHook({});
    delete m_window;
    m_window = nullptr;
    backup::resetSession();
}

void TstOwnWrites::openWindow(bool slot) {
    m_window = new MainWindow(m_demo.path());
    m_window->show();
    // The tests send real mouse clicks, so the window has to be on the screen before the first
    // one.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // Kinds that write the scenario or the system save work without an open slot.
    if (!slot) return;
    click(QStringLiteral("열기버튼"));
    click(QStringLiteral("오픈(1)"));
}

void TstOwnWrites::clickRow(const QString& list, int row) {
    auto* box = root<QListWidget>(list);
    QVERIFY(box->isVisible() && row < box->count());
    // Scrolling has to come before the rectangle is asked for: visualItemRect is in viewport
    // coordinates, and a row outside the visible part could not be hit.
    box->scrollToItem(box->item(row));
    QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, box->visualItemRect(box->item(row)).center());
}

// The tabs as saveKind uses them: 0 relationships, 1 intimacy, 2 player officers, 3 children.
void TstOwnWrites::openRelationsTab(int tab) {
    click(QStringLiteral("관계버튼"));
    QVERIFY(relationsPanel() && relationsPanel()->isVisible());
    testutil::clickTab(root<QTabWidget>(QStringLiteral("장수관계_탭")), tab);
}

// Works only while the dialog is the active modal widget. It also sets m_root, which sends every
// later lookup by name to the dialog.
void TstOwnWrites::chooseNewOfficer(int officer) {
    auto* dialog = qobject_cast<NewOfficerDialog*>(QApplication::activeModalWidget());
    QVERIFY(dialog);
    m_root = dialog;
    // The combo is chosen by row, not by officer number, so the row is found by searching the same
    // list for the number.
    const QList<newofficer::ListEntry> entries = newofficer::SinJangsuListRtn(m_window->names());
    for (int r = 0; r < entries.size(); ++r)
        if (entries[r].officer == officer)
            testutil::chooseRow(root<QComboBox>(QStringLiteral("장수리스트_콤보")), r);
    // Also catches an officer that is not in the list: the loop then chooses nothing and the
    // dialog still shows another one.
    QCOMPARE(dialog->officerOnShow(), officer);
}

// ---- Every section saved twice -------------------------------------------------------------------------

SaveKind TstOwnWrites::saveKind(const QString& name) {
    // Building a kind touches no widget. The functions look their widgets up when they run, which
    // is why a kind can be made before the window exists.
    SaveKind k;
    // The button name is copied into the inner lambda, because that one is kept in the kind after
    // saveKind has returned.
    const auto saveButton = [this](const QString& button) { return [this, button] { click(button); }; };
    const auto childAbility = [this](int round) {
        typeInto(QStringLiteral("육아_능력치(1)"), QString::number(70 + round));
    };
    const auto childWritten = [this](const QByteArray&, int round) {
        // The child on show is asked for when written runs, so the offset follows the child the
        // edit was typed into.
        const int record = m_window->findChild<ChildrenTab*>()->editor().childOnShow();
        return QList<Bytes>{
            {SlotLayout::ChildOffset + SlotLayout::ChildSize * record + ChildLayout::Abilities,
             QByteArray(1, char(70 + round))}};
    };
    // A relationship of sworn brothers between the officers of two combo rows, and its entry as written.
    const auto addRelationship = [this](int rowA, int rowB) {
        // Taken before the entry is added: the old count is the index of the new entry, and
        // relationshipWritten uses it to find the entry in the file.
        m_count = root<QListWidget>(QStringLiteral("관계_장수관계_정보창"))->count();
        testutil::chooseRow(root<QComboBox>(QStringLiteral("관계_장수리스트_콤보(1)")), rowA);
        testutil::chooseRow(root<QComboBox>(QStringLiteral("관계_장수리스트_콤보(2)")), rowB);
        testutil::chooseRow(root<QComboBox>(QStringLiteral("관계_장수관계_조정_콤보")), 0);
        click(QStringLiteral("관계_장수관계_추가"));
        QCOMPARE(root<QListWidget>(QStringLiteral("관계_장수관계_정보창"))->count(), m_count + 1);
    };
    const auto relationshipWritten = [this](const QByteArray& before, int rowA, int rowB) {
        const RelationsEditor& editor = relationsPanel()->editor();
        RelationshipEntry entry;
        const qint64 at = RelationshipLayout::copyOffset(0) + RelationshipLayout::EntrySize * m_count;
        // The entry starts from the bytes already in the file, so whatever set does not change is
        // expected to stay as it was.
        for (int b = 0; b < RelationshipLayout::EntrySize; ++b) entry.bytes[b] = quint8(before[at + b]);
        entry.set(0, editor.relationOfficerAtRow(rowA), editor.relationOfficerAtRow(rowB));
        const QByteArray bytes(reinterpret_cast<const char*>(entry.bytes.data()),
                               RelationshipLayout::EntrySize);
        // The file holds the list in several copies. The same entry is expected at the same index
        // in each of them.
        QList<Bytes> patches;
        for (int c = 0; c < RelationshipLayout::Copies; ++c)
            patches.append(
                {RelationshipLayout::copyOffset(c) + RelationshipLayout::EntrySize * m_count, bytes});
        return patches;
    };

    if (name == u"relationship added") {
        k.open = [this] { openRelationsTab(0); };
        // Round 0 joins rows 1 and 5, round 1 rows 2 and 6, so the second save adds a new pair
        // rather than repeating the first.
        k.edit = [=](int round) { addRelationship(1 + round, 5 + round); };
        k.save = saveButton(QStringLiteral("장수저장_버튼"));
        k.written = [=](const QByteArray& before, int round) {
            return relationshipWritten(before, 1 + round, 5 + round);
        };
    } else if (name == u"intimacy changed") {
        // Row 3 set to 호의, then row 4 to 신뢰.
        k.open = [this] { openRelationsTab(1); };
        // The number in the button's name is also the value stored: 19 in round 0, 29 in round 1.
        k.edit = [this](int round) {
            clickRow(QStringLiteral("활동_장수리스트_리스트박스"), 3 + round);
            click(QStringLiteral("친밀_장수_친밀변경_버튼(%1)").arg(round == 0 ? 19 : 29));
        };
        k.save = saveButton(QStringLiteral("장수저장_버튼"));
        k.written = [this](const QByteArray& before, int round) {
            const RelationsEditor& editor = relationsPanel()->editor();
            const qint64 at = IntimacyLayout::offset(editor.intimacySlot());
            IntimacyBlock block;
            block.bytes = before.mid(at, IntimacyLayout::Size);
            // A list row is not the officer's place in the block, so entryAtRow translates it. The
            // patch covers the whole block, but just this one value differs from the file.
            block.setValue(editor.activeOfficers().entryAtRow(3 + round), round == 0 ? 19 : 29);
            return QList<Bytes>{{at, block.bytes}};
        };
    } else if (name == u"player officer added") {
        // The officers of active rows 9 and then 10 put after the players.
        k.open = [this] { openRelationsTab(2); };
        k.edit = [this](int round) {
            auto* players = root<QListWidget>(QStringLiteral("플레이어장수_리스트박스"));
            // The count before the addition is the place of the new reference in the player table.
            // It is one higher in round 1, because the first save has already added an officer.
            m_count = relationsPanel()->editor().players().officerCount();
            clickRow(QStringLiteral("플레이어장수_리스트박스"), players->count() - 1);
            find(QStringLiteral("플레이어장수_활동장수_텍스트박스"),
                 relationsPanel()->editor().activeRows()[9 + round]);
            click(QStringLiteral("플레이어장수_설정_버튼"));
            // Makes sure the edit was taken. Otherwise the save would have no change in the player
            // list to write.
            QVERIFY(relationsPanel()->editor().playerOfficersChanged());
        };
        k.save = saveButton(QStringLiteral("장수저장_버튼"));
        // A new player is written in two places: a two-byte reference in the player table and bit
        // 0 of the flags in his own officer record. The OR keeps the other bits, so a flag byte of
        // 4 is expected as 5.
        k.written = [this](const QByteArray& before, int round) {
            const RelationsEditor& editor = relationsPanel()->editor();
            const int officer = editor.activeOfficerAtRow(9 + round);
            QByteArray ref(2, '\0');
            qToLittleEndian<qint16>(refOfOfficer(officer, editor.activeOfficers()), ref.data());
            const qint64 flag = officerAt(officer) + PlayerFlagLayout::Flags;
            return QList<Bytes>{{PlayerSlotLayout::refOffset(m_count), ref},
                                {flag, QByteArray(1, char(quint8(before[flag]) | 1))}};
        };
    } else if (name == u"child") {
        k.open = [this] { openRelationsTab(3); };
        k.edit = childAbility;
        k.save = saveButton(QStringLiteral("장수저장_버튼"));
        k.written = childWritten;
    } else if (name == u"relationship and child, twice") {
        // The robustness run's case: a relationship and a child saved together, then another relationship
        // and the child typed again (the refused second save lost the child to 다시 읽기).
        k.open = [this] { openRelationsTab(0); };
        // Each edit moves between two tabs before a single save, so both sections are pending
        // together. childAbility leaves m_count alone, which keeps the relationship's index valid
        // for written.
        k.edit = [=, this](int round) {
            testutil::clickTab(root<QTabWidget>(QStringLiteral("장수관계_탭")), 0);
            addRelationship(2 + round, 6 + round);
            testutil::clickTab(root<QTabWidget>(QStringLiteral("장수관계_탭")), 3);
            childAbility(round);
        };
        k.save = saveButton(QStringLiteral("장수저장_버튼"));
        // Both parts are worked out from the same old contents and joined into one list, as one
        // save writes them together.
        k.written = [=](const QByteArray& before, int round) {
            return relationshipWritten(before, 2 + round, 6 + round) + childWritten(before, round);
        };
    } else if (name == u"officer") {
        k.open = [this] { click(QStringLiteral("장수편집버튼")); };
        k.edit = [this](int round) { typeInto(QStringLiteral("능력치(1)"), QString::number(90 + round)); };
        k.save = saveButton(QStringLiteral("장수저장_버튼"));
        k.written = [this](const QByteArray&, int round) {
            // No officer is chosen by the edit; the record is that of whoever the panel shows when
            // it opens.
            const int n = m_window->findChild<OfficerPanel*>()->officerOnShow();
            return QList<Bytes>{{officerAt(n) + OfficerLayout::Abilities, QByteArray(1, char(90 + round))}};
        };
    } else if (name == u"city") {
        k.open = [this] {
            click(QStringLiteral("도시편집버튼"));
            QTest::mouseClick(root(QStringLiteral("도시버튼(%1)").arg(kCity)), Qt::LeftButton);
        };
        k.edit = [this](int round) { typeInto(QStringLiteral("금"), QString::number(4321 + round)); };
        k.save = saveButton(QStringLiteral("도시저장_버튼"));
        k.written = [](const QByteArray&, int round) {
            return QList<Bytes>{{cityOffset(kCity) + CityLayout::Gold, dword(4321 + round)}};
        };
    } else if (name == u"new officer custom" || name == u"new officer original") {
        // Both kinds use the same dialog and field and differ in the file, the offsets and the
        // number of copies of the abilities.
        const bool custom = name.endsWith(u"custom");
        const int officer = custom ? kFirstCustom : 5;
        k.file = custom ? gamefolder::kSystemSave : gamefolder::kScenario;
        k.slot = false;
        k.modal = true;
        // Runs once the dialog is up, since chooseNewOfficer needs it as the active modal widget.
        k.open = [=, this] { chooseNewOfficer(officer); };
        k.edit = [this](int round) { typeInto(QStringLiteral("능력치(1)"), QString::number(80 + round)); };
        k.save = saveButton(QStringLiteral("저장_버튼"));
        k.written = [=](const QByteArray&, int round) {
            const QByteArray value(1, char(80 + round));
            if (!custom)
                return QList<Bytes>{{originalOffset(officer) + OriginalOfficerLayout::Abilities, value}};
            // A custom record holds its abilities twice.
            return QList<Bytes>{{customOffset(officer) + CustomOfficerLayout::Abilities, value},
                                {customOffset(officer) + CustomOfficerLayout::AbilityCopy, value}};
        };
    } else if (name == u"item") {
        k.file = gamefolder::kScenario;
        k.slot = false;
        k.open = [this] {
            QVERIFY(m_demo.ownPictureStore());
            click(QStringLiteral("세력버튼"));
            testutil::clickTab(root<QTabWidget>(QStringLiteral("이미지변경_탭")), 0);
        };
        // A save fills the list again and shows item 0: item 5 is chosen for each edit.
        k.edit = [this](int round) {
            testutil::chooseRow(root<QComboBox>(QStringLiteral("그래픽_아이템리스트_콤보")), 5);
            typeInto(QStringLiteral("그래픽_아이템파워"), QString::number(60 + round));
        };
        k.save = saveButton(QStringLiteral("그래픽저장_버튼"));
        k.written = [](const QByteArray&, int round) {
            return QList<Bytes>{{ItemLayout::Base + ItemLayout::Size * 5 + ItemLayout::ItemPower,
                                 QByteArray(1, char(60 + round))}};
        };
    } else if (name == u"officer table batch") {
        k.open = [this] { openTable(QStringLiteral("장수일람")); };
        // Changes nothing on the screen; it just stores the value, 81 and then 82. A batch is
        // chosen and applied in one step, so all the clicking is left to save.
        k.edit = [this](int round) { m_count = 81 + round; };
        k.save = [this] {
            applyBatch(QStringLiteral("장수일람"), {10, 11, 12}, QStringLiteral("무력"), m_count);
        };
        k.written = [](const QByteArray&, int round) {
            QList<Bytes> patches;
            // The numbers shown in the table's first column are also the record numbers in the
            // file, so the same three serve for choosing rows and for finding bytes.
            for (int n : {10, 11, 12})
                patches.append({officerAt(n) + OfficerLayout::Abilities, QByteArray(1, char(81 + round))});
            return patches;
        };
    } else if (name == u"city table batch") {
        k.open = [this] { openTable(QStringLiteral("도시일람")); };
        k.edit = [this](int round) { m_count = 5000 + round; };
        k.save = [this] { applyBatch(QStringLiteral("도시일람"), {3, 4, 5}, QStringLiteral("금"), m_count); };
        k.written = [](const QByteArray&, int round) {
            QList<Bytes> patches;
            for (int c : {3, 4, 5}) patches.append({cityOffset(c) + CityLayout::Gold, dword(5000 + round)});
            return patches;
        };
    } else {
        // A data row without a branch above is a mistake in the test itself, so the run is ended
        // instead of passing with empty functions.
        qFatal("no save kind %s", qPrintable(name));
    }
    return k;
}

void TstOwnWrites::everySectionSavedTwice_data() {
    QTest::addColumn<QString>("kind");
    // Each string is both the name of the row and the key that saveKind compares, so the two
    // places have to agree letter for letter.
    for (const char* kind : {"relationship added", "intimacy changed", "player officer added", "child",
                             "relationship and child, twice", "officer", "city", "new officer custom",
                             "new officer original", "item", "officer table batch", "city table batch"})
        QTest::newRow(kind) << QString::fromUtf8(kind);
}

// Two saves in a row: the second is not taken for another program's change, and it writes exactly its own
// edit over the file the first one left.
void TstOwnWrites::everySectionSavedTwice() {
    QFETCH(QString, kind);
    m_kind = saveKind(kind);
    m_count = 0;
    openWindow(m_kind.slot);
    if (!m_kind.modal) {
        runTwice();
        return;
    }
    // Queued before the click on "신장수버튼", because that click does not return until the modal
    // dialog is closed. The timer fires in the dialog's own event loop, plays the two rounds there
    // and then closes the dialog.
    QTimer::singleShot(0, this, [this] {
        runTwice();
        // A round that failed may leave an edit unsaved. Discard answers for it, so that closing
        // the dialog does not wait for someone to decide.
        m_demo.answer = SaveAnswer::Discard;
        if (m_root) click(QStringLiteral("닫음_버튼"));
    });
    click(QStringLiteral("신장수버튼"));
    m_root = nullptr;
}

void TstOwnWrites::runTwice() {
    // A failed check inside open, edit or save returns from that function alone. This is asked
    // after each step so that the rounds stop there.
    const auto failed = [] { return QTest::currentTestFailed(); };
    m_kind.open();
    if (failed()) return;
    QVERIFY2(m_demo.messages.isEmpty(), qPrintable(m_demo.messages.join(u'\n')));
    for (int round = 0; round < 2; ++round) {
        // Read again in every round: for the second one this is the file as the first save left
        // it.
        const QByteArray before = file(m_kind.file);
        m_kind.edit(round);
        if (failed()) return;
        // Has to stand between the edit and the save. written needs the editor's state after the
        // edit but the file's bytes from before the save.
        const QByteArray expected = withWritten(before, m_kind.written(before, round));
        // Guards against an edit that types the value already there, which would let the
        // comparison below pass without any write.
        QVERIFY(expected != before);
        m_kind.save();
        if (failed()) return;
        QCOMPARE(m_asked, 0);
        QVERIFY2(m_demo.messages.isEmpty(), qPrintable(m_demo.messages.join(u'\n')));
        const QByteArray after = file(m_kind.file);
        // The first save may also normalise bytes of the records it writes; the second writes only its edit.
        if (round == 0) {
            QVERIFY(after != before);
            continue;
        }
        // Lists the ranges that differ, so a failure names offsets instead of just saying that two
        // whole files are unequal.
        QString diff;
        for (const auto& [first, last] : testutil::diffRanges(expected, after))
            diff += QStringLiteral(" %1..%2").arg(first).arg(last);
        QVERIFY2(after == expected, qPrintable(QStringLiteral("differs at") + diff));
    }
}

// ---- Table windows after another view's write ------------------------------------------------------------

void TstOwnWrites::openTable(const QString& table) {
    // The table is opened from its own panel, so that panel is on show as well when this returns.
    click(table == u"장수일람" ? QStringLiteral("장수편집버튼") : QStringLiteral("도시편집버튼"));
    click(table + QStringLiteral("_버튼"));
    QVERIFY(QTest::qWaitForWindowExposed(root(table)));
}

void TstOwnWrites::applyBatch(const QString& table, const QList<int>& entries, const QString& field,
                              int value) {
    auto* view = root<QTableView>(table + QStringLiteral("_표"));
    QAbstractItemModel* model = view->model();
    bool first = true;
    // Rows are matched by the entry number in the first column, so the order in which the table
    // shows them does not matter.
    for (int r = 0; r < model->rowCount(); ++r) {
        if (!entries.contains(model->index(r, 0).data().toInt())) continue;
        const QModelIndex index = model->index(r, 1);
        view->scrollTo(index);
        // The plain first click drops a selection left from an earlier batch; the clicks with
        // Control add to it. For entries 10, 11 and 12 that is one plain click and two with
        // Control.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, first ? Qt::NoModifier : Qt::ControlModifier,
                          view->visualRect(index).center());
        first = false;
    }
    auto* window = root<TableWindow>(table);
    // An entry missing from the table, or a click that went astray, shows up here as a smaller
    // count, before anything is applied.
    QCOMPARE(window->chosenEntries().size(), entries.size());
    auto* fields = root<QComboBox>(table + QStringLiteral("_필드_콤보"));
    testutil::chooseRow(fields, fields->findText(field));
    auto* operations = root<QComboBox>(table + QStringLiteral("_연산_콤보"));
    testutil::chooseRow(operations, operations->findText(QStringLiteral("값으로")));
    typeInto(table + QStringLiteral("_값"), QString::number(value));
    // Set up before the click, so that it is ready to press "적용" when the preview comes up. The
    // check after the click makes sure there was a preview.
    testutil::PreviewAnswer preview(QStringLiteral("적용"));
    click(table + QStringLiteral("_적용_버튼"));
    QVERIFY(preview.shown());
}

void TstOwnWrites::restoreNewest(const QString& file) {
    QVERIFY(testutil::restoreNewestBackup(m_window, file));
    // The one message of a restore says what was restored.
    QCOMPARE(m_demo.messages.size(), 1);
    QVERIFY2(m_demo.messages[0].contains(QStringLiteral("되돌렸습니다")), qPrintable(m_demo.messages[0]));
    // The expected message is removed, because the callers go on to require an empty list.
    m_demo.messages.clear();
}

void TstOwnWrites::tableAfterAnotherWrite_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("write");
    for (const char* write : {"panel save", "restore"}) {
        QTest::newRow(qPrintable(QStringLiteral("officer table, ") + write))
            << QStringLiteral("장수일람") << write;
        QTest::newRow(qPrintable(QStringLiteral("city table, ") + write))
            << QStringLiteral("도시일람") << write;
    }
    QTest::newRow("officer table, relations save")
        << QStringLiteral("장수일람") << QStringLiteral("relations save");
}

// A table window on show while the panel saves the entry, the relations panel saves the player list
// (whose flags lie in every officer record) or a backup is restored: its next batch over that entry writes
// without a question.
void TstOwnWrites::tableAfterAnotherWrite() {
    QFETCH(QString, table);
    QFETCH(QString, write);
    const bool officers = table == u"장수일람";
    openWindow(true);
    openTable(table);
    // The entry that both the other write and the batch touch. The relations save replaces it
    // further down with the officer it makes a player.
    int entry = kCity;
    if (officers) {
        entry = m_window->findChild<OfficerPanel*>()->officerOnShow();
    } else {
        QTest::mouseClick(root(QStringLiteral("도시버튼(%1)").arg(kCity)), Qt::LeftButton);
    }
    const QString field = officers ? QStringLiteral("무력") : QStringLiteral("금");
    // The two tables differ in record offset and width: an ability is one byte, gold is four.
    // These two lambdas let the rest of the test treat both alike.
    const auto fieldAt = [=](int n) {
        return officers ? officerAt(n) + OfficerLayout::Abilities : cityOffset(n) + CityLayout::Gold;
    };
    const auto fieldBytes = [=](int value) { return officers ? QByteArray(1, char(value)) : dword(value); };

    if (write == u"relations save") {
        click(QStringLiteral("장수닫음_버튼"));
        openRelationsTab(2);
        auto* players = root<QListWidget>(QStringLiteral("플레이어장수_리스트박스"));
        clickRow(QStringLiteral("플레이어장수_리스트박스"), players->count() - 1);
        // Row 9 of the active officers, found before the save. His record gets the player flag,
        // and the batch then writes to that same record.
        entry = relationsPanel()->editor().activeOfficerAtRow(9);
        find(QStringLiteral("플레이어장수_활동장수_텍스트박스"), relationsPanel()->editor().activeRows()[9]);
        click(QStringLiteral("플레이어장수_설정_버튼"));
        click(QStringLiteral("장수저장_버튼"));
        QVERIFY(relationsPanel()->editor().players().isPlayer(entry));
    } else {
        // Different from the 84 or 5151 of the later batch, so the batch has a real change to make
        // after this save.
        const int typed = officers ? 93 : 4444;
        typeInto(officers ? QStringLiteral("능력치(1)") : QStringLiteral("금"), QString::number(typed));
        click(officers ? QStringLiteral("장수저장_버튼") : QStringLiteral("도시저장_버튼"));
        // The panel's value must be in the file by now; without this write the table would have
        // nothing new under it.
        QCOMPARE(file(QStringLiteral("svd_00.sav")).mid(fieldAt(entry), fieldBytes(typed).size()),
                 fieldBytes(typed));
        if (write == u"restore") {
            // The table stays on show while the panel closes and the file goes back to its backup.
            const QByteArray backedUp =
                testutil::readAll(m_demo.masterFilePath(QStringLiteral("svd_00.sav")));
            click(officers ? QStringLiteral("장수닫음_버튼") : QStringLiteral("도시닫음_버튼"));
            restoreNewest(QStringLiteral("svd_00.sav"));
            // The newest backup was made by the panel's save and holds the untouched copy, so the
            // whole file must equal the master again.
            QVERIFY(file(QStringLiteral("svd_00.sav")) == backedUp);
        }
    }
    QVERIFY2(m_demo.messages.isEmpty(), qPrintable(m_demo.messages.join(u'\n')));
    // The same window has to live through the other write, as a newly opened one would simply load
    // the current file.
    QVERIFY(root(table)->isVisible());

    const int value = officers ? 84 : 5151;
    // Read after the other write, so the final comparison also shows that the batch kept
    // everything that write left outside its own field.
    const QByteArray before = file(QStringLiteral("svd_00.sav"));
    applyBatch(table, {entry}, field, value);
    QCOMPARE(m_asked, 0);
    QVERIFY2(m_demo.messages.isEmpty(), qPrintable(m_demo.messages.join(u'\n')));
    QVERIFY(file(QStringLiteral("svd_00.sav")) == withWritten(before, {{fieldAt(entry), fieldBytes(value)}}));
}

// The new-officer dialog keeps its officer while hidden; a restore of his file in between is what its next
// save expects.
void TstOwnWrites::newOfficerAfterRestore() {
    openWindow(false);
    const QString system = gamefolder::kSystemSave;
    const qint64 at = customOffset(kFirstCustom) + CustomOfficerLayout::Abilities;
    // The dialog opened by its button; the officer chosen in its list only the first time: afterwards the
    // dialog continues with him.
    const auto inDialog = [this](bool choose, const std::function<void()>& steps) {
        // The same arrangement as in everySectionSavedTwice: the steps are queued first, since the
        // click below blocks until they have closed the dialog.
        QTimer::singleShot(0, this, [this, choose, steps] {
            // Set here and not just in chooseNewOfficer, because the second visit chooses nobody
            // and still needs its lookups to go to the dialog.
            m_root = QApplication::activeModalWidget();
            QVERIFY(qobject_cast<NewOfficerDialog*>(m_root));
            if (choose) chooseNewOfficer(kFirstCustom);
            QCOMPARE(static_cast<NewOfficerDialog*>(m_root)->officerOnShow(), kFirstCustom);
            steps();
            if (m_root) click(QStringLiteral("닫음_버튼"));
        });
        click(QStringLiteral("신장수버튼"));
        m_root = nullptr;
    };
    inDialog(true, [this] {
        typeInto(QStringLiteral("능력치(1)"), QStringLiteral("88"));
        click(QStringLiteral("저장_버튼"));
    });
    // The save must have reached the file, otherwise the restore would have nothing to undo.
    QCOMPARE(quint8(file(system)[at]), quint8(88));
    // Done while the dialog is hidden and still remembers the officer it saved with 88. That is
    // the stale state the second visit is about.
    restoreNewest(system);
    QVERIFY(file(system) == testutil::readAll(m_demo.masterFilePath(system)));

    // The restored contents, onto which the second visit may write the new value and nothing else.
    const QByteArray before = file(system);
    inDialog(false, [this] {
        // The officer as the restored file holds him, not as the dialog last saved him.
        QCOMPARE(
            root<QLineEdit>(QStringLiteral("능력치(1)"))->text(),
            QString::number(quint8(testutil::readAll(m_demo.filePath(
                gamefolder::kSystemSave))[customOffset(kFirstCustom) + CustomOfficerLayout::Abilities])));
        // Differs from the 88 saved on the first visit, so a leftover of that visit cannot pass
        // for this edit.
        typeInto(QStringLiteral("능력치(1)"), QStringLiteral("77"));
        click(QStringLiteral("저장_버튼"));
    });
    QCOMPARE(m_asked, 0);
    QVERIFY2(m_demo.messages.isEmpty(), qPrintable(m_demo.messages.join(u'\n')));
    const QByteArray value(1, char(77));
    // The value is expected in both places where a custom record keeps its abilities, and every
    // other byte as the restore left it.
    QVERIFY(file(system) ==
            withWritten(before, {{at, value},
                                 {customOffset(kFirstCustom) + CustomOfficerLayout::AbilityCopy, value}}));
}

// Supplies main with an application object and runs the private slots. The moc include after it is
// needed because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TstOwnWrites)
#include "tst_own_writes.moc"
