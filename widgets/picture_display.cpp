#include "widgets/picture_display.h"

#include <QImageReader>
#include <QPixmap>
#include <algorithm>
#include <cstring>

namespace widgets {

namespace {
// A game picture (8-bit with an opaque palette) blown up by whole factors: each pixel becomes a block, the
// colours looked up once per source pixel. The same picture as a nearest-pixel scaling, in one pass instead
// of a general transform followed by a conversion.
QImage blockScaled(const QImage& image, QSize room) {
    const bool wholeFactors = !image.isNull() && room.width() % image.width() == 0 &&
                              room.height() % image.height() == 0 && room.width() >= image.width() &&
                              room.height() >= image.height();
    const QList<QRgb> table = image.colorTable();
    if (image.format() != QImage::Format_Indexed8 || !wholeFactors || table.size() < 256 ||
        image.hasAlphaChannel())
        return image.scaled(room, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const int fx = room.width() / image.width(), fy = room.height() / image.height();
    QImage out(room, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        const uchar* in = image.constScanLine(y);
        auto* first = reinterpret_cast<QRgb*>(out.scanLine(y * fy));
        for (int x = 0; x < image.width(); ++x) std::fill_n(first + x * fx, fx, table[in[x]]);
        for (int k = 1; k < fy; ++k) memcpy(out.scanLine(y * fy + k), first, size_t(out.bytesPerLine()));
    }
    return out;
}
}  // namespace

PictureDisplay::PictureDisplay(const QString& name, QSize size, Mode mode, QWidget* parent)
    : QLabel(parent), m_mode(mode) {
    setObjectName(name);
    setFixedSize(size);
    setAlignment(Qt::AlignCenter);
}

void PictureDisplay::showImage(const QImage& image) {
    m_image = image;
    if (image.isNull()) {
        clear();
        return;
    }
    const QSize room = contentsRect().size();
    if (m_mode == Mode::Stretch) {
        // Each pixel of a game picture becomes a block of pixels: the picture stays crisp, as in the game.
        setPixmap(QPixmap::fromImage(blockScaled(image, room)));
        return;
    }
    if (m_mode == Mode::Fit && (image.width() > room.width() || image.height() > room.height()))
        setPixmap(QPixmap::fromImage(image.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    else
        setPixmap(QPixmap::fromImage(image));
}

void PictureDisplay::showFile(const QString& path) {
    // The editor's own preview file is a BMP: read by its format alone, without the look through every
    // image-format plugin that a reader guessing the format makes first.
    QImageReader reader(path, "BMP");
    reader.setAutoDetectImageFormat(false);
    showImage(reader.read());
}

}  // namespace widgets
