/*
 * Turns off hinting in the application-wide default font.
 */
#include "widgets/unhinted_text.h"

#include <QFont>
#include <QGuiApplication>

namespace widgets {

void useUnhintedText() {
#ifndef Q_OS_WIN
    // Needs a constructed QGuiApplication; the copy keeps family and size.
    QFont font = QGuiApplication::font();
    font.setHintingPreference(QFont::PreferNoHinting);
    QGuiApplication::setFont(font);
#endif
}

}  // namespace widgets
