/*
 * Looks up a prebuilt picture by store, face and exact ratio; a ratio of 1.5 never matches,
 * because the stored ones are whole numbers.
 */
#include "widgets/button_faces.h"

namespace widgets {

QImage builtFace(QStringView store, ButtonFace face, qreal pixelRatio) {
    for (const BuiltFace& built : builtFaces()) {
        if (built.face != int(face) || built.ratio != pixelRatio || store != QStringView(built.store))
            continue;
        // Made from const pixels, so writing to the image copies them first.
        QImage image(reinterpret_cast<const uchar*>(built.pixels), built.width, built.height, built.width * 4,
                     QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(built.ratio);
        return image;
    }
    return {};
}

}  // namespace widgets
