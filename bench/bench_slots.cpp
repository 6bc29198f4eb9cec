// Timings of the save-slot list ("열기버튼") on demo game folders with 1 to 9 save slots: the first click on
// a fresh window, which reads every slot file, and a repeated click, which reads only the files that changed.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTemporaryDir>
#include <QThread>
#include <array>
#include <memory>

#include "app/main_window.h"
#include "gamefiles/file_stamp.h"
#include "gamefiles/game_folder.h"
#include "tools/demo_folder.h"
#include "widgets/message.h"
#include "widgets/unhinted_text.h"

using namespace app;
using namespace gamefiles;
using namespace widgets;

namespace {
constexpr int kMaxSlots = gamefolder::kSlotCount;

// Folder k holds the save slots 1..k.
std::array<std::unique_ptr<QTemporaryDir>, kMaxSlots + 1> gFolders;

void clickButton(MainWindow& window, const QString& name) {
    window.findChild<QAbstractButton*>(name)->click();
}

bool writeFolder(const QString& dir, int slotCount, QString* error) {
    demo::Options options;
    options.pictures = false;  // the slot list shows no faces
    options.saveSlots.clear();
    for (int slot = 1; slot <= slotCount; ++slot) options.saveSlots.append(slot);
    return demo::writeDemoFolder(dir, options, error);
}

// Nothing of the folder is read yet: every slot file is read and its name column filled.
void BM_SlotListFirstClick(benchmark::State& state) {
    const QString folder = gFolders[state.range(0)]->path();
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<MainWindow>(folder);
        state.ResumeTiming();
        clickButton(*window, QStringLiteral("열기버튼"));
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SlotListFirstClick)->DenseRange(1, kMaxSlots)->Unit(benchmark::kMicrosecond);

// The slot files did not change since the last click.
void BM_SlotListRepeatedClick(benchmark::State& state) {
    MainWindow window(gFolders[state.range(0)]->path());
    clickButton(window, QStringLiteral("열기버튼"));
    clickButton(window, QStringLiteral("취소"));
    for (auto _ : state) {
        clickButton(window, QStringLiteral("열기버튼"));
        state.PauseTiming();
        clickButton(window, QStringLiteral("취소"));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SlotListRepeatedClick)->DenseRange(1, kMaxSlots)->Unit(benchmark::kMicrosecond);

// Nine slot files written moments before: their times cannot yet prove them unchanged, so every click
// compares their header and name bytes with the ones read before.
void BM_SlotListRepeatedClickJustSaved(benchmark::State& state) {
    QTemporaryDir dir;
    QString error;
    if (!writeFolder(dir.path(), kMaxSlots, &error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    MainWindow window(dir.path());
    clickButton(window, QStringLiteral("열기버튼"));
    clickButton(window, QStringLiteral("취소"));
    for (auto _ : state) {
        clickButton(window, QStringLiteral("열기버튼"));
        state.PauseTiming();
        clickButton(window, QStringLiteral("취소"));
        state.ResumeTiming();
    }
    const QString last = gamefolder::filePath(dir.path(), gamefolder::slotFileName(kMaxSlots));
    if (!FileStamp::of(last).isRecent(FileStamp::nowNs()))
        state.SkipWithError("the slot files settled during the run: the timing is not that of recent files");
}
BENCHMARK(BM_SlotListRepeatedClickJustSaved)->Iterations(1000)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    widgets::useUnhintedText();  // as the editor draws its text
    setMessageHook([](MessageKind, const QString& text) { qWarning("%s", qPrintable(text)); });
    for (int count = 1; count <= kMaxSlots; ++count) {
        gFolders[count] = std::make_unique<QTemporaryDir>();
        QString error;
        if (!writeFolder(gFolders[count]->path(), count, &error)) {
            qWarning("%s", qPrintable(error));
            return 1;
        }
    }
    // A player's saves are older than the few seconds in which a file's times cannot yet prove it unchanged;
    // files that new have their own benchmark above.
    QThread::msleep(FileStamp::kSettleNs / 1'000'000 + 100);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
