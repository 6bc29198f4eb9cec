/*
 * Runs a long function on a worker thread while the calling thread waits in a nested event loop,
 * so its windows keep painting. runWithProgress queues the work to an object living on the worker,
 * and the Progress object links the two threads: the dialog polls it on a timer and puts cancel
 * requests into it. The worker reports its end with a call queued to the loop, which sets the flag
 * the caller waits for. An application-wide event filter holds back input during the wait.
 */
#include "widgets/progress_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

using namespace gamefiles;

namespace widgets {

namespace {

// Writing leaves the switch by break and shares the return after it, so every path yields a text.
QString phaseText(progress::Phase phase) {
    switch (phase) {
        case progress::Phase::Reading:
            return QStringLiteral("백업 파일을 읽는 중입니다.");
        case progress::Phase::Comparing:
            return QStringLiteral("지금의 파일을 백업과 비교하는 중입니다.");
        case progress::Phase::BackingUp:
            return QStringLiteral("지금의 파일을 백업하는 중입니다.");
        case progress::Phase::Writing:
            break;
    }
    return QStringLiteral("파일에 쓰는 중입니다. 이제 취소할 수 없습니다.");
}

class ProgressDialog : public QDialog {
public:
    ProgressDialog(QWidget* parent, const QString& title, progress::Progress& progress)
        : QDialog(parent), m_progress(progress) {
        setObjectName(QStringLiteral("작업진행_대화상자"));
        setWindowTitle(title);
        setModal(true);
        auto* layout = new QVBoxLayout(this);
        m_label = new QLabel(this);
        m_label->setObjectName(QStringLiteral("작업진행_라벨"));
        m_label->setMinimumWidth(320);
        layout->addWidget(m_label);
        m_bar = new QProgressBar(this);
        m_bar->setObjectName(QStringLiteral("작업진행_막대"));
        m_bar->setRange(0, 1000);
        layout->addWidget(m_bar);
        m_cancel = new QPushButton(QStringLiteral("취소"), this);
        m_cancel->setObjectName(QStringLiteral("작업취소_버튼"));
        layout->addWidget(m_cancel, 0, Qt::AlignRight);
        connect(m_cancel, &QPushButton::clicked, this, [this] { cancel(); });
        refresh();
    }

    void refresh() {
        const qint64 total = m_progress.total(), done = m_progress.done();
        // The bar counts in thousandths: 16 of 64 gives 250. While the total is still zero the
        // division is skipped and the bar stays at 0; a count beyond the total stops at 1000.
        m_bar->setValue(total > 0 ? int(qMin<qint64>(1000, done * 1000 / total)) : 0);
        // Writing is tested before the cancel request, so a request that came too late does not
        // show as being carried out.
        if (m_progress.writing()) {
            m_label->setText(phaseText(progress::Phase::Writing));
            m_cancel->setEnabled(false);
        } else if (m_progress.cancelAsked()) {
            m_label->setText(QStringLiteral("취소하는 중입니다."));
            m_cancel->setEnabled(false);
        } else {
            m_label->setText(phaseText(m_progress.phase()));
        }
    }

    // Leaves the request in the Progress object and returns at once; the dialog stays until
    // runWithProgress returns.
    void cancel() {
        m_progress.requestCancel();
        refresh();
    }

    // The work ends the dialog, never the player: Escape and the close button ask for the cancel.
    void reject() override { cancel(); }
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        cancel();
    }

private:
    progress::Progress& m_progress;
    QLabel* m_label = nullptr;
    QProgressBar* m_bar = nullptr;
    QPushButton* m_cancel = nullptr;
};

// Keeps the player's input away from every window but the progress dialog while the work runs, also before
// the dialog appears.
class InputGuard : public QObject {
public:
    // Installed on the application, the filter sees an event before its receiver does. The dialog
    // must outlive the guard, which keeps a bare pointer to it.
    explicit InputGuard(const QDialog* dialog) : m_dialog(dialog) { qApp->installEventFilter(this); }
    ~InputGuard() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::Wheel:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::Close:
            case QEvent::Drop:
                break;
            // Paint, timer and queued-call events pass; otherwise the dialog could not redraw and
            // the end of the work could not reach the loop.
            default:
                return false;
        }
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && m_dialog->isVisible() && m_dialog->isAncestorOf(widget)) return false;
        if (widget && widget == m_dialog) return false;
        event->ignore();
        return true;
    }

private:
    const QDialog* m_dialog;
};

// One thread for every long work, started with the first and kept for the life of the program: with
// MinGW's runtime, the end of a thread that had saved hung the program's exit.
QObject* workContext() {
    static QObject* context = [] {
        auto* thread = new QThread;
        thread->setObjectName(QStringLiteral("long file work"));
        thread->start();
        auto* object = new QObject;
        // Calls queued to this object run in the event loop of the thread it belongs to, so works
        // run one after another.
        object->moveToThread(thread);
        return object;
    }();
    return context;
}

}  // namespace

bool runWithProgress(QWidget* parent, const QString& title, progress::Progress& progress,
                     const std::function<bool()>& work) {
    bool result = false;
    ProgressDialog dialog(parent, title, progress);
    const InputGuard guard(&dialog);
    QEventLoop loop;
    // Set and read on the calling thread alone, so it needs no lock.
    bool ended = false;
    QTimer show;
    show.setSingleShot(true);
    QObject::connect(&show, &QTimer::timeout, &dialog, [&dialog] { dialog.show(); });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &dialog, [&dialog] { dialog.refresh(); });
    show.start(kProgressShownAfterMs);
    poll.start(30);
    // Capturing the locals by reference works because this function does not return until the
    // queued end has run.
    QMetaObject::invokeMethod(
        workContext(),
        [&] {
            {
                // The inner block ends the scope before the end is posted, since the caller may
                // destroy progress right after.
                const progress::Scope scope(&progress);
                result = work();
            }
            // The end is told through the window's own events: this thread touches nothing of the caller's
            // after it, and the caller cannot return before it has been told.
            QMetaObject::invokeMethod(
                &loop,
                [&] {
                    ended = true;
                    loop.quit();
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    while (!ended) loop.exec();
    return result;
}

}  // namespace widgets
