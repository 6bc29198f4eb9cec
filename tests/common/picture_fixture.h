#pragma once
// The picture store and palette file layout written out again for the tests (not taken from the code
// under test), and fixture contents in which every picture, row and palette differs.

#include <QByteArray>
#include <QSize>

namespace picturefixture {

constexpr qint64 kStoreSize = 60855068 + 14400LL * 255;
constexpr qint64 kPaletteFileSize = 1624 + 1024 * 333;

// Picture type 1 small face, 2 big face, anything else an item picture.
qint64 pictureOffset(int type, int number);
QSize pictureSize(int type);
inline qint64 pictureBytes(int type) {
    return qint64(pictureSize(type).width()) * pictureSize(type).height();
}
inline qint64 paletteOffset(int palette) {
    return 1624 + 1024LL * palette;
}

// Pixels of a fixture picture, top row first: every picture and every row differs.
QByteArray fixturePixels(int type, int number);

// Palette k, entry i: red, green and blue are one-to-one in i, so no palette holds a colour twice.
QByteArray fixturePaletteFile();

}  // namespace picturefixture
