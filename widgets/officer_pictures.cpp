/*
 * Draws the small labelled fields for toggles and levels and keeps them for reuse. toggleOn(),
 * toggleOff() and level() each build a key and pass it with a drawing function to drawnOnce(),
 * which calls field() when the key is new. Callers get copies that share one pixmap and so have
 * the same cacheKey().
 */
#include "widgets/officer_pictures.h"

#include <QCoreApplication>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <functional>

namespace widgets {

namespace officerpictures {
namespace {
constexpr qreal kScale = 2.0;

QPixmap field(QSize size, const QColor& colour, const QString& text, const QColor& ink, bool bold) {
    QPixmap pixmap(size * kScale);
    pixmap.setDevicePixelRatio(kScale);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by one so that the outline, which reaches half a unit outside its path, is not cut off
    // at the pixmap's edge.
    const QRectF r = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(1, 1, -1, -1);
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0, colour.lighter(125));
    fill.setColorAt(1, colour.darker(110));
    QPainterPath path;
    path.addRoundedRect(r, 5, 5);
    p.fillPath(path, fill);
    p.setPen(QPen(colour.darker(180), 1));
    p.drawPath(path);
    QFont font = p.font();
    font.setBold(bold);
    font.setPixelSize(int(size.height() * 0.5));
    // Starts at half the height (15 for 30) and shrinks until the text fits: a toggle 74 wide
    // leaves 72 - 6 = 66. At 8 it stops, even if the text is still too wide.
    while (font.pixelSize() > 8 && QFontMetricsF(font).horizontalAdvance(text) > r.width() - 6)
        font.setPixelSize(font.pixelSize() - 1);
    p.setFont(font);
    p.setPen(ink);
    p.drawText(r, Qt::AlignCenter, text);
    return pixmap;
}

// The pictures drawn so far, owned by the application so that they go before it does.
class DrawnPictures : public QObject {
public:
    using QObject::QObject;
    QHash<QString, QPixmap> pictures;
};

// The key must name everything that changes the picture, or two different pictures would share one
// entry. The QPointer turns null when the application deletes the store.
QPixmap drawnOnce(const QString& key, const std::function<QPixmap()>& draw) {
    static QPointer<DrawnPictures> drawn;
    if (!drawn) drawn = new DrawnPictures(QCoreApplication::instance());
    auto it = drawn->pictures.find(key);
    if (it == drawn->pictures.end()) it = drawn->pictures.insert(key, draw());
    return *it;
}
}  // namespace

QPixmap toggleOn(const QString& name, const QColor& colour) {
    return drawnOnce(QStringLiteral("on %1 %2").arg(colour.rgba()).arg(name),
                     [&] { return field(kToggleSize, colour, name, QColor(20, 16, 8), true); });
}

QPixmap toggleOff() {
    return drawnOnce(QStringLiteral("off"), [] {
        return field(kToggleSize, QColor(190, 186, 178), QStringLiteral("? ?"), QColor(120, 118, 112), true);
    });
}

QString levelText(int level) {
    if (level <= 0) return QStringLiteral("미");
    if (level == 6) return QStringLiteral("완");
    return QStringLiteral("Lv%1").arg(level);
}

QPixmap level(int level) {
    return drawnOnce(QStringLiteral("level %1").arg(level), [level] {
        QColor colour = QColor(200, 196, 188);
        // Level 1 gives hue 34 and saturation 90, level 5 hue 10 and saturation 210. The formula
        // cannot go on to 7, where the hue would be -2 and the saturation 270, both out of range.
        if (level >= 1 && level <= 5) colour = QColor::fromHsv(40 - level * 6, 60 + level * 30, 235);
        if (level == 6) colour = QColor(214, 170, 60);
        if (level > 6) colour = QColor(170, 120, 200);
        return field(kLevelSize, colour, levelText(level),
                     level == 0 ? QColor(110, 108, 104) : QColor(30, 20, 5), level > 0);
    });
}

}  // namespace officerpictures

}  // namespace widgets
