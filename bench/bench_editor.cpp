// Timings of the editor's everyday actions on a demo game folder with nine save slots: building the name
// tables, switching the officer panel to another officer, the first opening of each panel on a save and a
// city chosen on its map.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include "app/main_window.h"
#include "gamefiles/backup.h"
#include "gamefiles/name_tables.h"
#include "tools/demo_folder.h"
#include "widgets/file_lists.h"
#include "widgets/message.h"
#include "widgets/unhinted_text.h"

using namespace app;
using namespace gamefiles;
using namespace widgets;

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

// The officer switch as the player waits for it: the next officer chosen in 장수리스트_콤보 by the Down key
// on a window on show, then the events processed until the changed boxes are repainted. The items tab is
// on show in the second run (its picture, kind and owner change with the officer).
void BM_OfficerSwitchPainted(benchmark::State& state) {
    MainWindow window(gFolder->path());
    window.show();
    clickButton(window, QStringLiteral("열기버튼"));
    clickButton(window, QStringLiteral("오픈(1)"));
    clickButton(window, QStringLiteral("장수편집버튼"));
    if (state.range(0) == 1) {
        auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("장수변경_탭"));
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(4).center());
    }
    auto* list = window.findChild<QComboBox*>(QStringLiteral("장수리스트_콤보"));
    list->setFocus();
    QCoreApplication::processEvents();
    bool down = true;
    for (auto _ : state) {
        // Down and Up in turn, so that every step shows another officer and the run stays near the top.
        QTest::keyClick(list, down ? Qt::Key_Down : Qt::Key_Up);
        down = !down;
        QCoreApplication::processEvents();  // the boxes that changed are repainted
    }
}
BENCHMARK(BM_OfficerSwitchPainted)->Arg(0)->Arg(1)->ArgName("items_tab")->Unit(benchmark::kMicrosecond);

// The save button of the officer panel with a value typed: the officer's three records composed, compared
// with the bytes the file holds (the check that the game has not changed them since they were read) and
// written, the name table and the list row updated and the officer shown anew. Two values alternate so
// that every save writes.
void BM_OfficerSave(benchmark::State& state) {
    MainWindow window(gFolder->path());
    clickButton(window, QStringLiteral("열기버튼"));
    clickButton(window, QStringLiteral("오픈(1)"));
    clickButton(window, QStringLiteral("장수편집버튼"));
    auto* strength = window.findChild<QLineEdit*>(QStringLiteral("능력치(1)"));
    int value = 60;
    for (auto _ : state) {
        value = value == 60 ? 61 : 60;
        strength->setText(QString::number(value));
        clickButton(window, QStringLiteral("장수저장_버튼"));
    }
}
BENCHMARK(BM_OfficerSave)->Unit(benchmark::kMicrosecond);

// The first opening of each panel on a fresh window with save 1 open, painted: the officer, city,
// relations and graphics panels by their main buttons, and the new-officer dialog (closed again as soon as
// it has been shown and painted). The city panel is prepared when the save is opened, so for it the click
// on 오픈(1) is timed too.
void BM_PanelFirstOpening(benchmark::State& state) {
    static const char16_t* const buttons[] = {u"장수편집버튼", u"도시편집버튼", u"관계버튼", u"세력버튼",
                                              u"신장수버튼"};
    const QString button = QString::fromUtf16(buttons[state.range(0)]);
    const bool city = state.range(0) == 1;
    for (auto _ : state) {
        state.PauseTiming();
        auto* window = new MainWindow(gFolder->path());
        window->show();
        clickButton(*window, QStringLiteral("열기버튼"));
        if (!city) clickButton(*window, QStringLiteral("오픈(1)"));
        QCoreApplication::processEvents();
        state.ResumeTiming();
        if (city) clickButton(*window, QStringLiteral("오픈(1)"));
        if (state.range(0) == 4) {
            QTimer::singleShot(0, window, [] {
                QCoreApplication::processEvents();  // the dialog is laid out and painted
                if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                    dialog->reject();
            });
        }
        clickButton(*window, button);
        QCoreApplication::processEvents();  // the panel is laid out and painted
        state.PauseTiming();
        delete window;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PanelFirstOpening)
    ->DenseRange(0, 4)
    ->ArgName("officer_city_relations_graphics_new")
    ->Unit(benchmark::kMillisecond);

// Choosing a photograph in the graphics panel's file list, as the player waits for it: the Down key moves
// to the next of eight 1920 x 1080 JPEG files (Up back again), the panel reads it and shows it in its
// frame, and the events are processed until it is painted. The panel has had the time to read ahead
// around the current row.
void BM_ChoosePhotoPainted(benchmark::State& state) {
    QTemporaryDir photos;
    QImage image(1920, 1080, QImage::Format_RGB32);
    for (int n = 0; n < 8; ++n) {
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = qRgb((x * 255 / 1920 + n * 30 + (x * y) % 23) & 255,
                               (y * 255 / 1080 + (x ^ y) % 19) & 255, (128 + (x - y) / 16 + n * 7) & 255);
        }
        if (!image.save(QDir(photos.path()).filePath(QStringLiteral("photo%1.jpg").arg(n)), "JPEG", 90))
            return state.SkipWithError("photo not written");
    }
    MainWindow window(gFolder->path());
    window.show();
    clickButton(window, QStringLiteral("세력버튼"));
    auto* folders = window.findChild<DirectoryList*>(QStringLiteral("그래픽_폴더"));
    auto* files = window.findChild<QListWidget*>(QStringLiteral("그래픽_파일"));
    if (!folders || !files) return state.SkipWithError("graphics panel not found");
    folders->setPath(photos.path());
    files->setFocus();
    QTest::keyClick(files, Qt::Key_Home);
    QCoreApplication::processEvents();
    QThread::msleep(300);  // the files around the current row are read ahead
    bool down = true;
    for (auto _ : state) {
        QTest::keyClick(files, down ? Qt::Key_Down : Qt::Key_Up);
        down = !down;
        QCoreApplication::processEvents();  // the photograph is shown and painted
    }
}
BENCHMARK(BM_ChoosePhotoPainted)->Unit(benchmark::kMicrosecond);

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
    widgets::useUnhintedText();  // as the editor draws its text
    setMessageHook([](MessageKind, const QString& text) { qWarning("%s", qPrintable(text)); });
    // Opening 그림·보물 or 신장수 with a save open asks first; the benchmark answers 예 without a dialog.
    setQuestionHook([](const QString&) { return true; });
    QTemporaryDir folder;
    // The saves' backup copies go to a folder of their own, removed at the end, not to the user's data.
    QTemporaryDir backups;
    gamefiles::backup::resetSession(backups.path());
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
