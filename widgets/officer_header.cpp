/*
 * Creates the widgets that show one officer, arranges them in layouts for the editor, and fills
 * them in. The constructor makes the list, name and number; createFace() makes the face parts and
 * must run before faceColumn(), showFace() or enableFaceSteps(). The widgets are children of the
 * editor, which deletes them, while the header keeps plain pointers. Optional parts stay null, and
 * the code that uses them tests for that.
 */
#include "widgets/officer_header.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "widgets/edit_boxes.h"
#include "widgets/face_display.h"
#include "widgets/find_box.h"
#include "widgets/names.h"

namespace widgets {

namespace officerparts {

OfficerHeader::OfficerHeader(QWidget* parent, const HeaderOptions& options,
                             std::function<void(int row)> rowChosen)
    : m_parent(parent), m_options(options) {
    list = new FindBox(QStringLiteral("장수리스트_콤보"), parent);
    if (options.listMinimumWidth > 0) list->setMinimumWidth(options.listMinimumWidth);
    if (options.listVisibleRows > 0) list->setMaxVisibleItems(options.listVisibleRows);
    // With parent as the context object, the connection ends when the editor is destroyed, so the
    // callback cannot run on an editor that is gone.
    QObject::connect(list, &FindBox::rowChosen, parent, std::move(rowChosen));

    name = new QLabel(parent);
    name->setObjectName(options.nameLabel);
    QFont bold = name->font();
    bold.setBold(true);
    bold.setPixelSize(15);
    name->setFont(bold);

    // The number names the officer on show, the one a save writes; it is shown, never typed.
    number = new QLineEdit(parent);
    number->setObjectName(QStringLiteral("장수번호"));
    showAsReadOnly(number);
    number->setFixedWidth(48);
    if (options.hexNumber) {
        hex = new QLineEdit(parent);
        hex->setObjectName(QStringLiteral("십육진수"));
        showAsReadOnly(hex);
        hex->setFixedWidth(44);
        QLineEdit* shown = hex;
        // showOfficer() sets just the decimal box; its textChanged carries the number here, so 255
        // shows as FF. Text that is no number gives 0. The lambda holds the box itself and not the
        // header, so it does not depend on where the header object lives.
        QObject::connect(number, &QLineEdit::textChanged, hex, [shown](const QString& text) {
            shown->setText(QString::number(text.toInt(), 16).toUpper());
        });
    }
}

// Call once: a second call would create another set of widgets and lose the pointers to the first.
void OfficerHeader::createFace(EditorHost& host, const FaceOptions& options,
                               const std::function<void(int)>& step, const std::function<void()>& restore) {
    // The small face at twice its size inside a one-pixel frame.
    face = new FaceDisplay(options.display, host, m_parent);
    faceNumber = new QLabel(m_parent);
    faceNumber->setObjectName(QStringLiteral("임시얼굴번호_라벨"));
    if (options.storedFace) {
        faceNumber->setMinimumWidth(32);
        storedFace = new QLineEdit(m_parent);
        storedFace->setObjectName(QStringLiteral("얼굴번호"));
        showAsReadOnly(storedFace);
        storedFace->setFixedWidth(44);
    }
    steps = makeFaceStepButtons(m_parent, step, restore);
}

// Returns a layout without a parent, which the editor must add to its own. Each call creates new
// caption labels, so call it once per header.
QHBoxLayout* OfficerHeader::topRow(QWidget* beside) const {
    auto* row = new QHBoxLayout;
    // 0 is a real choice, no gap at all; a negative value keeps the layout's own spacing.
    if (m_options.rowSpacing >= 0) row->setSpacing(m_options.rowSpacing);
    row->addWidget(list, 3);
    if (beside) row->addWidget(beside);
    // A little air before the name and each caption, so that no caption reads as part of the box before it.
    row->addSpacing(6);
    row->addWidget(name, 2);
    row->addWidget(new QLabel(QStringLiteral("번호"), m_parent));
    row->addWidget(number);
    if (hex) {
        row->addSpacing(6);
        row->addWidget(new QLabel(QStringLiteral("16진수"), m_parent));
        row->addWidget(hex);
    }
    return row;
}

// Like topRow(), returns a layout for the editor to own and makes its caption anew, so it is
// called once.
QVBoxLayout* OfficerHeader::faceColumn() const {
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    column->addWidget(face, 0, Qt::AlignHCenter);
    if (storedFace) {
        auto* numbers = new QHBoxLayout;
        numbers->addWidget(faceNumber);
        numbers->addWidget(new QLabel(QStringLiteral("원래"), m_parent));
        numbers->addWidget(storedFace);
        column->addLayout(numbers);
    } else {
        column->addWidget(faceNumber, 0, Qt::AlignHCenter);
    }
    column->addLayout(faceStepRow(steps));
    column->addWidget(steps.restore, 0, Qt::AlignHCenter);
    // Takes up the spare height below, so the parts stay together at the top of a tall editor.
    column->addStretch();
    return column;
}

void OfficerHeader::showOfficer(const QString& text, int n) const {
    name->setText(text);
    number->setText(QString::number(n));
}

void OfficerHeader::showFace(qint16 shown) const {
    faceNumber->setText(QString::number(shown));
    face->BmpMake(shown);
}

// Does nothing when the stored face was not asked for, so callers need not know the options.
void OfficerHeader::showStoredFace(qint16 stored) const {
    if (storedFace) storedFace->setText(QString::number(stored));
}

void OfficerHeader::enableFaceSteps(bool enabled) const {
    for (QPushButton* b : steps.steps) b->setEnabled(enabled);
    steps.restore->setEnabled(enabled);
}

// Boxes count from 0 in the array but from 1 in their object names: boxes[0] is 바꿀이름(1) and goes
// with namePartCaptions()[0]. typed() is not told which box changed.
std::array<EditBox*, 3> makeNameBoxes(QWidget* parent, int width, const QString& toolTip,
                                      const std::function<void()>& typed) {
    std::array<EditBox*, 3> boxes{};
    for (int i = 0; i < 3; ++i) {
        auto* box = new EditBox(indexedName(u"바꿀이름", i + 1), parent);
        if (!toolTip.isEmpty()) box->setToolTip(toolTip);
        box->setNamePartLimit();
        box->setFixedWidth(width);
        QObject::connect(box, &EditBox::keyTyped, parent, typed);
        boxes[i] = box;
    }
    return boxes;
}

const std::array<QString, 3>& namePartCaptions() {
    static const std::array<QString, 3> captions{QStringLiteral("성"), QStringLiteral("이름"),
                                                 QStringLiteral("자")};
    return captions;
}

}  // namespace officerparts

}  // namespace widgets
