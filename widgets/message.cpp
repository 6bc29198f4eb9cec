/*
 * Shows messages and questions as modal boxes, each kind behind a hook that can take its place. A
 * hook that is set answers at once and no box is built; setting an empty one brings the box back.
 * Without a hook, the call blocks in exec() until the box closes, while other events of the
 * program keep running.
 */
#include "widgets/message.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "widgets/dialogs.h"

namespace widgets {

namespace {
// Returned by reference, so the setter below changes the very hook that is tested here. Being a
// local static, it is built on first use, whatever the start-up order.
MessageHook& messageHook() {
    static MessageHook hook;
    return hook;
}
SaveQuestionHook& saveHook() {
    static SaveQuestionHook hook;
    return hook;
}

QuestionHook& questionHook() {
    static QuestionHook hook;
    return hook;
}

ChangedQuestionHook& changedHook() {
    static ChangedQuestionHook hook;
    return hook;
}

void show(QWidget* parent, MessageKind kind, const QString& text) {
    if (messageHook()) {
        messageHook()(kind, text);
        return;
    }
    // Both kinds offer just OK; the kind only selects the icon.
    QMessageBox box(kind == MessageKind::Warning ? QMessageBox::Warning : QMessageBox::Information,
                    QApplication::applicationDisplayName(), text, QMessageBox::Ok, parent);
    box.exec();
}
}  // namespace

void showInformation(QWidget* parent, const QString& text) {
    show(parent, MessageKind::Information, text);
}
void showError(QWidget* parent, const QString& text) {
    show(parent, MessageKind::Warning, text);
}

void setMessageHook(MessageHook hook) {
    messageHook() = std::move(hook);
}
void setSaveQuestionHook(SaveQuestionHook hook) {
    saveHook() = std::move(hook);
}
void setQuestionHook(QuestionHook hook) {
    questionHook() = std::move(hook);
}
void setChangedQuestionHook(ChangedQuestionHook hook) {
    changedHook() = std::move(hook);
}

ChangedAnswer askFileChanged(QWidget* parent, const QString& text) {
    if (changedHook()) return changedHook()(text);
    QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(),
                    text + QStringLiteral("\n\n파일에서 다시 읽을까요? 화면에서 고친 내용은 없어집니다."),
                    QMessageBox::NoButton, parent);
    QPushButton* reload = box.addButton(QStringLiteral("다시 읽기"), QMessageBox::AcceptRole);
    reload->setObjectName(QStringLiteral("다시읽기_버튼"));
    QPushButton* cancel = box.addButton(QStringLiteral("취소"), QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("취소_버튼"));
    // Enter and Escape both land on cancel, so reloading, which drops the edits on screen, takes a
    // deliberate choice.
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    // Closing the box by its title bar counts as the escape button, and so as Cancel.
    return box.clickedButton() == reload ? ChangedAnswer::Reload : ChangedAnswer::Cancel;
}

SaveAnswer askSaveChanges(QWidget* parent) {
    if (saveHook()) return saveHook()();
    SaveDialog dialog(parent);
    dialog.exec();
    switch (dialog.ProgSave()) {
        case SaveDialog::Yes:
            return SaveAnswer::Save;
        case SaveDialog::No:
            return SaveAnswer::Discard;
        // Whatever is neither yes nor no becomes Cancel, which makes leaveEntry stay on the entry
        // with its edits.
        default:
            return SaveAnswer::Cancel;
    }
}

bool askYesNo(QWidget* parent, const QString& text) {
    if (questionHook()) return questionHook()(text);
    YesNoDialog dialog(text, parent);
    dialog.exec();
    // Only the answer 1 is a yes; any other value reads as no.
    return dialog.answer() == 1;
}

}  // namespace widgets
