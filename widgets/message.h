#pragma once
// Every message the editor shows goes through these functions: an information box with an OK button, and
// the save question that every panel asks before it leaves a changed entry. Tests install a hook to see
// the texts and answer the question without a blocking dialog.

#include <QString>
#include <functional>

class QWidget;

enum class MessageKind { Information, Warning };

using MessageHook = std::function<void(MessageKind kind, const QString& text)>;
// The save question's hook returns the answer: true for "예".
using SaveQuestionHook = std::function<bool()>;

void showInformation(QWidget* parent, const QString& text);
void showError(QWidget* parent, const QString& text);

// Asks "데이터가 변경되었습니다. 저장하시겠습니까?"; true when the player answers "예".
bool askSaveChanges(QWidget* parent);

// Test hooks; pass an empty function to restore the real dialogs.
void setMessageHook(MessageHook hook);
void setSaveQuestionHook(SaveQuestionHook hook);
