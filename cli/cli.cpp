#include "cli/cli.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <functional>

#include "cli/text_table.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/name_tables.h"
#include "gamefiles/settings_file.h"
#include "gamefiles/slot_list.h"

namespace cli {

namespace {

// What every command gets: its own arguments (the command's name first) and the streams.
struct Context {
    QStringList arguments;
    QTextStream& out;
    QTextStream& err;
};

struct Command {
    QString name;
    QString summary;
    std::function<int(Context&)> run;
};

const QCommandLineOption kGameOption(QStringList{QStringLiteral("game")},
                                     QStringLiteral("게임 폴더 (없으면 편집기의 설정 파일이 가리키는 폴더)"),
                                     QStringLiteral("DIR"));
const QCommandLineOption kFormatOption(QStringList{QStringLiteral("format")},
                                       QStringLiteral("출력 형식: table, csv, json (기본 table)"),
                                       QStringLiteral("FORMAT"), QStringLiteral("table"));

// A command's parser: its options, --help and --game. Returns kOk to go on, or the exit status when the
// command ends here (its help was printed, or its arguments are wrong).
int parseCommand(Context& context, QCommandLineParser& parser, const QString& synopsis, int* status) {
    parser.setApplicationDescription(synopsis);
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("이 도움말"));
    parser.addOption(help);
    parser.addOption(kGameOption);
    if (!parser.parse(context.arguments)) {
        context.err << parser.errorText() << u'\n';
        *status = kUsage;
        return false;
    }
    if (parser.isSet(help)) {
        context.out << parser.helpText();
        *status = kOk;
        return false;
    }
    return true;
}

// The game folder: --game, else the one the editor's settings file names. False, with the reason on the
// error stream, when there is none or it is not a folder.
bool gameFolder(Context& context, const QCommandLineParser& parser, QString* folder) {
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
    return true;
}

bool outputFormat(Context& context, const QCommandLineParser& parser, OutputFormat* format) {
    if (parseFormat(parser.value(kFormatOption), format)) return true;
    context.err << QStringLiteral("알 수 없는 --format 값입니다: %1 (table, csv, json)\n")
                       .arg(parser.value(kFormatOption));
    return false;
}

int slotsCommand(Context& context) {
    QCommandLineParser parser;
    parser.addOption(kFormatOption);
    int status = kOk;
    if (!parseCommand(context, parser,
                      QStringLiteral("domurin8 slots: 아홉 세이브 슬롯의 연도, 월, 플레이어 장수"), &status))
        return status;
    QString folder;
    OutputFormat format;
    if (!gameFolder(context, parser, &folder) || !outputFormat(context, parser, &format)) return kFailed;

    NameTables names;
    SlotListCache slotCache;
    QList<QVariantList> rows;
    for (int n = 1; n <= gamefolder::kSlotCount; ++n) {
        const SlotListEntry& entry = slotCache.refresh(folder, n, names);
        if (entry.state != SlotListEntry::State::Ready) {
            const QString state = entry.state == SlotListEntry::State::Missing ? QStringLiteral("없음")
                                                                               : QStringLiteral("손상됨");
            rows << QVariantList{
                n,         QString(), QString(),
                QString(), QString(), QString(),
                QString(), state,     entry.state == SlotListEntry::State::Damaged ? entry.error : QString()};
            continue;
        }
        const SlotHeader& h = entry.header;
        rows << QVariantList{n,
                             h.currentYear,
                             h.month,
                             names.officerName(h.playerOfficer, n).trimmed(),
                             entry.summary.levelText,
                             entry.summary.modeText,
                             entry.summary.fileTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                             QStringLiteral("정상"),
                             QString()};
    }
    context.out << QString::fromUtf8(formatRows(
        format,
        {QStringLiteral("슬롯"), QStringLiteral("연도"), QStringLiteral("월"),
         QStringLiteral("플레이어 장수"), QStringLiteral("난이도"), QStringLiteral("시나리오"),
         QStringLiteral("파일 시각"), QStringLiteral("상태"), QStringLiteral("사유")},
        {QStringLiteral("slot"), QStringLiteral("year"), QStringLiteral("month"),
         QStringLiteral("player_officer"), QStringLiteral("difficulty"), QStringLiteral("scenario"),
         QStringLiteral("file_time"), QStringLiteral("state"), QStringLiteral("reason")},
        rows));
    return kOk;
}

const QList<Command>& commands() {
    static const QList<Command> list{
        {QStringLiteral("slots"),
         QStringLiteral("세이브 슬롯 아홉 개: 연도, 월, 플레이어 장수, 난이도, 상태"), slotsCommand},
    };
    return list;
}

QString mainHelp() {
    QString text = QStringLiteral(
        "사용법: domurin8 [--game DIR] COMMAND [OPTIONS]\n"
        "도뮤린8의 세이브와 시나리오를 명령줄에서 읽고 고칩니다 (편집기와 같은 규칙, 같은 백업).\n\n"
        "명령:\n");
    for (const Command& command : commands())
        text += QStringLiteral("  %1%2\n").arg(command.name, -18).arg(command.summary);
    text += QStringLiteral(
        "\n공통 옵션:\n"
        "  --game DIR        게임 폴더 (없으면 편집기의 설정 파일이 가리키는 폴더)\n"
        "  -h, --help        도움말; COMMAND --help는 그 명령의 도움말\n"
        "  --version         판 번호\n\n"
        "종료 상태: 0 성공, 1 거부되었거나 실패, 2 잘못된 사용\n");
    return text;
}

}  // namespace

int run(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    QStringList rest = arguments.mid(1);
    // Options before the command: --help, --version and --game (handed on to the command).
    QStringList global;
    while (!rest.isEmpty() && rest.first().startsWith(u'-')) {
        const QString option = rest.takeFirst();
        if (option == QLatin1String("-h") || option == QLatin1String("--help")) {
            out << mainHelp();
            return kOk;
        }
        if (option == QLatin1String("--version")) {
            out << QStringLiteral("domurin8 %1\n").arg(QStringLiteral(DOMURIN_VERSION));
            return kOk;
        }
        if (option == QLatin1String("--game") && !rest.isEmpty()) {
            global << option << rest.takeFirst();
        } else if (option.startsWith(QLatin1String("--game="))) {
            global << option;
        } else {
            err << QStringLiteral("알 수 없는 옵션입니다: %1\n\n").arg(option) << mainHelp();
            return kUsage;
        }
    }
    if (rest.isEmpty()) {
        err << mainHelp();
        return kUsage;
    }
    const QString name = rest.takeFirst();
    for (const Command& command : commands()) {
        if (command.name != name) continue;
        Context context{QStringList{QStringLiteral("domurin8 ") + name} + global + rest, out, err};
        return command.run(context);
    }
    err << QStringLiteral("알 수 없는 명령입니다: %1\n\n").arg(name) << mainHelp();
    return kUsage;
}

}  // namespace cli
