#pragma once
// The command line run inside the test program as a script runs it, on a game folder: its standard output
// and standard error kept as text.

#include <QString>
#include <QStringList>
#include <QTextStream>

#include "cli/cli.h"

namespace testutil {

inline int runCli(const QString& gameFolder, const QStringList& arguments, QString* out, QString* err) {
    out->clear();
    err->clear();
    QTextStream outStream(out), errStream(err);
    const int status =
        cli::run(QStringList{QStringLiteral("domurin8"), QStringLiteral("--game"), gameFolder} + arguments,
                 outStream, errStream);
    outStream.flush();
    errStream.flush();
    return status;
}

}  // namespace testutil
