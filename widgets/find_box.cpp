#include "widgets/find_box.h"

#include <QKeyEvent>
#include <QLineEdit>

FindBox::FindBox(const QString& name, QWidget* parent) : QComboBox(parent) {
    setObjectName(name);
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    setMaxVisibleItems(20);
    connect(this, &QComboBox::activated, this, &FindBox::rowChosen);
}

int FindBox::findRow(const QString& text) const {
    for (int row = 0; row < count(); ++row)
        if (itemText(row).contains(text, Qt::CaseInsensitive)) return row;
    return -1;
}

void FindBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QComboBox::keyPressEvent(event);
        return;
    }
    event->accept();
    const int row = findRow(currentText());
    if (row >= 0)
        emit rowChosen(row);
    else
        emit notFound();
}
