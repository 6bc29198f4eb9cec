#pragma once
// The one save composer of officers, used by the officer panel and by every batch, import and `set` of the
// officer table: the offsets of the three records, the bytes each write expects the file to hold still, the
// active-officer rule and the refusals of a save. The panel's own save rules are one named step on top of it
// (applyPanelSaveRules): a batch, an import or `set` change only the bytes of the fields they change.
//
// Active-officer table: 824 signed 16-bit entries at 1896 + 2 i; an entry holds an officer number or 1720
// (NoOfficer) for an empty place.

#include <QList>
#include <QString>

#include "gamefiles/active_officers.h"
#include "gamefiles/record_io.h"
#include "officer/officer_fields.h"
#include "officer/officer_record.h"

namespace officer {

// Why officer n cannot be saved at all (a number that is no officer, a separator entry); empty when he can.
QString officerSaveRefusal(int n);

// The active-officer rule of every officer save: one who serves a force, or a wanderer of the first three
// status rows ("두령", "동지", "재야"), is listed in the active-officer table.
bool belongsInActiveTable(int affiliationKind, int statusRow);

// Offsets of officer n's three records in a save slot.
qint64 officerOffset(int n);
qint64 locationOffset(int n);
qint64 nameOffset(int n);

// One officer's part of a save.
struct OfficerChange {
    int officer = -1;
    OfficerRecords read;     // as read: every record written expects the file to hold these bytes still
    OfficerRecords records;  // as they will be written
    bool listed = false;     // belongsInActiveTable for the affiliation he is saved with
};

// Which records of a change are written: the panel writes the officer's three records whole (its save rules
// rewrite bytes of each); a batch writes only the records whose bytes it changed.
enum class RecordChoice { AllThree, Changed };

struct ComposedSave {
    QList<gamefiles::recordio::Patch> patches;
    QList<std::pair<int, int>> activeEntries;  // (entry, officer) filled in the active-officer table
    bool activeTableFull =
        false;  // an officer was to be listed and the table had no room (the rest is saved)
};

// The patches of a save of the changed officers, in order: each officer's records as `choice` says, each
// expecting its bytes as read, then his active-officer entry when he is listed and not found in `active`
// (the table as read; each entry written expects its value there). Refuses, composing nothing, an officer
// that officerSaveRefusal refuses.
bool composeOfficerChanges(const QList<OfficerChange>& changes, RecordChoice choice,
                           const gamefiles::ActiveOfficerTable& active, ComposedSave* save, QString* error);

// Stores the value of a field of the officer table into the records, or refuses it with the field's refusal
// text (records untouched) when it lies outside the range an edit may store.
inline bool storeField(const OfficerField& field, qint64 value, OfficerRecords* records, QString* error) {
    return field.store(records, value, error);
}

}  // namespace officer
