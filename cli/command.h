#pragma once
// What the commands of domurin8 share: the context a command runs in, the options several commands take,
// the parsing of a command's arguments, the game folder, the save slot and the output of rows.

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QVariantList>

#include "cli/text_table.h"
#include "gamefiles/batch_edit.h"
#include "gamefiles/name_tables.h"
#include "gamefiles/slot_list.h"

namespace cli {

// What every command gets: its own arguments (the command's name first) and the streams.
struct Context {
    QStringList arguments;
    QTextStream& out;
    QTextStream& err;
};

extern const QCommandLineOption kGameOption;    // --game DIR (every command)
extern const QCommandLineOption kFormatOption;  // --format table|csv|json
extern const QCommandLineOption kSlotOption;    // --slot N
extern const QCommandLineOption kFilterOption;  // --filter FIELD=VALUE, any number of them
extern const QCommandLineOption kWhatOption;    // --what officers|cities|items
extern const QCommandLineOption kDryRunOption;  // --dry-run

// A command's parser: its options, --help and --game. True to go on; false with *status the exit status
// when the command ends here (its help was printed, or its arguments are wrong).
bool parseCommand(Context& context, QCommandLineParser& parser, const QString& synopsis, int* status);

// The game folder: --game, else the one the editor's settings file names. False, with the reason on the
// error stream, when there is none or it is not a folder. A save left half done is put back first.
bool gameFolder(Context& context, const QCommandLineParser& parser, QString* folder);

// The --format of parser; false, with the reason on the error stream, for an unknown one.
bool outputFormat(Context& context, const QCommandLineParser& parser, OutputFormat* format);

// A save slot as the slot list reads it: its file, its header and its column of the name tables.
struct SaveSlot {
    int number = 0;  // 1..9
    gamefiles::SlotListEntry entry;
    gamefiles::NameTables names;  // column `number` filled from the slot
};

// Reads the slot --slot names in folder. False with *status 2 (the reason on the error stream) for a --slot
// that is no slot number, with *status 1 for a slot that cannot be opened.
bool readSaveSlot(Context& context, const QCommandLineParser& parser, const QString& folder, SaveSlot* slot,
                  int* status);

// The column a FIELD of the command line names: its key or its header, any letter case; -1 when none.
int columnNamed(const QList<gamefiles::batch::Column>& columns, const QString& name);

// Prints rows under columns in the --format of parser, keeping only the rows every --filter FIELD=VALUE
// matches (numbers the same value, texts containing it). Status 2 for a filter naming no column.
int printRows(Context& context, const QCommandLineParser& parser,
              const QList<gamefiles::batch::Column>& columns, const QList<QVariantList>& rows);

}  // namespace cli
