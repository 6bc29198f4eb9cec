// Every view of a save shows that save as its file holds it: a table window belongs to the save it was
// opened on (its title and its preview name the slot, it closes with the save, after its own question when a
// batch is pending), and a panel's save or a restore reaches an open table at once (its cells, its find box,
// its preview and its export). Driven as a player does; the save files compared byte by byte.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>
#include <memory>

#include "app/backup_dialog.h"
#include "app/main_window.h"
#include "city/city_record.h"
#include "city/city_table.h"
#include "common/panel_fixture.h"
#include "common/preview_answer.h"
#include "common/test_util.h"
#include "gamefiles/backup.h"
#include "gamefiles/sections.h"
#include "gamefiles/settings_file.h"
#include "newofficer/newofficer_dialog.h"
#include "officer/officer_panel.h"
#include "officer/officer_record.h"
#include "officer/officer_table.h"
#include "widgets/table_window.h"

using namespace app;
using namespace city;
using namespace gamefiles;
using namespace newofficer;
using namespace officer;
using namespace widgets;
using namespace testutil;

namespace {
constexpr int kCity = 7;
const QString kSlot1 = QStringLiteral("svd_00.sav"), kSlot3 = QStringLiteral("svd_02.sav");

qint64 strengthAt(int n) {
    return SlotLayout::OfficerOffset + SlotLayout::OfficerSize * n + OfficerLayout::Abilities;
}
qint64 goldAt(int city) {
    return SlotLayout::CityOffset + SlotLayout::CitySize * (city - 1) + CityLayout::Gold;
}
QByteArray dword(quint32 value) {
    QByteArray bytes(4, '\0');
    qToLittleEndian<quint32>(value, bytes.data());
    return bytes;
}
QByteArray withBytes(QByteArray file, qint64 at, const QByteArray& bytes) {
    return file.replace(at, bytes.size(), bytes);
}

// The title of the next modal dialog, read once it is open (before any answer armed after this one).
class ModalTitle {
public:
    ModalTitle() : m_title(std::make_shared<QString>()) { arm(m_title, 0); }
    QString text() const { return *m_title; }

private:
    static void arm(std::shared_ptr<QString> title, int tries) {
        QTimer::singleShot(0, [title, tries] {
            if (QWidget* dialog = QApplication::activeModalWidget())
                *title = dialog->windowTitle();
            else if (tries < 1000)
                arm(title, tries + 1);
        });
    }
    std::shared_ptr<QString> m_title;
};
}  // namespace

class TstSaveViews : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void tableClosesWithItsSave_data();
    void tableClosesWithItsSave();
    void pendingBatchAskedFirst_data();
    void pendingBatchAskedFirst();
    void nameSavedInPanelReachesTheTable();
    void restoreReachesTheTable_data();
    void restoreReachesTheTable();

private:
    template <typename T = QWidget>
    T* child(const QString& name) const {
        return m_game.child<T>(name);
    }
    void click(const QString& name) { m_game.clickButton(name); }
    void typeInto(const QString& name, const QString& text) {
        QVERIFY(clickInto(child(name)));
        retype(text);
    }
    QByteArray file(const QString& name) const { return readAll(m_game.filePath(name)); }
    // The panel of the table ("장수일람" or "도시일람") and then the table by the panel's 일람 button.
    TableWindow* openTable(const QString& table);
    int officerOnShow() const { return m_game.window()->findChild<OfficerPanel*>()->officerOnShow(); }
    // The cell of an entry in the table as shown.
    QString cell(const QString& table, int entry, int column) const;
    // Chooses the row of entry and fills the batch boxes with 값으로 value, without 적용.
    void typeBatch(const QString& table, int entry, const QString& field, int value);
    void restoreNewest(const QString& fileName);
    // Leaves the open save as the closer does: 신장수버튼, 세력버튼 (그림·보물) or 오픈(3) (another slot).
    void closeSaveBy(const QString& closer);
    void closeNewOfficerDialog(int tries);

    PanelFixture m_game;
    QTemporaryDir m_backups, m_files;
};

void TstSaveViews::initTestCase() {
    QString error;
    QVERIFY2(m_game.writeMaster({1, 3}, &error), qPrintable(error));
    setQuestionHook([](const QString&) { return true; });  // 예 to "...세이브를 닫습니다. 계속할까요?"
}

void TstSaveViews::init() {
    QFile::remove(settingsfile::optionsPath());
    backup::resetSession(m_backups.path());
    m_game.openWindow();
    m_game.openSlot(1);
}

void TstSaveViews::cleanup() {
    setTableFileHook({});
    m_game.closeWindow();
    backup::resetSession();
}

TableWindow* TstSaveViews::openTable(const QString& table) {
    click(table == u"장수일람" ? QStringLiteral("장수편집버튼") : QStringLiteral("도시편집버튼"));
    click(table + QStringLiteral("_버튼"));
    auto* window = child<TableWindow>(table);
    return QTest::qWaitForWindowExposed(window) ? window : nullptr;
}

QString TstSaveViews::cell(const QString& table, int entry, int column) const {
    QAbstractItemModel* model = child<QTableView>(table + QStringLiteral("_표"))->model();
    for (int r = 0; r < model->rowCount(); ++r)
        if (model->index(r, 0).data().toInt() == entry) return model->index(r, column).data().toString();
    return QStringLiteral("(no row)");
}

void TstSaveViews::typeBatch(const QString& table, int entry, const QString& field, int value) {
    auto* view = child<QTableView>(table + QStringLiteral("_표"));
    QAbstractItemModel* model = view->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        if (model->index(r, 0).data().toInt() != entry) continue;
        const QModelIndex index = model->index(r, 1);
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    }
    QCOMPARE(child<TableWindow>(table)->chosenEntries(), QList<int>{entry});
    auto* fields = child<QComboBox>(table + QStringLiteral("_필드_콤보"));
    chooseRow(fields, fields->findText(field));
    auto* operations = child<QComboBox>(table + QStringLiteral("_연산_콤보"));
    chooseRow(operations, operations->findText(QStringLiteral("값으로")));
    typeInto(table + QStringLiteral("_값"), QString::number(value));
}

void TstSaveViews::restoreNewest(const QString& fileName) {
    QVERIFY(testutil::restoreNewestBackup(m_game.window(), fileName));
}

void TstSaveViews::closeSaveBy(const QString& closer) {
    if (closer == u"오픈(3)") {
        m_game.openSlot(3);
        return;
    }
    if (closer == u"신장수버튼") closeNewOfficerDialog(0);  // the modal dialog is closed once it opens
    click(closer);
    if (closer == u"세력버튼" && child(QStringLiteral("이미지변경상자_바탕"))->isVisible())
        click(QStringLiteral("그래픽닫음_버튼"));
}

void TstSaveViews::closeNewOfficerDialog(int tries) {
    QTimer::singleShot(0, this, [this, tries] {
        if (auto* dialog = qobject_cast<NewOfficerDialog*>(QApplication::activeModalWidget()))
            clickNamed(dialog, QStringLiteral("닫음_버튼"));
        else if (tries < 1000)
            closeNewOfficerDialog(tries + 1);
    });
}

void TstSaveViews::tableClosesWithItsSave_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("closer");
    for (const char* table : {"장수일람", "도시일람"})
        for (const char* closer : {"신장수버튼", "세력버튼", "오픈(3)"})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(table, closer))) << table << closer;
}

// The table of slot 1 closes when slot 1 is closed; the table opened again belongs to slot 3, and its batch
// writes slot 3 alone.
void TstSaveViews::tableClosesWithItsSave() {
    QFETCH(QString, table);
    QFETCH(QString, closer);
    const bool officers = table == u"장수일람";
    const QString title = officers ? QStringLiteral("장수 일람") : QStringLiteral("도시 일람");
    TableWindow* window = openTable(table);
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), title + QStringLiteral(" — 1번 세이브"));
    // The panel closes; its table stays on show with slot 1 until slot 1 is closed.
    click(officers ? QStringLiteral("장수닫음_버튼") : QStringLiteral("도시닫음_버튼"));
    QVERIFY(window->isVisible());
    closeSaveBy(closer);
    QVERIFY(!window->isVisible());
    QCOMPARE(m_game.questions, 0);  // nothing was pending

    if (closer != u"오픈(3)") m_game.openSlot(3);
    QCOMPARE(m_game.window()->openedSlot(), qint16(3));
    QCOMPARE(openTable(table), window);
    QCOMPARE(window->windowTitle(), title + QStringLiteral(" — 3번 세이브"));
    const int entry = officers ? officerOnShow() : kCity;
    const int value = officers ? 61 : 4321;
    const QByteArray slot1 = file(kSlot1), slot3 = file(kSlot3);
    typeBatch(table, entry, officers ? QStringLiteral("무력") : QStringLiteral("금"), value);
    const ModalTitle previewTitle;
    PreviewAnswer preview(QStringLiteral("적용"));
    click(table + QStringLiteral("_적용_버튼"));
    QVERIFY(preview.shown());
    QCOMPARE(previewTitle.text(), QStringLiteral("미리보기 — 3번 세이브"));
    QVERIFY(file(kSlot1) == slot1);
    QVERIFY(file(kSlot3) == withBytes(slot3, officers ? strengthAt(entry) : goldAt(entry),
                                      officers ? QByteArray(1, char(value)) : dword(value)));
    QVERIFY(!window->batchPending());
}

void TstSaveViews::pendingBatchAskedFirst_data() {
    QTest::addColumn<QString>("closer");
    QTest::addColumn<SaveAnswer>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("written");
    QTest::newRow("another slot, 취소") << "오픈(3)" << SaveAnswer::Cancel << false << false;
    QTest::newRow("another slot, 아니오") << "오픈(3)" << SaveAnswer::Discard << true << false;
    QTest::newRow("another slot, 예") << "오픈(3)" << SaveAnswer::Save << true << true;
    QTest::newRow("그림·보물, 취소") << "세력버튼" << SaveAnswer::Cancel << false << false;
    QTest::newRow("신장수, 예") << "신장수버튼" << SaveAnswer::Save << true << true;
    QTest::newRow("close box, 취소") << "close" << SaveAnswer::Cancel << false << false;
    QTest::newRow("close box, 아니오") << "close" << SaveAnswer::Discard << true << false;
    QTest::newRow("quitting, 취소") << "quit" << SaveAnswer::Cancel << false << false;
}

// A batch typed and not applied is the table's own question before its window closes: 예 applies it
// through its preview, 아니오 drops it, 취소 keeps the window and its save open.
void TstSaveViews::pendingBatchAskedFirst() {
    QFETCH(QString, closer);
    QFETCH(SaveAnswer, answer);
    QFETCH(bool, closed);
    QFETCH(bool, written);
    TableWindow* window = openTable(QStringLiteral("장수일람"));
    QVERIFY(window);
    const int entry = officerOnShow();
    click(QStringLiteral("장수닫음_버튼"));
    typeBatch(QStringLiteral("장수일람"), entry, QStringLiteral("무력"), 77);
    QVERIFY(window->batchPending());
    const QByteArray before = file(kSlot1);
    m_game.answer = answer;
    PreviewAnswer preview(QStringLiteral("적용"));
    if (closer == u"close")
        window->close();  // what the window manager does for the close box
    else if (closer == u"quit")
        m_game.window()->close();
    else
        closeSaveBy(closer);
    QCOMPARE(m_game.questions, 1);
    QCOMPARE(preview.shown(), written);
    QCOMPARE(window->isVisible(), !closed);
    QCOMPARE(window->batchPending(), !closed);
    QVERIFY(file(kSlot1) ==
            (written ? withBytes(before, strengthAt(entry), QByteArray(1, char(77))) : before));
    const bool saveCloses = closer != u"close" && closer != u"quit";
    QCOMPARE(m_game.window()->saveIsOpen() && m_game.window()->openedSlot() == 1, !(saveCloses && closed));
    if (closer == u"quit") QCOMPARE(m_game.window()->isVisible(), !closed);
    if (closer == u"오픈(3)" && !closed) QVERIFY(child(QStringLiteral("오픈상자_바탕"))->isVisible());
}

// A name saved in the officer panel, twice in a row, is the table's at once: its cell, its find box, its
// preview and its export; and the welcome area's.
void TstSaveViews::nameSavedInPanelReachesTheTable() {
    TableWindow* window = openTable(QStringLiteral("장수일람"));
    QVERIFY(window);
    const int n = officerOnShow();
    const QString exported = m_files.filePath(QStringLiteral("officers.csv"));
    setTableFileHook([&](bool, const QString&) { return exported; });
    for (const QString& given : {QStringLiteral("갑을"), QStringLiteral("병정")}) {
        typeInto(QStringLiteral("바꿀이름(2)"), given);
        click(QStringLiteral("장수저장_버튼"));
        const QString name = child<QComboBox>(QStringLiteral("장수리스트_콤보"))->currentText();
        QVERIFY2(name.contains(given), qPrintable(name));
        QCOMPARE(cell(QStringLiteral("장수일람"), n, OfficerColumn::Name), name);

        typeInto(QStringLiteral("장수일람_찾기"), given);
        QCOMPARE(window->shownRows(), 1);
        QCOMPARE(window->shownEntry(0), n);

        typeBatch(QStringLiteral("장수일람"), n, QStringLiteral("무력"), 66);
        PreviewAnswer preview(QStringLiteral("닫기"));
        click(QStringLiteral("장수일람_미리보기_버튼"));
        QVERIFY(preview.shown());
        QCOMPARE(preview.lines().size(), 1);
        QVERIFY2(preview.lines()[0].startsWith(QStringLiteral("%1 %2 · 무력").arg(n).arg(name)),
                 qPrintable(preview.lines()[0]));

        click(QStringLiteral("장수일람_고른행만_체크"));
        click(QStringLiteral("장수일람_내보내기_버튼"));
        click(QStringLiteral("장수일람_고른행만_체크"));
        const QString csv = QString::fromUtf8(readAll(exported));
        QVERIFY2(csv.contains(QStringLiteral("%1,%2,").arg(n).arg(name)), qPrintable(csv));
        for (const char* box : {"장수일람_찾기", "장수일람_값"}) {
            QVERIFY(clickInto(child(QString::fromUtf8(box))));
            pressKey(Qt::Key_A, Qt::ControlModifier);
            pressKey(Qt::Key_Backspace);
        }
        QVERIFY(!window->batchPending());  // emptied by the player
    }
    // The welcome area names the player's officer, whom the panel showed first, by his new name.
    click(QStringLiteral("장수닫음_버튼"));
    const QString welcome = child<QLabel>(QStringLiteral("안내"))->text();
    QVERIFY2(welcome.contains(QStringLiteral("병정")), qPrintable(welcome));
}

void TstSaveViews::restoreReachesTheTable_data() {
    QTest::addColumn<QString>("table");
    QTest::newRow("officer table") << "장수일람";
    QTest::newRow("city table") << "도시일람";
}

// A panel's save and then the restore of its backup, with the table on show: the table shows each at once.
void TstSaveViews::restoreReachesTheTable() {
    QFETCH(QString, table);
    const bool officers = table == u"장수일람";
    QVERIFY(openTable(table));
    if (!officers) QTest::mouseClick(child(QStringLiteral("도시버튼(%1)").arg(kCity)), Qt::LeftButton);
    const int entry = officers ? officerOnShow() : kCity;
    const int column = officers ? int(OfficerColumn::Ability1) : int(CityColumn::Gold);
    const QString original = cell(table, entry, column), originalName = cell(table, entry, 1);
    const QString typed = officers ? QStringLiteral("93") : QStringLiteral("4444");
    QVERIFY(original != typed);
    typeInto(officers ? QStringLiteral("능력치(1)") : QStringLiteral("금"), typed);
    if (officers) typeInto(QStringLiteral("바꿀이름(2)"), QStringLiteral("갑을"));
    click(officers ? QStringLiteral("장수저장_버튼") : QStringLiteral("도시저장_버튼"));
    QCOMPARE(cell(table, entry, column), typed);
    if (officers) QVERIFY(cell(table, entry, 1).contains(QStringLiteral("갑을")));

    click(officers ? QStringLiteral("장수닫음_버튼") : QStringLiteral("도시닫음_버튼"));
    restoreNewest(kSlot1);
    QVERIFY(file(kSlot1) == readAll(m_game.masterFilePath(kSlot1)));
    QCOMPARE(cell(table, entry, column), original);
    QCOMPARE(cell(table, entry, 1), originalName);
}

QTEST_MAIN(TstSaveViews)
#include "tst_save_views.moc"
