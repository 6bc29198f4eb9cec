/*
 * Turns changed officers into the byte patches of one save and writes nothing itself.
 * composeOfficerChanges asks officerSaveRefusal about each change before it composes anything.
 * Then, officer by officer, it emits the record patches at the offsets computed here and finds a
 * place for a listed officer in a working copy of the active-officer table.
 */
#include "officer/officer_save.h"

#include "gamefiles/game_tables.h"
#include "gamefiles/sections.h"
#include "officer/affiliation.h"

using namespace gamefiles;

namespace officer {

QString officerSaveRefusal(int n) {
    if (n < 0 || n >= SlotLayout::OfficerCount)
        return QStringLiteral("장수 번호 %1은(는) 없는 번호입니다.\n저장하지 않았습니다.").arg(n);
    // The separators are list entries, not officers: a save would write a name and face 0 over them.
    if (n == kFirstSeparator || n == kSecondSeparator)
        return QStringLiteral("구분선(=========)은 장수가 아니므로 저장할 수 없습니다.");
    return {};
}

bool belongsInActiveTable(int affiliationKind, int statusRow) {
    return affiliationKind == AffiliationKind::Force ||
           (affiliationKind == AffiliationKind::NoForce && statusRow >= 0 && statusRow < 3);
}

// Officer 10, for example, has his record at 3616 + 88 * 10 = 4496.
qint64 officerOffset(int n) {
    return SlotLayout::OfficerOffset + SlotLayout::OfficerSize * n;
}
qint64 locationOffset(int n) {
    return SlotLayout::LocationOffset + SlotLayout::LocationSize * n;
}
qint64 nameOffset(int n) {
    return SlotLayout::NameOffset + SlotLayout::NameSize * n;
}

bool composeOfficerChanges(const QList<OfficerChange>& changes, RecordChoice choice,
                           const ActiveOfficerTable& active, ComposedSave* save, QString* error) {
    ComposedSave s;
    ActiveOfficerTable table = active;
    // A pass of its own before any patch: since *save is assigned only at the end, a refused
    // officer leaves the caller's save as it was.
    for (const OfficerChange& c : changes) {
        const QString refused = officerSaveRefusal(c.officer);
        if (!refused.isEmpty()) {
            if (error) *error = refused;
            return false;
        }
    }
    for (const OfficerChange& c : changes) {
        const int n = c.officer;
        const auto add = [&](qint64 offset, const QByteArray& bytes, const QByteArray& read) {
            if (choice == RecordChoice::AllThree || bytes != read) s.patches.append({offset, bytes, read});
        };
        add(officerOffset(n), c.records.officer.bytes, c.read.officer.bytes);
        add(locationOffset(n), c.records.location.bytes, c.read.location.bytes);
        add(nameOffset(n), c.records.name.bytes, c.read.name.bytes);
        if (!c.listed) continue;
        const int entry = table.placeOf(n);
        // No room is not a failure: the officer's record patches above stay in the save and only
        // the flag tells of it.
        if (entry < 0) {
            s.activeTableFull = true;
            continue;
        }
        if (table.entries[size_t(entry)] == n) continue;
        recordio::Patch patch = ActiveOfficerTable::entryPatch(entry, qint16(n));
        patch.expected = ActiveOfficerTable::entryPatch(entry, table.entries[size_t(entry)]).bytes;
        s.patches.append(patch);
        s.activeEntries.append({entry, n});
        // The working copy must take the entry, so that the next listed officer of this save sees
        // the place as taken.
        table.entries[size_t(entry)] = qint16(n);
    }
    *save = s;
    return true;
}

}  // namespace officer
