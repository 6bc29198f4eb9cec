#pragma once
// Who rules each force, and the texts that name a force by its ruler (used by the city and the officer
// editors alike).
//
// Officer record of a save slot, as far as it names a ruler: 88 bytes at 3616 + 88 n (n = 0..823).
//    0 force code (68 = no force) | 50 bits 6-7 status sub-code | 51 bits 0-1 status class
// A ruler (군주) is an officer of a force (code other than 68) whose status class and sub-code are both 0.
// The first such officer in officer order is the ruler of his force code; the rest of the record is not read.

#include <QByteArrayView>
#include <QHash>
#include <QString>

#include "gamefiles/record_io.h"
#include "gamefiles/sections.h"

namespace gamefiles {

class NameTables;

namespace forcerulers {

namespace RulerLayout {
constexpr qint64 Base = SlotLayout::OfficerOffset, Size = SlotLayout::OfficerSize;
constexpr int Count = SlotLayout::OfficerCount;
constexpr int ForceCode = 0, StatusSub = 50, StatusClass = 51;
constexpr int StatusSubShift = 6, StatusSubMask = 0x3, StatusClassMask = 0x3;
constexpr int NoForce = 68;
}  // namespace RulerLayout

// Code 68 stands for no force; a city without a force is neutral.
inline const QString kNeutralText = QStringLiteral("중립");

// Force code -> officer number of its ruler, from the officer records laid one after another.
QHash<int, int> forceRulersOfRecords(QByteArrayView records);
// The same from the officer records of a slot file; false, with a Korean message, when they cannot be read.
bool readForceRulers(const recordio::Source& slotFile, QHash<int, int>* rulers, QString* error);

// "7 · 조조": a force row's code and its ruler's display name; "40 · (군주 없음)" for a force without a
// ruler, "중립" for the neutral row, and the number alone for a damaged entry (below 0).
QString forceCaption(int code, const QString& rulerName);
// "유비군": the army of a ruler, named by his name without courtesy name; "중립" for code 68, "세력 7" for a
// force whose ruler is not known.
QString armyName(int code, const QString& rulerName);
// A force as every table and list names it: forceCaption with the short name (no courtesy name) of the
// ruler that rulers gives, as column slotColumn of names spells it: "0 · 조조", "40 · (군주 없음)", "중립".
QString forceName(int code, const QHash<int, int>& rulers, const NameTables& names, int slotColumn);
// The tool tip of a city on the map: "성도 · 유비군".
QString cityMapToolTip(const QString& cityName, int code, const QString& rulerName);

}  // namespace forcerulers

}  // namespace gamefiles
