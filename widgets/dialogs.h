#pragma once
// The small modal dialogs of the main window: the version screen, the exit question, the save question and
// the other yes/no questions.

#include <QDialog>

namespace widgets {

// The program's name, the title of its main window and of the questions it asks.
QString programName();

// Version screen: a click anywhere or any key closes it.
class VersionScreen : public QDialog {
    Q_OBJECT
public:
    explicit VersionScreen(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
};

// A question whose answer is kept in a 16-bit result: 1 after "예", 0 after "아니오"; the close box and
// Escape leave closeAnswer. A question with a cancel button ("취소", objectName 취소버튼) answers 2 for it.
class QuestionDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr qint16 Yes = 1, No = 0, Cancel = 2;
    qint16 answer() const { return m_answer; }

protected:
    QuestionDialog(const QString& name, const QString& caption, const QStringList& lines, QWidget* parent,
                   bool withCancel = false, qint16 closeAnswer = No);
    void showEvent(QShowEvent* event) override;

private:
    qint16 m_answer = 0;
    qint16 m_closeAnswer = No;
};

// Exit question "종료하시겠습니까?"; its result is ProgExit.
class ExitDialog : public QuestionDialog {
    Q_OBJECT
public:
    explicit ExitDialog(QWidget* parent = nullptr);
    qint16 ProgExit() const { return answer(); }
};

// Save question shown when a changed entry is left, with 예, 아니오 and 취소; its result is ProgSave. The
// close box and Escape answer 취소: the player goes back to the entry.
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

}  // namespace widgets
