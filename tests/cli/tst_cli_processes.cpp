// The command line as separate processes: a save killed at every step of its writing is put back by the next
// start, exactly as the file was before it; several saves started at once never report a value as saved that
// is not in the file.

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "common/test_util.h"
#include "gamefiles/game_folder.h"
#include "tools/demo_folder.h"

using namespace gamefiles;
using namespace testutil;

class TstCliProcesses : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void killedSaveIsPutBack_data();
    void killedSaveIsPutBack();
    void savesStartedTogether();

private:
    struct Run {
        int exitCode = -1;
        QString out, err;
    };
    static QString program();
    Run run(const QString& folder, const QStringList& arguments, int killAt = 0);
    QString freshCopy(bool ownStore);
    QHash<QString, QByteArray> snapshot(const QString& folder) const;

    QTemporaryDir m_master, m_work;
    std::unique_ptr<QTemporaryDir> m_game;
    QString m_image, m_officers;
};

QString TstCliProcesses::program() {
    QString path = QStringLiteral(DOMURIN8_CLI);
#ifdef Q_OS_WIN
    // Built on the Linux side of wine: rooted on the drive the test runs from.
    if (path.startsWith(u'/')) path.prepend(QCoreApplication::applicationDirPath().left(2));
#endif
    return path;
}

TstCliProcesses::Run TstCliProcesses::run(const QString& folder, const QStringList& arguments, int killAt) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (killAt > 0) env.insert(QStringLiteral("DOMURIN8_TEST_KILL_AT_WRITE"), QString::number(killAt));
    process.setProcessEnvironment(env);
    process.start(program(), QStringList{QStringLiteral("--game"), folder} + arguments);
    Run result;
    if (!process.waitForFinished(60000)) return result;
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : 137;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

void TstCliProcesses::initTestCase() {
    demo::Options options;
    options.saveSlots = {1};
    QString error;
    QVERIFY2(demo::writeDemoFolder(m_master.path(), options, &error), qPrintable(error));
    // A picture to import, and an officer table with thirty changed officers.
    m_image = m_work.filePath(QStringLiteral("face.png"));
    QImage image(64, 80, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x * 4, y * 3, (x + y) % 256));
    QVERIFY(image.save(m_image));
    const QString exported = m_work.filePath(QStringLiteral("officers.json"));
    const Run exportRun = run(m_master.path(), {"export", "--slot", "1", exported});
    QCOMPARE(exportRun.exitCode, 0);
    QJsonArray rows = QJsonDocument::fromJson(readAll(exported)).array();
    QVERIFY(rows.size() > 40);
    for (int i = 1; i <= 30; ++i) {
        QJsonObject row = rows[i].toObject();
        row.insert(QStringLiteral("strength"), row.value(QStringLiteral("strength")).toInt() % 90 + 5);
        rows[i] = row;
    }
    m_officers = m_work.filePath(QStringLiteral("changed.json"));
    QVERIFY(writeAll(m_officers, QJsonDocument(rows).toJson()));
}

QString TstCliProcesses::freshCopy(bool ownStore) {
    m_game = std::make_unique<QTemporaryDir>();
    if (!copyGameFolder(m_master.path(), m_game->path())) return {};
    if (ownStore) {
        const QString store = m_game->filePath(gamefolder::kPictures);
        if (!removeLink(store, m_master.filePath(gamefolder::kPictures)) ||
            !QFile::copy(m_master.filePath(gamefolder::kPictures), store))
            return {};
    }
    return m_game->path();
}

QHash<QString, QByteArray> TstCliProcesses::snapshot(const QString& folder) const {
    QHash<QString, QByteArray> files;
    // The preview picture is the editor's own file, written before the store.
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        if (name != gamefolder::kPreview) files.insert(name, readAll(QDir(folder).filePath(name)));
    return files;
}

void TstCliProcesses::killedSaveIsPutBack_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("ownStore");
    QTest::addColumn<QStringList>("before");  // a save made whole before the one that is killed
    const QStringList setOfficer{"set", "--slot", "1", "--officer", "12", "strength=99", "birth_year=170"};
    QTest::newRow("set of two officer fields") << setOfficer << false << QStringList();
    QTest::newRow("set of a city") << QStringList{"set", "--slot",    "1",       "--city",
                                                  "3",   "gold=1234", "food=999"}
                                   << false << QStringList();
    QTest::newRow("import of thirty officers")
        << QStringList{"import", "--slot", "1", "IMPORT"} << false << QStringList();
    QTest::newRow("picture into the store")
        << QStringList{"picture", "import", "--face", "5", "IMAGE"} << true << QStringList();
    QTest::newRow("undo of a set") << QStringList{"undo"} << false << setOfficer;
}

void TstCliProcesses::killedSaveIsPutBack() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, ownStore);
    QFETCH(QStringList, before);
    arguments.replaceInStrings(QStringLiteral("IMPORT"), m_officers);
    arguments.replaceInStrings(QStringLiteral("IMAGE"), m_image);
    int killed = 0;
    for (int killAt = 1; killAt < 100; ++killAt) {
        const QString folder = freshCopy(ownStore);
        QVERIFY(!folder.isEmpty());
        const QHash<QString, QByteArray> original = snapshot(folder);
        if (!before.isEmpty()) QCOMPARE(run(folder, before).exitCode, 0);
        const QHash<QString, QByteArray> files = snapshot(folder);
        const Run save = run(folder, arguments, killAt);
        if (save.exitCode == 0) {
            // Past the last step: the save went through whole, and the next start finds nothing to do.
            QVERIFY(snapshot(folder) != files);
            const Run next = run(folder, {"slots"});
            QCOMPARE(next.exitCode, 0);
            QVERIFY2(!next.err.contains(QStringLiteral("되돌렸")), qPrintable(next.err));
            break;
        }
        QCOMPARE(save.exitCode, 137);
        ++killed;
        // The next start of any command puts the file back and says so, once.
        const Run next = run(folder, {"slots"});
        QCOMPARE(next.exitCode, 0);
        QVERIFY2(next.err.contains(QStringLiteral("저장이 끝나지 않아 되돌렸습니다")), qPrintable(next.err));
        QVERIFY2(snapshot(folder) == files, qPrintable(QStringLiteral("killed at step %1").arg(killAt)));
        const Run again = run(folder, {"slots"});
        QVERIFY2(again.err.isEmpty(), qPrintable(again.err));
        if (!before.isEmpty()) {
            // The save the killed undo was undoing is still there to be undone, and then undoes whole.
            const Run undo = run(folder, {"undo"});
            QVERIFY2(undo.exitCode == 0, qPrintable(undo.err));
            QVERIFY(snapshot(folder) == original);
        }
    }
    // The journal entry, each range and the flush: at least three places to be killed at.
    QVERIFY2(killed >= 3, qPrintable(QString::number(killed)));
}

void TstCliProcesses::savesStartedTogether() {
    const QString folder = freshCopy(false);
    QVERIFY(!folder.isEmpty());
    const QStringList fields{"strength",     "intelligence",     "politics",     "charm",
                             "strength_exp", "intelligence_exp", "politics_exp", "charm_exp"};
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int i = 0; i < fields.size(); ++i) {
        auto process = std::make_unique<QProcess>();
        process->start(program(), {"--game", folder, "set", "--slot", "1", "--officer", "12",
                                   QStringLiteral("%1=%2").arg(fields[i]).arg(11 + i)});
        processes.push_back(std::move(process));
    }
    const Run table = [&] {
        for (auto& p : processes) p->waitForFinished(60000);
        return run(folder, {"officers", "--slot", "1", "--format", "json", "--filter", "number=12"});
    }();
    QCOMPARE(table.exitCode, 0);
    const QJsonObject officer = QJsonDocument::fromJson(table.out.toUtf8()).array().first().toObject();
    int saved = 0;
    for (int i = 0; i < fields.size(); ++i) {
        const QString out = QString::fromUtf8(processes[size_t(i)]->readAllStandardOutput());
        const QString err = QString::fromUtf8(processes[size_t(i)]->readAllStandardError());
        if (processes[size_t(i)]->exitCode() == 0) {
            // A save that says it saved is in the file.
            QVERIFY2(err.contains(QStringLiteral("저장했습니다")), qPrintable(err));
            QCOMPARE(officer.value(fields[i]).toInt(), 11 + i);
            ++saved;
        } else {
            QCOMPARE(processes[size_t(i)]->exitCode(), 1);
            QVERIFY2(err.contains(QStringLiteral("다른 프로그램")), qPrintable(err));
        }
    }
    QVERIFY(saved >= 1);
}

QTEST_GUILESS_MAIN(TstCliProcesses)
#include "tst_cli_processes.moc"
