/*
 * Keeps the fixed table of button kinds and paints a face of any of them into a new image. A kind
 * supplies caption, symbol, accent colour and logical size, while the face chooses the colours and
 * whether the text moves. Painting runs from back to front: field, outline, two edge lines,
 * symbol, then caption in the space the symbol leaves. Only the table outlives a call, so each
 * image depends on the arguments and on the fonts at hand.
 */
#include "widgets/button_art.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <algorithm>
#include <vector>

namespace widgets {

std::span<const ButtonKind> buttonKinds() {
    // Built on the first call and kept until the program ends, never changed after that: the span
    // returned here and the pointers findButtonKind takes from it stay valid all that time.
    static const std::vector<ButtonKind> kinds = [] {
        const QSize main(112, 58), small(64, 34), slot(72, 34);
        const QColor gold(0xd8, 0xb8, 0x6a), red(0xc8, 0x7a, 0x5a), green(0x8c, 0xb0, 0x7a),
            blue(0x86, 0xa4, 0xc4);
        return std::vector<ButtonKind>{
            {QStringLiteral("가이드_업다운"), {QStringLiteral("버전"), QStringLiteral("記"), gold}, main},
            {QStringLiteral("열기_업다운"), {QStringLiteral("세이브열기"), QStringLiteral("開"), gold}, main},
            {QStringLiteral("장수_업다운"), {QStringLiteral("장수"), QStringLiteral("將"), green}, main},
            {QStringLiteral("도시_업다운"), {QStringLiteral("도시"), QStringLiteral("城"), green}, main},
            {QStringLiteral("군단_업다운"), {QStringLiteral("관계"), QStringLiteral("緣"), green}, main},
            {QStringLiteral("세력_업다운"), {QStringLiteral("그림·보물"), QStringLiteral("畵"), blue}, main},
            {QStringLiteral("신장수_업다운"), {QStringLiteral("신장수"), QStringLiteral("新"), blue}, main},
            {QStringLiteral("종료_업다운"), {QStringLiteral("끝내기"), QStringLiteral("終"), red}, main},
            {QStringLiteral("저장_업다운"), {QStringLiteral("저장"), QString(), green}, small},
            {QStringLiteral("닫음_업다운"), {QStringLiteral("닫기"), QString(), red}, small},
            {QStringLiteral("오픈_업다운"), {QStringLiteral("열기"), QString(), gold}, slot},
        };
    }();
    return kinds;
}

const ButtonKind* findButtonKind(QStringView store) {
    for (const ButtonKind& kind : buttonKinds())
        if (kind.store == store) return &kind;
    return nullptr;
}

QImage drawButtonFace(const ButtonArt& art, QSize size, ButtonFace face, qreal pixelRatio) {
    pixelRatio = std::max<qreal>(1, pixelRatio);
    // Rounded up so that a fractional ratio cuts off no part of a row: a 72 by 34 button at 1.25
    // needs 90 by 42.5 pixels and gets 90 by 43.
    QImage image(qCeil(size.width() * pixelRatio), qCeil(size.height() * pixelRatio),
                 QImage::Format_ARGB32_Premultiplied);
    // Set before the painter opens, so everything below is in logical units: at ratio 2 a 64 by 34
    // button has 128 by 68 pixels, yet its frame and fonts are measured against 64 by 34.
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    const bool pressed = face == ButtonFace::Pressed;
    const bool disabled = face == ButtonFace::Disabled;
    QColor base = disabled ? QColor(150, 150, 150) : art.accent;
    // The inset leaves room for the outline: its pen is 1.5 wide and centred on this edge, so it
    // reaches 0.75 outwards and is not cut at the border of the image.
    const QRectF frame = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(1.5, 1.5, -1.5, -1.5);

    // Field: a soft vertical gradient, lighter on top when raised, darker on top when pressed.
    QLinearGradient fill(frame.topLeft(), frame.bottomLeft());
    fill.setColorAt(0, pressed ? base.darker(135) : base.lighter(140));
    fill.setColorAt(1, pressed ? base.lighter(110) : base.darker(115));
    QPainterPath path;
    path.addRoundedRect(frame, 6, 6);
    p.fillPath(path, fill);

    // Frame: a dark outline and an inner highlight that flips when the button is held down.
    p.setPen(QPen(base.darker(220), 1.5));
    p.drawPath(path);
    const QRectF inner = frame.adjusted(2, 2, -2, -2);
    p.setPen(QPen(pressed ? base.darker(160) : QColor(255, 255, 255, 150), 1));
    p.drawLine(inner.topLeft() + QPointF(4, 0), inner.topRight() - QPointF(4, 0));
    p.setPen(QPen(pressed ? QColor(255, 255, 255, 120) : base.darker(150), 1));
    p.drawLine(inner.bottomLeft() + QPointF(4, 0), inner.bottomRight() - QPointF(4, 0));

    // Only the text follows the press, one unit right and down; the frame stays where it is.
    const QPointF shift = pressed ? QPointF(1, 1) : QPointF(0, 0);
    const QColor ink = disabled ? QColor(95, 95, 95) : QColor(25, 20, 10);
    QRectF textArea = frame.translated(shift).adjusted(4, 2, -4, -2);
    QFont font = p.font();
    // Unhinted, as the program draws all its text: the same face whichever machine builds it.
    font.setHintingPreference(QFont::PreferNoHinting);
    if (!art.symbol.isEmpty()) {
        QRectF symbolArea = textArea;
        // For a button 58 high the frame is 55 and the text area 51, so the symbol gets 29.58 of
        // it and a 23 pixel font.
        symbolArea.setHeight(textArea.height() * 0.58);
        font.setPixelSize(int(symbolArea.height() * 0.78));
        font.setBold(true);
        p.setFont(font);
        p.setPen(disabled ? ink : art.accent.darker(260));
        p.drawText(symbolArea, Qt::AlignCenter, art.symbol);
        // The caption takes what is left, overlapping the symbol's area by 2: 23.42 of the 51
        // above, which gives it a 14 pixel font. Without a symbol it keeps the whole area.
        textArea.setTop(symbolArea.bottom() - 2);
    }
    font.setBold(true);
    font.setPixelSize(qBound(10, int(textArea.height() * 0.62), 18));
    p.setFont(font);
    // Shrink long captions until they fit the field.
    while (font.pixelSize() > 9 && QFontMetricsF(font).horizontalAdvance(art.caption) > textArea.width()) {
        // Ends at 9 pixels at the latest, even if the caption is still too wide.
        font.setPixelSize(font.pixelSize() - 1);
        p.setFont(font);
    }
    p.setPen(ink);
    p.drawText(textArea, Qt::AlignCenter, art.caption);
    return image;
}

}  // namespace widgets
