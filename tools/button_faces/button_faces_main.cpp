// The face generator, run while the program is built: draws every face of every kind of image button with
// the program's own drawing code (widgets/button_art.cpp) at each pixel ratio kept, and writes their pixels
// as a C++ source file, so the program shows them without drawing text or decoding an image at start-up.
// Usage: domurin8-button-faces OUTPUT.cpp
// It runs on the machine that builds, also when that build is for another system.
#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <cstdio>

#include "widgets/button_art.h"
#include "widgets/button_faces.h"

using namespace widgets;

namespace {

void appendWords(QByteArray* out, const QImage& image) {
    int column = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            out->append("0x").append(QByteArray::number(line[x], 16)).append(',');
            if (++column == 16) {
                out->append('\n');
                column = 0;
            }
        }
    }
    out->append('\n');
}

QByteArray utf16Literal(const QString& text) {
    QByteArray out("u\"");
    for (QChar c : text)
        out.append(QByteArrayLiteral("\\u") + QByteArray::number(c.unicode(), 16).rightJustified(4, '0'));
    return out.append('"');
}

}  // namespace

int main(int argc, char* argv[]) {
    // No display is needed, nor wanted: the faces are drawn into memory.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("QT_SCALE_FACTOR");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: domurin8-button-faces OUTPUT.cpp\n");
        return 2;
    }

    QByteArray out(
        "// Written by the face generator (tools/button_faces) while the program was built.\n"
        "#include \"widgets/button_faces.h\"\n\nnamespace {\n");
    QByteArray table(
        "\n}  // namespace\n\nnamespace widgets {\n\nstd::span<const BuiltFace> builtFaces() {\n"
        "    static const BuiltFace faces[] = {\n");
    // The faces a plain screen shows at start-up come first and side by side, so that showing them reads
    // a few neighbouring pages of the program and none of the faces around them.
    int n = 0;
    for (int ratio : kBuiltFaceRatios)
        for (int face = 0; face < kButtonFaceCount; ++face)
            for (const ButtonKind& kind : buttonKinds()) {
                const QImage image = drawButtonFace(kind.art, kind.size, ButtonFace(face), ratio);
                const QByteArray name = "face" + QByteArray::number(n++);
                out.append("const quint32 " + name + "[] = {\n");
                appendWords(&out, image);
                out.append("};\n");
                table.append("        {" + utf16Literal(kind.store) + ", " + QByteArray::number(face) + ", " +
                             QByteArray::number(ratio) + ", " + QByteArray::number(image.width()) + ", " +
                             QByteArray::number(image.height()) + ", " + name + "},\n");
            }
    out.append(table).append("    };\n    return faces;\n}\n\n}  // namespace widgets\n");

    // An unchanged file is left as it is, so nothing that includes it builds again.
    QFile old(QString::fromLocal8Bit(argv[1]));
    if (old.open(QIODevice::ReadOnly) && old.readAll() == out) return 0;
    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit()) {
        std::fprintf(stderr, "domurin8-button-faces: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
