#include "widgets/escape_keys.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace widgets {

namespace {

// The widget the input method composes in: set by a pre-edit text, cleared by a commit or an empty pre-edit,
// and by the widget losing the focus (the input method commits then).
// Also notes an Escape that reached an open drop-down list: the list closes on it before a window's
// shortcut for the same key runs, so the shortcut learns of it here, until the events of that key are done.
class CompositionWatch : public QObject {
public:
    QPointer<QWidget> composingIn;
    bool listTookEscape = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if ((event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && QApplication::activePopupWidget() &&
            !listTookEscape) {
            listTookEscape = true;
            QTimer::singleShot(0, this, [this] { listTookEscape = false; });
        }
        if (event->type() == QEvent::InputMethod && watched->isWidgetType()) {
            const auto* im = static_cast<QInputMethodEvent*>(event);
            auto* widget = static_cast<QWidget*>(watched);
            if (!im->preeditString().isEmpty())
                composingIn = widget;
            else if (composingIn == widget)
                composingIn = nullptr;
        } else if (event->type() == QEvent::FocusOut && watched == composingIn) {
            composingIn = nullptr;
        }
        return false;
    }
};

CompositionWatch* watch() {
    static CompositionWatch* instance = nullptr;
    if (!instance && qApp) {
        instance = new CompositionWatch;
        instance->setParent(qApp);
        qApp->installEventFilter(instance);
    }
    return instance;
}

}  // namespace

void watchCompositions() {
    watch();
}

bool composing(const QWidget* widget) {
    CompositionWatch* w = watch();
    return w && widget && w->composingIn == widget;
}

bool escapeTakenByListOrComposition() {
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        return true;
    }
    if (CompositionWatch* w = watch(); w && w->listTookEscape) return true;
    QWidget* focus = QApplication::focusWidget();
    if (!composing(focus)) return false;
    // The syllable is dropped, not committed: the text stays as it was before the composition began.
    QGuiApplication::inputMethod()->reset();
    if (composing(focus)) {
        QInputMethodEvent cancel;
        QApplication::sendEvent(focus, &cancel);
    }
    watch()->composingIn = nullptr;
    return true;
}

}  // namespace widgets
