#pragma once
// The one way every editor leaves an entry that may hold the player's edits: choosing another row, closing
// the panel or dialog, opening another panel, the window's close box and quitting all come here.
//
// - Nothing changed: the entry is left at once.
// - Otherwise the save question asks 예 / 아니오 / 취소:
//   예 runs save(); the entry is left only when it succeeded (a refused or failed save stays, with the
//   player's values on show and the reason told by save() itself);
//   아니오 runs discard() and leaves;
//   취소, Escape and the question's close box stay on the entry with its edits.
// - Only one question is open at a time: a second leave while the first question is open stays, so that
//   no other entry is chosen, saved or discarded behind the player's back.

#include <functional>

class QWidget;

namespace widgets {

// True when the entry may be left.
bool leaveEntry(QWidget* parent, bool modified, const std::function<bool()>& save,
                const std::function<void()>& discard = {});

// True while a save question is open.
bool leaveQuestionOpen();

}  // namespace widgets
