#pragma once
// The fixture of the panel tests: the demo game (a master folder written once per test program, a fresh copy
// per test), the main window on that copy, a save slot opened and a panel opened by its main button, all as
// a player clicks them.

#include <QString>
#include <memory>

#include "common/demo_game.h"
#include "common/widget_util.h"

class MainWindow;

namespace testutil {

class PanelFixture : public DemoGame {
public:
    ~PanelFixture();

    // Whether openWindow copies the demo game afresh first, or opens on the copy as a test prepared it.
    enum class Copy { Fresh, AsIs };
    // A fresh copy of the demo game (freshCopy) unless copy is AsIs, then the main window on it, shown and
    // active.
    MainWindow* openWindow(Copy copy = Copy::Fresh);
    // 열기버튼, then slot n's button: the save is open afterwards (the window is made first if needed).
    void openSlot(int n);
    // A main button by its objectName (장수편집버튼, 도시편집버튼, 관계버튼, 세력버튼, ...).
    void clickButton(const QString& name);
    // Closes and deletes the window (also on the destructor).
    void closeWindow();

    MainWindow* window() const { return m_window.get(); }
    template <typename T = QWidget>
    T* child(const QString& name) const {
        return namedChild<T>(windowObject(), name);
    }

private:
    const QObject* windowObject() const;
    std::unique_ptr<MainWindow> m_window;
};

}  // namespace testutil
