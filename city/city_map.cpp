/*
 * Answers two questions for drawing the city map: where a city's button lies, and which marker it
 * carries. Both functions keep no state and depend on their arguments alone. Places are in twips,
 * 1440 to the inch, so they need scaling before use as pixels.
 */
#include "city/city_map.h"

namespace city {

TwipsPlace cityButtonPlace(int city) {
    static constexpr std::array<TwipsPlace, gamefiles::kCityCount> places{{
        {2880, 30},   {2535, 120},  {2025, 120},  {2190, 315},  {2445, 420},   // 1..5
        {2040, 615},  {1695, 330},  {1725, 585},  {2640, 600},  {2955, 465},   // 6..10
        {2295, 720},  {1980, 840},  {2790, 840},  {2580, 825},  {2415, 1005},  // 11..15
        {2100, 1050}, {2295, 1200}, {1650, 855},  {1350, 915},  {1005, 915},   // 16..20
        {525, 840},   {285, 675},   {345, 450},   {3000, 1005}, {2700, 1230},  // 21..25
        {2520, 1440}, {2940, 1260}, {3180, 1350}, {3315, 1560}, {2730, 1710},  // 26..30
        {2430, 1725}, {1680, 1080}, {1860, 1245}, {1575, 1350}, {1260, 1230},  // 31..35
        {2100, 1380}, {1770, 1545}, {1995, 1800}, {1515, 1740}, {2040, 2085},  // 36..40
        {1620, 2010}, {900, 1155},  {585, 1095},  {1155, 1455}, {705, 1350},   // 41..45
        {855, 1635},  {405, 1605},  {540, 1965},  {45, 1965},   {300, 2130},   // 46..50
    }};
    // City 1 is places[0]. A number outside 1 to 50 gets a default TwipsPlace instead of reading
    // past the table.
    return city >= 1 && city <= gamefiles::kCityCount ? places[city - 1] : TwipsPlace{};
}

MapMarker mapMarker(int city, int currentCity, int hoverCity) {
    // Tested before the current city, so a city that is both shows Hover.
    if (city == hoverCity) return MapMarker::Hover;
    if (city == currentCity) return MapMarker::Current;
    return MapMarker::None;
}

}  // namespace city
