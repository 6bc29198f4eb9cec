#pragma once
// The strategic map of the city panel: where the 50 city buttons lie, which button carries which marker,
// and the task numbers while the officer panel uses the map as a city picker.

#include <QList>
#include <array>

#include "city/force_colours.h"

namespace city {

// Geometry in twips (1/1440 inch).
struct TwipsPlace {
    int left = 0, top = 0;
};
namespace MapGeometry {
constexpr int Width = 3630, Height = 2355;     // the map box
constexpr int ButtonSize = 195;                // each city button is square
constexpr TwipsPlace Home{7590, 250};          // the map's place in the city panel
constexpr TwipsPlace PickerPlace{1950, 1145};  // and while the officer panel picks a city
constexpr TwipsPlace FramePlace{1260, 1095};   // the frame drawn around the map while picking
constexpr int FrameWidth = 5070, FrameHeight = 2430;
}  // namespace MapGeometry

// Left and top of the button of city c (1..50).
TwipsPlace cityButtonPlace(int city);

// The picture a city button carries: the hover marker on the city under the mouse, the current-city
// marker on the current city (unless the mouse is over it), nothing elsewhere. hoverCity 0: no city
// under the mouse.
enum class MapMarker { None, Current, Hover };
MapMarker mapMarker(int city, int currentCity, int hoverCity);

// 변수_클릭버튼번호 while the officer panel uses the map as a picker.
namespace MapPick {
constexpr qint16 Force = 101, Place = 102;
}

}  // namespace city
