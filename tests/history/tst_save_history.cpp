// The save history on a demo game folder: each kind of save undone byte for byte, undos refused after a later
// save and after another program's change, the rows of a batch, and the differences of files and folders
// against what the field tables read.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include "cli/cli.h"
#include "common/cli_run.h"
#include "common/test_util.h"
#include "gamefiles/active_officers.h"
#include "gamefiles/backup.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/journal.h"
#include "gamefiles/record_io.h"
#include "gamefiles/sections.h"
#include "gamefiles/slot_list.h"
#include "history/save_history.h"
#include "officer/officer_fields.h"
#include "officer/officer_io.h"
#include "officer/officer_record.h"
#include "relations/intimacy.h"
#include "relations/player_officers.h"
#include "relations/relationships.h"
#include "tools/demo_folder.h"

using namespace gamefiles;
using namespace testutil;

namespace {
qint64 officerAt(int n, int field) {
    return SlotLayout::OfficerOffset + SlotLayout::OfficerSize * n + field;
}
}  // namespace

class TstSaveHistory : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void undoIsByteExact_data();
    void undoIsByteExact();
    void laterSaveOfTheSameBytesRefusesUndo();
    void laterSaveOfOtherBytesLeavesUndo();
    void nearestLaterSaveIsNamed();
    void changeByAnotherProgramRefusesUndo();
    void batchIsOneRowOfItsRecords();
    void historyCommand();
    void diffOfTwoSlotsFollowsTheFieldTable();
    void bytesNoFieldDescribes();
    void diffCommand_data();
    void diffCommand();
    void keepsWhatTheBackupsKeep_data();
    void keepsWhatTheBackupsKeep();
    void storeRestoreKeptByItsHash();
    void fieldsNamedAsTheirViewsName();

private:
    int run(const QStringList& arguments);
    QString slot(int n) const { return QDir(m_game.path()).filePath(gamefolder::slotFileName(n)); }
    // Every game file of the folder, by name.
    QHash<QString, QByteArray> files() const;
    QTemporaryDir m_master;
    QTemporaryDir m_game;
    QTemporaryDir m_backups;
    QTemporaryDir m_work;
    QString m_out, m_err;
};

void TstSaveHistory::initTestCase() {
    demo::Options options;
    options.saveSlots = {1, 2};
    options.pictures = false;
    QString error;
    QVERIFY2(demo::writeDemoFolder(m_master.path(), options, &error), qPrintable(error));
}

void TstSaveHistory::init() {
    // A fresh folder, fresh backups and an empty journal for each test.
    for (const QString& name : QDir(m_game.path()).entryList(QDir::Files))
        QFile::remove(m_game.filePath(name));
    for (const QString& name : QDir(m_master.path()).entryList(QDir::Files))
        QVERIFY(QFile::copy(m_master.filePath(name), m_game.filePath(name)));
    QDir(m_backups.path()).removeRecursively();
    QDir().mkpath(m_backups.path());
    backup::resetSession(m_backups.path());
}

int TstSaveHistory::run(const QStringList& arguments) {
    return testutil::runCli(m_game.path(), arguments, &m_out, &m_err);
}

QHash<QString, QByteArray> TstSaveHistory::files() const {
    QHash<QString, QByteArray> all;
    for (const QString& name : QDir(m_game.path()).entryList(QDir::Files))
        all.insert(name, readAll(m_game.filePath(name)));
    return all;
}

void TstSaveHistory::undoIsByteExact_data() {
    QTest::addColumn<QStringList>("save");  // a command that saves once
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("row");  // what the history row says
    QTest::newRow("officer") << QStringList{"set",         "--slot",        "1", "--officer", "12",
                                            "strength=99", "birth_year=170"}
                             << "svd_00.sav"
                             << "장수 12";
    QTest::newRow("city") << QStringList{"set", "--slot", "2", "--city", "3", "gold=1234"} << "svd_01.sav"
                          << "도시 3 · 금";
    QTest::newRow("import") << QStringList{"import", "--slot", "1", "IMPORT"} << "svd_00.sav"
                            << "장수 3명 · 기록 3개";
}

void TstSaveHistory::undoIsByteExact() {
    QFETCH(QStringList, save);
    QFETCH(QString, file);
    QFETCH(QString, row);
    const QString csv = m_work.filePath(QStringLiteral("import.csv"));
    QVERIFY(writeAll(csv, "번호,무력\n3,11\n4,12\n5,13\n"));
    save.replaceInStrings(QStringLiteral("IMPORT"), csv);
    const QHash<QString, QByteArray> before = files();
    QCOMPARE(run(save), cli::kOk);
    const QHash<QString, QByteArray> saved = files();
    QVERIFY(saved[file] != before[file]);

    const QList<history::SaveRow> rows = history::saveHistory(m_game.path());
    QCOMPARE(rows.size(), 1);
    QVERIFY2(rows[0].text().contains(row), qPrintable(rows[0].text()));
    QVERIFY(rows[0].refusal.isEmpty());
    QString done, error;
    QVERIFY2(history::undoSave(m_game.path(), rows[0].id, &done, &error), qPrintable(error));
    QCOMPARE(files(), before);  // the file as before that save, every other file untouched

    // The undo is a save of its own, listed first and undoable: undoing it gives the saved file again.
    const QList<history::SaveRow> after = history::saveHistory(m_game.path());
    QCOMPARE(after.size(), 2);
    QVERIFY(after[0].label.startsWith(QStringLiteral("되돌리기: ")));
    QVERIFY(!after[1].refusal.isEmpty());  // already undone: the file no longer holds what it wrote
    QVERIFY2(history::undoSave(m_game.path(), after[0].id, &done, &error), qPrintable(error));
    QCOMPARE(files(), saved);
    QVERIFY(history::saveHistory(m_game.path())[0].label.startsWith(QStringLiteral("다시 하기: ")));
}

void TstSaveHistory::laterSaveOfTheSameBytesRefusesUndo() {
    QCOMPARE(run({"set", "--slot", "1", "--officer", "12", "strength=99"}), cli::kOk);
    QCOMPARE(run({"set", "--slot", "1", "--officer", "12", "strength=80"}), cli::kOk);
    const QByteArray before = readAll(slot(1));
    const QList<history::SaveRow> rows = history::saveHistory(m_game.path());
    QCOMPARE(rows.size(), 2);
    QVERIFY(rows[0].refusal.isEmpty());
    QVERIFY2(rows[1].refusal.contains(rows[0].title()), qPrintable(rows[1].refusal));
    QString done, error;
    QVERIFY(!history::undoSave(m_game.path(), rows[1].id, &done, &error));
    QVERIFY2(error.contains(QStringLiteral("나중 저장")), qPrintable(error));
    QCOMPARE(readAll(slot(1)), before);
    // The command line says the same and fails.
    QCOMPARE(run({"undo", rows[1].id}), cli::kFailed);
    QVERIFY(m_err.contains(QStringLiteral("나중 저장")));
    // Once the later save is undone, the first one can be undone too.
    QVERIFY(history::undoSave(m_game.path(), rows[0].id, &done, &error));
    QVERIFY2(history::undoSave(m_game.path(), rows[1].id, &done, &error), qPrintable(error));
    QCOMPARE(readAll(slot(1)), readAll(m_master.filePath(gamefolder::slotFileName(1))));
}

void TstSaveHistory::laterSaveOfOtherBytesLeavesUndo() {
    // Two fields of one record, each its own save: the first is undone alone.
    const QByteArray original = readAll(slot(1));
    QCOMPARE(run({"set", "--slot", "1", "--officer", "12", "strength=99"}), cli::kOk);
    QCOMPARE(run({"set", "--slot", "1", "--officer", "12", "intelligence=98"}), cli::kOk);
    const QList<history::SaveRow> rows = history::saveHistory(m_game.path());
    QVERIFY(rows[1].refusal.isEmpty());
    QCOMPARE(run({"undo", rows[1].id}), cli::kOk);
    QByteArray expected = original;
    expected[officerAt(12, officer::OfficerLayout::Abilities + 1)] = char(98);
    QCOMPARE(readAll(slot(1)), expected);
}

void TstSaveHistory::nearestLaterSaveIsNamed() {
    // 무력 three times and 지력 once between: each refused row names the save right after it that wrote
    // the same byte, never a save of other bytes nor a newer one.
    const qint64 strength = officerAt(12, officer::OfficerLayout::Abilities);
    const QList<std::tuple<QString, qint64, int>> saves{{QStringLiteral("첫 저장"), strength, 99},
                                                        {QStringLiteral("지력 저장"), strength + 1, 98},
                                                        {QStringLiteral("둘째 저장"), strength, 80},
                                                        {QStringLiteral("셋째 저장"), strength, 70}};
    for (const auto& [label, at, value] : saves) {
        const journal::SaveLabel saving(label);
        QString error;
        QVERIFY2(recordio::writeRecords(slot(1), {recordio::Patch(at, QByteArray(1, char(value)))}, &error),
                 qPrintable(error));
    }
    const QList<history::SaveRow> rows = history::saveHistory(m_game.path());
    QCOMPARE(rows.size(), 4);
    QVERIFY(rows[0].refusal.isEmpty());
    QVERIFY2(rows[1].refusal.contains(QStringLiteral("셋째 저장")), qPrintable(rows[1].refusal));
    QVERIFY(rows[2].refusal.isEmpty());
    QVERIFY2(rows[3].refusal.contains(QStringLiteral("둘째 저장")), qPrintable(rows[3].refusal));
}

void TstSaveHistory::changeByAnotherProgramRefusesUndo() {
    QCOMPARE(run({"set", "--slot", "1", "--officer", "12", "strength=99"}), cli::kOk);
    QFile file(slot(1));
    QVERIFY(file.open(QIODevice::ReadWrite));
    file.seek(officerAt(12, officer::OfficerLayout::Abilities));
    file.write(QByteArray(1, char(55)));  // the game's own save
    file.close();
    const QByteArray changed = readAll(slot(1));
    QCOMPARE(run({"undo"}), cli::kFailed);
    QVERIFY2(m_err.contains(QStringLiteral("다른 프로그램(게임)")), qPrintable(m_err));
    QCOMPARE(readAll(slot(1)), changed);
    QCOMPARE(history::saveHistory(m_game.path()).size(), 1);  // nothing written, nothing listed
}

void TstSaveHistory::batchIsOneRowOfItsRecords() {
    const QString csv = m_work.filePath(QStringLiteral("batch.csv"));
    QVERIFY(writeAll(csv, "번호,무력,지력\n3,11,\n4,12,60\n"));
    QList<int> was;
    const QByteArray file = readAll(slot(1));
    for (int n : {3, 4}) was << quint8(file[officerAt(n, officer::OfficerLayout::Abilities)]);
    QCOMPARE(run({"import", "--slot", "1", csv}), cli::kOk);
    const QList<history::SaveRow> rows = history::saveHistory(m_game.path());
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].records.size(), 2);
    QVERIFY2(rows[0].records[0].name.startsWith(QStringLiteral("장수 3 ")),
             qPrintable(rows[0].records[0].name));
    QCOMPARE(rows[0].records[0].fields.size(), 1);
    QCOMPARE(rows[0].records[0].fields[0].header, QStringLiteral("무력"));
    QCOMPARE(rows[0].records[0].fields[0].before, QString::number(was[0]));
    QCOMPARE(rows[0].records[0].fields[0].after, QStringLiteral("11"));
    QVERIFY(rows[0].records[0].bytes.isEmpty());
    QVERIFY2(history::recordLine(rows[0].records[1]).contains(QStringLiteral("무력 %1→12").arg(was[1])),
             qPrintable(history::recordLine(rows[0].records[1])));
}

void TstSaveHistory::historyCommand() {
    QCOMPARE(run({"set", "--slot", "1", "--officer", "12", "strength=99"}), cli::kOk);
    QCOMPARE(run({"set", "--slot", "2", "--officer", "7", "charm=9"}), cli::kOk);
    QCOMPARE(run({"history", "--slot", "2", "--format", "json"}), cli::kOk);
    const QJsonArray rows = QJsonDocument::fromJson(m_out.toUtf8()).array();
    QCOMPARE(rows.size(), 1);
    const QJsonObject row = rows[0].toObject();
    QCOMPARE(row[QStringLiteral("file")].toString(), QStringLiteral("svd_01.sav"));
    QCOMPARE(row[QStringLiteral("undoable")].toBool(), true);
    QVERIFY(row[QStringLiteral("refusal")].isNull());
    const QJsonObject field = row[QStringLiteral("records")][0][QStringLiteral("fields")][0].toObject();
    QCOMPARE(field[QStringLiteral("field")].toString(), QStringLiteral("매력"));
    QCOMPARE(field[QStringLiteral("after")].toString(), QStringLiteral("9"));
    // The table: newest first, the id first on each row, what the history keeps on the error stream.
    QCOMPARE(run({"history"}), cli::kOk);
    const QStringList lines = m_out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[0].contains(QStringLiteral("세이브 2 · 장수 7 ")), qPrintable(lines[0]));
    QVERIFY(lines[1].contains(QStringLiteral("무력 ")));
    QVERIFY(m_err.contains(QStringLiteral("500.0 MB")));
    QCOMPARE(run({"history", "--slot", "10"}), cli::kUsage);
}

void TstSaveHistory::diffOfTwoSlotsFollowsTheFieldTable() {
    const QByteArray a = readAll(slot(1)), b = readAll(slot(2));
    const QList<history::RecordChange> changes = history::compareFiles(QStringLiteral("svd_00.sav"), a, b);
    QHash<QString, const history::RecordChange*> byOfficer;
    for (const history::RecordChange& c : changes)
        if (c.name.startsWith(QStringLiteral("장수 "))) byOfficer.insert(c.name.section(u' ', 0, 1), &c);
    // Every field the officer table reads differently is listed with its header and both values, and no
    // other.
    int differing = 0;
    for (int n = 0; n < SlotLayout::OfficerCount; ++n) {
        officer::OfficerRecords ra, rb;
        ra.officer.bytes = a.mid(officerAt(n, 0), SlotLayout::OfficerSize);
        rb.officer.bytes = b.mid(officerAt(n, 0), SlotLayout::OfficerSize);
        ra.name.bytes = a.mid(SlotLayout::NameOffset + SlotLayout::NameSize * n, SlotLayout::NameSize);
        rb.name.bytes = b.mid(SlotLayout::NameOffset + SlotLayout::NameSize * n, SlotLayout::NameSize);
        ra.location.bytes =
            a.mid(SlotLayout::LocationOffset + SlotLayout::LocationSize * n, SlotLayout::LocationSize);
        rb.location.bytes =
            b.mid(SlotLayout::LocationOffset + SlotLayout::LocationSize * n, SlotLayout::LocationSize);
        QHash<QString, QPair<QString, QString>> expected;
        for (const officer::OfficerField& f : officer::officerFields())
            if (f.get(ra) != f.get(rb))
                expected.insert(f.header, {QString::number(f.get(ra)), QString::number(f.get(rb))});
        const history::RecordChange* c = byOfficer.value(QStringLiteral("장수 %1").arg(n));
        QHash<QString, QPair<QString, QString>> listed;
        if (c)
            for (const history::FieldChange& f : c->fields)
                if (officer::officerFields().end() !=
                    std::find_if(officer::officerFields().begin(), officer::officerFields().end(),
                                 [&f](const officer::OfficerField& g) { return g.header == f.header; }))
                    listed.insert(f.header, {f.before, f.after});
        QCOMPARE(listed, expected);
        differing += expected.size();
    }
    QVERIFY(differing > 100);  // the two demo slots differ in many officers' fields
}

void TstSaveHistory::bytesNoFieldDescribes() {
    QByteArray a = readAll(slot(1)), b = a;
    const qint64 kept = officerAt(5, 13);  // a byte the editor keeps as read
    b[kept] = char(b[kept] ^ 0x5a);
    b[officerAt(5, officer::OfficerLayout::Loyalty)] = char(77);
    const qint64 outside =
        SlotLayout::ChildOffset + SlotLayout::ChildSize * SlotLayout::ChildCount;  // no record's
    b[outside] = char(b[outside] ^ 1);
    if (b[officerAt(5, officer::OfficerLayout::Loyalty)] == a[officerAt(5, officer::OfficerLayout::Loyalty)])
        b[officerAt(5, officer::OfficerLayout::Loyalty)] = char(78);
    const QList<history::RecordChange> changes = history::compareFiles(QStringLiteral("svd_00.sav"), a, b);
    QCOMPARE(changes.size(), 2);
    QVERIFY(changes[0].name.startsWith(QStringLiteral("장수 5 ")));
    QCOMPARE(changes[0].fields.size(), 1);
    QCOMPARE(changes[0].fields[0].header, QStringLiteral("충성"));
    QCOMPARE(changes[0].bytes.size(), 1);
    QCOMPARE(changes[0].bytes[0].offset, kept);
    QCOMPARE(changes[0].bytes[0].after, b.mid(kept, 1));
    QCOMPARE(changes[1].name, QString());
    QCOMPARE(changes[1].bytes.size(), 1);
    QCOMPARE(changes[1].bytes[0].offset, outside);
}

void TstSaveHistory::diffCommand_data() {
    QTest::addColumn<QStringList>("arguments");  // A and B are the folder, O another folder changed once
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    QTest::newRow("folder against itself")
        << QStringList{"diff", "A", "A"} << cli::kOk << "다른 점이 없습니다";
    QTest::newRow("folder against a changed copy")
        << QStringList{"diff", "A", "O"} << cli::kFailed << "장수 12 원소 본초 · 무력 69→99";
    QTest::newRow("two slots") << QStringList{"diff", "A/svd_00.sav", "A/svd_01.sav"} << cli::kFailed
                               << "장수 ";
    QTest::newRow("files of two kinds")
        << QStringList{"diff", "A/svd_00.sav", "A/D_sce.t8"} << cli::kUsage << "종류가 다른";
    QTest::newRow("one path") << QStringList{"diff", "A"} << cli::kUsage << "diff A B";
    QTest::newRow("backup before a save")
        << QStringList{"diff", "--backup", "BACKUP"} << cli::kFailed << "무력 69→99";
}

void TstSaveHistory::diffCommand() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, text);
    QTemporaryDir other;
    for (const QString& name : QDir(m_game.path()).entryList(QDir::Files))
        QVERIFY(QFile::copy(m_game.filePath(name), other.filePath(name)));
    QCOMPARE(run({"set", "--slot", "1", "--officer", "12", "strength=99"}), cli::kOk);
    QString backupId;
    const QList<backup::BackupEntry> backups = backup::listBackups(m_game.path());
    QCOMPARE(backups.size(), 1);
    backupId = backups[0].run + u'/' + backups[0].fileName;
    // A is the original (the copy), O the folder saved once.
    for (QString& a : arguments) {
        if (a == QLatin1String("BACKUP"))
            a = backupId;
        else if (a == QLatin1String("O"))
            a = m_game.path();
        else if (a == QLatin1String("A"))
            a = other.path();
        else if (a.startsWith(QLatin1String("A/")))
            a = other.filePath(a.mid(2));
    }
    QCOMPARE(run(arguments), status);
    QVERIFY2((m_out + m_err).contains(text), qPrintable(m_out + m_err));
}

void TstSaveHistory::keepsWhatTheBackupsKeep_data() {
    QTest::addColumn<int>("room");         // entries beyond those always kept that the limit has room for
    QTest::addColumn<QList<int>>("kept");  // the earlier run's entries that stay, 0 the oldest
    QTest::newRow("no room") << 0 << QList<int>{0, 3};
    QTest::newRow("room for one") << 1 << QList<int>{0, 2, 3};
    QTest::newRow("room for all") << 2 << QList<int>{0, 1, 2, 3};
}

void TstSaveHistory::keepsWhatTheBackupsKeep() {
    QFETCH(int, room);
    QFETCH(QList<int>, kept);
    // An earlier run saved slot 1 three times and slot 2 once; this run saves slot 1 once. Every entry has
    // the same size: one officer's strength.
    const QList<std::pair<int, int>> saves{{1, 11}, {1, 12}, {1, 13}, {2, 14}, {1, 15}};
    for (const auto& [slotNumber, value] : saves)
        QCOMPARE(run({"set", "--slot", QString::number(slotNumber), "--officer", "12",
                      QStringLiteral("strength=%1").arg(value)}),
                 cli::kOk);
    QDir journalDir(journal::journalFolder(m_game.path()));
    QStringList names = journalDir.entryList({QStringLiteral("*.dmj")}, QDir::Files, QDir::Name);
    QCOMPARE(names.size(), saves.size());
    const qint64 size = QFileInfo(journalDir.filePath(names[0])).size();
    for (const QString& name : names) QCOMPARE(QFileInfo(journalDir.filePath(name)).size(), size);
    QStringList earlier;
    for (int i = 0; i < 4; ++i) {
        QStringList parts = names[i].split(u'-');
        parts[2] = QStringLiteral("1");  // another process: a run that has ended
        earlier << parts.join(u'-');
        QVERIFY(journalDir.rename(names[i], earlier.last()));
    }
    // Slot 1's first entry, slot 2's only one and this run's are kept whatever the limit; the others as
    // the limit has room for them, newest first.
    const qint64 limit = backup::sizeLimit();
    backup::setSizeLimit(size * (3 + room) + size / 2);
    QVERIFY2(history::keepingText().contains(backup::sizeText(backup::sizeLimit())),
             qPrintable(history::keepingText()));
    journal::keepWithinLimit(m_game.path());
    backup::setSizeLimit(limit);
    QStringList expected;
    for (int i : kept) expected << earlier[i];
    expected << names[4];
    QCOMPARE(journalDir.entryList({QStringLiteral("*.dmj")}, QDir::Files, QDir::Name), expected);
    // What is kept is still listed and undoable as before: this run's save first.
    const QList<history::SaveRow> rows = history::saveHistory(m_game.path());
    QCOMPARE(rows.size(), expected.size());
    QVERIFY(rows[0].refusal.isEmpty());
}

void TstSaveHistory::storeRestoreKeptByItsHash() {
    // A picture store of the game's size (sparse, blank); a face saved into it, then the store restored from
    // its backup: one range of the whole store, too large to keep, so its entry keeps only the new bytes'
    // hash (and the old bytes, to undo it).
    const QString store = m_game.filePath(gamefolder::kPictures);
    {
        QFile file(store);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(PictureLayout::StoreMinimumSize));
    }
    const qint64 face = PictureLayout::BigFaceOffset + PictureLayout::BigFaceSize * 7;
    QString error;
    {
        const journal::SaveLabel label(QStringLiteral("얼굴 7"));
        QVERIFY2(recordio::writeRecords(store, {recordio::Patch(face, QByteArray(300, char(0x42)))}, &error),
                 qPrintable(error));
    }
    const QByteArray withFace = readAll(store);
    const QList<backup::BackupEntry> backups = backup::listBackups(m_game.path());
    QCOMPARE(backups.size(), 1);
    QVERIFY2(backup::restoreBackup(m_game.path(), backups[0], &error), qPrintable(error));
    QCOMPARE(readAll(store).count(char(0x42)), 0);

    const QList<journal::SavedEntry> entries = journal::savedEntries(m_game.path());
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries[0].ranges.size(), 1);
    QVERIFY(!entries[0].ranges[0].hasWritten);
    // Listed by the pictures that differ, and undoable while the store holds what the restore wrote.
    QList<history::SaveRow> rows = history::saveHistory(m_game.path());
    QCOMPARE(rows.size(), 2);
    QVERIFY2(rows[0].text().contains(QStringLiteral("얼굴 7 (큰 그림) · 그림이 다릅니다")),
             qPrintable(rows[0].text()));
    QVERIFY2(rows[0].refusal.isEmpty(), qPrintable(rows[0].refusal));
    QVERIFY2(rows[1].refusal.contains(QStringLiteral("나중 저장")), qPrintable(rows[1].refusal));
    QString done;
    QVERIFY2(history::undoSave(m_game.path(), rows[0].id, &done, &error), qPrintable(error));
    QVERIFY(readAll(store) == withFace);

    // Undo the undo (the restore again), then another program changes a byte of the store: the restore's
    // bytes are no longer what it wrote, and the undo is refused with that reason, the store untouched.
    rows = history::saveHistory(m_game.path());
    QVERIFY2(history::undoSave(m_game.path(), rows[0].id, &done, &error), qPrintable(error));
    {
        QFile file(store);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.seek(PictureLayout::SmallFaceOffset + 5));
        QCOMPARE(file.write("\x01", 1), qint64(1));
    }
    const QByteArray changed = readAll(store);
    rows = history::saveHistory(m_game.path());
    QVERIFY2(rows[0].refusal.contains(QStringLiteral("다른 프로그램(게임)")), qPrintable(rows[0].refusal));
    QVERIFY(!history::undoSave(m_game.path(), rows[0].id, &done, &error));
    QVERIFY2(error.contains(QStringLiteral("되돌릴 수 없습니다")), qPrintable(error));
    QVERIFY(readAll(store) == changed);
}

void TstSaveHistory::fieldsNamedAsTheirViewsName() {
    // An officer who rules nothing joins another officer's force (its ruler stays), serves three years
    // longer, becomes that officer's sworn brother (one entry of the relationship table, in its eight
    // copies) and the first player's trusted officer.
    QCOMPARE(run({"officers", "--slot", "1", "--format", "json"}), cli::kOk);
    QHash<int, QJsonObject> officers;
    for (const QJsonValue& v : QJsonDocument::fromJson(m_out.toUtf8()).array())
        officers.insert(v[QStringLiteral("number")].toInt(), v.toObject());
    int mover = -1, other = -1;
    for (int n = 0; n < SlotLayout::OfficerCount && mover < 0; ++n)
        if (officers[n][QStringLiteral("status")] != QStringLiteral("군주") &&
            officers[n][QStringLiteral("force")].isDouble())
            mover = n;
    QVERIFY(mover >= 0);
    const QJsonObject moving = officers.value(mover);
    for (int n = 0; n < SlotLayout::OfficerCount && other < 0; ++n)
        if (officers[n][QStringLiteral("force")].isDouble() &&
            officers[n][QStringLiteral("force")] != moving[QStringLiteral("force")])
            other = n;
    QVERIFY(other >= 0);
    const QByteArray a = readAll(slot(1));
    QByteArray b = a;
    b[officerAt(mover, officer::OfficerLayout::ForceCode)] =
        char(officers[other][QStringLiteral("force")].toInt());
    b[officerAt(mover, officer::OfficerLayout::Appointment)] =
        char(quint8(a[officerAt(mover, officer::OfficerLayout::Appointment)]) - 3);
    const relations::RelationshipTable table = relations::RelationshipTable::fromBytes(
        QByteArrayView(a).sliced(SlotLayout::RelationOffset, relations::RelationshipLayout::CopySize));
    int entry = 0;
    while (!table.entries[entry].isEmpty()) ++entry;
    relations::RelationshipEntry sworn = table.entries[entry];
    sworn.set(int(relations::RelationKind::SwornBrothers), mover, other);
    for (int copy = 0; copy < relations::RelationshipLayout::Copies; ++copy)
        for (int i = 0; i < relations::RelationshipLayout::EntrySize; ++i)
            b[relations::RelationshipLayout::copyOffset(copy) +
              relations::RelationshipLayout::EntrySize * entry + i] = char(sworn.bytes[i]);

    // The first player comes to trust (or to trust more) that officer: one 5-bit value of an intimacy block.
    const int active = ActiveOfficerTable::fromBytes(QByteArrayView(a).sliced(SlotLayout::ActiveOfficerOffset,
                                                                              ActiveOfficerLayout::Size))
                           .entryOf(mover);
    QVERIFY(active >= 0);
    relations::IntimacyBlock block;
    block.bytes = a.mid(relations::IntimacyLayout::offset(0), relations::IntimacyLayout::Size);
    const int trusted = block.value(active);
    block.setValue(active, trusted == 22 ? 25 : 22);
    b.replace(relations::IntimacyLayout::offset(0), relations::IntimacyLayout::Size, block.bytes);

    // The last player slot, empty, takes that officer.
    const qint64 ref = relations::PlayerSlotLayout::refOffset(relations::PlayerSlotLayout::Count - 1);
    QCOMPARE(qFromLittleEndian<qint16>(a.constData() + ref), qint16(1720));
    qToLittleEndian<qint16>(qint16(relations::ActiveRefBase + active), b.data() + ref);

    const QList<history::RecordChange> changes = history::compareFiles(QStringLiteral("svd_00.sav"), a, b);
    QCOMPARE(changes.size(), 4);
    QHash<QString, history::FieldChange> fields;
    for (const history::FieldChange& f : changes[0].fields) fields.insert(f.header, f);
    QCOMPARE(fields.size(), 2);
    // 세력 as the officer table's 세력 column names it.
    QCOMPARE(fields[QStringLiteral("세력")].before, moving[QStringLiteral("force_name")].toString());
    QCOMPARE(fields[QStringLiteral("세력")].after, officers[other][QStringLiteral("force_name")].toString());
    // 임관 as the officer panel shows it in the slot's year.
    const int year = SlotHeader::decode(a.mid(SlotLayout::HeaderOffset, SlotLayout::HeaderSize)).currentYear;
    const auto shownAppointment = [&](const QByteArray& file) {
        officer::OfficerRecords records;
        records.officer.bytes = file.mid(officerAt(mover, 0), SlotLayout::OfficerSize);
        records.location.bytes =
            file.mid(SlotLayout::LocationOffset + SlotLayout::LocationSize * mover, SlotLayout::LocationSize);
        records.name.bytes =
            file.mid(SlotLayout::NameOffset + SlotLayout::NameSize * mover, SlotLayout::NameSize);
        return QString::number(officer::officerValues(records, year, 0).appointment);
    };
    QCOMPARE(fields[QStringLiteral("임관")].before, shownAppointment(a));
    QCOMPARE(fields[QStringLiteral("임관")].after, shownAppointment(b));
    QVERIFY(fields[QStringLiteral("임관")].before != fields[QStringLiteral("임관")].after);
    // The intimacy by the officer its entry holds and the level the relations panel names.
    QCOMPARE(changes[1].name, QStringLiteral("군주 1"));
    QVERIFY(changes[1].bytes.isEmpty());
    QCOMPARE(changes[1].fields.size(), 1);
    QCOMPARE(changes[1].fields[0].header,
             QStringLiteral("친밀도 장수 %1 %2").arg(mover).arg(moving[QStringLiteral("name")].toString()));
    QCOMPARE(changes[1].fields[0].before,
             relations::intimacyLevelName(trusted) + u' ' + QString::number(trusted));
    QCOMPARE(changes[1].fields[0].after,
             relations::intimacyLevelName(block.value(active)) + u' ' + QString::number(block.value(active)));
    QCOMPARE(changes[2].name, QStringLiteral("군주 8"));
    QCOMPARE(changes[2].fields.size(), 1);
    QCOMPARE(changes[2].fields[0].before, QStringLiteral("없음"));
    QCOMPARE(changes[2].fields[0].after,
             QStringLiteral("장수 %1 %2").arg(mover).arg(moving[QStringLiteral("name")].toString()));
    // The relationship once, by its kind and its officers, not as eight copies of bytes.
    QCOMPARE(changes[3].name, QStringLiteral("관계 %1").arg(entry));
    QVERIFY(changes[3].bytes.isEmpty());
    QCOMPARE(changes[3].fields.size(), 1);
    QCOMPARE(changes[3].fields[0].before, QStringLiteral("없음"));
    QCOMPARE(changes[3].fields[0].after, QStringLiteral("의형제 · 장수 %1 %2 · 장수 %3 %4")
                                             .arg(mover)
                                             .arg(moving[QStringLiteral("name")].toString())
                                             .arg(other)
                                             .arg(officers[other][QStringLiteral("name")].toString()));
}

QTEST_GUILESS_MAIN(TstSaveHistory)
#include "tst_save_history.moc"
