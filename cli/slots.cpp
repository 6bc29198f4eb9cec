// slots: the nine save slots as the editor's slot list reads them.
#include "cli/cli.h"
#include "cli/commands.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/name_tables.h"
#include "gamefiles/slot_list.h"

using namespace gamefiles;

namespace cli {

// Prints one row for each save slot from 1 to kSlotCount and returns an exit status. Options are
// parsed first and the game folder is resolved next; either step can end the command before a slot
// is read. A missing or damaged slot still gets its row and does not fail the command, so once the
// loop starts only a failed write gives kFailed.
int slotsCommand(Context& context) {
    CommandParser parser;
    parser.addOption(kFormatOption, kFormatValues);
    int status = kOk;
    if (!parseCommand(context, parser, QStringLiteral("domurin8 slots [--format table|csv|json]"),
                      QStringLiteral("아홉 세이브 슬롯의 연도, 월, 플레이어 장수, 난이도, 상태를 보입니다."),
                      &status))
        return status;
    QString folder;
    if (!gameFolder(context, parser, &folder)) return kFailed;

    // Both live outside the loop: refresh takes names for each slot, and the officer lookup
    // further down reads the same object with the same n.
    NameTables names;
    SlotListCache slotCache;
    QList<QVariantList> rows;
    for (int n = 1; n <= gamefolder::kSlotCount; ++n) {
        const SlotListEntry& entry = slotCache.refresh(folder, n, names);
        if (entry.state != SlotListEntry::State::Ready) {
            const QString state = entry.state == SlotListEntry::State::Missing ? QStringLiteral("없음")
                                                                               : QStringLiteral("손상됨");
            // Nine cells, as in a ready row: the number, six blanks, the state and the reason. The
            // table layout pairs cells with headers by position, so a new column needs a cell in
            // both kinds of row.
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
    // The two header lists run in parallel, Korean titles for table and CSV and fixed English keys
    // for JSON, so keep their order the same.
    const bool written = writeStandardOutput(
        context,
        formatRows(
            outputFormat(parser),
            {QStringLiteral("슬롯"), QStringLiteral("연도"), QStringLiteral("월"),
             QStringLiteral("플레이어 장수"), QStringLiteral("난이도"), QStringLiteral("시나리오"),
             QStringLiteral("파일 시각"), QStringLiteral("상태"), QStringLiteral("사유")},
            {QStringLiteral("slot"), QStringLiteral("year"), QStringLiteral("month"),
             QStringLiteral("player_officer"), QStringLiteral("difficulty"), QStringLiteral("scenario"),
             QStringLiteral("file_time"), QStringLiteral("state"), QStringLiteral("reason")},
            rows));
    return written ? kOk : kFailed;
}

}  // namespace cli
