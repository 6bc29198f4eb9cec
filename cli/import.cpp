// import --slot N FILE: an edited CSV or JSON file into the save, through the preview the table windows
// show and the table's own save; FILE "-" is standard input.
#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/save_tables.h"

using namespace gamefiles;

namespace cli {

int importCommand(Context& context) {
    CommandParser parser;
    parser.addOption(kSlotOption);
    parser.addOption(kWhatOption);
    parser.addOption(kDryRunOption);
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("읽을 CSV 또는 JSON 파일 (내용으로 구별); -이면 표준 입력"));
    int status = kOk;
    if (!parseCommand(context, parser,
                      QStringLiteral("domurin8 import --slot N [--what officers|cities] [--dry-run] FILE"),
                      QStringLiteral("고친 CSV 또는 JSON 파일을 세이브에 씁니다. 바뀌는 값은 표준 출력에, "
                                     "거부는 표준 오류에 보이고, 거부가 하나라도 있으면 아무것도 쓰지 "
                                     "않습니다."),
                      &status))
        return status;
    const SaveTableKind* kind = nullptr;
    QString folder;
    if (!fileKindAndFolder(context, parser, false, &kind, &folder, &status)) return status;
    QByteArray bytes;
    if (!readInput(context, parser.positionalArguments().first(), &bytes)) return kFailed;
    const std::unique_ptr<batch::EditableTable> table =
        readSaveTable(context, parser, folder, *kind, &status);
    if (!table) return status;
    return applyPreview(context, *table, *kind, table->previewFile(bytes), parser.isSet(kDryRunOption));
}

}  // namespace cli
