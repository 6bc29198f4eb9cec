#pragma once
// The face-step buttons 얼굴이동(1..8) and the restore button 복구 of the panels that change an officer's
// face.

#include <QHBoxLayout>
#include <QPushButton>
#include <array>
#include <functional>

namespace widgets {

struct FaceStepButtons {
    std::array<QPushButton*, 8> steps{};
    QPushButton* restore = nullptr;
};
// The order a player reads the step buttons in, in one row: to the start, back by 100, 10 and 1, forward by
// 1, 10 and 100, to the end (|< <<< << < > >> >>> >|). Every panel that steps faces shows them so.
inline constexpr std::array<int, 8> kFaceStepRowOrder{4, 3, 2, 1, 5, 6, 7, 8};

// step(k) runs for button k (1..8; the steps of steppedFace), restore() for 복구.
FaceStepButtons makeFaceStepButtons(QWidget* parent, const std::function<void(int)>& step,
                                    const std::function<void()>& restore);
// The eight step buttons in one row in kFaceStepRowOrder, which Tab follows too.
QHBoxLayout* faceStepRow(const FaceStepButtons& buttons);

}  // namespace widgets
