// domurin8-demo-folder DIR: writes a complete demo game folder into DIR (created when needed).
// It never overwrites a real game folder: a DIR that already holds the game executable is refused unless
// --force is given.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

#include "gamefiles/game_folder.h"
#include "tools/demo_folder.h"

using namespace gamefiles;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout), err(stderr);
    QStringList args = app.arguments().mid(1);
    // removeAll() takes out --force wherever it stands, so it may come before or after DIR, and
    // exactly one argument must then be left. A leftover that starts with a dash counts as an
    // unknown option; a folder really named -x has to be given as ./-x.
    const bool force = args.removeAll(QStringLiteral("--force")) > 0;
    if (args.size() != 1 || args.first().startsWith(QLatin1Char('-'))) {
        err << "usage: domurin8-demo-folder [--force] DIR\n"
               "Writes a demo game folder (save slots, scenario, system save, palettes, pictures) into DIR.\n"
               "A DIR that already holds Tol8.exe is left alone unless --force is given.\n";
        // Exit codes: 2 for a wrong command line, 1 for a refused folder or a failed write, 0 on
        // success.
        return 2;
    }
    const QString dir = QDir(args.first()).absolutePath();
    if (gamefolder::isGameFolder(dir) && !force) {
        err << "domurin8-demo-folder: " << QDir::toNativeSeparators(dir)
            << " already holds Tol8.exe and looks like a game folder; nothing was written.\n"
               "Use --force to overwrite it with the demo folder.\n";
        return 1;
    }

    QElapsedTimer timer;
    timer.start();
    const demo::Options options;
    QString error;
    if (!demo::writeDemoFolder(dir, options, &error)) {
        err << "domurin8-demo-folder: " << error << "\n";
        return 1;
    }
    out << "Demo game folder " << QDir::toNativeSeparators(dir) << ":\n";
    // The sizes are read back from disk, so the list shows what is really there. Names are padded
    // to 12 characters and sizes to 9, which keeps the columns aligned.
    for (const QString& name : demo::demoFileNames(options)) {
        out << QStringLiteral("  %1 %2 bytes\n")
                   .arg(name, -12)
                   .arg(QFileInfo(gamefolder::filePath(dir, name)).size(), 9);
    }
    out << QStringLiteral("Written in %1 s.\n").arg(timer.elapsed() / 1000.0, 0, 'f', 1);
    return 0;
}
