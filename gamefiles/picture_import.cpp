/*
 * Turns an image file or its bytes into an opaque picture of the exact size a picture type needs,
 * and hands it to the picture converter. Both loaders share loadFrom, which picks the decoder by
 * content and may decode at a reduced size. convertImageFile runs the whole chain and stops at the
 * first step that fails.
 */
#include "gamefiles/picture_import.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageIOHandler>
#include <QImageReader>
#include <QPainter>
#include <algorithm>

#include "gamefiles/picture_store.h"

namespace gamefiles {

namespace pictureimport {

bool isImageFileName(const QString& path) {
    return kImageSuffixes.contains(QFileInfo(path).suffix().toLower());
}

namespace {
// Call it right after the failed read, while reader.error() still describes that failure. For a
// file that could not be opened, the exists() test tells a missing file from one that may not be
// read.
QString unreadableMessage(const QImageReader& reader, const QString& path) {
    QString why;
    switch (reader.error()) {
        case QImageReader::FileNotFoundError:
            why = QFileInfo::exists(path)
                      ? QStringLiteral("이미지 파일을 열 수 없습니다. 읽기 권한을 확인하세요.")
                      : QStringLiteral("이미지 파일이 없습니다.");
            break;
        case QImageReader::DeviceError:
            why = QStringLiteral("이미지 파일을 열 수 없습니다. 읽기 권한을 확인하세요.");
            break;
        case QImageReader::UnsupportedFormatError:
            why = QStringLiteral("그림 파일이 아닙니다. BMP, GIF, JPEG, PNG 파일을 고르세요.");
            break;
        default:
            why = QStringLiteral("이미지 파일이 손상되어 읽을 수 없습니다.");
            break;
    }
    return why + QLatin1Char('\n') + QDir::toNativeSeparators(path);
}
}  // namespace

namespace {
// The format option must be set before size(), which already makes the reader choose a decoder. On
// failure *out is left untouched.
bool loadFrom(QImageReader& reader, const QString& path, QImage* out, QString* error) {
    // A PNG saved under a .jpg name is still a PNG: the content decides, not the name.
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);  // a photograph stands the way the camera recorded it
    const QSize stored = reader.size();
    const int shortSide = std::min(stored.width(), stored.height());
    if (stored.isValid() && reader.supportsOption(QImageIOHandler::ScaledSize)) {
        // A JPEG decoder can skip detail in steps of a half, a quarter and an eighth, which saves most of
        // the time a large photograph takes to load; other sizes would cost a second scaling.
        for (int denominator : {8, 4, 2}) {
            // Tries the strongest reduction first. For 4000 x 3000, 3000 / 8 = 375 is enough, so
            // it is decoded at 500 x 375; for 1200 x 800 only the half passes, giving 600 x 400. A
            // short side below 720 is decoded in full.
            if (shortSide / denominator >= kDecodeShortSide) {
                // Rounds up, so a width of 4001 at an eighth becomes 501 and the short side cannot
                // fall below the tested value.
                reader.setScaledSize(QSize((stored.width() + denominator - 1) / denominator,
                                           (stored.height() + denominator - 1) / denominator));
                break;
            }
        }
    }
    QImage image = reader.read();
    if (image.isNull()) {
        if (error) *error = unreadableMessage(reader, path);
        return false;
    }
    *out = std::move(image);
    return true;
}
}  // namespace

bool loadImage(const QString& path, QImage* out, QString* error) {
    QImageReader reader(path);
    return loadFrom(reader, path, out, error);
}

bool loadImageBytes(const QByteArray& bytes, const QString& path, QImage* out, QString* error) {
    // The reader keeps only a pointer to the buffer, so the buffer is declared first and destroyed
    // last.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return loadFrom(reader, path, out, error);
}

QImage workImage(const QImage& source, int PicType) {
    const PictureGeometry* g = PictureTypes::geometry(PicType);
    if (!g || source.isNull()) return {};
    QImage opaque = source;
    // Flattened before scaling, so that the smooth stretch blends edge pixels with white and not
    // with colours hidden under transparency.
    if (source.hasAlphaChannel()) {
        opaque = QImage(source.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        QPainter painter(&opaque);
        painter.drawImage(0, 0, source);
    }
    return opaque.scaled(g->width, g->height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

bool convertImageFile(PictureConverter& pictures, const QString& path, int PicType, qint16 number,
                      qint16 palette, QString* error) {
    QImage image;
    // Read first, so an unreadable file fails before the preview is touched. The header step must
    // then precede the colour step, which matches against the palette it leaves there.
    if (!loadImage(path, &image, error)) return false;
    if (!pictures.TolBmpHeader(qint16(PicType), number, palette, error)) return false;
    return pictures.TolRgbDataLoad(qint16(PicType), workImage(image, PicType), error);
}

}  // namespace pictureimport

}  // namespace gamefiles
