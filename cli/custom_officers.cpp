// custom-officers: the custom officers of the system save, as the new-officer dialog loads them.
#include "cli/cli.h"
#include "cli/commands.h"
#include "newofficer/custom_table.h"

using namespace gamefiles;

namespace cli {

// Reads the custom officers of the game folder and prints them as rows, with the columns and cells
// that newofficer defines.
int customOfficersCommand(Context& context) {
    CommandParser parser;
    parser.addOption(kFormatOption, kFormatValues);
    parser.addOption(kFilterOption);
    int status = kOk;
    if (!parseCommand(context, parser, QStringLiteral("domurin8 custom-officers [옵션]"),
                      QStringLiteral("시스템 세이브(svd_sys.sav)의 신장수 표를 보입니다."), &status))
        return status;
    QString folder;
    // The folder comes first because readCustomRows reads from it; either failure ends with
    // kFailed and no rows printed.
    if (!gameFolder(context, parser, &folder)) return kFailed;
    QList<newofficer::CustomRow> custom;
    QString error;
    if (!newofficer::readCustomRows(folder, &custom, &error)) {
        context.err << error << u'\n';
        return kFailed;
    }
    QList<QVariantList> rows;
    for (const newofficer::CustomRow& row : custom) rows << newofficer::customCells(row);
    // customCells and customColumns must keep the same order, since printRows matches a filter's
    // column to a cell by index.
    return printRows(context, parser, newofficer::customColumns(), rows);
}

}  // namespace cli
