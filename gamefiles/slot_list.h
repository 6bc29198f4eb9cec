#pragma once
// The header of a save slot and the summary the slot list shows for it.
//
// Slot header: 16 bytes at offset 1876 of svd_0N.sav, read only.
//   0 current year - 100 | 1 starting year - 100 | 2..4 not used
//   5 bits: 0x20 difficulty (set 상급, clear 초급), 0x08 scenario kind (set 가상, clear 사실)
//   6..7 player's officer number, signed 16-bit | 8..14 not used | 15 bits 4-7 current month

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace SlotHeaderLayout {
constexpr int CurrentYear = 0, StartYear = 1, Flags = 5, PlayerOfficer = 6, Month = 15;
constexpr quint8 HardBit = 0x20, FictionalBit = 0x08;
constexpr int YearBase = 100;
}  // namespace SlotHeaderLayout

struct SlotHeader {
    int currentYear = 0;  // byte 0 + 100
    int startYear = 0;    // byte 1 + 100
    int month = 0;        // high nibble of byte 15
    qint16 playerOfficer = 0;
    bool hard = false;
    bool fictional = false;

    static SlotHeader decode(const QByteArray& bytes);  // bytes: the 16 header bytes
};

struct SlotSummary {
    qint16 startYear = 0;
    qint16 playerOfficer = 0;
    QDateTime fileTime;
    QString levelText;  // "상급" / "초급"
    QString modeText;   // "가상" / "사실"
};

SlotSummary summarize(const SlotHeader& header, const QDateTime& fileTime);

// " 190년개시 상급 가상 <file date> ": starts with a space (the number's sign place) and ends with one.
QString slotToolTip(const SlotSummary& summary);

// Reads the header of a slot file. A slot file shorter than its last section counts as damaged: the
// editor would otherwise read or write past its end later.
bool readSlotHeader(const QString& path, SlotHeader* header, QString* error);
