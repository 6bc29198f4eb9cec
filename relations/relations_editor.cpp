/*
 * Holds one save slot's player list, intimacy block and relationship table in memory, lets callers
 * edit them there and turns the changed ones into patches for a single write. The loads fill the
 * members and keep the bytes as read beside them; the edits touch members alone and raise a change
 * flag through note(). savePatches() composes the flagged sections and attaches the bytes as read
 * as what the file must still hold, and write() moves those copies forward once the file has been
 * written. The sections are tied together by the chosen player: loading the player list chooses
 * its first player, and that reads an intimacy block over the values in memory.
 */
#include "relations/relations_editor.h"

#include <QtEndian>

#include "gamefiles/name_tables.h"
#include "gamefiles/written_bytes.h"

using namespace gamefiles;

namespace relations {

namespace {
const QString kSelectAll = QStringLiteral("전체선택");
const QString kDeselectAll = QStringLiteral("전체해제");
}  // namespace

// Builds everything in a local editor and moves it over this one as the last step, so an early
// return changes nothing here. The change flags and the select-all state get their starting values
// from the fresh object.
bool RelationsEditor::open(const QString& slotPath, const NameTables* names, int column, QString* error) {
    RelationsEditor fresh;
    fresh.m_slotPath = slotPath;
    fresh.m_names = relations::SlotOfficerNames(names, column);
    // Comes before the rows and the player load, because both look officers up in m_active.
    if (!fresh.m_active.read(slotPath, error)) return false;
    fresh.m_activeRows.reserve(fresh.m_active.rowCount());
    for (int row = 0; row < fresh.m_active.rowCount(); ++row)
        fresh.m_activeRows.append(fresh.m_names.name(fresh.m_active.officerAtRow(row)));
    // Both lists grow in step, so a combo row indexes either one. Unnamed officers are skipped, so
    // a row is not an officer number: if only officer 0 had no name, row 0 would stand for officer
    // 1.
    for (int n = 0; n < kOfficerCount; ++n) {
        const QString name = fresh.m_names.name(n);
        if (name.isEmpty()) continue;
        fresh.m_relationOfficers.append(n);
        fresh.m_relationOfficerRows.append(name);
    }
    // The player load chooses the first player, which loads the intimacy shown on opening.
    if (!fresh.서브_세이브장수_플레이어장수_할당_루틴(error) ||
        !fresh.서브_세이브장수_장수관계_할당_루틴(error))
        return false;
    // With no named officer in the slot, both remembered officers stay -1.
    fresh.chooseRelationOfficers(0, 0);
    *this = std::move(fresh);
    return true;
}

int RelationsEditor::relationOfficerAtRow(int row) const {
    return m_relationOfficers.value(row, -1);
}

// ---- Player officers ------------------------------------------------------------------------------------

bool RelationsEditor::서브_세이브장수_플레이어장수_할당_루틴(QString* error) {
    // Read into a local array first, so a failed read leaves m_refsRead and m_players as they
    // were.
    std::array<qint16, kMaxPlayers> refs;
    if (!relations::readPlayerRefs(m_slotPath, &refs, error)) return false;
    m_refsRead = refs;
    m_players.load(refs, m_active);
    // Has to follow the load directly: m_chosenPlayer is a row of m_players.choices and would
    // otherwise point into the list just replaced. PlayerOfficersChanged is left to the callers.
    return choosePlayer(m_players.choices.isEmpty() ? -1 : 0, error);
}

RelationsSection markedSection(RelationsAction action) {
    switch (action) {
        case RelationsAction::AddRelationship:
        case RelationsAction::DeleteRelationships:
            return RelationsSection::Relationships;
        case RelationsAction::ChangeIntimacy:
            return RelationsSection::Intimacy;
        case RelationsAction::SetPlayerOfficer:
        case RelationsAction::DeletePlayerOfficer:
            return RelationsSection::PlayerOfficers;
        case RelationsAction::ChooseOfficers:
        case RelationsAction::ChoosePlayer:
        case RelationsAction::SelectRows:
            return RelationsSection::None;
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new action is not sorted into a section.
    return RelationsSection::None;
}

// Only raises flags. They are lowered by the restores, the intimacy load, a successful save and
// discardChanges().
void RelationsEditor::note(RelationsAction action) {
    switch (markedSection(action)) {
        case RelationsSection::Relationships:
            RelationshipsChanged = true;
            break;
        case RelationsSection::Intimacy:
            IntimacyChanged = true;
            break;
        case RelationsSection::PlayerOfficers:
            PlayerOfficersChanged = true;
            break;
        case RelationsSection::None:
            break;
    }
}

QStringList RelationsEditor::playerRows() const {
    QStringList rows;
    for (int row = 0; row < m_players.rowCount(); ++row)
        rows.append(m_players.isAddRow(row) ? kAddOfficerRow : m_names.name(m_players.officerAtRow(row)));
    return rows;
}

QStringList RelationsEditor::playerChoiceRows() const {
    QStringList rows;
    for (const PlayerChoice& choice : m_players.choices) rows.append(m_names.name(choice.officer));
    return rows;
}

RelationsEditor::SetOutcome RelationsEditor::setPlayerOfficer(int playerRow, int activeRow) {
    SetOutcome outcome;
    outcome.result = m_players.set(playerRow, m_active.officerAtRow(activeRow));
    // Leaves before selectRow is set, so it stays -1 and the panel neither refills its lists nor
    // moves the selection.
    if (outcome.result == PlayerOfficers::SetResult::Unchanged) return outcome;
    if (outcome.result == PlayerOfficers::SetResult::Set) note(RelationsAction::SetPlayerOfficer);
    // Any other result selects the last row. With three officers there are four rows, so row 3,
    // the add row, is selected; with eight officers it is row 7, the last officer.
    outcome.selectRow = m_players.rowCount() - 1;
    return outcome;
}

bool RelationsEditor::deletePlayerOfficer(int playerRow) {
    if (!m_players.remove(playerRow)) return false;
    note(RelationsAction::DeletePlayerOfficer);
    return true;
}

bool RelationsEditor::restorePlayerOfficers(QString* error) {
    if (!서브_세이브장수_플레이어장수_할당_루틴(error)) return false;
    // Lowered only after a successful load, so edits stay marked as pending when the file can't be
    // read.
    PlayerOfficersChanged = false;
    return true;
}

// ---- Intimacy -----------------------------------------------------------------------------------------

bool RelationsEditor::choosePlayer(int choiceRow, QString* error) {
    // A row outside the choices becomes -1 here, which is why intimacySlot() can index the choices
    // after testing only for a negative number.
    m_chosenPlayer = choiceRow >= 0 && choiceRow < m_players.choices.size() ? choiceRow : -1;
    return 서브_세이브장수_장수친밀_할당_루틴(error);
}

int RelationsEditor::intimacySlot() const {
    // The row of the choice and the player slot are different numbers: a choice in row 1 that
    // carries slot 3 means the block of slot 3.
    return m_chosenPlayer < 0 ? -1 : m_players.choices[m_chosenPlayer].slot;
}

bool RelationsEditor::서브_세이브장수_장수친밀_할당_루틴(QString* error) {
    const int slot = intimacySlot();
    // No chosen player counts as success, and the values, the copy as read and the flag are left
    // alone.
    if (slot < 0) return true;
    IntimacyBlock block;
    if (!relations::readIntimacyBlock(m_slotPath, slot, &block, error)) return false;
    block.unpackInto(&IntimacyValues);
    m_intimacyRead = block.bytes;
    // The values are the file's again: whatever was pending for the block is gone.
    IntimacyChanged = false;
    return true;
}

int RelationsEditor::intimacyValue(int activeRow) const {
    // IntimacyValues is indexed by table entry, not by list row, so the row is translated first.
    const int entry = m_active.entryAtRow(activeRow);
    return entry < 0 ? -1 : IntimacyValues[entry];
}

QString RelationsEditor::intimacyLine(int activeRow) const {
    return relations::intimacyLine(intimacyValue(activeRow), m_activeRows.value(activeRow));
}

QStringList RelationsEditor::intimacyLines() const {
    QStringList lines;
    if (m_chosenPlayer < 0) return lines;
    lines.reserve(m_activeRows.size());
    for (int row = 0; row < m_activeRows.size(); ++row) lines.append(intimacyLine(row));
    return lines;
}

bool RelationsEditor::changeIntimacy(const QList<int>& activeRows, int value) {
    // Tested before the loop, so a refused value changes none of the rows.
    if (m_chosenPlayer < 0 || !relations::isIntimacyChangeValue(value)) return false;
    for (int row : activeRows) {
        const int entry = m_active.entryAtRow(row);
        if (entry >= 0) IntimacyValues[entry] = qint16(value);
    }
    note(RelationsAction::ChangeIntimacy);
    return true;
}

bool RelationsEditor::restoreIntimacy(QString* error) {
    if (!서브_세이브장수_장수친밀_할당_루틴(error)) return false;
    // Needed although the load lowers the flag too, because the load returns early when no player
    // is chosen.
    IntimacyChanged = false;
    return true;
}

QString RelationsEditor::selectAllCaption() const {
    // The caption names what the next press does, not the present state.
    return m_allSelected ? kDeselectAll : kSelectAll;
}

bool RelationsEditor::toggleSelectAll() {
    // Tracks presses of the button only; rows selected by hand don't alter it. After opening, the
    // first call returns true and the second false.
    m_allSelected = !m_allSelected;
    return m_allSelected;
}

// ---- Relationships ------------------------------------------------------------------------------------

bool RelationsEditor::서브_세이브장수_장수관계_할당_루틴(QString* error) {
    // Unlike the intimacy load, this one leaves its change flag alone; restoreRelationships()
    // lowers it.
    if (!m_relations.read(m_slotPath, error)) return false;
    m_relationsRead = m_relations.bytes();  // the entries keep every byte: this is the copy as read
    return true;
}

QList<recordio::Patch> RelationsEditor::relationshipPatches() const {
    QList<recordio::Patch> patches = m_relations.patches();
    // Only the first patch gets the table as read, since m_relationsRead is compared with the
    // first copy alone. An empty copy means nothing was read, so no expectation is set.
    if (!patches.isEmpty() && !m_relationsRead.isEmpty()) patches.first().expected = m_relationsRead;
    return patches;
}

bool RelationsEditor::intimacyPatch(int slot, recordio::Patch* patch, QString* error) const {
    IntimacyBlock block;
    if (!block.packFrom(IntimacyValues)) {
        // Only the change buttons set values, so this never happens; refuse rather than write a wrong block.
        if (error) *error = QStringLiteral("친밀도 값이 0에서 31 사이가 아니어서 저장할 수 없습니다.");
        return false;
    }
    *patch = recordio::Patch(IntimacyLayout::offset(slot), block.bytes);
    if (!m_intimacyRead.isEmpty()) patch->expected = m_intimacyRead;
    return true;
}

bool RelationsEditor::playerPatches(QList<recordio::Patch>* patches, QString* error) const {
    if (!relations::playerOfficerPatches(m_slotPath, m_players, m_active, patches, error)) return false;
    // The flags are composed from the officer records as they are now; the references replace what was read.
    for (recordio::Patch& p : *patches) {
        // Patches are matched by offset: one that hits no reference offset, such as a flag patch,
        // keeps what playerOfficerPatches() gave it. The expected bytes are little-endian, so a
        // reference of 258 is expected as 02 01.
        for (int k = 0; k < kMaxPlayers; ++k) {
            if (p.offset != PlayerSlotLayout::refOffset(k)) continue;
            QByteArray read(PlayerSlotLayout::RefSize, '\0');
            qToLittleEndian<qint16>(m_refsRead[k], read.data());
            p.expected = read;
        }
    }
    return true;
}

QString RelationsEditor::relationshipLine(const RelationshipEntry& e) const {
    return relations::relationKindLabel(e.kind()) + m_names.shortName(e.officerB()) + QStringLiteral("--") +
           m_names.shortName(e.officerA());
}

QStringList RelationsEditor::relationshipLines() const {
    QStringList lines;
    // The lines follow the order of listedEntries(); existingRelationshipRow() relies on that
    // order to name a line.
    for (int j : m_relations.listedEntries()) lines.append(relationshipLine(m_relations.entries[j]));
    return lines;
}

int RelationsEditor::existingRelationshipRow(int kindRow) const {
    const int j = m_relations.entryHolding(kindRow, RelationOfficerA, RelationOfficerB);
    return j < 0 ? -1 : int(m_relations.listedEntries().indexOf(j));
}

QString RelationsEditor::existingRelationshipMessage(int kindRow) const {
    const int j = m_relations.entryHolding(kindRow, RelationOfficerA, RelationOfficerB);
    if (j < 0) return QString();
    return QStringLiteral("이미 있는 관계입니다.\n%1").arg(relationshipLine(m_relations.entries[j]));
}

void RelationsEditor::chooseRelationOfficers(int rowA, int rowB) {
    if (relationOfficerAtRow(rowA) >= 0) RelationOfficerA = relationOfficerAtRow(rowA);
    if (relationOfficerAtRow(rowB) >= 0) RelationOfficerB = relationOfficerAtRow(rowB);
}

RelationshipTable::AddResult RelationsEditor::addRelationship(int kindRow) {
    RelationshipTable::AddResult result = RelationshipTable::AddResult::Nothing;
    // Tested before the table is searched, so a full list answers Full even for a relationship it
    // already holds.
    if (m_relations.lineCount() >= RelationshipLayout::MaxListedBeforeAdd)
        return RelationshipTable::AddResult::Full;
    if (isOfficerNumber(RelationOfficerA) && isOfficerNumber(RelationOfficerB))
        result = m_relations.add(kindRow, RelationOfficerA, RelationOfficerB);
    // Only a relationship put into the table marks it: "없  음" and a refused one leave nothing to save.
    if (result == RelationshipTable::AddResult::Added) note(RelationsAction::AddRelationship);
    return result;
}

// The lines are rows of relationshipLines() as last shown. Pass them together in one call, since a
// removal can shift the rows below it.
void RelationsEditor::deleteRelationships(const QList<int>& lines) {
    m_relations.remove(lines);
    note(RelationsAction::DeleteRelationships);
}

bool RelationsEditor::restoreRelationships(QString* error) {
    if (!서브_세이브장수_장수관계_할당_루틴(error)) return false;
    RelationshipsChanged = false;
    return true;
}

// ---- Saving and closing ---------------------------------------------------------------------------------

bool RelationsEditor::write(const QList<recordio::Patch>& patches, QString* error,
                            recordio::WriteFailure* failure) {
    // On failure the copies as read stay untouched, so a later attempt still expects the earlier
    // bytes.
    if (!recordio::writeRecords(m_slotPath, patches, error, failure)) return false;
    // What this editor wrote is what the file holds now: the next save of every section expects it.
    recordio::followWritten(RelationshipLayout::copyOffset(0), &m_relationsRead, patches);
    // Uses the slot of the player chosen now, so write() must run before a reload chooses another
    // player.
    if (const int slot = intimacySlot(); slot >= 0)
        recordio::followWritten(IntimacyLayout::offset(slot), &m_intimacyRead, patches);
    // followWritten() works on bytes, so each reference is turned into bytes, updated from the
    // patches and turned back. A reference of 5 overwritten with 9 is expected as 9 next time.
    for (int k = 0; k < kMaxPlayers; ++k) {
        QByteArray ref(PlayerSlotLayout::RefSize, '\0');
        qToLittleEndian<qint16>(m_refsRead[k], ref.data());
        recordio::followWritten(PlayerSlotLayout::refOffset(k), &ref, patches);
        m_refsRead[k] = qFromLittleEndian<qint16>(ref.constData());
    }
    return true;
}

bool RelationsEditor::savePatches(bool withPlayers, QList<recordio::Patch>* patches, QString* error) const {
    QList<recordio::Patch> result;
    // Either flag brings in both sections; without a chosen player the table goes alone.
    if (RelationshipsChanged || IntimacyChanged) {
        result = relationshipPatches();
        const int slot = intimacySlot();
        if (slot >= 0) {
            recordio::Patch block;
            if (!intimacyPatch(slot, &block, error)) return false;
            result.append(block);
        }
    }
    if (withPlayers && PlayerOfficersChanged) {
        QList<recordio::Patch> players;
        if (!playerPatches(&players, error)) return false;
        result += players;
    }
    *patches = std::move(result);
    return true;
}

bool RelationsEditor::writeAndReload(bool withPlayers, const QList<recordio::Patch>& more, QString* error,
                                     recordio::WriteFailure* failure) {
    // Set in advance because composing the patches can fail before writeRecords() is reached to
    // report anything.
    if (failure) *failure = recordio::WriteFailure::Failed;
    QList<recordio::Patch> patches;
    if (!savePatches(withPlayers, &patches, error)) return false;
    patches += more;
    if (patches.isEmpty()) {
        if (failure) *failure = recordio::WriteFailure::None;
        return true;
    }
    if (!write(patches, error, failure)) return false;
    // Both answers are taken before the flags are lowered, since they decide what is read again.
    // The flags fall only after the write succeeded.
    const bool intimacy = RelationshipsChanged || IntimacyChanged;
    const bool players = withPlayers && PlayerOfficersChanged;
    RelationshipsChanged = IntimacyChanged = false;
    if (players) {
        PlayerOfficersChanged = false;
        // The list as written, with its first player chosen and his block read.
        return 서브_세이브장수_플레이어장수_할당_루틴(error);
    }
    // The player branch above has already read the intimacy through choosePlayer(). Here a save of
    // relationships alone still reads the block again, while one that wrote only `more` reads
    // nothing.
    return !intimacy || 서브_세이브장수_장수친밀_할당_루틴(error);
}

bool RelationsEditor::savePendingIntimacy(QString* error, recordio::WriteFailure* failure) {
    // Leaves the player list out, so its edits stay unwritten and marked as pending.
    return writeAndReload(false, {}, error, failure);
}

bool RelationsEditor::save(QString* error, const QList<recordio::Patch>& more,
                           recordio::WriteFailure* failure) {
    return writeAndReload(true, more, error, failure);
}

// Lowers the flags only; the edited values stay in memory until the next load replaces them, so
// reopen() calls open() right after it.
void RelationsEditor::discardChanges() {
    RelationshipsChanged = false;
    IntimacyChanged = false;
    PlayerOfficersChanged = false;
}

}  // namespace relations
