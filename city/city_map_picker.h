#pragma once
// The city map as a picker for another panel (the officer panel picks the city whose force he takes, or to
// which he moves): the map of the city panel moves over the panel on show inside a frame with a hint and a
// 취소 button; a click on a city ends the pick with that city and the force code of its force entry.

#include <QObject>
#include <QPoint>
#include <functional>
#include <optional>

#include "widgets/editor_host.h"

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace city {

class CityPanel;

class CityMapPicker : public QObject {
    Q_OBJECT
public:
    // map is the map's container (지도상자_바탕) that panel fills with its map; twips turns the map's
    // geometry (twips) into pixels of the window.
    CityMapPicker(CityPanel& panel, QWidget* map, std::function<int(int)> twips);

    // See widgets::CityPicker::startPick.
    bool start(widgets::CityPick purpose, int city, std::function<void(const widgets::PickedCity&)> picked,
               std::function<void()> ended);
    bool isPicking() const { return m_purpose.has_value(); }
    void cancel();

private:
    void citySelected();
    void end();

    CityPanel& m_panel;
    QWidget* m_map;
    std::function<int(int)> m_twips;
    QPushButton* m_도시지도_취소 = nullptr;
    QFrame* m_지도테두리 = nullptr;
    QLabel* m_hint = nullptr;
    std::optional<widgets::CityPick> m_purpose;
    bool m_cancelling = false;
    QPoint m_parked;  // where the map waited before the pick, and waits again after it
    std::function<void(const widgets::PickedCity&)> m_picked;
    std::function<void()> m_ended;
};

}  // namespace city
