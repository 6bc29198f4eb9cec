#pragma once
// The check of a game folder before it is played or edited: every file the editor reads, read the way the
// editor reads it, and one finding for each thing the editor would stumble over or refuse. Nothing is ever
// written.
//
// What is found:
//  - a file that is missing (the executable, the scenario, the system save, the picture store, the
//    palettes; a save slot is simply empty when its file is missing), shorter than its last section or
//    that cannot be opened;
//  - a name field (save-slot officers, cities, items, original and custom officers) whose bytes code page
//    949 cannot turn into text and back unchanged;
//  - number fields whose stored value lies outside what an edit may store, by the field tables of the
//    records (officers of the slots, cities, children younger than 15, custom and original officers,
//    items): exactly the values a save of that record would refuse, or that the panel's box would replace
//    (무력 above 100, 소지금 above 10000, 병사 above 9999999, a face outside 0 ... 845); an item kind
//    without a name and an item specialty that is no specialty;
//  - in a save slot: a named officer whose location is not a city, an item owner that is not a named
//    officer, a force entry whose force has no ruler, an active-officer entry that names no officer.

#include <QList>
#include <QString>

namespace gamecheck {

struct Finding {
    QString file;    // the game file's name, "svd_00.sav"
    QString record;  // what inside it, "장수 12 (조조)"; empty for the file as a whole
    QString reason;  // Korean, "무력: 120은(는) 범위(0~100)를 벗어납니다."
    bool operator==(const Finding&) const = default;
};

// Every finding of the game folder, file by file in a fixed order (executable, scenario, system save,
// picture store, palettes, save slots 1 ... 9), records in file order.
QList<Finding> checkGameFolder(const QString& folder);

// One line: "svd_00.sav, 장수 12 (조조): 무력 120: 0~100이어야 합니다".
QString findingText(const Finding& finding);

}  // namespace gamecheck
