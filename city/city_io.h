#pragma once
// Reading and saving the cities of a save slot: the force list and the support tables read when a save is
// opened, the load of one city with the force bytes of all 50, the values the city panel shows, and the
// composition of a city save (the city record and the eight support tables, written in one checked step).

#include <QList>
#include <QString>
#include <array>

#include "city/city_record.h"
#include "city/force_colours.h"
#include "gamefiles/record_io.h"

namespace city {

// Reads the 68 force entries of a slot file and builds the force list (서브_도시_도시색상지정_루틴's
// force part).
bool readForceList(const gamefiles::recordio::Source& slotFile, ForceList* forces, QString* error);

// Reads the eight support tables (서브_도시_도시색상지정_루틴's support part).
bool readSupportTables(const gamefiles::recordio::Source& slotFile, SupportTables* tables, QString* error);

// One city as 서브_도시_도시데이터_로드_루틴 reads it: its record and byte 0 of all 50 city records
// (cityForces[i] for city i + 1), read in one run.
struct CityLoad {
    CityRecord record;
    QByteArray cityForces;
};
bool readCity(const gamefiles::recordio::Source& slotFile, int city, CityLoad* load, QString* error);

// What the city panel shows, and what it hands back to a save: the row of the force box and the text of
// each value box (texts[CityField::Gold] ...).
struct CityValues {
    int forceRow = -1;  // -1: no row (a force byte above 68, which the save keeps)
    std::array<QString, CityField::Count> texts;
};

// The values a load shows: the row of the city's entry, the population in people (hundreds * 100), the
// development values, and gold, food and soldiers read unsigned; each text already limited as its box
// limits it, so a value above 9999999 shows 9999999.
CityValues cityValues(const CityRecord& record, const ForceList& forces);

// Patches the panel's values into the record: byte 0 the entry of the chosen row (the first entry of its
// force, 68 for "중립"); the population divided by 100 and the other values, each rounded to a whole number
// with a half going to the even neighbour. A text that is not a number, a negative number or one above the
// field's limit is refused with a Korean message naming the field; the record is then left as it was.
bool applyCityValues(const CityValues& values, const ForceList& forces, CityRecord* record, QString* error);

// Why city c cannot be saved (a number that is no city); empty when it can.
QString citySaveRefusal(int city);

// One city's part of a save: its record as read (the write expects the file to hold it still) and as it will
// be written.
struct CityChange {
    int city = 0;
    CityRecord read, record;
};

// The city panel's save rules, the step only a panel save takes: the force byte is the first entry of the
// force chosen in the box (applyCityValues), and every save writes the eight support tables, raised or as
// read. A batch, an import or `set` change only the fields they change and never touch the support tables.
struct CitySupportWrite {
    SupportTables tables;  // as they will be written
    SupportTables read;    // as read: each write expects the file to hold them still
};

// The one save composer of cities: each changed city's record at its offset, expecting its bytes as read,
// then, for a panel save (support not null), the eight support tables. Refuses, composing nothing, a city
// that citySaveRefusal refuses.
bool composeCitySave(const QList<CityChange>& changes, const CitySupportWrite* support,
                     QList<gamefiles::recordio::Patch>* patches, QString* error);

// The patches of a city save: the record of city c, then the support table of each of the eight players.
// With readRecord and readSupport (the bytes as read), each patch expects the file to hold them still.
QList<gamefiles::recordio::Patch> citySavePatches(int city, const CityRecord& record,
                                                  const SupportTables& support,
                                                  const CityRecord* readRecord = nullptr,
                                                  const SupportTables* readSupport = nullptr);

// Support tables with every value at the maximum (255), what "민심최고" puts into the working copy.
SupportTables raisedSupport();

}  // namespace city
