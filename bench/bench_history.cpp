// The save history: the window opened and filled with 1000 saves listed, the difference of two save slots,
// and a save with its journal entry (which now keeps the written bytes for the history).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/history_window.h"
#include "gamefiles/backup.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/journal.h"
#include "gamefiles/record_io.h"
#include "gamefiles/sections.h"
#include "history/file_changes.h"
#include "tools/demo_folder.h"

using namespace gamefiles;

namespace {

struct Folder {
    QTemporaryDir game, backups;
    QString slot;
    Folder() {
        demo::Options options;
        options.saveSlots = {1, 2};
        options.pictures = false;
        demo::writeDemoFolder(game.path(), options);
        backup::resetSession(backups.path());
        slot = gamefolder::filePath(game.path(), gamefolder::slotFileName(1));
    }
    // One officer's ability saved, as a panel save patches its three records.
    void save(int n, int value) {
        const journal::SaveLabel label(QStringLiteral("장수 %1").arg(n));
        const qint64 at = SlotLayout::OfficerOffset + SlotLayout::OfficerSize * n;
        QFile file(slot);
        file.open(QIODevice::ReadOnly);
        file.seek(at);
        QByteArray record = file.read(SlotLayout::OfficerSize);
        file.close();
        record[2] = char(value);
        recordio::writeRecords(slot, {recordio::Patch(at, record)}, nullptr);
    }
};

Folder& folder() {
    static Folder f;
    return f;
}

void BM_HistoryWindow1000Saves(benchmark::State& state) {
    Folder& f = folder();
    static bool filled = false;
    for (int i = 0; !filled && i < 1000; ++i) f.save(i % 800, 10 + i % 90);
    filled = true;
    for (auto _ : state) {
        // Opened as the main window opens it: shown, and its visible rows drawn.
        app::HistoryWindow window(f.game.path(), {});
        window.show();
        benchmark::DoNotOptimize(window.grab().width());
    }
}
BENCHMARK(BM_HistoryWindow1000Saves)->Unit(benchmark::kMillisecond);

void BM_DiffTwoSlots(benchmark::State& state) {
    Folder& f = folder();
    QFile a(f.slot), b(gamefolder::filePath(f.game.path(), gamefolder::slotFileName(2)));
    for (auto _ : state) {
        a.open(QIODevice::ReadOnly);
        b.open(QIODevice::ReadOnly);
        const auto changes = history::compareFiles(QStringLiteral("svd_00.sav"), a.readAll(), b.readAll());
        a.close();
        b.close();
        benchmark::DoNotOptimize(changes.size());
    }
}
BENCHMARK(BM_DiffTwoSlots)->Unit(benchmark::kMillisecond);

void BM_SaveWithJournal(benchmark::State& state) {
    Folder& f = folder();
    int value = 0;
    for (auto _ : state) f.save(5, ++value % 100);
}
BENCHMARK(BM_SaveWithJournal)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
