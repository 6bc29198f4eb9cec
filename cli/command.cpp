/*
 * Turns a command's arguments into a parsed, checked request and carries its input and output. A
 * command fills a CommandParser and hands it to parseCommand, which settles mistakes and --help.
 * After that the helpers read the same parser: gameFolder finds the folder, readSaveSlot loads a
 * slot in it, and printRows filters and prints rows. Output through writeStandardOutput ends in
 * outputWritten, which uses Context::outputFailed to report a broken stream once. Failures are
 * reported on the error stream and come back as false or an exit status, so nothing here ends the
 * process.
 */
#include "cli/command.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>
#include <utility>

#include "cli/cli.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/journal.h"
#include "gamefiles/output_file.h"
#include "gamefiles/settings_file.h"

using namespace gamefiles;

namespace cli {

// parseCommand adds this option to the parser itself, so a command does not add it again.
const QCommandLineOption kGameOption(QStringList{QStringLiteral("game")},
                                     QStringLiteral("게임 폴더 (없으면 편집기의 설정 파일이 가리키는 폴더)"),
                                     QStringLiteral("DIR"));
const QCommandLineOption kFormatOption(QStringList{QStringLiteral("format")},
                                       QStringLiteral("출력 형식: table, csv, json (기본 table)"),
                                       QStringLiteral("FORMAT"), QStringLiteral("table"));
// Goes to addOption together with kFormatOption. Without the list, parseCommand would let any text
// through as a format.
const QStringList kFormatValues{QStringLiteral("table"), QStringLiteral("csv"), QStringLiteral("json")};
// Has the same name as kFormatOption, so one parser can take only one of the two. It has no
// default: an empty value tells fileFormat that the option was not given and the file name
// decides.
const QCommandLineOption kFileFormatOption(
    QStringList{QStringLiteral("format")},
    QStringLiteral("파일 형식: csv, json (없으면 FILE이 .json으로 끝날 때 JSON, 아니면 CSV)"),
    QStringLiteral("FORMAT"));
const QStringList kFileFormatValues{QStringLiteral("csv"), QStringLiteral("json")};

// No default either: without --slot the value is empty, which readSaveSlot refuses as not a
// number.
const QCommandLineOption kSlotOption(QStringList{QStringLiteral("slot")}, QStringLiteral("세이브 슬롯 1~9"),
                                     QStringLiteral("N"));
const QCommandLineOption kFilterOption(
    QStringList{QStringLiteral("filter")},
    QStringLiteral("FIELD=VALUE인 행만 (여러 번 줄 수 있음; 숫자는 같은 값, "
                   "글자는 포함)"),
    QStringLiteral("FIELD=VALUE"));
const QCommandLineOption kWhatOption(QStringList{QStringLiteral("what")},
                                     QStringLiteral("officers, cities (export는 items도)"),
                                     QStringLiteral("WHAT"));
const QCommandLineOption kDryRunOption(QStringList{QStringLiteral("dry-run")},
                                       QStringLiteral("바뀔 내용만 보이고 아무것도 쓰지 않음"));

// The base class function is not virtual, so this one hides it and has to call it by its qualified
// name. The parser needs the option for parsing, m_options needs it for help and badValue.
void CommandParser::addOption(const QCommandLineOption& option, const QStringList& values) {
    QCommandLineParser::addOption(option);
    m_options.append({option, values});
}

void CommandParser::addPositionalArgument(const QString& name, const QString& description) {
    QCommandLineParser::addPositionalArgument(name, description);
    m_arguments.append({name, description});
}

// Lists options and arguments in the order they were added, in two columns that share one width.
QString CommandParser::help(const QString& usage, const QString& description) const {
    const auto names = [](const QCommandLineOption& option) {
        QStringList spelled;
        for (const QString& name : option.names())
            spelled << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
        QString text = spelled.join(QStringLiteral(", "));
        if (!option.valueName().isEmpty()) text += u' ' + option.valueName();
        return text;
    };
    // The column is as wide as the longest name plus two spaces. With "-h, --help" (10 characters)
    // and "--format FORMAT" (15) the width is 17, so the first gets 7 spaces after it. The width
    // is passed to arg as a negative number because that aligns the text to the left.
    qsizetype width = 0;
    for (const auto& [option, values] : m_options) width = std::max(width, names(option).size());
    for (const auto& [name, text] : m_arguments) width = std::max(width, name.size());
    width += 2;
    QString text = QStringLiteral("사용법: %1\n").arg(usage);
    if (!description.isEmpty()) text += description + u'\n';
    text += QStringLiteral("\n옵션:\n");
    for (const auto& [option, values] : m_options)
        text += QStringLiteral("  %1%2\n").arg(names(option), -int(width)).arg(option.description());
    if (!m_arguments.isEmpty()) {
        text += QStringLiteral("\n인수:\n");
        for (const auto& [name, description] : m_arguments)
            text += QStringLiteral("  %1%2\n").arg(name, -int(width)).arg(description);
    }
    return text;
}

// Checks only options that were really given, so a default is not tested. For a repeated option
// value() is the last one given, and only that one is checked. The pointer leads into m_options
// and holds until another option is added.
const CommandParser::Option* CommandParser::badValue() const {
    for (const Option& option : m_options)
        if (!option.second.isEmpty() && isSet(option.first) && !option.second.contains(value(option.first)))
            return &option;
    return nullptr;
}

bool parseCommand(Context& context, CommandParser& parser, const QString& usage, const QString& description,
                  int* status) {
    // A word after a single dash is read as one long option: "-slot 3" means "--slot 3", not the
    // letters s, l, o and t.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("이 도움말"));
    parser.addOption(help);
    parser.addOption(kGameOption);
    // value(0) gives an empty name for an empty list, where indexing would be out of range.
    const QString name = context.arguments.value(0);
    const QString more = QStringLiteral("(%1 --help로 도움말을 보세요)\n").arg(name);
    *status = kUsage;
    // parse() only reports a mistake, whereas process() would print its own text and exit, which a
    // run inside a test could not survive.
    if (!parser.parse(context.arguments)) {
        // The parser's own texts are English: its mistakes are said in the program's words, the option
        // named as the parser quotes it.
        const QStringList unknown = parser.unknownOptionNames();
        const QString text = parser.errorText();
        // Unknown names come without dashes, so they are added below by length: "x" becomes "-x",
        // "foo" becomes "--foo". The name quoted in the error text is printed just as captured. A
        // text that fits no known pattern is shown whole.
        const QRegularExpressionMatch quoted = QRegularExpression(QStringLiteral("'(.*)'")).match(text);
        if (!unknown.isEmpty())
            context.err << QStringLiteral("알 수 없는 옵션입니다: %1\n")
                               .arg(unknown.first().size() == 1 ? u'-' + unknown.first()
                                                                : QStringLiteral("--") + unknown.first());
        else if (text.startsWith(QLatin1String("Missing value")) && quoted.hasMatch())
            context.err << QStringLiteral("옵션에 값이 없습니다: %1\n").arg(quoted.captured(1));
        else if (text.startsWith(QLatin1String("Unexpected value")) && quoted.hasMatch())
            context.err << QStringLiteral("값을 받지 않는 옵션입니다: %1\n").arg(quoted.captured(1));
        else
            context.err << QStringLiteral("잘못된 옵션입니다: %1\n").arg(text);
        context.err << more;
        return false;
    }
    // Help comes before the check of values, so "--format xml --help" still prints help with
    // status 0. An unknown option next to --help has already ended with status 2 above.
    if (parser.isSet(help)) {
        context.out << parser.help(usage, description);
        *status = kOk;
        return false;
    }
    if (const CommandParser::Option* option = parser.badValue()) {
        context.err << QStringLiteral("알 수 없는 --%1 값입니다: %2 (%3)\n")
                           .arg(option->first.names().first(), parser.value(option->first),
                                option->second.join(QStringLiteral(", ")))
                    << more;
        return false;
    }
    *status = kOk;
    return true;
}

// The game folder: --game, else the one the editor's settings file names. False, with the reason on the
// error stream, when there is none or it is not a folder.
bool gameFolder(Context& context, const QCommandLineParser& parser, QString* folder) {
    // An empty --game counts as not given and falls back to the settings file. Only the text from
    // the settings is trimmed; a folder given by --game is used as typed.
    QString chosen = parser.value(kGameOption);
    if (chosen.isEmpty()) chosen = settingsfile::readFolder().trimmed();
    if (chosen.isEmpty()) {
        context.err << QStringLiteral("게임 폴더가 정해지지 않았습니다: --game DIR로 지정하세요.\n");
        return false;
    }
    if (!QFileInfo(chosen).isDir()) {
        context.err << QStringLiteral("게임 폴더가 없습니다: %1\n").arg(chosen);
        return false;
    }
    *folder = QDir(chosen).absolutePath();
    // A save that a killed program or a power cut left half done is put back before anything is read.
    for (const QString& text : journal::recover(*folder)) context.err << text << QLatin1Char('\n');
    return true;
}

// Table is set first so that format has a value whatever parseFormat makes of the text.
OutputFormat outputFormat(const QCommandLineParser& parser) {
    OutputFormat format = OutputFormat::Table;
    parseFormat(parser.value(kFormatOption), &format);
    return format;
}

// An explicit --format wins over the name: "a.json" with --format csv is written as CSV. Without
// it "a.JSON" gives JSON, since letter case is ignored.
tablefile::Format fileFormat(const QCommandLineParser& parser, const QString& path) {
    const QString chosen = parser.value(kFileFormatOption);
    if (!chosen.isEmpty())
        return chosen == QLatin1String("json") ? tablefile::Format::Json : tablefile::Format::Csv;
    return path.endsWith(QLatin1String(".json"), Qt::CaseInsensitive) ? tablefile::Format::Json
                                                                      : tablefile::Format::Csv;
}

// The flush has to come before the status is read, because text still in the stream's buffer has
// not met the disk or pipe yet. The error status stays set, so later calls also return false, but
// outputFailed keeps the message from being repeated.
bool outputWritten(Context& context) {
    QTextStream& out = context.out;
    out.flush();
    if (out.status() == QTextStream::Ok) return true;
    if (!context.outputFailed) {
        context.outputFailed = true;
        const QString reason = out.device() ? out.device()->errorString() : QString();
        context.err << QStringLiteral("표준 출력에 쓸 수 없습니다%1\n")
                           .arg(reason.isEmpty() ? QString() : QStringLiteral(": ") + reason);
    }
    return false;
}

bool writeStandardOutput(Context& context, const QByteArray& bytes) {
    QTextStream& out = context.out;
    // Bytes go straight to the device, past the stream's buffer. Without this flush, text printed
    // earlier could come out after them.
    out.flush();
    if (QIODevice* device = out.device(); device && out.status() == QTextStream::Ok) {
        // The bytes as they are (a PNG is no text), after what the stream holds already.
        const auto file = qobject_cast<QFileDevice*>(device);
        // A file device buffers as well, so a full disk may show only at its flush, even though
        // write() took the full count. Other devices have just the count checked. The failure is
        // recorded on the stream, where outputWritten finds it.
        if (device->write(bytes) != bytes.size() || (file && !file->flush()))
            out.setStatus(QTextStream::WriteFailed);
    } else if (out.string()) {
        // A test's stream over a string: text only, a byte-order mark kept as the character it is.
        out << QStringDecoder(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom).decode(bytes);
    }
    return outputWritten(context);
}

bool writeOutput(Context& context, const QString& path, const QByteArray& bytes, const QString& folder) {
    if (path == kStandardStream) return writeStandardOutput(context, bytes);
    QString error;
    if (outputfile::writeOutputFile(path, bytes, folder, &error)) return true;
    context.err << error << u'\n';
    return false;
}

bool readInput(Context& context, const QString& path, QByteArray* bytes) {
    QFile file;
    // device points at whichever source is tried, so the message at the end takes its error text
    // from the right one.
    QIODevice* device = &file;
    bool opened = false;
    if (path != kStandardStream) {
        file.setFileName(path);
        opened = file.open(QIODevice::ReadOnly);
    } else if (context.in) {
        device = context.in;
        // A stream that the caller has already opened is used as it stands, since opening an open
        // device again fails. It is not closed here.
        opened = device->isOpen() || device->open(QIODevice::ReadOnly);
    } else {
        opened = file.open(stdin, QIODevice::ReadOnly);
    }
    if (opened) {
        *bytes = device->readAll();
        return true;
    }
    context.err << QStringLiteral("파일을 읽을 수 없습니다: %1 (%2)\n")
                       .arg(path == kStandardStream ? QStringLiteral("표준 입력") : path,
                            device->errorString());
    return false;
}

QString outputName(const QString& path) {
    return path == kStandardStream ? QStringLiteral("표준 출력") : path;
}

// *status means something only after false: once the number is accepted it holds kFailed, and it
// keeps that value on success too.
bool readSaveSlot(Context& context, const QCommandLineParser& parser, const QString& folder, SaveSlot* slot,
                  int* status) {
    bool ok = false;
    const int number = parser.value(kSlotOption).toInt(&ok);
    // toInt clears ok for an empty or non-numeric text, so "", "abc", "0" and "10" all end here as
    // bad usage, before the folder is touched.
    if (!ok || number < 1 || number > gamefolder::kSlotCount) {
        context.err << QStringLiteral("--slot은 1~9의 숫자여야 합니다.\n");
        *status = kUsage;
        return false;
    }
    *status = kFailed;
    // The cache lives for this one call, so nothing is carried over from an earlier read.
    SlotListCache slotCache;
    slot->number = number;
    slot->entry = slotCache.refresh(folder, number, slot->names);
    if (slot->entry.state != SlotListEntry::State::Ready) {
        context.err << slot->entry.error << u'\n';
        return false;
    }
    return true;
}

// Columns are tried in order and the first match wins, so an earlier column's header comes before
// a later column's key.
int columnNamed(const QList<batch::Column>& columns, const QString& name) {
    for (int c = 0; c < columns.size(); ++c)
        if (name.compare(columns[c].key, Qt::CaseInsensitive) == 0 ||
            name.compare(columns[c].header, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

int printRows(Context& context, const QCommandLineParser& parser, const QList<batch::Column>& columns,
              const QList<QVariantList>& rows) {
    const OutputFormat format = outputFormat(parser);
    // Every filter is resolved before a row is printed, so a bad one leaves standard output empty.
    QList<std::pair<int, QString>> filters;
    for (const QString& filter : parser.values(kFilterOption)) {
        // Splits at the first "=", so "name=a=b" looks for "a=b" in name. A text without "=" or
        // starting with it has no field and is refused like an unknown one.
        const qsizetype eq = filter.indexOf(u'=');
        const int column = eq > 0 ? columnNamed(columns, filter.left(eq)) : -1;
        if (column < 0) {
            context.err << QStringLiteral("알 수 없는 필드입니다: %1\n").arg(filter);
            return kUsage;
        }
        filters << std::pair{column, filter.mid(eq + 1)};
    }
    QList<QVariantList> kept;
    for (const QVariantList& row : rows) {
        bool keep = true;
        // A row has to pass all filters; with none given every row stays. An Int cell of 50
        // matches "50" and " 50 " but not "5" or "050". Cells of any other type are compared as
        // text, where "5" would match "150" and an empty value matches everything.
        for (const auto& [column, value] : filters) {
            const QVariant& cell = row.value(column);
            keep = keep &&
                   (cell.typeId() == QMetaType::Int ? cell.toString() == value.trimmed()
                                                    : cell.toString().contains(value, Qt::CaseInsensitive));
        }
        if (keep) kept << row;
    }
    QStringList headers, keys;
    for (const batch::Column& column : columns) {
        headers << column.header;
        keys << column.key;
    }
    return writeStandardOutput(context, formatRows(format, headers, keys, kept)) ? kOk : kFailed;
}

}  // namespace cli
