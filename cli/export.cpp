// export --slot N --what officers|cities|items FILE: a table of the save as a CSV or JSON file, the
// bytes the editor's own 내보내기 writes; FILE "-" is standard output.
#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/save_tables.h"
#include "gamefiles/batch_edit.h"
#include "gamefiles/item_list.h"
#include "gamefiles/table_file.h"

using namespace gamefiles;

namespace cli {

int exportCommand(Context& context) {
    CommandParser parser;
    parser.addOption(kSlotOption);
    parser.addOption(kWhatOption);
    parser.addOption(kFileFormatOption, kFileFormatValues);
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("쓸 파일; -이면 표준 출력"));
    int status = kOk;
    if (!parseCommand(context, parser,
                      QStringLiteral("domurin8 export --slot N [--what officers|cities|items] "
                                     "[--format csv|json] FILE"),
                      QStringLiteral("세이브의 표를 편집기의 내보내기와 같은 CSV 또는 JSON 파일로 씁니다."),
                      &status))
        return status;
    const SaveTableKind* kind = nullptr;
    QString folder;
    if (!fileKindAndFolder(context, parser, true, &kind, &folder, &status)) return status;
    const QString path = parser.positionalArguments().first();
    const tablefile::Format format = fileFormat(parser, path);
    QByteArray bytes;
    qsizetype rowCount = 0;
    if (!kind) {
        // The scenario's items; --slot (optional here) adds who holds them in that save.
        QList<QVariantList> rows;
        if (!readItemRows(context, parser, folder, &rows, &status)) return status;
        bytes = batch::exportRows(itemlist::itemColumns(), rows, format);
        rowCount = rows.size();
    } else {
        const std::unique_ptr<batch::EditableTable> table =
            readSaveTable(context, parser, folder, *kind, &status);
        if (!table) return status;
        bytes = table->exportFile(format, {});
        rowCount = table->rowCount();
    }
    if (!writeOutput(context, path, bytes, folder)) return kFailed;
    context.err << QStringLiteral("%1행을 %2에 썼습니다.\n").arg(rowCount).arg(outputName(path));
    return kOk;
}

}  // namespace cli
