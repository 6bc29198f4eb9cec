/*
 * Runs the main window on the demo game folder and works it through clicks on named controls. The
 * fixture owns one window at a time, and opening another closes the one before. Restoring a backup
 * drives a modal dialog from a timer.
 */
#include "common/panel_fixture.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include "app/backup_dialog.h"
#include "app/main_window.h"

using namespace app;

namespace testutil {

PanelFixture::~PanelFixture() {
    closeWindow();
}

MainWindow* PanelFixture::openWindow(FolderCopy copy) {
    // The window goes first, since a fresh copy replaces the folder it was opened on.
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

bool restoreNewestBackup(QWidget* window, const QString& fileName) {
    bool ran = false;
    // Queued before the click that opens the dialog: that click does not return while the modal
    // dialog runs, so the timer acts from inside its event loop.
    QTimer::singleShot(0, window, [&] {
        auto* dialog = qobject_cast<app::BackupDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        int row = -1;
        // The first match wins, so its being the newest rests on the order of the entries.
        for (int r = 0; r < dialog->entries().size() && row < 0; ++r)
            if (dialog->entries()[r].fileName.compare(fileName, Qt::CaseInsensitive) == 0) row = r;
        if (row >= 0) {
            auto* list = namedChild<QListWidget>(dialog, QStringLiteral("백업_리스트"));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(list->item(row)).center());
            clickNamed(dialog, QStringLiteral("되돌리기_버튼"));
            ran = true;
        }
        // Clicked even when no entry matched, or the dialog would stay open.
        clickNamed(dialog, QStringLiteral("닫기_버튼"));
    });
    clickNamed(window, QStringLiteral("백업복원_버튼"));
    return ran;
}

}  // namespace testutil
