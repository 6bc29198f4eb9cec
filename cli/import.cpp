// import --slot N FILE: an edited CSV or JSON file into the save, through the preview the table windows
// show and the table's own save.
#include <QFile>

#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/save_tables.h"

using namespace gamefiles;

namespace cli {

int importCommand(Context& context) {
    QCommandLineParser parser;
    parser.addOption(kSlotOption);
    parser.addOption(kWhatOption);
    parser.addOption(kDryRunOption);
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("읽을 CSV 또는 JSON 파일"));
    int status = kOk;
    if (!parseCommand(context, parser,
                      QStringLiteral("domurin8 import --slot N [--what officers|cities] [--dry-run] FILE"),
                      &status))
        return status;
    const SaveTableKind* kind = nullptr;
    QString folder;
    if (!fileKindAndFolder(context, parser, false, &kind, &folder, &status)) return status;
    QFile file(parser.positionalArguments().first());
    if (!file.open(QIODevice::ReadOnly)) {
        context.err
            << QStringLiteral("파일을 읽을 수 없습니다: %1 (%2)\n").arg(file.fileName(), file.errorString());
        return kFailed;
    }
    const QByteArray bytes = file.readAll();
    const std::unique_ptr<batch::EditableTable> table =
        readSaveTable(context, parser, folder, *kind, &status);
    if (!table) return status;
    return applyPreview(context, *table, table->previewFile(bytes), parser.isSet(kDryRunOption));
}

}  // namespace cli
