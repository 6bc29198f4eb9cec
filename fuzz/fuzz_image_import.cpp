// An image file as the picture import reads and converts it: loaded by content (BMP, GIF, JPEG, PNG and
// whatever else Qt's readers take), made into the work image of every picture type, and quantised to the
// demo face palette.

#include "fuzz/fuzz_support.h"
#include "gamefiles/picture_import.h"
#include "gamefiles/picture_store.h"
#include "tools/demo_folder.h"

using namespace gamefiles;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::start();
    static const PalettePlanes palette = [] {
        PalettePlanes planes;
        const QByteArray bytes = demo::facePalette();
        for (int i = 0; i < 256 && 4 * i + 3 < bytes.size(); ++i) {
            planes.red[i] = quint8(bytes[4 * i]);
            planes.green[i] = quint8(bytes[4 * i + 1]);
            planes.blue[i] = quint8(bytes[4 * i + 2]);
        }
        return planes;
    }();
    QImage image;
    QString error;
    if (!pictureimport::loadImageBytes(fuzz::input(data, size), QStringLiteral("import.png"), &image, &error))
        return 0;
    PaletteMatcher matcher;
    matcher.setPalette(palette);
    for (int type : {PictureTypes::SmallFace, PictureTypes::BigFace, PictureTypes::ItemPicture}) {
        const QImage work = pictureimport::workImage(image, type);
        for (int y = 0; y < work.height(); y += 7) {
            const auto* line = reinterpret_cast<const QRgb*>(work.constScanLine(y));
            for (int x = 0; x < work.width(); ++x)
                matcher.nearest(qRed(line[x]), qGreen(line[x]), qBlue(line[x]));
        }
    }
    return 0;
}
