// Linked into every test program with widgets: the program's text is drawn as the editor draws it (see
// useUnhintedText), so that what a test measures and grabs is what a player sees.
#include <QCoreApplication>

#include "widgets/unhinted_text.h"

namespace {
void drawTextAsTheEditorDoes() {
    widgets::useUnhintedText();
}
}  // namespace

Q_COREAPP_STARTUP_FUNCTION(drawTextAsTheEditorDoes)
