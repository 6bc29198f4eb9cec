#include "widgets/edit_boxes.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QValidator>
#include <algorithm>
#include <cmath>
#include <limits>

#include "gamefiles/cp949.h"

namespace {
// Accepts a text that fits the field, and any text no longer than the one the box held before the key (so
// that a stored text wider than the field can still be edited down); refuses keys that would overflow.
class ByteLimitValidator : public QValidator {
public:
    ByteLimitValidator(QObject* parent, int bytes, const int* bytesBefore)
        : QValidator(parent), m_bytes(bytes), m_bytesBefore(bytesBefore) {}
    State validate(QString& input, int&) const override {
        const int length = cp949::encodedLength(input);
        return length <= m_bytes || length <= *m_bytesBefore ? Acceptable : Invalid;
    }

private:
    int m_bytes;
    const int* m_bytesBefore;
};
}  // namespace

EditBox::EditBox(const QString& name, QWidget* parent) : QLineEdit(parent) {
    setObjectName(name);
}

void EditBox::setByteLimit(int bytes) {
    m_byteLimit = bytes;
    m_bytesShown = cp949::encodedLength(text());
    connect(this, &QLineEdit::textChanged, this,
            [this](const QString& shown) { m_bytesShown = cp949::encodedLength(shown); });
    setValidator(new ByteLimitValidator(this, bytes, &m_bytesShown));
}

void EditBox::setText(const QString& text) {
    if (m_byteLimit >= 0) m_bytesShown = cp949::encodedLength(text);
    QLineEdit::setText(text);
}

void EditBox::keyPressEvent(QKeyEvent* event) {
    QLineEdit::keyPressEvent(event);
    emit keyPressed();
    if (!event->text().isEmpty() || event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)
        emit keyTyped();
}

void EditBox::inputMethodEvent(QInputMethodEvent* event) {
    const bool typed = !event->commitString().isEmpty() || !event->preeditString().isEmpty();
    QLineEdit::inputMethodEvent(event);
    if (typed) emit keyTyped();
}

NumberBox::NumberBox(const QString& name, std::function<double()> limit,
                     std::function<int(double)> replacement, QWidget* parent)
    : EditBox(name, parent), m_limit(std::move(limit)), m_replacement(std::move(replacement)) {
    setAlignment(Qt::AlignRight);
    setText(QStringLiteral("0"));
    connect(this, &QLineEdit::textChanged, this, &NumberBox::enforce);
}

NumberBox::NumberBox(const QString& name, int limit, int replacement, QWidget* parent)
    : NumberBox(
          name, [limit] { return double(limit); }, [replacement](double) { return replacement; }, parent) {}

int NumberBox::value() const {
    double number = 0;
    if (!parseTypedNumber(text(), &number)) return 0;
    const qint64 rounded = roundHalfEven(number);
    return int(std::clamp<qint64>(rounded, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void NumberBox::enforce() {
    double number = 0;
    if (!parseTypedNumber(text(), &number)) {
        setText(QStringLiteral("0"));
        return;
    }
    if (number > m_limit())
        setText(QString::number(m_replacement(number)));
    else if (m_floor && number < *m_floor)
        setText(QString::number(*m_floor));
}

void NumberBox::setFloor(int floor) {
    m_floor = floor;
    enforce();
}

PopupComboBox::PopupComboBox(const QString& name, QWidget* parent) : QComboBox(parent) {
    setObjectName(name);
}

void PopupComboBox::showPopup() {
    emit popupOpened();
    QComboBox::showPopup();
}
