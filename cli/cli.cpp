#include "cli/cli.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <algorithm>
#include <functional>

#include "check/game_check.h"
#include "city/city_table.h"
#include "cli/text_table.h"
#include "gamefiles/backup.h"
#include "gamefiles/batch_edit.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/item_list.h"
#include "gamefiles/item_table.h"
#include "gamefiles/journal.h"
#include "gamefiles/name_tables.h"
#include "gamefiles/output_file.h"
#include "gamefiles/picture_import.h"
#include "gamefiles/picture_store.h"
#include "gamefiles/settings_file.h"
#include "gamefiles/slot_list.h"
#include "gamefiles/table_file.h"
#include "graphics/graphics_editor.h"
#include "newofficer/custom_table.h"
#include "officer/item_owners.h"
#include "officer/officer_table.h"

using namespace gamefiles;
using namespace officer;

namespace cli {

namespace {

// What every command gets: its own arguments (the command's name first) and the streams.
struct Context {
    QStringList arguments;
    QTextStream& out;
    QTextStream& err;
};

struct Command {
    QString name;
    QString summary;
    std::function<int(Context&)> run;
};

const QCommandLineOption kGameOption(QStringList{QStringLiteral("game")},
                                     QStringLiteral("게임 폴더 (없으면 편집기의 설정 파일이 가리키는 폴더)"),
                                     QStringLiteral("DIR"));
const QCommandLineOption kFormatOption(QStringList{QStringLiteral("format")},
                                       QStringLiteral("출력 형식: table, csv, json (기본 table)"),
                                       QStringLiteral("FORMAT"), QStringLiteral("table"));

// A command's parser: its options, --help and --game. Returns kOk to go on, or the exit status when the
// command ends here (its help was printed, or its arguments are wrong).
int parseCommand(Context& context, QCommandLineParser& parser, const QString& synopsis, int* status) {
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

int slotsCommand(Context& context) {
    QCommandLineParser parser;
    parser.addOption(kFormatOption);
    int status = kOk;
    if (!parseCommand(context, parser,
                      QStringLiteral("domurin8 slots: 아홉 세이브 슬롯의 연도, 월, 플레이어 장수"), &status))
        return status;
    QString folder;
    OutputFormat format;
    if (!gameFolder(context, parser, &folder) || !outputFormat(context, parser, &format)) return kFailed;

    NameTables names;
    SlotListCache slotCache;
    QList<QVariantList> rows;
    for (int n = 1; n <= gamefolder::kSlotCount; ++n) {
        const SlotListEntry& entry = slotCache.refresh(folder, n, names);
        if (entry.state != SlotListEntry::State::Ready) {
            const QString state = entry.state == SlotListEntry::State::Missing ? QStringLiteral("없음")
                                                                               : QStringLiteral("손상됨");
            rows << QVariantList{
                n,         QString(), QString(),
                QString(), QString(), QString(),
                QString(), state,     entry.state == SlotListEntry::State::Damaged ? entry.error : QString()};
            continue;
        }
        const SlotHeader& h = entry.header;
        rows << QVariantList{n,
                             h.currentYear,
                             h.month,
                             names.officerName(h.playerOfficer, n).trimmed(),
                             entry.summary.levelText,
                             entry.summary.modeText,
                             entry.summary.fileTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                             QStringLiteral("정상"),
                             QString()};
    }
    context.out << QString::fromUtf8(formatRows(
        format,
        {QStringLiteral("슬롯"), QStringLiteral("연도"), QStringLiteral("월"),
         QStringLiteral("플레이어 장수"), QStringLiteral("난이도"), QStringLiteral("시나리오"),
         QStringLiteral("파일 시각"), QStringLiteral("상태"), QStringLiteral("사유")},
        {QStringLiteral("slot"), QStringLiteral("year"), QStringLiteral("month"),
         QStringLiteral("player_officer"), QStringLiteral("difficulty"), QStringLiteral("scenario"),
         QStringLiteral("file_time"), QStringLiteral("state"), QStringLiteral("reason")},
        rows));
    return kOk;
}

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

// One of the save's tables (officers or cities) as the editor's table windows read it.
struct SaveTable {
    QString kind;  // "officers" or "cities"
    officer::OfficerTable officers;
    city::CityTable cities;

    const QList<batch::Column>& columns() const {
        return kind == QLatin1String("cities") ? city::cityColumns() : officer::officerColumns();
    }
    batch::Entries entries() const {
        return kind == QLatin1String("cities") ? cities.entries() : officers.entries();
    }
    // Every row as exported: numbers as numbers, texts as texts.
    QList<QVariantList> rows() const {
        QList<QVariantList> result;
        const int count = int(columns().size());
        if (kind == QLatin1String("cities")) {
            for (const city::CityRow& row : cities.rows()) {
                QVariantList cells;
                for (int c = 0; c < count; ++c) cells << cities.exportValue(row, c);
                result << cells;
            }
        } else {
            for (const officer::OfficerRow& row : officers.rows()) {
                QVariantList cells;
                for (int c = 0; c < count; ++c) cells << officers.exportValue(row, c);
                result << cells;
            }
        }
        return result;
    }
    QByteArray exportFile(tablefile::Format format) const {
        return kind == QLatin1String("cities") ? city::exportCities(cities, format)
                                               : officer::exportOfficers(officers, format);
    }
    bool apply(const batch::Preview& preview, QStringList* written, QString* error,
               recordio::WriteFailure* failure = nullptr) {
        if (kind == QLatin1String("cities"))
            return city::applyCityValues(&cities, preview, written, error, failure);
        bool full = false;
        return applyOfficerValues(&officers, preview, written, &full, error, failure);
    }
};

// Reads slot --slot of the game folder into the table of kind. False with the reason on the error stream
// (status 1), or with status 2 for a bad --slot.
bool readSaveTable(Context& context, const QCommandLineParser& parser, const QString& folder,
                   const QString& kind, SaveTable* table, int* status) {
    bool ok = false;
    const int slot = parser.value(kSlotOption).toInt(&ok);
    if (!ok || slot < 1 || slot > gamefolder::kSlotCount) {
        context.err << QStringLiteral("--slot은 1~9의 숫자여야 합니다.\n");
        *status = kUsage;
        return false;
    }
    *status = kFailed;
    NameTables names;
    SlotListCache slotCache;
    const SlotListEntry& entry = slotCache.refresh(folder, slot, names);
    if (entry.state != SlotListEntry::State::Ready) {
        context.err << entry.error << u'\n';
        return false;
    }
    QString error;
    table->kind = kind;
    if (kind == QLatin1String("cities")) {
        if (!names.서브_도시_도시이름할당_루틴(folder, &error) ||
            !table->cities.read(entry.path, names.CityNameTable, &error)) {
            context.err << error << u'\n';
            return false;
        }
    } else if (!table->officers.read(entry.path, names, slot, entry.header.currentYear, &error)) {
        context.err << error << u'\n';
        return false;
    }
    return true;
}

bool knownKind(Context& context, const QString& kind) {
    if (kind == QLatin1String("officers") || kind == QLatin1String("cities")) return true;
    context.err << QStringLiteral("--what은 officers 또는 cities여야 합니다: %1\n").arg(kind);
    return false;
}

// The column a FIELD of the command line names: its key or its header, any letter case; -1 when none.
int columnNamed(const QList<batch::Column>& columns, const QString& name) {
    for (int c = 0; c < columns.size(); ++c)
        if (name.compare(columns[c].key, Qt::CaseInsensitive) == 0 ||
            name.compare(columns[c].header, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

// The preview as text: every change old -> new, every refusal with its line.
void printPreview(Context& context, const SaveTable& table, const batch::Preview& preview) {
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

// Writes a preview's changes, or nothing when any row was refused (a script must not half-apply a file).
int applyPreview(Context& context, SaveTable& table, const batch::Preview& preview, bool dryRun,
                 recordio::WriteFailure* failure = nullptr) {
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
    if (!table.apply(preview, &written, &error, failure)) {
        // A set that another program's save overtook is tried again on the file as it is now (setCommand).
        if (!failure || *failure != recordio::WriteFailure::Changed) context.err << error << u'\n';
        return kFailed;
    }
    context.out << QStringLiteral("저장했습니다: %1 (값 %2개)\n")
                       .arg(written.join(QStringLiteral(", ")))
                       .arg(preview.changes.size());
    return kOk;
}

// Prints rows under columns in the --format of parser, keeping only the rows every --filter FIELD=VALUE
// matches (numbers the same value, texts containing it). Status 2 for a filter naming no column.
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

// officers / cities: the rows of the table, filtered.
int listCommand(Context& context, const QString& kind) {
    QCommandLineParser parser;
    parser.addOption(kSlotOption);
    parser.addOption(kFormatOption);
    parser.addOption(kFilterOption);
    int status = kOk;
    if (!parseCommand(
            context, parser,
            QStringLiteral("domurin8 %1 --slot N: 세이브의 %2 표")
                .arg(kind, kind == QLatin1String("cities") ? QStringLiteral("도시") : QStringLiteral("장수")),
            &status))
        return status;
    QString folder;
    OutputFormat format;
    if (!gameFolder(context, parser, &folder) || !outputFormat(context, parser, &format)) return kFailed;
    SaveTable table;
    if (!readSaveTable(context, parser, folder, kind, &table, &status)) return status;
    return printRows(context, parser, table.columns(), table.rows());
}

// The item table of the scenario; with --slot, the owners that save names. Status 2 for a bad --slot.
bool readItemRows(Context& context, const QCommandLineParser& parser, const QString& folder,
                  QList<QVariantList>* rows, int* status) {
    *status = kFailed;
    std::vector<ItemRecord> table;
    QString error;
    if (!readItemTable(folder, &table, &error)) {
        context.err << error << u'\n';
        return false;
    }
    QList<itemlist::ItemOwner> owners;
    if (parser.isSet(kSlotOption)) {
        bool ok = false;
        const int slot = parser.value(kSlotOption).toInt(&ok);
        if (!ok || slot < 1 || slot > gamefolder::kSlotCount) {
            context.err << QStringLiteral("--slot은 1~9의 숫자여야 합니다.\n");
            *status = kUsage;
            return false;
        }
        NameTables names;
        SlotListCache slotCache;
        const SlotListEntry& entry = slotCache.refresh(folder, slot, names);
        std::vector<qint16> numbers;
        if (entry.state != SlotListEntry::State::Ready) {
            context.err << entry.error << u'\n';
            return false;
        }
        if (!readItemOwners(entry.path, &numbers, &error)) {
            context.err << error << u'\n';
            return false;
        }
        for (const qint16 n : numbers) {
            const bool officer = n >= 0 && n < kOfficerCount;
            owners.append(
                {officer ? int(n) : -1, officer ? names.officerName(n, slot).trimmed() : QString()});
        }
    }
    *rows = itemlist::itemRows(table, owners);
    return true;
}

int itemsCommand(Context& context) {
    QCommandLineParser parser;
    parser.addOption(kSlotOption);
    parser.addOption(kFormatOption);
    parser.addOption(kFilterOption);
    int status = kOk;
    if (!parseCommand(context, parser,
                      QStringLiteral("domurin8 items [--slot N]: 시나리오의 아이템 표 (--slot이면 소유자도)"),
                      &status))
        return status;
    QString folder;
    QList<QVariantList> rows;
    if (!gameFolder(context, parser, &folder)) return kFailed;
    if (!readItemRows(context, parser, folder, &rows, &status)) return status;
    return printRows(context, parser, itemlist::itemColumns(), rows);
}

int customOfficersCommand(Context& context) {
    QCommandLineParser parser;
    parser.addOption(kFormatOption);
    parser.addOption(kFilterOption);
    int status = kOk;
    if (!parseCommand(context, parser, QStringLiteral("domurin8 custom-officers: 신장수 표 (svd_sys.sav)"),
                      &status))
        return status;
    QString folder;
    if (!gameFolder(context, parser, &folder)) return kFailed;
    QList<newofficer::CustomRow> custom;
    QString error;
    if (!newofficer::readCustomRows(folder, &custom, &error)) {
        context.err << error << u'\n';
        return kFailed;
    }
    QList<QVariantList> rows;
    for (const newofficer::CustomRow& row : custom) rows << newofficer::customCells(row);
    return printRows(context, parser, newofficer::customColumns(), rows);
}

// The one FILE, the table --what names (officers unless told) and the game folder of export and import.
bool fileKindAndFolder(Context& context, const QCommandLineParser& parser, bool itemsToo, QString* kind,
                       QString* folder, int* status) {
    *status = kUsage;
    if (parser.positionalArguments().size() != 1) {
        context.err << QStringLiteral("파일 하나를 주세요.\n");
        return false;
    }
    *kind = parser.value(kWhatOption).isEmpty() ? QStringLiteral("officers") : parser.value(kWhatOption);
    if (!(itemsToo && *kind == QLatin1String("items")) && !knownKind(context, *kind)) return false;
    *status = kFailed;
    return gameFolder(context, parser, folder);
}

int exportCommand(Context& context) {
    QCommandLineParser parser;
    parser.addOption(kSlotOption);
    parser.addOption(kWhatOption);
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("쓸 파일 (.json이면 JSON, 아니면 CSV)"));
    int status = kOk;
    if (!parseCommand(context, parser,
                      QStringLiteral("domurin8 export --slot N --what officers|cities|items FILE"), &status))
        return status;
    QString kind, folder;
    if (!fileKindAndFolder(context, parser, true, &kind, &folder, &status)) return status;
    const QString path = parser.positionalArguments().first();
    const tablefile::Format format = path.endsWith(QLatin1String(".json"), Qt::CaseInsensitive)
                                         ? tablefile::Format::Json
                                         : tablefile::Format::Csv;
    QByteArray bytes;
    qsizetype rowCount = 0;
    if (kind == QLatin1String("items")) {
        // The scenario's items; --slot (optional here) adds who holds them in that save.
        QList<QVariantList> rows;
        if (!readItemRows(context, parser, folder, &rows, &status)) return status;
        bytes = batch::exportRows(itemlist::itemColumns(), rows, format);
        rowCount = rows.size();
    } else {
        SaveTable table;
        if (!readSaveTable(context, parser, folder, kind, &table, &status)) return status;
        bytes = table.exportFile(format);
        rowCount = table.rows().size();
    }
    QString error;
    if (!outputfile::writeOutputFile(path, bytes, folder, &error)) {
        context.err << error << u'\n';
        return kFailed;
    }
    context.out << QStringLiteral("%1행을 %2에 썼습니다.\n").arg(rowCount).arg(path);
    return kOk;
}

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
    QString kind, folder;
    if (!fileKindAndFolder(context, parser, false, &kind, &folder, &status)) return status;
    QFile file(parser.positionalArguments().first());
    if (!file.open(QIODevice::ReadOnly)) {
        context.err
            << QStringLiteral("파일을 읽을 수 없습니다: %1 (%2)\n").arg(file.fileName(), file.errorString());
        return kFailed;
    }
    const QByteArray bytes = file.readAll();
    SaveTable table;
    if (!readSaveTable(context, parser, folder, kind, &table, &status)) return status;
    return applyPreview(context, table, batch::previewImportFile(table.entries(), bytes),
                        parser.isSet(kDryRunOption));
}

int setOnce(Context& context, const QCommandLineParser& parser, const QString& folder, const QString& kind,
            const QString& number, recordio::WriteFailure* failure);

int setCommand(Context& context) {
    QCommandLineParser parser;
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
    if (!parseCommand(context, parser,
                      QStringLiteral("domurin8 set --slot N --officer K|--city K FIELD=VALUE ..."), &status))
        return status;
    if (parser.isSet(officerOption) == parser.isSet(cityOption) || parser.positionalArguments().isEmpty()) {
        context.err << QStringLiteral("--officer 또는 --city 하나와 FIELD=VALUE를 주세요.\n");
        return kUsage;
    }
    const QString kind = parser.isSet(cityOption) ? QStringLiteral("cities") : QStringLiteral("officers");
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

int setOnce(Context& context, const QCommandLineParser& parser, const QString& folder, const QString& kind,
            const QString& number, recordio::WriteFailure* failure) {
    int status = kOk;
    SaveTable table;
    if (!readSaveTable(context, parser, folder, kind, &table, &status)) return status;
    // The values become a one-row table, previewed and written exactly as an imported file.
    const QList<batch::Column>& columns = table.columns();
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
    return applyPreview(context, table, batch::previewImport(table.entries(), edit),
                        parser.isSet(kDryRunOption), failure);
}

// picture export|import: one face or item picture, through the graphics panel's editor and converter.
int pictureCommand(Context& context) {
    QCommandLineParser parser;
    const QCommandLineOption faceOption(QStringList{QStringLiteral("face")},
                                        QStringLiteral("큰 얼굴 0~%1").arg(kHighestFace),
                                        QStringLiteral("N"));
    const QCommandLineOption smallFaceOption(QStringList{QStringLiteral("small-face")},
                                             QStringLiteral("작은 얼굴 0~%1").arg(kHighestFace),
                                             QStringLiteral("N"));
    const QCommandLineOption itemOption(
        QStringList{QStringLiteral("item")},
        QStringLiteral("아이템 0~%1 (아이템 표의 번호)").arg(ItemLayout::Count - 1), QStringLiteral("N"));
    const QCommandLineOption previewOption(
        QStringList{QStringLiteral("preview")},
        QStringLiteral("import: 바꾼 그림을 PNG로만 쓰고 그림 파일(G_MAINDY.T8)은 그대로 둠"),
        QStringLiteral("OUT.png"));
    parser.addOption(faceOption);
    parser.addOption(smallFaceOption);
    parser.addOption(itemOption);
    parser.addOption(previewOption);
    parser.addPositionalArgument(QStringLiteral("export|import"), QStringLiteral("그림을 꺼내기 또는 넣기"));
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("export: 쓸 PNG; import: 읽을 BMP, GIF, JPEG 또는 PNG"));
    int status = kOk;
    if (!parseCommand(context, parser,
                      QStringLiteral("domurin8 picture export|import --face N|--small-face N|--item N FILE "
                                     "[--preview OUT.png]"),
                      &status))
        return status;
    const QStringList positional = parser.positionalArguments();
    const QString action = positional.value(0);
    if (positional.size() != 2 || (action != QLatin1String("export") && action != QLatin1String("import"))) {
        context.err << QStringLiteral("export 또는 import와 파일 하나를 주세요.\n");
        return kUsage;
    }
    const int chosen =
        int(parser.isSet(faceOption)) + int(parser.isSet(smallFaceOption)) + int(parser.isSet(itemOption));
    if (chosen != 1) {
        context.err << QStringLiteral("--face, --small-face, --item 중 하나를 주세요.\n");
        return kUsage;
    }
    if (action == QLatin1String("export") && parser.isSet(previewOption)) {
        context.err << QStringLiteral("--preview는 import에만 씁니다.\n");
        return kUsage;
    }
    const int tab = parser.isSet(itemOption)   ? graphics::ItemTab
                    : parser.isSet(faceOption) ? graphics::BigFaceTab
                                               : graphics::SmallFaceTab;
    const QCommandLineOption& numberOption = tab == graphics::ItemTab      ? itemOption
                                             : tab == graphics::BigFaceTab ? faceOption
                                                                           : smallFaceOption;
    const int highest = tab == graphics::ItemTab ? ItemLayout::Count - 1 : kHighestFace;
    bool ok = false;
    const int number = parser.value(numberOption).toInt(&ok);
    if (!ok || number < 0 || number > highest) {
        context.err << QStringLiteral("--%1 값은 0~%2의 숫자여야 합니다: %3\n")
                           .arg(numberOption.names().first())
                           .arg(highest)
                           .arg(parser.value(numberOption));
        return kUsage;
    }
    QString folder;
    if (!gameFolder(context, parser, &folder)) return kFailed;
    // A picture file that is a game file is refused before anything is rendered.
    const QString output = action == QLatin1String("export") ? positional[1] : parser.value(previewOption);
    if (!output.isEmpty() && outputfile::isGameFile(output, folder)) {
        context.err << outputfile::gameFileMessage(output, folder) << u'\n';
        return kFailed;
    }

    // The panel's steps: the entry of the tab is made the one on show and rendered, then an image file is
    // chosen, converted into the preview file and saved.
    QString error;
    PictureConverter pictures(folder);
    graphics::GraphicsEditor editor;
    editor.open(folder, &pictures);
    editor.setTab(tab);
    if (tab == graphics::ItemTab) {
        if (!editor.loadItem(number, &error)) {
            context.err << error << u'\n';
            return kFailed;
        }
    } else {
        editor.setFaceNumber(number);
    }
    if (!editor.render(tab, &error)) {
        context.err << error << u'\n';
        return kFailed;
    }
    // Rendered in memory, then written as every output is: never over a game file, whole or not at all.
    const auto writePng = [&context, &folder](const QImage& image, const QString& path) {
        QByteArray png;
        QBuffer buffer(&png);
        QString error;
        if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
            error = QStringLiteral("그림을 PNG로 바꿀 수 없습니다: %1").arg(path);
        else if (outputfile::writeOutputFile(path, png, folder, &error))
            return true;
        context.err << error << u'\n';
        return false;
    };
    if (action == QLatin1String("export")) {
        if (!writePng(editor.picture(tab), positional[1])) return kFailed;
        context.out << QStringLiteral("%1을(를) 썼습니다.\n").arg(positional[1]);
        return kOk;
    }
    QImage image, work;
    if (!pictureimport::loadImage(positional[1], &image, &error)) {
        context.err << error << u'\n';
        return kFailed;
    }
    editor.chooseFile(tab, image);
    if (!editor.convert(tab, &work, &error)) {
        context.err << error << u'\n';
        return kFailed;
    }
    if (parser.isSet(previewOption)) {
        if (!writePng(editor.picture(tab), parser.value(previewOption))) return kFailed;
        context.out << QStringLiteral("%1을(를) 썼습니다. 그림 파일은 바꾸지 않았습니다.\n")
                           .arg(parser.value(previewOption));
        return kOk;
    }
    // An item is saved with its record as shown, which leaves the record's bytes as they were.
    QStringList written;
    const graphics::ItemEdits edits =
        tab == graphics::ItemTab ? graphics::shownEdits(editor.item()) : graphics::ItemEdits{};
    if (!editor.save(edits, &written, &error)) {
        context.err << error << u'\n';
        return kFailed;
    }
    context.out << QStringLiteral("저장했습니다: %1\n").arg(written.join(QStringLiteral(", ")));
    return kOk;
}

// check: every file the editor reads, one line per finding. Never writes.
int checkCommand(Context& context) {
    QCommandLineParser parser;
    int status = kOk;
    if (!parseCommand(context, parser,
                      QStringLiteral("domurin8 check: 게임 폴더의 파일을 모두 읽고 편집기가 받지 않을 값, "
                                     "짧거나 없는 파일, 읽을 수 없는 이름을 한 줄에 하나씩"),
                      &status))
        return status;
    QString folder;
    if (!gameFolder(context, parser, &folder)) return kFailed;
    const QList<gamecheck::Finding> findings = gamecheck::checkGameFolder(folder);
    for (const gamecheck::Finding& finding : findings)
        context.out << gamecheck::findingText(finding) << u'\n';
    if (findings.isEmpty()) {
        context.out << QStringLiteral("문제가 없습니다.\n");
        return kOk;
    }
    context.err << QStringLiteral("문제 %1개를 찾았습니다.\n").arg(findings.size());
    return kFailed;
}

// The id of a backup on the command line: its run folder and the file's name, "2026-12-14_153012/svd_02.sav".
QString backupId(const backup::BackupEntry& entry) {
    return entry.run + u'/' + entry.fileName;
}

// backups list | backups restore ID: the editor's backups of the game folder, through the calls of its
// backup dialog.
int backupsCommand(Context& context) {
    QCommandLineParser parser;
    parser.addOption(kFormatOption);
    parser.addPositionalArgument(QStringLiteral("list|restore"), QStringLiteral("백업 목록, 또는 되돌리기"));
    parser.addPositionalArgument(QStringLiteral("ID"),
                                 QStringLiteral("restore: list가 보이는 id (RUN/FILE)"));
    int status = kOk;
    if (!parseCommand(context, parser, QStringLiteral("domurin8 backups list | backups restore ID"), &status))
        return status;
    const QStringList positional = parser.positionalArguments();
    const QString action = positional.value(0);
    const bool list = action == QLatin1String("list") && positional.size() == 1;
    if (!list && !(action == QLatin1String("restore") && positional.size() == 2)) {
        context.err << QStringLiteral("backups list 또는 backups restore ID로 쓰세요.\n");
        return kUsage;
    }
    QString folder;
    OutputFormat format;
    if (!gameFolder(context, parser, &folder) || !outputFormat(context, parser, &format)) return kFailed;
    const QList<backup::BackupEntry> entries = backup::listBackups(folder);
    if (list) {
        QList<QVariantList> rows;
        for (const backup::BackupEntry& entry : entries)
            rows << QVariantList{backupId(entry), entry.fileName, backup::describeFile(entry.fileName),
                                 entry.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                 int(entry.size)};  // the largest game file is 64 MB
        context.out << QString::fromUtf8(
            formatRows(format,
                       {QStringLiteral("id"), QStringLiteral("파일"), QStringLiteral("내용"),
                        QStringLiteral("시각"), QStringLiteral("바이트")},
                       {QStringLiteral("id"), QStringLiteral("file"), QStringLiteral("content"),
                        QStringLiteral("time"), QStringLiteral("bytes")},
                       rows));
        return kOk;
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
    context.out << QStringLiteral("%1을(를) %2의 백업으로 되돌렸습니다.\n")
                       .arg(found->fileName, found->time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    return kOk;
}

const QList<Command>& commands() {
    static const QList<Command> list{
        {QStringLiteral("slots"),
         QStringLiteral("세이브 슬롯 아홉 개: 연도, 월, 플레이어 장수, 난이도, 상태"), slotsCommand},
        {QStringLiteral("officers"), QStringLiteral("--slot N: 장수 표 (--format, --filter FIELD=VALUE)"),
         [](Context& c) { return listCommand(c, QStringLiteral("officers")); }},
        {QStringLiteral("cities"), QStringLiteral("--slot N: 도시 표 (--format, --filter FIELD=VALUE)"),
         [](Context& c) { return listCommand(c, QStringLiteral("cities")); }},
        {QStringLiteral("items"), QStringLiteral("[--slot N]: 아이템 표 (--format, --filter FIELD=VALUE)"),
         itemsCommand},
        {QStringLiteral("custom-officers"), QStringLiteral("신장수 표 (--format, --filter FIELD=VALUE)"),
         customOfficersCommand},
        {QStringLiteral("export"),
         QStringLiteral("--slot N --what officers|cities|items FILE: CSV 또는 JSON으로"), exportCommand},
        {QStringLiteral("import"), QStringLiteral("--slot N FILE [--dry-run]: 고친 CSV/JSON을 세이브에"),
         importCommand},
        {QStringLiteral("set"), QStringLiteral("--slot N --officer K|--city K FIELD=VALUE ...: 값 바꾸기"),
         setCommand},
        {QStringLiteral("check"), QStringLiteral("게임 폴더 검사: 문제마다 한 줄 (파일, 항목, 이유)"),
         checkCommand},
        {QStringLiteral("backups"), QStringLiteral("list | restore ID: 편집기가 만든 백업 보기, 되돌리기"),
         backupsCommand},
        {QStringLiteral("picture"),
         QStringLiteral("export|import --face N|--small-face N|--item N FILE: 얼굴·아이템 그림"),
         pictureCommand},
    };
    return list;
}

QString mainHelp() {
    QString text = QStringLiteral(
        "사용법: domurin8 [--game DIR] COMMAND [OPTIONS]\n"
        "도뮤린8의 세이브와 시나리오를 명령줄에서 읽고 고칩니다 (편집기와 같은 규칙, 같은 백업).\n\n"
        "명령:\n");
    for (const Command& command : commands())
        text += QStringLiteral("  %1%2\n").arg(command.name, -18).arg(command.summary);
    text += QStringLiteral(
        "\n공통 옵션:\n"
        "  --game DIR        게임 폴더 (없으면 편집기의 설정 파일이 가리키는 폴더)\n"
        "  -h, --help        도움말; COMMAND --help는 그 명령의 도움말\n"
        "  --version         판 번호\n\n"
        "종료 상태: 0 성공, 1 거부되었거나 실패, 2 잘못된 사용\n");
    return text;
}

}  // namespace

int run(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    QStringList rest = arguments.mid(1);
    // Options before the command: --help, --version and --game (handed on to the command).
    QStringList global;
    while (!rest.isEmpty() && rest.first().startsWith(u'-')) {
        const QString option = rest.takeFirst();
        if (option == QLatin1String("-h") || option == QLatin1String("--help")) {
            out << mainHelp();
            return kOk;
        }
        if (option == QLatin1String("--version")) {
            out << QStringLiteral("domurin8 %1\n").arg(QStringLiteral(DOMURIN_VERSION));
            return kOk;
        }
        if (option == QLatin1String("--game") && !rest.isEmpty()) {
            global << option << rest.takeFirst();
        } else if (option.startsWith(QLatin1String("--game="))) {
            global << option;
        } else {
            err << QStringLiteral("알 수 없는 옵션입니다: %1\n\n").arg(option) << mainHelp();
            return kUsage;
        }
    }
    if (rest.isEmpty()) {
        err << mainHelp();
        return kUsage;
    }
    const QString name = rest.takeFirst();
    for (const Command& command : commands()) {
        if (command.name != name) continue;
        Context context{QStringList{QStringLiteral("domurin8 ") + name} + global + rest, out, err};
        return command.run(context);
    }
    err << QStringLiteral("알 수 없는 명령입니다: %1\n\n").arg(name) << mainHelp();
    return kUsage;
}

}  // namespace cli
