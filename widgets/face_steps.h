#pragma once
// The face-step buttons 얼굴이동(1..8) and the restore button 복구 of the panels that change an officer's
// face.

#include <QPushButton>
#include <array>
#include <functional>

struct FaceStepButtons {
    std::array<QPushButton*, 8> steps{};
    QPushButton* restore = nullptr;
};
// step(k) runs for button k (1..8; the steps of steppedFace), restore() for 복구.
FaceStepButtons makeFaceStepButtons(QWidget* parent, const std::function<void(int)>& step,
                                    const std::function<void()>& restore);
