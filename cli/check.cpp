// check: every file the editor reads, one line per finding. Never writes.
#include "check/game_check.h"
#include "cli/cli.h"
#include "cli/commands.h"

using namespace gamefiles;

namespace cli {

int checkCommand(Context& context) {
    CommandParser parser;
    int status = kOk;
    if (!parseCommand(context, parser, QStringLiteral("domurin8 check"),
                      QStringLiteral("게임 폴더의 파일을 모두 읽고 편집기가 받지 않을 값, 짧거나 없는 파일, "
                                     "읽을 수 없는 이름을 표준 출력에 한 줄에 하나씩 보입니다. 아무것도 "
                                     "쓰지 않습니다."),
                      &status))
        return status;
    QString folder;
    if (!gameFolder(context, parser, &folder)) return kFailed;
    // The findings alone go to context.out; the closing count or all-clear goes to context.err, so
    // redirected output holds nothing but findings.
    const QList<gamecheck::Finding> findings = gamecheck::checkGameFolder(folder);
    for (const gamecheck::Finding& finding : findings)
        context.out << gamecheck::findingText(finding) << u'\n';
    // The status carries the verdict: kOk only when there is no finding. One finding is enough for
    // kFailed, which is also what an undetermined game folder returns, so a script has to read the
    // output to tell the two apart.
    if (findings.isEmpty()) {
        context.err << QStringLiteral("문제가 없습니다.\n");
        return kOk;
    }
    context.err << QStringLiteral("문제 %1개를 찾았습니다.\n").arg(findings.size());
    return kFailed;
}

}  // namespace cli
