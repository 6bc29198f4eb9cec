#include "widgets/picture_display.h"

#include <QImageReader>
#include <QPixmap>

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
        setPixmap(QPixmap::fromImage(image.scaled(room, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
        return;
    }
    if (m_mode == Mode::Fit && (image.width() > room.width() || image.height() > room.height()))
        setPixmap(QPixmap::fromImage(image.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    else
        setPixmap(QPixmap::fromImage(image));
}

void PictureDisplay::showFile(const QString& path) {
    QImageReader reader(path);
    showImage(reader.read());
}
