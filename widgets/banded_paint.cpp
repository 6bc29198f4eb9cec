#include "widgets/banded_paint.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionTabWidgetFrame>

namespace widgets {

void paintInBands(QPainter& painter, const QRect& rect, const std::function<void(QPainter&)>& paint) {
    // The bands are clipped in the widget's pixels; the raster engine counts the device's.
    const qreal ratio = painter.device() ? qMax<qreal>(1, painter.device()->devicePixelRatio()) : 1;
    const int rows = qMax(1, int(kBandRows / ratio));
    for (int top = rect.top(); top <= rect.bottom(); top += rows) {
        painter.save();
        painter.setClipRect(QRect(rect.left(), top, rect.width(), qMin(rows, rect.bottom() + 1 - top)),
                            Qt::IntersectClip);
        paint(painter);
        painter.restore();
    }
}

void TabWidget::paintEvent(QPaintEvent* event) {
    // What QTabWidget::paintEvent draws: the frame of the pane, where the style puts it.
    if (documentMode()) {
        QTabWidget::paintEvent(event);
        return;
    }
    QStyleOptionTabWidgetFrame option;
    initStyleOption(&option);
    option.rect = style()->subElementRect(QStyle::SE_TabWidgetTabPane, &option, this);
    QPainter painter(this);
    for (const QRect& rect : event->region())
        paintInBands(painter, rect, [&](QPainter& p) {
            style()->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &p, this);
        });
}

bool ListWidget::event(QEvent* event) {
    // The list's own paint event draws its frame (its rows are the viewport's).
    if (event->type() != QEvent::Paint ||
        (horizontalScrollBar()->isVisible() && verticalScrollBar()->isVisible()))
        return QListWidget::event(event);
    QPainter painter(this);
    for (const QRect& rect : static_cast<QPaintEvent*>(event)->region())
        paintInBands(painter, rect, [this](QPainter& p) { drawFrame(&p); });
    return true;
}

}  // namespace widgets
