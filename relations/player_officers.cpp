/*
 * Translates between the player references of a save and an editable list of officers. A load
 * resolves each reference through the active-officer table and packs the officers found; set and
 * remove edit that packed list in memory; playerOfficerPatches turns it into writes of flags and
 * references. The list must stay without gaps, because officerCount stops at the first NoOfficer
 * and the row rules build on that count. The same active-officer table has to serve both
 * directions, since a reference is a position in it.
 */
#include "relations/player_officers.h"

#include <QtEndian>

#include "gamefiles/bits.h"

using namespace gamefiles;

namespace relations {

// 860 is entry 0 and 1683 is entry 823. The empty mark 1720 gives 860, which the range check turns
// away without a case of its own.
int refOfficer(qint16 ref, const ActiveOfficerTable& table) {
    const int entry = ref - ActiveRefBase;
    if (entry < 0 || entry >= ActiveOfficerLayout::Count) return -1;
    const qint16 officer = table.entries[entry];
    return isOfficerNumber(officer) ? officer : -1;
}

qint16 refOfOfficer(int officer, const ActiveOfficerTable& table) {
    const int entry = table.entryOf(officer);
    return entry < 0 ? NoOfficer : qint16(ActiveRefBase + entry);
}

// With only slots 0 and 3 used, the officers take places 0 and 1 of the list, while choices keeps
// slots 0 and 3, where their other player data lies.
void PlayerOfficers::load(const std::array<qint16, kMaxPlayers>& refs, const ActiveOfficerTable& table) {
    PlayerOfficerList.fill(NoOfficer);
    choices.clear();
    int n = 0;
    for (int slot = 0; slot < kMaxPlayers; ++slot) {
        const int officer = refOfficer(refs[slot], table);
        if (officer < 0) continue;
        PlayerOfficerList[n++] = qint16(officer);
        choices.append({qint16(officer), slot});
    }
}

int PlayerOfficers::officerCount() const {
    int n = 0;
    while (n < kMaxPlayers && PlayerOfficerList[n] != NoOfficer) ++n;
    return n;
}

// No officers give 1 row, seven give 8, and eight also give 8 because the add row is gone.
int PlayerOfficers::rowCount() const {
    const int n = officerCount();
    return n < kMaxPlayers ? n + 1 : n;
}

bool PlayerOfficers::isAddRow(int row) const {
    return row == officerCount() && row < kMaxPlayers;
}

int PlayerOfficers::officerAtRow(int row) const {
    return row >= 0 && row < officerCount() ? PlayerOfficerList[row] : -1;
}

bool PlayerOfficers::isPlayer(int officer) const {
    // The unused places hold NoOfficer, so without this test nobody would count as a player.
    if (officer == NoOfficer) return false;
    for (qint16 listed : PlayerOfficerList) {
        if (listed == officer) return true;
    }
    return false;
}

// The duplicate test comes before the row test, so an officer already listed gives Unchanged even
// when sel is outside the list. The add row holds NoOfficer, which cannot equal a valid officer
// number.
PlayerOfficers::SetResult PlayerOfficers::set(int sel, int officer) {
    if (!isOfficerNumber(officer)) return SetResult::Unchanged;
    const int count = rowCount();
    for (int i = 0; i < count; ++i) {
        if (PlayerOfficerList[i] == officer) return SetResult::Unchanged;
    }
    if (sel < 0 || sel >= count) return SetResult::NoRoom;
    // With three officers there are 4 rows: choosing row 3 moves its NoOfficer to place 4 and puts
    // the officer in place 3.
    if (sel == count - 1 && count < kMaxPlayers) {
        // "장수 추가" of a list with at most six officers: the new officer goes before it.
        PlayerOfficerList[sel + 1] = PlayerOfficerList[sel];
        PlayerOfficerList[sel] = qint16(officer);
    } else {
        // An officer row, or row 7 (the eighth officer, replacing "장수 추가" when seven are listed).
        PlayerOfficerList[sel] = qint16(officer);
    }
    return SetResult::Set;
}

bool PlayerOfficers::canRemove(int sel) const {
    // Three rows mean at least two officers, so the last remaining player cannot be removed.
    return rowCount() >= 3 && sel >= 0 && sel < officerCount();
}

bool PlayerOfficers::remove(int sel) {
    if (!canRemove(sel)) return false;
    // The last step copies place 8 into place 7. The list is longer than eight for this: place 8
    // holds NoOfficer and so ends the list after a removal from a full one.
    for (int i = sel; i < kMaxPlayers; ++i) PlayerOfficerList[i] = PlayerOfficerList[i + 1];
    return true;
}

std::array<qint16, kMaxPlayers> PlayerOfficers::references(const ActiveOfficerTable& table) const {
    std::array<qint16, kMaxPlayers> refs;
    for (int k = 0; k < kMaxPlayers; ++k) {
        // An officer whom the active table does not hold is also written as NoOfficer, through
        // refOfOfficer.
        refs[k] = PlayerOfficerList[k] == NoOfficer ? NoOfficer : refOfOfficer(PlayerOfficerList[k], table);
    }
    return refs;
}

bool readPlayerRefs(const recordio::Source& slotFile, std::array<qint16, kMaxPlayers>* refs, QString* error) {
    QList<QByteArray> records;
    if (!recordio::readRecords(slotFile, PlayerSlotLayout::Base, PlayerSlotLayout::Stride,
                               PlayerSlotLayout::Count, &records, error))
        return false;
    for (int k = 0; k < kMaxPlayers; ++k)
        (*refs)[k] = qFromLittleEndian<qint16>(records[k].constData() + PlayerSlotLayout::Ref);
    return true;
}

// Reads the officer records afresh so that their other bytes go back as they are in the file now.
// The caller's patches are replaced only on success.
bool playerOfficerPatches(const QString& slotPath, const PlayerOfficers& players,
                          const ActiveOfficerTable& table, QList<recordio::Patch>* patches, QString* error) {
    QByteArray officers;
    if (!recordio::readRecord(slotPath, PlayerFlagLayout::Base, PlayerFlagLayout::Size * kOfficerCount,
                              &officers, error))
        return false;
    for (int n = 0; n < kOfficerCount; ++n) {
        // The index is the officer number: officer 2 has his flag byte at 88 * 2 + 50 = 226 in the
        // bytes read.
        char& flags = officers[PlayerFlagLayout::Size * n + PlayerFlagLayout::Flags];
        flags =
            char(setBits(quint8(flags), PlayerFlagLayout::PlayerOfficerFlag, 1, players.isPlayer(n) ? 1 : 0));
    }
    // All 824 records first (only bit 0 of byte 50 can differ from the file), then the eight references.
    QList<recordio::Patch> result{{PlayerFlagLayout::Base, officers}};
    const auto refs = players.references(table);
    for (int k = 0; k < kMaxPlayers; ++k) {
        QByteArray bytes(PlayerSlotLayout::RefSize, '\0');
        qToLittleEndian<qint16>(refs[k], bytes.data());
        result.append({PlayerSlotLayout::refOffset(k), bytes});
    }
    *patches = std::move(result);
    return true;
}

}  // namespace relations
