#pragma once
// How the image buttons look: the art of every kind of button and the one routine that draws a face of it.
// QtGui only: the face generator run while the program is built (tools/button_faces) draws with this code,
// so the faces the program shows are the ones this routine draws.

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringView>
#include <span>

namespace widgets {

// How a button picture is drawn: a framed field with a caption (and an optional symbol above it).
struct ButtonArt {
    QString caption;
    QString symbol;  // one or two characters drawn large above the caption; may be empty
    QColor accent;   // colour of the field
};

enum class ButtonFace { Normal, Pressed, Disabled };
inline constexpr int kButtonFaceCount = 3;

// One kind of image button: the name of its image store, its art and its logical size.
struct ButtonKind {
    QString store;
    ButtonArt art;
    QSize size;
};

// Every kind of image button the program shows.
std::span<const ButtonKind> buttonKinds();
// The kind whose store has this name; nullptr when there is none.
const ButtonKind* findButtonKind(QStringView store);

// Draws one picture of a button at the given logical size for a screen of the given device pixel ratio
// (at least 1), so that it stays sharp on displays scaled up.
QImage drawButtonFace(const ButtonArt& art, QSize size, ButtonFace face, qreal pixelRatio);

}  // namespace widgets
