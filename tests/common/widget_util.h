#pragma once
// Helpers of the widget tests: finding controls by their objectName and using them as a player does. Keys
// go to the focus widget (a click on a box gives it the focus, as the mouse does), rows are chosen in the
// open drop-down list, tabs by a click on the tab bar, and pictures are checked by the pixels on screen.

#include <QImage>
#include <QObject>
#include <QString>
#include <QWidget>

class QComboBox;
class QTabWidget;

namespace testutil {

// The control of that objectName below root; a missing control ends the test program at once, naming it.
template <typename T = QWidget>
T* namedChild(const QObject* root, const QString& name) {
    T* found = root->findChild<T*>(name);
    if (!found) qFatal("no control named %s", qPrintable(name));
    return found;
}

// A left click on the named button, as a player makes it.
void clickNamed(const QObject* root, const QString& name);

// A click into a box: its window is activated and the box takes the keyboard focus as from the mouse.
// Returns false when the box did not get the focus.
bool clickInto(QWidget* box);

// Keys typed on the keyboard: each character is a key press (with its text) sent to the focus widget, so
// Hangul is typed the same way as Latin letters.
void typeKeys(const QString& text);
void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Selects all text of the focus widget and types text over it.
void retype(const QString& text);

// Chooses a row of a combo box as a player does: the list is opened and the row clicked.
void chooseRow(QComboBox* box, int row);

// Shows tab `index` by a click on its tab.
void clickTab(QTabWidget* tabs, int index);

// What a widget shows on screen, as an image of its own size.
QImage shownImage(QWidget* widget);
// The picture a display shows: the shown pixels inside its frame, scaled to `size` (the picture's own).
QImage shownPicture(QWidget* display, QSize size);
// The picture a display shows at its own size in the middle of its frame.
QImage shownCentred(QWidget* display, QSize size);

}  // namespace testutil
