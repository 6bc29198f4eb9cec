#pragma once
// The header of the editors that show one officer (the officer panel and the new-officer dialog): the officer
// list that finds on Enter, the name of the officer on show, his number (and, where asked, the number in
// hexadecimal), the name boxes 바꿀이름(1..3), and the face column: the small face at twice its size, the
// face number, the face-step buttons and 복구. The parts are created as children of the editor itself, in
// the order Tab follows, and the editor places the rows it is given in its own layout.

#include <QString>
#include <array>
#include <functional>

#include "widgets/face_steps.h"

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class QWidget;

namespace widgets {

class EditBox;
class EditorHost;
class FaceDisplay;
class FindBox;

namespace officerparts {

struct HeaderOptions {
    QString nameLabel;         // objectName of the label that names the officer on show
    bool hexNumber = false;    // 십육진수 beside 장수번호
    int listMinimumWidth = 0;  // 0: the list's own
    int listVisibleRows = 0;   // 0: the list's own
    int rowSpacing = -1;       // spacing of the top row; -1: the layout's own
};

struct FaceOptions {
    QString display;          // objectName of the face display
    bool storedFace = false;  // "원래" and the read-only box 얼굴번호 beside the face number
};

class OfficerHeader {
public:
    // The top row's parts; rowChosen(row) runs for a row the player chose in the list.
    OfficerHeader(QWidget* parent, const HeaderOptions& options, std::function<void(int row)> rowChosen);

    // The face column's parts, created where the editor wants them in the Tab order. step(k) runs for
    // 얼굴이동(k), restore() for 복구.
    void createFace(EditorHost& host, const FaceOptions& options, const std::function<void(int)>& step,
                    const std::function<void()>& restore);

    // The list, `beside` (may be null), the name, 번호 with the number and, where asked, 16진수.
    QHBoxLayout* topRow(QWidget* beside) const;
    // The face, the face number (with 원래 and the stored face where asked), the step row and 복구.
    QVBoxLayout* faceColumn() const;

    // The officer on show: his list text and number.
    void showOfficer(const QString& name, int number) const;
    // The face in use: its number beside the picture, and the picture rendered and shown.
    void showFace(qint16 face) const;
    void showStoredFace(qint16 face) const;
    // The face-step buttons and 복구 take clicks (or not).
    void enableFaceSteps(bool enabled) const;

    FindBox* list = nullptr;
    QLabel* name = nullptr;
    QLineEdit* number = nullptr;
    QLineEdit* hex = nullptr;  // null unless asked
    FaceDisplay* face = nullptr;
    QLabel* faceNumber = nullptr;     // 임시얼굴번호_라벨
    QLineEdit* storedFace = nullptr;  // 얼굴번호, null unless asked
    FaceStepButtons steps;

private:
    QWidget* m_parent;
    HeaderOptions m_options;
};

// The name boxes 바꿀이름(1..3) (성, 이름, 자), each a 4-byte name part of the given width; typed() runs for
// every key the player types into one of them.
std::array<EditBox*, 3> makeNameBoxes(QWidget* parent, int width, const QString& toolTip,
                                      const std::function<void()>& typed);
// The captions of the name boxes: "성" "이름" "자".
const std::array<QString, 3>& namePartCaptions();

}  // namespace officerparts

}  // namespace widgets
