#pragma once
// Painting in horizontal bands. Qt's raster engine hands every fill taller than about 96 rows (a panel's
// background, the frame of a tab widget or a list) to a pool of helper threads and waits for them; on a
// busy machine waking them took far longer than the fill itself (the frame of one tab widget 1.9 ms).
// Clipped to bands of at most kBandRows rows of device pixels (as tall as stays below that limit: every band
// costs a pass over the painting), the same pixels are painted on the window's own thread.

#include <QListWidget>
#include <QRect>
#include <QTabWidget>
#include <functional>

class QPainter;
class QPaintEvent;

namespace widgets {

constexpr int kBandRows = 88;

// Calls paint once per band of rect, with the painter clipped to the band.
void paintInBands(QPainter& painter, const QRect& rect, const std::function<void(QPainter&)>& paint);

// A tab widget whose frame is painted in bands.
class TabWidget : public QTabWidget {
    Q_OBJECT
public:
    using QTabWidget::QTabWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A list whose frame is painted in bands (unless both scroll bars show: the corner between them is Qt's
// to paint, with the frame).
class ListWidget : public QListWidget {
    Q_OBJECT
public:
    using QListWidget::QListWidget;

protected:
    bool event(QEvent* event) override;
};

}  // namespace widgets
