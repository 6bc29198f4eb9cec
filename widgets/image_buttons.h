#pragma once
// Image buttons: a button face that shows its normal picture, its pressed picture while the mouse is held
// down on it, and its disabled picture while it is disabled. The three pictures of each kind of button are
// kept by a hidden push button, its image store, and every button of that kind copies them from there. The
// pictures were drawn while the program was built (widgets/button_faces.h).

#include <QAbstractButton>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <array>
#include <functional>

#include "widgets/button_art.h"

namespace widgets {

class ImageStore : public QPushButton {
    Q_OBJECT
public:
    // name: the store of one of buttonKinds().
    ImageStore(const QString& name, QWidget* parent);
    // The picture of a face, taken the first time it is asked for: the one drawn at build time for the
    // screen's pixel ratio, or drawn now for a ratio the build holds none for.
    // Shown as the image it is, over the program's own pixels: no copy into a pixmap.
    const QImage& picture(ButtonFace face) const;
    QSize pictureSize() const { return m_kind->size; }  // logical size of every face

private:
    const ButtonKind* m_kind;
    mutable std::array<QImage, kButtonFaceCount> m_faces;  // Normal, Pressed, Disabled
};

class ImageButton : public QAbstractButton {
    Q_OBJECT
public:
    ImageButton(const QString& name, ImageStore* store, QWidget* parent);
    ButtonFace face() const { return m_face; }
    const QImage& currentPicture() const { return m_store->picture(m_face); }
    void showFace(ButtonFace face);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Enter on the focused button presses it, as Space does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    ImageStore* m_store;
    ButtonFace m_face = ButtonFace::Normal;
};

class ToggleStore;

// A button that shows whatever picture it is given (tactic, level and specialty faces).
class PictureButton : public QAbstractButton {
    Q_OBJECT
public:
    PictureButton(const QString& name, QSize size, QWidget* parent);
    void setPicture(const QPixmap& picture);
    // Shows a picture of a store, drawn only when the button is first painted (or asked for its picture):
    // the buttons of a tab not on show draw nothing.
    void setPicture(const ToggleStore* store, bool on);
    const QPixmap& picture() const;
    QSize sizeHint() const override { return m_size; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QSize m_size;
    QPixmap m_picture;
    const ToggleStore* m_store = nullptr;  // when set, the picture is the store's
    bool m_on = false;
};

// A hidden button that keeps the two pictures of a toggle: on and off, each drawn the first time it is asked
// for.
class ToggleStore : public QPushButton {
    Q_OBJECT
public:
    using Draw = std::function<QPixmap()>;
    ToggleStore(const QString& name, Draw on, Draw off, QWidget* parent);
    const QPixmap& on() const;
    const QPixmap& off() const;

private:
    Draw m_drawOn, m_drawOff;
    mutable QPixmap m_on, m_off;
};

}  // namespace widgets
