// diff A B | diff --backup ID: what differs between two game folders, two files of one kind, or a backup and
// its file, record by record and field by field. Exit 0 when nothing differs, 1 when something does.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "cli/cli.h"
#include "cli/commands.h"
#include "gamefiles/backup.h"
#include "history/save_history.h"

using namespace gamefiles;

namespace cli {

// Compares either two paths or one backup with its file, and prints the differences as JSON or as
// lines of text. Both forms fill the same list of differences, so the output and the exit status
// are worked out once, after the branch. Status 1 is an ordinary result here: it means that
// something differs.
int diffCommand(Context& context) {
    CommandParser parser;
    parser.addOption(kFormatOption, kFormatValues);
    const QCommandLineOption backupOption(QStringLiteral("backup"),
                                          QStringLiteral("백업 하나와 그 파일 (backups list가 보이는 id)"),
                                          QStringLiteral("ID"));
    parser.addOption(backupOption);
    parser.addPositionalArgument(QStringLiteral("A B"),
                                 QStringLiteral("두 게임 폴더, 또는 같은 종류의 두 파일"));
    int status = kOk;
    if (!parseCommand(
            context, parser, QStringLiteral("domurin8 diff A B | diff --backup ID [--format table|csv|json]"),
            QStringLiteral("두 게임 폴더, 같은 종류의 두 파일, 또는 백업과 그 파일의 다른 점을 보입니다 "
                           "(같으면 종료 상태 0, 다르면 1)."),
            &status))
        return status;
    const OutputFormat format = outputFormat(parser);
    const QStringList positional = parser.positionalArguments();
    QList<history::FileDifference> differences;
    QString error;
    // The forms exclude each other: positional arguments next to --backup are refused rather than
    // ignored.
    if (parser.isSet(backupOption)) {
        if (!positional.isEmpty()) {
            context.err << QStringLiteral("--backup ID에는 A B를 함께 주지 않습니다.\n");
            return kUsage;
        }
        QString folder;
        if (!gameFolder(context, parser, &folder)) return kFailed;
        const QString id = parser.value(backupOption);
        const QList<backup::BackupEntry> entries = backup::listBackups(folder);
        // The id is matched by building backupId for each entry and comparing whole texts, so a
        // part of an id or another letter case finds nothing.
        const auto found = std::find_if(entries.begin(), entries.end(),
                                        [&id](const backup::BackupEntry& e) { return backupId(e) == id; });
        if (found == entries.end()) {
            context.err << QStringLiteral("그런 백업이 없습니다: %1 (backups list로 id를 보세요)\n").arg(id);
            return kFailed;
        }
        if (!history::compareBackup(folder, found->path, found->fileName, &differences, &error)) {
            context.err << error << u'\n';
            return kFailed;
        }
    } else {
        // This form works on the two paths alone and does not call gameFolder, so it runs without
        // a game folder being set.
        if (positional.size() != 2) {
            context.err << QStringLiteral("diff A B 또는 diff --backup ID로 쓰세요.\n");
            return kUsage;
        }
        // A pair that cannot be compared ends with status 2, not the 1 that stands for a
        // difference.
        if (!history::compareGamePaths(positional[0], positional[1], &differences, &error)) {
            context.err << error << u'\n';
            return kUsage;
        }
    }
    const bool differs = history::anyDifference(differences);
    // JSON is always an array, printed even when nothing differs, so a reader can parse it in both
    // cases. A file without a problem has null there, not an empty string.
    if (format == OutputFormat::Json) {
        QJsonArray files;
        for (const history::FileDifference& d : differences)
            files.append(QJsonObject{
                {QStringLiteral("file"), d.fileName},
                {QStringLiteral("content"), backup::describeFile(d.fileName)},
                {QStringLiteral("problem"), d.problem.isEmpty() ? QJsonValue() : QJsonValue(d.problem)},
                {QStringLiteral("records"), recordsJson(d.records)}});
        context.out << QString::fromUtf8(QJsonDocument(files).toJson(QJsonDocument::Indented));
    } else {
        for (const QString& line : history::differenceLines(differences)) context.out << line << u'\n';
        // The sentence for no difference belongs to the text form only; csv takes this branch as
        // well and gets the same lines as table.
        if (!differs) context.out << QStringLiteral("다른 점이 없습니다.\n");
    }
    return differs ? kFailed : kOk;
}

}  // namespace cli
