// cities --slot N: the city table of a save, as the editor's 도시 일람 reads and shows it.
#include "city/city_table.h"
#include "cli/commands.h"
#include "cli/save_tables.h"

using namespace gamefiles;

namespace cli {

namespace {

std::unique_ptr<batch::EditableTable> readCities(const SaveSlot& slot, QString* error) {
    auto table = std::make_unique<city::CityTable>();
    if (!table->read(slot.entry.path, slot.names, slot.number, error)) return nullptr;
    return table;
}

}  // namespace

const SaveTableKind& cityTableKind() {
    static const SaveTableKind kind{QStringLiteral("cities"), QStringLiteral("도시"), city::CityColumn::Name,
                                    readCities};
    return kind;
}

int citiesCommand(Context& context) {
    return listSaveTable(context, cityTableKind());
}

}  // namespace cli
