#pragma once
// The save-slot list: one row per slot with its open button, number, year, month and the name of the
// player's officer, and a cancel button. The main window fills the rows and reacts to the clicks.

#include <QWidget>
#include <array>

class QLabel;
class QPushButton;
namespace widgets {
class ImageButton;
class ImageStore;
}  // namespace widgets

namespace app {

class SlotListPanel : public QWidget {
    Q_OBJECT
public:
    SlotListPanel(widgets::ImageStore* openStore, QWidget* parent);

    widgets::ImageButton* openButton(int slot) const { return m_오픈[slot - 1]; }
    QLabel* yearLabel(int slot) const { return m_년[slot - 1]; }
    QLabel* monthLabel(int slot) const { return m_월[slot - 1]; }
    QLabel* nameLabel(int slot) const { return m_이름[slot - 1]; }

signals:
    void slotClicked(int slot);
    void cancelClicked();

private:
    std::array<widgets::ImageButton*, 9> m_오픈{};
    std::array<QLabel*, 9> m_년{}, m_월{}, m_이름{};
    QPushButton* m_취소 = nullptr;
};

}  // namespace app
