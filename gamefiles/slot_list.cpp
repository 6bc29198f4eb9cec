/*
 * Reads the header and officer names of save slot files and turns them into what a slot list
 * shows, rereading a file only when needed. A refresh finds the slot's file, compares its stamp
 * and the name column's version with those of the last reading, and either returns the kept entry
 * or reads the bytes, fills the name column and builds a new entry. Failures also become entries,
 * with a message and the path that was tried. The folder listing used to find differently cased
 * file names is cached by a stamp of its own.
 */
#include "gamefiles/slot_list.h"

#include <QDir>
#include <QLocale>
#include <QtEndian>

#include "gamefiles/name_tables.h"
#include "gamefiles/record_io.h"
#include "gamefiles/sections.h"

namespace gamefiles {

SlotHeader SlotHeader::decode(const QByteArray& bytes) {
    using namespace SlotHeaderLayout;
    SlotHeader h;
    // The cast keeps bytes of 128 and more positive: 200 gives the year 300, where a signed char
    // would give 44.
    const auto byte = [&](int i) { return static_cast<quint8>(bytes.at(i)); };
    h.currentYear = byte(CurrentYear) + YearBase;
    h.startYear = byte(StartYear) + YearBase;
    // Only the upper four bits hold the month: 0x70 and 0x7c both give 7.
    h.month = byte(Month) >> 4;
    h.playerOfficer = qFromLittleEndian<qint16>(bytes.constData() + PlayerOfficer);
    h.hard = byte(Flags) & HardBit;
    h.fictional = byte(Flags) & FictionalBit;
    return h;
}

SlotSummary summarize(const SlotHeader& header, const QDateTime& fileTime) {
    SlotSummary s;
    // The narrowing loses nothing for a decoded header, whose years run from 100 to 355.
    s.startYear = qint16(header.startYear);
    s.playerOfficer = header.playerOfficer;
    s.fileTime = fileTime;
    s.levelText = header.hard ? QStringLiteral("상급") : QStringLiteral("초급");
    s.modeText = header.fictional ? QStringLiteral("가상") : QStringLiteral("사실");
    return s;
}

QString slotToolTip(const SlotSummary& s) {
    const QString year =
        s.startYear >= 0 ? QStringLiteral(" %1").arg(s.startYear) : QString::number(s.startYear);
    return year + QStringLiteral("년개시 ") + s.levelText + QLatin1Char(' ') + s.modeText + QLatin1Char(' ') +
           QLocale::system().toString(s.fileTime, QLocale::ShortFormat) + QLatin1Char(' ');
}

const SlotListEntry& SlotListCache::refresh(const QString& gameFolder, int slot, NameTables& names) {
    Q_ASSERT(slot >= 1 && slot <= gamefolder::kSlotCount);
    Kept& kept = m_kept[slot];
    if (kept.folder != gameFolder || kept.exactPath.isEmpty()) {
        // Another folder drops everything kept for the slot, ready included, so an entry of the
        // old folder cannot pass as unchanged.
        kept = Kept();
        kept.folder = gameFolder;
        kept.exactPath = QDir(gameFolder).filePath(gamefolder::slotFileName(slot));
    }
    SlotListEntry& entry = kept.entry;
    const auto fail = [&](SlotListEntry::State state, const QString& path,
                          const QString& error) -> const SlotListEntry& {
        // With ready cleared, the next refresh cannot take the shortcut and looks at the file
        // again. The name column is not touched here.
        kept.ready = false;
        kept.header.clear();
        kept.nameRecords.clear();
        entry = SlotListEntry();
        entry.state = state;
        entry.path = path;
        entry.error = error;
        return entry;
    };

    // The clock is read before any stamp: a write after this moment gets a later change time than a stamp
    // that is not recent by it.
    const qint64 now = FileStamp::nowNs();
    QString path = kept.exactPath;
    FileStamp stamp = stampOf(path);
    if (stamp.isFile) {
        path = gamefolder::onDiskPath(path);
    } else {
        const QString other = otherCasePath(gameFolder, slot, now);
        if (!other.isEmpty()) {
            path = other;
            stamp = stampOf(path);
        }
    }
    if (!stamp.isFile) return fail(SlotListEntry::State::Missing, path, recordio::missingFileMessage(path));

    const bool unchanged = kept.ready && entry.path == path && kept.stamp == stamp &&
                           kept.columnVersion == names.columnVersion(slot);
    // A kept header means the file was recent when last read, so an equal stamp proves nothing yet
    // and the bytes are read again to compare. An empty one means the stamp alone is enough.
    if (unchanged && kept.header.isEmpty()) return entry;

    QByteArray header, nameRecords;
    QString error;
    if (!readSlotListing(path, stamp.size, &header, &nameRecords, &error))
        return fail(SlotListEntry::State::Damaged, path, error);

    // When the stamp matches and the bytes are equal too, the name column is not filled again and
    // the entry stays as it is.
    if (!unchanged || header != kept.header || nameRecords != kept.nameRecords) {
        names.fillSlotColumn(slot, nameRecords);
        entry = SlotListEntry();
        entry.state = SlotListEntry::State::Ready;
        entry.path = path;
        entry.header = SlotHeader::decode(header);
        entry.summary = summarize(entry.header, stamp.modified());
        entry.toolTip = slotToolTip(entry.summary);
        // Taken after the column is filled, so that this filling is not mistaken for a change by
        // someone else at the next refresh.
        kept.columnVersion = names.columnVersion(slot);
    }
    kept.ready = true;
    kept.stamp = stamp;
    // A file that changed moments ago may change again without a new stamp: its bytes are kept to compare.
    const bool recent = stamp.isRecent(now);
    // Once a refresh finds the file no longer recent, the bytes are let go and later refreshes
    // trust the stamp.
    kept.header = recent ? header : QByteArray();
    kept.nameRecords = recent ? nameRecords : QByteArray();
    return entry;
}

// The caller supplies size, which is not measured here. The layout needs 183730 + 16 x 190 =
// 186770 bytes, so a file of 186769 is refused. On failure header and nameRecords keep their old
// values.
bool readSlotListing(const recordio::Source& slotFile, qint64 size, QByteArray* header,
                     QByteArray* nameRecords, QString* error) {
    // A slot file shorter than its last section counts as damaged: the editor would otherwise read or write
    // past its end later.
    if (size < SlotLayout::MinimumSize) {
        if (error) *error = recordio::shortFileMessage(slotFile.path());
        return false;
    }
    QList<QByteArray> read;
    if (!recordio::readRanges(slotFile,
                              {{SlotLayout::HeaderOffset, SlotLayout::HeaderSize},
                               {SlotLayout::NameOffset, SlotLayout::NameSize * SlotLayout::OfficerCount}},
                              &read, error))
        return false;
    *header = read[0];
    *nameRecords = read[1];
    return true;
}

QString SlotListCache::otherCasePath(const QString& gameFolder, int slot, qint64 now) {
    // The folder is listed again only when its entries may have changed since the last listing.
    const FileStamp folderStamp = stampOf(gameFolder);
    if (m_listing.folder == gameFolder && m_listing.stamp == folderStamp && folderStamp.isFolder)
        return m_listing.paths[slot];
    // Starts without folder and stamp, which are set below only when the listing may be reused.
    m_listing = Listing();
    QStringList names;
    for (int n = 1; n <= gamefolder::kSlotCount; ++n) names.append(gamefolder::slotFileName(n));
    const QStringList paths = gamefolder::filePaths(gameFolder, names);
    // Slots count from 1 but the returned list from 0; element 0 of m_listing.paths stays unused.
    for (int n = 1; n <= gamefolder::kSlotCount; ++n) m_listing.paths[n] = paths[n - 1];
    // A folder changed moments ago may change again without a new stamp: it is listed again next time.
    if (folderStamp.isFolder && !folderStamp.isRecent(now)) {
        m_listing.folder = gameFolder;
        m_listing.stamp = folderStamp;
    }
    return m_listing.paths[slot];
}

const SlotListEntry& SlotListCache::entry(int slot) const {
    Q_ASSERT(slot >= 1 && slot <= gamefolder::kSlotCount);
    return m_kept[slot].entry;
}

void SlotListCache::forget(int slot) {
    Q_ASSERT(slot >= 1 && slot <= gamefolder::kSlotCount);
    // The entry itself stays, so entry() still returns it until the next refresh, which then also
    // fills the name column anew.
    m_kept[slot].ready = false;
}

}  // namespace gamefiles
