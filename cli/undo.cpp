// undo [ID]: undoes one save of the history (the newest without ID), as a save of its own.
#include "cli/cli.h"
#include "cli/commands.h"
#include "history/save_history.h"

namespace cli {

// Undoes one save in the game folder's history, either the one named by ID or the newest.
// Arguments are checked before the folder is looked up, so too many IDs give kUsage, while a
// missing folder, an empty history or a failed undo gives kFailed.
int undoCommand(Context& context) {
    CommandParser parser;
    parser.addPositionalArgument(QStringLiteral("ID"),
                                 QStringLiteral("history가 보이는 저장의 id (없으면 마지막 저장)"));
    int status = kOk;
    if (!parseCommand(context, parser, QStringLiteral("domurin8 undo [ID]"),
                      QStringLiteral("저장 하나를 되돌립니다. 되돌리기도 저장이라 다시 되돌릴 수 있습니다."),
                      &status))
        return status;
    if (parser.positionalArguments().size() > 1) {
        context.err << QStringLiteral("되돌릴 저장은 하나만 주세요.\n");
        return kUsage;
    }
    QString folder;
    if (!gameFolder(context, parser, &folder)) return kFailed;
    // value(0) yields an empty string when no ID was given, which selects the newest save below.
    QString id = parser.positionalArguments().value(0);
    if (id.isEmpty()) {
        id = history::newestSave(folder).id;
        if (id.isEmpty()) {
            context.err << QStringLiteral("되돌릴 저장이 없습니다.\n");
            return kFailed;
        }
    }
    QString done, error;
    if (!history::undoSave(folder, id, &done, &error)) {
        context.err << error << u'\n';
        return kFailed;
    }
    // The success message also goes to the error stream, so this function itself writes nothing to
    // standard output.
    context.err << done << u'\n';
    return kOk;
}

}  // namespace cli
