#pragma once
// A small synthetic game folder for widget tests: every file at the length of its last section, names in
// the name fields and a slot header per save slot; everything else a filler byte, so that a test can see
// that a save leaves it alone.

#include <QByteArray>
#include <QList>
#include <QString>

namespace testutil {

struct MiniSlot {
    int slot = 1;              // 1..9
    quint8 year = 90;          // header byte 0 (year - 100)
    quint8 startYear = 84;     // header byte 1
    quint8 flags = 0;          // header byte 5
    qint16 playerOfficer = 0;  // header bytes 6..7
    quint8 monthByte = 0x10;   // header byte 15
};

// Officer n of the scenario is named "조" "조" "맹덕"-style from a short syllable list; in a slot, officers
// 0..99 and 760..769 are named (other numbers empty); custom officers 660..665 are named.
bool writeMiniFolder(const QString& dir, const QList<MiniSlot>& slotList);

// The display name the mini folder gives officer n in a slot (empty when unnamed).
QString miniSlotOfficerName(int n);

}  // namespace testutil
