// domurin8 as a program of its own, its standard streams read through pipes: they carry exactly the UTF-8
// bytes of the same run in-process ("\n" line ends, no code page in between, on every system), and Korean
// arguments (a game folder, a filter, a file name) reach the program whole.
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "cli/cli.h"
#include "common/test_util.h"
#include "tools/demo_folder.h"

namespace {

struct Run {
    int status = -1;
    QByteArray out, err;
};

Run runInProcess(const QStringList& arguments) {
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    Run run;
    run.status = cli::run(QStringList{QStringLiteral("domurin8")} + arguments, outStream, errStream);
    outStream.flush();
    errStream.flush();
    run.out = out.toUtf8();
    run.err = err.toUtf8();
    return run;
}

Run runProgram(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(DOMURIN8_PROGRAM), arguments);
    Run run;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) return run;
    run.status = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

}  // namespace

class TstCliStreams : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void pipesCarryTheBytesOfTheRun_data();
    void pipesCarryTheBytesOfTheRun();
    void koreanFileNameIsWritten();

private:
    QStringList expand(QStringList arguments) const;

    QTemporaryDir m_temp;
    QString m_game;     // a demo game folder under a Korean name
    QString m_officer;  // the Korean name of an officer of slot 1
};

void TstCliStreams::initTestCase() {
    QVERIFY(m_temp.isValid());
    m_game = QDir(m_temp.path()).filePath(QStringLiteral("도뮤린 게임"));
    demo::Options options;
    options.saveSlots = {1};
    QString error;
    QVERIFY2(demo::writeDemoFolder(m_game, options, &error), qPrintable(error));

    const Run listing =
        runInProcess({QStringLiteral("--game"), m_game, QStringLiteral("officers"), QStringLiteral("--slot"),
                      QStringLiteral("1"), QStringLiteral("--format"), QStringLiteral("json")});
    QCOMPARE(listing.status, cli::kOk);
    const QJsonArray rows = QJsonDocument::fromJson(listing.out).array();
    QVERIFY(rows.size() > 1);
    m_officer = rows.at(1).toObject().value(QStringLiteral("name")).toString();
    QVERIFY2(!m_officer.isEmpty() && m_officer.at(0).unicode() >= 0xAC00, qPrintable(m_officer));
}

// GAME stands for the Korean game folder, OFFICER for the officer's name.
QStringList TstCliStreams::expand(QStringList arguments) const {
    for (QString& argument : arguments) {
        argument.replace(QStringLiteral("GAME"), m_game);
        argument.replace(QStringLiteral("OFFICER"), m_officer);
    }
    return arguments;
}

void TstCliStreams::pipesCarryTheBytesOfTheRun_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("shown");  // text the output must hold, so that an empty result cannot pass
    QTest::newRow("slots as a table")
        << QStringList{"--game", "GAME", "slots"} << cli::kOk << QStringLiteral("OFFICER");
    QTest::newRow("officers filtered by a Korean name, CSV")
        << QStringList{"--game",   "GAME",         "officers", "--slot", "1",
                       "--filter", "name=OFFICER", "--format", "csv"}
        << cli::kOk << QStringLiteral("OFFICER");
    QTest::newRow("items filtered by a Korean kind, JSON")
        << QStringList{"--game", "GAME", "items", "--filter", "kind_name=무기", "--format", "json"}
        << cli::kOk << QStringLiteral("무기");
    QTest::newRow("a missing Korean folder on standard error")
        << QStringList{"--game", "GAME/없는 폴더", "slots"} << cli::kFailed << QStringLiteral("없는 폴더");
    QTest::newRow("a Korean filter naming no field")
        << QStringList{"--game", "GAME", "officers", "--slot", "1", "--filter", "색깔=빨강"} << cli::kUsage
        << QStringLiteral("색깔=빨강");
}

void TstCliStreams::pipesCarryTheBytesOfTheRun() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, shown);
    arguments = expand(arguments);
    const Run expected = runInProcess(arguments);
    QCOMPARE(expected.status, status);
    const QByteArray shownBytes = expand({shown}).first().toUtf8();
    QVERIFY2((expected.out + expected.err).contains(shownBytes), expected.out + expected.err);

    const Run run = runProgram(arguments);
    QCOMPARE(run.status, status);
    QCOMPARE(run.out, expected.out);
    QCOMPARE(run.err, expected.err);
}

void TstCliStreams::koreanFileNameIsWritten() {
    const QString file = QDir(m_temp.path()).filePath(QStringLiteral("장수 목록.csv"));
    const QString reference = QDir(m_temp.path()).filePath(QStringLiteral("reference.csv"));
    const QStringList export_ = {QStringLiteral("--game"),  m_game,
                                 QStringLiteral("export"),  QStringLiteral("--slot"),
                                 QStringLiteral("1"),       QStringLiteral("--what"),
                                 QStringLiteral("officers")};
    QCOMPARE(runInProcess(export_ + QStringList{reference}).status, cli::kOk);
    const Run run = runProgram(export_ + QStringList{file});
    QCOMPARE(run.status, cli::kOk);
    QVERIFY2(run.err.isEmpty(), run.err);
    QVERIFY(QDir(m_temp.path()).entryList(QDir::Files).contains(QStringLiteral("장수 목록.csv")));
    QCOMPARE(testutil::readAll(file), testutil::readAll(reference));
}

QTEST_GUILESS_MAIN(TstCliStreams)
#include "tst_cli_streams.moc"
