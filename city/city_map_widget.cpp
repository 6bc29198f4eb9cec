#include "city/city_map_widget.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <cmath>

#include "city/city_map.h"
#include "widgets/names.h"

using namespace gamefiles;
using namespace widgets;

namespace city {

namespace {
constexpr int kHoverItem = 0, kCurrentItem = 52;
constexpr double kMapWidth = city::MapGeometry::Width, kMapHeight = city::MapGeometry::Height;

// A smooth line through the points (twips), as a river or a coast is drawn.
QPainterPath smoothPath(const QList<QPointF>& points) {
    QPainterPath path(points.first());
    for (int i = 1; i < points.size(); ++i) {
        const QPointF p0 = points[qMax(0, i - 2)], p1 = points[i - 1], p2 = points[i],
                      p3 = points[qMin(int(points.size()) - 1, i + 1)];
        path.cubicTo(p1 + (p2 - p0) / 6.0, p2 - (p3 - p1) / 6.0, p2);
    }
    return path;
}

// The east coast, from the top edge to the bottom edge; the sea lies to its right.
QList<QPointF> coastLine() {
    return {{3250, 0},    {3190, 170},  {3300, 320},  {3420, 390},  {3330, 520},  {3240, 640},  {3330, 760},
            {3260, 900},  {3250, 1010}, {3300, 1170}, {3430, 1290}, {3560, 1400}, {3610, 1560}, {3590, 1760},
            {3470, 1920}, {3240, 1990}, {3030, 2070}, {2930, 2200}, {2890, 2355}};
}

struct River {
    QList<QPointF> points;
    double width;  // twips
};

QList<River> rivers() {
    return {
        // The great northern river: its loop through the steppe, then east to the gulf.
        {{{0, 760},
          {240, 590},
          {520, 360},
          {800, 200},
          {1090, 130},
          {1270, 270},
          {1330, 560},
          {1480, 760},
          {1800, 820},
          {2150, 780},
          {2480, 730},
          {2800, 700},
          {3060, 730},
          {3260, 760}},
         34},
        // Its western tributary along the valley of the old capital.
        {{{380, 1010}, {700, 960}, {1000, 900}, {1250, 840}, {1480, 770}}, 16},
        // The long river of the south: out of the western basin, past the lakes, to the eastern sea.
        {{{0, 1720},
          {300, 1560},
          {620, 1540},
          {940, 1490},
          {1230, 1600},
          {1480, 1700},
          {1760, 1760},
          {2040, 1690},
          {2330, 1650},
          {2640, 1660},
          {2950, 1700},
          {3260, 1790},
          {3560, 1830}},
         38},
        // The river between the two: from the central plain to the coast.
        {{{1560, 1290}, {1850, 1370}, {2150, 1420}, {2480, 1440}, {2800, 1420}, {3080, 1400}, {3420, 1330}},
         18},
        // The tributary that comes down from the north-west hills into the southern river.
        {{{820, 1170}, {1060, 1260}, {1290, 1380}, {1500, 1520}, {1700, 1690}}, 16},
    };
}

// Ridges drawn as rows of small peaks: (left, top, count, step).
struct Ridge {
    QPointF start;
    int count;
    QPointF step;
};

QList<Ridge> ridges() {
    return {
        {{60, 300}, 4, {70, -40}},    {{30, 1180}, 5, {60, 40}},  {{620, 1120}, 7, {95, 5}},
        {{130, 1900}, 5, {80, 30}},   {{1880, 300}, 4, {20, 75}}, {{2380, 1900}, 4, {90, 20}},
        {{1080, 1960}, 4, {85, -10}}, {{260, 1330}, 3, {40, 55}}, {{1550, 60}, 4, {75, 10}},
    };
}

// Drawn for the screen's pixel ratio, so that each repaint of the map copies it without scaling.
QPixmap drawBackdrop(QSize size, qreal ratio) {
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size.width() / kMapWidth, size.height() / kMapHeight);
    const QRectF all(0, 0, kMapWidth, kMapHeight);

    // Sea, then the land west of the coast.
    QLinearGradient sea(2900, 0, kMapWidth, 0);
    sea.setColorAt(0, QColor(118, 164, 196));
    sea.setColorAt(1, QColor(72, 118, 164));
    p.fillRect(all, sea);
    QPainterPath land = smoothPath(coastLine());
    land.lineTo(0, kMapHeight);
    land.lineTo(0, 0);
    land.closeSubpath();
    // Shallow water along the shore.
    p.setPen(QPen(QColor(150, 192, 214), 70, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(land);

    p.save();
    p.setClipPath(land);
    QLinearGradient ground(0, 0, 0, kMapHeight);
    ground.setColorAt(0, QColor(214, 200, 150));  // dry northern plain
    ground.setColorAt(0.55, QColor(184, 198, 134));
    ground.setColorAt(1, QColor(150, 182, 114));  // green south
    p.fillRect(all, ground);
    // Highlands in the west and north-west, forests in the south-east.
    const struct {
        QPointF centre;
        double radius;
        QColor colour;
    } patches[] = {
        {{250, 500}, 700, QColor(176, 150, 104, 150)},  {{150, 1500}, 650, QColor(150, 134, 96, 130)},
        {{900, 1150}, 380, QColor(160, 140, 100, 110)}, {{2500, 2100}, 600, QColor(110, 160, 96, 120)},
        {{1900, 400}, 300, QColor(170, 150, 110, 90)},  {{2600, 1100}, 500, QColor(200, 206, 150, 90)},
    };
    p.setPen(Qt::NoPen);
    for (const auto& patch : patches) {
        QRadialGradient g(patch.centre, patch.radius);
        QColor edge = patch.colour;
        edge.setAlpha(0);
        g.setColorAt(0, patch.colour);
        g.setColorAt(1, edge);
        p.setBrush(g);
        p.drawEllipse(patch.centre, patch.radius, patch.radius);
    }
    // A fine grain, the same on every run.
    QRandomGenerator grain(8);
    for (int i = 0; i < 900; ++i) {
        const QPointF at(grain.bounded(kMapWidth), grain.bounded(kMapHeight));
        p.setBrush(grain.bounded(2) ? QColor(90, 80, 40, 26) : QColor(255, 255, 230, 30));
        p.drawEllipse(at, 9, 9);
    }
    // Ridges.
    for (const Ridge& ridge : ridges()) {
        for (int i = 0; i < ridge.count; ++i) {
            const QPointF base = ridge.start + ridge.step * i;
            QPainterPath peak;
            peak.moveTo(base + QPointF(-55, 40));
            peak.lineTo(base + QPointF(0, -38));
            peak.lineTo(base + QPointF(55, 40));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(136, 110, 74, 170));
            p.drawPath(peak);
            p.setPen(QPen(QColor(96, 74, 46), 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(peak);
            p.setPen(QPen(QColor(250, 244, 226, 200), 6, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(base + QPointF(0, -30), base + QPointF(-16, -6));
        }
    }
    // Lakes on the southern river.
    p.setPen(QPen(QColor(70, 110, 150), 6));
    p.setBrush(QColor(110, 158, 196));
    p.drawEllipse(QPointF(1560, 1835), 120, 70);
    p.drawEllipse(QPointF(2120, 1800), 70, 105);
    p.drawEllipse(QPointF(2700, 1890), 95, 60);
    // Rivers: a dark bank under a lighter stream.
    for (const River& river : rivers()) {
        const QPainterPath path = smoothPath(river.points);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(60, 100, 140), river.width + 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
        p.setPen(QPen(QColor(112, 162, 204), river.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
    }
    p.restore();

    // Coast line and a frame around the whole map.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(82, 96, 84), 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(smoothPath(coastLine()));
    // Waves in the open sea.
    p.setPen(QPen(QColor(200, 226, 240, 150), 6, Qt::SolidLine, Qt::RoundCap));
    for (const QPointF& at : {QPointF(3480, 120), QPointF(3520, 860), QPointF(3430, 1060),
                              QPointF(3300, 2180), QPointF(3520, 2050), QPointF(3150, 2280)}) {
        QPainterPath wave(at);
        wave.quadTo(at + QPointF(25, -22), at + QPointF(50, 0));
        wave.quadTo(at + QPointF(75, 22), at + QPointF(100, 0));
        p.drawPath(wave);
    }
    p.setPen(QPen(QColor(70, 52, 30), 24));
    p.drawRect(all.adjusted(12, 12, -12, -12));
    return pixmap;
}

// The markers, drawn for a button of `side` pixels: a white ring with a red centre on the current city, a
// gold ring on the city under the mouse. Both leave the corners of the button free, so that the force
// colour stays visible.
QPixmap drawMarker(int side, bool current) {
    const qreal ratio = 2;
    QPixmap pixmap(QSize(side, side) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF ring = QRectF(0, 0, side, side).adjusted(3.5, 3.5, -3.5, -3.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(20, 20, 20), current ? 4.5 : 5.5));
    p.drawEllipse(ring);
    p.setPen(QPen(current ? QColor(255, 255, 255) : QColor(255, 214, 40), current ? 2.5 : 3.5));
    p.drawEllipse(ring);
    if (current) {
        p.setPen(QPen(QColor(20, 20, 20), 1));
        p.setBrush(QColor(220, 30, 30));
        p.drawEllipse(QRectF(0, 0, side, side).center(), side / 7.0, side / 7.0);
    }
    return pixmap;
}
}  // namespace

CityButton::CityButton(int item, QWidget* parent) : QAbstractButton(parent), m_item(item) {
    setObjectName(indexedName(u"도시버튼", item));
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void CityButton::setColour(const QColor& colour) {
    if (colour == m_colour) return;
    m_colour = colour;
    update();
}

void CityButton::setPicture(const QPixmap& picture) {
    if (picture.cacheKey() == m_picture.cacheKey()) return;
    m_picture = picture;
    update();
}

void CityButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, QColor(24, 20, 16));
    p.fillRect(r.adjusted(1, 1, -1, -1), m_colour);
    if (!m_picture.isNull()) p.drawPixmap(r, m_picture);
}

void CityButton::mouseMoveEvent(QMouseEvent* event) {
    emit hovered(m_item);
    QAbstractButton::mouseMoveEvent(event);
    // A move over a city is not a move over the land: it must not reach the map behind the button.
    event->accept();
}

CityMapWidget::CityMapWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("cityMap"));
    setMouseTracking(true);
    for (int item = 0; item <= kCurrentItem; ++item) {
        if (item == 51) continue;
        auto* button = new CityButton(item, this);
        m_도시버튼[item] = button;
        if (item == kHoverItem || item == kCurrentItem) {
            button->hide();
            continue;
        }
        connect(button, &QAbstractButton::clicked, this, [this, item] { emit cityClicked(item); });
        connect(button, &CityButton::hovered, this, &CityMapWidget::hoverOver);
    }
    m_임시도시이름 = new QLabel(this);
    m_임시도시이름->setObjectName(QStringLiteral("임시도시이름"));
    m_임시도시이름->setAlignment(Qt::AlignCenter);
    m_임시도시이름->setStyleSheet(QStringLiteral(
        "QLabel { background: rgba(250, 242, 220, 215); color: #3a2a14; border: 1px solid #7a5a30;"
        " border-radius: 3px; font-weight: bold; padding: 1px 6px; }"));
    m_임시도시이름->hide();
}

CityButton* CityMapWidget::cityButton(int item) const {
    return item >= 0 && item < int(m_도시버튼.size()) ? m_도시버튼[item] : nullptr;
}

void CityMapWidget::setCityNames(const QStringList& rows) {
    m_names = rows;
    setToolTips(rows);
    showNamePlate();
}

void CityMapWidget::setToolTips(const QStringList& tips) {
    for (int c = 1; c <= kCityCount; ++c)
        m_도시버튼[c]->setToolTip(c - 1 < tips.size() ? tips[c - 1] : QString());
}

QString CityMapWidget::cityName(int city) const {
    return city >= 1 && city <= m_names.size() ? m_names[city - 1] : QString();
}

void CityMapWidget::showNamePlate() {
    // The city under the mouse, otherwise the current city: the plate follows every change of city.
    const QString name = cityName(m_hover != 0 ? m_hover : m_current);
    m_임시도시이름->setText(name);
    m_임시도시이름->adjustSize();
    m_임시도시이름->setVisible(!name.isEmpty());
}

void CityMapWidget::setColours(const std::array<QColor, kCityCount>& colours) {
    for (int c = 1; c <= kCityCount; ++c) m_도시버튼[c]->setColour(colours[c - 1]);
}

void CityMapWidget::서브_도시_지도커서클리어_루틴(int city) {
    m_current = city;
    m_hover = 0;
    showMarkers();
    showNamePlate();
}

void CityMapWidget::hoverOver(int city) {
    if (m_hover == city) return;
    m_hover = city;
    showMarkers();
    showNamePlate();
}

void CityMapWidget::showMarkers() {
    for (int c = 1; c <= kCityCount; ++c) {
        switch (city::mapMarker(c, m_current, m_hover)) {
            case city::MapMarker::Hover:
                m_도시버튼[c]->setPicture(m_도시버튼[kHoverItem]->picture());
                break;
            case city::MapMarker::Current:
                m_도시버튼[c]->setPicture(m_도시버튼[kCurrentItem]->picture());
                break;
            case city::MapMarker::None:
                m_도시버튼[c]->setPicture(QPixmap());
                break;
        }
    }
}

void CityMapWidget::mouseMoveEvent(QMouseEvent* event) {
    // Over the land between the cities the hover marker goes; the current city keeps its marker.
    if (m_hover != 0) {
        m_hover = 0;
        showMarkers();
        showNamePlate();
    }
    QWidget::mouseMoveEvent(event);
}

void CityMapWidget::leaveEvent(QEvent* event) {
    if (m_hover != 0) {
        m_hover = 0;
        showMarkers();
        showNamePlate();
    }
    QWidget::leaveEvent(event);
}

void CityMapWidget::resizeEvent(QResizeEvent*) {
    const double sx = width() / kMapWidth, sy = height() / kMapHeight;
    const int side = qMax(8, int(std::lround(city::MapGeometry::ButtonSize * sx)));
    for (int c = 1; c <= kCityCount; ++c) {
        const city::TwipsPlace place = city::cityButtonPlace(c);
        m_도시버튼[c]->setGeometry(int(std::lround(place.left * sx)), int(std::lround(place.top * sy)), side,
                                   side);
    }
    m_도시버튼[kHoverItem]->setPicture(drawMarker(side, false));
    m_도시버튼[kCurrentItem]->setPicture(drawMarker(side, true));
    showMarkers();
    m_임시도시이름->move(int(std::lround(60 * sx)), int(std::lround(60 * sy)));
    m_backdrop = drawBackdrop(size(), devicePixelRatioF());
}

void CityMapWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // A window moved to a screen of another pixel ratio draws the landscape afresh for it.
    if (!m_backdrop.isNull() && m_backdrop.devicePixelRatio() != devicePixelRatioF())
        m_backdrop = drawBackdrop(size(), devicePixelRatioF());
    if (!m_backdrop.isNull()) p.drawPixmap(0, 0, m_backdrop);
}

namespace {
constexpr int kSwatch = 12, kSwatchGap = 4, kEntryGap = 12, kRowGap = 3;
}

ForceLegend::ForceLegend(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("세력_범례"));
    setToolTip(QStringLiteral("지도의 색: 도시를 가진 세력과 그 군주"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ForceLegend::setEntries(const QList<Entry>& entries) {
    bool same = entries.size() == m_entries.size();
    for (int i = 0; same && i < entries.size(); ++i)
        same = entries[i].colour == m_entries[i].colour && entries[i].text == m_entries[i].text;
    if (same) return;
    m_entries = entries;
    updateGeometry();
    update();
}

QList<QRect> ForceLegend::layoutEntries(int width, int* height) const {
    const QFontMetrics metrics(font());
    const int line = qMax(kSwatch, metrics.height());
    QList<QRect> rects;
    int x = 0, y = 0;
    for (const Entry& entry : m_entries) {
        const int w = kSwatch + kSwatchGap + metrics.horizontalAdvance(entry.text);
        if (x > 0 && x + w > width) {
            x = 0;
            y += line + kRowGap;
        }
        rects.append(QRect(x, y, w, line));
        x += w + kEntryGap;
    }
    if (height) *height = m_entries.isEmpty() ? 0 : y + line;
    return rects;
}

int ForceLegend::heightForWidth(int width) const {
    int height = 0;
    layoutEntries(width, &height);
    return height;
}

QSize ForceLegend::sizeHint() const {
    return {400, heightForWidth(400)};
}

void ForceLegend::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QList<QRect> rects = layoutEntries(width(), nullptr);
    for (int i = 0; i < rects.size(); ++i) {
        const QRect r = rects[i];
        const QRect swatch(r.left(), r.center().y() - kSwatch / 2, kSwatch, kSwatch);
        p.fillRect(swatch, QColor(24, 20, 16));
        p.fillRect(swatch.adjusted(1, 1, -1, -1), m_entries[i].colour);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(r.adjusted(kSwatch + kSwatchGap, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   m_entries[i].text);
    }
}

}  // namespace city
