#pragma once
// The main window: eight image buttons on the left and a work area in which one panel is shown at a time.
// It owns the state every panel shares: the game folder, the name tables, the slot summaries and the
// opened save.

#include <QMainWindow>
#include <QPoint>
#include <QRect>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "gamefiles/name_tables.h"
#include "gamefiles/slot_list.h"
#include "widgets/editor_host.h"

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
namespace widgets {
class ImageButton;
class ImageStore;
class ExitDialog;
}  // namespace widgets
namespace newofficer {
class NewOfficerDialog;
}  // namespace newofficer
namespace gamefiles {
class PictureConverter;
}  // namespace gamefiles

namespace app {

class SlotListPanel;

// Task numbers of the panels (변수_클릭버튼번호).
namespace Task {
constexpr qint16 Officer = 1, City = 2, Relations = 3, Graphics = 4, NewOfficer = 5, SlotList = 11,
                 Exit = 255;
}

class MainWindow : public QMainWindow, public widgets::EditorHost {
    Q_OBJECT
public:
    explicit MainWindow(const QString& gameFolder, QWidget* parent = nullptr);
    ~MainWindow() override;

    QString gameFolder() const override { return 변수_도뮤린설치폴더명; }
    gamefiles::NameTables& names() override;
    gamefiles::PictureConverter& pictures() override { return *m_pictures; }
    void closePanels() override { 버튼온오프_대화상자_닫기_루틴(); }
    bool pickCity(widgets::CityPick purpose, int city,
                  std::function<void(const widgets::PickedCity&)> picked) override;
    void reportSaved(const QStringList& fileNames) override;
    void tell(const QString& text) override;
    bool bringForward(widgets::EditorPanel* panel) override;

    void 버튼온오프_대화상자_온_루틴();
    void 버튼온오프_대화상자_닫기_루틴();
    void 서브_오픈관련변수할당_루틴(int slot);

    // The opened save.
    bool saveIsOpen() const;
    qint16 openedSlot() const override { return 변수_오픈파일번호; }
    QString openedSaveFile() const override { return 변수_오픈한세이브파일명; }
    qint16 currentYear() const override { return CurYear; }
    qint16 openedPlayerOfficer() const override { return m_openedPlayerOfficer; }
    const gamefiles::SlotSummary& slotSummary(int slot) const { return m_slotSummary[slot]; }

    // Pixel position of a point given in twips, the unit of the window's design.
    static int twips(int value);

    // The panel of a task, made on its first use; nullptr for a task without an editing panel.
    widgets::EditorPanel* panel(qint16 task);
    // The panel of a task if it has been made already.
    widgets::EditorPanel* madePanel(qint16 task) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildImageStores();
    void buildButtons();
    void buildPanels();
    void loadGameData();
    void ensureGameData();  // the name tables, read once before their first use

    // Opens the panel of a task from its main button, leaving the panel on show first.
    void openPanel(qint16 task);
    // The panel on show (also while the officer panel picks a city on the map), or nullptr.
    widgets::EditorPanel* currentPanel() const;
    // Leaves the panel on show through its save question and closes it; false when the player stays.
    bool leaveCurrentPanel();
    bool pickingCity() const;  // a panel picks a city on the map
    void onEscape();
    // Asks before a panel that works without a save closes the open one; true when nothing is open or the
    // player agreed.
    bool mayCloseSave(const QString& what);
    // Closes the open save: its views close first (closeSaveViews), then 보기파일번호 goes back to "0" and
    // the welcome area and the buttons' tool tips follow. False, the save still open, when the player stays.
    bool closeSave();
    // The views that belong to the open save (its table windows) close, each through its own question when
    // it holds a batch not applied; false when the player stays in one of them.
    bool closeSaveViews();
    // The welcome area and the tool tips of the buttons that edit the open save, for the save open now.
    void showOpenedSave();
    void onNewOfficerButton();
    void onOpenButton();
    void onGuideButton();
    void onExitButton();
    void onBackupButton();
    void onHistoryButton();  // 저장 기록 (Ctrl+H)
    // 마지막 저장 되돌리기 (Ctrl+Z while no box has the focus): the newest save of the game folder, after a
    // question that names it.
    void undoLastSave();
    void afterRestore(const QString& fileName);
    // The editor wrote these files (a save, a restore): every open view that keeps bytes read from them
    // takes them afresh, so that only another program's change is reported as one at its next save.
    void viewsFollowFiles(const QStringList& fileNames);
    void openSlot(int slot);
    // The panel that holds the city map, made on first use, or nullptr; madePicker gives it only once made.
    widgets::CityPicker* cityPicker();
    widgets::CityPicker* madePicker() const;

    // The frame the window takes on the screen (estimated before it is first shown).
    QSize shownFrame() const;
    void fitIntoScreen(const QRect& area);
    void placePanel(QWidget* panel);
    QFrame* makePanel(const QString& name);
    SlotListPanel* slotList();  // the save-slot list, made on first use
    QPixmap panelBackground();  // the picture of 임시바탕_그림, drawn on first use

    QString 변수_도뮤린설치폴더명;
    gamefiles::NameTables m_names;
    bool m_gameDataLoaded = false;
    std::unique_ptr<gamefiles::PictureConverter> m_pictures;

    // One row per editing panel, the only place that knows it: its task, its container (named, in the work
    // area while on show, parked at a place of its own otherwise), the shared save and close buttons that act
    // on it, how it is made and the companion widget shown with it (the city map, at its own place in the
    // work area). A panel is made when its task is first opened; a panel that is the host's city picker
    // (widgets::CityPicker) is made with the first save opened.
    struct SharedButton {
        const char16_t* name;
        QString toolTip;
    };
    struct Companion {
        const char16_t* name = nullptr;  // none when null
        QRect place;                     // twips, while the panel is on show
        QPoint park;                     // twips
    };
    struct PanelRow {
        qint16 task;
        bool needsSave;  // acts only on an opened save; false: opening the panel closes the save
        const char16_t* container;
        QPoint park;  // twips
        SharedButton save, close;
        std::function<QWidget*(QFrame* container, QFrame* companion)> make;
        Companion companion = {};
        bool picker = false;  // the panel is the host's city picker
        QFrame* frame = nullptr;
        QFrame* companionFrame = nullptr;
        widgets::ImageButton* saveButton = nullptr;
        widgets::ImageButton* closeButton = nullptr;
        QWidget* widget = nullptr;
        widgets::EditorPanel* panel = nullptr;
    };
    std::vector<PanelRow> m_panels;
    PanelRow* panelRow(qint16 task);
    void onSharedButton(widgets::ImageButton* button, bool save);
    widgets::ImageButton* sharedButton(const SharedButton& button, bool save);
    qint16 m_pickingTask = 0;  // the task whose panel picks a city on the map
    std::array<gamefiles::SlotSummary, 10> m_slotSummary{};
    gamefiles::SlotListCache m_slotCache;  // the slot files as the slot list last read them

    qint16 변수_클릭버튼번호 = 0;
    qint16 변수_오픈파일번호 = 0;
    QString 변수_오픈한세이브파일명;
    qint16 CurYear = 0;
    qint16 m_openedPlayerOfficer = 0;

    std::map<QString, widgets::ImageStore*> m_stores;
    std::array<widgets::ImageButton*, 8> m_mainButtons{};
    widgets::ImageButton *m_가이드버튼 = nullptr, *m_열기버튼 = nullptr, *m_장수편집버튼 = nullptr,
                         *m_도시편집버튼 = nullptr, *m_관계버튼 = nullptr, *m_세력버튼 = nullptr,
                         *m_신장수버튼 = nullptr, *m_종료버튼 = nullptr;
    std::vector<widgets::ImageButton*> m_panelButtons;  // the shared save and close buttons, once each
    QLabel* m_임시바탕_그림 = nullptr;
    QFrame* m_오픈상자_바탕 = nullptr;
    SlotListPanel* m_slotList = nullptr;
    QWidget* m_workArea =
        nullptr;  // what the window shows, at its full size (scrolled when the screen is smaller)
    QLabel* m_열린세이브_라벨 = nullptr;  // the foot's caption before the open slot's number
    QLabel* m_보기파일번호 = nullptr;
    QLabel* m_저장알림_라벨 = nullptr;     // the footer line that says what the last save wrote
    QLabel* m_안내 = nullptr;              // the welcome area: which save is open
    QComboBox* m_화면배율_콤보 = nullptr;  // the display scale, applied at the next start
    QLabel* m_화면배율_안내 = nullptr;
    QPushButton* m_백업복원_버튼 = nullptr;
    QPushButton* m_저장기록_버튼 =
        nullptr;  // beside 백업 되돌리기  // below the eight buttons, enabled with them
    widgets::ExitDialog* m_종료대화상자 = nullptr;
    newofficer::NewOfficerDialog* m_신장수대화상자 =
        nullptr;  // made on first use, then only hidden between uses
};

}  // namespace app
