#include "widgets/edit_boxes.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QToolTip>
#include <QValidator>
#include <algorithm>
#include <cmath>
#include <limits>

#include "gamefiles/cp949.h"
#include "gamefiles/name_fields.h"

namespace {
// The characters of text that code page 949 cannot hold.
QString unstorableCharacters(const QString& text) {
    // Most texts hold nothing the code page lacks: one conversion (none for plain ASCII) settles that.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; }) ||
        cp949::canEncode(text))
        return QString();
    QString found;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        if (!cp949::canEncode(character)) found += character;
        i += length - 1;
    }
    return found;
}

int unstorableCount(const QString& text) {
    return int(unstorableCharacters(text).size());
}

// Accepts a text that fits the field, and any text no longer than the one the box held before the key (so
// that a stored text wider than the field can still be edited down); refuses keys that would overflow, and
// a character the code page cannot hold (a stored text that already holds one can still be edited).
class ByteLimitValidator : public QValidator {
public:
    using Length = std::function<int(const QString&)>;
    ByteLimitValidator(QLineEdit* box, int bytes, Length length, const int* bytesBefore,
                       const int* unstorableBefore)
        : QValidator(box),
          m_box(box),
          m_bytes(bytes),
          m_length(std::move(length)),
          m_bytesBefore(bytesBefore),
          m_unstorableBefore(unstorableBefore) {}
    State validate(QString& input, int&) const override {
        const QString unstorable = unstorableCharacters(input);
        if (unstorable.size() > *m_unstorableBefore) {
            QToolTip::showText(
                m_box->mapToGlobal(QPoint(0, m_box->height())),
                QStringLiteral("게임에서 쓸 수 없는 글자는 넣을 수 없습니다: %1").arg(unstorable), m_box);
            return Invalid;
        }
        const int length = m_length(input);
        return length <= m_bytes || length <= *m_bytesBefore ? Acceptable : Invalid;
    }

private:
    QLineEdit* m_box;
    int m_bytes;
    Length m_length;
    const int* m_bytesBefore;
    const int* m_unstorableBefore;
};
}  // namespace

EditBox::EditBox(const QString& name, QWidget* parent) : QLineEdit(parent) {
    setObjectName(name);
}

int EditBox::storedLength(const QString& text) const {
    return m_namePart ? namefields::storedNamePartLength(text) : cp949::encodedLength(text);
}

void EditBox::measure(const QString& shown) {
    if (shown == m_measured && !m_measured.isNull()) return;  // a text set by code is measured once
    m_measured = shown;
    QByteArray bytes;
    if (cp949::encode(shown, &bytes)) {
        // One conversion serves both counts; a name part's spaces (one byte each) are not stored.
        m_bytesShown = int(bytes.size()) - (m_namePart ? int(shown.count(QLatin1Char(' '))) : 0);
        m_unstorableShown = 0;
        return;
    }
    m_bytesShown = storedLength(shown);
    m_unstorableShown = unstorableCount(shown);
}

void EditBox::setByteLimit(int bytes) {
    m_byteLimit = bytes;
    measure(text());
    connect(this, &QLineEdit::textChanged, this, &EditBox::measure);
    setValidator(new ByteLimitValidator(
        this, bytes, [this](const QString& input) { return storedLength(input); }, &m_bytesShown,
        &m_unstorableShown));
}

void EditBox::setNamePartLimit() {
    m_namePart = true;
    setByteLimit(namefields::kPartWidth);
}

void EditBox::setText(const QString& text) {
    if (m_byteLimit >= 0) measure(text);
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
