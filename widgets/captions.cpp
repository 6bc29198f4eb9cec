#include "widgets/captions.h"

#include <QLabel>

namespace widgets {

QLabel* caption(const QString& text, QWidget* parent, CaptionStyle style) {
    auto* label = new QLabel(text, parent);
    switch (style) {
        case CaptionStyle::BesideBox:
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            break;
        case CaptionStyle::Heading: {
            QFont bold = label->font();
            bold.setBold(true);
            label->setFont(bold);
            break;
        }
        case CaptionStyle::Tinted:
            label->setStyleSheet(QStringLiteral("color: #5a4424;"));
            break;
    }
    return label;
}

}  // namespace widgets
