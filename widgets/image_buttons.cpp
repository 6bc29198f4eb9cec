#include "widgets/image_buttons.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <algorithm>

namespace widgets {

QPixmap drawButtonPicture(const ButtonArt& art, QSize size, ButtonFace face, qreal pixelRatio) {
    pixelRatio = std::max<qreal>(1, pixelRatio);
    QPixmap pixmap(qCeil(size.width() * pixelRatio), qCeil(size.height() * pixelRatio));
    pixmap.setDevicePixelRatio(pixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    const bool pressed = face == ButtonFace::Pressed;
    const bool disabled = face == ButtonFace::Disabled;
    QColor base = disabled ? QColor(150, 150, 150) : art.accent;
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

    const QPointF shift = pressed ? QPointF(1, 1) : QPointF(0, 0);
    const QColor ink = disabled ? QColor(95, 95, 95) : QColor(25, 20, 10);
    QRectF textArea = frame.translated(shift).adjusted(4, 2, -4, -2);
    QFont font = p.font();
    if (!art.symbol.isEmpty()) {
        QRectF symbolArea = textArea;
        symbolArea.setHeight(textArea.height() * 0.58);
        font.setPixelSize(int(symbolArea.height() * 0.78));
        font.setBold(true);
        p.setFont(font);
        p.setPen(disabled ? ink : art.accent.darker(260));
        p.drawText(symbolArea, Qt::AlignCenter, art.symbol);
        textArea.setTop(symbolArea.bottom() - 2);
    }
    font.setBold(true);
    font.setPixelSize(qBound(10, int(textArea.height() * 0.62), 18));
    p.setFont(font);
    // Shrink long captions until they fit the field.
    while (font.pixelSize() > 9 && QFontMetricsF(font).horizontalAdvance(art.caption) > textArea.width()) {
        font.setPixelSize(font.pixelSize() - 1);
        p.setFont(font);
    }
    p.setPen(ink);
    p.drawText(textArea, Qt::AlignCenter, art.caption);
    return pixmap;
}

ImageStore::ImageStore(const QString& name, const ButtonArt& art, QSize size, QWidget* parent)
    : QPushButton(parent), m_art(art), m_size(size) {
    setObjectName(name);
    hide();
}

const QPixmap& ImageStore::picture(ButtonFace face) const {
    // Drawn for the screen the window is on: a 200 % screen gets twice the pixels, a 100 % screen pays for
    // no more than it shows. A window moved to a screen of another scale gets its faces drawn again.
    const qreal ratio = std::max<qreal>(1, devicePixelRatioF());
    QPixmap& picture = m_faces[size_t(face)];
    if (picture.isNull() || picture.devicePixelRatio() != ratio)
        picture = drawButtonPicture(m_art, m_size, face, ratio);
    return picture;
}

ImageButton::ImageButton(const QString& name, ImageStore* store, QWidget* parent)
    : QAbstractButton(parent), m_store(store) {
    setObjectName(name);
    setCursor(Qt::PointingHandCursor);
    resize(sizeHint());
}

void ImageButton::showFace(ButtonFace face) {
    m_face = face;
    update();
}

QSize ImageButton::sizeHint() const {
    return m_store->pictureSize();
}

void ImageButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(rect(), currentPicture());
    if (hasFocus()) {
        p.setPen(QPen(palette().highlight().color(), 1, Qt::DotLine));
        p.drawRoundedRect(rect().adjusted(4, 4, -5, -5), 4, 4);
    }
}

void ImageButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) showFace(ButtonFace::Pressed);
    QAbstractButton::mousePressEvent(event);
}

void ImageButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) showFace(isEnabled() ? ButtonFace::Normal : ButtonFace::Disabled);
    QAbstractButton::mouseReleaseEvent(event);
}

void ImageButton::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier && isEnabled()) {
        event->accept();
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void ImageButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange)
        showFace(isEnabled() ? ButtonFace::Normal : ButtonFace::Disabled);
    QAbstractButton::changeEvent(event);
}

PictureButton::PictureButton(const QString& name, QSize size, QWidget* parent)
    : QAbstractButton(parent), m_size(size) {
    setObjectName(name);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(size);
}

void PictureButton::setPicture(const QPixmap& picture) {
    // The same picture (the stores hand out shared pixmaps) needs no repaint.
    if (picture.cacheKey() == m_picture.cacheKey()) return;
    m_picture = picture;
    update();
}

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPoint shift = isDown() ? QPoint(1, 1) : QPoint(0, 0);
    p.drawPixmap(rect().translated(shift), m_picture);
}

ToggleStore::ToggleStore(const QString& name, const QPixmap& on, const QPixmap& off, QWidget* parent)
    : QPushButton(parent), m_on(on), m_off(off) {
    setObjectName(name);
    hide();
}

}  // namespace widgets
