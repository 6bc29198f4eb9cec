#pragma once
// The header of a save slot, the summary the slot list shows for it, and the list's reading of the slot
// files.
//
// Slot header: 16 bytes at offset 1876 of svd_0N.sav, read only.
//   0 current year - 100 | 1 starting year - 100 | 2..4 not used
//   5 bits: 0x20 difficulty (set 상급, clear 초급), 0x08 scenario kind (set 가상, clear 사실)
//   6..7 player's officer number, signed 16-bit | 8..14 not used | 15 bits 4-7 current month

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <array>

#include "gamefiles/file_stamp.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/record_io.h"

namespace gamefiles {

class NameTables;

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

// The two stretches the slot list shows of a slot file of size bytes: its 16-byte header and its 824 officer
// name records. A file shorter than its last section, or one that cannot be read, fails with the Korean
// message of a damaged or missing file.
bool readSlotListing(const recordio::Source& slotFile, qint64 size, QByteArray* header,
                     QByteArray* nameRecords, QString* error);

SlotSummary summarize(const SlotHeader& header, const QDateTime& fileTime);

// " 190년개시 상급 가상 <file date> ": starts with a space (the number's sign place) and ends with one.
QString slotToolTip(const SlotSummary& summary);

// What the slot list shows for one save slot.
struct SlotListEntry {
    enum class State { Missing, Damaged, Ready };
    State state = State::Missing;
    QString path;         // the slot file as found in the game folder
    SlotHeader header;    // Ready: the header as read
    SlotSummary summary;  // Ready: with the file's modification time
    QString toolTip;      // Ready: slotToolTip(summary)
    QString error;        // Missing, Damaged: why the slot cannot be opened
};

// The slot list's reading of the nine slot files. A slot file is read again (its header, and its column of
// the name tables filled anew) only when it changed since its last reading: another size, modification or
// status-change time, another file in its place, a name column changed in between, or, for a file that
// changed moments before it was read, other bytes (see FileStamp). A missing or damaged file is looked at
// again on every refresh and leaves the name column as it was.
class SlotListCache {
public:
    virtual ~SlotListCache() = default;

    // Brings slot 1..9 of gameFolder up to date and returns what the list shows for it.
    const SlotListEntry& refresh(const QString& gameFolder, int slot, NameTables& names);
    // What the last refresh of the slot returned.
    const SlotListEntry& entry(int slot) const;
    // The next refresh of the slot reads its file whatever its stamp says.
    void forget(int slot);

protected:
    // The stamp the cache goes by; tests replace it to stand for file systems with coarse clocks.
    virtual FileStamp stampOf(const QString& path) const { return FileStamp::of(path); }

private:
    QString otherCasePath(const QString& gameFolder, int slot, qint64 now);

    struct Kept {
        SlotListEntry entry;
        QString folder, exactPath;  // the game folder and the slot file's name in it, as the game writes it
        bool ready = false;         // entry is Ready and was read from the file with this stamp
        FileStamp stamp;
        quint64 columnVersion = 0;
        QByteArray header, nameRecords;  // the bytes read, while the file is recent
    };
    std::array<Kept, gamefolder::kSlotCount + 1> m_kept;

    // The slot files the folder holds under names in another letter case, as of the folder's stamp.
    struct Listing {
        QString folder;
        FileStamp stamp;
        std::array<QString, gamefolder::kSlotCount + 1> paths;
    };
    Listing m_listing;
};

}  // namespace gamefiles
