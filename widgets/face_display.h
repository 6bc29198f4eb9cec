#pragma once
// The small face of the officer on show, shared by the panels that edit an officer: the face is rendered
// from the picture store into the preview and shown at twice its size inside a one-pixel frame. A render
// that fails is reported once until the next reset, because every other face would fail the same way.

#include "widgets/picture_display.h"

namespace widgets {

class EditorHost;

class FaceDisplay : public PictureDisplay {
public:
    FaceDisplay(const QString& name, EditorHost& host, QWidget* parent);

    // Renders small face FaceNo into the preview file and shows it.
    void BmpMake(qint16 FaceNo);
    // The next render error is reported again (a panel opened anew).
    void resetErrorReport() { m_errorShown = false; }

private:
    EditorHost& m_host;
    bool m_errorShown = false;
};

}  // namespace widgets
