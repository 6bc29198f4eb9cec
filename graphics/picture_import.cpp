#include "graphics/picture_import.h"

#include <QDir>
#include <QImageIOHandler>
#include <QImageReader>
#include <QPainter>
#include <algorithm>

#include "gamefiles/picture_store.h"

namespace pictureimport {

bool loadImage(const QString& path, QImage* out, QString* error) {
    QImageReader reader(path);
    reader.setAutoTransform(true);  // a photograph stands the way the camera recorded it
    const QSize stored = reader.size();
    const int shortSide = std::min(stored.width(), stored.height());
    if (stored.isValid() && reader.supportsOption(QImageIOHandler::ScaledSize)) {
        // A JPEG decoder can skip detail in steps of a half, a quarter and an eighth, which saves most of
        // the time a large photograph takes to load; other sizes would cost a second scaling.
        for (int denominator : {8, 4, 2}) {
            if (shortSide / denominator >= kDecodeShortSide) {
                reader.setScaledSize(QSize((stored.width() + denominator - 1) / denominator,
                                           (stored.height() + denominator - 1) / denominator));
                break;
            }
        }
    }
    QImage image = reader.read();
    if (image.isNull()) {
        if (error) {
            *error = QStringLiteral(
                         "이미지 파일을 읽을 수 없습니다. 손상되었거나 BMP, GIF, JPEG 형식이 아닙니다.\n%1")
                         .arg(QDir::toNativeSeparators(path));
        }
        return false;
    }
    *out = std::move(image);
    return true;
}

QImage workImage(const QImage& source, int PicType) {
    const PictureGeometry* g = PictureTypes::geometry(PicType);
    if (!g || source.isNull()) return {};
    QImage opaque = source;
    if (source.hasAlphaChannel()) {
        opaque = QImage(source.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        QPainter painter(&opaque);
        painter.drawImage(0, 0, source);
    }
    return opaque.scaled(g->width, g->height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

}  // namespace pictureimport
