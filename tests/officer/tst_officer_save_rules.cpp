// The officer panel's save and the officer table's batch go through one composer: for every field a batch
// may change, on a synthetic slot, the batch changes exactly the field's bytes, and the panel's save of the
// same value writes the batch's file with the panel's save rules (applyPanelSaveRules and the affiliation
// boxes) applied to the officer's records, and nothing else.

#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "common/test_util.h"
#include "gamefiles/backup.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/name_tables.h"
#include "gamefiles/record_io.h"
#include "gamefiles/sections.h"
#include "gamefiles/slot_list.h"
#include "officer/affiliation.h"
#include "officer/officer_editor.h"
#include "officer/officer_fields.h"
#include "officer/officer_io.h"
#include "officer/officer_table.h"
#include "tools/demo_folder.h"

using namespace gamefiles;
using namespace gamefolder;
using namespace officer;

namespace {
constexpr int kSlot = 1;

// The file with officer n's three records replaced.
QByteArray withRecords(QByteArray file, int n, const OfficerRecords& r) {
    file.replace(SlotLayout::OfficerOffset + SlotLayout::OfficerSize * n, SlotLayout::OfficerSize,
                 r.officer.bytes);
    file.replace(SlotLayout::LocationOffset + SlotLayout::LocationSize * n, SlotLayout::LocationSize,
                 r.location.bytes);
    file.replace(SlotLayout::NameOffset + SlotLayout::NameSize * n, SlotLayout::NameSize, r.name.bytes);
    return file;
}

OfficerRecords recordsOf(const QByteArray& file, int n) {
    OfficerRecords r;
    r.officer.bytes =
        file.mid(SlotLayout::OfficerOffset + SlotLayout::OfficerSize * n, SlotLayout::OfficerSize);
    r.location.bytes =
        file.mid(SlotLayout::LocationOffset + SlotLayout::LocationSize * n, SlotLayout::LocationSize);
    r.name.bytes = file.mid(SlotLayout::NameOffset + SlotLayout::NameSize * n, SlotLayout::NameSize);
    return r;
}

int differingBytes(const QByteArray& a, const QByteArray& b) {
    int n = 0;
    for (qsizetype i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}
}  // namespace

class TstOfficerSaveRules : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void panelSaveIsTheBatchWithThePanelRules_data();
    void panelSaveIsTheBatchWithThePanelRules();
    void strengthOfOfficer12();

private:
    QString slotPath() const { return filePath(m_dir.path(), slotFileName(kSlot)); }
    bool readTable(OfficerTable* table);
    // One batch change of a column for officer n, written by the table.
    bool batch(int n, int column, int value, QString* error);
    // The panel's core save of officer n with the field's box holding value.
    bool panelSave(int n, int field, int value, QString* error);
    // What the panel's save rules make of officer n's records: the values shown, saved unchanged.
    OfficerRecords panelRules(const QByteArray& file, int n);

    QTemporaryDir m_master, m_backups;
    QTemporaryDir m_dir;
    NameTables m_names;
    int m_curYear = 0;
};

void TstOfficerSaveRules::initTestCase() {
    demo::Options options;
    options.saveSlots = {kSlot};
    options.pictures = false;
    QString error;
    QVERIFY2(demo::writeDemoFolder(m_master.path(), options, &error), qPrintable(error));
    backup::resetSession(m_backups.path());
}

void TstOfficerSaveRules::init() {
    m_dir.~QTemporaryDir();
    new (&m_dir) QTemporaryDir;
    QVERIFY(testutil::copyFolder(m_master.path(), m_dir.path()));
    QString error;
    QByteArray header;
    QVERIFY2(m_names.서브_도시_도시이름할당_루틴(m_dir.path(), &error) &&
                 m_names.서브_세이브장수_장수이름할당_루틴(m_dir.path(), kSlot, &error) &&
                 recordio::readRecord(slotPath(), SlotLayout::HeaderOffset, SlotLayout::HeaderSize, &header,
                                      &error),
             qPrintable(error));
    m_curYear = SlotHeader::decode(header).currentYear;
}

bool TstOfficerSaveRules::readTable(OfficerTable* table) {
    QString error;
    return table->read(slotPath(), m_names, kSlot, m_curYear, &error);
}

bool TstOfficerSaveRules::batch(int n, int column, int value, QString* error) {
    OfficerTable table;
    if (!readTable(&table)) return false;
    batch::Preview preview;
    preview.changes << batch::Change{n, column, table.rows()[table.rowOf(n)].values[column], value};
    bool full = false;
    return applyOfficerValues(&table, preview, nullptr, &full, error);
}

bool TstOfficerSaveRules::panelSave(int n, int field, int value, QString* error) {
    OfficerEditor editor;
    OfficerValues shown;
    if (!editor.readForces(slotPath(), error) ||
        !editor.load(slotPath(), n, m_names.officerFace(n, kSlot), m_curYear, &shown, error))
        return false;
    if (field == OfficerFieldId::Face)
        editor.restoreFace(qint16(value));  // the face is the editor's, not a box's
    else
        setFieldValue(&shown, field, value);
    bool full = false;
    return editor.save(slotPath(), shown, m_curYear, &full, error);
}

OfficerRecords TstOfficerSaveRules::panelRules(const QByteArray& file, int n) {
    OfficerRecords r = recordsOf(file, n);
    QList<int> codes;
    QString error;
    if (!readForceCodes(slotPath(), &codes, &error)) qFatal("%s", qPrintable(error));
    const OfficerValues shown = officerValues(r, m_curYear, r.name.face());
    if (!applyOfficerValues(shown, m_curYear, &r, &error)) qFatal("%s", qPrintable(error));
    AffiliationEditor affiliation;
    affiliation.load(decodeAffiliation(codes, r.officer, r.location), int(codes.size()) + 1);
    affiliation.encode(codes, &r.officer, &r.location);
    return r;
}

void TstOfficerSaveRules::panelSaveIsTheBatchWithThePanelRules_data() {
    QTest::addColumn<int>("officer");
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("value");
    const QList<batch::Column>& columns = officerColumns();
    for (int f = 0; f < OfficerFieldId::Count; ++f) {
        const OfficerField& field = officerField(f);
        if (!field.batchEditable) continue;
        const int column =
            int(std::find_if(columns.begin(), columns.end(),
                             [&](const batch::Column& c) { return c.key == field.keyName(); }) -
                columns.begin());
        // The top of what an edit may store, for two officers (12, and 40 of another force).
        for (const int n : {12, 40})
            QTest::addRow("%s of %d", field.key, n) << n << f << column << int(field.editRange().high);
    }
}

void TstOfficerSaveRules::panelSaveIsTheBatchWithThePanelRules() {
    QFETCH(int, officer);
    QFETCH(int, field);
    QFETCH(int, column);
    QFETCH(int, value);
    const QByteArray original = testutil::readAll(slotPath());
    const OfficerField& f = officerField(field);

    QString error;
    QVERIFY2(batch(officer, column, value, &error), qPrintable(error));
    const QByteArray batched = testutil::readAll(slotPath());
    // The batch changes the field's bytes and nothing else.
    OfficerRecords expected = recordsOf(original, officer);
    f.set(&expected, value);
    QCOMPARE(batched.toHex(), withRecords(original, officer, expected).toHex());
    QCOMPARE(f.get(recordsOf(batched, officer)), qint64(value));

    // A second batch on the table read anew: again only the field.
    const int second = int(f.editRange().low);
    QVERIFY2(batch(officer, column, second, &error), qPrintable(error));
    f.set(&expected, second);
    QCOMPARE(testutil::readAll(slotPath()).toHex(), withRecords(original, officer, expected).toHex());

    // The panel's save of the same value, from the original file: the batch's bytes, with the panel's rules.
    QVERIFY(testutil::writeAll(slotPath(), original));
    QVERIFY2(panelSave(officer, field, value, &error), qPrintable(error));
    const QByteArray saved = testutil::readAll(slotPath());
    QCOMPARE(saved.toHex(), withRecords(batched, officer, panelRules(batched, officer)).toHex());
    QCOMPARE(f.get(recordsOf(saved, officer)), qint64(value));
}

// The figure the README gives: for officer 12, 무력 -> 100 changes one byte by a batch or `set`, and the
// panel's save also the bytes its save rules rewrite.
void TstOfficerSaveRules::strengthOfOfficer12() {
    const QByteArray original = testutil::readAll(slotPath());
    QString error;
    QVERIFY2(batch(12, OfficerColumn::Ability1, 100, &error), qPrintable(error));
    const QByteArray batched = testutil::readAll(slotPath());
    QCOMPARE(differingBytes(original, batched), 1);
    QVERIFY(testutil::writeAll(slotPath(), original));
    QVERIFY2(panelSave(12, OfficerFieldId::Ability1, 100, &error), qPrintable(error));
    const QByteArray saved = testutil::readAll(slotPath());
    qInfo("panel save: %d bytes; batch: %d byte", differingBytes(original, saved),
          differingBytes(original, batched));
    QCOMPARE(saved, withRecords(batched, 12, panelRules(batched, 12)));
}

QTEST_GUILESS_MAIN(TstOfficerSaveRules)
#include "tst_officer_save_rules.moc"
