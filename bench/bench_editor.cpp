// Timings of the editor's everyday actions on a demo game folder with nine save slots: building the name
// tables, building the save-slot list, switching the officer panel to another officer, the first opening of
// the city panel on a save and a city chosen on its map.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>

#include "app/main_window.h"
#include "gamefiles/name_tables.h"
#include "tools/demo_folder.h"
#include "widgets/message.h"

namespace {
QTemporaryDir* gFolder = nullptr;

void clickButton(MainWindow& window, const QString& name) {
    window.findChild<QAbstractButton*>(name)->click();
}

void BM_NameTablesAllColumns(benchmark::State& state) {
    const QString folder = gFolder->path();
    for (auto _ : state) {
        NameTables tables;
        QString error;
        bool ok = tables.서브_도시_도시이름할당_루틴(folder, &error) &&
                  tables.서브_장수_장수이름할당_루틴(folder, &error);
        for (int slot = 1; slot <= 9; ++slot)
            ok = ok && tables.서브_세이브장수_장수이름할당_루틴(folder, slot, &error);
        if (!ok) state.SkipWithError(qPrintable(error));
        benchmark::DoNotOptimize(tables.OfficerRowMap.data());
    }
}
BENCHMARK(BM_NameTablesAllColumns)->Unit(benchmark::kMillisecond);

void BM_SlotListWithNineSlots(benchmark::State& state) {
    MainWindow window(gFolder->path());
    for (auto _ : state) {
        clickButton(window, QStringLiteral("열기버튼"));
        state.PauseTiming();
        clickButton(window, QStringLiteral("취소"));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SlotListWithNineSlots)->Unit(benchmark::kMillisecond);

void BM_OfficerSwitch(benchmark::State& state) {
    MainWindow window(gFolder->path());
    clickButton(window, QStringLiteral("열기버튼"));
    clickButton(window, QStringLiteral("오픈(1)"));
    clickButton(window, QStringLiteral("장수편집버튼"));
    auto* list = window.findChild<QComboBox*>(QStringLiteral("장수리스트_콤보"));
    int row = 0;
    for (auto _ : state) {
        row = (row + 37) % list->count();
        list->setCurrentIndex(row);
        emit list->activated(
            row);  // three records read, the affiliation decoded, the face rendered and shown
    }
}
BENCHMARK(BM_OfficerSwitch)->Unit(benchmark::kMicrosecond);

// Opening a save on a fresh window, which makes and prepares the city panel (city list, map tool tips and
// colours, force list, support tables, city 1), then showing the panel by the city button.
void BM_CityPanelFirstOpening(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto* window = new MainWindow(gFolder->path());
        window->show();
        clickButton(*window, QStringLiteral("열기버튼"));
        QCoreApplication::processEvents();
        state.ResumeTiming();
        clickButton(*window, QStringLiteral("오픈(1)"));
        clickButton(*window, QStringLiteral("도시편집버튼"));
        QCoreApplication::processEvents();  // the panel and the map are laid out and painted
        state.PauseTiming();
        delete window;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CityPanelFirstOpening)->Unit(benchmark::kMillisecond);

// A click on a city of the map: the city read with the force bytes of all 50, the boxes, the colours and
// the markers.
void BM_CityPanelMapClick(benchmark::State& state) {
    MainWindow window(gFolder->path());
    window.show();
    clickButton(window, QStringLiteral("열기버튼"));
    clickButton(window, QStringLiteral("오픈(1)"));
    clickButton(window, QStringLiteral("도시편집버튼"));
    int city = 1;
    for (auto _ : state) {
        city = city % 50 + 1;
        clickButton(window, QStringLiteral("도시버튼(%1)").arg(city));
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_CityPanelMapClick)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setMessageHook([](MessageKind, const QString& text) { qWarning("%s", qPrintable(text)); });
    QTemporaryDir folder;
    demo::Options options;
    options.saveSlots = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    QString error;
    if (!demo::writeDemoFolder(folder.path(), options, &error)) {
        qWarning("%s", qPrintable(error));
        return 1;
    }
    gFolder = &folder;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
