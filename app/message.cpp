/*
 * Shows the program's message boxes and asks the save question. Both paths check a replaceable
 * hook first: once one is set, it receives the message or supplies the answer, and no modal box
 * opens.
 */
#include "app/message.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {
// Returned by reference, so the setter below can assign to the one static hook that show() tests.
MessageHook& messageHook() {
    static MessageHook hook;
    return hook;
}
SaveQuestionHook& saveHook() {
    static SaveQuestionHook hook;
    return hook;
}

void show(QWidget* parent, MessageKind kind, const QString& text) {
    if (messageHook()) {
        messageHook()(kind, text);
        return;
    }
    QMessageBox box(kind == MessageKind::Warning ? QMessageBox::Warning : QMessageBox::Information,
                    QApplication::applicationDisplayName(), text, QMessageBox::Ok, parent);
    box.exec();
}
}  // namespace

void showInformation(QWidget* parent, const QString& text) { show(parent, MessageKind::Information, text); }
void showError(QWidget* parent, const QString& text) { show(parent, MessageKind::Warning, text); }

void setMessageHook(MessageHook hook) { messageHook() = std::move(hook); }
void setSaveQuestionHook(SaveQuestionHook hook) { saveHook() = std::move(hook); }

bool askSaveChanges(QWidget* parent) {
    if (saveHook()) return saveHook()();
    QMessageBox box(QMessageBox::Question, QStringLiteral("대화 상자 캡션"),
                    QStringLiteral("데이터가 변경되었습니다.\n저장하시겠습니까?"), QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(QStringLiteral("예"), QMessageBox::YesRole);
    box.addButton(QStringLiteral("아니오"), QMessageBox::NoRole);
    box.exec();
    // Compares against the yes button alone, so ending the box in some other way counts as not
    // saving.
    return box.clickedButton() == static_cast<QAbstractButton*>(yes);
}
