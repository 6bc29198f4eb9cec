#pragma once
// Image buttons: a button face that shows its normal picture, its pressed picture while the mouse is held
// down on it, and its disabled picture while it is disabled. The three pictures of each kind of button are
// kept by a hidden push button, its image store, and every button of that kind copies them from there.

#include <QAbstractButton>
#include <QPixmap>
#include <QPushButton>
#include <array>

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

// A button that shows whatever picture it is given (tactic, level and specialty faces).
class PictureButton : public QAbstractButton {
    Q_OBJECT
public:
    PictureButton(const QString& name, QSize size, QWidget* parent);
    void setPicture(const QPixmap& picture);
    const QPixmap& picture() const { return m_picture; }
    QSize sizeHint() const override { return m_size; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QSize m_size;
    QPixmap m_picture;
};

// A hidden button that keeps the two pictures of a toggle: on and off.
class ToggleStore : public QPushButton {
    Q_OBJECT
public:
    ToggleStore(const QString& name, const QPixmap& on, const QPixmap& off, QWidget* parent);
    const QPixmap& on() const { return m_on; }
    const QPixmap& off() const { return m_off; }

private:
    QPixmap m_on, m_off;
};

}  // namespace widgets
