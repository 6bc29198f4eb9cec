#include "gamefiles/picture_store.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QtEndian>
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "gamefiles/game_folder.h"
#include "gamefiles/record_io.h"

namespace {

// Palette numbers of the palette map: indices 0 ... 79 for the item pictures, 80 for every face.
constexpr std::array<qint16, 81> kPaletteMapTable{
    332, 331, 330, 330, 332, 331, 331, 330, 331, 330,  //  0 ...  9
    331, 331, 331, 330, 330, 331, 331, 330, 330, 331,  // 10 ... 19
    332, 331, 330, 330, 331, 330, 332, 332, 332, 331,  // 20 ... 29
    331, 330, 330, 331, 331, 332, 330, 332, 330, 331,  // 30 ... 39
    330, 332, 331, 330, 330, 332, 331, 332, 332, 332,  // 40 ... 49
    330, 331, 330, 330, 332, 330, 332, 331, 330, 330,  // 50 ... 59
    332, 330, 331, 330, 330, 332, 332, 332, 331, 331,  // 60 ... 69
    330, 331, 330, 330, 330, 331, 330, 332, 332, 331,  // 70 ... 79
    4,                                                 // 80: faces
};

constexpr int PaletteEntries = 256, PaletteEntryBytes = 4;

void setError(QString* error, const QString& text) {
    if (error) *error = text;
}

void putLe16(QByteArray& bytes, int offset, quint16 value) {
    qToLittleEndian(value, bytes.data() + offset);
}
void putLe32(QByteArray& bytes, int offset, quint32 value) {
    qToLittleEndian(value, bytes.data() + offset);
}
quint16 le16(const QByteArray& bytes, int offset) {
    return qFromLittleEndian<quint16>(bytes.constData() + offset);
}
quint32 le32(const QByteArray& bytes, int offset) {
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

QString unknownTypeMessage(int PicType) {
    return QStringLiteral("그림 종류가 올바르지 않습니다: %1").arg(PicType);
}

QString numberMessage(int number, const PictureGeometry& g) {
    return QStringLiteral("그림 번호 %1은(는) 범위 밖입니다. 0부터 %2까지 지정할 수 있습니다.")
        .arg(number)
        .arg(g.count - 1);
}

// Reads size bytes at offset into a buffer of exactly size bytes. Whatever the file does not have stays 0,
// and is reported (missing or short file) by a false return.
bool readPadded(const QString& path, qint64 offset, qint64 size, QByteArray* out, QString* error) {
    *out = QByteArray(size, '\0');
    const qint64 length = recordio::fileSize(path);
    if (length < 0) {
        setError(error, recordio::missingFileMessage(path));
        return false;
    }
    const qint64 available = std::clamp<qint64>(length - offset, 0, size);
    if (available > 0) {
        QByteArray part;
        if (!recordio::readRecord(path, offset, available, &part, error)) return false;
        out->replace(0, available, part);
    }
    if (available < size) {
        setError(error, recordio::shortFileMessage(path));
        return false;
    }
    return true;
}

// The store keeps the top row first, the BMP the bottom row first; the same swap converts either way.
QByteArray flipRows(const QByteArray& pixels, int width, int height) {
    QByteArray flipped(pixels.size(), '\0');
    for (int row = 0; row < height; ++row) {
        std::copy_n(pixels.constData() + qsizetype(row) * width, width,
                    flipped.data() + qsizetype(height - 1 - row) * width);
    }
    return flipped;
}

quint8 absDiff(quint8 a, quint8 b) {
    return quint8(std::max(a, b) - std::min(a, b));
}

}  // namespace

int nearestPaletteIndex(const PalettePlanes& palette, int red, int green, int blue) {
    int best = 256;
    int bestIndex = -1;
    for (int i = 0; i < PaletteEntries; ++i) {
        const int db = std::abs(blue - palette.blue[i]);
        const int dg = std::abs(green - palette.green[i]);
        const int dr = std::abs(red - palette.red[i]);
        if (db <= best && dg <= best && dr <= best) {
            best = std::max({db, dg, dr});
            bestIndex = i;
            if (best == 0) break;
        }
    }
    return bestIndex;
}

void PaletteMatcher::setPalette(const PalettePlanes& palette) {
    m_palette = palette;
    m_cachedColour.fill(NoColour);
}

int PaletteMatcher::nearest(int red, int green, int blue) {
    const quint32 colour = quint32(red) << 16 | quint32(green) << 8 | quint32(blue);
    const quint32 slot = (colour * 0x9E3779B1u) >> (32 - CacheBits);
    if (m_cachedColour[slot] == colour) return m_cachedIndex[slot];
    const int index = compute(quint8(red), quint8(green), quint8(blue));
    m_cachedColour[slot] = colour;
    m_cachedIndex[slot] = quint8(index);
    return index;
}

int PaletteMatcher::compute(quint8 red, quint8 green, quint8 blue) const {
    // A branch-free pass over fixed-size byte planes, which the compiler turns into vector code.
    std::array<quint8, PaletteEntries> distance;
    for (int i = 0; i < PaletteEntries; ++i) {
        const quint8 db = absDiff(blue, m_palette.blue[i]);
        const quint8 dg = absDiff(green, m_palette.green[i]);
        const quint8 dr = absDiff(red, m_palette.red[i]);
        distance[i] = std::max(db, std::max(dg, dr));
    }
    quint8 smallest = 255;
    for (quint8 d : distance) smallest = std::min(smallest, d);
    if (smallest == 0) return int(std::find(distance.begin(), distance.end(), quint8(0)) - distance.begin());
    int i = PaletteEntries - 1;
    while (distance[i] != smallest) --i;
    return i;
}

PictureConverter::PictureConverter(const QString& gameFolder) : m_folder(gameFolder) {
    서브_BMP파일헤더지정_루틴();
}

void PictureConverter::서브_BMP파일헤더지정_루틴() {
    using namespace BmpLayout;
    m_headerTemplate = QByteArray(HeaderBytes, '\0');
    m_headerTemplate[Signature] = 'B';
    m_headerTemplate[Signature + 1] = 'M';
    putLe32(m_headerTemplate, Reserved, 0);
    putLe32(m_headerTemplate, PixelOffset, PixelData);
    putLe32(m_headerTemplate, InfoSize, InfoBytes);
    putLe16(m_headerTemplate, Planes, 1);
    putLe16(m_headerTemplate, BitsPerPixel, 8);
    putLe32(m_headerTemplate, Compression, 0);
    putLe32(m_headerTemplate, ImageSize, 0);
    putLe32(m_headerTemplate, XResolution, PixelsPerMetre);
    putLe32(m_headerTemplate, YResolution, PixelsPerMetre);
    putLe32(m_headerTemplate, ColoursUsed, 0);
    putLe32(m_headerTemplate, ImportantColours, 0);
    PaletteMap = kPaletteMapTable;
}

QString PictureConverter::previewPath() const {
    return gamefolder::filePath(m_folder, gamefolder::kPreview);
}

bool PictureConverter::TolBmpHeader(qint16 PicType, qint16 PicDataNo, qint16 PalletNo, QString* error) {
    using namespace BmpLayout;
    const PictureGeometry* g = PictureTypes::geometry(PicType);
    if (!g) {
        setError(error, unknownTypeMessage(PicType));
        return false;
    }
    // An item picture is drawn in the palette of its own number. The number is taken here, not written back
    // to the caller, whose PicDataNo still names the picture it asked for.
    const int pictureNo = PicType == PictureTypes::ItemPicture ? PalletNo : PicDataNo;

    QStringList problems;
    QString problem;
    QByteArray preview = m_headerTemplate;
    putLe32(preview, FileSize, quint32(PixelData + g->size));
    putLe32(preview, Width, quint32(g->width));
    putLe32(preview, Height, quint32(g->height));

    // An index outside the map has no palette: the colour table then comes from the start of the file.
    const bool mapped = PalletNo >= 0 && PalletNo < qint16(PaletteMap.size());
    const qint64 paletteOffset =
        mapped ? PictureLayout::PaletteOffset + PictureLayout::PaletteSize * PaletteMap[PalletNo] : 0;
    QByteArray palette;
    if (!readPadded(gamefolder::filePath(m_folder, gamefolder::kPalettes), paletteOffset,
                    PictureLayout::PaletteSize, &palette, &problem)) {
        problems << problem;
    }
    preview.reserve(PixelData + g->size);
    for (int i = 0; i < PaletteEntries; ++i) {
        const char* entry = palette.constData() + i * PaletteEntryBytes;
        CurrentPalette.red[i] = quint8(entry[0]);
        CurrentPalette.green[i] = quint8(entry[1]);
        CurrentPalette.blue[i] = quint8(entry[2]);
        CurrentPalette.fourth[i] = quint8(entry[3]);
        preview.append(entry[2]).append(entry[1]).append(entry[0]).append(entry[3]);
    }
    m_matcher.setPalette(CurrentPalette);

    QByteArray pixels(g->size, '\0');
    if (pictureNo < 0 || pictureNo >= g->count) {
        problems << numberMessage(pictureNo, *g);
    } else if (!readPadded(gamefolder::filePath(m_folder, gamefolder::kPictures),
                           g->base + pictureNo * g->size, g->size, &pixels, &problem)) {
        problems << problem;
    }
    preview.append(flipRows(pixels, g->width, g->height));

    // The picture as it is shown: the same pixels and colours as the preview file, without reading it back.
    m_rendered = QImage(g->width, g->height, QImage::Format_Indexed8);
    QList<QRgb> colours(PaletteEntries);
    for (int i = 0; i < PaletteEntries; ++i)
        colours[i] = qRgb(CurrentPalette.red[i], CurrentPalette.green[i], CurrentPalette.blue[i]);
    m_rendered.setColorTable(colours);
    for (int y = 0; y < g->height; ++y)
        memcpy(m_rendered.scanLine(y), pixels.constData() + qsizetype(y) * g->width, size_t(g->width));

    if (writePreview(preview, &problem)) {
        m_renderedType = PicType;
    } else {
        // The file may hold anything now: nothing is shown and nothing may be converted into it.
        m_renderedType = 0;
        m_rendered = QImage();
        problems << problem;
    }
    if (!problems.isEmpty()) {
        setError(error, problems.join(QLatin1Char('\n')));
        return false;
    }
    return true;
}

bool PictureConverter::TolRgbDataLoad(qint16 PicType, const QImage& 가상사진, QString* error) {
    const PictureGeometry* g = PictureTypes::geometry(PicType);
    if (!g) {
        setError(error, unknownTypeMessage(PicType));
        return false;
    }
    if (가상사진.size() != QSize(g->width, g->height)) {
        setError(error,
                 QStringLiteral("변환할 이미지는 %1×%2 크기여야 합니다.").arg(g->width).arg(g->height));
        return false;
    }
    // The indices only mean something in the palette of the picture on show, which the last render of this
    // type loaded.
    if (m_renderedType != PicType) {
        setError(error, QStringLiteral("변환할 그림을 먼저 불러오세요."));
        return false;
    }
    QByteArray preview;
    if (!previewHoldsPicture(*g, &preview, error)) return false;

    const QImage image = 가상사진.convertToFormat(QImage::Format_RGB32);
    QByteArray pixels(g->size, '\0');
    char* out = pixels.data();
    for (int y = g->height - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < g->width; ++x) {
            *out++ = char(m_matcher.nearest(qRed(line[x]), qGreen(line[x]), qBlue(line[x])));
        }
    }
    if (!recordio::writeRecord(previewPath(), BmpLayout::PixelData, pixels, error)) return false;
    // The converted picture is the one on show now, in the palette of the render.
    for (int y = 0; y < g->height; ++y)
        memcpy(m_rendered.scanLine(y), pixels.constData() + qsizetype(g->height - 1 - y) * g->width,
               size_t(g->width));
    return true;
}

bool PictureConverter::TolBmpDataSave(qint16 PicType, qint16 PicDataNo, QString* error) {
    const PictureGeometry* g = PictureTypes::geometry(PicType);
    if (!g) {
        setError(error, unknownTypeMessage(PicType));
        return false;
    }
    if (PicDataNo < 0 || PicDataNo >= g->count) {
        setError(error, numberMessage(PicDataNo, *g));
        return false;
    }
    QByteArray preview;
    if (!previewHoldsPicture(*g, &preview, error)) return false;
    const QByteArray pixels = flipRows(preview.mid(BmpLayout::PixelData, g->size), g->width, g->height);
    return recordio::writeRecord(gamefolder::filePath(m_folder, gamefolder::kPictures),
                                 g->base + PicDataNo * g->size, pixels, error);
}

bool PictureConverter::writePreview(const QByteArray& bytes, QString* error) const {
    // Every render writes the whole picture over the file from its start, then cuts off what is left of a
    // longer picture. The file is never emptied first: on most file systems emptying a file and writing it
    // again makes the close wait for the disk, which cost a render milliseconds instead of microseconds.
    const QString path = previewPath();
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || file.write(bytes) != bytes.size() || !file.flush() ||
        (file.size() > bytes.size() && !file.resize(bytes.size())) || file.size() != bytes.size()) {
        setError(error, recordio::writeFailedMessage(path));
        return false;
    }
    return true;
}

// Reads the header and pixels of the preview file; true when they are a whole 8-bit picture of geometry g.
bool PictureConverter::previewHoldsPicture(const PictureGeometry& g, QByteArray* preview,
                                           QString* error) const {
    using namespace BmpLayout;
    const QString path = previewPath();
    const QString wrong = QStringLiteral("미리보기 파일에 %1×%2 그림이 들어 있지 않습니다.\n%3")
                              .arg(g.width)
                              .arg(g.height)
                              .arg(QDir::toNativeSeparators(path));
    if (recordio::fileSize(path) < PixelData + g.size) {
        setError(error, recordio::fileSize(path) < 0 ? recordio::missingFileMessage(path) : wrong);
        return false;
    }
    if (!recordio::readRecord(path, 0, PixelData + g.size, preview, error)) return false;
    const bool fits = preview->startsWith("BM") && le32(*preview, PixelOffset) == quint32(PixelData) &&
                      le32(*preview, Width) == quint32(g.width) &&
                      le32(*preview, Height) == quint32(g.height) && le16(*preview, BitsPerPixel) == 8 &&
                      le32(*preview, Compression) == 0;
    if (!fits) setError(error, wrong);
    return fits;
}
