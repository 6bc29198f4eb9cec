/*
 * Turns an officer's three records into panel values, and panel values back into records and one
 * list of patches for the slot file. A load reads the records and maps them with officerValues. A
 * save stores the number fields, applies the panel rules, encodes the affiliation, adds item
 * owners and the active-officer entry, and then writes the list in one call. The apply functions
 * work on copies, so a refusal leaves the caller's records as they were.
 */
#include "officer/officer_io.h"

#include <QtEndian>

#include "gamefiles/active_officers.h"
#include "gamefiles/field_checks.h"
#include "gamefiles/journal.h"
#include "gamefiles/name_fields.h"
#include "gamefiles/sections.h"
#include "officer/item_owners.h"
#include "officer/officer_fields.h"
#include "officer/officer_save.h"

using namespace gamefiles;

namespace officer {

bool readOfficerRecords(const recordio::Source& slotFile, int n, OfficerRecords* records, QString* error) {
    // A number out of range returns false with *error untouched, so a caller that shows the
    // message must not count on one here.
    if (n < 0 || n >= SlotLayout::OfficerCount) return false;
    // One opening of the slot file for the three records: switching officers reads them every time.
    QList<QByteArray> runs;
    if (!recordio::readRanges(slotFile,
                              {{officerOffset(n), SlotLayout::OfficerSize},
                               {locationOffset(n), SlotLayout::LocationSize},
                               {nameOffset(n), SlotLayout::NameSize}},
                              &runs, error))
        return false;
    // The runs stand in the order in which the ranges were asked for. They are copied only after
    // the whole read succeeded, so a failed read leaves *records unchanged.
    records->officer.bytes = runs[0];
    records->location.bytes = runs[1];
    records->name.bytes = runs[2];
    return true;
}

// The face is the caller's and is not taken from the name record, so it may differ from the one
// stored there.
OfficerValues officerValues(const OfficerRecords& records, int curYear, qint16 face) {
    using namespace OfficerLayout;
    const OfficerRecord& o = records.officer;
    // Each number field as its box shows it: above the box's limit, the box's replacement.
    const auto shown = [&](int id) { return int(officerField(id).boxed(officerField(id).get(records))); };
    OfficerValues v;
    for (int i = 0; i < AbilityCount; ++i) {
        v.abilities[i] = shown(OfficerFieldId::Ability1 + i);
        v.experience[i] = shown(OfficerFieldId::Experience1 + i);
    }
    v.loyalty = shown(OfficerFieldId::Loyalty);
    v.actionPoints = shown(OfficerFieldId::ActionPoints);
    v.stipend = shown(OfficerFieldId::Stipend);
    v.appointment = appointmentShown(o.byte(Appointment), curYear);
    v.merit = shown(OfficerFieldId::Merit);
    v.fame = shown(OfficerFieldId::Fame);
    // The replacement is not the limit here: a stored 12000 shows as 9999, while exactly 10000
    // stays 10000.
    v.money = shown(OfficerFieldId::Money);
    v.birthYear = shown(OfficerFieldId::BirthYear);
    v.sexRow = records.name.sex();
    v.healthRow = healthRow(o.healthCode());
    v.privilegeRow = o.privilege();
    v.strategyRow = o.strategy();
    v.실행 = o.실행();
    // The records count name parts, tactics and specialties from 1, the arrays of OfficerValues
    // from 0.
    for (int p = 0; p < 3; ++p) v.nameParts[p] = records.name.namePart(p + 1);
    for (int k = 1; k <= TacticCount; ++k) v.tactics[k - 1] = o.tacticLevel(k);
    for (int b = 1; b <= SpecialtyCount; ++b) v.specialties[b - 1] = o.specialty(b);
    v.face = face;
    return v;
}

namespace {
// The member of OfficerValues that holds field id of officerFields().
int* valueOf(OfficerValues* v, int id) {
    using namespace OfficerFieldId;
    // Ids in a block become array indexes by subtracting its first id: with Ability1 = 1 and
    // Experience1 = 5, id 6 gives experience[1].
    if (id >= Ability1 && id < Experience1) return &v->abilities[id - Ability1];
    if (id >= Experience1 && id < Loyalty) return &v->experience[id - Experience1];
    switch (id) {
        case Loyalty:
            return &v->loyalty;
        case ActionPoints:
            return &v->actionPoints;
        case Stipend:
            return &v->stipend;
        case Merit:
            return &v->merit;
        case Fame:
            return &v->fame;
        case Money:
            return &v->money;
        case BirthYear:
            return &v->birthYear;
    }
    // Face ends here, because its member is a qint16 and cannot be handed out as an int*. Both
    // callers deal with Face first and dereference the result unchecked, so a new field id needs
    // its own case above.
    return nullptr;
}
}  // namespace

qint64 fieldValue(const OfficerValues& values, int id) {
    if (id == OfficerFieldId::Face) return values.face;
    // valueOf takes a pointer to non-const so that setFieldValue can share it; here the value is
    // only read through it.
    return *valueOf(const_cast<OfficerValues*>(&values), id);
}

void setFieldValue(OfficerValues* values, int id, qint64 value) {
    if (id == OfficerFieldId::Face)
        values->face = qint16(value);
    else
        *valueOf(values, id) = int(value);
}

bool applyPanelSaveRules(const OfficerValues& v, int curYear, OfficerRecords* records, QString* error) {
    using namespace OfficerLayout;
    // The code depends on the current year, so a number of years that fits in one year may not fit
    // the byte in another. It is tested before a record is touched.
    const int appointment = appointmentCode(v.appointment, curYear);
    if (appointment < 0 || appointment > 255) {
        if (error)
            *error =
                QStringLiteral("현재 연도(%1년)에서는 임관 값을 저장할 수 없습니다.\n저장하지 않았습니다.")
                    .arg(curYear);
        return false;
    }
    // The names, stored last, can still be refused after the other fields were set, so the changes
    // go to a copy.
    OfficerRecords r = *records;
    OfficerRecord& o = r.officer;
    o.setByte(Appointment, appointment);
    o.set실행(v.실행);
    o.setHealthCode(healthCodeOfRow(v.healthRow));
    o.setPrivilege(v.privilegeRow);
    o.setStrategy(v.strategyRow);
    o.setSpecialties(v.specialties);
    o.setTacticLevels(v.tactics);
    r.location.clearLastByte();
    r.name.setSex(v.sexRow);
    // A name left as loaded keeps its bytes, also bytes the code page cannot decode.
    if (!namefields::storeNames(&r.name.bytes, OfficerNameLayout::Parts, OfficerNameLayout::FullName,
                                v.nameParts, error))
        return false;
    *records = r;
    return true;
}

bool applyOfficerValues(const OfficerValues& v, int curYear, OfficerRecords* records, QString* error) {
    OfficerRecords r = *records;
    // The loop starts at Face, so the face on show reaches the name record here together with the
    // numbers. The first refused field ends it, and what was stored before is dropped with the
    // copy.
    for (int f = 0; f < OfficerFieldId::Count; ++f)
        if (!storeField(officerField(f), fieldValue(v, f), &r, error)) return false;
    if (!applyPanelSaveRules(v, curYear, &r, error)) return false;
    *records = r;
    return true;
}

bool activeOfficerPatch(const QString& slotPath, int n, std::optional<recordio::Patch>* patch, bool* full,
                        QString* error) {
    patch->reset();
    *full = false;
    ActiveOfficerTable table;
    if (!table.read(slotPath, error)) return false;
    // The place is either the entry that already holds n or a free one, and negative when there is
    // neither. An entry that holds n leaves *patch empty. A full table also returns true, so the
    // caller must look at *full.
    const int entry = table.placeOf(n);
    if (entry < 0)
        *full = true;
    else if (table.entries[entry] != n)
        *patch = ActiveOfficerTable::entryPatch(entry, qint16(n));
    return true;
}

QList<recordio::Patch> officerPatches(int n, const OfficerRecords& records, const OfficerRecords* read) {
    QList<recordio::Patch> patches{{officerOffset(n), records.officer.bytes},
                                   {locationOffset(n), records.location.bytes},
                                   {nameOffset(n), records.name.bytes}};
    if (read) {
        // These indexes rely on the order of the list above: officer, location, name. Without
        // read, no expected bytes are set.
        patches[0].expected = read->officer.bytes;
        patches[1].expected = read->location.bytes;
        patches[2].expected = read->name.bytes;
    }
    return patches;
}

bool composeOfficerSave(const QString& slotPath, const OfficerSaveRequest& request, int curYear,
                        QList<recordio::Patch>* patches, OfficerRecords* saved, bool* activeTableFull,
                        QString* error) {
    const int n = request.officer;
    *activeTableFull = false;
    const QString refused = officerSaveRefusal(n);
    if (!refused.isEmpty()) {
        if (error) *error = refused;
        return false;
    }
    OfficerChange change;
    change.officer = n;
    change.read = request.read;
    // The edits start from the bytes as read, so bits that no field or rule covers keep their
    // values. change.read stays unedited as the state the file must still hold.
    change.records = request.read;
    if (!applyOfficerValues(request.values, curYear, &change.records, error)) return false;
    // A force row has a meaning only with the list of codes its box was built from, so that list
    // travels in the request.
    request.affiliation.encode(request.forceCodes, &change.records.officer, &change.records.location);
    const AffiliationEditor& a = request.affiliation;
    change.listed = belongsInActiveTable(a.kind(), a.statusRow());

    ActiveOfficerTable active;
    // The table is read only for an officer who must be listed; for others, an unreadable table
    // does not stop the save here.
    if (change.listed && !active.read(slotPath, error)) return false;
    ComposedSave save;
    if (!composeOfficerChanges({change}, RecordChoice::AllThree, active, &save, error)) return false;
    QList<recordio::Patch> result = save.patches;
    // The item owners go between the records and the active-officer entry, as the panel's save writes them.
    if (request.itemOwners.size() == size_t(SlotLayout::ItemCount)) {
        // When there is an active-officer entry it is the last patch, and the owners go in before
        // it: with three records and one entry, the size is 4 and the owners start at index 3.
        // Without an entry they are appended. Adding i keeps them in item order.
        const qsizetype at = save.activeEntries.isEmpty() ? result.size() : result.size() - 1;
        const QList<recordio::Patch> owners = itemOwnerPatches(request.itemOwners, request.itemOwnersRead);
        for (qsizetype i = 0; i < owners.size(); ++i) result.insert(at + i, owners[i]);
    }
    *activeTableFull = save.activeTableFull;
    *patches = result;
    if (saved) *saved = change.records;
    return true;
}

bool saveOfficer(const QString& slotPath, const OfficerSaveRequest& request, int curYear,
                 OfficerRecords* saved, bool* activeTableFull, QString* error,
                 recordio::WriteFailure* failure) {
    // Set first, so that a return before the write reports Failed and is not taken for a changed
    // file.
    if (failure) *failure = recordio::WriteFailure::Failed;
    // The officer was read from this file: one that vanished or shrank since gets its own message, not that
    // of the active-officer table read below.
    if (!recordio::stillThere(slotPath, SlotLayout::MinimumSize, error)) return false;
    QList<recordio::Patch> patches;
    OfficerRecords records;
    if (!composeOfficerSave(slotPath, request, curYear, &patches, &records, activeTableFull, error))
        return false;
    const journal::SaveLabel label(QStringLiteral("장수 %1").arg(request.officer));
    // *saved is filled only after the write succeeded, but *activeTableFull was already set while
    // composing, so it says something about the file only when true is returned.
    if (!recordio::writeRecords(slotPath, patches, error, failure)) return false;
    if (saved) *saved = records;
    return true;
}

}  // namespace officer
