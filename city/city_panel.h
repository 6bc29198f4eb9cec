#pragma once
// The city panel: one city of the opened save at a time, chosen on the map, in the list or by typing part of
// its name; its force, population, gold, food, soldiers and five development values, and the button that
// raises or restores every player's public support. The panel shows what the city editor of the core holds
// and hands the typed values back to it; the editor composes the save.
//
// The panel is prepared when a save is opened, not when it is shown: the map keeps its colours and its
// current city for the other panels, which pick cities on the same map through the host (the panel is the
// host's city picker).

#include <QRect>
#include <QWidget>
#include <array>
#include <functional>

#include "city/city_editor.h"
#include "widgets/editor_host.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
namespace widgets {
class FindBox;
class NumberBox;
}  // namespace widgets

namespace city {

class CityMapPicker;
class CityMapWidget;
class CityTableWindow;
class ForceComboBox;
class ForceLegend;

class CityPanel : public QWidget, public widgets::EditorPanel, public widgets::CityPicker {
    Q_OBJECT
public:
    // The map is made inside mapContainer (지도상자_바탕), which the main window shows with the panel;
    // mapArea is the part of the panel it covers then, which the panel leaves free. twips turns the map's
    // geometry into pixels of the window, for the picker.
    CityPanel(widgets::EditorHost& host, QWidget* mapContainer, const QRect& mapArea,
              std::function<int(int)> twips, QWidget* parent);

    void open() override;          // the panel was shown by the city button
    void saveClicked() override;   // 도시저장_버튼
    void closeClicked() override;  // 도시닫음_버튼
    bool leave() override;

    // The host's city picker (widgets::CityPicker).
    bool prepareForSave() override { return prepare(); }
    bool startPick(widgets::CityPick purpose, int city,
                   std::function<void(const widgets::PickedCity&)> picked,
                   std::function<void()> ended) override;
    bool isPicking() const override;
    void cancelPick() override;

    // The preparation when a save is opened: city list, map tool tips, force list, support copies, city 1,
    // "민심최고", tab "일반". Returns false, with the player told why, when the save cannot be read.
    bool prepare();
    // Selects city c: the one path of the map buttons, the city list, Enter in the list and the officer
    // panel's picker. Asks to save a changed city first while the city panel is open. False when the city
    // on show stays (it could not be read, or the changed city could not be saved).
    bool selectCity(int city);

    // Returns false, with the player told why, when the city cannot be read.
    bool 서브_도시_도시데이터_로드_루틴(qint16 Dosi_ListIndex);
    // Returns false when nothing was written (the player has been told why).
    bool 서브_도시_도시데이터_저장_루틴(qint16 Dosi_ListIndex);

    const city::CityEditor& editor() const { return m_editor; }
    CityMapWidget* map() const { return m_map; }
    bool isChanged() const { return m_editor.changed(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // A city was selected (by the player or by code); a pick of another panel ends here.
    void citySelected(int city);

private:
    QWidget* buildGeneralTab();
    QWidget* buildDevelopmentTab();
    widgets::NumberBox* valueBox(const QString& name, int field, QWidget* parent);
    void selectForceRow(int row);  // 세력번호_콤보's click handler, for the player's choice and the load
    void showValues();             // the editor's shownValues() in the boxes, and the support caption
    void showCityRow(int city);
    void toggleSupport();
    city::CityValues valuesOnShow() const;
    // The forces named by their rulers: the rows' tool tips, the label beside the force box, the map's tool
    // tips and its legend.
    void showForces();
    CityTableWindow* cityTable();  // 도시일람, made on first use
    void showForceLabel(int row);
    QString rulerName(int code) const;  // the display name of the force's ruler, empty when none is known
    // The rows of 세력번호_콤보: "0 · 조조", then "중립".
    QStringList forceCaptions() const;

    widgets::EditorHost& m_host;
    city::CityEditor m_editor;
    CityMapWidget* m_map = nullptr;
    CityMapPicker* m_picker = nullptr;

    int m_forceRow = -1;  // the row of 세력번호_콤보 on show, to tell another row from the same one
    // The next click into the city box selects its whole text: set when a city is shown and when the box
    // loses the focus, so a click after a change of city lets the player type a name over it.
    bool m_selectNameOnClick = true;
    QStringList m_rowTips, m_mapTips;  // the force rows' and the map's tool tips on show

    widgets::FindBox* m_도시이름_콤보 = nullptr;
    CityTableWindow* m_도시일람 = nullptr;  // made by cityTable() on its first use
    ForceComboBox* m_세력번호_콤보 = nullptr;
    QLabel* m_세력군주_라벨 = nullptr;
    ForceLegend* m_세력_범례 = nullptr;
    QPushButton* m_민심_버튼 = nullptr;
    QLabel* m_cityHeading = nullptr;
    QTabWidget* m_도시변경_탭 = nullptr;
    widgets::NumberBox *m_금 = nullptr, *m_군량 = nullptr, *m_병사 = nullptr, *m_도시인구 = nullptr;
    std::array<widgets::NumberBox*, 5> m_내정{};
    std::array<widgets::NumberBox*, city::CityField::Count> m_boxes{};  // by CityField
};

}  // namespace city
