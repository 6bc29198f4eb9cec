#pragma once
// Every message the editor shows goes through these functions: an information box with an OK button, the
// save question that every panel asks before it leaves a changed entry, and other yes/no questions. Tests
// install a hook to see the texts and answer the question without a blocking dialog.

#include <QString>
#include <functional>

class QWidget;

namespace widgets {

enum class MessageKind { Information, Warning };

// The answer to the save question: 예 saves, 아니오 discards the edits, 취소 (also Escape and the close box)
// goes back to the entry with its edits.
enum class SaveAnswer { Save, Discard, Cancel };

using MessageHook = std::function<void(MessageKind kind, const QString& text)>;
// The save question's hook returns the answer.
using SaveQuestionHook = std::function<SaveAnswer()>;
// The yes/no question's hook gets the question and returns the answer: true for "예".
using QuestionHook = std::function<bool(const QString& text)>;

void showInformation(QWidget* parent, const QString& text);
void showError(QWidget* parent, const QString& text);

// Asks "데이터가 변경되었습니다. 저장하시겠습니까?" with 예, 아니오 and 취소. Editors do not call this
// directly: they leave an entry through leaveEntry() (widgets/leave.h), which asks one question at a time.
SaveAnswer askSaveChanges(QWidget* parent);

// Asks a question that the player answers with "예" or "아니오"; true for "예" (the close box counts as
// "아니오").
bool askYesNo(QWidget* parent, const QString& text);

// The answer when a save found its file changed by another program since the entry on show was read:
// 다시 읽기 reads the entry again (the edits on show are lost), 취소 (also Escape) stays with the edits.
enum class ChangedAnswer { Reload, Cancel };
using ChangedQuestionHook = std::function<ChangedAnswer(const QString& text)>;

// Asks, after text (which says that nothing was saved), "다시 읽기" or "취소".
ChangedAnswer askFileChanged(QWidget* parent, const QString& text);

// Test hooks; pass an empty function to restore the real dialogs.
void setMessageHook(MessageHook hook);
void setSaveQuestionHook(SaveQuestionHook hook);
void setQuestionHook(QuestionHook hook);
void setChangedQuestionHook(ChangedQuestionHook hook);

}  // namespace widgets
