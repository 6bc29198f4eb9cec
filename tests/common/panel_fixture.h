#pragma once
// The fixture of the panel tests: the demo game (a master folder written once per test program, a fresh copy
// per test), the main window on that copy, a save slot opened and a panel opened by its main button, all as
// a player clicks them.

#include <QString>
#include <memory>

#include "common/demo_game.h"
#include "common/widget_util.h"

namespace app {
class MainWindow;
}  // namespace app

class QWidget;

namespace testutil {

// Which copy of the demo game the main window opens on.
enum class FolderCopy {
    Fresh,    // a fresh copy (freshCopy) first
    Current,  // the copy made before, with whatever the test changed in it
};

class PanelFixture : public DemoGame {
public:
    ~PanelFixture();

    // The main window on a copy of the demo game, shown and active.
    app::MainWindow* openWindow(FolderCopy copy = FolderCopy::Fresh);
    // 열기버튼, then slot n's button: the save is open afterwards (the window is made first if needed).
    void openSlot(int n);
    // A main button by its objectName (장수편집버튼, 도시편집버튼, 관계버튼, 세력버튼, ...).
    void clickButton(const QString& name);
    // openWindow, openSlot(slot), then the panel's main button; the panel of type T on show afterwards.
    template <typename T>
    T* openPanel(const QString& button, int slot = 1, FolderCopy copy = FolderCopy::Fresh) {
        openWindow(copy);
        openSlot(slot);
        clickButton(button);
        return windowObject() ? windowObject()->findChild<T*>() : nullptr;
    }
    // Closes and deletes the window (also on the destructor).
    void closeWindow();

    app::MainWindow* window() const { return m_window.get(); }
    template <typename T = QWidget>
    T* child(const QString& name) const {
        return namedChild<T>(windowObject(), name);
    }

private:
    const QObject* windowObject() const;
    std::unique_ptr<app::MainWindow> m_window;
};

// Through 백업복원_버튼 of window: the newest backup of fileName restored by a click on its row and
// 되돌리기_버튼, then the dialog closed. False when the dialog or the row was not there.
bool restoreNewestBackup(QWidget* window, const QString& fileName);

}  // namespace testutil
