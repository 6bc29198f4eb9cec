#pragma once
// Text and number boxes of the editing panels. A key typed into a box (also a syllable committed by a
// Korean input method) is reported, so that the panel can mark its entry as changed; text set by code is
// not. A number box refuses a key or a paste that would leave a text that is not a number (with a tool tip
// saying why), shows "0" selected when it is emptied (so the next digit replaces it), and checks its text on
// every change, also changes made by loading: a number above the box's limit is replaced. Its tool tip names
// its range after the text the panel gave it ("무력 (0~100)").

#include <QComboBox>
#include <QLineEdit>
#include <functional>
#include <optional>

#include "gamefiles/typed_numbers.h"

namespace widgets {

class EditBox : public QLineEdit {
    Q_OBJECT
public:
    explicit EditBox(const QString& name, QWidget* parent = nullptr);
    // A box for a text field of `bytes` bytes: typing stops once the text fills the field in code page 949
    // bytes, so a name is never cut or refused after the fact. Text set by code (a name as stored) is shown
    // as it is; a text already longer than the field can still be shortened.
    // A character code page 949 cannot hold is refused as it is typed, with a tool tip at the box saying why.
    void setByteLimit(int bytes);
    // A box for a 4-byte name part: the limit counts the stored form, spaces dropped, so "자 룡" fits.
    void setNamePartLimit();
    int byteLimit() const { return m_byteLimit; }
    // Shows a text set by code (hides QLineEdit::setText, so that the byte limit knows the text's width
    // before the line edit checks it).
    void setText(const QString& text);
signals:
    void keyTyped();    // a key that types or deletes text, or text committed by an input method
    void keyPressed();  // any key pressed in the box, also one that only moves the cursor

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    int storedLength(const QString& text) const;
    void measure(const QString& shown);  // the byte count and unstorable characters of the text on show
    int m_byteLimit = -1;
    bool m_namePart = false;
    int m_bytesShown = 0;       // stored bytes of the text on show, for the byte limit
    int m_unstorableShown = 0;  // characters of the text on show that code page 949 cannot hold
    QString m_measured;         // the text the two counts above were taken from
};

class NumberBox : public EditBox {
    Q_OBJECT
public:
    // limit(): the current upper limit; above it the text becomes replacement(value).
    NumberBox(const QString& name, std::function<double()> limit, std::function<int(double)> replacement,
              QWidget* parent = nullptr);
    NumberBox(const QString& name, int limit, int replacement, QWidget* parent = nullptr);

    // The number shown, rounded to the nearest whole number (halves to the even neighbour).
    int value() const;
    void setValue(int value) { setText(QString::number(value)); }
    // A number below floor becomes floor (for a box whose field cannot hold a negative number).
    void setFloor(int floor);
    // For a field that stores multiples of step: when the player leaves the box or presses Enter, the text
    // becomes the nearest multiple (halves to the even neighbour), the value the save will store.
    void setStep(int step);
    int step() const { return m_step; }
    // The unit named after the numbers of the range in the tool tip ("명").
    void setUnit(const QString& unit);
    // "0~100": the range the box accepts, with its unit and step.
    QString rangeText() const;

protected:
    bool event(QEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    void takeNoInputMethod();
    void enforce();
    void roundToStep();
    void showRange();  // the tool tip: the panel's text, then the range
    std::function<double()> m_limit;
    std::function<int(double)> m_replacement;
    std::optional<int> m_floor;
    int m_step = 1;
    QString m_unit;
    QString m_panelTip;  // the tool tip the panel set, before the range
    double m_limitShown = 0;
    bool m_settingTip = false;
};

// A box that only shows a value (an officer's number, a value nobody edits): read-only, on a grey field, and
// skipped by Tab.
void showAsReadOnly(QLineEdit* box);

// A combo box that reports when its list is opened.
class PopupComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit PopupComboBox(const QString& name, QWidget* parent = nullptr);
    void showPopup() override;
signals:
    void popupOpened();
};

}  // namespace widgets
