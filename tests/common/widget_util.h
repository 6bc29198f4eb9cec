#pragma once
// Helpers of the widget tests: finding controls by their objectName and using them as a player does.

#include <QObject>
#include <QString>
#include <QWidget>

class QComboBox;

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

// Chooses a row of a combo box as a player does: the row is selected and the box reports the choice.
void chooseRow(QComboBox* box, int row);

}  // namespace testutil
