// The save history: the window opened and filled with 1000 saves listed, the difference of two save slots,
// and a save with its journal entry (which now keeps the written bytes for the history).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "app/history_window.h"
#include "gamefiles/backup.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/journal.h"
#include "gamefiles/record_io.h"
#include "gamefiles/sections.h"
#include "history/file_changes.h"
#include "tools/demo_folder.h"
#include "widgets/unhinted_text.h"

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

// A save of n officer records (1: a set or a batch of one; 800: an import of every officer), with the
// written bytes kept in its entry for the history (kept = 1) or only their hash, as entries were before the
// history (kept = 0): the difference is what recording the history adds to a save.
// Each in a game folder of its own: a journal folder that earlier runs filled makes the listing at every
// 16th save dearer, which would weigh on the later of two variants.
void BM_SaveWithJournal(benchmark::State& state) {
    Folder f;
    const int records = int(state.range(0));
    journal::setKeptWrittenLimit(state.range(1) ? journal::kKeptWrittenBytes : -1);
    QFile file(f.slot);
    file.open(QIODevice::ReadOnly);
    file.seek(SlotLayout::OfficerOffset);
    QByteArray bytes = file.read(SlotLayout::OfficerSize * records);
    file.close();
    int value = 0;
    for (auto _ : state) {
        const journal::SaveLabel label(QStringLiteral("장수 %1명").arg(records));
        ++value;
        QList<recordio::Patch> patches;
        for (int n = 0; n < records; ++n) {
            bytes[SlotLayout::OfficerSize * n + 2] = char(10 + (value + n) % 90);
            patches.append(recordio::Patch(SlotLayout::OfficerOffset + SlotLayout::OfficerSize * n,
                                           bytes.mid(SlotLayout::OfficerSize * n, SlotLayout::OfficerSize)));
        }
        recordio::writeRecords(f.slot, patches, nullptr);
    }
    journal::setKeptWrittenLimit(journal::kKeptWrittenBytes);
    backup::resetSession(folder().backups.path());
}
BENCHMARK(BM_SaveWithJournal)
    ->ArgNames({"records", "kept"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({800, 0})
    ->Args({800, 1})
    ->Unit(benchmark::kMillisecond);

// `domurin8 diff` of two save slots as a player's script starts it: a fresh process each time, its start-up,
// reading both files and printing every difference.
void BM_DiffProcessTwoSlots(benchmark::State& state) {
    Folder& f = folder();
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DOMURIN8_TEST_HOME"), home.path());
    const QStringList arguments{QStringLiteral("diff"), f.slot,
                                gamefolder::filePath(f.game.path(), gamefolder::slotFileName(2))};
    for (auto _ : state) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(DOMURIN8_CLI), arguments);
        process.waitForFinished(30000);
        if (process.exitCode() != 1) state.SkipWithError("diff did not find the slots' differences");
        benchmark::DoNotOptimize(process.readAllStandardOutput().size());
    }
}
BENCHMARK(BM_DiffProcessTwoSlots)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    widgets::useUnhintedText();  // as the editor draws its text
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
