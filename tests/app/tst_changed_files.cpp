// A save slot changed by the game while an entry of it is on show: the save writes nothing and either asks
// whether to read the entry again (the entry's records changed) or says that the file is gone (removed, cut
// short, replaced by a folder).
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include "app/main_window.h"
#include "city/city_panel.h"
#include "city/city_record.h"
#include "common/demo_game.h"
#include "common/test_host.h"
#include "common/test_util.h"
#include "common/widget_util.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/sections.h"
#include "newofficer/newofficer_dialog.h"
#include "newofficer/newofficer_io.h"
#include "officer/officer_panel.h"
#include "officer/officer_record.h"

using namespace app;
using namespace city;
using namespace gamefiles;
using namespace newofficer;
using namespace officer;
using namespace widgets;

namespace {

enum class Change { OtherField, Removed, Truncated, Folder };

constexpr int kOfficer = 5;
constexpr int kCity = 7;

qint64 officerAt(int n) {
    return SlotLayout::OfficerOffset + SlotLayout::OfficerSize * n;
}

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

QTEST_MAIN(TstChangedFiles)
#include "tst_changed_files.moc"
