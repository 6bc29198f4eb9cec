/*
 * Builds the eight numbered step buttons and the restore button, wires each to a caller's callback
 * and lays the step buttons out in reading order. The row holds only the step buttons, so the
 * restore button is left to be placed separately.
 */
#include "widgets/face_steps.h"

#include "gamefiles/game_tables.h"
#include "widgets/names.h"

using namespace gamefiles;

namespace widgets {

FaceStepButtons makeFaceStepButtons(QWidget* parent, const std::function<void(int)>& step,
                                    const std::function<void()>& restore) {
    FaceStepButtons b;
    for (int k = 1; k <= 8; ++k) {
        auto* button = new QPushButton(kFaceStepCaptions[k - 1], parent);
        button->setObjectName(indexedName(u"얼굴이동", k));
        button->setToolTip(QStringLiteral("바꾸고싶은 얼굴을 고르세요"));
        button->setFixedSize(30, 24);
        // k is copied because the loop is long over when a click arrives; parent as context ends
        // the connection when it is destroyed.
        QObject::connect(button, &QPushButton::clicked, parent, [step, k] { step(k); });
        b.steps[k - 1] = button;
    }
    b.restore = new QPushButton(QStringLiteral("복구"), parent);
    b.restore->setObjectName(QStringLiteral("복구"));
    b.restore->setToolTip(QStringLiteral("얼굴 복구"));
    QObject::connect(b.restore, &QPushButton::clicked, parent, [restore] { restore(); });
    return b;
}

QHBoxLayout* faceStepRow(const FaceStepButtons& buttons) {
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    QWidget* previous = nullptr;
    for (int k : kFaceStepRowOrder) {
        QPushButton* button = buttons.steps[k - 1];
        row->addWidget(button);
        // Tab order is linked pair by pair: 4 to 3, then 3 to 2, and so on to 8.
        if (previous) QWidget::setTabOrder(previous, button);
        previous = button;
    }
    return row;
}

}  // namespace widgets
