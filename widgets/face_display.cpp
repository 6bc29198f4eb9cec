/*
 * Draws an officer's face by having the host's picture converter render it, then showing the image
 * that converter holds.
 */
#include "widgets/face_display.h"

#include "gamefiles/picture_store.h"
#include "widgets/editor_host.h"
#include "widgets/message.h"

using namespace gamefiles;

namespace widgets {

FaceDisplay::FaceDisplay(const QString& name, EditorHost& host, QWidget* parent)
    : PictureDisplay(name, QSize(130, 162), PictureDisplay::Mode::Stretch, parent), m_host(host) {
    setFrameShape(QFrame::Box);
}

void FaceDisplay::BmpMake(qint16 FaceNo) {
    QString error;
    PictureConverter& pictures = m_host.pictures();
    // The render stands first in the condition, so it still runs once m_errorShown has silenced
    // the message.
    if (!pictures.TolBmpHeader(PictureTypes::SmallFace, FaceNo, kFacePalette, &error) && !m_errorShown) {
        m_errorShown = true;
        showError(this, error);
    }
    showImage(pictures.renderedImage());
}

}  // namespace widgets
