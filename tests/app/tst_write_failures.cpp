// Every kind of save with the disk failing at each write call and at a spread of byte offsets: every game
// file stays byte for byte as it was, the player is told once that nothing was saved, and what he edited is
// still there, so that the same save, tried again on a healthy disk, writes it.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <limits>
#include <memory>

#include "app/backup_dialog.h"
#include "app/main_window.h"
#include "city/city_panel.h"
#include "common/demo_game.h"
#include "common/fail_device.h"
#include "common/preview_answer.h"
#include "common/test_host.h"
#include "common/test_util.h"
#include "common/widget_util.h"
#include "gamefiles/backup.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/picture_store.h"
#include "graphics/graphics_panel.h"
#include "newofficer/newofficer_dialog.h"
#include "newofficer/newofficer_io.h"
#include "officer/officer_panel.h"
#include "relations/children_tab.h"
#include "relations/relations_panel.h"
#include "widgets/file_lists.h"
#include "widgets/message.h"
#include "widgets/table_window.h"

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
    Intimacy,
    CustomOfficer,
    OriginalOfficer,
    OfficerTable,
    CityTable,
    PictureImport,
    Preview,
    Item,
    ItemWithPicture,
    Restore,
};

constexpr int kSlot = 1;
const QString kImageFile = QStringLiteral("face.bmp");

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
        QString file;           // a game file the save changes once it goes through
    };
    Save prepare(Kind kind);
    template <typename T = QWidget>
    T* child(const QObject* root, const QString& name) const {
        return testutil::namedChild<T>(root, name);
    }
    void openPanel(const QString& button);
    // The graphics panel by its main button, on a picture store of the test's own, with the image folder
    // shown in its lists.
    void openGraphics();
    // A click on the image file's row of 그래픽_파일.
    void chooseImageFile();
    // The row of the backup dialog's list that shows the backup at path, or -1.
    static int backupRow(QWidget* dialog, const QString& path);
    void typeInto(const QObject* root, const QString& name, const QString& text) {
        QVERIFY(testutil::clickInto(child(root, name)));
        testutil::retype(text);
    }
    // The panel's save button clicked; the messages it gave, or an empty text.
    QString clickSave(const QObject* root, const QString& button);
    // Every file of the game folder (the picture store and preview only when the save writes pictures).
    QMap<QString, QByteArray> gameFiles(bool pictures) const;

    testutil::DemoGame m_demo;
    std::unique_ptr<QTemporaryDir> m_backups;
    MainWindow* m_window = nullptr;
    std::unique_ptr<testutil::TestHost> m_host;
    QWidget* m_dialog = nullptr;
    QTemporaryDir m_images;  // the player's image files
};

void TstWriteFailures::initTestCase() {
    QString error;
    QVERIFY2(m_demo.writeMaster({kSlot}, &error), qPrintable(error));
    widgets::setQuestionHook([](const QString&) { return true; });
    QImage face(48, 60, QImage::Format_RGB32);
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x) face.setPixel(x, y, qRgb(x * 5, y * 4, (x ^ y) * 8));
    QVERIFY(face.save(m_images.filePath(kImageFile)));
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

void TstWriteFailures::openGraphics() {
    if (!m_demo.ownPictureStore()) qFatal("no picture store of its own");
    m_window = new MainWindow(m_demo.path());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    testutil::clickNamed(m_window, QStringLiteral("세력버튼"));
    QVERIFY(m_window->findChild<graphics::GraphicsPanel*>()->isVisible());
    child<widgets::DirectoryList>(m_window, QStringLiteral("그래픽_폴더"))->setPath(m_images.path());
    QVERIFY(m_demo.messages.isEmpty());
}

void TstWriteFailures::chooseImageFile() {
    auto* list = child<QListWidget>(m_window, QStringLiteral("그래픽_파일"));
    const QList<QListWidgetItem*> items = list->findItems(kImageFile, Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.first()).center());
    QCOMPARE(m_window->findChild<graphics::GraphicsPanel*>()->editState(),
             int(graphics::EditState::FileChosen));
}

int TstWriteFailures::backupRow(QWidget* dialog, const QString& path) {
    const QList<backup::BackupEntry> entries = qobject_cast<BackupDialog*>(dialog)->entries();
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].path == path) return i;
    return -1;
}

QString TstWriteFailures::clickSave(const QObject* root, const QString& button) {
    const qsizetype before = m_demo.messages.size();
    testutil::clickNamed(root, button);
    return m_demo.messages.mid(before).join('\n');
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
                    },
                    false, gamefolder::slotFileName(kSlot)};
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
                    },
                    false, gamefolder::slotFileName(kSlot)};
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
                        QVERIFY(m_window->findChild<ChildrenTab*>()->editor().modified());
                    },
                    false, gamefolder::slotFileName(kSlot)};
        }
        case Kind::Intimacy: {
            // Only the intimacy block of the player on show changes; the save writes the panel's sections.
            openPanel(QStringLiteral("관계버튼"));
            testutil::clickTab(child<QTabWidget>(m_window, QStringLiteral("장수관계_탭")), 1);
            auto* active = child<QListWidget>(m_window, QStringLiteral("활동_장수리스트_리스트박스"));
            constexpr int kRow = 2;
            QTest::mouseClick(active->viewport(), Qt::LeftButton, {},
                              active->visualItemRect(active->item(kRow)).center());
            const RelationsEditor* editor = &m_window->findChild<RelationsPanel*>()->editor();
            const int value = editor->intimacyValue(kRow) == 4 ? 19 : 4;
            testutil::clickNamed(m_window, QStringLiteral("친밀_장수_친밀변경_버튼(%1)").arg(value));
            if (editor->intimacyValue(kRow) != value || !editor->intimacyChanged())
                qFatal("intimacy not set");
            const QString line =
                child<QListWidget>(m_window, QStringLiteral("활동_장수친밀_정보창"))->item(kRow)->text();
            return {[this] { return clickSave(m_window, QStringLiteral("장수저장_버튼")); },
                    [this, editor, value, line] {
                        QCOMPARE(editor->intimacyValue(kRow), value);
                        QVERIFY(editor->intimacyChanged());
                        QCOMPARE(child<QListWidget>(m_window, QStringLiteral("활동_장수친밀_정보창"))
                                     ->item(kRow)
                                     ->text(),
                                 line);
                    },
                    false, gamefolder::slotFileName(kSlot)};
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
                    },
                    false, kind == Kind::CustomOfficer ? gamefolder::kSystemSave : gamefolder::kScenario};
        }
        case Kind::OfficerTable:
        case Kind::CityTable: {
            // The table window opened from its panel, rows chosen by clicks, a batch set in its boxes and
            // 적용 answered in the preview dialog.
            const bool officers = kind == Kind::OfficerTable;
            const QString name = officers ? QStringLiteral("장수일람") : QStringLiteral("도시일람");
            openPanel(officers ? QStringLiteral("장수편집버튼") : QStringLiteral("도시편집버튼"));
            testutil::clickNamed(m_window, name + QStringLiteral("_버튼"));
            auto* window = child<widgets::TableWindow>(m_window, name);
            if (!QTest::qWaitForWindowExposed(window)) qFatal("%s not shown", qPrintable(name));
            auto* view = child<QTableView>(m_window, name + QStringLiteral("_표"));
            QAbstractItemModel* model = view->model();
            const QList<int> rows =
                officers ? QList<int>{0, 3, 8, model->rowCount() - 1} : QList<int>{1, 16, 49};
            for (int i = 0; i < rows.size(); ++i) {
                const QModelIndex index = model->index(rows[i], 1);
                view->scrollTo(index);
                QTest::mouseClick(view->viewport(), Qt::LeftButton,
                                  i == 0 ? Qt::NoModifier : Qt::ControlModifier,
                                  view->visualRect(index).center());
            }
            const QList<int> chosen = window->chosenEntries();
            if (chosen.size() != rows.size()) qFatal("%lld rows chosen", qlonglong(chosen.size()));
            const QString field = officers ? QStringLiteral("충성") : QStringLiteral("금");
            const QString value = officers ? QStringLiteral("100") : QStringLiteral("1234567");
            auto* fields = child<QComboBox>(m_window, name + QStringLiteral("_필드_콤보"));
            testutil::chooseRow(fields, fields->findText(field));
            auto* operations = child<QComboBox>(m_window, name + QStringLiteral("_연산_콤보"));
            testutil::chooseRow(operations, operations->findText(QStringLiteral("값으로")));
            typeInto(m_window, name + QStringLiteral("_값"), value);
            const auto shownRows = [model] {
                QStringList texts;
                for (int r = 0; r < model->rowCount(); ++r) {
                    QStringList cells;
                    for (int c = 0; c < model->columnCount(); ++c)
                        cells << model->index(r, c).data().toString();
                    texts << cells.join(',');
                }
                return texts;
            };
            const QStringList shown = shownRows();
            return {[this, name] {
                        testutil::PreviewAnswer preview(QStringLiteral("적용"));
                        const QString message = clickSave(m_window, name + QStringLiteral("_적용_버튼"));
                        return preview.shown() ? message : QStringLiteral("no preview\n") + message;
                    },
                    [this, window, name, shownRows, shown, chosen, fields, operations, field, value] {
                        QCOMPARE(shownRows(), shown);
                        QCOMPARE(window->chosenEntries(), chosen);
                        QCOMPARE(fields->currentText(), field);
                        QCOMPARE(operations->currentText(), QStringLiteral("값으로"));
                        QCOMPARE(child<QLineEdit>(m_window, name + QStringLiteral("_값"))->text(), value);
                    },
                    false, gamefolder::slotFileName(kSlot)};
        }
        case Kind::PictureImport:
        case Kind::Preview: {
            // The graphics panel on its small-face tab: an image file chosen in its lists, 미리보기 converts
            // it into the preview file, the save stores it in the picture store.
            openGraphics();
            auto* panel = m_window->findChild<graphics::GraphicsPanel*>();
            chooseImageFile();
            auto* shownBox = child(m_window, QStringLiteral("이미지_사진(%1)").arg(graphics::SmallFaceTab));
            const QString preview = QStringLiteral("BMP가져오기(%1)").arg(PictureTypes::SmallFace);
            if (kind == Kind::PictureImport) {
                testutil::clickNamed(m_window, preview);
                if (panel->editState() != int(graphics::EditState::Changed)) qFatal("not converted");
                const QImage converted = testutil::shownImage(shownBox);
                return {[this] { return clickSave(m_window, QStringLiteral("그래픽저장_버튼")); },
                        [panel, shownBox, converted] {
                            QCOMPARE(testutil::shownImage(shownBox), converted);
                            QCOMPARE(panel->editState(), int(graphics::EditState::Changed));
                        },
                        true, gamefolder::kPictures};
            }
            const QImage chosenFile = testutil::shownImage(shownBox);
            return {[this, preview] { return clickSave(m_window, preview); },
                    [panel, shownBox, chosenFile] {
                        // The chosen file is still on show and waits for its conversion.
                        QCOMPARE(testutil::shownImage(shownBox), chosenFile);
                        QCOMPARE(panel->editState(), int(graphics::EditState::FileChosen));
                    },
                    true, gamefolder::kPreview};
        }
        case Kind::Item:
        case Kind::ItemWithPicture: {
            // The item tab: power and name typed, saved: the record into the scenario, and with a converted
            // image the item's picture into the picture store first.
            openGraphics();
            auto* panel = m_window->findChild<graphics::GraphicsPanel*>();
            testutil::clickTab(child<QTabWidget>(m_window, QStringLiteral("이미지변경_탭")),
                               graphics::ItemTab);
            testutil::chooseRow(child<QComboBox>(m_window, QStringLiteral("그래픽_아이템리스트_콤보")), 5);
            if (panel->currentItemNo() != 5) qFatal("item 5 not shown");
            typeInto(m_window, QStringLiteral("그래픽_아이템파워"), QStringLiteral("88"));
            auto* name = child<QLineEdit>(m_window, QStringLiteral("그래픽_아이템이름"));
            name->clear();
            testutil::commitText(name, QStringLiteral("청룡도"));
            if (kind == Kind::ItemWithPicture) {
                chooseImageFile();
                testutil::clickNamed(m_window,
                                     QStringLiteral("BMP가져오기(%1)").arg(PictureTypes::ItemPicture));
            }
            return {[this] { return clickSave(m_window, QStringLiteral("그래픽저장_버튼")); },
                    [this, panel, name] {
                        QCOMPARE(child<QLineEdit>(m_window, QStringLiteral("그래픽_아이템파워"))->text(),
                                 QStringLiteral("88"));
                        QCOMPARE(name->text(), QStringLiteral("청룡도"));
                        QCOMPARE(panel->currentItemNo(), qint16(5));
                        QCOMPARE(panel->editState(), int(graphics::EditState::Changed));
                    },
                    kind == Kind::ItemWithPicture, gamefolder::kScenario};
        }
        case Kind::Restore: {
            // A panel save backs the slot up as the editor first found it; the backup dialog of the main
            // window writes it back.
            openPanel(QStringLiteral("장수편집버튼"));
            typeInto(m_window, QStringLiteral("능력치(1)"), QStringLiteral("77"));
            testutil::clickNamed(m_window, QStringLiteral("장수저장_버튼"));
            testutil::clickNamed(m_window, QStringLiteral("장수닫음_버튼"));
            const QList<backup::BackupEntry> entries = backup::listBackups(m_demo.path());
            if (entries.size() != 1 || !m_demo.messages.isEmpty()) qFatal("no backup of the save");
            const QString backupPath = entries.first().path;
            auto stillChosen = std::make_shared<bool>(false);
            return {[this, backupPath, stillChosen] {
                        QString message;
                        QObject answered;  // a dialog that never opens leaves no answer behind
                        QTimer::singleShot(0, &answered, [&] {
                            auto* dialog = QApplication::activeModalWidget();
                            if (!dialog || dialog->objectName() != QStringLiteral("백업대화상자")) {
                                message = QStringLiteral("no backup dialog");
                                if (dialog) dialog->close();
                                return;
                            }
                            auto* list = child<QListWidget>(dialog, QStringLiteral("백업_리스트"));
                            const int row = backupRow(dialog, backupPath);
                            if (row < 0) {
                                message = QStringLiteral("the backup is not listed");
                                testutil::clickNamed(dialog, QStringLiteral("닫기_버튼"));
                                return;
                            }
                            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                              list->visualItemRect(list->item(row)).center());
                            message = clickSave(dialog, QStringLiteral("되돌리기_버튼"));
                            // A failed restore leaves the backup chosen, to be tried again.
                            const QList<QListWidgetItem*> selected = list->selectedItems();
                            *stillChosen = selected.size() == 1 &&
                                           list->row(selected.first()) == backupRow(dialog, backupPath);
                            testutil::clickNamed(dialog, QStringLiteral("닫기_버튼"));
                        });
                        testutil::clickNamed(m_window, QStringLiteral("백업복원_버튼"));
                        return message;
                    },
                    [stillChosen] { QVERIFY(*stillChosen); }, false, gamefolder::slotFileName(kSlot)};
        }
    }
    return {};
}

void TstWriteFailures::failureAtEveryWrite_data() {
    QTest::addColumn<Kind>("kind");
    QTest::newRow("officer") << Kind::Officer;
    QTest::newRow("city") << Kind::City;
    QTest::newRow("relations and child") << Kind::Children;
    QTest::newRow("relations intimacy") << Kind::Intimacy;
    QTest::newRow("custom officer") << Kind::CustomOfficer;
    QTest::newRow("original officer") << Kind::OriginalOfficer;
    QTest::newRow("officer table batch") << Kind::OfficerTable;
    QTest::newRow("city table batch") << Kind::CityTable;
    QTest::newRow("picture into the store") << Kind::PictureImport;
    QTest::newRow("preview picture") << Kind::Preview;
    QTest::newRow("item") << Kind::Item;
    QTest::newRow("item with its picture") << Kind::ItemWithPicture;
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
        const qsizetype messagesBefore = m_demo.messages.size();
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
        if (m_demo.messages.size() != messagesBefore + 1 ||
            !message.contains(QStringLiteral("아무것도 저장되지 않았습니다")))
            QTest::qFail(
                qPrintable(where +
                           QStringLiteral(": %1 messages\n").arg(m_demo.messages.size() - messagesBefore) +
                           m_demo.messages.mid(messagesBefore).join('\n')),
                __FILE__, __LINE__);
        save.kept();
        return true;
    };

    // Each write call fails in turn; the first calls also part way, at a spread of byte offsets into them.
    // The first attempt that does not fail is the save tried again on a healthy disk, and it writes.
    constexpr qint64 kNoLimit = std::numeric_limits<qint64>::max();
    bool saved = false;
    int failed = 0;  // attempts that failed (and changed nothing)
    for (int call = 0; !saved; ++call) {
        qint64 bytesBefore = 0;
        saved = !attempt(call, kNoLimit, &bytesBefore);
        if (QTest::currentTestFailed()) return;
        failed += saved ? 0 : 1;
        for (qint64 extra : {1, 7, 45}) {
            if (saved || call >= 3) break;
            saved = !attempt(call + 1, bytesBefore + extra, nullptr);
            if (QTest::currentTestFailed()) return;
            failed += saved ? 0 : 1;
        }
    }
    QVERIFY(failed > 0);
    QVERIFY2(gameFiles(save.pictures).value(save.file) != before.value(save.file), qPrintable(save.file));
}

QTEST_MAIN(TstWriteFailures)
#include "tst_write_failures.moc"
