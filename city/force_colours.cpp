/*
 * Builds the list of forces from a save's force entries and answers what row, code or colour
 * belongs to a city. forceListOfEntries comes first; the other functions read its ForceList, going
 * from a city's byte 0 to an entry's code and from the code to a row or a colour. An entry or row
 * out of range travels as -1 and ends as black, or is left out of the legend.
 */
#include "city/force_colours.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <numeric>

#include "gamefiles/force_rulers.h"

using namespace gamefiles;

namespace city {

QStringList ForceList::rowTexts() const {
    QStringList texts;
    for (int row = 0; row < rowCount(); ++row)
        texts << (row == neutralRow() ? kNeutralRowText : QString::number(rowCodes[row]));
    return texts;
}

QStringList ForceList::rowCaptions(const std::function<QString(int code)>& rulerName) const {
    QStringList texts;
    for (int row = 0; row < rowCount(); ++row)
        texts << (row == neutralRow() ? kNeutralRowText
                                      : forcerulers::forceCaption(rowCodes[row], rulerName(rowCodes[row])));
    return texts;
}

// Codes are stored unsigned, so -1 cannot be mistaken for one.
int ForceList::codeOfEntry(int entry) const {
    return entry >= 0 && entry < int(codes.size()) ? codes[entry] : -1;
}

// Goes through the code, not the entry, so entries that share a force share a row. With code 5 in
// entries 3 and 9, entry 9 shows the row of code 5, and entryOfRow of that row gives 3.
int ForceList::rowOfEntry(int entry) const {
    const int code = codeOfEntry(entry);
    if (code < 0) return -1;
    if (code == kNeutral) return neutralRow();
    return int(rowCodes.indexOf(code));
}

int ForceList::entryOfRow(int row) const {
    return row >= 0 && row < rowCount() ? rowEntries[row] : -1;
}

ForceList forceListOfEntries(const QList<QByteArray>& entries) {
    ForceList list;
    for (int f = 0; f < ForceEntryLayout::Count; ++f) {
        // Entries beyond a short list count as neutral and so add no row. Each entry given must
        // reach byte ForceEntryLayout::Code, and the cast keeps codes above 127 from turning
        // negative.
        const int code = f < entries.size() ? quint8(entries[f].at(ForceEntryLayout::Code)) : kNeutral;
        list.codes[f] = quint8(code);
        if (code != kNeutral && !list.rowCodes.contains(code)) {
            list.rowCodes.append(code);
            list.rowEntries.append(f);
        }
    }
    // Rows in the order of their codes (each keeps the first entry of its code), neutral last.
    QList<int> order(list.rowCodes.size());
    // Positions are sorted instead of the codes, so both lists can be put in the same order. Codes
    // 7, 0, 3 from entries 0, 1, 4 give the order 1, 2, 0, hence codes 0, 3, 7 with entries 1, 4,
    // 0.
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return list.rowCodes[a] < list.rowCodes[b]; });
    QList<int> sortedCodes, sortedEntries;
    for (const int i : order) {
        sortedCodes << list.rowCodes[i];
        sortedEntries << list.rowEntries[i];
    }
    list.rowCodes = sortedCodes;
    list.rowEntries = sortedEntries;
    list.codes[kNeutral] = kNeutral;
    // Appended after the sort because neutralRow() takes the last row for neutral, even when a
    // damaged entry carries a code above 68.
    list.rowCodes.append(kNeutral);
    list.rowEntries.append(kNeutral);
    return list;
}

QColor forceColour(int code) {
    // Codes 23 and 25 have the same colour, so a colour does not tell the code. Codes without an
    // entry here, such as 28 or -1, fall through to black.
    static const QHash<int, QColor> colours{
        {0, QColor(0, 0, 128)},
        {1, QColor(0, 128, 0)},
        {2, QColor(200, 0, 0)},
        {3, QColor(128, 76, 0)},
        {4, QColor(0, 0, 92)},
        {5, QColor(128, 128, 128)},
        {6, QColor(0, 255, 255)},
        {7, QColor(240, 180, 0)},
        {8, QColor(255, 196, 255)},
        {9, QColor(96, 0, 96)},
        {10, QColor(128, 96, 54)},
        {11, QColor(225, 72, 0)},
        {12, QColor(196, 0, 196)},
        {13, QColor(96, 225, 96)},
        {14, QColor(196, 196, 255)},
        {15, QColor(96, 48, 0)},
        {16, QColor(164, 164, 255)},
        {17, QColor(196, 255, 255)},
        {18, QColor(255, 0, 255)},
        {19, QColor(78, 0, 0)},
        {20, QColor(48, 0, 128)},
        {21, QColor(78, 78, 196)},
        {22, QColor(128, 0, 0)},
        {23, QColor(72, 175, 152)},
        {24, QColor(255, 255, 0)},
        {25, QColor(72, 175, 152)},
        {26, QColor(190, 190, 190)},
        {27, QColor(125, 135, 225)},
        {30, QColor(214, 214, 0)},
        {31, QColor(50, 0, 0)},
        {33, QColor(255, 225, 195)},
        {35, QColor(165, 125, 195)},
        {36, QColor(200, 115, 0)},
        {37, QColor(155, 125, 75)},
        {kNeutral, QColor(255, 255, 255)},
    };
    return colours.value(code, QColor(0, 0, 0));
}

QColor entryColour(const ForceList& forces, int entry) {
    const int code = forces.codeOfEntry(entry);
    return code < 0 ? QColor(0, 0, 0) : forceColour(code);
}

std::array<QColor, kCityCount> mapColours(const ForceList& forces, const QByteArray& cityForces) {
    std::array<QColor, kCityCount> colours;
    for (int i = 0; i < kCityCount; ++i)
        colours[i] = i < cityForces.size() ? entryColour(forces, quint8(cityForces.at(i))) : QColor(0, 0, 0);
    return colours;
}

QList<int> codesHoldingCities(const ForceList& forces, const QByteArray& cityForces) {
    // First the codes in city order, each once, then filtered through rowCodes for the order of
    // the box. Cities with codes 7, 68, 0, 7 give 7, 68, 0 here and 0, 7, 68 as the result.
    QList<int> held;
    for (const char entry : cityForces) {
        const int code = forces.codeOfEntry(quint8(entry));
        if (code >= 0 && !held.contains(code)) held.append(code);
    }
    QList<int> codes;
    for (const int code : forces.rowCodes)
        if (held.contains(code)) codes.append(code);
    return codes;
}

namespace {
// Undoes the sRGB curve, giving linear light from 0 to 1; channels 0 to 10 lie on its straight
// part.
double linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
}  // namespace

// Grey 128 has a luminance of about 0.216: contrast 5.3 against black and 3.9 against white, so
// the text is black.
QColor readableTextColour(const QColor& background) {
    const double luminance = 0.2126 * linear(background.red()) + 0.7152 * linear(background.green()) +
                             0.0722 * linear(background.blue());
    // Contrast against black (L + 0.05) / 0.05 and against white 1.05 / (L + 0.05) are equal at L ~ 0.179.
    return (luminance + 0.05) / 0.05 >= 1.05 / (luminance + 0.05) ? QColor(0, 0, 0) : QColor(255, 255, 255);
}

BoxColours forceBoxColours(const ForceList& forces, int row) {
    // A row the box does not have, such as -1 from rowOfEntry, gives a black box with white text.
    const int code = row >= 0 && row < forces.rowCount() ? forces.rowCodes[row] : -1;
    const QColor background = forceColour(code);
    return {readableTextColour(background), background};
}

}  // namespace city
