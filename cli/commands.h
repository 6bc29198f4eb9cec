#pragma once
// The commands of domurin8, one file each: a command is a function of its context (arguments and streams)
// that returns the exit status.

#include <QCommandLineParser>
#include <QJsonArray>
#include <QList>
#include <QString>
#include <QVariantList>

#include "cli/command.h"
#include "gamefiles/backup.h"
#include "history/file_changes.h"

namespace cli {

int slotsCommand(Context& context);           // slots.cpp
int officersCommand(Context& context);        // officers.cpp
int citiesCommand(Context& context);          // cities.cpp
int itemsCommand(Context& context);           // items.cpp
int customOfficersCommand(Context& context);  // custom_officers.cpp
int exportCommand(Context& context);          // export.cpp
int importCommand(Context& context);          // import.cpp
int setCommand(Context& context);             // set.cpp
int pictureCommand(Context& context);         // picture.cpp
int checkCommand(Context& context);           // check.cpp
int backupsCommand(Context& context);         // backups.cpp
int historyCommand(Context& context);         // history.cpp
int undoCommand(Context& context);            // undo.cpp
int diffCommand(Context& context);            // diff.cpp

// The id of a backup on the command line, "2026-12-14_153012/svd_02.sav" (backups.cpp).
QString backupId(const gamefiles::backup::BackupEntry& entry);
// The changes of records as JSON: record, fields (field, before, after), bytes (offset, hex), picture
// (history.cpp).
QJsonArray recordsJson(const QList<history::RecordChange>& records);

// The item table of the scenario; with --slot, the owners that save names (items, export --what items).
// False with *status 2 for a bad --slot, 1 (the reason on the error stream) when a file cannot be read.
bool readItemRows(Context& context, const QCommandLineParser& parser, const QString& folder,
                  QList<QVariantList>* rows, int* status);

}  // namespace cli
