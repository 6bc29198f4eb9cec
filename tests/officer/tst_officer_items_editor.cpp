// The officer editor's items without widgets: buys, restore and the owners a save writes, compared byte by
// byte in a synthetic slot file.
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include "common/mini_folder.h"
#include "common/test_util.h"
#include "gamefiles/backup.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/sections.h"
#include "officer/officer_editor.h"

using namespace gamefiles;
using namespace officer;

namespace {
qint64 ownerAt(int item) {
    return SlotLayout::ItemOwnerOffset + SlotLayout::ItemOwnerSize * item;
}
QByteArray ownerBytes(int officer) {
    QByteArray bytes(2, '\0');
    qToLittleEndian<qint16>(qint16(officer), bytes.data());
    return bytes;
}
}  // namespace

class TstOfficerItemsEditor : public QObject {
    Q_OBJECT
private slots:
    void init();
    void buysReachTheFileWithTheOfficerSave();
    void restoreTakesBackEveryBuy();
    void ownersChangedByTheGameAreNotOverwritten();
    void withoutTheItemTableTheOwnersAreLeftAlone();

private:
    QString slotPath() const { return m_dir->filePath(gamefolder::slotFileName(1)); }
    // Officer n of the slot on show with his items, as the officer panel loads him.
    void load(OfficerEditor* editor, int n, bool items = true);
    // The officer save with the values the load showed; *written holds the slot file afterwards.
    void save(OfficerEditor* editor, QByteArray* written);

    std::unique_ptr<QTemporaryDir> m_dir, m_backups;
    OfficerValues m_shown;
};

void TstOfficerItemsEditor::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    m_backups = std::make_unique<QTemporaryDir>();
    backup::resetSession(m_backups->path());
    QVERIFY(testutil::writeMiniFolder(m_dir->path(), {testutil::MiniSlot{}}));
}

void TstOfficerItemsEditor::load(OfficerEditor* editor, int n, bool items) {
    QString error;
    QVERIFY2(editor->readForces(slotPath(), &error), qPrintable(error));
    QVERIFY2(editor->load(slotPath(), n, 0, 200, &m_shown, &error), qPrintable(error));
    QCOMPARE(editor->loadItems(m_dir->path(), slotPath(), &error), items);
    QVERIFY(!editor->modified());
}

void TstOfficerItemsEditor::save(OfficerEditor* editor, QByteArray* written) {
    QString error;
    bool full = false;
    QVERIFY2(editor->save(slotPath(), m_shown, 200, &full, &error), qPrintable(error));
    QVERIFY(!editor->modified());
    *written = testutil::readAll(slotPath());
}

// Buying items 3 and 7 for officer 12 writes 12, 0 into the first two bytes of their entries and nothing
// else; a second save in a row, for another officer buying item 3, moves only that entry again.
void TstOfficerItemsEditor::buysReachTheFileWithTheOfficerSave() {
    OfficerEditor editor;
    load(&editor, 12);
    QByteArray baseline;
    save(&editor, &baseline);  // the officer's own records as a save of his shown values leaves them

    QVERIFY(editor.buyItem(3));
    QVERIFY(editor.modified());
    QVERIFY(editor.buyItem(7));
    QCOMPARE(editor.items().itemsHeldBy(12), (QList<int>{3, 7}));
    QByteArray after;
    save(&editor, &after);
    QByteArray expected = baseline;
    expected.replace(ownerAt(3), 2, ownerBytes(12));
    expected.replace(ownerAt(7), 2, ownerBytes(12));
    QCOMPARE(testutil::diffRanges(expected, after), (QList<QPair<qint64, qint64>>{}));
    QCOMPARE(editor.items().ownersRead()[3], qint16(12));

    load(&editor, 20);
    QCOMPARE(editor.items().owner(3), 12);
    QVERIFY(editor.buyItem(3));
    QByteArray second;
    save(&editor, &second);
    // Officer 20's records may take the save's normalisation; the owner table changes by entry 3 alone.
    expected = after;
    expected.replace(ownerAt(3), 2, ownerBytes(20));
    const qint64 table = SlotLayout::ItemOwnerOffset,
                 size = SlotLayout::ItemOwnerSize * SlotLayout::ItemCount;
    QCOMPARE(second.mid(table, size), expected.mid(table, size));
}

// Two buys and then restore: the owners are written exactly as read, for every item, and the officer still
// counts as changed.
void TstOfficerItemsEditor::restoreTakesBackEveryBuy() {
    OfficerEditor editor;
    load(&editor, 12);
    QByteArray baseline;
    save(&editor, &baseline);
    load(&editor, 12);
    QVERIFY(editor.buyItem(0));
    QVERIFY(editor.buyItem(254));
    editor.restoreItems();
    QVERIFY(editor.modified());
    QVERIFY(editor.items().itemsHeldBy(12).isEmpty());
    QByteArray after;
    save(&editor, &after);
    QCOMPARE(testutil::diffRanges(baseline, after), (QList<QPair<qint64, qint64>>{}));
}

// The game gave item 100 to someone after the officer was loaded: the save finds the file changed and
// writes nothing, however often it is tried; read again, the buy goes through and the game's owner stays.
void TstOfficerItemsEditor::ownersChangedByTheGameAreNotOverwritten() {
    OfficerEditor editor;
    load(&editor, 12);
    QVERIFY(editor.buyItem(5));
    QByteArray file = testutil::readAll(slotPath());
    file.replace(ownerAt(100), 2, ownerBytes(42));
    QVERIFY(testutil::writeAll(slotPath(), file));
    for (int attempt = 0; attempt < 2; ++attempt) {
        QString error;
        bool full = false;
        recordio::WriteFailure failure = recordio::WriteFailure::None;
        QVERIFY(!editor.save(slotPath(), m_shown, 200, &full, &error, &failure));
        QCOMPARE(failure, recordio::WriteFailure::Changed);
        QCOMPARE(testutil::readAll(slotPath()), file);
        QVERIFY(editor.modified());
    }
    load(&editor, 12);
    QCOMPARE(editor.items().owner(100), 42);
    QVERIFY(editor.buyItem(5));
    QByteArray after;
    save(&editor, &after);
    QCOMPARE(after.mid(ownerAt(5), 2), ownerBytes(12));
    QCOMPARE(after.mid(ownerAt(100), 2), ownerBytes(42));
}

void TstOfficerItemsEditor::withoutTheItemTableTheOwnersAreLeftAlone() {
    QVERIFY(QFile::remove(QDir(m_dir->path()).filePath(gamefolder::kScenario)));
    OfficerEditor editor;
    load(&editor, 12, false);
    QVERIFY(!editor.items().isLoaded());
    QVERIFY(!editor.buyItem(3));
    QVERIFY(!editor.modified());
    const QByteArray before = testutil::readAll(slotPath());
    QByteArray after;
    save(&editor, &after);
    const qint64 table = SlotLayout::ItemOwnerOffset,
                 size = SlotLayout::ItemOwnerSize * SlotLayout::ItemCount;
    QCOMPARE(after.mid(table, size), before.mid(table, size));
}

QTEST_GUILESS_MAIN(TstOfficerItemsEditor)
#include "tst_officer_items_editor.moc"
