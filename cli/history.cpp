// history [--slot N] [--format table|csv|json]: the save history of the game folder, newest first.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "cli/cli.h"
#include "cli/commands.h"
#include "gamefiles/game_folder.h"
#include "history/save_history.h"

using namespace gamefiles;

namespace cli {

namespace {
// Turns one record's change into a JSON object for recordsJson. Both arrays are present even when
// nothing of their sort changed, so a reader finds [] and not a missing key.
QJsonObject recordJson(const history::RecordChange& r) {
    QJsonArray fields, bytes;
    for (const history::FieldChange& f : r.fields)
        fields.append(QJsonObject{{QStringLiteral("field"), f.header},
                                  {QStringLiteral("before"), f.before},
                                  {QStringLiteral("after"), f.after}});
    // JSON has no binary type, so the bytes go out as hex text, two lower-case digits each: the
    // bytes 0A FF become "0aff".
    for (const history::ByteChange& b : r.bytes)
        bytes.append(QJsonObject{{QStringLiteral("offset"), b.offset},
                                 {QStringLiteral("before"), QString::fromLatin1(b.before.toHex())},
                                 {QStringLiteral("after"), QString::fromLatin1(b.after.toHex())}});
    // A default QJsonValue is null, so a record without a name reads as null and not as an empty
    // string.
    return QJsonObject{{QStringLiteral("record"), r.name.isEmpty() ? QJsonValue() : QJsonValue(r.name)},
                       {QStringLiteral("fields"), fields},
                       {QStringLiteral("bytes"), bytes},
                       {QStringLiteral("picture"), r.picture}};
}
}  // namespace

// Outside the unnamed namespace, unlike recordJson, so it can be linked from other source files.
// The order of the records is kept.
QJsonArray recordsJson(const QList<history::RecordChange>& records) {
    QJsonArray out;
    for (const history::RecordChange& r : records) out.append(recordJson(r));
    return out;
}

int historyCommand(Context& context) {
    CommandParser parser;
    parser.addOption(kSlotOption);
    parser.addOption(kFormatOption, kFormatValues);
    int status = kOk;
    if (!parseCommand(
            context, parser, QStringLiteral("domurin8 history [--slot N] [--format table|csv|json]"),
            QStringLiteral("편집기와 명령줄의 저장 기록을 최근 것부터 보입니다 (id는 undo ID에 씁니다)."),
            &status))
        return status;
    QString folder;
    if (!gameFolder(context, parser, &folder)) return kFailed;
    const OutputFormat format = outputFormat(parser);
    // Stays empty without --slot, and saveHistory is then given the empty name.
    QString fileName;
    if (parser.isSet(kSlotOption)) {
        bool ok = false;
        const int slot = parser.value(kSlotOption).toInt(&ok);
        // toInt clears ok for text such as "abc", and 0 or a number above kSlotCount fails the
        // range test; each is a usage error. The message spells its range out as text, so it has
        // to follow kSlotCount.
        if (!ok || slot < 1 || slot > gamefolder::kSlotCount) {
            context.err << QStringLiteral("--slot은 1부터 9까지입니다: %1\n").arg(parser.value(kSlotOption));
            return kUsage;
        }
        fileName = gamefolder::slotFileName(slot);
    }
    const QList<history::SaveRow> rows = history::saveHistory(folder, fileName);
    if (format == OutputFormat::Json) {
        // undoable and refusal both come from row.refusal, so they cannot disagree: an empty
        // reason gives true and null, any other gives false and the text. With no rows the output
        // is an empty array and the exit status is still kOk.
        QJsonArray array;
        for (const history::SaveRow& row : rows)
            array.append(QJsonObject{
                {QStringLiteral("id"), row.id},
                {QStringLiteral("time"), row.time.toString(Qt::ISODateWithMs)},
                {QStringLiteral("file"), row.fileName},
                {QStringLiteral("content"), backup::describeFile(row.fileName)},
                {QStringLiteral("label"), row.label.isEmpty() ? QJsonValue() : QJsonValue(row.label)},
                {QStringLiteral("text"), row.text()},
                {QStringLiteral("undoable"), row.refusal.isEmpty()},
                {QStringLiteral("refusal"), row.refusal.isEmpty() ? QJsonValue() : QJsonValue(row.refusal)},
                {QStringLiteral("records"), recordsJson(row.records)}});
        context.out << QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented));
        return kOk;
    }
    if (format == OutputFormat::Csv) {
        QList<QVariantList> table;
        // The cells must stand in the same order as the two heading lists below: id, text,
        // refusal. The record details are left out of the CSV.
        for (const history::SaveRow& row : rows) table << QVariantList{row.id, row.text(), row.refusal};
        context.out << QString::fromUtf8(formatRows(
            format, {QStringLiteral("id"), QStringLiteral("저장"), QStringLiteral("되돌릴 수 없는 이유")},
            {QStringLiteral("id"), QStringLiteral("text"), QStringLiteral("refusal")}, table));
        return kOk;
    }
    for (const history::SaveRow& row : rows) {
        context.out << row.id << QStringLiteral("  ") << row.text() << u'\n';
        // The indented lines appear from two records up: a save of three records prints three, a
        // save of one prints none.
        if (row.records.size() > 1)
            for (const history::RecordChange& r : row.records)
                context.out << QStringLiteral("    ") << history::recordLine(r) << u'\n';
        if (!row.refusal.isEmpty())
            context.out << QStringLiteral("    되돌릴 수 없음: ") << row.refusal << u'\n';
    }
    if (rows.isEmpty()) context.out << QStringLiteral("저장 기록이 없습니다.\n");
    // Only the table format gets here, since JSON and CSV have returned. The note goes to the
    // error stream, which keeps it out of redirected output.
    context.err << history::keepingText() << u'\n';
    return kOk;
}

}  // namespace cli
