// backups list | backups restore ID: the editor's backups of the game folder, through the calls of its
// backup dialog.
#include "cli/cli.h"
#include "cli/commands.h"
#include "gamefiles/backup.h"

using namespace gamefiles;

namespace cli {

// The id of a backup on the command line: its run folder and the file's name, "2026-12-14_153012/svd_02.sav".
QString backupId(const backup::BackupEntry& entry) {
    return entry.run + u'/' + entry.fileName;
}

// backups list | backups restore ID: the editor's backups of the game folder, through the calls of its
// backup dialog.
int backupsCommand(Context& context) {
    CommandParser parser;
    parser.addOption(kFormatOption, kFormatValues);
    parser.addPositionalArgument(QStringLiteral("list|restore"), QStringLiteral("백업 목록, 또는 되돌리기"));
    parser.addPositionalArgument(QStringLiteral("ID"),
                                 QStringLiteral("restore: list가 보이는 id (RUN/FILE)"));
    int status = kOk;
    if (!parseCommand(context, parser,
                      QStringLiteral("domurin8 backups list [--format table|csv|json] | backups restore ID"),
                      QStringLiteral("편집기와 이 프로그램이 만든 백업을 보이거나 하나를 되돌립니다."),
                      &status))
        return status;
    const QStringList positional = parser.positionalArguments();
    const QString action = positional.value(0);
    const bool list = action == QLatin1String("list") && positional.size() == 1;
    if (!list && !(action == QLatin1String("restore") && positional.size() == 2)) {
        context.err << QStringLiteral("backups list 또는 backups restore ID로 쓰세요.\n");
        return kUsage;
    }
    QString folder;
    if (!gameFolder(context, parser, &folder)) return kFailed;
    const QList<backup::BackupEntry> entries = backup::listBackups(folder);
    if (list) {
        QList<QVariantList> rows;
        for (const backup::BackupEntry& entry : entries)
            rows << QVariantList{backupId(entry), entry.fileName, backup::describeFile(entry.fileName),
                                 entry.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                 int(entry.size)};  // the largest game file is 64 MB
        return writeStandardOutput(
                   context,
                   formatRows(outputFormat(parser),
                              {QStringLiteral("id"), QStringLiteral("파일"), QStringLiteral("내용"),
                               QStringLiteral("시각"), QStringLiteral("바이트")},
                              {QStringLiteral("id"), QStringLiteral("file"), QStringLiteral("content"),
                               QStringLiteral("time"), QStringLiteral("bytes")},
                              rows))
                   ? kOk
                   : kFailed;
    }
    const QString id = positional[1];
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&id](const backup::BackupEntry& e) { return backupId(e) == id; });
    if (found == entries.end()) {
        context.err << QStringLiteral("그런 백업이 없습니다: %1 (backups list로 id를 보세요)\n").arg(id);
        return kFailed;
    }
    QString error;
    if (!backup::restoreBackup(folder, *found, &error)) {
        context.err << error << u'\n';
        return kFailed;
    }
    context.err << QStringLiteral("%1을(를) %2의 백업으로 되돌렸습니다.\n")
                       .arg(found->fileName, found->time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    return kOk;
}

}  // namespace cli
