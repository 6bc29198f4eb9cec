/*
 * Takes the command line apart and hands it to one command. run consumes the options in front of
 * the command name, looks the name up in the table of commands and calls its function with a
 * Context holding the remaining arguments and the streams. The help text is made from the same
 * table, so a command added there is both found and listed. Output of help, version and commands
 * passes through checkedOutput, which turns a success into a failure when standard output could
 * not be written.
 */
#include "cli/cli.h"

#include "cli/command.h"
#include "cli/commands.h"

namespace cli {

namespace {

struct Command {
    QString name;
    QString summary;
    // Every command has this one signature and returns the exit status of the program.
    int (*run)(Context&);
};

const QList<Command>& commands() {
    // Built at the first call and kept. The order here is the order in the help.
    static const QList<Command> list{
        {QStringLiteral("slots"),
         QStringLiteral("세이브 슬롯 아홉 개: 연도, 월, 플레이어 장수, 난이도, 상태"), slotsCommand},
        {QStringLiteral("officers"), QStringLiteral("--slot N: 장수 표 (--format, --filter FIELD=VALUE)"),
         officersCommand},
        {QStringLiteral("cities"), QStringLiteral("--slot N: 도시 표 (--format, --filter FIELD=VALUE)"),
         citiesCommand},
        {QStringLiteral("items"), QStringLiteral("[--slot N]: 아이템 표 (--format, --filter FIELD=VALUE)"),
         itemsCommand},
        {QStringLiteral("custom-officers"), QStringLiteral("신장수 표 (--format, --filter FIELD=VALUE)"),
         customOfficersCommand},
        {QStringLiteral("export"),
         QStringLiteral("--slot N --what officers|cities|items FILE: CSV 또는 JSON으로"), exportCommand},
        {QStringLiteral("import"), QStringLiteral("--slot N FILE [--dry-run]: 고친 CSV/JSON을 세이브에"),
         importCommand},
        {QStringLiteral("set"), QStringLiteral("--slot N --officer K|--city K FIELD=VALUE ...: 값 바꾸기"),
         setCommand},
        {QStringLiteral("check"), QStringLiteral("게임 폴더 검사: 문제마다 한 줄 (파일, 항목, 이유)"),
         checkCommand},
        {QStringLiteral("backups"), QStringLiteral("list | restore ID: 편집기가 만든 백업 보기, 되돌리기"),
         backupsCommand},
        {QStringLiteral("history"), QStringLiteral("[--slot N]: 저장 기록, 최근 것부터 (--format)"),
         historyCommand},
        {QStringLiteral("undo"), QStringLiteral("[ID]: 저장 하나 되돌리기 (없으면 마지막 저장)"),
         undoCommand},
        {QStringLiteral("diff"),
         QStringLiteral("A B | --backup ID: 두 폴더·파일, 백업과 파일의 다른 점 (같으면 0, 다르면 1)"),
         diffCommand},
        {QStringLiteral("picture"),
         QStringLiteral("export|import --face N|--small-face N|--item N FILE: 얼굴·아이템 그림"),
         pictureCommand},
    };
    return list;
}

QString mainHelp() {
    QString text = QStringLiteral(
        "사용법: domurin8 [--game DIR] COMMAND [OPTIONS]\n"
        "도뮤린8의 세이브와 시나리오를 명령줄에서 읽고 고칩니다 (편집기와 같은 규칙, 같은 백업).\n\n"
        "명령:\n");
    // The width of -18 pads names on the right, so the summaries line up as long as no name is
    // longer than 18 characters.
    for (const Command& command : commands())
        text += QStringLiteral("  %1%2\n").arg(command.name, -18).arg(command.summary);
    text += QStringLiteral(
        "\n공통 옵션:\n"
        "  --game DIR        게임 폴더 (없으면 편집기의 설정 파일이 가리키는 폴더)\n"
        "  -h, --help        도움말; COMMAND --help는 그 명령의 도움말\n"
        "  --version         판 번호\n\n"
        "자료(표, 파일, 바뀌는 값)는 표준 출력에, 알림과 거부는 표준 오류에 나옵니다. FILE 자리의 -는\n"
        "import에서 표준 입력, export와 picture export에서 표준 출력입니다.\n\n"
        "종료 상태: 0 성공, 1 거부되었거나 실패 (표준 출력에 쓸 수 없을 때도), 2 잘못된 사용\n");
    return text;
}

// The command's status, or 1 when what it wrote to standard output did not all get there.
int checkedOutput(Context& context, int status) {
    // The condition is the whole "or": a status other than kOk is kept even when the output
    // failed, so a usage error stays 2 and only kOk becomes kFailed.
    return outputWritten(context) || status != kOk ? status : kFailed;
}

}  // namespace

int run(const QStringList& arguments, QTextStream& out, QTextStream& err, QIODevice* in) {
    // The first argument is the program's own name.
    QStringList rest = arguments.mid(1);
    // Options before the command: --help, --version and --game (handed on to the command).
    QStringList global;
    // Stops at the first word without a dash, the command name; options behind it are left for the
    // command to parse.
    while (!rest.isEmpty() && rest.first().startsWith(u'-')) {
        const QString option = rest.takeFirst();
        if (option == QLatin1String("-h") || option == QLatin1String("--help")) {
            Context context{{}, out, err};
            out << mainHelp();
            // Returns at once, so whatever follows the option is not looked at.
            return checkedOutput(context, kOk);
        }
        if (option == QLatin1String("--version")) {
            Context context{{}, out, err};
            out << QStringLiteral("domurin8 %1\n").arg(QStringLiteral(DOMURIN_VERSION));
            return checkedOutput(context, kOk);
        }
        // The folder is taken along as a separate word here. A --game with nothing behind it fails
        // this test and ends as an unknown option.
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
        // The joined name stands where a program name would, followed by the options from before
        // the command and then the rest. "--game D cities --slot 2" becomes "domurin8 cities",
        // "--game", "D", "--slot", "2", so a command parses --game alike in either place.
        Context context{QStringList{QStringLiteral("domurin8 ") + name} + global + rest, out, err, in};
        return checkedOutput(context, command.run(context));
    }
    err << QStringLiteral("알 수 없는 명령입니다: %1\n\n").arg(name) << mainHelp();
    return kUsage;
}

}  // namespace cli
