/*
 * Turns an officer's stored force code, status pair, rank bits and place into box rows, keeps
 * those rows consistent while they are edited, and turns them back. decodeAffiliation yields the
 * rows, load puts them into the boxes, each pick runs through handle and ChoiseSosok, and encode
 * writes the result. A force row is an index into the force code list, so decoding, editing and
 * encoding must use the same list. load must come before the first pick, because the rules compare
 * with the remembered rows it sets.
 */
#include "officer/affiliation.h"

#include "gamefiles/record_io.h"
#include "gamefiles/sections.h"

using namespace gamefiles;

namespace officer {

// The row order is tied to the record: decodeAffiliation and encode compute row numbers from the
// status class and sub-code, so moving a row would change what is saved.
QStringList statusRows(int kind) {
    switch (kind) {
        case officer::AffiliationKind::Force:
            return {QStringLiteral("군주"), QStringLiteral("군단장"), QStringLiteral("태수"),
                    QStringLiteral("군사"), QStringLiteral("일반")};
        case officer::AffiliationKind::NoForce:
            return {QStringLiteral("두령"),   QStringLiteral("동지"),   QStringLiteral("재야"),
                    QStringLiteral("미발견"), QStringLiteral("미등장"), QStringLiteral("사망"),
                    QStringLiteral("N.P.C")};
        default:
            return {QStringLiteral("황제")};
    }
}

// The row number is the value encode stores as rank bits, except for the last row, which is not
// written.
const QStringList& rankRows() {
    static const QStringList rows{QStringLiteral("구품관"), QStringLiteral("팔품관"),
                                  QStringLiteral("칠품관"), QStringLiteral("육품관"),
                                  QStringLiteral("오품관"), QStringLiteral("사품관"),
                                  QStringLiteral("삼품관"), QStringLiteral("이품관"),
                                  QStringLiteral("일품관"), QStringLiteral("------")};
    return rows;
}

// Codes 5, 68, 5, 9 give the two rows 5 and 9. Fewer entries than the limit are accepted.
QList<int> forceCodesOfEntries(const QList<QByteArray>& entries) {
    QList<int> codes;
    for (int f = 0; f < qMin<int>(entries.size(), ForceEntryLayout::OfficerEditorEntries); ++f) {
        const int code = quint8(entries[f].at(ForceEntryLayout::Code));
        if (code != OfficerLayout::NoForce && !codes.contains(code)) codes.append(code);
    }
    return codes;
}

// When the read fails, *codes keeps its former content.
bool readForceCodes(const recordio::Source& slotFile, QList<int>* codes, QString* error) {
    QList<QByteArray> entries;
    if (!recordio::readRecords(slotFile, SlotLayout::ForceOffset, SlotLayout::ForceSize,
                               ForceEntryLayout::OfficerEditorEntries, &entries, error))
        return false;
    *codes = forceCodesOfEntries(entries);
    return true;
}

QString forceRowText(int code) {
    return QStringLiteral(" %1").arg(code);
}

OfficerAffiliation decodeAffiliation(const QList<int>& forceCodes, const OfficerRecord& officer,
                                     const OfficerLocationRecord& location) {
    OfficerAffiliation a;
    // The starting kind, kept when the code is neither listed nor 68; the force row then stays -1.
    a.AffiliationKind = officer::AffiliationKind::Emperor;
    const int code = officer.byte(OfficerLayout::ForceCode);
    const int row = forceCodes.indexOf(code);
    if (row >= 0) {
        a.ForceRow = qint16(row);
        a.AffiliationKind = officer::AffiliationKind::Force;
    }
    if (code == OfficerLayout::NoForce) {
        a.ForceRow = qint16(forceCodes.size());  // "없음"
        a.AffiliationKind = officer::AffiliationKind::NoForce;
    }

    const int v = officer.statusClass();
    const int s = officer.statusSubCode();
    // A reference, so the status branches below can still turn the kind into Emperor after the
    // force code has set it.
    qint16& kind = a.AffiliationKind;
    if (v == 0) {
        a.StatusRow = qint16(s);
    } else if (v == 1 && kind == officer::AffiliationKind::Force) {
        a.StatusRow = 4;
    } else if (v == 1 && kind == officer::AffiliationKind::NoForce) {
        // Sub-codes 1..3 give rows 0..2; sub-code 0 gives -1, which selects no row.
        a.StatusRow = qint16(s - 1);
    } else if (v == 2 && kind == officer::AffiliationKind::NoForce) {
        // Class 2 continues the same list: sub-codes 0..3 give rows 3..6.
        a.StatusRow = qint16(s + 3);
    } else {  // v = 1 or 2 with an emperor, v = 2 in a force, v = 3
        a.StatusRow = 0;
        kind = officer::AffiliationKind::Emperor;
    }
    if (kind == officer::AffiliationKind::Emperor) a.StatusRow = 0;

    a.RankRow = qint16(officer.rankBits());
    if ((kind == officer::AffiliationKind::Force && a.StatusRow == 0) ||
        kind == officer::AffiliationKind::NoForce || kind == officer::AffiliationKind::Emperor)
        a.RankRow = kNoRankRow;
    a.PlaceRow = qint16(location.place());
    return a;
}

// Leaves no row selected, so the caller has to select one afterwards.
void AffiliationEditor::fillStatus(int kind) {
    m_statusList = statusRows(kind);
    m_status = -1;
}

void AffiliationEditor::load(const OfficerAffiliation& decoded, int forceRowCount) {
    m_remembered = decoded;
    m_forceRows = forceRowCount;
    fillStatus(decoded.AffiliationKind);
    // The emperor rule in ChoiseSosok selects row 0 again, and handle ends that recursion only
    // because the remembered row is 0 too.
    if (decoded.AffiliationKind == officer::AffiliationKind::Emperor) m_remembered.StatusRow = 0;
    m_force = decoded.AffiliationKind == officer::AffiliationKind::Emperor ? -1 : decoded.ForceRow;
    // For a place outside the list only the box row becomes -1; m_remembered keeps the decoded
    // number.
    m_place = decoded.PlaceRow >= 0 && decoded.PlaceRow < kCityCount ? decoded.PlaceRow : -1;
    m_status = m_remembered.StatusRow >= 0 && m_remembered.StatusRow < m_statusList.size()
                   ? m_remembered.StatusRow
                   : -1;
    m_rank = decoded.RankRow <= kNoRankRow ? decoded.RankRow : -1;
    m_rankEnabled = decoded.RankRow != kNoRankRow;
    m_changed = false;
}

// A box's handler: a row that differs from the remembered one is a change and runs the rules.
void AffiliationEditor::handle(int box) {
    int current = 0, remembered = 0;
    switch (box) {
        case 1:
            current = m_force;
            remembered = m_remembered.ForceRow;
            break;
        case 2:
            current = m_place;
            remembered = m_remembered.PlaceRow;
            break;
        case 3:
            current = m_status;
            remembered = m_remembered.StatusRow;
            break;
        default:
            current = m_rank;
            remembered = m_remembered.RankRow;
            break;
    }
    // This stop ends the cascades: a row selected by a rule runs further rules only while it
    // differs from the remembered one.
    if (current == remembered) return;
    m_changed = true;
    ChoiseSosok(box);
}

void AffiliationEditor::selectStatus(int row) {
    m_status = row;
    handle(3);
}

void AffiliationEditor::selectRank(int row) {
    m_rank = row;
    handle(4);
}

void AffiliationEditor::pickForce(int row) {
    m_force = row;
    handle(1);
}

void AffiliationEditor::pickPlace(int row) {
    m_place = row;
    handle(2);
}

void AffiliationEditor::pickStatus(int row) {
    selectStatus(row);
}
void AffiliationEditor::pickRank(int row) {
    selectRank(row);
}

// Box numbers are 1 force, 2 place, 3 status, 4 rank. Each case remembers its own row only after
// its rules have run.
void AffiliationEditor::ChoiseSosok(int ClickButtonNo) {
    qint16& kind = m_remembered.AffiliationKind;
    switch (ClickButtonNo) {
        case 1:
            if (kind == officer::AffiliationKind::Emperor) {
                fillStatus(officer::AffiliationKind::Emperor);
                selectStatus(0);
            } else if (!forceIsNone()) {
                fillStatus(officer::AffiliationKind::Force);
                // The kind must change before selectStatus, because the nested status rules choose
                // the rank by kind.
                kind = officer::AffiliationKind::Force;
                selectStatus(4);
            } else {
                fillStatus(officer::AffiliationKind::NoForce);
                kind = officer::AffiliationKind::NoForce;
                selectStatus(2);
            }
            m_remembered.ForceRow = qint16(m_force);
            [[fallthrough]];
        // The force case continues here because its selectStatus may have stopped early: an
        // officer on remembered row 4 who changes force gets row 4 again, which starts no nested
        // run.
        case 3:
            m_rankEnabled = true;
            if (kind == officer::AffiliationKind::Force && m_status == 0) {
                selectRank(kNoRankRow);
                m_rankEnabled = false;
            }
            if (kind == officer::AffiliationKind::NoForce) {
                selectRank(kNoRankRow);
                m_rankEnabled = false;
            }
            // Someone who was ruler or without a force still shows "------" here, so he starts at
            // the first rank row.
            if (kind == officer::AffiliationKind::Force && m_status > 0 && m_rank == kNoRankRow) {
                selectRank(0);
                m_rankEnabled = true;
            }
            if (kind == officer::AffiliationKind::Emperor) {
                selectRank(kNoRankRow);
                m_rankEnabled = false;
                selectStatus(0);
            }
            m_remembered.StatusRow = qint16(m_status);
            break;
        case 2:
            // Moving costs a force officer his post: rows 1..3 become 4, while the ruler on row 0
            // keeps his status.
            if (kind == officer::AffiliationKind::Force && m_status > 0) selectStatus(4);
            m_remembered.PlaceRow = qint16(m_place);
            break;
        case 4:
            m_remembered.RankRow = qint16(m_rank);
            break;
        default:
            break;
    }
}

void AffiliationEditor::encode(const QList<int>& forceCodes, OfficerRecord* officer,
                               OfficerLocationRecord* location) const {
    if (forceIsNone())
        officer->setByte(OfficerLayout::ForceCode, OfficerLayout::NoForce);
    else if (m_force >= 0 && m_force < forceCodes.size())
        officer->setByte(OfficerLayout::ForceCode, forceCodes[m_force]);

    if (m_rank >= 0 && m_rank < kNoRankRow) officer->setRankBits(m_rank);

    const int kind = m_remembered.AffiliationKind;
    // Force rows 0..3 become class 0 with sub-codes 0..3, and row 4 becomes class 1, sub-code 0.
    // No-force rows are shifted by one: row 2 gives class 3 / 4 + 1 = 1, sub-code 3, and row 3
    // gives class 2, sub-code 0. An emperor matches neither branch, so his status bits stay.
    if (m_status >= 0 && kind == officer::AffiliationKind::Force)
        officer->setStatus(m_status / 4, m_status % 4);
    else if (m_status >= 0 && kind == officer::AffiliationKind::NoForce)
        officer->setStatus((m_status + 1) / 4 + 1, (m_status + 1) % 4);

    if (m_place >= 0) location->setPlace(m_place);
}

std::optional<int> forceRowOfCode(const QList<int>& forceCodes, int code) {
    if (code < 0) return std::nullopt;
    // Code 68 needs its own test because forceCodesOfEntries leaves it out; with 7 codes listed it
    // gives row 7.
    if (code == OfficerLayout::NoForce) return int(forceCodes.size());  // "없음"
    const qsizetype row = forceCodes.indexOf(code);
    if (row < 0) return std::nullopt;
    return int(row);
}

}  // namespace officer
