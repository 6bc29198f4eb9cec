// domurin8-fuzz-seeds DIR: writes the starting corpus of every fuzz target into DIR/<target>/, all of it
// made by the demo game generator: slot, scenario and system save files, a palette and picture input,
// images of a demo face in each format the import takes, a settings file, and the officer and city tables
// of the demo slot exported as CSV and JSON.

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <cstdio>

#include "city/city_table.h"
#include "fuzz/fuzz_support.h"
#include "gamefiles/picture_store.h"
#include "officer/officer_table.h"
#include "tools/demo_folder.h"

using namespace gamefiles;

using namespace officer;

using namespace city;
namespace {
bool write(const QString& dir, const QString& target, const QString& name, const QByteArray& bytes) {
    QDir().mkpath(QDir(dir).filePath(target));
    QFile file(QDir(dir).filePath(target + QLatin1Char('/') + name));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

// A 2 x 2 GIF of two colours, written by hand: Qt reads GIF but does not write it.
QByteArray smallGif() {
    return QByteArray::fromHex(
        "4749463839610200020080000000ff0000ffffff21f90400000000002c00000000020002000002028451003b");
}
}  // namespace

int main(int argc, char** argv) {
    fuzz::start();
    if (argc != 2) {
        std::fprintf(stderr, "usage: domurin8-fuzz-seeds DIR\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    const fuzz::Demo& d = fuzz::demo();
    bool ok = true;
    // Overlay inputs: for every section the demo's own bytes at its start (slot 1 and slot 5, which the
    // overlay lays over slot 1), and a file cut a few bytes into it.
    const QByteArray slot5 = demo::slotFile(5);
    for (const fuzz::OverlayTarget& t : fuzz::overlayTargets()) {
        const QByteArray& file = fuzz::demoFile(t.file);
        for (int i = 0; i < t.sections.size(); ++i) {
            const fuzz::Section& s = t.sections[i];
            const qint64 length = std::min<qint64>(s.length, 512);
            const QString name = QStringLiteral("section%1").arg(i);
            ok &= write(dir, QLatin1String(t.name), name,
                        fuzz::overlayHead(i, 0, 0) + file.mid(s.offset, length));
            ok &= write(dir, QLatin1String(t.name), name + QStringLiteral("-cut"),
                        fuzz::overlayHead(i, fuzz::kCutAfter, 0) + file.mid(s.offset, 16));
            if (t.file == fuzz::DemoFile::Slot)
                ok &= write(dir, QLatin1String(t.name), name + QStringLiteral("-slot5"),
                            fuzz::overlayHead(i, 0, 0) + slot5.mid(s.offset, length));
        }
    }
    // Picture store input: type, palette index, then palette bytes and pixels of equal length.
    const QByteArray face = demo::facePixels(1, false);
    QByteArray palette = demo::facePalette();
    palette = palette.leftJustified(face.size(), '\0', true);
    ok &= write(dir, QStringLiteral("picture_store"), QStringLiteral("small_face"),
                QByteArray::fromHex("0050") + palette + face);
    const QByteArray item = demo::itemPicturePixels(3);
    ok &= write(dir, QStringLiteral("picture_store"), QStringLiteral("item"),
                QByteArray::fromHex("0203") +
                    demo::itemPicturePalette(3).leftJustified(item.size(), '\0', true) + item);

    QImage image(64, 80, QImage::Format_Indexed8);
    QList<QRgb> colours(256);
    for (int i = 0; i < 256; ++i)
        colours[i] = qRgb(quint8(palette[4 * i]), quint8(palette[4 * i + 1]), quint8(palette[4 * i + 2]));
    image.setColorTable(colours);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 64; ++x) image.setPixel(x, y, quint8(face[y * 64 + x]));
    const QImage small = image.convertToFormat(QImage::Format_RGB32).scaled(16, 20);
    ok &= write(dir, QStringLiteral("image_import"), QStringLiteral("face.bmp"), encoded(small, "bmp"));
    ok &= write(dir, QStringLiteral("image_import"), QStringLiteral("face.png"), encoded(small, "png"));
    ok &= write(dir, QStringLiteral("image_import"), QStringLiteral("face.jpg"), encoded(small, "jpg"));
    ok &= write(dir, QStringLiteral("image_import"), QStringLiteral("tiny.gif"), smallGif());

    ok &= write(dir, QStringLiteral("settings"), QStringLiteral("_Tol_.tmx"), "C:\\Games\\Tol8\r\n");

    OfficerTable officers;
    CityTable cities;
    QString error;
    const recordio::Source slot = fuzz::held("svd_00.sav", d.slot);
    if (!officers.read(slot, d.names, 1, 200, &error) || !cities.read(slot, d.names, 1, &error)) {
        std::fprintf(stderr, "domurin8-fuzz-seeds: %s\n", qPrintable(error));
        return 1;
    }
    const QList<int> few{0, 1, 2, 3, 4};
    for (const char* target : {"table_file", "import_preview"}) {
        const QString t = QLatin1String(target);
        ok &= write(dir, t, QStringLiteral("officers.csv"),
                    exportOfficers(officers, tablefile::Format::Csv, few));
        ok &= write(dir, t, QStringLiteral("officers.json"),
                    exportOfficers(officers, tablefile::Format::Json, few));
        ok &= write(dir, t, QStringLiteral("cities.csv"),
                    exportCities(cities, tablefile::Format::Csv, {1, 2, 3}));
        ok &= write(dir, t, QStringLiteral("cities.json"),
                    exportCities(cities, tablefile::Format::Json, {1, 2}));
    }
    if (!ok) {
        std::fprintf(stderr, "domurin8-fuzz-seeds: could not write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
