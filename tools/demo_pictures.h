#pragma once
// Pictures and palettes of the demo folder. Faces and item pictures are drawn with QPainter (shapes only,
// no fonts, so no QGuiApplication is needed and the result is the same on every machine), then mapped to
// the palette the editor will show them with: palette 4 for every face, the palette-map entry of the item
// picture's own number for an item picture.

#include <QByteArray>
#include <QImage>
#include <array>

namespace demo::pictures {

constexpr int kFacePalette = 4;
constexpr int kBigWidth = 160, kBigHeight = 180, kSmallWidth = 64, kSmallHeight = 80, kItemSide = 120;
constexpr int kPaletteMapSize = 81;  // item pictures 0..79, then 80 = the face palette

// Palette number of palette-map entry i (0..80).
int paletteMapEntry(int index);

// 1024 bytes of palette `number` as stored in "P_main.t8": 256 times red, green, blue, 0.
QByteArray palette(int number);

// The first 1024 bytes of "P_main.t8": a plain colour cube. The editor colours an item picture whose
// number has no palette-map entry with it, so the demo draws those pictures for it.
QByteArray leadingPalette();

// The 1024 palette bytes an item picture is shown with.
QByteArray itemPicturePalette(int picture);

// Maps colours to the nearest palette entry. The answer for a colour depends only on its 5-bit-per-channel
// cell, so it does not depend on which pictures were mapped before.
class Quantizer {
public:
    explicit Quantizer(const QByteArray& palette);
    quint8 index(QRgb colour);
    QByteArray map(const QImage& image);  // one byte a pixel, top row first

private:
    std::array<int, 3 * 256> m_entries{};
    std::array<qint16, 32 * 32 * 32> m_cache{};
};

// A face drawn once at 160 x 180 and scaled down to 64 x 80; each carries the face number in a corner.
struct FacePictures {
    QImage big, small;
};
FacePictures drawFace(int face);

QImage drawItem(int picture);  // 120 x 120, with the picture number in a corner

}  // namespace demo::pictures
