// The command-line program on the demo game folder, run in-process: usage, the game folder, and each
// command's output checked by content; the exit status of each kind of mistake, the help of each command,
// and which lines go to standard output (data) and which to the error stream (messages).
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include "cli/cli.h"
#include "common/game_file_paths.h"
#include "common/test_util.h"
#include "gamefiles/backup.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/item_table.h"
#include "gamefiles/output_file.h"
#include "gamefiles/sections.h"
#include "newofficer/custom_officer.h"
#include "newofficer/newofficer_io.h"
#include "newofficer/original_officer.h"
#include "officer/item_owners.h"
#include "officer/officer_record.h"
#include "tools/demo_folder.h"

using namespace gamefiles;
using namespace newofficer;
using namespace officer;

using namespace testutil;

namespace {
// The commands that write a file the player names.
enum OutputKind { TableExport, PictureExport, PicturePreview };
// Each pair joins the label used in row names with the kind number that QFETCH reads back as an
// int. Three data functions loop over this list, so a new kind added here also needs its own case
// in outputArguments, whose default branch builds the preview command.
const QList<QPair<QString, int>> kOutputKinds{{QStringLiteral("export"), TableExport},
                                              {QStringLiteral("picture export"), PictureExport},
                                              {QStringLiteral("picture import --preview"), PicturePreview}};

// The files of a folder, by name (links not followed), but the preview picture that picture import renders
// into the game folder as the graphics panel does.
QStringList entries(const QString& folder) {
    // Hidden and system entries are included so that a leftover temporary file with a dot name
    // also shows up. Sorting by name gives a fixed order, because callers compare whole lists
    // taken before and after a run.
    QStringList names = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    names.removeIf(
        [](const QString& name) { return name.compare(gamefolder::kPreview, Qt::CaseInsensitive) == 0; });
    return names;
}

// A standard output on a full disk: every write fails.
class FullDevice : public QIODevice {
protected:
    // QIODevice declares this pure virtual, so it must be defined even though the device is opened
    // for writing.
    qint64 readData(char*, qint64) override { return -1; }
    // QTextStream keeps text in its own buffer, so this failure may not appear when a line is
    // written but only when the stream is flushed.
    qint64 writeData(const char*, qint64) override {
        // failedStandardOutputExitsOne searches the error stream for this exact text, which shows
        // that the program passes on the device's own reason.
        setErrorString(QStringLiteral("No space left on device"));
        return -1;
    }
};
}  // namespace

// Qt Test calls the private slots in declaration order, initTestCase first, and runs a test once
// for each row of the _data slot of the same name. Tests go through run() and check the status it
// returns and the text it leaves in m_out and m_err. The exception is
// failedStandardOutputExitsOne, which calls cli::run with a failing device. Tests that edit,
// damage or restore game files do so in a temporary copy, so the folder in m_game can serve the
// whole class.
class TstCli : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void usage_data();
    void usage();
    void commandHelpInKorean_data();
    void commandHelpInKorean();
    void linesGoWhereTheyBelong_data();
    void linesGoWhereTheyBelong();
    void failedStandardOutputExitsOne_data();
    void failedStandardOutputExitsOne();
    void slotsAsTableAndJson();
    void damagedSlotIsSaidAsSuch();
    void officersAndCitiesFiltered();
    void setWritesOnlyTheFieldsNamed();
    void importOfExportWritesNothing_data();
    void importOfExportWritesNothing();
    void badInputWritesNothing_data();
    void badInputWritesNothing();
    void itemsAsTheCoreReadsThem();
    void customOfficersAsTheDialogShowsThem();
    void listingsOfDamagedFiles_data();
    void listingsOfDamagedFiles();
    void checkOfTheCleanFolderFindsNothing();
    void checkFindsExactlyTheDamage_data();
    void checkFindsExactlyTheDamage();
    void backupsListedAndRestored();
    void backupsRefused_data();
    void backupsRefused();
    void outputOverGameFileRefused_data();
    void outputOverGameFileRefused();
    void outputReplacesOnlyItsOwnFile_data();
    void outputReplacesOnlyItsOwnFile();
    void failedOutputLeavesTheOldFile_data();
    void failedOutputLeavesTheOldFile();

private:
    // Runs domurin8 with arguments, standard input input; the outputs land in m_out (its bytes in
    // m_outBytes) and m_err.
    int run(const QStringList& arguments, const QByteArray& input = {});
    // Lists the backups of folder as JSON rows.
    QJsonArray backups(const QString& folder);
    // The arguments of an output kind that write path, over the game folder game.
    QStringList outputArguments(int kind, const QString& game, const QString& path) const;
    // Filled once by initTestCase, with saves in slots 1 and 3 and none in slot 2. Several tests
    // count on that gap.
    QTemporaryDir m_game;
    QTemporaryDir m_images;   // an image for picture import
    QTemporaryDir m_backups;  // every backup the writes of this program make
    // Each run() replaces these, and backups() calls run() too, so a test that needs an earlier
    // output has to keep its own copy before the next call.
    QString m_out, m_err;
    // The raw bytes behind m_out. Use them where decoding would lose something, as with picture
    // data.
    QByteArray m_outBytes;
};

// Builds what the other tests share. If a check fails here, Qt Test skips the tests that follow.
void TstCli::initTestCase() {
    demo::Options options;
    // Slot 1 is svd_00.sav and slot 3 is svd_02.sav. Slot 2, svd_01.sav, stays absent, which is
    // what the "missing slot" row and the state of the second line in slotsAsTableAndJson rely on.
    options.saveSlots = {1, 3};
    QString error;
    QVERIFY2(demo::writeDemoFolder(m_game.path(), options, &error), qPrintable(error));
    // Done before a command writes, so that the copies made by set, import and restore go into a
    // temporary folder that disappears with the test object.
    backup::resetSession(m_backups.path());
    QImage photo(60, 70, QImage::Format_RGB32);
    photo.fill(qRgb(40, 120, 200));
    QVERIFY(photo.save(m_images.filePath(QStringLiteral("photo.png")), "PNG"));
}

// Runs one command line inside the test process. The program name is put in front, because
// cli::run takes the list as a main function would. The result is the exit status; the two outputs
// are left in the members.
int TstCli::run(const QStringList& arguments, const QByteArray& input) {
    // A QBuffer opened with WriteOnly does not cut its array short. Without this, a 10-byte output
    // after a 100-byte one would leave the last 90 bytes of the old one in place.
    m_outBytes.clear();
    // A QTextStream on a string appends to it, so the messages of the previous run would otherwise
    // still be there.
    m_err.clear();
    // Standard output as a device, as the program's own is: a picture goes out as its bytes.
    QBuffer outDevice(&m_outBytes), in;
    // The buffer gets its data but is passed on closed. Reading a closed QIODevice fails, so the
    // code that takes standard input has to open it.
    in.setData(input);
    outDevice.open(QIODevice::WriteOnly);
    QTextStream out(&outDevice), err(&m_err);
    const int status = cli::run(QStringList{QStringLiteral("domurin8")} + arguments, out, err, &in);
    // The stream may still hold text back. Flushing it now, before the decoding below, makes
    // m_outBytes complete; the flush in the stream's destructor would come too late.
    out.flush();
    err.flush();
    // By default the decoder drops a leading byte-order mark. This flag keeps it as U+FEFF, so a
    // test can tell an export, which starts with the mark, from a listing, which must not.
    m_out =
        QStringDecoder(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom).decode(m_outBytes);
    return status;
}

// The rows separate two kinds of failure: a command line that cannot be accepted ends with kUsage,
// while an acceptable one that meets a missing folder ends with kFailed. The text has to be
// contained in the chosen stream, not equal to it.
void TstCli::usage_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("toOut");  // the text goes to the output, else to the error stream
    QTest::addColumn<QString>("text");
    QTest::newRow("help") << QStringList{"--help"} << cli::kOk << true << "사용법: domurin8";
    // The version is spelled out here, so this row has to change together with the text that the
    // program prints.
    QTest::newRow("version") << QStringList{"--version"} << cli::kOk << true << "domurin8 2.6";
    // The same usage text as for --help, but here it answers a mistake and so goes to the error
    // stream with a failing status.
    QTest::newRow("no command") << QStringList{} << cli::kUsage << false << "사용법: domurin8";
    QTest::newRow("unknown command") << QStringList{"fly"} << cli::kUsage << false
                                     << "알 수 없는 명령입니다: fly";
    QTest::newRow("unknown option") << QStringList{"--fast"} << cli::kUsage << false
                                    << "알 수 없는 옵션입니다";
    QTest::newRow("command help") << QStringList{"slots", "--help"} << cli::kOk << true << "--format";
    QTest::newRow("unknown option of a command")
        << QStringList{"slots", "--colour"} << cli::kUsage << false << "colour";
    QTest::newRow("missing game folder") << QStringList{"--game", "/no/such/folder", "slots"} << cli::kFailed
                                         << false << "게임 폴더가 없습니다";
    QTest::newRow("bad format") << QStringList{"slots", "--format", "xml"} << cli::kUsage << false << "xml";
    // Format names are case-sensitive: "XML" is refused like "xml", and the message lists the
    // three that a listing accepts.
    QTest::newRow("bad format of a table") << QStringList{"officers", "--slot", "1", "--format", "XML"}
                                           << cli::kUsage << false << "table, csv, json";
    // "table" is a good format for a listing but not for an export, so the message offers csv and
    // json without it.
    QTest::newRow("table format for a file") << QStringList{"export", "--slot", "1", "--format", "table", "-"}
                                             << cli::kUsage << false << "csv, json";
    // This line has two mistakes. The expected kUsage shows that the format is checked before the
    // folder is looked for; the other order would give kFailed.
    QTest::newRow("bad format before a missing folder")
        << QStringList{"--game", "/no/such/folder", "backups", "list", "--format", "yaml"} << cli::kUsage
        << false << "yaml";
    QTest::newRow("empty value of set") << QStringList{"set", "--slot", "1", "--officer", "12", "strength="}
                                        << cli::kUsage << false << "값이 없습니다: strength=";
    // A value made of spaces counts as missing, and the valid loyalty=5 beside it does not save
    // the command. The field is named here by its Korean header instead of its key.
    QTest::newRow("blank value of set among good ones")
        << QStringList{"set", "--slot", "1", "--officer", "12", "loyalty=5", "무력= "} << cli::kUsage << false
        << "값이 없습니다";
    QTest::newRow("missing value of an option")
        << QStringList{"officers", "--slot"} << cli::kUsage << false << "옵션에 값이 없습니다: --slot";
    // A switch given with "=yes" is refused, not read as switched on.
    QTest::newRow("value of an option that takes none")
        << QStringList{"import", "--dry-run=yes", "x.csv"} << cli::kUsage << false
        << "값을 받지 않는 옵션입니다: --dry-run";
    QTest::newRow("unknown option in Korean") << QStringList{"import", "--slot", "1", "--force", "x.csv"}
                                              << cli::kUsage << false << "알 수 없는 옵션입니다: --force";
}

// Rows that start with a command get the demo folder right after it: slots --format xml becomes
// slots --game=DIR --format xml. Rows that start with an option, such as --help, stay as they are.
// The check for an empty list comes before arguments[0] is read, because the "no command" row has
// no arguments.
void TstCli::usage() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(bool, toOut);
    QFETCH(QString, text);
    // A game folder that exists, unless the row names its own.
    if (!arguments.contains(QStringLiteral("--game")) && !arguments.isEmpty() &&
        !arguments[0].startsWith(u'-'))
        arguments.insert(1, QStringLiteral("--game=") + m_game.path());
    QCOMPARE(run(arguments), status);
    QVERIFY2((toOut ? m_out : m_err).contains(text), qPrintable(m_out + m_err));
}

// One row for each command, named after it. The list is written by hand, so a new command has no
// help test until it is added here.
void TstCli::commandHelpInKorean_data() {
    QTest::addColumn<QString>("command");
    for (const char* command : {"slots", "officers", "cities", "items", "custom-officers", "export", "import",
                                "set", "check", "backups", "picture"})
        QTest::newRow(command) << QString::fromLatin1(command);
}

// Asks for the help with no --game on the line. After the heading checks, every line indented by
// two spaces must still contain a double space once trimmed. That is the gap between an option and
// its description, so an option without a description fails.
void TstCli::commandHelpInKorean() {
    QFETCH(QString, command);
    QCOMPARE(run({command, QStringLiteral("--help")}), cli::kOk);
    QVERIFY2(m_err.isEmpty(), qPrintable(m_err));
    QVERIFY2(m_out.startsWith(QStringLiteral("사용법: domurin8 ") + command), qPrintable(m_out));
    // The heading must be followed directly by an indented line, so an empty list of options would
    // not pass.
    QVERIFY2(m_out.contains(QStringLiteral("\n옵션:\n  ")) && m_out.contains(QStringLiteral("--game DIR")),
             qPrintable(m_out));
    // Neither the parser's English words nor the path the program was started by.
    for (const QString& foreign : {QStringLiteral("Usage"), QStringLiteral("Options:"),
                                   QStringLiteral("Arguments:"), QCoreApplication::applicationFilePath()})
        QVERIFY2(!m_out.contains(foreign), qPrintable(foreign));
    // Every option and argument line says what it is for.
    for (const QString& line : m_out.split(u'\n'))
        if (line.startsWith(QStringLiteral("  ")))
            QVERIFY2(line.trimmed().contains(QStringLiteral("  ")), qPrintable(line));
}

void TstCli::linesGoWhereTheyBelong_data() {
    // NAME and STR stand for officer 12's name and strength before the run, FILE for a file to write.
    QTest::addColumn<QStringList>("arguments");  // after --game DIR
    QTest::addColumn<QByteArray>("input");       // standard input
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");  // standard output matches this whole
    QTest::addColumn<QString>("err");  // the error stream holds this ("": it is empty)
    // The expected text for officer 12, before expand() fills in the placeholders. With a strength
    // of 80, the end of the line reads 80 → 99. The anchors make it the whole output: one change
    // line and nothing else.
    const QString change = QStringLiteral("^12 NAME · 무력: STR → 99\n$");
    QTest::newRow("set: the change on out, the save on err")
        << QStringList{"set", "--slot", "1", "--officer", "12", "strength=99"} << QByteArray() << cli::kOk
        << change << "저장했습니다: svd_00.sav (값 1개)";
    // Uses the Korean column header where the row above uses the key, and expects the same change
    // line. A dry run still shows the change on standard output; what differs is the message on
    // the error stream.
    QTest::newRow("set --dry-run, the field by its header")
        << QStringList{"set", "--slot", "1", "--officer", "12", "무력=99", "--dry-run"} << QByteArray()
        << cli::kOk << change << "--dry-run: 아무것도 쓰지 않았습니다";
    // The test looks up only officer 12 beforehand, so the city's name and its old gold are
    // matched by pattern instead of by value.
    QTest::newRow("set of a city names the city and the column")
        << QStringList{"set", "--slot", "1", "--city", "3", "gold=1234", "--dry-run"} << QByteArray()
        << cli::kOk << "^3 \\S+ · 금: \\d+ → 1234\n$"
        << "--dry-run";
    // A file name of "-" makes import read its table from standard input.
    QTest::newRow("import from standard input")
        << QStringList{"import", "--slot", "1", "-"} << QByteArray("number,strength\n12,99\n") << cli::kOk
        << change << "저장했습니다";
    // The input is expanded as well, so STR becomes the strength that officer 12 already has.
    // Importing it changes nothing: standard output stays empty and the status is still kOk.
    QTest::newRow("import of no change") << QStringList{"import", "--slot", "1", "-"}
                                         << QByteArray("number,strength\n12,STR\n") << cli::kOk << "^$"
                                         << "바뀌는 값이 없습니다";
    QTest::newRow("refused import") << QStringList{"import", "--slot", "1", "-"}
                                    << QByteArray("번호,무력\n12,150\n") << cli::kFailed << "^$"
                                    << "거부 · 2번째 줄 · 12 NAME · ";
    // FILE is replaced both in the arguments and in the expected message, so the confirmation must
    // name the path exactly as it was given.
    QTest::newRow("export to a file") << QStringList{"export", "--slot", "1", "--what", "cities", "FILE"}
                                      << QByteArray() << cli::kOk << "^$"
                                      << "50행을 FILE에 썼습니다";
    // Standard output must be a complete CSV file: the byte-order mark, a header, 50 city rows and
    // CRLF line ends. The confirmation goes to the error stream so that it cannot get into the
    // data.
    QTest::newRow("export to standard output")
        << QStringList{"export", "--slot", "1", "--what", "cities", "-"} << QByteArray() << cli::kOk
        << "^\uFEFF번호,이름,[^\n]*\r\n(\\d+,[^\n]*\r\n){50}$"
        << "50행을 표준 출력에 썼습니다";
    // The same 50 rows as a listing: no byte-order mark, and an error stream that must be empty.
    QTest::newRow("a listing as CSV, without a byte-order mark")
        << QStringList{"cities", "--slot", "1", "--format", "csv"} << QByteArray() << cli::kOk
        << "^번호,이름,[^\n]*\r\n(\\d+,[^\n]*\r\n){50}$"
        << "";
    QTest::newRow("picture export to a file")
        << QStringList{"picture", "export", "--face", "3", "FILE"} << QByteArray() << cli::kOk << "^$"
        << "그림을 FILE에 썼습니다";
    QTest::newRow("check of a clean folder") << QStringList{"check"} << QByteArray() << cli::kOk << "^$"
                                             << "문제가 없습니다";
}

// Looks up officer 12 first, puts his name and strength into the row's placeholders, then runs the
// row's command on the same copy. Each row makes a fresh copy because set and import really write
// to the save.
void TstCli::linesGoWhereTheyBelong() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QTemporaryDir copy, outside;
    QVERIFY(copyGameFolder(m_game.path(), copy.path()));
    QCOMPARE(run({QStringLiteral("--game"), copy.path(), QStringLiteral("officers"), QStringLiteral("--slot"),
                  QStringLiteral("1"), QStringLiteral("--format"), QStringLiteral("json"),
                  QStringLiteral("--filter"), QStringLiteral("number=12")}),
             cli::kOk);
    // The filter number=12 leaves a single row, so the first element is the officer wanted.
    const QJsonObject officer = QJsonDocument::fromJson(m_outBytes).array().first().toObject();
    const QString name = officer.value(QStringLiteral("name")).toString();
    const QString strength = QString::number(officer.value(QStringLiteral("strength")).toInt());
    // If the strength were already 99, setting it to 99 would change nothing and the expected
    // change line could never appear. This stops with a clear failure if the demo data ever comes
    // to that.
    QVERIFY(!name.isEmpty() && strength != QLatin1String("99"));
    const QString file = QDir(outside.path()).filePath(QStringLiteral("out.file"));
    // The path goes in last, so letters inside a temporary folder's name cannot be mistaken for
    // NAME or STR.
    const auto expand = [&](QString text) {
        return text.replace(QStringLiteral("NAME"), name)
            .replace(QStringLiteral("STR"), strength)
            .replace(QStringLiteral("FILE"), file);
    };
    arguments.replaceInStrings(QStringLiteral("FILE"), file);
    QCOMPARE(run(QStringList{QStringLiteral("--game"), copy.path()} + arguments,
                 expand(QString::fromUtf8(input)).toUtf8()),
             status);
    // The patterns carry their own ^ and $, and that is what makes this a match of the whole
    // output.
    QVERIFY2(QRegularExpression(expand(out)).match(m_out).hasMatch(), qPrintable(m_out));
    // Every string contains the empty string, so an empty expectation needs its own check that
    // nothing was written.
    if (err.isEmpty())
        QVERIFY2(m_err.isEmpty(), qPrintable(m_err));
    else
        QVERIFY2(m_err.contains(expand(err)), qPrintable(m_err));
}

// Each row is a command that has something to put on standard output. All of them are expected to
// end in kFailed, so there is no status column.
void TstCli::failedStandardOutputExitsOne_data() {
    QTest::addColumn<QStringList>("arguments");  // after --game DIR
    QTest::addColumn<QByteArray>("input");
    QTest::newRow("help") << QStringList{"officers", "--help"} << QByteArray();
    QTest::newRow("version") << QStringList{"--version"} << QByteArray();
    QTest::newRow("slots") << QStringList{"slots"} << QByteArray();
    QTest::newRow("officers as JSON")
        << QStringList{"officers", "--slot", "1", "--format", "json"} << QByteArray();
    QTest::newRow("items") << QStringList{"items"} << QByteArray();
    QTest::newRow("backups") << QStringList{"backups", "list"} << QByteArray();
    // A clean folder gives no findings on standard output, so the test damages the save before it
    // runs this row.
    QTest::newRow("check") << QStringList{"check"} << QByteArray();
    QTest::newRow("export") << QStringList{"export", "--slot", "1", "-"} << QByteArray();
    QTest::newRow("picture export") << QStringList{"picture", "export", "--item", "7", "-"} << QByteArray();
    // A change that cannot be shown is not written.
    QTest::newRow("set") << QStringList{"set", "--slot", "1", "--officer", "12", "strength=99"}
                         << QByteArray();
    // Two officers change, so there are two lines to show, yet the failure must be reported once.
    QTest::newRow("import") << QStringList{"import", "--slot", "1", "-"}
                            << QByteArray("number,loyalty\n5,1\n6,2\n");
}

// Calls cli::run directly, because run() captures the output in a buffer that accepts everything.
// The program has to notice that its output was lost, say so once, confirm nothing and leave the
// save alone.
void TstCli::failedStandardOutputExitsOne() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QTemporaryDir copy;
    QVERIFY(copyGameFolder(m_game.path(), copy.path()));
    const QString slot = QDir(copy.path()).filePath(QStringLiteral("svd_00.sav"));
    const QByteArray before = readAll(slot);
    if (arguments.first() == QLatin1String("check")) {
        // A finding to print.
        QByteArray bytes = before;
        // Sets the loyalty of officer 5 to 255, above the limit of 100. The command check then has
        // a finding to print.
        bytes[SlotLayout::OfficerOffset + SlotLayout::OfficerSize * 5 + OfficerLayout::Loyalty] = char(0xff);
        QVERIFY(writeAll(slot, bytes));
    }
    // Read after the damage above, so the final comparison is with the file exactly as the command
    // found it.
    const QByteArray expected = readAll(slot);
    FullDevice full;
    QVERIFY(full.open(QIODevice::WriteOnly));
    QBuffer in;
    in.setData(input);
    QString errors;
    QTextStream out(&full), err(&errors);
    const int status =
        cli::run(QStringList{QStringLiteral("domurin8"), QStringLiteral("--game"), copy.path()} + arguments,
                 out, err, &in);
    // Only the error stream is flushed here. The output stream is not, so the command itself must
    // flush it to learn of the failure before it returns its status.
    err.flush();
    // For check, kFailed is also the status of an ordinary finding. In that row it is the message
    // counted below that shows the write failure was noticed.
    QCOMPARE(status, cli::kFailed);
    // Said once, and no confirmation of what did not get out.
    QCOMPARE(errors.count(QStringLiteral("표준 출력에 쓸 수 없습니다: No space left on device")), 1);
    for (const QString& confirmation : {QStringLiteral("썼습니다"), QStringLiteral("저장했습니다")})
        QVERIFY2(!errors.contains(confirmation), qPrintable(errors));
    // For set and import this shows the order of work: the changes are shown first, and the save
    // is written only once they have got out.
    QVERIFY(readAll(slot) == expected);
}

// Reads the same nine slots as a table and as JSON. The second run puts --game after the command,
// so both positions are covered.
void TstCli::slotsAsTableAndJson() {
    QCOMPARE(run({QStringLiteral("--game"), m_game.path(), QStringLiteral("slots")}), cli::kOk);
    const QStringList lines = m_out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 10);  // the header and nine slots
    QVERIFY(lines[0].startsWith(QStringLiteral("슬롯")));
    QVERIFY(lines[1].contains(QStringLiteral("정상")));
    QVERIFY(lines[2].contains(QStringLiteral("없음")));

    QCOMPARE(run({QStringLiteral("slots"), QStringLiteral("--game"), m_game.path(),
                  QStringLiteral("--format"), QStringLiteral("json")}),
             cli::kOk);
    const QJsonArray rows = QJsonDocument::fromJson(m_out.toUtf8()).array();
    QCOMPARE(rows.size(), 9);
    const QJsonObject first = rows[0].toObject();
    QCOMPARE(first.value(QStringLiteral("slot")).toInt(), 1);
    // The year must be a JSON number. A year written as a string would fail here.
    QVERIFY(first.value(QStringLiteral("year")).isDouble());
    QVERIFY(!first.value(QStringLiteral("player_officer")).toString().isEmpty());
    // JSON rows have no header, so index 2 is slot 3, the other slot with a save.
    QCOMPARE(rows[2].toObject().value(QStringLiteral("state")).toString(), QStringLiteral("정상"));
}

// Replaces the save of slot 3 with 100 zero bytes. The listing still succeeds, because a damaged
// slot is a state to report in its row, not a failure of the command.
void TstCli::damagedSlotIsSaidAsSuch() {
    QTemporaryDir copy;
    QVERIFY(copyGameFolder(m_game.path(), copy.path()));
    const QString slot = QDir(copy.path()).filePath(QStringLiteral("svd_02.sav"));
    QFile::remove(slot);
    QVERIFY(writeAll(slot, QByteArray(100, '\0')));
    QCOMPARE(run({QStringLiteral("--game"), copy.path(), QStringLiteral("slots"), QStringLiteral("--format"),
                  QStringLiteral("csv")}),
             cli::kOk);
    const QStringList lines = m_out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // value(3) gives an empty string when there are too few lines, so a short listing fails the
    // check instead of reading past the end.
    QVERIFY2(
        lines.value(3).startsWith(QStringLiteral("3,")) && lines.value(3).contains(QStringLiteral("손상됨")),
        qPrintable(lines.value(3)));
}

void TstCli::officersAndCitiesFiltered() {
    QCOMPARE(run({QStringLiteral("--game"), m_game.path(), QStringLiteral("officers"),
                  QStringLiteral("--slot"), QStringLiteral("1"), QStringLiteral("--format"),
                  QStringLiteral("json"), QStringLiteral("--filter"), QStringLiteral("force=7")}),
             cli::kOk);
    const QJsonArray rows = QJsonDocument::fromJson(m_out.toUtf8()).array();
    // Without this, a filter that matched nobody would pass, since the loop below would have
    // nothing to check.
    QVERIFY(!rows.isEmpty());
    for (const QJsonValue& row : rows) {
        QCOMPARE(row.toObject().value(QStringLiteral("force")).toInt(), 7);
        QVERIFY(row.toObject().value(QStringLiteral("strength")).isDouble());
    }
    QCOMPARE(run({QStringLiteral("--game"), m_game.path(), QStringLiteral("cities"), QStringLiteral("--slot"),
                  QStringLiteral("1")}),
             cli::kOk);
    QCOMPARE(m_out.split(u'\n', Qt::SkipEmptyParts).size(), 51);  // the header and 50 cities
}

// Sets two fields and compares the save byte by byte with its earlier content. Then it repeats one
// value, to show that a command that changes nothing writes nothing and still succeeds.
void TstCli::setWritesOnlyTheFieldsNamed() {
    QTemporaryDir copy;
    QVERIFY(copyGameFolder(m_game.path(), copy.path()));
    const QString slot = QDir(copy.path()).filePath(QStringLiteral("svd_00.sav"));
    const QByteArray before = readAll(slot);
    QCOMPARE(run({QStringLiteral("--game"), copy.path(), QStringLiteral("set"), QStringLiteral("--slot"),
                  QStringLiteral("1"), QStringLiteral("--officer"), QStringLiteral("5"),
                  QStringLiteral("strength=100"), QStringLiteral("loyalty=100")}),
             cli::kOk);
    const QByteArray after = readAll(slot);
    // Officers are counted from 0, so the record of officer 5 starts after five whole records.
    const qint64 record = SlotLayout::OfficerOffset + SlotLayout::OfficerSize * 5;
    // Each range includes its last byte, hence the <= below. A changed byte anywhere else, even in
    // the same record, fails the test with its offset.
    for (const auto& [first, last] : diffRanges(before, after))
        for (qint64 at = first; at <= last; ++at)
            QVERIFY2(at == record + OfficerLayout::Abilities || at == record + OfficerLayout::Loyalty,
                     qPrintable(QString::number(at)));
    // The abilities start with strength, so the offset without an addition is the strength byte.
    QCOMPARE(quint8(after[record + OfficerLayout::Abilities]), quint8(100));
    QCOMPARE(quint8(after[record + OfficerLayout::Loyalty]), quint8(100));
    // The same values again: nothing to write.
    QCOMPARE(run({QStringLiteral("--game"), copy.path(), QStringLiteral("set"), QStringLiteral("--slot"),
                  QStringLiteral("1"), QStringLiteral("--officer"), QStringLiteral("5"),
                  QStringLiteral("strength=100")}),
             cli::kOk);
    // The second set is no error: it says that nothing was written and returns kOk.
    QVERIFY(m_err.contains(QStringLiteral("아무것도 쓰지 않았습니다")));
    QCOMPARE(readAll(slot), after);
}

// No --format is passed for these rows, so the extension of the file name is what tells CSV from
// JSON.
void TstCli::importOfExportWritesNothing_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("file");
    QTest::newRow("officers, CSV") << "officers"
                                   << "officers.csv";
    QTest::newRow("officers, JSON") << "officers"
                                    << "officers.json";
    QTest::newRow("cities, CSV") << "cities"
                                 << "cities.csv";
}

// Exports a table and imports the same file straight back. A column that lost something on the way
// out or in would show up as a change.
void TstCli::importOfExportWritesNothing() {
    QFETCH(QString, what);
    QFETCH(QString, file);
    QTemporaryDir copy;
    QVERIFY(copyGameFolder(m_game.path(), copy.path()));
    const QString slot = QDir(copy.path()).filePath(QStringLiteral("svd_00.sav"));
    const QByteArray before = readAll(slot);
    // The file goes into the game folder itself, under a name that is not one of the game's.
    const QString path = QDir(copy.path()).filePath(file);
    QCOMPARE(run({QStringLiteral("--game"), copy.path(), QStringLiteral("export"), QStringLiteral("--slot"),
                  QStringLiteral("1"), QStringLiteral("--what"), what, path}),
             cli::kOk);
    QCOMPARE(run({QStringLiteral("--game"), copy.path(), QStringLiteral("import"), QStringLiteral("--slot"),
                  QStringLiteral("1"), QStringLiteral("--what"), what, path}),
             cli::kOk);
    QVERIFY2(m_err.contains(QStringLiteral("바뀌는 값이 없습니다")), qPrintable(m_out + m_err));
    QVERIFY2(m_out.isEmpty(), qPrintable(m_out));
    QCOMPARE(readAll(slot), before);
}

// Despite the test's name one row succeeds: the dry run returns kOk. What the rows share is that
// the save must stay byte for byte the same.
void TstCli::badInputWritesNothing_data() {
    QTest::addColumn<QStringList>("arguments");  // after --game DIR
    QTest::addColumn<QByteArray>("file");        // written to edit.csv, named by "FILE"
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("value not a number")
        << QStringList{"import", "--slot", "1", "FILE"} << QByteArray("number,strength\n5,abc\n")
        << cli::kFailed << "숫자가 아닙니다";
    // The first row is valid and the second is not. The import is refused as a whole, so the 99
    // for officer 5 must not be written either.
    QTest::newRow("officer 900") << QStringList{"import", "--slot", "1", "FILE"}
                                 << QByteArray("number,strength\n5,99\n900,1\n") << cli::kFailed << "900";
    QTest::newRow("dry run") << QStringList{"import", "--slot", "1", "--dry-run", "FILE"}
                             << QByteArray("number,strength\n5,1\n") << cli::kOk << "--dry-run";
    // An unknown field name is a mistake in the command line and gives kUsage. A known field with
    // a value out of range, as in the next row, gives kFailed.
    QTest::newRow("unknown field") << QStringList{"set", "--slot", "1", "--officer", "5", "wings=2"}
                                   << QByteArray() << cli::kUsage << "wings";
    QTest::newRow("value beyond the field")
        << QStringList{"set", "--slot", "1", "--officer", "5", "strength=101"} << QByteArray() << cli::kFailed
        << "범위";
    // Slot numbers start at 1 and file numbers at 0, so slot 2 is svd_01.sav, which the demo
    // folder does not have.
    QTest::newRow("missing slot") << QStringList{"set", "--slot", "2", "--officer", "5", "strength=1"}
                                  << QByteArray() << cli::kFailed << "svd_01.sav";
    // There are nine slots, so 12 is refused as a bad option value and not reported as a missing
    // file.
    QTest::newRow("bad slot number") << QStringList{"officers", "--slot", "12"} << QByteArray() << cli::kUsage
                                     << "--slot";
}

void TstCli::badInputWritesNothing() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, file);
    QFETCH(int, status);
    QFETCH(QString, message);
    QTemporaryDir copy;
    QVERIFY(copyGameFolder(m_game.path(), copy.path()));
    const QString slot = QDir(copy.path()).filePath(QStringLiteral("svd_00.sav"));
    const QByteArray before = readAll(slot);
    const QString path = QDir(copy.path()).filePath(QStringLiteral("edit.csv"));
    // Written for each row, as an empty file for the rows that do not import. FILE is replaced
    // only where a row names it.
    QVERIFY(writeAll(path, file));
    arguments.replaceInStrings(QStringLiteral("FILE"), path);
    QCOMPARE(run(QStringList{QStringLiteral("--game"), copy.path()} + arguments), status);
    // Either stream will do here; linesGoWhereTheyBelong checks which one a message belongs to.
    QVERIFY2((m_out + m_err).contains(message), qPrintable(m_out + m_err));
    QCOMPARE(readAll(slot), before);
}

// Reads the item table and the owners with the core's own functions, then expects the command's
// JSON to agree item by item. It goes on to a listing without a save and to the export of the same
// rows.
void TstCli::itemsAsTheCoreReadsThem() {
    std::vector<ItemRecord> table;
    std::vector<qint16> owners;
    QString error;
    QVERIFY2(readItemTable(m_game.path(), &table, &error), qPrintable(error));
    QVERIFY2(readItemOwners(QDir(m_game.path()).filePath(QStringLiteral("svd_00.sav")), &owners, &error),
             qPrintable(error));

    QCOMPARE(run({QStringLiteral("--game"), m_game.path(), QStringLiteral("items"), QStringLiteral("--slot"),
                  QStringLiteral("1"), QStringLiteral("--format"), QStringLiteral("json")}),
             cli::kOk);
    const QJsonArray rows = QJsonDocument::fromJson(m_out.toUtf8()).array();
    QCOMPARE(rows.size(), ItemLayout::Count);
    // Counts the items an officer owns, so the test can show below that the owner branch was
    // really taken.
    int held = 0;
    for (int i = 0; i < ItemLayout::Count; ++i) {
        const QJsonObject row = rows[i].toObject();
        const ItemRecord& r = table[size_t(i)];
        QCOMPARE(row.value(QStringLiteral("number")).toInt(), i);
        QCOMPARE(row.value(QStringLiteral("name")).toString(), r.name().trimmed());
        QCOMPARE(row.value(QStringLiteral("kind")).toInt(), int(r.kind()));
        QCOMPARE(row.value(QStringLiteral("power")).toInt(), int(r.power()));
        QCOMPARE(row.value(QStringLiteral("specialty")).toInt(), int(r.specialty()));
        QCOMPARE(row.value(QStringLiteral("picture")).toInt(), int(r.picture()));
        const qint16 owner = owners[size_t(i)];
        // A number from 0 up to kOfficerCount - 1 names an officer. Anything else, negative or too
        // large, must be listed under 상인.
        if (owner >= 0 && owner < kOfficerCount) {
            ++held;
            QCOMPARE(row.value(QStringLiteral("owner")).toInt(), int(owner));
            QVERIFY(!row.value(QStringLiteral("owner_name")).toString().isEmpty());
        } else {
            QCOMPARE(row.value(QStringLiteral("owner_name")).toString(), QStringLiteral("상인"));
        }
    }
    QVERIFY(held > 0);  // the demo save gives items to officers: the owner column is really read

    // Without a save the owners are unknown; a filter on a text column keeps the rows containing it.
    QCOMPARE(
        run({QStringLiteral("--game"), m_game.path(), QStringLiteral("items"), QStringLiteral("--format"),
             QStringLiteral("csv"), QStringLiteral("--filter"), QStringLiteral("kind_name=무기")}),
        cli::kOk);
    const QStringList lines = m_out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // The same selection made from the core's table, by kind number instead of by kind name.
    const auto weapons = std::count_if(table.begin(), table.end(), [](const ItemRecord& r) {
        return r.kind() == 1;  // 무기
    });
    // One line more than there are weapons, for the header.
    QCOMPARE(lines.size(), 1 + weapons);
    // No --slot was given, so the last column has no value and each row ends with its separator.
    for (const QString& line : lines.mid(1)) QVERIFY2(line.endsWith(u','), qPrintable(line));

    // export --what items writes the same rows as a file.
    QTemporaryDir out;
    const QString path = QDir(out.path()).filePath(QStringLiteral("items.json"));
    QCOMPARE(run({QStringLiteral("--game"), m_game.path(), QStringLiteral("export"), QStringLiteral("--slot"),
                  QStringLiteral("1"), QStringLiteral("--what"), QStringLiteral("items"), path}),
             cli::kOk);
    // The exported file must hold the same JSON as the listing, owners included, because both runs
    // name slot 1.
    QCOMPARE(QJsonDocument::fromJson(readAll(path)).array(), rows);
}

// Walks through the custom officer numbers in order and matches each named one with the next row
// of the listing. This checks the order and the values, and that unnamed officers are left out.
void TstCli::customOfficersAsTheDialogShowsThem() {
    QCOMPARE(run({QStringLiteral("--game"), m_game.path(), QStringLiteral("custom-officers"),
                  QStringLiteral("--format"), QStringLiteral("json")}),
             cli::kOk);
    const QJsonArray rows = QJsonDocument::fromJson(m_out.toUtf8()).array();
    QVERIFY(!rows.isEmpty());
    // Every named custom officer, each with the values the new-officer dialog loads for it.
    newofficer::WorkingRecords records(m_game.path());
    // Serves both as the index of the next expected row and, after the loop, as the expected
    // number of rows.
    int named = 0;
    for (int n = newofficer::kFirstCustom; n <= newofficer::kLastCustom; ++n) {
        newofficer::Values shown;
        QString error;
        QVERIFY2(records.load(qint16(n), &shown, &error), qPrintable(error));
        // An officer counts as unnamed only when both of these name parts are empty; one of them
        // is enough to be listed.
        if (shown.nameParts[0].isEmpty() && shown.nameParts[1].isEmpty()) continue;
        // If the listing is too short, at() gives an undefined value and the object is empty. The
        // comparison of numbers then fails without an access out of range.
        const QJsonObject row = rows.at(named++).toObject();
        QCOMPARE(row.value(QStringLiteral("number")).toInt(), n);
        QCOMPARE(row.value(QStringLiteral("surname")).toString(), shown.nameParts[0]);
        QCOMPARE(row.value(QStringLiteral("strength")).toInt(), shown.abilities[0]);
        QCOMPARE(row.value(QStringLiteral("charm_exp")).toInt(), shown.experience[3]);
        QCOMPARE(row.value(QStringLiteral("birth_year")).toInt(), shown.birthYear);
        QCOMPARE(row.value(QStringLiteral("face")).toInt(), int(shown.face));
        // The text must be empty exactly when no specialty flag is set; the names in it are not
        // compared.
        QCOMPARE(row.value(QStringLiteral("specialties")).toString().isEmpty(),
                 std::none_of(shown.specialties.begin(), shown.specialties.end(), [](bool f) { return f; }));
    }
    // The loop would not notice extra rows at the end of the listing, so the count is checked as
    // well.
    QCOMPARE(rows.size(), named);

    const QString first = rows[0].toObject().value(QStringLiteral("surname")).toString();
    QCOMPARE(run({QStringLiteral("--game"), m_game.path(), QStringLiteral("custom-officers"),
                  QStringLiteral("--filter"),
                  QStringLiteral("number=") + QString::number(newofficer::kFirstCustom)}),
             cli::kOk);
    // The header and one officer. This needs the demo folder to give the first custom number a
    // name, as unnamed officers are not listed.
    QCOMPARE(m_out.split(u'\n', Qt::SkipEmptyParts).size(), 2);
    QVERIFY(m_out.contains(first));
}

// Two kinds of rows: a damaged or missing file gives kFailed, and a bad argument gives kUsage. The
// rows with a bad argument have an empty file name and leave the folder whole.
void TstCli::listingsOfDamagedFiles_data() {
    QTest::addColumn<QString>("file");  // cut to 100 bytes, or removed when empty cut
    QTest::addColumn<bool>("remove");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::newRow("items, scenario short") << "D_sce.t8" << false << QStringList{"items"} << cli::kFailed;
    QTest::newRow("items, scenario missing") << "D_sce.t8" << true << QStringList{"items"} << cli::kFailed;
    QTest::newRow("items, save short")
        << "svd_00.sav" << false << QStringList{"items", "--slot", "1"} << cli::kFailed;
    // Slots are counted from 1, so 0 is refused as an argument.
    QTest::newRow("items, bad slot") << "" << false << QStringList{"items", "--slot", "0"} << cli::kUsage;
    QTest::newRow("custom officers, system save short")
        << "svd_sys.sav" << false << QStringList{"custom-officers"} << cli::kFailed;
    // Without the scenario's city names no officer could be given his 소재: the table is not listed at all.
    QTest::newRow("officers, scenario missing")
        << "D_sce.t8" << true << QStringList{"officers", "--slot", "1"} << cli::kFailed;
    QTest::newRow("items, unknown filter")
        << "" << false << QStringList{"items", "--filter", "colour=red"} << cli::kUsage;
}

// Damages one file of a copy, or none, and runs the listing. The program must report the problem
// without printing part of a table.
void TstCli::listingsOfDamagedFiles() {
    QFETCH(QString, file);
    QFETCH(bool, remove);
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QTemporaryDir copy;
    QVERIFY(copyGameFolder(m_game.path(), copy.path()));
    if (!file.isEmpty()) {
        const QString path = QDir(copy.path()).filePath(file);
        QVERIFY(QFile::remove(path));
        if (!remove) QVERIFY(writeAll(path, QByteArray(100, '\0')));
    }
    QCOMPARE(run(QStringList{QStringLiteral("--game"), copy.path()} + arguments), status);
    // Even a header line would fail here: a listing that cannot be complete prints nothing at all
    // on standard output.
    QVERIFY(m_out.isEmpty());
    QVERIFY(!m_err.isEmpty());
    // The message has to name the damaged file, so that the player knows which one to look at.
    if (!file.isEmpty()) QVERIFY2(m_err.contains(file), qPrintable(m_err));
}

void TstCli::checkOfTheCleanFolderFindsNothing() {
    const QByteArray slot = readAll(QDir(m_game.path()).filePath(QStringLiteral("svd_00.sav")));
    QCOMPARE(run({QStringLiteral("--game"), m_game.path(), QStringLiteral("check")}), cli::kOk);
    QVERIFY2(m_out.isEmpty(), qPrintable(m_out));
    // Compares the whole error stream, so an extra warning on a clean folder would fail too.
    QCOMPARE(m_err, QStringLiteral("문제가 없습니다.\n"));
    QCOMPARE(readAll(QDir(m_game.path()).filePath(QStringLiteral("svd_00.sav"))), slot);  // never writes
}

namespace {
// Offsets of the damage table: a file cut short or removed instead of bytes written.
constexpr qint64 kRemove = -1, kCut = -2;
// Gives the file offset of a field in the record of officer n, counted from 0. With n = 5 it skips
// five records from the start of the officer table.
constexpr qint64 officerAt(int n, int field) {
    return SlotLayout::OfficerOffset + SlotLayout::OfficerSize * n + field;
}
// Names, faces and birth years sit in a second table with its own start and record size, so the
// same officer n has another offset there.
constexpr qint64 nameAt(int n, int field) {
    return SlotLayout::NameOffset + SlotLayout::NameSize * n + field;
}
}  // namespace

// Each row damages one place and must produce exactly one finding. Numbers of several bytes are
// stored low byte first: 4e03 is 0x034e, or 846. A new row should avoid damage that breaks a
// second rule, since a second finding would fail the test.
void TstCli::checkFindsExactlyTheDamage_data() {
    QTest::addColumn<QString>("file");
    // A real offset is never negative, so kRemove and kCut can share this column.
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<QByteArray>("bytes");  // written at offset (hex)
    QTest::addColumn<QString>("record");    // the finding's record starts so ("": the file as a whole)
    QTest::addColumn<QString>("reason");    // and its reason holds this
    QTest::newRow("executable missing") << "Tol8.exe" << kRemove << QByteArray() << ""
                                        << "파일이 없습니다";
    QTest::newRow("scenario missing") << "D_sce.t8" << kRemove << QByteArray() << ""
                                      << "파일이 없습니다";
    QTest::newRow("system save short") << "svd_sys.sav" << kCut << QByteArray() << ""
                                       << "짧습니다";
    QTest::newRow("picture store short") << "G_MAINDY.T8" << kCut << QByteArray() << ""
                                         << "짧습니다";
    QTest::newRow("palettes short") << "P_main.t8" << kCut << QByteArray() << ""
                                    << "짧습니다";
    QTest::newRow("save slot short") << "svd_00.sav" << kCut << QByteArray() << ""
                                     << "짧습니다";
    // Name parts are indexed from 0 but reported from 1, so Parts[2] appears as 이름 3. The byte b0
    // is the first half of a two-byte character in code page 949.
    QTest::newRow("officer name not code page 949")
        << "svd_00.sav" << nameAt(5, OfficerNameLayout::Parts[2]) << QByteArray("202020b0") << "장수 5 ("
        << "이름 3: 코드 페이지 949";
    // Hex 65 is 101, the first value past the limit.
    QTest::newRow("ability above 100")
        << "svd_00.sav" << officerAt(5, OfficerLayout::Abilities) << QByteArray("65") << "장수 5 ("
        << "무력: 101은(는) 범위(0~100)를 벗어납니다.";
    // The four experience bytes follow each other, and index 3 is the one for charm. Hex c8 is
    // 200.
    QTest::newRow("experience above 100")
        << "svd_00.sav" << officerAt(5, OfficerLayout::Experience + 3) << QByteArray("c8") << "장수 5 ("
        << "매력경험치: 200은(는)";
    QTest::newRow("loyalty above 100")
        << "svd_00.sav" << officerAt(5, OfficerLayout::Loyalty) << QByteArray("ff") << "장수 5 ("
        << "충성: 255은(는)";
    // 846 is the first face number past the end of the range.
    QTest::newRow("face beyond 845") << "svd_00.sav" << nameAt(5, OfficerNameLayout::Face)
                                     << QByteArray("4e03") << "장수 5 ("
                                     << "얼굴: 846은(는) 범위(0~845)";
    QTest::newRow("location not a city")
        << "svd_00.sav" << SlotLayout::LocationOffset + SlotLayout::LocationSize * 5 << QByteArray("c003")
        << "장수 5 ("
        << "소재 60: 도시가 아닙니다";
    QTest::newRow("item owner without a name")  // officer 700 has no name in the demo save
        << "svd_00.sav" << SlotLayout::ItemOwnerOffset + SlotLayout::ItemOwnerSize * 4 << QByteArray("bc02")
        << "아이템 4"
        << "소유자 장수 700";
    // The bytes 8403 are 0x0384, or 900. The finding gives the place in the list, 2, as well as
    // the officer number found there.
    QTest::newRow("active entry beyond the officers")
        << "svd_00.sav" << SlotLayout::ActiveOfficerOffset + SlotLayout::ActiveOfficerSize * 2
        << QByteArray("8403") << "활동 장수 2"
        << "장수 번호 900";
    // The entry's index and the code stored in it are different numbers: entry 67 gets hex 42,
    // which is 66, and the reason names force 66.
    QTest::newRow("force without a ruler")
        << "svd_00.sav" << SlotLayout::ForceOffset + SlotLayout::ForceSize * 67 + ForceEntryLayout::Code
        << QByteArray("42") << "세력 항목 67"
        << "세력 66에 군주가 없습니다";
    // svd_02.sav is slot 3, the second save that the demo folder has. The row shows that the check
    // does not stop after the first one. The ability at index 1 is 지력.
    QTest::newRow("damage in the second slot")
        << "svd_02.sav" << officerAt(0, OfficerLayout::Abilities + 1) << QByteArray("ff") << "장수 0 ("
        << "지력: 255은(는)";
    // ff cannot start a character in code page 949, so this single byte is enough to make the name
    // unreadable.
    QTest::newRow("item name not code page 949")
        << "D_sce.t8" << ScenarioLayout::ItemOffset + ScenarioLayout::ItemSize * 3 + 1 << QByteArray("ff")
        << "아이템 3"
        << "이름: 코드 페이지 949";
    QTest::newRow("item power above 100")
        << "D_sce.t8" << ScenarioLayout::ItemOffset + ScenarioLayout::ItemSize * 3 + 17 << QByteArray("65")
        << "아이템 3"
        << "능력: 101은(는) 범위(0~100)";
    // The dialog's birth box stops at 255, and a save refuses what lies above it.
    QTest::newRow("original officer born after 255")
        << "D_sce.t8"
        << ScenarioLayout::OriginalOfficerOffset + ScenarioLayout::OriginalOfficerSize * 0 +
               OriginalOfficerLayout::Birth
        << QByteArray("2c01") << "장수 0 ("
        << "출생: 300은(는) 범위(0~255)";
    // Values the game stores, but beyond what an edit may store: `set` refuses them, so the check lists them.
    QTest::newRow("money above the box")
        << "svd_00.sav" << officerAt(5, OfficerLayout::Money) << QByteArray("204e") << "장수 5 ("
        << "소지금: 20000은(는) 범위(-32768~10000)";
    // The byte c8 is 200 but the finding says 300: the year shown is 100 more than the stored
    // byte.
    QTest::newRow("birth year above the box")
        << "svd_00.sav" << nameAt(5, OfficerNameLayout::Birth) << QByteArray("c8") << "장수 5 ("
        << "출생: 300은(는) 범위(100~255)";
    // Cities are reported from 1, so the record at index 2 is city 3. Officers are reported by
    // their index from 0. The four bytes, low byte first, are 0x715dd147, or 1901973831.
    QTest::newRow("city soldiers above the box")
        << "svd_00.sav" << SlotLayout::CityOffset + SlotLayout::CitySize * 2 + 44 << QByteArray("47d15d71")
        << "도시 3"
        << "병사: 1901973831은(는) 범위(0~9999999)";
    // Record 1 is reported as officer 661, so the custom officers in the system save start at 660.
    QTest::newRow("custom officer experience above 100")
        << "svd_sys.sav"
        << SystemSaveLayout::CustomOfficerOffset + SystemSaveLayout::CustomOfficerSize * 1 +
               CustomOfficerLayout::Experience
        << QByteArray("65") << "장수 661 ("
        << "무력경험치: 101은(는)";
    // The face is read as a signed number, so ffff is -1 and falls below the range instead of
    // above it.
    QTest::newRow("custom officer face beyond 845")
        << "svd_sys.sav"
        << SystemSaveLayout::CustomOfficerOffset + SystemSaveLayout::CustomOfficerSize * 1 +
               CustomOfficerLayout::Face
        << QByteArray("ffff") << "장수 661 ("
        << "얼굴: -1은(는) 범위(0~845)";
}

void TstCli::checkFindsExactlyTheDamage() {
    QFETCH(QString, file);
    QFETCH(qint64, offset);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, record);
    QFETCH(QString, reason);
    QTemporaryDir copy;
    QVERIFY(copyGameFolder(m_game.path(), copy.path()));
    const QString path = QDir(copy.path()).filePath(file);
    if (offset == kRemove || offset == kCut) {
        QVERIFY(QFile::remove(path));  // for the picture store: only the link to the master's
        // Writing after the removal creates a new file, so the 100 bytes do not go through a link
        // into the shared store. The rows that patch bytes name only saves and the scenario.
        if (offset == kCut) QVERIFY(writeAll(path, QByteArray(100, '\0')));
    } else {
        QByteArray content = readAll(path);
        // Two hex digits make one byte, so 4e03 replaces 2 bytes with 2. The file keeps its length
        // and no other field moves, which is what keeps the damage to one finding.
        content.replace(offset, bytes.size() / 2, QByteArray::fromHex(bytes));
        QVERIFY(writeAll(path, content));
    }
    QCOMPARE(run({QStringLiteral("--game"), copy.path(), QStringLiteral("check")}), cli::kFailed);
    const QStringList lines = m_out.split(u'\n', Qt::SkipEmptyParts);
    // Exactly one line: a missed finding and a second finding caused by the same damage both fail.
    QVERIFY2(lines.size() == 1, qPrintable(m_out));
    // A finding about a whole file starts with the file name and a colon. One about a record puts
    // a comma and the record after the name, as in svd_00.sav, 장수 5 (.
    const QString prefix =
        record.isEmpty() ? file + QStringLiteral(": ") : file + QStringLiteral(", ") + record;
    QVERIFY2(lines[0].startsWith(prefix) && lines[0].contains(reason), qPrintable(lines[0]));
    QVERIFY(m_err.contains(QStringLiteral("1개")));
}

// A failed run also gives an empty array, so callers that expect entries compare the count first.
// The call overwrites m_out and m_err.
QJsonArray TstCli::backups(const QString& folder) {
    if (run({QStringLiteral("--game"), folder, QStringLiteral("backups"), QStringLiteral("list"),
             QStringLiteral("--format"), QStringLiteral("json")}) != cli::kOk)
        return {};
    return QJsonDocument::fromJson(m_out.toUtf8()).array();
}

// Follows one save through an edit, a restore and a restore of what that restore replaced, and
// compares its bytes at each stage.
void TstCli::backupsListedAndRestored() {
    QTemporaryDir copy;
    QVERIFY(copyGameFolder(m_game.path(), copy.path()));
    const QString slot = QDir(copy.path()).filePath(QStringLiteral("svd_00.sav"));
    const QByteArray original = readAll(slot);
    // Earlier tests have already put backups into the same store, but from other copies. An empty
    // list here shows that the listing goes by game folder.
    QCOMPARE(backups(copy.path()), QJsonArray());
    QCOMPARE(run({QStringLiteral("--game"), copy.path(), QStringLiteral("set"), QStringLiteral("--slot"),
                  QStringLiteral("1"), QStringLiteral("--officer"), QStringLiteral("5"),
                  QStringLiteral("loyalty=1")}),
             cli::kOk);
    const QByteArray edited = readAll(slot);
    // Makes sure the edit was real. If the loyalty had already been 1, set would have written
    // nothing and there would be no backup to list.
    QVERIFY(edited != original);

    // The write made one copy: the file as it was before.
    const QJsonArray first = backups(copy.path());
    QCOMPARE(first.size(), 1);
    const QJsonObject entry = first[0].toObject();
    QCOMPARE(entry.value(QStringLiteral("file")).toString(), QStringLiteral("svd_00.sav"));
    QCOMPARE(entry.value(QStringLiteral("content")).toString(), QStringLiteral("세이브 1"));
    QCOMPARE(entry.value(QStringLiteral("bytes")).toInteger(), original.size());
    const QString id = entry.value(QStringLiteral("id")).toString();
    // An id is the folder of the backup run, a slash and the file name. backupsRefused builds its
    // id in the same way.
    QVERIFY2(id.endsWith(QStringLiteral("/svd_00.sav")), qPrintable(id));

    QCOMPARE(run({QStringLiteral("--game"), copy.path(), QStringLiteral("backups"), QStringLiteral("restore"),
                  id}),
             cli::kOk);
    QVERIFY(readAll(slot) == original);
    // The restore backed up what it replaced first, so it can itself be undone.
    const QJsonArray second = backups(copy.path());
    QCOMPARE(second.size(), 2);
    // The newest backup comes first, so index 0 is the copy that the restore has just made.
    const QString undo = second[0].toObject().value(QStringLiteral("id")).toString();
    QVERIFY(undo != id);
    QCOMPARE(run({QStringLiteral("--game"), copy.path(), QStringLiteral("backups"), QStringLiteral("restore"),
                  undo}),
             cli::kOk);
    // Restoring that copy brings the edited save back, not the original.
    QVERIFY(readAll(slot) == edited);
}

void TstCli::backupsRefused_data() {
    QTest::addColumn<QStringList>("arguments");  // after --game DIR backups; ID is the id of the one backup
    QTest::addColumn<bool>("longerCopy");        // the backup's copy is one byte longer than the file
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    // The id has the right form but no backup has it, so this is a failure of the command and not
    // a usage mistake.
    QTest::newRow("unknown id") << QStringList{"restore", "2000-01-01_000000/svd_00.sav"} << false
                                << cli::kFailed << "2000-01-01_000000";
    QTest::newRow("no id") << QStringList{"restore"} << false << cli::kUsage << "restore ID";
    QTest::newRow("unknown action") << QStringList{"wipe"} << false << cli::kUsage << "backups list";
    QTest::newRow("copy of another length") << QStringList{"restore", "ID"} << true << cli::kFailed << "크기";
}

// Makes one backup with a real edit, then tries a restore that must be refused. The save must keep
// the edited content throughout.
void TstCli::backupsRefused() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, longerCopy);
    QFETCH(int, status);
    QFETCH(QString, message);
    QTemporaryDir copy;
    QVERIFY(copyGameFolder(m_game.path(), copy.path()));
    QCOMPARE(run({QStringLiteral("--game"), copy.path(), QStringLiteral("set"), QStringLiteral("--slot"),
                  QStringLiteral("1"), QStringLiteral("--city"), QStringLiteral("3"),
                  QStringLiteral("gold=1234")}),
             cli::kOk);
    // Asked from the core directly, because the test needs the path of the copy on disk in order
    // to lengthen it.
    const QList<backup::BackupEntry> entries = backup::listBackups(copy.path());
    QCOMPARE(entries.size(), 1);
    // One extra byte is enough: the copy no longer has the length of the save, and the restore
    // must refuse it for its size.
    if (longerCopy) QVERIFY(writeAll(entries[0].path, readAll(entries[0].path) + QByteArray(1, '\0')));
    arguments.replaceInStrings(QStringLiteral("ID"), entries[0].run + QStringLiteral("/svd_00.sav"));
    const QString slot = QDir(copy.path()).filePath(QStringLiteral("svd_00.sav"));
    // Taken after the edit, so a refused restore that still put the old gold back would be
    // noticed.
    const QByteArray before = readAll(slot);
    QCOMPARE(run(QStringList{QStringLiteral("--game"), copy.path(), QStringLiteral("backups")} + arguments),
             status);
    QVERIFY2(m_err.contains(message), qPrintable(m_err));
    QVERIFY(readAll(slot) == before);
}

// Builds a command whose single output file is path. The default branch is the preview, which also
// reads photo.png from m_images. Callers choose the game folder, so output and game files can be
// in the same folder or apart.
QStringList TstCli::outputArguments(int kind, const QString& game, const QString& path) const {
    const QStringList common{QStringLiteral("--game"), game};
    switch (kind) {
        case TableExport:
            return common + QStringList{"export", "--slot", "1", "--what", "officers", path};
        case PictureExport:
            return common + QStringList{"picture", "export", "--face", "1", path};
        default:
            return common + QStringList{"picture",   "import", "--face", "1", m_images.filePath("photo.png"),
                                        "--preview", path};
    }
}

// Combines each output kind with each way that gameFileNamings() lists of naming a game file, so a
// new way added there is tested here without a change.
void TstCli::outputOverGameFileRefused_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("naming");
    for (const auto& [kindName, kind] : kOutputKinds)
        for (const auto& [namingName, naming] : gameFileNamings())
            QTest::newRow(qPrintable(kindName + QStringLiteral(", ") + namingName)) << kind << int(naming);
}

void TstCli::outputOverGameFileRefused() {
    // Exit 1 with the reason, the game file as it was, nothing new in the game folder or beside the output.
    QFETCH(int, kind);
    QFETCH(int, naming);
    QTemporaryDir copy, outside;
    QVERIFY(copyGameFolder(m_game.path(), copy.path()));
    const NamedGameFile named = nameGameFile(GameFileNaming(naming), copy.path(), outside.path());
    // An empty output path means the name could not be made on this system, for instance as a
    // link. The row is then skipped, not failed.
    if (named.output.isEmpty()) QSKIP("this platform cannot make that link here");
    // Listed only after nameGameFile has run, because it may itself have put a link into one of
    // the folders.
    const QStringList gameFiles = entries(copy.path()), outputs = entries(outside.path());
    QCOMPARE(run(outputArguments(kind, copy.path(), named.output)), cli::kFailed);
    QVERIFY2(m_err.contains(QStringLiteral("게임 폴더의 파일이므로 쓰지 않았습니다")), qPrintable(m_err));
    QVERIFY2(m_out.isEmpty(), qPrintable(m_out));
    QVERIFY(named.unchanged());
    QCOMPARE(entries(copy.path()), gameFiles);
    QCOMPARE(entries(outside.path()), outputs);
}

// The rows for the game folder use a name that is new there. Names that belong to the game are
// covered by outputOverGameFileRefused.
void TstCli::outputReplacesOnlyItsOwnFile_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("older");         // an older output of that name is there
    QTest::addColumn<bool>("inGameFolder");  // a new name in the game folder, which the game does not know
    for (const auto& [kindName, kind] : kOutputKinds) {
        QTest::newRow(qPrintable(kindName + QStringLiteral(", new file"))) << kind << false << false;
        QTest::newRow(qPrintable(kindName + QStringLiteral(", over an older output")))
            << kind << true << false;
        QTest::newRow(qPrintable(kindName + QStringLiteral(", new name in the game folder")))
            << kind << false << true;
    }
}

void TstCli::outputReplacesOnlyItsOwnFile() {
    QFETCH(int, kind);
    QFETCH(bool, older);
    QFETCH(bool, inGameFolder);
    QTemporaryDir copy, outside;
    QVERIFY(copyGameFolder(m_game.path(), copy.path()));
    const QString folder = inGameFolder ? copy.path() : outside.path();
    const QString path = QDir(folder).filePath(kind == TableExport ? QStringLiteral("officers.csv")
                                                                   : QStringLiteral("face.png"));
    if (older) QVERIFY(writeAll(path, "an older output"));
    // Taken after the older output is written, so the older file is already part of the list.
    const QStringList before = entries(folder);
    QCOMPARE(run(outputArguments(kind, copy.path(), path)), cli::kOk);
    // Nothing on standard output; the confirmation names the file.
    QVERIFY2(m_out.isEmpty(), qPrintable(m_out));
    QVERIFY2(m_err.contains(path + QStringLiteral("에 썼습니다")), qPrintable(m_err));
    const QByteArray written = readAll(path);
    if (kind == TableExport)
        QVERIFY(written.startsWith("\xEF\xBB\xBF"));  // the CSV's byte-order mark
    else
        QVERIFY(!QImage::fromData(written, "PNG").isNull());
    // No temporary file left beside it.
    QStringList expected = before;
    // An older file is replaced under its own name and the list stays the same. Otherwise the new
    // name is added, and the sort below puts it where entries() would list it.
    if (!older) expected = QStringList(before) << QFileInfo(path).fileName();
    expected.sort();
    QCOMPARE(entries(folder), expected);
}

void TstCli::failedOutputLeavesTheOldFile_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("failure");
    for (const auto& [kindName, kind] : kOutputKinds)
        for (const QString& failure : {QStringLiteral("folder missing"), QStringLiteral("disk full"),
                                       QStringLiteral("folder read-only")})
            QTest::newRow(qPrintable(kindName + QStringLiteral(", ") + failure)) << kind << failure;
}

// Makes the write fail in one of three ways, then checks that the old file is whole and nothing
// was left beside it. The output lies outside the game folder, so the refusal for game files plays
// no part.
void TstCli::failedOutputLeavesTheOldFile() {
    QFETCH(int, kind);
    QFETCH(QString, failure);
    QTemporaryDir outside;
    // This subfolder is never created, so the output has no folder to go into and there is no old
    // file to protect.
    const QString folder = failure == QLatin1String("folder missing")
                               ? QDir(outside.path()).filePath(QStringLiteral("missing"))
                               : outside.path();
    const QString path = QDir(folder).filePath(QStringLiteral("out.csv"));
    const QByteArray old("an older output, which must stay whole");
    if (failure != QLatin1String("folder missing")) QVERIFY(writeAll(path, old));
    // For the missing folder this list is empty, and the comparison at the end then shows that no
    // file appeared there.
    const QStringList before = entries(folder);
    // A failed check or a skip returns from the test at once, so the cleanup sits in a destructor.
    // The write budget would otherwise stay in force for later writes in this process. The object
    // is declared after outside and so is destroyed first, which makes the folder writable again
    // before QTemporaryDir deletes it.
    struct Restore {
        QString folder;
        ~Restore() {
            outputfile::setWriteBudget(-1);
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    } restore{folder};
    // Stands in for a full disk: the budget is meant to run out while the output is being written,
    // and -1 lifts it again.
    if (failure == QLatin1String("disk full")) outputfile::setWriteBudget(10);
    if (failure == QLatin1String("folder read-only")) {
        // Without write permission on the folder no new file can be created in it, while the old
        // one can still be read for the comparison.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        // Some users, such as root on Unix, are not held back by permissions. A trial write finds
        // that out, and the row is skipped because the failure cannot be produced.
        if (writeAll(QDir(folder).filePath(QStringLiteral("probe")), "x"))
            QSKIP("this user writes into a read-only folder");
    }
    QCOMPARE(run(outputArguments(kind, m_game.path(), path)), cli::kFailed);
    QVERIFY2(m_err.contains(QStringLiteral("파일을 쓸 수 없습니다")), qPrintable(m_err));
    // A temporary file left behind by the broken write would show up as an extra name.
    QCOMPARE(entries(folder), before);
    if (failure != QLatin1String("folder missing")) QCOMPARE(readAll(path), old);
}

// Creates a QCoreApplication without a GUI, which is enough because QImage works without a window
// system. The moc file has to be included below, since the class with Q_OBJECT is defined in this
// source file and not in a header.
QTEST_GUILESS_MAIN(TstCli)
#include "tst_cli.moc"
