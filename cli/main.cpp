// domurin8: the editor's work on the command line. Results go to standard output, errors to standard error.
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#include "cli/cli.h"
#include "cli/console.h"

int main(int argc, char* argv[]) {
    // First in, last out: every byte, the streams' last flush included, goes out through the prepared
    // streams.
    const cli::StandardStreams streams;
    QCoreApplication app(argc, argv);
    // The editor's name: the same settings file (the game folder) and the same backups folder.
    QCoreApplication::setApplicationName(QStringLiteral("domurin8-editor"));
    // QTextStream writes UTF-8 on every system. The arguments come from QCoreApplication, not argv: on
    // Windows it reads the wide command line, so Korean folder names, filters and file names arrive whole.
    QTextStream out(stdout), err(stderr);
    const int status = cli::run(QCoreApplication::arguments(), out, err);
    out.flush();
    err.flush();
    return status;
}
