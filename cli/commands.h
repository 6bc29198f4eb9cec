#pragma once
// The commands of domurin8, one file each: a command is a function of its context (arguments and streams)
// that returns the exit status.

#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QVariantList>

#include "cli/command.h"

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

// The item table of the scenario; with --slot, the owners that save names (items, export --what items).
// False with *status 2 for a bad --slot, 1 (the reason on the error stream) when a file cannot be read.
bool readItemRows(Context& context, const QCommandLineParser& parser, const QString& folder,
                  QList<QVariantList>* rows, int* status);

}  // namespace cli
