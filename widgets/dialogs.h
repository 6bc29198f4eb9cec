#pragma once
// The small modal dialogs of the main window: the version screen, the exit question, the save question and
// the other yes/no questions.

#include <QDialog>

// Version screen: a click anywhere or any key closes it.
class VersionScreen : public QDialog {
    Q_OBJECT
public:
    explicit VersionScreen(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
};

// A yes/no question whose answer is kept in a 16-bit result: 1 after "예", 0 after "아니오" or the close box.
class QuestionDialog : public QDialog {
    Q_OBJECT
public:
    qint16 answer() const { return m_answer; }

protected:
    QuestionDialog(const QString& name, const QString& caption, const QStringList& lines, QWidget* parent);
    void showEvent(QShowEvent* event) override;

private:
    qint16 m_answer = 0;
};

// Exit question "종료하시겠습니까?"; its result is ProgExit.
class ExitDialog : public QuestionDialog {
    Q_OBJECT
public:
    explicit ExitDialog(QWidget* parent = nullptr);
    qint16 ProgExit() const { return answer(); }
};

// Save question shown when a changed entry is left; its result is ProgSave.
class SaveDialog : public QuestionDialog {
    Q_OBJECT
public:
    explicit SaveDialog(QWidget* parent = nullptr);
    qint16 ProgSave() const { return answer(); }
};

// Any other yes/no question, under the program's name: its text, "예" and "아니오".
class YesNoDialog : public QuestionDialog {
    Q_OBJECT
public:
    YesNoDialog(const QString& text, QWidget* parent = nullptr);
};
