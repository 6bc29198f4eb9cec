// items [--slot N]: the item table of the scenario, and with a save who holds each item.
#include "cli/cli.h"
#include "cli/commands.h"
#include "gamefiles/game_tables.h"
#include "gamefiles/item_list.h"
#include "gamefiles/item_table.h"
#include "officer/item_owners.h"

using namespace gamefiles;
using namespace officer;

namespace cli {

// Shared by the items command and the item export. *status is set to failure at the start and not
// reset on success, so callers may use it only when this returns false.
bool readItemRows(Context& context, const QCommandLineParser& parser, const QString& folder,
                  QList<QVariantList>* rows, int* status) {
    *status = kFailed;
    std::vector<ItemRecord> table;
    QString error;
    if (!readItemTable(folder, &table, &error)) {
        context.err << error << u'\n';
        return false;
    }
    // Stays empty without --slot; itemRows then gets the item table with no owners.
    QList<itemlist::ItemOwner> owners;
    if (parser.isSet(kSlotOption)) {
        SaveSlot slot;
        // readSaveSlot is handed the caller's status, so its own exit code can replace the kFailed
        // set above.
        if (!readSaveSlot(context, parser, folder, &slot, status)) return false;
        std::vector<qint16> numbers;
        if (!readItemOwners(slot.entry.path, &numbers, &error)) {
            context.err << error << u'\n';
            return false;
        }
        for (const qint16 n : numbers) {
            // The range is tested before the name lookup, so officerName is asked only for 0 to
            // kOfficerCount - 1. Any other number, -1 for example, still adds an entry, {-1, ""},
            // which keeps owners in step with numbers.
            const bool officer = n >= 0 && n < kOfficerCount;
            owners.append({officer ? int(n) : -1,
                           officer ? slot.names.officerName(n, slot.number).trimmed() : QString()});
        }
    }
    *rows = itemlist::itemRows(table, owners);
    return true;
}

int itemsCommand(Context& context) {
    CommandParser parser;
    parser.addOption(kSlotOption);
    parser.addOption(kFormatOption, kFormatValues);
    parser.addOption(kFilterOption);
    int status = kOk;
    if (!parseCommand(
            context, parser, QStringLiteral("domurin8 items [--slot N] [옵션]"),
            QStringLiteral("시나리오의 아이템 표를 보입니다. --slot이면 그 세이브의 소유자도 보입니다."),
            &status))
        return status;
    QString folder;
    QList<QVariantList> rows;
    if (!gameFolder(context, parser, &folder)) return kFailed;
    // On success status is of no use here; the exit code comes from printRows.
    if (!readItemRows(context, parser, folder, &rows, &status)) return status;
    return printRows(context, parser, itemlist::itemColumns(), rows);
}

}  // namespace cli
