#include "cli/save_tables.h"

#include "cli/cli.h"

using namespace gamefiles;

namespace cli {

const SaveTableKind* knownKind(Context& context, const QString& what) {
    for (const SaveTableKind* kind : {&officerTableKind(), &cityTableKind()})
        if (kind->what == what) return kind;
    context.err << QStringLiteral("--what은 officers 또는 cities여야 합니다: %1\n").arg(what);
    return nullptr;
}

std::unique_ptr<batch::EditableTable> readSaveTable(Context& context, const QCommandLineParser& parser,
                                                    const QString& folder, const SaveTableKind& kind,
                                                    int* status) {
    SaveSlot slot;
    if (!readSaveSlot(context, parser, folder, &slot, status)) return nullptr;
    QString error;
    std::unique_ptr<batch::EditableTable> table;
    if (!slot.names.서브_도시_도시이름할당_루틴(folder, &error) || !(table = kind.read(slot, &error))) {
        context.err << error << u'\n';
        return nullptr;
    }
    return table;
}

int listSaveTable(Context& context, const SaveTableKind& kind) {
    QCommandLineParser parser;
    parser.addOption(kSlotOption);
    parser.addOption(kFormatOption);
    parser.addOption(kFilterOption);
    int status = kOk;
    if (!parseCommand(context, parser,
                      QStringLiteral("domurin8 %1 --slot N: 세이브의 %2 표").arg(kind.what, kind.noun),
                      &status))
        return status;
    QString folder;
    OutputFormat format;
    if (!gameFolder(context, parser, &folder) || !outputFormat(context, parser, &format)) return kFailed;
    const std::unique_ptr<batch::EditableTable> table = readSaveTable(context, parser, folder, kind, &status);
    if (!table) return status;
    return printRows(context, parser, table->columns(), table->exportedRows());
}

bool fileKindAndFolder(Context& context, const QCommandLineParser& parser, bool itemsToo,
                       const SaveTableKind** kind, QString* folder, int* status) {
    *status = kUsage;
    if (parser.positionalArguments().size() != 1) {
        context.err << QStringLiteral("파일 하나를 주세요.\n");
        return false;
    }
    const QString what =
        parser.value(kWhatOption).isEmpty() ? QStringLiteral("officers") : parser.value(kWhatOption);
    *kind = nullptr;
    if (!(itemsToo && what == QLatin1String("items")) && !(*kind = knownKind(context, what))) return false;
    *status = kFailed;
    return gameFolder(context, parser, folder);
}

namespace {

// The preview as text: every change old -> new, every refusal with its line.
void printPreview(Context& context, const batch::EditableTable& table, const batch::Preview& preview) {
    for (const batch::Change& change : preview.changes)
        context.out << QStringLiteral("%1 %2: %3 -> %4\n")
                           .arg(change.entry)
                           .arg(table.columns()[change.column].key)
                           .arg(change.oldValue)
                           .arg(change.newValue);
    for (const batch::Refusal& refusal : preview.refusals)
        context.err << (refusal.line > 0 ? QStringLiteral("%1번째 줄: ").arg(refusal.line) : QString())
                    << refusal.reason << u'\n';
}

// The cells of an import that are shown but never changed and differ from the save ("바꾸지 않는 칸"): one
// line each on the error stream, so that nothing typed vanishes without a word. They refuse nothing.
void printKeptCells(Context& context, const QList<batch::Column>& columns, const batch::Preview& preview) {
    if (preview.kept.isEmpty()) return;
    context.err
        << QStringLiteral("바꾸지 않는 칸 %1개 (이 열은 가져오지 않습니다):\n").arg(preview.kept.size());
    for (const batch::KeptCell& kept : preview.kept)
        context.err << QStringLiteral("%1번째 줄: %2 %3: \"%4\" (그대로 \"%5\")\n")
                           .arg(kept.line)
                           .arg(kept.entry)
                           .arg(columns.value(kept.column).key, kept.text, kept.shown);
}

}  // namespace

int applyPreview(Context& context, batch::EditableTable& table, const batch::Preview& preview, bool dryRun,
                 recordio::WriteFailure* failure) {
    printPreview(context, table, preview);
    printKeptCells(context, table.columns(), preview);
    if (!preview.refusals.isEmpty()) {
        context.err << QStringLiteral("거부된 항목이 있어 아무것도 쓰지 않았습니다.\n");
        return kFailed;
    }
    if (preview.isEmpty()) {
        context.out << QStringLiteral("바뀌는 값이 없습니다. 아무것도 쓰지 않았습니다.\n");
        return kOk;
    }
    if (dryRun) {
        context.out << QStringLiteral("--dry-run: 아무것도 쓰지 않았습니다.\n");
        return kOk;
    }
    QStringList written;
    QString error;
    if (!table.write(preview, &written, &error, failure)) {
        // A set that another program's save overtook is tried again on the file as it is now (setCommand).
        if (!failure || *failure != recordio::WriteFailure::Changed) context.err << error << u'\n';
        return kFailed;
    }
    context.out << QStringLiteral("저장했습니다: %1 (값 %2개)\n")
                       .arg(written.join(QStringLiteral(", ")))
                       .arg(preview.changes.size());
    return kOk;
}

}  // namespace cli
