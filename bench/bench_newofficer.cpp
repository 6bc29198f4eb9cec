// Timings of the new-officer dialog on the demo game folder with all 100 custom officers named, so that the
// list holds 760 officers: opening the dialog (the list and the first officer), switching to another officer,
// and saving one (record written and read back, name table updated); first the core alone, then the dialog
// itself (its widgets filled, the face rendered and shown).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <memory>

#include "gamefiles/backup.h"
#include "gamefiles/name_tables.h"
#include "newofficer/newofficer_dialog.h"
#include "newofficer/newofficer_io.h"
#include "tests/common/test_host.h"
#include "tools/demo_folder.h"
#include "widgets/message.h"
#include "widgets/unhinted_text.h"

using namespace gamefiles;
using namespace newofficer;
using namespace widgets;

namespace {
QTemporaryDir* gFolder = nullptr;
NameTables* gNames = nullptr;

void BM_NewOfficerOpen(benchmark::State& state) {
    newofficer::WorkingRecords records(gFolder->path());
    QString error;
    for (auto _ : state) {
        const QList<newofficer::ListEntry> list = newofficer::SinJangsuListRtn(*gNames);
        newofficer::Values values;
        if (!records.load(list.first().officer, &values, &error)) state.SkipWithError(qPrintable(error));
        benchmark::DoNotOptimize(values);
        state.counters["officers"] = double(list.size());
    }
}
BENCHMARK(BM_NewOfficerOpen)->Unit(benchmark::kMicrosecond);

void BM_NewOfficerSwitch(benchmark::State& state) {
    const QList<newofficer::ListEntry> list = newofficer::SinJangsuListRtn(*gNames);
    newofficer::WorkingRecords records(gFolder->path());
    QString error;
    int row = 0;
    for (auto _ : state) {
        row = (row + 37) % list.size();  // original and custom officers alike
        newofficer::Values values;
        if (!records.load(list[row].officer, &values, &error)) state.SkipWithError(qPrintable(error));
        benchmark::DoNotOptimize(values);
    }
}
BENCHMARK(BM_NewOfficerSwitch)->Unit(benchmark::kMicrosecond);

void BM_NewOfficerSave(benchmark::State& state) {
    const qint16 officer = qint16(state.range(0));
    newofficer::WorkingRecords records(gFolder->path());
    newofficer::Values values;
    QString error;
    if (!records.load(officer, &values, &error)) state.SkipWithError(qPrintable(error));
    int step = 0;
    for (auto _ : state) {
        values.abilities[0] = 50 + (++step % 50);
        values.tactics[3] = newofficer::nextTacticLevel(values.tactics[3]);
        if (!records.save(officer, values, gNames, nullptr, &error)) state.SkipWithError(qPrintable(error));
    }
}
BENCHMARK(BM_NewOfficerSave)->Arg(1)->Arg(700)->Unit(benchmark::kMicrosecond);

// ---- The dialog ------------------------------------------------------------------------------------------

std::unique_ptr<testutil::TestHost> dialogHost() {
    auto host = std::make_unique<testutil::TestHost>(gFolder->path());
    host->names() = *gNames;
    return host;
}

void BM_DialogOpen(benchmark::State& state) {
    const auto host = dialogHost();
    for (auto _ : state) {
        NewOfficerDialog dialog(*host, nullptr);
        benchmark::DoNotOptimize(dialog.officerOnShow());
    }
}
BENCHMARK(BM_DialogOpen)->Unit(benchmark::kMillisecond);

void BM_DialogSwitch(benchmark::State& state) {
    const auto host = dialogHost();
    NewOfficerDialog dialog(*host, nullptr);
    const int rows = int(newofficer::SinJangsuListRtn(*gNames).size());
    int row = 0;
    for (auto _ : state) {
        row = (row + 37) % rows;  // the list's choice: officer loaded, widgets filled, face rendered
        dialog.selectRow(row);
    }
}
BENCHMARK(BM_DialogSwitch)->Unit(benchmark::kMicrosecond);

void BM_DialogSave(benchmark::State& state) {
    const auto host = dialogHost();
    NewOfficerDialog dialog(*host, nullptr);
    const QList<newofficer::ListEntry> list = newofficer::SinJangsuListRtn(*gNames);
    for (int r = 0; r < list.size(); ++r)
        if (list[r].officer == state.range(0)) dialog.selectRow(r);
    for (auto _ : state) {
        // Written, the entry renamed, the officer shown again as stored.
        if (!dialog.saveOfficerOnShow()) state.SkipWithError("save refused");
    }
}
BENCHMARK(BM_DialogSave)->Arg(1)->Arg(700)->Unit(benchmark::kMicrosecond);

// Names the custom officers the demo leaves empty, through the dialog's own save.
bool nameAllCustomOfficers(const QString& folder, NameTables* names, QString* error) {
    newofficer::WorkingRecords records(folder);
    for (int n = newofficer::kFirstCustom; n <= newofficer::kLastCustom; ++n) {
        if (!names->장수이름가져오기(qint16(n)).isEmpty()) continue;
        newofficer::Values values;
        if (!records.load(qint16(n), &values, error)) return false;
        values.nameParts = {QStringLiteral("신"), QStringLiteral("장"), QString::number(n)};
        if (!records.save(qint16(n), values, names, nullptr, error)) return false;
    }
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    widgets::useUnhintedText();  // as the editor draws its text
    setMessageHook([](MessageKind, const QString& text) { qWarning("%s", qPrintable(text)); });
    QTemporaryDir folder;
    // The saves' backup copies go to a folder of their own, removed at the end, not to the user's data.
    QTemporaryDir backups;
    gamefiles::backup::resetSession(backups.path());
    demo::Options options;
    options.saveSlots = {1};
    NameTables names;
    QString error;
    if (!demo::writeDemoFolder(folder.path(), options, &error) ||
        !names.서브_장수_장수이름할당_루틴(folder.path(), &error) ||
        !nameAllCustomOfficers(folder.path(), &names, &error)) {
        qWarning("%s", qPrintable(error));
        return 1;
    }
    gFolder = &folder;
    gNames = &names;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
