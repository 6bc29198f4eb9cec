// domurin8 as a program of its own, its standard streams read through pipes: they carry exactly the UTF-8
// bytes of the same run in-process ("\n" line ends, no code page in between, on every system), and Korean
// arguments (a game folder, a filter, a file name) reach the program whole. "-" reads standard input and
// writes standard output with the bytes a file would hold, and a standard output that takes nothing (a full
// disk, a pipe whose reader has gone) ends the program with exit 1 and a message, never by a signal.
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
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

// Runs the program; input is written to its standard input, output (when not empty) takes its standard
// output instead of the pipe: "full" a full disk, "closed" a pipe whose reader has ended.
Run runProgram(const QStringList& arguments, const QByteArray& input = {}, const QString& output = {}) {
    QProcess process, reader;
    if (output == QLatin1String("full")) {
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
    } else if (output == QLatin1String("closed")) {
        // A reader that never reads: the program itself asked for its version, gone before a byte comes.
        process.setStandardOutputProcess(&reader);
        reader.start(QStringLiteral(DOMURIN8_PROGRAM), {QStringLiteral("--version")});
        if (!reader.waitForFinished(60000)) return {};
    }
    process.start(QStringLiteral(DOMURIN8_PROGRAM), arguments);
    if (!process.waitForStarted(60000)) return {};
    process.write(input);
    process.closeWriteChannel();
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
    void dashIsTheStandardStream_data();
    void dashIsTheStandardStream();
    void outputThatTakesNothingExitsOne_data();
    void outputThatTakesNothingExitsOne();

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
    QTest::newRow("a command's help under the program's name")
        << QStringList{"officers", "--help"} << cli::kOk
        << QStringLiteral("사용법: domurin8 officers --slot N");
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
    // The confirmation names the file whole, on the error stream.
    QVERIFY2(run.out.isEmpty(), run.out);
    QVERIFY2(run.err.contains(file.toUtf8() + "에 썼습니다"), run.err);
    QVERIFY(QDir(m_temp.path()).entryList(QDir::Files).contains(QStringLiteral("장수 목록.csv")));
    QCOMPARE(testutil::readAll(file), testutil::readAll(reference));
}

void TstCliStreams::dashIsTheStandardStream_data() {
    // The same command with "-" and with FILE: standard output holds the bytes of FILE, or standard input
    // read as FILE changes the save as FILE does.
    QTest::addColumn<QStringList>("arguments");  // after --game DIR
    QTest::addColumn<QByteArray>("input");       // FILE's content, for an import
    QTest::newRow("export as CSV") << QStringList{"export", "--slot", "1", "FILE.csv"} << QByteArray();
    QTest::newRow("export as JSON") << QStringList{"export", "--slot",   "1",    "--what",
                                                   "cities", "--format", "json", "FILE.json"}
                                    << QByteArray();
    QTest::newRow("items as JSON") << QStringList{"export",   "--what", "items",
                                                  "--format", "json",   "FILE.json"}
                                   << QByteArray();
    QTest::newRow("a face as PNG") << QStringList{"picture", "export", "--face", "12", "FILE.png"}
                                   << QByteArray();
    QTest::newRow("an item's picture as PNG")
        << QStringList{"picture", "export", "--item", "7", "FILE.png"} << QByteArray();
    // A spreadsheet's file: a byte-order mark, "\r\n" line ends, Korean headers.
    QTest::newRow("import of a spreadsheet's CSV")
        << QStringList{"import", "--slot", "1", "FILE.csv"}
        << QByteArray("\xEF\xBB\xBF번호,무력,충성\r\n5,77,66\r\n12,99,1\r\n");
    QTest::newRow("import of JSON, dry run") << QStringList{"import", "--slot", "1", "--dry-run", "FILE.json"}
                                             << QByteArray(R"([{"number": 5, "strength": 78}])");
}

void TstCliStreams::dashIsTheStandardStream() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QTemporaryDir viaFile, viaDash, files;
    QVERIFY(testutil::copyGameFolder(m_game, viaFile.path()));
    QVERIFY(testutil::copyGameFolder(m_game, viaDash.path()));
    const qsizetype at = arguments.indexOf(QRegularExpression(QStringLiteral("FILE.*")));
    QVERIFY(at >= 0);
    const QString file = QDir(files.path()).filePath(arguments[at]);
    if (!input.isEmpty()) QVERIFY(testutil::writeAll(file, input));
    QStringList withFile = arguments, withDash = arguments;
    withFile[at] = file;
    withDash[at] = QStringLiteral("-");
    const Run fromFile = runProgram(QStringList{QStringLiteral("--game"), viaFile.path()} + withFile);
    QCOMPARE(fromFile.status, cli::kOk);
    const Run fromDash = runProgram(QStringList{QStringLiteral("--game"), viaDash.path()} + withDash, input);
    QCOMPARE(fromDash.status, cli::kOk);
    const QString slot = QStringLiteral("svd_00.sav");
    if (input.isEmpty()) {
        const QByteArray written = testutil::readAll(file);
        QVERIFY(written.size() > 100);
        QVERIFY(fromDash.out == written);
        QVERIFY2(fromDash.err.contains("표준 출력에 썼습니다"), fromDash.err);
    } else {
        // The same lines, and the same bytes written.
        QCOMPARE(fromDash.out, fromFile.out);
        QVERIFY2(fromDash.out.contains(" · "), fromDash.out);
        QVERIFY(testutil::readAll(QDir(viaDash.path()).filePath(slot)) ==
                testutil::readAll(QDir(viaFile.path()).filePath(slot)));
    }
}

void TstCliStreams::outputThatTakesNothingExitsOne_data() {
    QTest::addColumn<QStringList>("arguments");  // after --game DIR
    QTest::addColumn<QString>("output");         // "full" or "closed"
    // Into a closed pipe, outputs larger than a pipe holds, so that the program meets the closed end.
    QTest::newRow("export to a full disk") << QStringList{"export", "--slot", "1", "-"} << "full";
    QTest::newRow("export into a closed pipe")
        << QStringList{"export", "--slot", "1", "--format", "json", "-"} << "closed";
    QTest::newRow("listing into a closed pipe")
        << QStringList{"officers", "--slot", "1", "--format", "json"} << "closed";
    QTest::newRow("listing to a full disk") << QStringList{"slots"} << "full";
    QTest::newRow("picture to a full disk") << QStringList{"picture", "export", "--face", "3", "-"} << "full";
    QTest::newRow("help to a full disk") << QStringList{"import", "--help"} << "full";
    // The change lines cannot be shown: nothing is written.
    QTest::newRow("set to a full disk")
        << QStringList{"set", "--slot", "1", "--officer", "12", "strength=99"} << "full";
}

void TstCliStreams::outputThatTakesNothingExitsOne() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, output);
#ifdef Q_OS_WIN
    if (output == QLatin1String("full")) QSKIP("no full device on this system");
#else
    if (output == QLatin1String("full") && !QFileInfo::exists(QStringLiteral("/dev/full")))
        QSKIP("no full device on this system");
#endif
    QTemporaryDir copy;
    QVERIFY(testutil::copyGameFolder(m_game, copy.path()));
    const QString slot = QDir(copy.path()).filePath(QStringLiteral("svd_00.sav"));
    const QByteArray before = testutil::readAll(slot);
    const Run run = runProgram(QStringList{QStringLiteral("--game"), copy.path()} + arguments, {}, output);
    QCOMPARE(run.status, cli::kFailed);  // -1 when a signal ended it
    QVERIFY2(run.err.contains("표준 출력에 쓸 수 없습니다"), run.err);
    QVERIFY2(!run.err.contains("썼습니다") && !run.err.contains("저장했습니다"), run.err);
    QVERIFY(testutil::readAll(slot) == before);
}

QTEST_GUILESS_MAIN(TstCliStreams)
#include "tst_cli_streams.moc"
