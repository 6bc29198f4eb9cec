// Timings of the officer table's core work on the demo save (every officer named): reading all rows,
// sorting by a number column and by name in Korean order, filtering by a typed name, a batch preview over
// every row, and export and import of every row; and the officer table window opened by its button on a
// fresh main window, laid out and painted with the faces of its first rows.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCollator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <numeric>

#include "app/main_window.h"
#include "gamefiles/backup.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/name_tables.h"
#include "officer/officer_table.h"
#include "tools/demo_folder.h"
#include "widgets/message.h"
#include "widgets/unhinted_text.h"

using namespace app;
using namespace gamefiles;
using namespace widgets;

namespace {
// main fills these three before it starts the benchmarks, which only read them: the slot path and
// the names go to readTable, the folder to the main window of the last benchmark.
QString gSlotPath;
QString gFolder;
NameTables gNames;
constexpr int kSlot = 1, kCurYear = 200;

// Reads the table anew from the slot file. A failed read marks the run as skipped and still
// returns the table as the read left it; when this happens ahead of the timed loop, that loop
// makes no pass.
officer::OfficerTable readTable(benchmark::State& state) {
    officer::OfficerTable table;
    QString error;
    if (!table.read(gSlotPath, gNames, kSlot, kCurYear, &error)) state.SkipWithError(qPrintable(error));
    return table;
}

// Each pass includes opening and decoding the save, since readTable keeps nothing between calls.
void BM_ReadOfficerTable(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(readTable(state).rows().size());
    // This extra read comes after the loop, so it adds nothing to the time.
    state.counters["rows"] = double(readTable(state).rows().size());
}
BENCHMARK(BM_ReadOfficerTable)->Unit(benchmark::kMillisecond);

void BM_SortByNumberColumn(benchmark::State& state) {
    const officer::OfficerTable table = readTable(state);
    const auto& rows = table.rows();
    for (auto _ : state) {
        // The order is built anew in every pass. If the sorted list were kept, the second pass
        // would sort rows already in order and measure less work than the first.
        QList<int> order(rows.size());
        std::iota(order.begin(), order.end(), 0);
        // Greater-than puts the highest value first, and the stable sort keeps equal rows in table
        // order: values 70, 90, 70 in rows 0, 1, 2 give the order 1, 0, 2.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return rows[a].values[officer::OfficerColumn::Ability1] >
                   rows[b].values[officer::OfficerColumn::Ability1];
        });
        benchmark::DoNotOptimize(order.data());
    }
}
BENCHMARK(BM_SortByNumberColumn)->Unit(benchmark::kMillisecond);

void BM_SortByName(benchmark::State& state) {
    const officer::OfficerTable table = readTable(state);
    const auto& rows = table.rows();
    // One collator serves all passes, so a sort is not charged with making its own.
    QCollator collator{QLocale(QLocale::Korean, QLocale::SouthKorea)};
    for (auto _ : state) {
        QList<int> order(rows.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return collator.compare(rows[a].texts[officer::OfficerColumn::Name],
                                    rows[b].texts[officer::OfficerColumn::Name]) < 0;
        });
        benchmark::DoNotOptimize(order.data());
    }
}
BENCHMARK(BM_SortByName)->Unit(benchmark::kMillisecond);

void BM_FilterByTypedName(benchmark::State& state) {
    const officer::OfficerTable table = readTable(state);
    // The typed text is the first character of the name in row 300. value() gives a default row,
    // not an access past the end, if the table is shorter.
    const QString typed = table.rows().value(300).texts.value(officer::OfficerColumn::Name).left(1);
    for (auto _ : state) {
        int shown = 0;
        // contains() adds 1 or 0, so shown ends as the number of matching rows and the loop has a
        // result that must be computed.
        for (const officer::OfficerRow& row : table.rows())
            shown += row.texts[officer::OfficerColumn::Name].contains(typed, Qt::CaseInsensitive);
        benchmark::DoNotOptimize(shown);
    }
}
BENCHMARK(BM_FilterByTypedName)->Unit(benchmark::kMillisecond);

// The entries are taken from the table once, outside the timing, and a preview leaves the const
// table as it was, so every pass gets the same input.
void BM_BatchPreviewAllRows(benchmark::State& state) {
    const officer::OfficerTable table = readTable(state);
    QList<int> all;
    // The preview is given officer numbers, not positions in rows().
    for (const officer::OfficerRow& row : table.rows()) all << row.officer;
    const batch::Entries entries = table.entries();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            previewBatch(entries, all, officer::OfficerColumn::Loyalty, batch::Operation::AtLeast, 90)
                .changes.size());
}
BENCHMARK(BM_BatchPreviewAllRows)->Unit(benchmark::kMillisecond);

void BM_Export(benchmark::State& state) {
    const officer::OfficerTable table = readTable(state);
    // The format travels as the plain integer that Arg() was given below, and is cast back here.
    const auto format = tablefile::Format(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(officer::exportOfficers(table, format).size());
}
BENCHMARK(BM_Export)
    ->Arg(int(tablefile::Format::Csv))
    ->Arg(int(tablefile::Format::Json))
    ->Unit(benchmark::kMillisecond);

// The file is exported once from the same table it is then compared with. Only the preview is
// timed, and nothing is written to the save.
void BM_Import(benchmark::State& state) {
    const officer::OfficerTable table = readTable(state);
    const QByteArray file = officer::exportOfficers(table, tablefile::Format(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(officer::previewOfficerImport(table, file).changes.size());
}
BENCHMARK(BM_Import)
    ->Arg(int(tablefile::Format::Csv))
    ->Arg(int(tablefile::Format::Json))
    ->Unit(benchmark::kMillisecond);

// An import that changes thirty officers, written: preview, the save's lock, backup gate, check, journal
// entry flushed to the disk, the records written and the file flushed. Two files alternate so that every run
// writes.
void BM_ImportThirtyOfficers(benchmark::State& state) {
    // Not const, unlike in the other benchmarks: applyOfficerValues takes it by pointer, and the
    // next pass previews against this same object.
    officer::OfficerTable table = readTable(state);
    const QJsonArray rows =
        QJsonDocument::fromJson(officer::exportOfficers(table, tablefile::Format::Json)).array();
    QByteArray files[2];
    for (int f = 0; f < 2; ++f) {
        QJsonArray changed = rows;
        // Rows 1 to 30 get 10 + f + i: row 1 has 11 in the first file and 12 in the second, row 30
        // has 40 and 41. Each row differs between the files by one, so changing files changes all
        // thirty.
        for (int i = 1; i <= 30; ++i) {
            // toObject() returns a copy, so the changed row has to be put back into the array.
            QJsonObject row = changed[i].toObject();
            row.insert(QStringLiteral("strength"), 10 + f + i);
            changed[i] = row;
        }
        files[f] = QJsonDocument(changed).toJson();
    }
    int f = 0;
    for (auto _ : state) {
        const batch::Preview preview = officer::previewOfficerImport(table, files[f]);
        QStringList written;
        bool full = false;
        QString error;
        if (!officer::applyOfficerValues(&table, preview, &written, &full, &error))
            state.SkipWithError(qPrintable(error));
        // Goes 0, 1, 0, 1; the same file twice running would bring values that are already stored.
        f = 1 - f;
    }
}
BENCHMARK(BM_ImportThirtyOfficers)->Unit(benchmark::kMillisecond);
// The button is found by its objectName at any depth of the window. It must exist, as the result
// is used without a test.
void clickButton(MainWindow& window, const QString& name) {
    window.findChild<QAbstractButton*>(name)->click();
}

// Every pass makes a new main window, so the table window is opened for the first time each time;
// making and deleting the main window stay outside the timing.
void BM_OpenOfficerTableWindow(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto* window = new MainWindow(gFolder);
        window->show();
        clickButton(*window, QStringLiteral("열기버튼"));
        // Slot 1 is the one slot that main writes to the demo folder.
        clickButton(*window, QStringLiteral("오픈(1)"));
        clickButton(*window, QStringLiteral("장수편집버튼"));
        // Events left by the earlier clicks are handled while the clock stands, or they would be
        // counted with the table's opening.
        QCoreApplication::processEvents();
        state.ResumeTiming();
        clickButton(*window, QStringLiteral("장수일람_버튼"));
        QCoreApplication::processEvents();  // the table is laid out and painted
        state.PauseTiming();
        delete window;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenOfficerTableWindow)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
    // Must be set before the QApplication is made, which picks the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    widgets::useUnhintedText();  // as the editor draws its text
    setMessageHook([](MessageKind, const QString& text) { qWarning("%s", qPrintable(text)); });
    QTemporaryDir folder, backups;
    // The import's backup copies and journal stay in a folder of this program's own.
    backup::resetSession(backups.path());
    demo::Options options;
    options.saveSlots = {kSlot};
    QString error;
    // The order matters: the name tables are read from the folder that the first call writes. The
    // first failure ends the chain, so error holds its text.
    if (!demo::writeDemoFolder(folder.path(), options, &error) ||
        !gNames.서브_도시_도시이름할당_루틴(folder.path(), &error) ||
        !gNames.서브_세이브장수_장수이름할당_루틴(folder.path(), kSlot, &error)) {
        qWarning("%s", qPrintable(error));
        return 1;
    }
    // folder is a local of main and deletes its directory on return, so these paths hold for as
    // long as the benchmarks run.
    gFolder = folder.path();
    gSlotPath = gamefolder::filePath(folder.path(), gamefolder::slotFileName(kSlot));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
