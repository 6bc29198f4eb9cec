#include "common/widget_util.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace testutil {

void clickNamed(const QObject* root, const QString& name) {
    QTest::mouseClick(namedChild<QAbstractButton>(root, name), Qt::LeftButton);
}

bool clickInto(QWidget* box) {
    QWidget* window = box->window();
    if (!window->isVisible()) window->show();
    if (QApplication::activeWindow() != window) {
        // (A closed drop-down list may still count as the focus window of the offscreen platform, and
        // qWaitForWindowActive accepts a window whose transient child has the focus: wait for the window
        // itself.)
        window->activateWindow();
        if (!QTest::qWaitFor([window] { return QApplication::activeWindow() == window; })) {
            qWarning("clickInto: the window of %s is not active", qPrintable(box->objectName()));
            return false;
        }
    }
    // A box on a tab that is not on show: the player shows its tab first.
    for (QWidget* w = box; w && !box->isVisible(); w = w->parentWidget()) {
        auto* tabs =
            qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr);
        if (tabs && tabs->indexOf(w) >= 0) clickTab(tabs, tabs->indexOf(w));
    }
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    const bool focused = box->hasFocus() || box->isAncestorOf(QApplication::focusWidget());
    if (!focused) qWarning("clickInto: %s did not take the focus", qPrintable(box->objectName()));
    return focused;
}

void typeKeys(const QString& text) {
    for (const QChar ch : text) {
        QWidget* target = QApplication::focusWidget();
        if (!target) qFatal("no focus widget to type into");
        if (ch.unicode() < 0x80) {
            QTest::keyClick(target, ch.toLatin1());
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &release);
    }
}

void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    // A key reaches the focus widget, or the active window itself when nothing in it has the focus.
    QWidget* target = QApplication::focusWidget();
    if (!target) target = QApplication::activeWindow();
    if (!target) qFatal("no focus widget or active window for a key");
    QTest::keyClick(target, key, modifiers);
}

void retype(const QString& text) {
    pressKey(Qt::Key_A, Qt::ControlModifier);
    typeKeys(text);
}

void chooseRow(QComboBox* box, int row) {
    box->showPopup();
    QAbstractItemView* view = box->view();
    if (!view->window()->isVisible() && !QTest::qWaitForWindowExposed(view->window()))
        qFatal("the drop-down list did not open");
    const QModelIndex index = view->model()->index(row, box->modelColumn(), view->rootIndex());
    view->scrollTo(index);
    const QPoint at = view->visualRect(index).center();
    // The pointer moves onto the row first, as a player's does: a release that comes without a move right
    // after the list opened would count as the end of the click that opened it.
    QTest::mouseMove(view->viewport(), at);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    if (view->window()->isVisible()) qFatal("the drop-down list did not take the click");
}

void clickTab(QTabWidget* tabs, int index) {
    QTabBar* bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

QImage shownImage(QWidget* widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage shownPicture(QWidget* display, QSize size) {
    QRect inside = display->rect();
    if (auto* frame = qobject_cast<QFrame*>(display)) inside = frame->contentsRect();
    const QImage shown = display->grab(inside).toImage().convertToFormat(QImage::Format_RGB32);
    return shown.size() == size ? shown : shown.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

QImage shownCentred(QWidget* display, QSize size) {
    QRect inside = display->rect();
    if (auto* frame = qobject_cast<QFrame*>(display)) inside = frame->contentsRect();
    QRect picture(QPoint(0, 0), size);
    picture.moveCenter(inside.center());
    return display->grab(picture).toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace testutil
