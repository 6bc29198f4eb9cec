// The backup a save makes: the first save of the picture store in a run copies all of its 64 MB before the
// picture is written, later saves in the same run only write. The store is filled with bytes throughout
// (not sparse), as the game's own store is, and the backups go to a temporary folder.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "gamefiles/backup.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/progress.h"
#include "gamefiles/record_io.h"
#include "gamefiles/sections.h"
#include "widgets/progress_dialog.h"
#include "widgets/unhinted_text.h"

using namespace gamefiles;

namespace {

struct Folders {
    QTemporaryDir game;
    QTemporaryDir data;
    QString store;
    QString backups;
    bool ok = false;

    Folders() {
        store = QDir(game.path()).filePath(gamefolder::kPictures);
        backups = QDir(data.path()).filePath(QStringLiteral("backups"));
        QByteArray bytes(PictureLayout::StoreMinimumSize, '\0');
        QRandomGenerator random(42);
        random.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
        QFile file(store);
        ok = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }
};

Folders& folders() {
    static Folders f;
    return f;
}

QByteArray face(int n) {
    return QByteArray(PictureLayout::SmallFaceSize, char(n));
}

qint64 faceOffset(int n) {
    return PictureLayout::SmallFaceOffset + PictureLayout::SmallFaceSize * n;
}

// A new run each time: the save copies the whole store, compares the copy, then writes one small face.
void BM_FirstPictureSaveOfRun(benchmark::State& state) {
    Folders& f = folders();
    if (!f.ok) {
        state.SkipWithError("no store");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QDir(f.backups).removeRecursively();
        backup::resetSession(f.backups);
        state.ResumeTiming();
        QString error;
        if (!recordio::writeRecord(f.store, faceOffset(n % 846), face(n), &error)) {
            state.SkipWithError(qPrintable(error));
            break;
        }
        ++n;
    }
    state.SetBytesProcessed(state.iterations() * PictureLayout::StoreMinimumSize);
}
BENCHMARK(BM_FirstPictureSaveOfRun)->Unit(benchmark::kMillisecond)->UseRealTime();

// The run already holds its copy: a save writes, reads back and compares one small face.
void BM_LaterPictureSave(benchmark::State& state) {
    Folders& f = folders();
    QString error;
    backup::resetSession(f.backups);
    if (!f.ok || !recordio::writeRecord(f.store, faceOffset(0), face(0), &error)) {
        state.SkipWithError("first save failed");
        return;
    }
    int n = 1;
    for (auto _ : state) {
        if (!recordio::writeRecord(f.store, faceOffset(n % 846), face(n), &error)) {
            state.SkipWithError(qPrintable(error));
            break;
        }
        ++n;
    }
}
BENCHMARK(BM_LaterPictureSave)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same small write to the preview picture, which has no backup at all: what a save costs without the
// gate.
void BM_WriteWithoutBackup(benchmark::State& state) {
    Folders& f = folders();
    const QString preview = QDir(f.game.path()).filePath(gamefolder::kPreview);
    QFile file(preview);
    if (!f.ok || !file.open(QIODevice::WriteOnly) || !file.resize(1078 + PictureLayout::SmallFaceSize)) {
        state.SkipWithError("no preview");
        return;
    }
    file.close();
    QString error;
    int n = 0;
    for (auto _ : state) {
        if (!recordio::writeRecord(preview, 1078, face(n++), &error)) {
            state.SkipWithError(qPrintable(error));
            break;
        }
    }
}
BENCHMARK(BM_WriteWithoutBackup)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Undoing a save of the store: the restore keeps the saved store in a new run, then writes the 64 MB copy
// back, reads it back and compares it.
void BM_RestorePictureStore(benchmark::State& state) {
    Folders& f = folders();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QDir(f.backups).removeRecursively();
        backup::resetSession(f.backups);
        QString error;
        const bool saved = f.ok && recordio::writeRecord(f.store, faceOffset(n % 846), face(n), &error);
        const QList<backup::BackupEntry> entries = backup::listBackups(f.game.path());
        state.ResumeTiming();
        if (!saved || entries.size() != 1 || !backup::restoreBackup(f.game.path(), entries[0], &error)) {
            state.SkipWithError(qPrintable(error));
            break;
        }
        ++n;
    }
}
BENCHMARK(BM_RestorePictureStore)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same restore as the backup dialog runs it, on its own thread under the progress dialog, while a
// timer of the window's thread ticks every 2 ms: the counter "stall_ms" is the longest the window's events
// waited, the time a player would see the window frozen.
void BM_RestorePictureStoreWindowStall(benchmark::State& state) {
    Folders& f = folders();
    QWidget window;
    window.show();
    double longest = 0;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QDir(f.backups).removeRecursively();
        backup::resetSession(f.backups);
        QString error;
        const bool saved = f.ok && recordio::writeRecord(f.store, faceOffset(n % 846), face(n), &error);
        const QList<backup::BackupEntry> entries = backup::listBackups(f.game.path());
        if (!saved || entries.size() != 1) {
            state.SkipWithError("no backup");
            break;
        }
        QElapsedTimer sinceTick;
        qint64 gap = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            gap = std::max(gap, sinceTick.nsecsElapsed());
            sinceTick.start();
        });
        state.ResumeTiming();
        tick.start(2);
        sinceTick.start();
        progress::Progress progress;
        const bool restored = widgets::runWithProgress(
            &window, QStringLiteral("백업 되돌리기"), progress,
            [&] { return backup::restoreBackup(f.game.path(), entries[0], &error); });
        tick.stop();
        if (!restored) {
            state.SkipWithError(qPrintable(error));
            break;
        }
        longest = std::max(longest, gap / 1e6);
        ++n;
    }
    state.counters["stall_ms"] = longest;
}
BENCHMARK(BM_RestorePictureStoreWindowStall)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);  // the progress dialog of the restore
    widgets::useUnhintedText();    // as the editor draws its text
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
