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

using namespace gamefiles;

namespace widgets {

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

// Why a full box takes no more: "이 칸에는 한글 2자까지 들어갑니다" (two bytes a syllable in code page 949).
QString byteLimitTip(int bytes) {
    return QStringLiteral("이 칸에는 한글 %1자까지 들어갑니다").arg(bytes / 2);
}

QString numberOnlyTip(const NumberBox* box) {
    return QStringLiteral("숫자만 넣을 수 있습니다 (%1).").arg(box->rangeText());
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
        if (length <= m_bytes || length <= *m_bytesBefore) return Acceptable;
        // A syllable the input method commits into a full box is refused like any other key: say why, so
        // that it does not simply vanish.
        QToolTip::showText(m_box->mapToGlobal(QPoint(0, m_box->height())), byteLimitTip(m_bytes), m_box);
        return Invalid;
    }

private:
    QLineEdit* m_box;
    int m_bytes;
    Length m_length;
    const int* m_bytesBefore;
    const int* m_unstorableBefore;
};
// Accepts a number as the editors read it (gamefiles/typed_numbers) and the empty text, which the box turns
// into "0" at once; anything else is refused with a tool tip at the box, so that a slip of the finger never
// turns a value into 0.
class NumberValidator : public QValidator {
public:
    explicit NumberValidator(NumberBox* box) : QValidator(box), m_box(box) {}
    State validate(QString& input, int&) const override {
        double number = 0;
        if (input.isEmpty() || parseTypedNumber(input, &number)) return Acceptable;
        QToolTip::showText(m_box->mapToGlobal(QPoint(0, m_box->height())), numberOnlyTip(m_box), m_box);
        return Invalid;
    }

private:
    NumberBox* m_box;
};

// "007" -> "7", "-05" -> "-5": a digit typed in front of a zero does not leave the zero standing.
QString withoutLeadingZeros(const QString& text) {
    const qsizetype sign = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    qsizetype first = sign;
    while (first + 1 < text.size() && text[first] == QLatin1Char('0') && text[first + 1].isDigit()) ++first;
    return first == sign ? text : text.left(sign) + text.mid(first);
}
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
    // The text the box already shows, untouched since code set it (no typing to undo, the cursor at the
    // end as setText leaves it): setting it again would only repaint the box. Loading another entry sets
    // every box, and most keep their text.
    if (text == this->text() && !isUndoAvailable() && !isRedoAvailable() && !hasSelectedText() &&
        cursorPosition() == text.size() && !isModified())
        return;
    if (m_byteLimit >= 0) measure(text);
    QLineEdit::setText(text);
}

void EditBox::keyPressEvent(QKeyEvent* event) {
    QLineEdit::keyPressEvent(event);
    // Escape belongs to the window (it leaves the entry, or first closes a list or a composition): it is no
    // key in the box, though it carries a text of its own.
    if (event->key() == Qt::Key_Escape) return;
    emit keyPressed();
    if (!event->text().isEmpty() || event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)
        emit keyTyped();
}

void EditBox::inputMethodEvent(QInputMethodEvent* event) {
    // A syllable counts once the input method commits it: one still composing can be cancelled (Escape),
    // and every way of leaving the box commits it first.
    const bool typed = !event->commitString().isEmpty();
    QLineEdit::inputMethodEvent(event);
    if (typed) emit keyTyped();
}

NumberBox::NumberBox(const QString& name, std::function<double()> limit,
                     std::function<int(double)> replacement, QWidget* parent)
    : EditBox(name, parent), m_limit(std::move(limit)), m_replacement(std::move(replacement)) {
    setAlignment(Qt::AlignRight);
    setText(QStringLiteral("0"));
    setValidator(new NumberValidator(this));
    // Digits only: a Korean input method left in Hangul mode hands the box plain keys, which the validator
    // refuses with its tip, instead of composing a syllable in it.
    takeNoInputMethod();
    connect(this, &QLineEdit::textChanged, this, &NumberBox::enforce);
    connect(this, &QLineEdit::editingFinished, this, &NumberBox::roundToStep);
    showRange();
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
    const double limit = m_limit();
    if (limit != m_limitShown) showRange();  // a limit that follows the open save (임관: the year)
    double number = 0;
    if (!parseTypedNumber(text(), &number)) {
        // An emptied box (or a text set by code that is no number) shows 0, selected so that the next
        // digit replaces it.
        setText(QStringLiteral("0"));
        selectAll();
        return;
    }
    if (number > limit) {
        setText(QString::number(m_replacement(number)));
        return;
    }
    if (m_floor && number < *m_floor) {
        setText(QString::number(*m_floor));
        return;
    }
    const QString trimmed = withoutLeadingZeros(text());
    if (trimmed != text()) {
        const int fromEnd = int(text().size()) - cursorPosition();
        setText(trimmed);
        setCursorPosition(qMax(0, int(trimmed.size()) - fromEnd));
    }
}

void NumberBox::roundToStep() {
    double number = 0;
    if (m_step <= 1 || !parseTypedNumber(text(), &number)) return;
    const qint64 multiple = roundHalfEven(number / m_step) * m_step;
    if (QString::number(multiple) != text()) setText(QString::number(multiple));
}

void NumberBox::setFloor(int floor) {
    m_floor = floor;
    enforce();
    showRange();
}

void NumberBox::setStep(int step) {
    m_step = qMax(1, step);
    showRange();
}

void NumberBox::setUnit(const QString& unit) {
    m_unit = unit;
    showRange();
}

QString NumberBox::rangeText() const {
    const qint64 largest = qint64(std::floor(m_limit()));
    QString range = QStringLiteral("%1~%2%3").arg(m_floor.value_or(0)).arg(largest).arg(m_unit);
    if (m_step > 1) range += QStringLiteral(", %1%2 단위").arg(m_step).arg(m_unit);
    return range;
}

void NumberBox::showRange() {
    m_limitShown = m_limit();
    const QString range = QStringLiteral("(%1)").arg(rangeText());
    const QString tip = m_panelTip.isEmpty() ? range : m_panelTip + QLatin1Char(' ') + range;
    if (tip == toolTip()) return;
    m_settingTip = true;
    setToolTip(tip);
    m_settingTip = false;
}

void NumberBox::takeNoInputMethod() {
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhPreferNumbers | Qt::ImhNoPredictiveText);
}

bool NumberBox::event(QEvent* event) {
    if (event->type() == QEvent::ToolTipChange && !m_settingTip) {
        // The panel set its own text: the range follows it.
        m_panelTip = toolTip();
        showRange();
    }
    const bool result = EditBox::event(event);
    // QLineEdit turns the input method on again whenever the box becomes editable.
    if (event->type() == QEvent::ReadOnlyChange && !isReadOnly()) takeNoInputMethod();
    return result;
}

void NumberBox::inputMethodEvent(QInputMethodEvent* event) {
    // An input method that sends a composition anyway is not shown one: a syllable being composed is no
    // digit. What it commits goes through the validator like a key.
    if (event->commitString().isEmpty()) {
        if (!event->preeditString().isEmpty())
            QToolTip::showText(mapToGlobal(QPoint(0, height())), numberOnlyTip(this), this);
        event->accept();
        return;
    }
    QInputMethodEvent commit;
    commit.setCommitString(event->commitString(), event->replacementStart(), event->replacementLength());
    EditBox::inputMethodEvent(&commit);
}

void showAsReadOnly(QLineEdit* box) {
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    QPalette palette = box->palette();
    // A shade of the box's own white: the panels' window colour may be a dark background picture.
    palette.setColor(QPalette::Base, palette.color(QPalette::Base).darker(112));
    box->setPalette(palette);
}

PopupComboBox::PopupComboBox(const QString& name, QWidget* parent) : QComboBox(parent) {
    setObjectName(name);
}

void PopupComboBox::showPopup() {
    emit popupOpened();
    QComboBox::showPopup();
}

}  // namespace widgets
