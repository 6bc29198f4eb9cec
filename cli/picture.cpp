// picture export|import: one face or item picture, through the graphics panel's editor and converter. An
// export renders in memory and writes nothing into the game folder (FILE "-" is standard output).
#include <QBuffer>
#include <QImage>

#include "cli/cli.h"
#include "cli/commands.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/item_table.h"
#include "gamefiles/output_file.h"
#include "gamefiles/picture_import.h"
#include "gamefiles/picture_store.h"
#include "graphics/graphics_editor.h"

using namespace gamefiles;

namespace cli {

int pictureCommand(Context& context) {
    CommandParser parser;
    const QCommandLineOption faceOption(QStringList{QStringLiteral("face")},
                                        QStringLiteral("큰 얼굴 0~%1").arg(kHighestFace),
                                        QStringLiteral("N"));
    const QCommandLineOption smallFaceOption(QStringList{QStringLiteral("small-face")},
                                             QStringLiteral("작은 얼굴 0~%1").arg(kHighestFace),
                                             QStringLiteral("N"));
    const QCommandLineOption itemOption(
        QStringList{QStringLiteral("item")},
        QStringLiteral("아이템 0~%1 (아이템 표의 번호)").arg(ItemLayout::Count - 1), QStringLiteral("N"));
    const QCommandLineOption previewOption(
        QStringList{QStringLiteral("preview")},
        QStringLiteral("import: 바꾼 그림을 PNG로만 쓰고 그림 파일(G_MAINDY.T8)은 그대로 둠"),
        QStringLiteral("OUT.png"));
    parser.addOption(faceOption);
    parser.addOption(smallFaceOption);
    parser.addOption(itemOption);
    parser.addOption(previewOption);
    parser.addPositionalArgument(QStringLiteral("export|import"), QStringLiteral("그림을 꺼내기 또는 넣기"));
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("export: 쓸 PNG (-이면 표준 출력); "
                                                "import: 읽을 BMP, GIF, JPEG 또는 PNG"));
    int status = kOk;
    if (!parseCommand(context, parser,
                      QStringLiteral("domurin8 picture export|import --face N|--small-face N|--item N FILE "
                                     "[--preview OUT.png]"),
                      QStringLiteral("얼굴 또는 아이템 그림 하나를 PNG로 꺼내거나, 이미지 파일을 그림 파일에 "
                                     "넣습니다 (그래픽 편집과 같은 변환)."),
                      &status))
        return status;
    const QStringList positional = parser.positionalArguments();
    const QString action = positional.value(0);
    if (positional.size() != 2 || (action != QLatin1String("export") && action != QLatin1String("import"))) {
        context.err << QStringLiteral("export 또는 import와 파일 하나를 주세요.\n");
        return kUsage;
    }
    const int chosen =
        int(parser.isSet(faceOption)) + int(parser.isSet(smallFaceOption)) + int(parser.isSet(itemOption));
    if (chosen != 1) {
        context.err << QStringLiteral("--face, --small-face, --item 중 하나를 주세요.\n");
        return kUsage;
    }
    if (action == QLatin1String("export") && parser.isSet(previewOption)) {
        context.err << QStringLiteral("--preview는 import에만 씁니다.\n");
        return kUsage;
    }
    const int tab = parser.isSet(itemOption)   ? graphics::ItemTab
                    : parser.isSet(faceOption) ? graphics::BigFaceTab
                                               : graphics::SmallFaceTab;
    const QCommandLineOption& numberOption = tab == graphics::ItemTab      ? itemOption
                                             : tab == graphics::BigFaceTab ? faceOption
                                                                           : smallFaceOption;
    const int highest = tab == graphics::ItemTab ? ItemLayout::Count - 1 : kHighestFace;
    bool ok = false;
    const int number = parser.value(numberOption).toInt(&ok);
    if (!ok || number < 0 || number > highest) {
        context.err << QStringLiteral("--%1 값은 0~%2의 숫자여야 합니다: %3\n")
                           .arg(numberOption.names().first())
                           .arg(highest)
                           .arg(parser.value(numberOption));
        return kUsage;
    }
    QString folder;
    if (!gameFolder(context, parser, &folder)) return kFailed;
    // A picture file that is a game file is refused before anything is rendered.
    const QString output = action == QLatin1String("export") ? positional[1] : parser.value(previewOption);
    if (!output.isEmpty() && output != kStandardStream && outputfile::isGameFile(output, folder)) {
        context.err << outputfile::gameFileMessage(output, folder) << u'\n';
        return kFailed;
    }

    // The panel's steps: the entry of the tab is made the one on show and rendered, then an image file is
    // chosen, converted into the preview file and saved.
    QString error;
    PictureConverter pictures(folder);
    graphics::GraphicsEditor editor;
    editor.open(folder, &pictures);
    editor.setTab(tab);
    if (tab == graphics::ItemTab) {
        if (!editor.loadItem(number, &error)) {
            context.err << error << u'\n';
            return kFailed;
        }
    } else {
        editor.setFaceNumber(number);
    }
    // Rendered in memory, then written as every output is: never over a game file, whole or not at all.
    const auto writePng = [&context, &folder](const QImage& image, const QString& path) {
        QByteArray png;
        QBuffer buffer(&png);
        if (buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG"))
            return writeOutput(context, path, png, folder);
        context.err << QStringLiteral("그림을 PNG로 바꿀 수 없습니다: %1").arg(outputName(path)) << u'\n';
        return false;
    };
    if (action == QLatin1String("export")) {
        // Only the picture is wanted: the preview file of the game folder, which the panel shows from, is
        // neither needed nor written, so a game folder that cannot be written exports as well.
        QImage image;
        if (!editor.renderImage(tab, &image, &error)) {
            context.err << error << u'\n';
            return kFailed;
        }
        if (!writePng(image, positional[1])) return kFailed;
        context.err << QStringLiteral("그림을 %1에 썼습니다.\n").arg(outputName(positional[1]));
        return kOk;
    }
    if (!editor.render(tab, &error)) {
        context.err << error << u'\n';
        return kFailed;
    }
    QImage image, work;
    if (!pictureimport::loadImage(positional[1], &image, &error)) {
        context.err << error << u'\n';
        return kFailed;
    }
    editor.chooseFile(tab, image);
    if (!editor.convert(tab, &work, &error)) {
        context.err << error << u'\n';
        return kFailed;
    }
    if (parser.isSet(previewOption)) {
        if (!writePng(editor.picture(tab), parser.value(previewOption))) return kFailed;
        context.err << QStringLiteral("그림을 %1에 썼습니다. 그림 파일은 바꾸지 않았습니다.\n")
                           .arg(outputName(parser.value(previewOption)));
        return kOk;
    }
    // An item is saved with its record as shown, which leaves the record's bytes as they were.
    QStringList written;
    const graphics::ItemEdits edits =
        tab == graphics::ItemTab ? graphics::shownEdits(editor.item()) : graphics::ItemEdits{};
    if (!editor.save(edits, &written, &error)) {
        context.err << error << u'\n';
        return kFailed;
    }
    context.err << QStringLiteral("저장했습니다: %1\n").arg(written.join(QStringLiteral(", ")));
    return kOk;
}

}  // namespace cli
