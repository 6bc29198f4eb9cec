// First openings as a player meets them: each sample is a fresh process of this program that starts like the
// editor (the same application set-up and main window on a demo game folder with nine save slots), opens
// save 1, and times one click, from the click to the end of the first paint of what it opens: the officer,
// city, relations and graphics panels, the new-officer dialog, both table windows, the backup dialog, and
// the save opening itself. A process that has opened a panel once already would understate the figure, so
// every sample pays for its first use of fonts, styles and plugins as the player does.
//
//   bench_first_opening [RUNS]            RUNS fresh processes per opening (default 11), medians printed
//   bench_first_opening --child WHAT DIR  one sample on the game folder DIR, its milliseconds on stdout
//
// For instruction counts run one sample under callgrind with --collect-atstart=no: the timed part toggles the
// collection itself (a --toggle-collect pattern would have callgrind match the Korean names of the code).
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

#include "app/main_window.h"
#include "app/startup.h"
#include "gamefiles/backup.h"
#include "gamefiles/game_folder.h"
#include "tools/demo_folder.h"
#include "widgets/message.h"

using namespace app;

namespace {

// One opening: the clicks made before the timing (after the save is open), the click timed and the
// objectName of the widget whose first paint ends it (the panel's container or the window opened).
struct Opening {
    const char* what;
    std::vector<const char16_t*> before;
    const char16_t* click;
    const char16_t* painted;
    bool openSave = true;  // save 1 is opened before the timing
};

const std::vector<Opening>& openings() {
    static const std::vector<Opening> all = {
        {"save", {u"열기버튼"}, u"오픈(1)", u"안내", false},
        {"officer", {}, u"장수편집버튼", u"장수상자_바탕"},
        {"city", {}, u"도시편집버튼", u"도시상자_바탕"},
        {"relations", {}, u"관계버튼", u"관계상자_바탕"},
        {"graphics", {}, u"세력버튼", u"이미지변경상자_바탕"},
        {"newofficer", {}, u"신장수버튼", u"신장수대화상자"},
        {"officer_table", {u"장수편집버튼"}, u"장수일람_버튼", u"장수일람"},
        {"city_table", {u"도시편집버튼"}, u"도시일람_버튼", u"도시일람"},
        {"backup", {}, u"백업복원_버튼", u"백업대화상자"},
    };
    return all;
}

const Opening* findOpening(const QString& what) {
    for (const Opening& o : openings())
        if (what == QLatin1String(o.what)) return &o;
    return nullptr;
}

bool within(QObject* object, const QString& name) {
    for (; object; object = object->parent())
        if (object->objectName() == name) return true;
    return false;
}

// Ends the timing once the widget named (or one inside it) has been painted: the stamp is queued, so the
// paint pass that reached it, which paints its whole window, is finished first. A modal dialog is closed
// then, so that its exec() returns.
class PaintWatch : public QObject {
public:
    PaintWatch(const QString& name, QEventLoop* loop) : m_name(name), m_loop(loop) {}
    qint64 nanoseconds = -1;
    QElapsedTimer clock;

    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (!m_seen && event->type() == QEvent::Paint && receiver->isWidgetType() &&
            within(receiver, m_name)) {
            m_seen = true;
            auto* window = static_cast<QWidget*>(receiver)->window();
            QMetaObject::invokeMethod(
                this,
                [this, window] {
                    nanoseconds = clock.nsecsElapsed();
                    // Counting stops with the clock: what the same pass of posted events runs after the
                    // stamp (work left for after the paint) is no part of the opening.
                    CALLGRIND_TOGGLE_COLLECT;
                    if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isModal())
                        dialog->reject();
                    m_loop->quit();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QString m_name;
    QEventLoop* m_loop;
    bool m_seen = false;
};

void click(MainWindow& window, const char16_t* name) {
    auto* button = window.findChild<QAbstractButton*>(QString::fromUtf16(name));
    if (!button) {
        std::fprintf(stderr, "no button %s\n", qPrintable(QString::fromUtf16(name)));
        std::exit(2);
    }
    button->click();
}

void settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// The timed part, the only part that callgrind counts (the watch stops the count with the clock).
qint64 timedOpening(MainWindow& window, const Opening& opening) {
    QEventLoop loop;
    PaintWatch watch(QString::fromUtf16(opening.painted), &loop);
    qApp->installEventFilter(&watch);
    CALLGRIND_TOGGLE_COLLECT;
    watch.clock.start();
    click(window, opening.click);  // a modal dialog runs its own loop here, and the watch closes it
    if (watch.nanoseconds < 0) {
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (watch.nanoseconds < 0) CALLGRIND_TOGGLE_COLLECT;  // no paint came: counting stops here
    qApp->removeEventFilter(&watch);
    return watch.nanoseconds;
}

int child(const QString& what, const QString& folder) {
    const Opening* opening = findOpening(what);
    if (!opening) {
        std::fprintf(stderr, "unknown opening %s\n", qPrintable(what));
        return 2;
    }
    int argc = 1;
    char name[] = "bench_first_opening";
    char* argv[] = {name, nullptr};
    // Set up as the editor's main does.
    QApplication::setApplicationName(QStringLiteral("domurin8-editor"));
    applyRememberedScale();
    QApplication app(argc, argv);
    setUpApplication();
    gamefiles::backup::resetSession(qEnvironmentVariable("DOMURIN_BENCH_BACKUPS"));
    widgets::setMessageHook(
        [](widgets::MessageKind, const QString& text) { qWarning("%s", qPrintable(text)); });
    widgets::setQuestionHook([](const QString&) { return true; });  // 그림·보물 and 신장수 close the save

    MainWindow window(folder);
    window.show();
    while (!window.windowHandle() || !window.windowHandle()->isExposed()) QCoreApplication::processEvents();
    settle();  // the first paint, then the name tables
    if (opening->openSave) {
        click(window, u"열기버튼");
        settle();
        click(window, u"오픈(1)");
        settle();
    }
    for (const char16_t* before : opening->before) {
        click(window, before);
        settle();
    }
    const qint64 ns = timedOpening(window, *opening);
    if (ns < 0) {
        std::fprintf(stderr, "%s: no paint of %s\n", opening->what,
                     qPrintable(QString::fromUtf16(opening->painted)));
        return 1;
    }
    std::printf("%.3f\n", ns / 1e6);
    std::fflush(stdout);
    std::_Exit(0);  // no teardown: nothing after the paint is timed
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

int parent(int runs, const QString& self) {
    QTemporaryDir work;
    const QString folder = work.filePath(QStringLiteral("game"));
    const QString backups = work.filePath(QStringLiteral("backups"));
    demo::Options options;
    options.saveSlots = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    QString error;
    if (!QDir().mkpath(folder) || !demo::writeDemoFolder(folder, options, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // A few backups for the backup dialog to list, as after the editor has saved in an earlier run.
    gamefiles::backup::resetSession(backups);
    for (const QString& file : {gamefiles::gamefolder::slotFileName(1),
                                gamefiles::gamefolder::slotFileName(2), gamefiles::gamefolder::kScenario}) {
        if (!gamefiles::backup::mayWrite(gamefiles::gamefolder::filePath(folder, file), &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), work.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), work.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("DOMURIN_BENCH_BACKUPS"), backups);
    const QString runtime = work.filePath(QStringLiteral("run"));
    if (QDir().mkpath(runtime))
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    std::map<std::string, std::vector<double>> samples;
    // Round by round, so that a change of the machine's load touches every opening alike.
    for (int round = 0; round <= runs; ++round) {
        for (const Opening& o : openings()) {
            QProcess process;
            process.setProcessEnvironment(env);
            process.start(self, {QStringLiteral("--child"), QLatin1String(o.what), folder});
            if (!process.waitForFinished(30000) || process.exitCode() != 0) {
                std::fprintf(stderr, "%s failed: %s\n", o.what, process.readAllStandardError().constData());
                return 1;
            }
            if (round > 0)  // round 0 warms the file caches
                samples[o.what].push_back(process.readAllStandardOutput().trimmed().toDouble());
        }
    }
    std::printf("first openings, %d fresh processes each (ms): median  min  max\n", runs);
    for (const Opening& o : openings()) {
        const std::vector<double>& v = samples[o.what];
        std::printf("  %-14s %7.2f %7.2f %7.2f\n", o.what, median(v), *std::min_element(v.begin(), v.end()),
                    *std::max_element(v.begin(), v.end()));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && QByteArray(argv[1]) == "--child")
        return child(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    qputenv("QT_QPA_PLATFORM", "offscreen");  // the demo folder draws its pictures
    QGuiApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 11;
    return parent(runs, QCoreApplication::applicationFilePath());
}
