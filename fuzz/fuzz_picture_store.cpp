// The palette file and the picture store as a render reads them. The first two bytes choose the picture
// type and the palette index (also one outside the palette map); the rest is split between the palette
// file's bytes around the chosen palette and the chosen picture's pixels. The quantiser is then checked
// against the plain nearest-colour rule on colours taken from the input: both must answer alike.

#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "gamefiles/picture_store.h"

using namespace gamefiles;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::start();
    if (size < 2) return 0;
    const int picType = 1 + data[0] % 3;
    const int palletNo = int(qint8(data[1]));
    const QByteArray rest = fuzz::input(data + 2, size - 2);
    const QByteArray paletteBytes = rest.first(rest.size() / 2);
    const QByteArray pixelBytes = rest.sliced(rest.size() / 2);

    static const PictureConverter converter(QStringLiteral("/nonexistent"));
    const auto& map = converter.paletteMap();
    const bool mapped = palletNo >= 0 && palletNo < int(map.size());
    const qint64 paletteAt =
        mapped ? PictureLayout::PaletteOffset + PictureLayout::PaletteSize * map[palletNo] : 0;
    const PictureGeometry& g = *PictureTypes::geometry(picType);
    const int pictureNo = picType == PictureTypes::ItemPicture ? palletNo : 0;
    const qint64 pictureAt = g.base + qint64(std::max(pictureNo, 0)) * g.size;

    QStringList problems;
    const StoredPicture stored =
        readStoredPicture(recordio::Source::memory(QStringLiteral("P_main.t8"), paletteBytes, paletteAt),
                          recordio::Source::memory(QStringLiteral("G_MAINDY.T8"), pixelBytes, pictureAt), g,
                          pictureNo, palletNo, map, &problems);
    PaletteMatcher matcher;
    matcher.setPalette(stored.palette);
    for (qsizetype i = 0; i + 2 < pixelBytes.size() && i < 3 * 512; i += 3) {
        const int red = quint8(pixelBytes[i]), green = quint8(pixelBytes[i + 1]),
                  blue = quint8(pixelBytes[i + 2]);
        if (matcher.nearest(red, green, blue) != nearestPaletteIndex(stored.palette, red, green, blue))
            abort();
    }
    return 0;
}
