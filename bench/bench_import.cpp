// Importing a photograph as a big face, the way the graphics panel does it while the player waits: the
// chosen JPEG is read (and shown), then "미리보기" stretches it smoothly to 160 x 180, matches every pixel
// to the face palette, writes the preview file and shows it. The game folder (a full-size sparse picture
// store and random palettes) is built once in a temporary folder, and each photograph size the first time a
// benchmark asks for it: from a face-sized picture up to a 12-megapixel camera's.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <map>
#include <utility>

#include "gamefiles/game_folder.h"
#include "gamefiles/picture_import.h"
#include "gamefiles/picture_store.h"

using namespace gamefiles;

namespace {

constexpr QSize kPhoto{1920, 1080};  // the photograph of the benchmarks that do not vary its size
constexpr QSize kFrame{196, 216};    // the room the panel's picture frame gives an image file

// Smooth gradients and shapes with noise on top, saved as a camera would: almost every pixel a colour not
// seen before.
QImage photoLike(QSize size) {
    QRandomGenerator random(7);
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            auto channel = [&](int base) { return qBound(0, base + int(random.bounded(31)) - 15, 255); };
            const int dx = x - size.width() / 2, dy = y - size.height() / 2;
            const bool face = dx * dx / 9 + dy * dy / 25 < 14000;
            line[x] = face ? qRgb(channel(225), channel(180), channel(150))
                           : qRgb(channel(x * 255 / size.width()), channel(y * 255 / size.height()),
                                  channel(128 + (x - y) / 16));
        }
    }
    return image;
}

struct Fixture {
    QTemporaryDir dir;
    bool ok = false;
    std::map<std::pair<int, int>, QString> photos;

    Fixture() {
        QRandomGenerator random(42);
        QByteArray palettes(PictureLayout::PaletteMinimumSize, '\0');
        for (char& byte : palettes) byte = char(random.bounded(256));
        QFile paletteFile(QDir(dir.path()).filePath(gamefolder::kPalettes));
        QFile store(QDir(dir.path()).filePath(gamefolder::kPictures));
        ok = paletteFile.open(QIODevice::WriteOnly) && paletteFile.write(palettes) == palettes.size() &&
             store.open(QIODevice::WriteOnly) && store.resize(PictureLayout::StoreMinimumSize);
    }

    // The JPEG file of a photograph of that size, saved the first time it is asked for; empty on failure.
    QString photo(QSize size) {
        QString& path = photos[{size.width(), size.height()}];
        if (path.isEmpty()) {
            const QString name = QStringLiteral("photo_%1x%2.jpg").arg(size.width()).arg(size.height());
            path = QDir(dir.path()).filePath(name);
            if (!photoLike(size).save(path, "JPEG", 90)) path.clear();
        }
        return path;
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// Choosing the file: read it and show it in the picture frame.
QImage chooseFile(const QString& path) {
    QImage image;
    if (!pictureimport::loadImage(path, &image, nullptr)) return {};
    benchmark::DoNotOptimize(
        QPixmap::fromImage(image.scaled(kFrame, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    return image;
}

// "미리보기": stretch, quantise into the preview file, show the preview file.
bool preview(PictureConverter& converter, const QImage& chosen) {
    const QImage work = pictureimport::workImage(chosen, PictureTypes::BigFace);
    if (!converter.TolRgbDataLoad(PictureTypes::BigFace, work)) return false;
    const QPixmap shown = QPixmap::fromImage(QImage(converter.previewPath()));
    benchmark::DoNotOptimize(shown);
    return !shown.isNull();
}

QSize photoSize(const benchmark::State& state) {
    return {int(state.range(0)), int(state.range(1))};
}

// The whole import, from the click on the file to the converted picture on show, for a photograph of
// state.range(0) x state.range(1) pixels.
void BM_ImportBigFace(benchmark::State& state) {
    const QString photo = fixture().photo(photoSize(state));
    if (!fixture().ok || photo.isEmpty()) return state.SkipWithError("fixture not built");
    PictureConverter converter(fixture().dir.path());
    for (auto _ : state) {
        state.PauseTiming();
        converter.TolBmpHeader(PictureTypes::BigFace, 0,
                               kFacePalette);  // the face on show; its palette is fresh
        state.ResumeTiming();
        const QImage chosen = chooseFile(photo);
        if (chosen.isNull() || !preview(converter, chosen)) return state.SkipWithError("import failed");
    }
}
BENCHMARK(BM_ImportBigFace)
    ->Args({160, 180})
    ->Args({640, 480})
    ->Args({1920, 1080})
    ->Args({4000, 3000})
    ->Unit(benchmark::kMillisecond);

// The two clicks apart: choosing the file ...
void BM_ChooseFile(benchmark::State& state) {
    const QString photo = fixture().photo(kPhoto);
    if (!fixture().ok || photo.isEmpty()) return state.SkipWithError("fixture not built");
    for (auto _ : state) benchmark::DoNotOptimize(chooseFile(photo));
}
BENCHMARK(BM_ChooseFile)->Unit(benchmark::kMillisecond);

// ... and the preview button.
void BM_PreviewBigFace(benchmark::State& state) {
    const QString photo = fixture().photo(kPhoto);
    if (!fixture().ok || photo.isEmpty()) return state.SkipWithError("fixture not built");
    PictureConverter converter(fixture().dir.path());
    const QImage chosen = chooseFile(photo);
    for (auto _ : state) {
        state.PauseTiming();
        converter.TolBmpHeader(PictureTypes::BigFace, 0, kFacePalette);
        state.ResumeTiming();
        if (!preview(converter, chosen)) return state.SkipWithError("preview failed");
    }
}
BENCHMARK(BM_PreviewBigFace)->Unit(benchmark::kMillisecond);

// For comparison: the same photographs decoded at full size and stretched from there, as a plain load would.
void BM_ImportBigFaceFullDecode(benchmark::State& state) {
    const QString photo = fixture().photo(photoSize(state));
    if (!fixture().ok || photo.isEmpty()) return state.SkipWithError("fixture not built");
    PictureConverter converter(fixture().dir.path());
    for (auto _ : state) {
        state.PauseTiming();
        converter.TolBmpHeader(PictureTypes::BigFace, 0, kFacePalette);
        state.ResumeTiming();
        const QImage chosen = QImageReader(photo).read();
        benchmark::DoNotOptimize(
            QPixmap::fromImage(chosen.scaled(kFrame, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        if (chosen.isNull() || !preview(converter, chosen)) return state.SkipWithError("import failed");
    }
}
BENCHMARK(BM_ImportBigFaceFullDecode)
    ->Args({640, 480})
    ->Args({1920, 1080})
    ->Args({4000, 3000})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Pixmaps need a GUI application; no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
