#pragma once
// Shows a picture the editor has just rendered or converted. The picture is always given as a QImage made
// afresh (the renderer's own result, or the preview file read again), never as QPixmap(path): Qt caches
// pixmaps loaded by path under the file's modification time in whole seconds, so a preview file rewritten
// twice within one second would come back as the older picture.

#include <QImage>
#include <QLabel>

namespace widgets {

class PictureDisplay : public QLabel {
    Q_OBJECT
public:
    // Stretch: the picture fills the inside of the display, each pixel made a block (a 64 x 80 face shown at
    // twice its size). Fit: shown at its own size, or made smaller to fit when it is larger than the display.
    enum class Mode { Stretch, Fit };
    PictureDisplay(const QString& name, QSize size, Mode mode, QWidget* parent = nullptr);

    void showImage(const QImage& image);
    // Reads the BMP file afresh and shows it; an unreadable file leaves the display empty.
    void showFile(const QString& path);
    const QImage& image() const { return m_image; }

private:
    Mode m_mode;
    QImage m_image;
};

}  // namespace widgets
