#include "cli/command.h"

#include <QDir>
#include <QFileInfo>
#include <utility>

#include "cli/cli.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/journal.h"
#include "gamefiles/settings_file.h"

using namespace gamefiles;

namespace cli {

const QCommandLineOption kGameOption(QStringList{QStringLiteral("game")},
                                     QStringLiteral("게임 폴더 (없으면 편집기의 설정 파일이 가리키는 폴더)"),
                                     QStringLiteral("DIR"));
const QCommandLineOption kFormatOption(QStringList{QStringLiteral("format")},
                                       QStringLiteral("출력 형식: table, csv, json (기본 table)"),
                                       QStringLiteral("FORMAT"), QStringLiteral("table"));

const QCommandLineOption kSlotOption(QStringList{QStringLiteral("slot")}, QStringLiteral("세이브 슬롯 1~9"),
                                     QStringLiteral("N"));
const QCommandLineOption kFilterOption(
    QStringList{QStringLiteral("filter")},
    QStringLiteral("FIELD=VALUE인 행만 (여러 번 줄 수 있음; 숫자는 같은 값, "
                   "글자는 포함)"),
    QStringLiteral("FIELD=VALUE"));
const QCommandLineOption kWhatOption(QStringList{QStringLiteral("what")},
                                     QStringLiteral("officers, cities (export는 items도)"),
                                     QStringLiteral("WHAT"));
const QCommandLineOption kDryRunOption(QStringList{QStringLiteral("dry-run")},
                                       QStringLiteral("바뀔 내용만 보이고 아무것도 쓰지 않음"));

bool parseCommand(Context& context, QCommandLineParser& parser, const QString& synopsis, int* status) {
    parser.setApplicationDescription(synopsis);
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("이 도움말"));
    parser.addOption(help);
    parser.addOption(kGameOption);
    if (!parser.parse(context.arguments)) {
        context.err << parser.errorText() << u'\n';
        *status = kUsage;
        return false;
    }
    if (parser.isSet(help)) {
        context.out << parser.helpText();
        *status = kOk;
        return false;
    }
    return true;
}

// The game folder: --game, else the one the editor's settings file names. False, with the reason on the
// error stream, when there is none or it is not a folder.
bool gameFolder(Context& context, const QCommandLineParser& parser, QString* folder) {
    QString chosen = parser.value(kGameOption);
    if (chosen.isEmpty()) chosen = settingsfile::readFolder().trimmed();
    if (chosen.isEmpty()) {
        context.err << QStringLiteral("게임 폴더가 정해지지 않았습니다: --game DIR로 지정하세요.\n");
        return false;
    }
    if (!QFileInfo(chosen).isDir()) {
        context.err << QStringLiteral("게임 폴더가 없습니다: %1\n").arg(chosen);
        return false;
    }
    *folder = QDir(chosen).absolutePath();
    // A save that a killed program or a power cut left half done is put back before anything is read.
    for (const QString& text : journal::recover(*folder)) context.err << text << QLatin1Char('\n');
    return true;
}

bool outputFormat(Context& context, const QCommandLineParser& parser, OutputFormat* format) {
    if (parseFormat(parser.value(kFormatOption), format)) return true;
    context.err << QStringLiteral("알 수 없는 --format 값입니다: %1 (table, csv, json)\n")
                       .arg(parser.value(kFormatOption));
    return false;
}

bool readSaveSlot(Context& context, const QCommandLineParser& parser, const QString& folder, SaveSlot* slot,
                  int* status) {
    bool ok = false;
    const int number = parser.value(kSlotOption).toInt(&ok);
    if (!ok || number < 1 || number > gamefolder::kSlotCount) {
        context.err << QStringLiteral("--slot은 1~9의 숫자여야 합니다.\n");
        *status = kUsage;
        return false;
    }
    *status = kFailed;
    SlotListCache slotCache;
    slot->number = number;
    slot->entry = slotCache.refresh(folder, number, slot->names);
    if (slot->entry.state != SlotListEntry::State::Ready) {
        context.err << slot->entry.error << u'\n';
        return false;
    }
    return true;
}

int columnNamed(const QList<batch::Column>& columns, const QString& name) {
    for (int c = 0; c < columns.size(); ++c)
        if (name.compare(columns[c].key, Qt::CaseInsensitive) == 0 ||
            name.compare(columns[c].header, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

int printRows(Context& context, const QCommandLineParser& parser, const QList<batch::Column>& columns,
              const QList<QVariantList>& rows) {
    OutputFormat format;
    if (!outputFormat(context, parser, &format)) return kFailed;
    QList<std::pair<int, QString>> filters;
    for (const QString& filter : parser.values(kFilterOption)) {
        const qsizetype eq = filter.indexOf(u'=');
        const int column = eq > 0 ? columnNamed(columns, filter.left(eq)) : -1;
        if (column < 0) {
            context.err << QStringLiteral("알 수 없는 필드입니다: %1\n").arg(filter);
            return kUsage;
        }
        filters << std::pair{column, filter.mid(eq + 1)};
    }
    QList<QVariantList> kept;
    for (const QVariantList& row : rows) {
        bool keep = true;
        for (const auto& [column, value] : filters) {
            const QVariant& cell = row.value(column);
            keep = keep &&
                   (cell.typeId() == QMetaType::Int ? cell.toString() == value.trimmed()
                                                    : cell.toString().contains(value, Qt::CaseInsensitive));
        }
        if (keep) kept << row;
    }
    QStringList headers, keys;
    for (const batch::Column& column : columns) {
        headers << column.header;
        keys << column.key;
    }
    context.out << QString::fromUtf8(formatRows(format, headers, keys, kept));
    return kOk;
}

}  // namespace cli
