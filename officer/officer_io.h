#pragma once
// Loading and saving one officer of a save slot: the three records, the values the officer panel shows
// and takes, the active-officer table entry, and the write of everything in one checked step.
//
// Active-officer table: 824 signed 16-bit entries at 1896 + 2 i; an entry holds an officer number or
// 1720 (NoOfficer) for an empty place.

#include <QList>
#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "gamefiles/game_tables.h"
#include "gamefiles/record_io.h"
#include "officer/affiliation.h"
#include "officer/officer_record.h"

namespace officer {

// Reads the three records of officer n (0..823) of a slot file.
bool readOfficerRecords(const gamefiles::recordio::Source& slotFile, int n, OfficerRecords* records,
                        QString* error);

// The values of the officer panel, as numbers typed or chosen (not yet checked against the fields).
struct OfficerValues {
    std::array<int, 4> abilities{};
    std::array<int, 4> experience{};
    int loyalty = 0, actionPoints = 0, stipend = 0;
    int appointment = 0;  // years of service as shown (임관)
    int merit = 0, fame = 0, money = 0;
    int birthYear = 0;
    int sexRow = 0, healthRow = 0, privilegeRow = 0, strategyRow = 0;
    bool 실행 = false;
    std::array<QString, 3> nameParts;  // 성, 이름, 자 as shown
    std::array<int, 15> tactics{};     // levels 0..8
    std::array<bool, 26> specialties{};
    qint16 face = 0;
};

// The panel's value of field id of officerFields() (OfficerFieldId), and its change.
qint64 fieldValue(const OfficerValues& values, int id);
void setFieldValue(OfficerValues* values, int id, qint64 value);

// The values a load shows for these records: each number field as its panel box shows it (a value above
// the box's limit as the box's replacement, so an unchanged panel save writes the replacement).
OfficerValues officerValues(const OfficerRecords& records, int curYear, qint16 face);

// The officer panel's save rules, the step only a panel save takes: the appointment code from the years
// shown (a shown 0 stores CurYear - 99), 실행, the health code rewritten as 3 x row (a code of 1..4 becomes
// 3, 5..7 becomes 6), privilege, strategy, the four specialty bytes rewritten from the flags (the six low
// bits of byte 56 become 0), the eight tactic bytes rewritten from the levels (a nibble of a level-0 tactic
// and the high nibble of byte 67 become 0), byte 3 of the location record cleared, the sex bit, and the name
// parts by the name-part rule with the full name rebuilt when 성 or 이름 changed. Refuses, the records left
// as they were, an appointment beyond what its byte holds in curYear and a name the code page cannot hold.
bool applyPanelSaveRules(const OfficerValues& values, int curYear, OfficerRecords* records, QString* error);

// Patches the panel's values into the records (the affiliation is patched separately): every number field
// through the officer field table (refusing, with the field's text, a value outside what an edit may
// store), then applyPanelSaveRules. On a refusal the records are left as they were.
bool applyOfficerValues(const OfficerValues& values, int curYear, OfficerRecords* records, QString* error);

// The active-officer entry to write for officer n: none when n is already listed before the first empty
// entry; the first empty entry otherwise. *full is set when neither n nor an empty entry exists.
bool activeOfficerPatch(const QString& slotPath, int n, std::optional<gamefiles::recordio::Patch>* patch,
                        bool* full, QString* error);

// The patches of the three records of officer n; with read, each expects the record's bytes as read.
QList<gamefiles::recordio::Patch> officerPatches(int n, const OfficerRecords& records,
                                                 const OfficerRecords* read = nullptr);

// What the officer panel hands to a save: the officer on show, his records as they were read, the values
// on show, the affiliation boxes with the force codes they were built from, and the owner of every item
// (empty when the item table could not be read: the owners are then left alone) with the owners as read.
struct OfficerSaveRequest {
    int officer = -1;
    OfficerRecords read;
    OfficerValues values;
    AffiliationEditor affiliation;
    QList<int> forceCodes;
    std::vector<qint16> itemOwners;
    std::vector<qint16> itemOwnersRead;
};

// The patches of one officer save: the three records with the values and the affiliation patched in, the
// item owners, and the officer's active-officer entry when he serves a force (or is a wanderer of the first
// three status rows) and is not listed yet. Returns false with a Korean message, composing nothing, for a
// separator entry, a value that does not fit its field or a table that cannot be read; *activeTableFull is
// set when the officer needed an active-officer entry and the table had no room (the rest is still saved).
bool composeOfficerSave(const QString& slotPath, const OfficerSaveRequest& request, int curYear,
                        QList<gamefiles::recordio::Patch>* patches, OfficerRecords* saved,
                        bool* activeTableFull, QString* error);

// Composes and writes one officer save in one checked step; nothing is written when it returns false. The
// records and item owners must still hold what request.read and request.itemOwnersRead say: when the file
// changed since, *failure (may be null) is WriteFailure::Changed.
bool saveOfficer(const QString& slotPath, const OfficerSaveRequest& request, int curYear,
                 OfficerRecords* saved, bool* activeTableFull, QString* error,
                 gamefiles::recordio::WriteFailure* failure = nullptr);

}  // namespace officer
