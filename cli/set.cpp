// set --slot N --officer K|--city K FIELD=VALUE ...: values of one officer or city, written as a one-row
// import.
#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/save_tables.h"
#include "gamefiles/table_file.h"

using namespace gamefiles;

namespace cli {

namespace {

// One reading of the table and one write of the values; failure as EditableTable::write.
int setOnce(Context& context, const QCommandLineParser& parser, const QString& folder,
            const SaveTableKind& kind, const QString& number, recordio::WriteFailure* failure) {
    int status = kOk;
    const std::unique_ptr<batch::EditableTable> table = readSaveTable(context, parser, folder, kind, &status);
    if (!table) return status;
    // The values become a one-row table, previewed and written exactly as an imported file.
    const QList<batch::Column>& columns = table->columns();
    tablefile::Table edit;
    edit.header << columns[0].key;
    tablefile::Row row;
    row.line = 1;
    row.cells << number;
    for (const QString& assignment : parser.positionalArguments()) {
        const qsizetype eq = assignment.indexOf(u'=');
        const int column = eq > 0 ? columnNamed(columns, assignment.left(eq)) : -1;
        if (column < 0 || !columns[column].editable) {
            context.err << QStringLiteral("바꿀 수 없는 필드입니다: %1\n").arg(assignment);
            return kUsage;
        }
        edit.header << columns[column].key;
        row.cells << assignment.mid(eq + 1);
    }
    edit.rows << row;
    return applyPreview(context, *table, kind, table->previewTable(edit), parser.isSet(kDryRunOption),
                        failure);
}

}  // namespace

int setCommand(Context& context) {
    CommandParser parser;
    parser.addOption(kSlotOption);
    const QCommandLineOption officerOption(QStringList{QStringLiteral("officer")},
                                           QStringLiteral("장수 번호"), QStringLiteral("N"));
    const QCommandLineOption cityOption(QStringList{QStringLiteral("city")}, QStringLiteral("도시 번호"),
                                        QStringLiteral("N"));
    parser.addOption(officerOption);
    parser.addOption(cityOption);
    parser.addOption(kDryRunOption);
    parser.addPositionalArgument(QStringLiteral("FIELD=VALUE"), QStringLiteral("바꿀 값 (여러 개)"));
    int status = kOk;
    if (!parseCommand(
            context, parser,
            QStringLiteral("domurin8 set --slot N --officer K|--city K [--dry-run] FIELD=VALUE ..."),
            QStringLiteral("장수 또는 도시 하나의 값을 바꿉니다. FIELD는 표의 열 이름 또는 그 키 "
                           "(officers --format json의 키)입니다."),
            &status))
        return status;
    if (parser.isSet(officerOption) == parser.isSet(cityOption) || parser.positionalArguments().isEmpty()) {
        context.err << QStringLiteral("--officer 또는 --city 하나와 FIELD=VALUE를 주세요.\n");
        return kUsage;
    }
    // An empty value is no value: in a file it leaves the cell as it is, here it is a slip.
    for (const QString& assignment : parser.positionalArguments()) {
        const qsizetype eq = assignment.indexOf(u'=');
        if (eq > 0 && assignment.mid(eq + 1).trimmed().isEmpty()) {
            context.err << QStringLiteral("값이 없습니다: %1 (FIELD=VALUE)\n").arg(assignment);
            return kUsage;
        }
    }
    const SaveTableKind& kind = parser.isSet(cityOption) ? cityTableKind() : officerTableKind();
    const QString number = parser.value(parser.isSet(cityOption) ? cityOption : officerOption);
    QString folder;
    if (!gameFolder(context, parser, &folder)) return kFailed;
    // The values name fields, not whole records: when another program saved the same record meanwhile, the
    // record is read again and the values applied to it, a few times before giving up.
    constexpr int kTries = 5;
    for (int attempt = 1;; ++attempt) {
        recordio::WriteFailure failure = recordio::WriteFailure::None;
        const int result =
            setOnce(context, parser, folder, kind, number, attempt < kTries ? &failure : nullptr);
        if (failure != recordio::WriteFailure::Changed) return result;
    }
}

}  // namespace cli
