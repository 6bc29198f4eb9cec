/*
 * Holds the relationship table in memory and packs and unpacks its entries. A caller reads copy 0,
 * changes the entries here and passes patches() to whatever writes the file, so nothing is on disk
 * until then. Two kinds of number run through the code: an entry index is a place in the table, a
 * line is a place in listedEntries(). Searches return entry indexes, while remove() takes lines.
 */
#include "relations/relationships.h"

#include <QSet>
#include <QtEndian>

using namespace gamefiles;

namespace relations {

using namespace RelationshipLayout;

namespace {
constexpr int kOfficerBits = 10, kOfficerMask = (1 << kOfficerBits) - 1;
// set(2, 5, 7) over a byte 0 of 0 gives 0x80000000 + 0x700000 + 0x1400 + 0x200 = 0x80701600,
// stored as the bytes 00 16 70 80.
constexpr int kShiftA = 10, kShiftB = 20, kShiftKind = 30, kShiftKindCopy = 8;

quint32 word(const RelationshipEntry& e) {
    return qFromLittleEndian<quint32>(e.bytes.data());
}
}  // namespace

// An empty entry still decodes, as kind 0 with both officers 1023, so test this before using the
// other getters.
bool RelationshipEntry::isEmpty() const {
    return bytes[Low] == EmptyLow && bytes[Middle] == EmptyMiddle && bytes[High] == EmptyHigh;
}

int RelationshipEntry::officerA() const {
    return int(word(*this) >> kShiftA) & kOfficerMask;
}
int RelationshipEntry::officerB() const {
    return int(word(*this) >> kShiftB) & kOfficerMask;
}
int RelationshipEntry::kind() const {
    return int(word(*this) >> kShiftKind) & 3;
}

void RelationshipEntry::set(int kind, int a, int b) {
    // The masks keep a number that is too large out of the neighbouring fields: officer 1024 would
    // be stored as 0, and -1 as 1023.
    const quint32 v = (word(*this) & 0xFF) | quint32(kind & 3) << kShiftKindCopy |
                      quint32(a & kOfficerMask) << kShiftA | quint32(b & kOfficerMask) << kShiftB |
                      quint32(kind & 3) << kShiftKind;
    qToLittleEndian<quint32>(v, bytes.data());
}

void RelationshipEntry::clear() {
    bytes[Low] = EmptyLow;
    bytes[Middle] = EmptyMiddle;
    bytes[High] = EmptyHigh;
}

const QStringList& relationKindRows() {
    static const QStringList rows{QStringLiteral("의형제"), QStringLiteral("원  수"),
                                  QStringLiteral("맞  수"), QStringLiteral("결  혼"),
                                  QStringLiteral("없  음")};
    return rows;
}

QString relationKindLabel(int kind) {
    static const QStringList labels{QStringLiteral("의형▣"), QStringLiteral("원수▣"), QStringLiteral("맞수▣"),
                                    QStringLiteral("결혼▣")};
    // value() gives an empty string for a kind outside 0 ... 3.
    return labels.value(kind);
}

RelationshipTable RelationshipTable::fromBytes(QByteArrayView copy) {
    RelationshipTable table;
    // Only whole entries are taken. Those beyond the end of a short copy stay all zero, which
    // isEmpty() does not count as empty.
    for (int j = 0; j < Count && EntrySize * (j + 1) <= copy.size(); ++j) {
        for (int b = 0; b < EntrySize; ++b) table.entries[j].bytes[b] = quint8(copy[EntrySize * j + b]);
    }
    return table;
}

bool RelationshipTable::read(const recordio::Source& slotFile, QString* error) {
    QByteArray copy;
    // The table is replaced only after a successful read; a failure leaves it as it was.
    if (!recordio::readRecord(slotFile, copyOffset(0), CopySize, &copy, error)) return false;
    *this = fromBytes(copy);
    return true;
}

QByteArray RelationshipTable::bytes() const {
    QByteArray copy;
    copy.reserve(CopySize);
    for (const RelationshipEntry& e : entries)
        copy.append(reinterpret_cast<const char*>(e.bytes.data()), EntrySize);
    return copy;
}

QList<int> RelationshipTable::listedEntries() const {
    QList<int> listed;
    for (int j = 0; j < Count; ++j) {
        if (!entries[j].isEmpty()) listed.append(j);
    }
    return listed;
}

int RelationshipTable::firstEmpty() const {
    for (int j = 0; j < Count; ++j) {
        if (entries[j].isEmpty()) return j;
    }
    return -1;
}

int RelationshipTable::entryOf(int kind, int a, int b) const {
    for (int j = 0; j < Count; ++j) {
        const RelationshipEntry& e = entries[j];
        if (!e.isEmpty() && e.kind() == kind && e.officerA() == a && e.officerB() == b) return j;
    }
    return -1;
}

int RelationshipTable::entryHolding(int kind, int a, int b) const {
    const int forward = entryOf(kind, a, b);
    if (kind == int(RelationKind::Rivals)) {
        // A rivalry is one entry per direction: it is held when both are there.
        const int backward = entryOf(kind, b, a);
        // With A-B in entry 6 and B-A in entry 2 this gives 2, the line that comes first in the
        // list.
        return forward >= 0 && backward >= 0 ? qMin(forward, backward) : -1;
    }
    return forward >= 0 ? forward : entryOf(kind, b, a);
}

RelationshipTable::AddResult RelationshipTable::add(int kindRow, int a, int b) {
    // Tested before the kind, so a full table answers Full even for the row "없  음".
    if (lineCount() >= MaxListedBeforeAdd) return AddResult::Full;
    if (kindRow < 0 || kindRow >= kRelationKindCount) return AddResult::Nothing;
    if (entryHolding(kindRow, a, b) >= 0) return AddResult::Exists;
    // With fewer than 250 relationships at least five entries are empty, so both places exist. Of a rivalry
    // whose one direction is left (the other line was deleted) only the missing direction is added.
    const bool rivals = kindRow == int(RelationKind::Rivals);
    if (!rivals || entryOf(kindRow, a, b) < 0) entries[firstEmpty()].set(kindRow, a, b);
    // Searched again after the first direction is stored: firstEmpty() then finds the next place,
    // and a rivalry of an officer with himself is stored once.
    if (rivals && entryOf(kindRow, b, a) < 0) entries[firstEmpty()].set(kindRow, b, a);
    return AddResult::Added;
}

void RelationshipTable::remove(const QList<int>& lines) {
    const QList<int> listed = listedEntries();
    // As a set, repeated lines count once and lines outside the list have no effect.
    const QSet<int> removed(lines.begin(), lines.end());
    // The freed places become copies of the last entry, which the game leaves empty; should it hold a
    // relationship, the copies are made empty (its byte 0 stays).
    RelationshipEntry filler = entries[Count - 1];
    filler.clear();
    int w = 0;
    for (int line = 0; line < listed.size(); ++line) {
        if (!removed.contains(line)) entries[w++] = entries[listed[line]];
    }
    for (int j = w; j < Count; ++j) entries[j] = filler;
}

QList<recordio::Patch> RelationshipTable::patches() const {
    const QByteArray copy = bytes();
    QList<recordio::Patch> result;
    for (int c = 0; c < Copies; ++c) result.append({copyOffset(c), copy});
    return result;
}

}  // namespace relations
