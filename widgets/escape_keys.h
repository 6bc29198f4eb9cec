#pragma once
// Escape cancels only what it is pressed in. A window's own Escape (leave the panel, close the dialog) must
// not also run when the key closes an open drop-down list or cancels a syllable that an input method is
// composing: those take the key, and the window's Escape waits for the next one.

class QWidget;

namespace widgets {

// Starts following the input method's compositions in every widget of the program (once; later calls do
// nothing).
void watchCompositions();

// True while the input method composes a syllable in widget (a pre-edit text is on show in it).
bool composing(const QWidget* widget);

// For a window's Escape: closes the open drop-down list, or cancels the composition in the focus widget, and
// answers true; false when neither is there and the Escape is the window's.
bool escapeTakenByListOrComposition();

}  // namespace widgets
