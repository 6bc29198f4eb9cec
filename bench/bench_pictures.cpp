// Showing a face and converting an imported image: both run while the user waits on the graphics panel.
// The game folder is built once in a temporary folder: a full-size sparse picture store whose first big faces
// hold noise, and a palette file of random palettes.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "gamefiles/game_folder.h"
#include "gamefiles/picture_store.h"

using namespace gamefiles;

namespace {

constexpr int kFilledFaces = 16;

struct GameFolder {
    QTemporaryDir dir;
    bool ok = false;

    GameFolder() {
        QRandomGenerator random(42);
        QByteArray palettes(PictureLayout::PaletteMinimumSize, '\0');
        for (char& byte : palettes) byte = char(random.bounded(256));
        QFile paletteFile(QDir(dir.path()).filePath(gamefolder::kPalettes));
        QFile store(QDir(dir.path()).filePath(gamefolder::kPictures));
        ok = paletteFile.open(QIODevice::WriteOnly) && paletteFile.write(palettes) == palettes.size() &&
             store.open(QIODevice::WriteOnly) && store.resize(PictureLayout::StoreMinimumSize);
        for (int n = 0; ok && n < kFilledFaces; ++n) {
            QByteArray face(PictureLayout::BigFaceSize, '\0');
            for (char& byte : face) byte = char(random.bounded(256));
            ok = store.seek(PictureLayout::BigFaceOffset + n * PictureLayout::BigFaceSize) &&
                 store.write(face) == face.size();
        }
    }
};

GameFolder& gameFolder() {
    static GameFolder folder;
    return folder;
}

// Smooth gradients with noise on top: almost every pixel a colour not seen before, as in a photograph.
QImage photoLike(int width, int height) {
    QRandomGenerator random(7);
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            auto channel = [&](int base) { return qBound(0, base + int(random.bounded(41)) - 20, 255); };
            image.setPixel(
                x, y, qRgb(channel(x * 255 / width), channel(y * 255 / height), channel(128 + (x - y) / 2)));
        }
    }
    return image;
}

PalettePlanes randomPalette() {
    QRandomGenerator random(11);
    PalettePlanes palette;
    for (int i = 0; i < 256; ++i) {
        palette.red[i] = quint8(random.bounded(256));
        palette.green[i] = quint8(random.bounded(256));
        palette.blue[i] = quint8(random.bounded(256));
    }
    return palette;
}

// Render a big face into the preview file: palette, 28800 pixels, one whole file written.
void BM_RenderBigFace(benchmark::State& state) {
    if (!gameFolder().ok) return state.SkipWithError("fixture not built");
    PictureConverter converter(gameFolder().dir.path());
    int face = 0;
    for (auto _ : state) {
        if (!converter.TolBmpHeader(PictureTypes::BigFace, qint16(face++ % kFilledFaces), kFacePalette))
            return state.SkipWithError("render failed");
    }
}
BENCHMARK(BM_RenderBigFace)->Unit(benchmark::kMicrosecond);

// Quantise a 160 x 180 photograph into the preview file, right after the render that loaded the palette
// (nothing remembered yet), the way the preview button runs it.
void BM_QuantiseBigFace(benchmark::State& state) {
    if (!gameFolder().ok) return state.SkipWithError("fixture not built");
    PictureConverter converter(gameFolder().dir.path());
    const QImage image = photoLike(160, 180);
    for (auto _ : state) {
        state.PauseTiming();
        converter.TolBmpHeader(PictureTypes::BigFace, 0, kFacePalette);
        state.ResumeTiming();
        if (!converter.TolRgbDataLoad(PictureTypes::BigFace, image))
            return state.SkipWithError("quantise failed");
    }
}
BENCHMARK(BM_QuantiseBigFace)->Unit(benchmark::kMicrosecond);

// The colour matching alone, for every pixel of the same kind of photograph at the sizes of a small face, a
// big face and a large image (state.range(0) x state.range(1)): the plain entry-by-entry scan...
void BM_MatchPlainScan(benchmark::State& state) {
    const QImage image = photoLike(int(state.range(0)), int(state.range(1)));
    const PalettePlanes palette = randomPalette();
    for (auto _ : state) {
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                benchmark::DoNotOptimize(
                    nearestPaletteIndex(palette, qRed(line[x]), qGreen(line[x]), qBlue(line[x])));
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * image.width() * image.height());
}
BENCHMARK(BM_MatchPlainScan)
    ->Args({40, 45})
    ->Args({160, 180})
    ->Args({640, 720})
    ->Unit(benchmark::kMicrosecond);

// ... and the matcher the quantiser uses, loaded with the palette afresh for every image as every render
// does, so whatever it learns about the palette is paid for within the image.
void BM_MatchMatcher(benchmark::State& state) {
    const QImage image = photoLike(int(state.range(0)), int(state.range(1)));
    const PalettePlanes palette = randomPalette();
    PaletteMatcher matcher;
    for (auto _ : state) {
        matcher.setPalette(palette);
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                benchmark::DoNotOptimize(matcher.nearest(qRed(line[x]), qGreen(line[x]), qBlue(line[x])));
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * image.width() * image.height());
}
BENCHMARK(BM_MatchMatcher)->Args({40, 45})->Args({160, 180})->Args({640, 720})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
