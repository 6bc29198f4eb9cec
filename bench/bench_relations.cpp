// Timings of the relations editor's core on a demo save whose active-officer table lists all 824 officers:
// opening (the tables read, the rows of every list and the 824 intimacy lines built), choosing another
// player (his block read, the intimacy lines rebuilt) and saving the player list (824 records rewritten).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include "gamefiles/game_folder.h"
#include "gamefiles/name_tables.h"
#include "gamefiles/sections.h"
#include "relations/relations_editor.h"
#include "tools/demo_folder.h"

namespace {
constexpr int kSlot = 1;
QString gSlotPath;
NameTables* gNames = nullptr;

// Every officer active, in reverse order, and all eight player slots used.
bool makeFullSlot(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) return false;
    QByteArray bytes = file.readAll();
    for (int i = 0; i < SlotLayout::OfficerCount; ++i)
        qToLittleEndian<qint16>(
            qint16(SlotLayout::OfficerCount - 1 - i),
            bytes.data() + SlotLayout::ActiveOfficerOffset + SlotLayout::ActiveOfficerSize * i);
    for (int k = 0; k < SlotLayout::PlayerCount; ++k)
        qToLittleEndian<qint16>(
            qint16(ActiveRefBase + 100 * k),
            bytes.data() + SlotLayout::PlayerOffset + SlotLayout::PlayerSize * k + SlotLayout::PlayerSlotRef);
    return file.seek(0) && file.write(bytes) == bytes.size();
}

// Everything a panel shows after opening.
int shownRows(const RelationsEditor& editor) {
    return int(editor.activeRows().size() + editor.relationOfficerRows().size() + editor.playerRows().size() +
               editor.playerChoiceRows().size() + editor.intimacyLines().size() +
               editor.relationshipLines().size());
}

void BM_OpenRelations(benchmark::State& state) {
    for (auto _ : state) {
        RelationsEditor editor;
        QString error;
        if (!editor.open(gSlotPath, gNames, kSlot, &error)) state.SkipWithError(qPrintable(error));
        benchmark::DoNotOptimize(shownRows(editor));
    }
}
BENCHMARK(BM_OpenRelations)->Unit(benchmark::kMillisecond);

void BM_ChooseAnotherPlayer(benchmark::State& state) {
    RelationsEditor editor;
    QString error;
    if (!editor.open(gSlotPath, gNames, kSlot, &error)) state.SkipWithError(qPrintable(error));
    int row = 0;
    for (auto _ : state) {
        row = (row + 1) % int(editor.playerChoiceRows().size());
        if (!editor.choosePlayer(row, &error)) state.SkipWithError(qPrintable(error));
        benchmark::DoNotOptimize(editor.intimacyLines().size());
    }
}
BENCHMARK(BM_ChooseAnotherPlayer)->Unit(benchmark::kMicrosecond);

void BM_SavePlayerList(benchmark::State& state) {
    RelationsEditor editor;
    QString error;
    if (!editor.open(gSlotPath, gNames, kSlot, &error)) state.SkipWithError(qPrintable(error));
    int activeRow = 0;
    for (auto _ : state) {
        activeRow = (activeRow + 7) % 50;  // replaces the first player by one of the first 50 active officers
        editor.setPlayerOfficer(0, activeRow);
        if (!editor.save(&error)) state.SkipWithError(qPrintable(error));
    }
}
BENCHMARK(BM_SavePlayerList)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    demo::Options options;
    options.saveSlots = {kSlot};
    options.pictures = false;
    QString error;
    if (!demo::writeDemoFolder(folder.path(), options, &error)) {
        qWarning("%s", qPrintable(error));
        return 1;
    }
    gSlotPath = gamefolder::filePath(folder.path(), gamefolder::slotFileName(kSlot));
    NameTables names;
    if (!makeFullSlot(gSlotPath) || !names.서브_세이브장수_장수이름할당_루틴(folder.path(), kSlot, &error)) {
        qWarning("%s", qPrintable(error));
        return 1;
    }
    gNames = &names;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
