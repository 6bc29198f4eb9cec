/*
 * Turns the answer to the save question into a yes or no for leaving, with one program-wide flag
 * set while that question is open.
 */
#include "widgets/leave.h"

#include "widgets/message.h"

namespace widgets {

namespace {
bool g_asking = false;
}

bool leaveQuestionOpen() {
    return g_asking;
}

bool leaveEntry(QWidget* parent, bool modified, const std::function<bool()>& save,
                const std::function<void()>& discard) {
    // Tested before modified, so even an unchanged entry stays while a question is open.
    if (g_asking) return false;
    if (!modified) return true;
    g_asking = true;
    const SaveAnswer answer = askSaveChanges(parent);
    // Cleared before save or discard runs, so a leave started from inside them can ask again.
    g_asking = false;
    switch (answer) {
        case SaveAnswer::Save:
            // A missing save function counts as a failed save.
            return save && save();
        case SaveAnswer::Discard:
            if (discard) discard();
            return true;
        case SaveAnswer::Cancel:
            break;
    }
    return false;
}

}  // namespace widgets
