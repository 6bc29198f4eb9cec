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

// A label whose text wraps at the width its layout gives it (a panel's hint). It works out its height for
// a width once: while a panel is first laid out its layouts ask for the heights of the same few widths
// hundreds of times, and QLabel lays the whole text out again for every answer.
QLabel* wrappedText(const QString& text, QWidget* parent);

}  // namespace widgets
