#pragma once
// Where an officer stands: his force, the city he is in, his status and his rank. They are spread over
// byte 0 and bits of bytes 50 and 51 of the officer record and over the location record, and depend on
// each other: the status rows offered depend on whether the officer serves a force, and only officers of
// a force other than its ruler hold a rank.
//
// Force entry of a save slot: 8 bytes at 137334 + 8 f (f = 0..67); byte 3 is the force code. The officer
// editor lists the distinct codes of entries 0..59, code 68 (no force) excepted.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "gamefiles/record_io.h"
#include "gamefiles/sections.h"
#include "officer/officer_record.h"

namespace officer {

namespace AffiliationKind {
constexpr qint16 NoForce = 10, Force = 20, Emperor = 30;
}

constexpr int kNoRankRow = 9;  // "------"

// The rows of the status box for a kind, and of the rank box.
QStringList statusRows(int kind);
const QStringList& rankRows();

// Force codes of the force box: distinct codes of the first 60 entries in order of first appearance,
// without 68. The box shows each as " <code>" and a last row "없음".
QList<int> forceCodesOfEntries(const QList<QByteArray>& entries);
// Reads the force entries of a slot file (서브_세이브장수_세력미리일기_루틴's file part).
bool readForceCodes(const gamefiles::recordio::Source& slotFile, QList<int>* codes, QString* error);
QString forceRowText(int code);
// The row of the force box for a force code picked on the map: the row of the code, the last row "없음"
// for 68 (a neutral city); none for a code the box does not list or a damaged entry (-1).
std::optional<int> forceRowOfCode(const QList<int>& forceCodes, int code);
// The row of the location box for city c (1..50).
constexpr int placeRowOfCity(int city) {
    return city - 1;
}

// The rows the four boxes last took over, and the kind (10 no force, 20 a listed force, 30 emperor).
// A row of -1 means the box shows no row: an emperor's force, a location of 50 or more, a rank of 10..15
// or a status pair the decode does not map; such a field is written back as it was read.
struct OfficerAffiliation {
    qint16 ForceRow = -1;
    qint16 PlaceRow = -1;
    qint16 StatusRow = -1;
    qint16 RankRow = kNoRankRow;
    qint16 AffiliationKind = officer::AffiliationKind::Emperor;
};

// Decodes the affiliation of a loaded officer (force, status, rank and location).
OfficerAffiliation decodeAffiliation(const QList<int>& forceCodes, const OfficerRecord& officer,
                                     const OfficerLocationRecord& location);

// The four boxes while the player edits them, and the rules that keep them consistent (ChoiseSosok).
// pick* is a choice by the player; rows selected by the rules run the same handlers, so one choice may
// cascade (a force brings the status rules, a status the rank rules).
class AffiliationEditor {
public:
    // Box setup after a load: the kind's status list, the remembered rows selected, the rank box enabled
    // unless it shows "------".
    void load(const OfficerAffiliation& decoded, int forceRowCount);

    void pickForce(int row);
    void pickPlace(int row);
    void pickStatus(int row);
    void pickRank(int row);

    // What the boxes show.
    int forceRow() const { return m_force; }
    int placeRow() const { return m_place; }
    int statusRow() const { return m_status; }
    int rankRow() const { return m_rank; }
    bool rankEnabled() const { return m_rankEnabled; }
    const QStringList& statusList() const { return m_statusList; }
    const OfficerAffiliation& remembered() const { return m_remembered; }
    int kind() const { return m_remembered.AffiliationKind; }
    bool forceIsNone() const { return m_force == m_forceRows - 1; }

    // True once a choice differed from the remembered row (the panel's unsaved-change flag).
    bool changed() const { return m_changed; }
    void clearChanged() { m_changed = false; }

    // Writes byte 0, the status bits and the rank bits into the record and the location into its record.
    // An unselected box (-1) leaves its field as read; rank "------" leaves the rank bits.
    void encode(const QList<int>& forceCodes, OfficerRecord* officer, OfficerLocationRecord* location) const;

    void ChoiseSosok(int ClickButtonNo);

private:
    void handle(int box);
    void selectStatus(int row);
    void selectRank(int row);
    void fillStatus(int kind);

    OfficerAffiliation m_remembered;
    int m_forceRows = 1;
    int m_force = -1, m_place = -1, m_status = -1, m_rank = kNoRankRow;
    bool m_rankEnabled = false;
    QStringList m_statusList;
    bool m_changed = false;
};

}  // namespace officer
