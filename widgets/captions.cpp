/*
 * Creates plain labels, styled once when they are made, and wrapping labels that remember their
 * heights. A wrapping label answers heightForWidth from a table filled on demand. The table is
 * emptied when the text or another compared property differs from the last query, or when an event
 * reports a change the comparison cannot see.
 */
#include "widgets/captions.h"

#include <QEvent>
#include <QHash>
#include <QLabel>

namespace widgets {

namespace {

class WrappedText : public QLabel {
public:
    WrappedText(const QString& text, QWidget* parent) : QLabel(text, parent) { setWordWrap(true); }

    int heightForWidth(int width) const override {
        // What the height depends on besides the font, the style and the contents margins, whose changes
        // come as events.
        const Shape shape{text(), margin(), indent(), alignment(), wordWrap(), textFormat()};
        // The size is checked before the lookup and the insertion, so the table can reach 33
        // widths; the next query then empties it, even if its width is known.
        if (!(shape == m_shape) || m_heights.size() > kMaxWidths) {
            m_shape = shape;
            m_heights.clear();
        }
        const auto known = m_heights.constFind(width);
        if (known != m_heights.cend()) return *known;
        const int height = QLabel::heightForWidth(width);
        m_heights.insert(width, height);
        return height;
    }

protected:
    void changeEvent(QEvent* event) override {
        switch (event->type()) {
            case QEvent::FontChange:
            case QEvent::ApplicationFontChange:
            case QEvent::StyleChange:
            case QEvent::ContentsRectChange:
            case QEvent::LayoutDirectionChange:
                // Emptied before QLabel handles the event, since that can make the layout ask for
                // heights again and it would get the old ones.
                m_heights.clear();
                break;
            default:
                break;
        }
        QLabel::changeEvent(event);
    }

    bool event(QEvent* event) override {
        // Another screen may measure the font differently.
        if (event->type() == QEvent::ScreenChangeInternal) m_heights.clear();
        return QLabel::event(event);
    }

private:
    struct Shape {
        QString text;
        int margin = 0, indent = -1;
        Qt::Alignment alignment;
        bool wordWrap = true;
        Qt::TextFormat format = Qt::AutoText;
        bool operator==(const Shape&) const = default;
    };
    static constexpr int kMaxWidths = 32;  // a window resized by hand asks for ever new widths
    // Both are mutable because heightForWidth is const; they hold only what can be worked out
    // again.
    mutable Shape m_shape;
    mutable QHash<int, int> m_heights;
};

}  // namespace

QLabel* caption(const QString& text, QWidget* parent, CaptionStyle style) {
    auto* label = new QLabel(text, parent);
    switch (style) {
        case CaptionStyle::BesideBox:
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            break;
        case CaptionStyle::Heading: {
            // Starts from the label's own font, so that only the weight changes.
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

QLabel* wrappedText(const QString& text, QWidget* parent) {
    return new WrappedText(text, parent);
}

}  // namespace widgets
