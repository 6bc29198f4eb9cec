#pragma once
// Text and number boxes of the editing panels. A key typed into a box (also a syllable committed by a
// Korean input method) is reported, so that the panel can mark its entry as changed; text set by code is
// not. A number box checks its text on every change, also changes made by loading: a text that is not a
// number becomes "0", and a number above the box's limit is replaced.

#include <QComboBox>
#include <QLineEdit>
#include <functional>

class EditBox : public QLineEdit {
    Q_OBJECT
public:
    explicit EditBox(const QString& name, QWidget* parent = nullptr);
signals:
    void keyTyped();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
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

private:
    void enforce();
    std::function<double()> m_limit;
    std::function<int(double)> m_replacement;
};

// A combo box that reports when its list is opened.
class PopupComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit PopupComboBox(const QString& name, QWidget* parent = nullptr);
    void showPopup() override;
signals:
    void popupOpened();
};

// Round half to even, the conversion every typed number goes through.
int roundHalfEven(double value);
