#include "cli/save_tables.h"

#include <QHash>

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
    CommandParser parser;
    parser.addOption(kSlotOption);
    parser.addOption(kFormatOption, kFormatValues);
    parser.addOption(kFilterOption);
    int status = kOk;
    if (!parseCommand(context, parser, QStringLiteral("domurin8 %1 --slot N [옵션]").arg(kind.what),
                      QStringLiteral("세이브의 %1 표를 편집기의 표와 같은 열로 보입니다.").arg(kind.noun),
                      &status))
        return status;
    QString folder;
    if (!gameFolder(context, parser, &folder)) return kFailed;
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

// The preview as the table windows show it: every change "12 원소 본초 · 무력: 69 → 99" on standard output,
// every refusal with its line on the error stream. An entry is named by its number and name, by its number
// alone when the table does not hold it.
void printPreview(Context& context, const batch::EditableTable& table, const SaveTableKind& kind,
                  const batch::Preview& preview) {
    if (preview.changes.isEmpty() && preview.refusals.isEmpty() && preview.kept.isEmpty()) return;
    QHash<int, QString> names;
    for (qsizetype r = 0; r < table.rowCount(); ++r) {
        const QVariantList row = table.exportedRow(r);
        names.insert(row.value(0).toInt(), row.value(kind.nameColumn).toString().trimmed());
    }
    const auto label = [&names](int entry) {
        const auto found = names.constFind(entry);
        return found == names.cend() ? QString::number(entry)
                                     : QStringLiteral("%1 %2").arg(entry).arg(*found);
    };
    for (const batch::Change& change : preview.changes)
        context.out << QStringLiteral("%1 · %2: %3 → %4\n")
                           .arg(label(change.entry), table.columns()[change.column].header)
                           .arg(change.oldValue)
                           .arg(change.newValue);
    for (const batch::Refusal& refusal : preview.refusals) {
        QString line = QStringLiteral("거부 · ");
        if (refusal.line > 0) line += QStringLiteral("%1번째 줄 · ").arg(refusal.line);
        if (refusal.entry >= 0) line += label(refusal.entry) + QStringLiteral(" · ");
        context.err << line << refusal.reason << u'\n';
    }
    // The cells of a column an import never changes that differ from the save: listed, so that nothing typed
    // vanishes without a word; they refuse nothing.
    for (const batch::KeptCell& kept : preview.kept)
        context.err << QStringLiteral("바꾸지 않는 칸 · %1번째 줄 · %2 · %3: \"%4\" (그대로 \"%5\")\n")
                           .arg(kept.line)
                           .arg(label(kept.entry), table.columns().value(kept.column).header, kept.text,
                                kept.shown);
}

}  // namespace

int applyPreview(Context& context, batch::EditableTable& table, const SaveTableKind& kind,
                 const batch::Preview& preview, bool dryRun, recordio::WriteFailure* failure) {
    printPreview(context, table, kind, preview);
    // The changes must be read before anything is written: a script that cannot see them writes nothing.
    if (!outputWritten(context)) return kFailed;
    if (!preview.refusals.isEmpty()) {
        context.err << QStringLiteral("거부된 항목이 있어 아무것도 쓰지 않았습니다.\n");
        return kFailed;
    }
    if (preview.isEmpty()) {
        context.err << QStringLiteral("바뀌는 값이 없습니다. 아무것도 쓰지 않았습니다.\n");
        return kOk;
    }
    if (dryRun) {
        context.err << QStringLiteral("--dry-run: 아무것도 쓰지 않았습니다.\n");
        return kOk;
    }
    QStringList written;
    QString error;
    if (!table.write(preview, &written, &error, failure)) {
        // A set that another program's save overtook is tried again on the file as it is now (setCommand).
        if (!failure || *failure != recordio::WriteFailure::Changed) context.err << error << u'\n';
        return kFailed;
    }
    context.err << QStringLiteral("저장했습니다: %1 (값 %2개)\n")
                       .arg(written.join(QStringLiteral(", ")))
                       .arg(preview.changes.size());
    return kOk;
}

}  // namespace cli
