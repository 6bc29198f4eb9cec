/*
 * Computes where a picture lies in the store and fills pictures and palettes with arithmetic
 * patterns, so that a test can work out any expected byte again. Pixels take one byte each, which
 * is why the strides in pictureOffset equal width times height in pictureSize, such as 64 * 80 =
 * 5120.
 */
#include "common/picture_fixture.h"

namespace picturefixture {

qint64 pictureOffset(int type, int number) {
    switch (type) {
        case 1:
            return 24374192 + number * 5120LL;
        case 2:
            return 9392 + number * 28800LL;
        default:
            return 60855068 + number * 14400LL;
    }
}

QSize pictureSize(int type) {
    switch (type) {
        case 1:
            return {64, 80};
        case 2:
            return {160, 180};
        default:
            return {120, 120};
    }
}

QByteArray fixturePixels(int type, int number) {
    const QSize size = pictureSize(type);
    QByteArray pixels(size.width() * size.height(), '\0');
    const int tag = type * 1000 + number;
    for (int r = 0; r < size.height(); ++r) {
        // The sum is cut to its low byte: type 2, number 3 has tag 2003, so its first pixel is
        // 74111 % 256 = 127.
        for (int c = 0; c < size.width(); ++c)
            pixels[r * size.width() + c] = char(tag * 37 + r * 11 + c * 3 + (r * c) % 7);
    }
    return pixels;
}

QByteArray fixturePaletteFile() {
    QByteArray bytes(kPaletteFileSize, '\0');
    for (int j = 0; j < 1624; ++j) bytes[j] = char(j * 13 + 5);
    for (int k = 0; k < 333; ++k) {
        for (int i = 0; i < 256; ++i) {
            char* entry = bytes.data() + paletteOffset(k) + 4 * i;
            // The factors of i are odd, so each channel takes 256 different values within a
            // palette.
            entry[0] = char(i + 3 * k);
            entry[1] = char(5 * i + k);
            entry[2] = char(255 - i + 7 * k);
            entry[3] = char(11 * i + k);
        }
    }
    return bytes;
}

}  // namespace picturefixture
