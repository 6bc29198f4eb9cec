// officers --slot N: the officer table of a save, as the editor's 장수 일람 reads and shows it.
#include "cli/commands.h"
#include "cli/save_tables.h"
#include "officer/officer_table.h"

using namespace gamefiles;

namespace cli {

namespace {

std::unique_ptr<batch::EditableTable> readOfficers(const SaveSlot& slot, QString* error) {
    auto table = std::make_unique<officer::OfficerTable>();
    if (!table->read(slot.entry.path, slot.names, slot.number, slot.entry.header.currentYear, error))
        return nullptr;
    return table;
}

}  // namespace

const SaveTableKind& officerTableKind() {
    static const SaveTableKind kind{QStringLiteral("officers"), QStringLiteral("장수"),
                                    officer::OfficerColumn::Name, readOfficers};
    return kind;
}

int officersCommand(Context& context) {
    return listSaveTable(context, officerTableKind());
}

}  // namespace cli
