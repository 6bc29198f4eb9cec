#pragma once
// The button faces drawn while the program was built: the face generator (tools/button_faces) runs
// drawButtonFace for every kind of button at the pixel ratios kept and writes the pixels into a source file
// of the build, so start-up draws no text and decodes no image.

#include <QImage>
#include <QStringView>
#include <span>

#include "widgets/button_art.h"

namespace widgets {

// One face as the generator wrote it: premultiplied ARGB, one 32-bit word a pixel, rows top to bottom.
struct BuiltFace {
    const char16_t* store;
    int face;   // ButtonFace
    int ratio;  // device pixel ratio it was drawn for
    int width, height;
    const quint32* pixels;
};

// Every face the build holds (defined in the generated source).
std::span<const BuiltFace> builtFaces();
// The pixel ratios the build holds faces for.
inline constexpr int kBuiltFaceRatios[] = {1, 2};

// The face drawn at build time for this store, face and pixel ratio, over the program's own pixels (no
// copy); a null image when the build holds none for that ratio.
QImage builtFace(QStringView store, ButtonFace face, qreal pixelRatio);

}  // namespace widgets
