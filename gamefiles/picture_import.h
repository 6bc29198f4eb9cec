#pragma once
// Images the player imports as a face or an item picture: reading the file and stretching it to the size
// of the picture it replaces. The colours are then matched to the game's palette by the picture converter.

#include <QImage>
#include <QString>
#include <QStringList>

namespace gamefiles {

class PictureConverter;

namespace pictureimport {

// The short side a large photograph keeps when it is decoded at a reduced size: twice the tallest stored
// picture, so the smooth stretch to the stored size still has every detail it can show.
constexpr int kDecodeShortSide = 360;

// The endings of the image files the import reads, lower case; a file name matches in any letter case.
inline const QStringList kImageSuffixes{QStringLiteral("bmp"), QStringLiteral("gif"), QStringLiteral("jpg"),
                                        QStringLiteral("jpeg"), QStringLiteral("png")};
// True when the name of path ends in one of kImageSuffixes.
bool isImageFileName(const QString& path);

// Reads a BMP, GIF, JPEG or PNG file; the format is told by the file's content, whatever its name says. A
// JPEG whose short side is at least twice kDecodeShortSide is decoded straight to a half, a quarter or an
// eighth of its size, the smallest that keeps kDecodeShortSide. Returns false with a Korean message that
// says why (missing, not readable, not an image, damaged) and names the file when it cannot be read.
bool loadImage(const QString& path, QImage* out, QString* error);
// The same for an image file's bytes already in memory; messages name path.
bool loadImageBytes(const QByteArray& bytes, const QString& path, QImage* out, QString* error);

// The work image for PicType 1, 2 or 3: source stretched (shape not kept) to exactly that type's size with
// smooth scaling, transparent parts on white, as RGB32. A null image for any other type.
QImage workImage(const QImage& source, int PicType);

// An image file made ready to become picture `number` of PicType, the way the graphics panel's import does
// it: the stored picture is rendered (so the preview file holds that picture's palette), the file read and
// stretched to the type's size, and its colours matched into the preview file. The converter's
// renderedImage() then shows the converted picture and TolBmpDataSave(PicType, number) stores it. False,
// with a Korean message, when the file cannot be read or the picture cannot be rendered or converted; the
// store is never written here.
bool convertImageFile(PictureConverter& pictures, const QString& path, int PicType, qint16 number,
                      qint16 palette, QString* error);

}  // namespace pictureimport

}  // namespace gamefiles
