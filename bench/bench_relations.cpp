// Timings of the relations editor on a demo save whose active-officer table lists all 824 officers and
// whose eight player slots are used. The core: opening (the tables read, the rows of every list and the 824
// intimacy lines built), choosing another player (his block read, the intimacy lines rebuilt) and saving
// the player list (824 records rewritten). The panel: opening it by its main button (two lists and two find
// boxes of 824 active officers, two find boxes of every named officer, 824 intimacy lines, four faces
// rendered) and choosing another player in 플레이어장수_콤보 (his block read, the lines that differ
// rewritten).
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include "app/main_window.h"
#include "gamefiles/backup.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/name_tables.h"
#include "gamefiles/sections.h"
#include "relations/relations_editor.h"
#include "relations/relations_panel.h"
#include "tools/demo_folder.h"
#include "widgets/message.h"
#include "widgets/unhinted_text.h"

using namespace app;
using namespace gamefiles;
using namespace relations;
using namespace widgets;

namespace {
constexpr int kSlot = 1;
QString gFolder;
QString gSlotPath;
NameTables* gNames = nullptr;

void clickButton(MainWindow& window, const QString& name) {
    window.findChild<QAbstractButton*>(name)->click();
}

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

void BM_OpenRelationsPanel(benchmark::State& state) {
    MainWindow window(gFolder);
    clickButton(window, QStringLiteral("열기버튼"));
    clickButton(window, QStringLiteral("오픈(%1)").arg(kSlot));
    for (auto _ : state) {
        clickButton(window, QStringLiteral("관계버튼"));
        state.PauseTiming();
        clickButton(window, QStringLiteral("장수닫음_버튼"));  // nothing changed: closes without a question
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenRelationsPanel)->Unit(benchmark::kMillisecond);

// The relations panel reopened as the player waits for it: the window on show, the click on 관계버튼 and
// the events processed until the panel is painted.
void BM_ReopenRelationsPanelPainted(benchmark::State& state) {
    MainWindow window(gFolder);
    window.show();
    clickButton(window, QStringLiteral("열기버튼"));
    clickButton(window, QStringLiteral("오픈(%1)").arg(kSlot));
    clickButton(window, QStringLiteral("관계버튼"));
    clickButton(window, QStringLiteral("장수닫음_버튼"));
    QCoreApplication::processEvents();
    for (auto _ : state) {
        clickButton(window, QStringLiteral("관계버튼"));
        QCoreApplication::processEvents();  // the panel is laid out and painted
        state.PauseTiming();
        clickButton(window, QStringLiteral("장수닫음_버튼"));
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReopenRelationsPanelPainted)->Unit(benchmark::kMicrosecond);

void BM_PanelChooseAnotherPlayer(benchmark::State& state) {
    MainWindow window(gFolder);
    clickButton(window, QStringLiteral("열기버튼"));
    clickButton(window, QStringLiteral("오픈(%1)").arg(kSlot));
    clickButton(window, QStringLiteral("관계버튼"));
    auto* panel = window.findChild<RelationsPanel*>();
    const int players = int(panel->editor().playerChoiceRows().size());
    int row = 0;
    for (auto _ : state) {
        row = (row + 1) % players;
        panel->choosePlayer(row);
        benchmark::DoNotOptimize(panel->editor().chosenPlayer());
    }
}
BENCHMARK(BM_PanelChooseAnotherPlayer)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    widgets::useUnhintedText();  // as the editor draws its text
    // A message would stop the run with a dialog: any shows up as an error of the timing instead.
    setMessageHook([](MessageKind, const QString& text) { qFatal("message: %s", qPrintable(text)); });
    QTemporaryDir folder;
    // The saves' backup copies go to a folder of their own, removed at the end, not to the user's data.
    QTemporaryDir backups;
    gamefiles::backup::resetSession(backups.path());
    demo::Options options;
    options.saveSlots = {kSlot};
    QString error;
    if (!demo::writeDemoFolder(folder.path(), options, &error)) {
        qWarning("%s", qPrintable(error));
        return 1;
    }
    gFolder = folder.path();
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
