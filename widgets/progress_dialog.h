#pragma once
// Long file work (a restore of the 64 MB picture store) runs on a thread of its own while the window stays
// alive: a dialog "작업진행_대화상자" shows what is being done and how far, and its button 작업취소_버튼
// cancels the work as long as it has written nothing. The dialog appears only when the work takes longer
// than a moment; from the start, the player's clicks and keys reach no other window, so nothing else can
// touch the files meanwhile.

#include <QString>
#include <functional>

#include "gamefiles/progress.h"

class QWidget;

namespace widgets {

// How long a work may run before its dialog appears.
constexpr int kProgressShownAfterMs = 250;

// Runs work on another thread under progress (the file routines it calls report to it) and returns its
// result once it has ended; the events of this thread are handled meanwhile. The Escape key and the
// window's close button ask for the cancel too; once the work writes, the button says that it can no
// longer be cancelled.
bool runWithProgress(QWidget* parent, const QString& title, gamefiles::progress::Progress& progress,
                     const std::function<bool()>& work);

}  // namespace widgets
