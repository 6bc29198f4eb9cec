// Importing a photograph as a big face, the way the graphics panel does it while the player waits: the
// chosen JPEG is read (and shown), then "미리보기" stretches it smoothly to 160 x 180, matches every pixel
// to the face palette, writes the preview file and shows it. The game folder (a full-size sparse picture
// store and random palettes) and a 1920 x 1080 photograph are built once in a temporary folder.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "gamefiles/game_folder.h"
#include "gamefiles/picture_store.h"
#include "graphics/picture_import.h"

namespace {

constexpr QSize kPhoto{1920, 1080};
constexpr QSize kFrame{196, 216};  // the room the panel's picture frame gives an image file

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
    QString photo;
    bool ok = false;

    Fixture() {
        QRandomGenerator random(42);
        QByteArray palettes(PictureLayout::PaletteMinimumSize, '\0');
        for (char& byte : palettes) byte = char(random.bounded(256));
        QFile paletteFile(QDir(dir.path()).filePath(gamefolder::kPalettes));
        QFile store(QDir(dir.path()).filePath(gamefolder::kPictures));
        photo = QDir(dir.path()).filePath(QStringLiteral("photo.jpg"));
        ok = paletteFile.open(QIODevice::WriteOnly) && paletteFile.write(palettes) == palettes.size() &&
             store.open(QIODevice::WriteOnly) && store.resize(PictureLayout::StoreMinimumSize) &&
             photoLike(kPhoto).save(photo, "JPEG", 90);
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

// The whole import, from the click on the file to the converted picture on show.
void BM_ImportBigFace(benchmark::State& state) {
    if (!fixture().ok) return state.SkipWithError("fixture not built");
    PictureConverter converter(fixture().dir.path());
    for (auto _ : state) {
        state.PauseTiming();
        converter.TolBmpHeader(PictureTypes::BigFace, 0, 80);  // the face on show; its palette is fresh
        state.ResumeTiming();
        const QImage chosen = chooseFile(fixture().photo);
        if (chosen.isNull() || !preview(converter, chosen)) return state.SkipWithError("import failed");
    }
}
BENCHMARK(BM_ImportBigFace)->Unit(benchmark::kMillisecond);

// The two clicks apart: choosing the file ...
void BM_ChooseFile(benchmark::State& state) {
    if (!fixture().ok) return state.SkipWithError("fixture not built");
    for (auto _ : state) benchmark::DoNotOptimize(chooseFile(fixture().photo));
}
BENCHMARK(BM_ChooseFile)->Unit(benchmark::kMillisecond);

// ... and the preview button.
void BM_PreviewBigFace(benchmark::State& state) {
    if (!fixture().ok) return state.SkipWithError("fixture not built");
    PictureConverter converter(fixture().dir.path());
    const QImage chosen = chooseFile(fixture().photo);
    for (auto _ : state) {
        state.PauseTiming();
        converter.TolBmpHeader(PictureTypes::BigFace, 0, 80);
        state.ResumeTiming();
        if (!preview(converter, chosen)) return state.SkipWithError("preview failed");
    }
}
BENCHMARK(BM_PreviewBigFace)->Unit(benchmark::kMillisecond);

// For comparison: the same photograph decoded at full size and stretched from there, as a plain load would.
void BM_ImportBigFaceFullDecode(benchmark::State& state) {
    if (!fixture().ok) return state.SkipWithError("fixture not built");
    PictureConverter converter(fixture().dir.path());
    for (auto _ : state) {
        state.PauseTiming();
        converter.TolBmpHeader(PictureTypes::BigFace, 0, 80);
        state.ResumeTiming();
        const QImage chosen = QImageReader(fixture().photo).read();
        benchmark::DoNotOptimize(
            QPixmap::fromImage(chosen.scaled(kFrame, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        if (chosen.isNull() || !preview(converter, chosen)) return state.SkipWithError("import failed");
    }
}
BENCHMARK(BM_ImportBigFaceFullDecode)->Unit(benchmark::kMillisecond);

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
