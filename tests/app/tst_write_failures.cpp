// Every kind of save with the disk failing at each write call and at a spread of byte offsets: every game
// file stays byte for byte as it was, the player is told once that nothing was saved, and what he edited is
// still there, so that the same save, tried again on a healthy disk, writes it.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <limits>
#include <memory>

#include "app/main_window.h"
#include "city/city_panel.h"
#include "city/city_table.h"
#include "common/demo_game.h"
#include "common/fail_device.h"
#include "common/test_host.h"
#include "common/test_util.h"
#include "common/widget_util.h"
#include "gamefiles/backup.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/picture_store.h"
#include "gamefiles/sections.h"
#include "newofficer/newofficer_dialog.h"
#include "newofficer/newofficer_io.h"
#include "officer/officer_panel.h"
#include "officer/officer_table.h"
#include "relations/children_tab.h"

using namespace app;
using namespace city;
using namespace gamefiles;
using namespace newofficer;
using namespace officer;
using namespace relations;

namespace {

enum class Kind {
    Officer,
    City,
    Children,
    CustomOfficer,
    OriginalOfficer,
    OfficerTable,
    CityTable,
    PictureImport,
    Preview,
    Restore,
};

constexpr int kSlot = 1;

}  // namespace

class TstWriteFailures : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void failureAtEveryWrite_data();
    void failureAtEveryWrite();

private:
    // One kind of save, set up with the player's edits: save() makes it and returns the message it gave
    // (empty when it saved), kept() checks that the edits are still on show.
    struct Save {
        std::function<QString()> save;
        std::function<void()> kept;
        bool pictures = false;  // the save writes the picture store
    };
    Save prepare(Kind kind);
    template <typename T = QWidget>
    T* child(const QObject* root, const QString& name) const {
        return testutil::namedChild<T>(root, name);
    }
    void openPanel(const QString& button);
    void typeInto(const QObject* root, const QString& name, const QString& text) {
        QVERIFY(testutil::clickInto(child(root, name)));
        testutil::retype(text);
    }
    // The panel's save button clicked; the one message it gave, or an empty text.
    QString clickSave(const QObject* root, const QString& button);
    // Every file of the game folder (the picture store and preview only when the save writes pictures).
    QMap<QString, QByteArray> gameFiles(bool pictures) const;

    testutil::DemoGame m_demo;
    std::unique_ptr<QTemporaryDir> m_backups;
    MainWindow* m_window = nullptr;
    std::unique_ptr<testutil::TestHost> m_host;
    QWidget* m_dialog = nullptr;
    officer::OfficerTable m_officerTable;
    city::CityTable m_cityTable;
    std::unique_ptr<PictureConverter> m_pictures;
};

void TstWriteFailures::initTestCase() {
    QString error;
    QVERIFY2(m_demo.writeMaster({kSlot}, &error), qPrintable(error));
}

void TstWriteFailures::init() {
    QVERIFY(m_demo.freshCopy());
    m_backups = std::make_unique<QTemporaryDir>();
    backup::resetSession(m_backups->path());
}

void TstWriteFailures::cleanup() {
    delete m_dialog;
    m_dialog = nullptr;
    delete m_window;
    m_window = nullptr;
    m_host.reset();
    m_pictures.reset();
    backup::resetSession();
}

void TstWriteFailures::openPanel(const QString& button) {
    m_window = new MainWindow(m_demo.path());
    m_window->show();
    testutil::clickNamed(m_window, QStringLiteral("열기버튼"));
    testutil::clickNamed(m_window, QStringLiteral("오픈(1)"));
    if (!button.isEmpty()) testutil::clickNamed(m_window, button);
    QVERIFY(m_demo.messages.isEmpty());
}

QString TstWriteFailures::clickSave(const QObject* root, const QString& button) {
    const qsizetype before = m_demo.messages.size();
    testutil::clickNamed(root, button);
    const QStringList told = m_demo.messages.mid(before);
    if (told.size() > 1) return QStringLiteral("more than one message:\n") + told.join('\n');
    return told.value(0);
}

QMap<QString, QByteArray> TstWriteFailures::gameFiles(bool pictures) const {
    QMap<QString, QByteArray> files;
    const QDir dir(m_demo.path());
    for (const QString& name : dir.entryList(QDir::Files)) {
        // The panels render faces into the preview file as they show them: it is a game file only for the
        // saves that write pictures.
        if ((name == gamefolder::kPictures || name == gamefolder::kPreview) && !pictures) continue;
        files.insert(name, testutil::readAll(dir.filePath(name)));
    }
    return files;
}

TstWriteFailures::Save TstWriteFailures::prepare(Kind kind) {
    const QString slotPath = m_demo.filePath(gamefolder::slotFileName(kSlot));
    switch (kind) {
        case Kind::Officer: {
            openPanel(QStringLiteral("장수편집버튼"));
            auto* list = child<QComboBox>(m_window, QStringLiteral("장수리스트_콤보"));
            for (int r = 0; r < list->count(); ++r)
                if (m_window->names().officerAtRow(r, 1) == 5) testutil::chooseRow(list, r);
            typeInto(m_window, QStringLiteral("능력치(1)"), QStringLiteral("97"));
            return {[this] { return clickSave(m_window, QStringLiteral("장수저장_버튼")); },
                    [this] {
                        QCOMPARE(child<QLineEdit>(m_window, QStringLiteral("능력치(1)"))->text(),
                                 QStringLiteral("97"));
                        QVERIFY(m_window->findChild<OfficerPanel*>()->isEditing());
                    }};
        }
        case Kind::City: {
            openPanel(QStringLiteral("도시편집버튼"));
            QTest::mouseClick(child(m_window, QStringLiteral("도시버튼(7)")), Qt::LeftButton);
            typeInto(m_window, QStringLiteral("금"), QStringLiteral("4321"));
            return {[this] { return clickSave(m_window, QStringLiteral("도시저장_버튼")); },
                    [this] {
                        QCOMPARE(child<QLineEdit>(m_window, QStringLiteral("금"))->text(),
                                 QStringLiteral("4321"));
                        QVERIFY(m_window->findChild<CityPanel*>()->isChanged());
                    }};
        }
        case Kind::Children: {
            // The relations panel's save writes its sections and the child on show in one write.
            openPanel(QStringLiteral("관계버튼"));
            testutil::clickTab(child<QTabWidget>(m_window, QStringLiteral("장수관계_탭")), 3);
            typeInto(m_window, QStringLiteral("육아_능력치(2)"), QStringLiteral("66"));
            return {[this] { return clickSave(m_window, QStringLiteral("장수저장_버튼")); },
                    [this] {
                        QCOMPARE(child<QLineEdit>(m_window, QStringLiteral("육아_능력치(2)"))->text(),
                                 QStringLiteral("66"));
                        QVERIFY(m_window->findChild<ChildrenTab*>()->isChanged());
                    }};
        }
        case Kind::CustomOfficer:
        case Kind::OriginalOfficer: {
            m_host = std::make_unique<testutil::TestHost>(m_demo.path());
            auto* dialog = new NewOfficerDialog(*m_host, nullptr);
            m_dialog = dialog;
            dialog->show();
            const int officer = kind == Kind::CustomOfficer ? 660 : 7;
            const QList<newofficer::ListEntry> entries = newofficer::SinJangsuListRtn(m_host->names());
            for (int r = 0; r < entries.size(); ++r)
                if (entries[r].officer == officer)
                    testutil::chooseRow(child<QComboBox>(dialog, QStringLiteral("장수리스트_콤보")), r);
            if (dialog->officerOnShow() != officer) qFatal("officer %d not shown", officer);
            typeInto(dialog, QStringLiteral("능력치(1)"), QStringLiteral("97"));
            return {[this, dialog] { return clickSave(dialog, QStringLiteral("저장_버튼")); },
                    [this, dialog] {
                        QCOMPARE(child<QLineEdit>(dialog, QStringLiteral("능력치(1)"))->text(),
                                 QStringLiteral("97"));
                    }};
        }
        case Kind::OfficerTable:
        case Kind::CityTable: {
            openPanel(QString());
            QString error;
            const bool officers = kind == Kind::OfficerTable;
            const bool read = officers ? m_officerTable.read(slotPath, m_window->names(), kSlot,
                                                             m_window->currentYear(), &error)
                                       : m_cityTable.read(slotPath, m_window->names().CityNameTable, &error);
            if (!read) qFatal("%s", qPrintable(error));
            QList<int> chosen;
            if (officers)
                for (const officer::OfficerRow& row : m_officerTable.rows()) chosen << row.officer;
            else
                chosen = {2, 17, 50};
            const batch::Preview preview =
                officers ? batch::previewBatch(m_officerTable.entries(), chosen,
                                               officer::OfficerColumn::Loyalty, batch::Operation::Set, 100)
                         : batch::previewBatch(m_cityTable.entries(), chosen, city::CityColumn::Gold,
                                               batch::Operation::Set, 1234567);
            const auto describe = [this, officers] {
                QStringList rows;
                if (officers)
                    for (const officer::OfficerRow& row : m_officerTable.rows()) rows << row.texts.join(',');
                else
                    for (const city::CityRow& row : m_cityTable.rows()) rows << row.texts.join(',');
                return rows;
            };
            const QStringList shown = describe();
            return {[this, preview, officers] {
                        QString error;
                        bool full = false;
                        const bool ok =
                            officers ? applyOfficerValues(&m_officerTable, preview, nullptr, &full, &error)
                                     : city::applyCityValues(&m_cityTable, preview, nullptr, &error);
                        return ok ? QString() : error;
                    },
                    [describe, shown] { QCOMPARE(describe(), shown); }};
        }
        case Kind::PictureImport:
        case Kind::Preview: {
            if (!m_demo.ownPictureStore()) qFatal("no picture store of its own");
            m_pictures = std::make_unique<PictureConverter>(m_demo.path());
            QString error;
            if (!m_pictures->TolBmpHeader(PictureTypes::SmallFace, 12, 3, &error))
                qFatal("%s", qPrintable(error));
            QImage face(64, 80, QImage::Format_RGB32);
            for (int y = 0; y < face.height(); ++y)
                for (int x = 0; x < face.width(); ++x) face.setPixel(x, y, qRgb(x * 4, y * 3, (x ^ y) * 8));
            if (kind == Kind::PictureImport) {
                if (!m_pictures->TolRgbDataLoad(PictureTypes::SmallFace, face, &error))
                    qFatal("%s", qPrintable(error));
                return {[this] {
                            QString error;
                            return m_pictures->TolBmpDataSave(PictureTypes::SmallFace, 12, &error) ? QString()
                                                                                                   : error;
                        },
                        [] {}, true};
            }
            const QImage shown = m_pictures->renderedImage();
            return {[this, face] {
                        QString error;
                        return m_pictures->TolRgbDataLoad(PictureTypes::SmallFace, face, &error) ? QString()
                                                                                                 : error;
                    },
                    [this, shown] { QCOMPARE(m_pictures->renderedImage(), shown); }, true};
        }
        case Kind::Restore: {
            // The slot as the editor first found it is backed up by a save; the restore writes it back.
            QByteArray changed = testutil::readAll(slotPath);
            QString error;
            if (!recordio::writeRecord(slotPath, SlotLayout::CityOffset, QByteArray(56, '\x11'), &error))
                qFatal("%s", qPrintable(error));
            const QList<backup::BackupEntry> entries = backup::listBackups(m_demo.path());
            if (entries.isEmpty()) qFatal("no backup");
            const backup::BackupEntry entry = entries.first();
            return {[this, entry] {
                        QString error;
                        return backup::restoreBackup(m_demo.path(), entry, &error) ? QString() : error;
                    },
                    [] {}};
        }
    }
    return {};
}

void TstWriteFailures::failureAtEveryWrite_data() {
    QTest::addColumn<Kind>("kind");
    QTest::newRow("officer") << Kind::Officer;
    QTest::newRow("city") << Kind::City;
    QTest::newRow("relations and child") << Kind::Children;
    QTest::newRow("custom officer") << Kind::CustomOfficer;
    QTest::newRow("original officer") << Kind::OriginalOfficer;
    QTest::newRow("officer table batch") << Kind::OfficerTable;
    QTest::newRow("city table batch") << Kind::CityTable;
    QTest::newRow("picture into the store") << Kind::PictureImport;
    QTest::newRow("preview picture") << Kind::Preview;
    QTest::newRow("backup restore") << Kind::Restore;
}

void TstWriteFailures::failureAtEveryWrite() {
    QFETCH(Kind, kind);
    const Save save = prepare(kind);
    QVERIFY(!QTest::currentTestFailed());
    const QMap<QString, QByteArray> before = gameFiles(save.pictures);

    // Fails at write call `calls` (counted from the save's first write), or at byte `bytes` of what the save
    // writes when that comes first; true when the failure happened, false when the save went through.
    // *written: the bytes written before the failure.
    const auto attempt = [&](int calls, qint64 bytes, qint64* written) {
        QString message;
        bool tripped = false;
        {
            const testutil::FailingAt failing(bytes, calls);
            message = save.save();
            tripped = failing.tripped();
            if (written) *written = failing.written();
        }
        if (!tripped) return false;
        const QString where = QStringLiteral("call %1, byte %2").arg(calls).arg(bytes);
        const QMap<QString, QByteArray> after = gameFiles(save.pictures);
        for (auto it = before.begin(); it != before.end(); ++it)
            if (after.value(it.key()) != it.value())
                QTest::qFail(qPrintable(where + QStringLiteral(": %1 changed").arg(it.key())), __FILE__,
                             __LINE__);
        if (!message.contains(QStringLiteral("아무것도 저장되지 않았습니다")))
            QTest::qFail(qPrintable(where + '\n' + message), __FILE__, __LINE__);
        save.kept();
        return true;
    };

    // Each write call fails in turn; the first calls also part way, at a spread of byte offsets into them.
    // The first attempt that does not fail is the save tried again on a healthy disk, and it writes.
    constexpr qint64 kNoLimit = std::numeric_limits<qint64>::max();
    bool saved = false;
    int call = 0;
    for (; !saved; ++call) {
        qint64 bytesBefore = 0;
        saved = !attempt(call, kNoLimit, &bytesBefore);
        if (QTest::currentTestFailed()) return;
        for (qint64 extra : {1, 7, 45}) {
            if (saved || call >= 3) break;
            saved = !attempt(call + 1, bytesBefore + extra, nullptr);
            if (QTest::currentTestFailed()) return;
        }
    }
    QVERIFY(call > 1);
    QVERIFY(gameFiles(save.pictures) != before);
}

QTEST_MAIN(TstWriteFailures)
#include "tst_write_failures.moc"
