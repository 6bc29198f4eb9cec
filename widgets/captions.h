#pragma once
// The labels that name the boxes, lists and pictures of every panel.

#include <QString>

class QLabel;
class QWidget;

namespace widgets {

enum class CaptionStyle {
    BesideBox,  // right-aligned, to the left of the box it names
    Heading,    // bold, above a list or a group of boxes
    Tinted,     // the graphics panels' brown, above a picture or a row of boxes
};

// A caption label of the given style.
QLabel* caption(const QString& text, QWidget* parent, CaptionStyle style = CaptionStyle::BesideBox);

}  // namespace widgets
