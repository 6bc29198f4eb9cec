#pragma once
// The forces a city can be given and the colour of every force.
//
// Force entry of a save slot: 8 bytes at 137334 + 8 f (f = 0..67); byte 3 is the force code, the rest is
// not read. Several entries may carry the same code. A city's byte 0 names an entry, not a code; entry 68
// is neutral and carries code 68.
//
// The force box lists every distinct code of the 68 entries except 68, in the order of the codes, each
// named by its ruler ("0 · 조조"); a last row "중립" stands for entry 68. Choosing a row stores the
// first entry of that code, so a city of a later entry of the same force moves to the first one when saved.

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QStringList>
#include <array>
#include <functional>

#include "city/city_record.h"

namespace city {

inline const QString kNeutralRowText = QStringLiteral("중립");

struct ForceList {
    // Force code of entry f (0..67); index 68 is the neutral entry with code 68.
    std::array<quint8, gamefiles::ForceEntryLayout::Count + 1> codes{};
    // The code and the entry each row of the force box stands for; the last row is "중립" (68, 68).
    QList<int> rowCodes;
    QList<int> rowEntries;

    int rowCount() const { return int(rowEntries.size()); }
    int neutralRow() const { return rowCount() - 1; }
    // Texts of the rows: the codes as digits, then "중립".
    QStringList rowTexts() const;
    // The rows as the force box shows them: "0 · 조조" by the ruler's name rulerName(code) gives (empty:
    // "40 · (군주 없음)"), then "중립".
    QStringList rowCaptions(const std::function<QString(int code)>& rulerName) const;
    // Force code of entry e; -1 for an entry above 68 (a damaged save).
    int codeOfEntry(int entry) const;
    // The row a city of entry e shows: "중립" when the entry's code is 68, otherwise the row of its code;
    // -1 for an entry above 68.
    int rowOfEntry(int entry) const;
    // The entry a row stores in the city's byte 0 (68 for "중립"); -1 for a row the box does not have.
    int entryOfRow(int row) const;
};

// Builds the list from the force entries (8 bytes each, in entry order; only the first 68 are used).
ForceList forceListOfEntries(const QList<QByteArray>& entries);

// The colour of a force code: the game's fixed colour, white for 68 (neutral), black for a code the game
// gives no colour.
QColor forceColour(int code);

// The colour of a city whose byte 0 is entry e: the colour of the entry's code; black for an entry above 68.
QColor entryColour(const ForceList& forces, int entry);

// The colours of the 50 map buttons from the cities' byte 0 (cityForces[i] for city i + 1).
std::array<QColor, gamefiles::kCityCount> mapColours(const ForceList& forces, const QByteArray& cityForces);

// The force codes that hold a city, for the map's legend: in the order of the force box's rows, then 68
// when a city is neutral. cityForces[i] is byte 0 of city i + 1; an entry above 68 adds nothing.
QList<int> codesHoldingCities(const ForceList& forces, const QByteArray& cityForces);

// The colour to write on a background: dark text on light colours, light text on dark ones, whichever
// contrasts more by the relative luminance of the background.
QColor readableTextColour(const QColor& background);

// The force box after a row is chosen: the force's colour (white for "중립") with readable text on it.
struct BoxColours {
    QColor text, background;
};
BoxColours forceBoxColours(const ForceList& forces, int row);

}  // namespace city
