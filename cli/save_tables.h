#pragma once
// The tables of a save slot that the command line lists, exports, imports and sets (officers, cities): each
// kind read into the one interface they share, and the preview and write of changes to any of them.

#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <memory>

#include "cli/command.h"
#include "gamefiles/batch_edit.h"
#include "gamefiles/editable_table.h"
#include "gamefiles/record_io.h"

namespace cli {

struct SaveTableKind {
    QString what;        // "officers": the command and the --what value
    QString noun;        // "장수": the table's name in the command's help
    int nameColumn = 1;  // the column that names an entry in the preview lines, after its number
    // The table of a slot whose name tables hold the city names too; null with the reason in *error.
    std::unique_ptr<gamefiles::batch::EditableTable> (*read)(const SaveSlot& slot, QString* error);
};

const SaveTableKind& officerTableKind();  // officers.cpp
const SaveTableKind& cityTableKind();     // cities.cpp

// The kind --what names; null, with the reason on the error stream, for any other.
const SaveTableKind* knownKind(Context& context, const QString& what);

// Reads the table of kind from slot --slot of folder, its names and places through the same name tables as
// the editor's: the slot's column and the scenario's city names. Null with *status 2 for a bad --slot, with
// *status 1 (the reason on the error stream) when the slot or its names cannot be read.
std::unique_ptr<gamefiles::batch::EditableTable> readSaveTable(Context& context,
                                                               const QCommandLineParser& parser,
                                                               const QString& folder,
                                                               const SaveTableKind& kind, int* status);

// officers / cities: the rows of the table, filtered.
int listSaveTable(Context& context, const SaveTableKind& kind);

// The one FILE, the table --what names (officers unless told; *kind null for items, when itemsToo) and the
// game folder of export and import. False with *status the exit status.
bool fileKindAndFolder(Context& context, const QCommandLineParser& parser, bool itemsToo,
                       const SaveTableKind** kind, QString* folder, int* status);

// Writes a preview's changes, or nothing when any row was refused (a script must not half-apply a file):
// every change (standard output) and refusal (error stream) printed first, named as the table windows
// name them; nothing either when standard output did not take the changes. failure (may be null) as
// EditableTable::write; a write that another program's save overtook (WriteFailure::Changed) is left unsaid
// for the caller to try again.
int applyPreview(Context& context, gamefiles::batch::EditableTable& table, const SaveTableKind& kind,
                 const gamefiles::batch::Preview& preview, bool dryRun,
                 gamefiles::recordio::WriteFailure* failure = nullptr);

}  // namespace cli
