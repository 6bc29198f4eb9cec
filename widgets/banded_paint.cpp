#include "widgets/banded_paint.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionTabWidgetFrame>

namespace widgets {

void paintInBands(QPainter& painter, const QRect& rect, const std::function<void(QPainter&)>& paint) {
    for (int top = rect.top(); top <= rect.bottom(); top += kBandRows) {
        painter.save();
        painter.setClipRect(QRect(rect.left(), top, rect.width(), qMin(kBandRows, rect.bottom() + 1 - top)),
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

}  // namespace widgets
