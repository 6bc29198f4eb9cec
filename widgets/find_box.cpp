#include "widgets/find_box.h"

#include <QCompleter>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QtMath>

#include "gamefiles/game_tables.h"

using namespace gamefiles;

namespace widgets {

namespace {
constexpr int kFindBoxContentsLength = 8;  // characters of the size of an X: four Hangul syllables

// A combo box gives a new line edit that has no completer one of its own, a search of its rows that the
// find box turns off again at once, and making it costs as much as the rest of the box. Each line edit is
// handed this one instead, which the box takes off again (setCompleter(nullptr)) and nothing ever uses.
QCompleter* placeholderCompleter() {
    static QPointer<QCompleter> completer;
    if (!completer) completer = new QCompleter(QCoreApplication::instance());
    return completer;
}
}  // namespace

FindBox::FindBox(const QString& name, QWidget* parent) : QComboBox(parent) {
    setObjectName(name);
    // What setEditable(true) does, without the completer: the line edit with the box's palette. The drop-down
    // list is made when it first drops down.
    auto* edit = new QLineEdit(this);
    edit->setPalette(palette());
    edit->setCompleter(placeholderCompleter());
    setLineEdit(edit);
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(20);
    // Sized by a length of text, not by its rows (see sizeHint()).
    setMinimumContentsLength(kFindBoxContentsLength);
    // A row is chosen by Enter or in the drop-down list, nowhere else. The editable combo box would also
    // choose the row whose text equals the typed text when its line edit loses focus, which happens when
    // the save question opens over the panel: that second choice asked a second question over the first.
    disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
    connect(this, &QComboBox::activated, this, &FindBox::choose);
}

QSize FindBox::sizeHint() const {
    // The size QComboBox gives under AdjustToMinimumContentsLengthWithIcon with an icon size of nothing: a
    // length of text, not the widest row, since measuring every name of a list of hundreds was most of the
    // cost of a panel's first opening, and the layouts give the boxes more room than their names need.
    // Worked out here because setting that policy (or the icon size) makes the drop-down list (a list view
    // and its frame) at once, which is as much work again as the rest of the box.
    // The rows have no icons, and the box is measured as with an icon size of nothing (setIconSize would
    // make the list too).
    const QSize icon(0, 0);
    const QFontMetrics& metrics = fontMetrics();
    QSize text(minimumContentsLength() * metrics.horizontalAdvance(QLatin1Char('X')) + icon.width() + 4,
               qMax(qMax(qCeil(QFontMetricsF(metrics).height()), 14) + 2, icon.height() + 2));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, this);
}

QSize FindBox::minimumSizeHint() const {
    return sizeHint();
}

void FindBox::choose(int row) {
    // One choice at a time: a choice made while the last one is still being handled (its save question
    // is open) is dropped.
    if (m_choosing) return;
    m_choosing = true;
    emit rowChosen(row);
    m_choosing = false;
}

int FindBox::findRow(const QString& text) const {
    QStringList rows;
    rows.reserve(count());
    for (int row = 0; row < count(); ++row) rows << itemText(row);
    return ::findRow(rows, text);
}

void FindBox::showRow(int row) {
    const QSignalBlocker blocker(this);
    setCurrentIndex(row);
    if (row >= 0) setEditText(itemText(row));
}

void FindBox::addRows(const QStringList& texts, const QList<int>& numbers) {
    auto* rows = qobject_cast<QStandardItemModel*>(model());
    if (!rows) {
        for (qsizetype i = 0; i < texts.size(); ++i) addItem(texts[i], numbers.value(i));
        return;
    }
    // The items addItem would make: the text, and the number under Qt::UserRole.
    QList<QStandardItem*> items;
    items.reserve(texts.size());
    for (qsizetype i = 0; i < texts.size(); ++i) {
        auto* item = new QStandardItem(texts[i]);
        item->setData(numbers.value(i), Qt::UserRole);
        items << item;
    }
    rows->invisibleRootItem()->appendRows(items);
}

void FindBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QComboBox::keyPressEvent(event);
        return;
    }
    event->accept();
    const int row = findRow(currentText());
    if (row >= 0)
        choose(row);
    else
        emit notFound();
}

}  // namespace widgets
