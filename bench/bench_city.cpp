// Timings of the city editor's core work on a demo game folder: preparing the city data when a save is
// opened, selecting a city (its record, the force bytes of all 50 cities, the 50 map colours and the force
// box), and saving a city with the eight support tables.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "city/city_editor.h"
#include "gamefiles/backup.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/name_tables.h"
#include "tools/demo_folder.h"

using namespace gamefiles;

namespace {
QString gSlotPath;
std::array<QString, kCityCount> gCityNames;

void BM_CityPreparation(benchmark::State& state) {
    for (auto _ : state) {
        city::CityEditor editor;
        QString error;
        if (!editor.prepare(gSlotPath, gCityNames, &error)) state.SkipWithError(qPrintable(error));
        benchmark::DoNotOptimize(editor.buttonColours());
    }
}
BENCHMARK(BM_CityPreparation)->Unit(benchmark::kMicrosecond);

void BM_CitySelect(benchmark::State& state) {
    city::CityEditor editor;
    QString error;
    if (!editor.prepare(gSlotPath, gCityNames, &error)) state.SkipWithError(qPrintable(error));
    int c = 1;
    for (auto _ : state) {
        c = c % kCityCount + 1;
        if (!editor.select(c, &error)) state.SkipWithError(qPrintable(error));
        benchmark::DoNotOptimize(editor.buttonColours());
        benchmark::DoNotOptimize(editor.forceBoxColours(editor.shownValues().forceRow));
    }
}
BENCHMARK(BM_CitySelect)->Unit(benchmark::kMicrosecond);

void BM_CitySave(benchmark::State& state) {
    city::CityEditor editor;
    QString error;
    if (!editor.prepare(gSlotPath, gCityNames, &error) || !editor.select(7, &error))
        state.SkipWithError(qPrintable(error));
    editor.raiseSupport();
    for (auto _ : state)
        if (!editor.save(editor.shownValues(), &error)) state.SkipWithError(qPrintable(error));
}
BENCHMARK(BM_CitySave)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    // The saves' backup copies go to a folder of their own, removed at the end, not to the user's data.
    QTemporaryDir backups;
    gamefiles::backup::resetSession(backups.path());
    demo::Options options;
    options.saveSlots = {1};
    options.pictures = false;
    QString error;
    NameTables names;
    if (!demo::writeDemoFolder(folder.path(), options, &error) ||
        !names.서브_도시_도시이름할당_루틴(folder.path(), &error)) {
        qWarning("%s", qPrintable(error));
        return 1;
    }
    gSlotPath = gamefolder::filePath(folder.path(), gamefolder::slotFileName(1));
    gCityNames = names.CityNameTable;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
