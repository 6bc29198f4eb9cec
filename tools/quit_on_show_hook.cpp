// A start-up hook for timing: linked into a copy of the editor (its own main) and into the bare window, it
// ends the program as soon as its first main window has been exposed and painted, so the time from start to
// a shown main window can be taken from outside (scripts/windows/startup.sh). Before ending it prints the
// window's objectName to standard error, which proves which window was reached.
#include <QApplication>
#include <QMainWindow>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

namespace {

QMainWindow* mainWindowOf(QObject* receiver) {
    auto* window = qobject_cast<QWindow*>(receiver);
    if (!window) return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowHandle() == window) return qobject_cast<QMainWindow*>(w);
    return nullptr;
}

class QuitOnShow : public QObject {
public:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (m_done || event->type() != QEvent::Expose) return false;
        QMainWindow* window = mainWindowOf(receiver);
        if (!window) return false;
        m_done = true;
        // Queued: the expose is handled, and the first paint done, before the program ends.
        QMetaObject::invokeMethod(
            this,
            [window] {
                std::fprintf(stderr, "shown: %s\n", window->objectName().toUtf8().constData());
                std::fflush(nullptr);
                std::_Exit(0);  // no teardown: the figure is start to shown window
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    bool m_done = false;
};

void install() {
    QCoreApplication::instance()->installEventFilter(new QuitOnShow);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(install)
