/*
 * Paints buttons from stored pictures and fills the stores on demand. An ImageButton holds a face
 * value that mouse and enabled-state events change through showFace(); the repaint then asks its
 * ImageStore for that face. A PictureButton paints either a pixmap it was handed or one side of a
 * ToggleStore. Buttons keep plain pointers to their stores, so a store must live as long as its
 * buttons may paint.
 */
#include "widgets/image_buttons.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <utility>

#include "widgets/button_faces.h"

namespace widgets {

ImageStore::ImageStore(const QString& name, QWidget* parent)
    : QPushButton(parent), m_kind(findButtonKind(name)) {
    // pictureSize() and picture() read m_kind without a check, so name must be one that
    // findButtonKind() knows.
    Q_ASSERT(m_kind);
    setObjectName(name);
    hide();
}

const QImage& ImageStore::picture(ButtonFace face) const {
    // For the screen the window is on: a 200 % screen gets twice the pixels, a 100 % screen pays for no
    // more than it shows. A window moved to a screen of another scale gets its faces again.
    const qreal ratio = std::max<qreal>(1, devicePixelRatioF());
    QImage& picture = m_faces[size_t(face)];
    // What fills the slot must carry exactly this ratio, or the next paint finds a mismatch and
    // fetches the face again.
    if (picture.isNull() || picture.devicePixelRatio() != ratio) {
        picture = builtFace(m_kind->store, face, ratio);
        if (picture.isNull()) picture = drawButtonFace(m_kind->art, m_kind->size, face, ratio);
    }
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
    p.drawImage(rect(), currentPicture());
    if (hasFocus()) {
        p.setPen(QPen(palette().highlight().color(), 1, Qt::DotLine));
        // A one-pixel pen reaches one pixel past the right and bottom of the rectangle, hence 5
        // there against 4: on a button 100 wide the line runs from pixel 4 to 95, with 4 free on
        // both sides.
        p.drawRoundedRect(rect().adjusted(4, 4, -5, -5), 4, 4);
    }
}

void ImageButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) showFace(ButtonFace::Pressed);
    QAbstractButton::mousePressEvent(event);
}

void ImageButton::mouseReleaseEvent(QMouseEvent* event) {
    // Set before the base class emits clicked(): a slot may show another face or delete the
    // button, so nothing here may follow it.
    if (event->button() == Qt::LeftButton) showFace(isEnabled() ? ButtonFace::Normal : ButtonFace::Disabled);
    QAbstractButton::mouseReleaseEvent(event);
}

void ImageButton::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier && isEnabled()) {
        // Accepted so that Enter does not travel on to a parent dialog and press its default
        // button.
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
    m_store = nullptr;
    update();
}

void PictureButton::setPicture(const ToggleStore* store, bool on) {
    if (m_store == store && m_on == on) return;
    // An empty pixmap has cacheKey() 0, so handing back the pixmap shown before the store is not
    // mistaken for no change by the other setPicture().
    m_picture = QPixmap();
    m_store = store;
    m_on = on;
    update();
}

const QPixmap& PictureButton::picture() const {
    if (!m_store) return m_picture;
    return m_on ? m_store->on() : m_store->off();
}

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPoint shift = isDown() ? QPoint(1, 1) : QPoint(0, 0);
    p.drawPixmap(rect().translated(shift), picture());
}

ToggleStore::ToggleStore(const QString& name, Draw on, Draw off, QWidget* parent)
    : QPushButton(parent), m_drawOn(std::move(on)), m_drawOff(std::move(off)) {
    setObjectName(name);
    hide();
}

const QPixmap& ToggleStore::on() const {
    // Null means not drawn yet: a draw function returning a null pixmap would run again at the
    // next call.
    if (m_on.isNull()) m_on = m_drawOn();
    return m_on;
}

const QPixmap& ToggleStore::off() const {
    if (m_off.isNull()) m_off = m_drawOff();
    return m_off;
}

}  // namespace widgets
