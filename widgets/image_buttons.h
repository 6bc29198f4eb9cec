#pragma once
// Image buttons: a button face that shows its normal picture, its pressed picture while the mouse is held
// down on it, and its disabled picture while it is disabled. The three pictures of each kind of button are
// kept by a hidden push button, its image store, and every button of that kind copies them from there.

#include <QAbstractButton>
#include <QPixmap>
#include <QPushButton>
#include <array>
#include <functional>

namespace widgets {

// How a button picture is drawn: a framed field with a caption (and an optional symbol above it).
struct ButtonArt {
    QString caption;
    QString symbol;  // one or two characters drawn large above the caption; may be empty
    QColor accent;   // colour of the field
};

enum class ButtonFace { Normal, Pressed, Disabled };

// Draws one picture of a button at the given logical size for a screen of the given device pixel ratio
// (at least 1), so that it stays sharp on displays scaled up.
QPixmap drawButtonPicture(const ButtonArt& art, QSize size, ButtonFace face, qreal pixelRatio);

class ImageStore : public QPushButton {
    Q_OBJECT
public:
    ImageStore(const QString& name, const ButtonArt& art, QSize size, QWidget* parent);
    // The picture of a face, drawn the first time it is asked for: a button that is never shown, pressed
    // or disabled costs nothing at start-up.
    const QPixmap& picture(ButtonFace face) const;
    QSize pictureSize() const { return m_size; }  // logical size of every face

private:
    ButtonArt m_art;
    QSize m_size;
    mutable std::array<QPixmap, 3> m_faces;  // Normal, Pressed, Disabled
};

class ImageButton : public QAbstractButton {
    Q_OBJECT
public:
    ImageButton(const QString& name, ImageStore* store, QWidget* parent);
    ButtonFace face() const { return m_face; }
    const QPixmap& currentPicture() const { return m_store->picture(m_face); }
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
