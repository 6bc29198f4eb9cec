/*
 * Drives the main window through real button clicks on the current game copy. At most one window
 * exists at a time, and openSlot makes one on a fresh copy if there is none.
 */
#include "common/panel_fixture.h"

#include <QTest>

#include "app/main_window.h"

using namespace app;

namespace testutil {

PanelFixture::~PanelFixture() {
    closeWindow();
}

MainWindow* PanelFixture::openWindow(FolderCopy copy) {
    // The old window goes first, because freshCopy deletes the folder it was opened on.
    closeWindow();
    if (copy == FolderCopy::Fresh && !freshCopy()) qFatal("the demo game could not be copied");
    m_window = std::make_unique<MainWindow>(path());
    m_window->show();
    // The player's keys go to the window in front.
    m_window->activateWindow();
    if (!QTest::qWaitForWindowActive(m_window.get())) qWarning("the main window did not become active");
    return m_window.get();
}

void PanelFixture::openSlot(int n) {
    if (!m_window) openWindow();
    clickButton(QStringLiteral("열기버튼"));
    clickButton(QStringLiteral("오픈(%1)").arg(n));
}

void PanelFixture::clickButton(const QString& name) {
    clickNamed(m_window.get(), name);
}

void PanelFixture::closeWindow() {
    m_window.reset();
}

const QObject* PanelFixture::windowObject() const {
    return m_window.get();
}

}  // namespace testutil
