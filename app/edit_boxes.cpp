/*
 * Typing and text changes travel on separate paths. The event overrides let QLineEdit process the
 * input first and then emit keyTyped, so a receiver sees the new text. NumberBox instead hooks
 * textChanged, so typed text and setValue() both pass through enforce(), and value() parses the
 * text again on each call.
 */
#include "app/edit_boxes.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <cmath>

int roundHalfEven(double value) {
    // For example, 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(value);  // the default rounding mode rounds halves to even
    // Clamped before the cast, since converting an out-of-range double to int is undefined: 3e9
    // becomes 2147483647.
    if (r > 2147483647.0) return 2147483647;
    if (r < -2147483648.0) return -2147483647 - 1;
    return int(r);
}

EditBox::EditBox(const QString& name, QWidget* parent) : QLineEdit(parent) { setObjectName(name); }

void EditBox::keyPressEvent(QKeyEvent* event) {
    QLineEdit::keyPressEvent(event);
    // Arrow keys carry no text and are not reported.
    if (!event->text().isEmpty() || event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)
        emit keyTyped();
}

void EditBox::inputMethodEvent(QInputMethodEvent* event) {
    // Text still being composed counts as typing, not only committed text.
    const bool typed = !event->commitString().isEmpty() || !event->preeditString().isEmpty();
    QLineEdit::inputMethodEvent(event);
    if (typed) emit keyTyped();
}

NumberBox::NumberBox(const QString& name, std::function<double()> limit, std::function<int(double)> replacement,
                     QWidget* parent)
    : EditBox(name, parent), m_limit(std::move(limit)), m_replacement(std::move(replacement)) {
    setAlignment(Qt::AlignRight);
    setText(QStringLiteral("0"));
    connect(this, &QLineEdit::textChanged, this, &NumberBox::enforce);
}

NumberBox::NumberBox(const QString& name, int limit, int replacement, QWidget* parent)
    : NumberBox(name, [limit] { return double(limit); }, [replacement](double) { return replacement; }, parent) {}

int NumberBox::value() const { return roundHalfEven(text().trimmed().toDouble()); }

// setText() re-enters this method through textChanged. With limit and replacement both 100, typing
// 250 sets "100", which passes the second time. Negative numbers are left alone.
void NumberBox::enforce() {
    bool ok = false;
    const double number = text().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number)) {
        setText(QStringLiteral("0"));
        return;
    }
    if (number > m_limit()) setText(QString::number(m_replacement(number)));
}

PopupComboBox::PopupComboBox(const QString& name, QWidget* parent) : QComboBox(parent) { setObjectName(name); }

void PopupComboBox::showPopup() {
    // Emitted first, so a receiver can still change the items before the list appears.
    emit popupOpened();
    QComboBox::showPopup();
}
