// domurin8: the editor's work on the command line. Results go to standard output, errors to standard error.
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#include "cli/cli.h"

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    // The editor's name: the same settings file (the game folder) and the same backups folder.
    QCoreApplication::setApplicationName(QStringLiteral("domurin8-editor"));
    QTextStream out(stdout), err(stderr);
    const int status = cli::run(QCoreApplication::arguments(), out, err);
    out.flush();
    err.flush();
    return status;
}
