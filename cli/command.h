#pragma once
// What the commands of domurin8 share: the context a command runs in, the options several commands take,
// the parsing of a command's arguments, the game folder, the save slot and the output of rows.

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QVariantList>
#include <utility>

#include "cli/text_table.h"
#include "gamefiles/batch_edit.h"
#include "gamefiles/name_tables.h"
#include "gamefiles/slot_list.h"
#include "gamefiles/table_file.h"

namespace cli {

// What every command gets: its own arguments (the command's name first) and the streams. Standard output
// holds only data (tables, files, preview lines); messages, confirmations among them, go to the error stream.
struct Context {
    QStringList arguments;
    QTextStream& out;
    QTextStream& err;
    QIODevice* in = nullptr;    // standard input ("-" of import); null: the process's own
    bool outputFailed = false;  // a write to out failed and was said
};

// A command's options and arguments as QCommandLineParser takes them, kept so that the command's help is
// written in the program's own words. Its addOption and addPositionalArgument stand in for the parser's.
class CommandParser : public QCommandLineParser {
public:
    // values: the only values the option takes (a usage error otherwise); empty for any.
    void addOption(const QCommandLineOption& option, const QStringList& values = {});
    void addPositionalArgument(const QString& name, const QString& description);

    // "사용법: USAGE", the description, then every option and argument with its description.
    QString help(const QString& usage, const QString& description) const;
    // An option with the values it takes.
    using Option = std::pair<QCommandLineOption, QStringList>;
    // The option given a value it does not take; null when none.
    const Option* badValue() const;

private:
    QList<Option> m_options;
    QList<std::pair<QString, QString>> m_arguments;
};

extern const QCommandLineOption kGameOption;    // --game DIR (every command)
extern const QCommandLineOption kFormatOption;  // --format table|csv|json
extern const QStringList kFormatValues;
extern const QCommandLineOption kFileFormatOption;  // --format csv|json of a file (export)
extern const QStringList kFileFormatValues;
extern const QCommandLineOption kSlotOption;    // --slot N
extern const QCommandLineOption kFilterOption;  // --filter FIELD=VALUE, any number of them
extern const QCommandLineOption kWhatOption;    // --what officers|cities|items
extern const QCommandLineOption kDryRunOption;  // --dry-run

// The name a file argument gives standard input or standard output.
inline const QString kStandardStream = QStringLiteral("-");

// A command's parser: its options, --help and --game. True to go on; false with *status the exit status
// when the command ends here: 0 when its help was printed, 2 when its arguments are wrong (an unknown
// option, a missing value, a value an option does not take), the reason on the error stream.
bool parseCommand(Context& context, CommandParser& parser, const QString& usage, const QString& description,
                  int* status);

// The game folder: --game, else the one the editor's settings file names. False, with the reason on the
// error stream, when there is none or it is not a folder. A save left half done is put back first.
bool gameFolder(Context& context, const QCommandLineParser& parser, QString* folder);

// The --format of parser (already checked by parseCommand).
OutputFormat outputFormat(const QCommandLineParser& parser);
// The format of a file to write: --format csv|json, else JSON for a name ending in .json, CSV otherwise
// (also for "-").
gamefiles::tablefile::Format fileFormat(const QCommandLineParser& parser, const QString& path);

// Flushes standard output. False when anything written to it did not get there, said once on the error
// stream.
bool outputWritten(Context& context);
// Writes bytes to standard output and flushes it. False, with the reason on the error stream, when the
// output does not take them all (a full disk, a closed pipe).
bool writeStandardOutput(Context& context, const QByteArray& bytes);
// Writes a file the player names as every output is written (never over a game file of folder, whole or
// not at all), or to standard output for "-". False with the reason on the error stream.
bool writeOutput(Context& context, const QString& path, const QByteArray& bytes, const QString& folder);
// Reads a file the player names, or standard input for "-". False with the reason on the error stream.
bool readInput(Context& context, const QString& path, QByteArray* bytes);
// How a confirmation names a file: "표준 출력" for "-".
QString outputName(const QString& path);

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
