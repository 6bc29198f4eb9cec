#include "widgets/image_buttons.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "widgets/button_faces.h"

namespace widgets {

ImageStore::ImageStore(const QString& name, QWidget* parent)
    : QPushButton(parent), m_kind(findButtonKind(name)) {
    Q_ASSERT(m_kind);
    setObjectName(name);
    hide();
}

const QImage& ImageStore::picture(ButtonFace face) const {
    // For the screen the window is on: a 200 % screen gets twice the pixels, a 100 % screen pays for no
    // more than it shows. A window moved to a screen of another scale gets its faces again.
    const qreal ratio = std::max<qreal>(1, devicePixelRatioF());
    QImage& picture = m_faces[size_t(face)];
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
