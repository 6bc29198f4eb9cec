/*
 * Lists a game's journaled saves, judges which can still be undone, undoes one, and compares game
 * files or folders. A History reads each file once and walks the complete entries from newest to
 * oldest. It judges each entry against the file's bytes and against the saves already passed, and
 * only then records that entry's own changes, so the order of the entries matters. Records are
 * decoded later, on first request, and cached. An undo builds a fresh History, takes the refusal
 * found there, and writes the old bytes back through recordio. The comparison functions use no
 * History and pass whole files to compareFiles.
 */
#include "history/save_history.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <map>

#include "gamefiles/backup.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/record_io.h"

using namespace gamefiles;

namespace history {

namespace {

// A file up to this size is read whole to list its saves; a larger one (the picture store) range by range.
constexpr qint64 kWholeFileLimit = 16 * 1024 * 1024;

// A stretch of the save's bytes that it changed: where old and new differ.
struct ChangedRun {
    qint64 offset = 0;
    QByteArray old, written;
};

// The runs a range changed; a range whose new bytes the entry does not keep is one run, compared by hash.
QList<ChangedRun> changedRuns(const journal::SavedRange& r) {
    QList<ChangedRun> runs;
    // With only a hash kept, the changed bytes inside the range can't be told from the unchanged
    // ones, so the whole range becomes the run. Its empty written part is the mark that
    // stillWritten and undoSave test for.
    if (!r.hasWritten) return {{r.offset, r.old, QByteArray()}};
    const qsizetype n = std::min(r.old.size(), r.written.size());
    // Splits the range at every byte that stayed the same. With offset 100, old 01 02 03 04 and
    // written 01 09 08 04, the result is one run at 101 with old 02 03 and written 09 08. Leaving
    // equal bytes out means a later change to them does not block the undo, and the undo does not
    // overwrite them.
    for (qsizetype i = 0; i < n;) {
        if (r.old[i] == r.written[i]) {
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < n && r.old[j] != r.written[j]) ++j;
        runs.append({r.offset + i, r.old.mid(i, j - i), r.written.mid(i, j - i)});
        i = j;
    }
    return runs;
}

QList<ChangedRun> changedRuns(const journal::SavedEntry& e) {
    QList<ChangedRun> runs;
    for (const journal::SavedRange& r : e.ranges) runs += changedRuns(r);
    return runs;
}

QString fileKey(const QString& path) {
    // Paths that differ only in letter case or in redundant separators get one key, so their saves
    // share one FileNow and one LaterWrites.
    return QDir::cleanPath(path).toLower();
}

// True when file (its bytes now) still holds what the entry wrote where it changed something.
bool stillWritten(const journal::SavedEntry& entry, const QList<ChangedRun>& runs, const FileNow& file) {
    // Offsets in the entry are only meaningful for a file of the length it had at that save, so
    // another length fails before any byte is compared.
    if (!file.present || file.size != entry.fileSize) return false;
    for (const journal::SavedRange& r : entry.ranges) {
        if (r.offset < 0 || r.offset + r.size() > file.size) return false;
        // A hash covers the whole range, so a change to any byte in it fails here, even one this
        // save left as it was.
        if (!r.hasWritten && journal::hashOf(file.bytes(r.offset, r.size())) != r.writtenHash) return false;
    }
    // Runs with an empty written part were already checked by hash in the loop above.
    for (const ChangedRun& c : runs)
        if (!c.written.isEmpty() && file.bytes(c.offset, c.written.size()) != c.written) return false;
    return true;
}

QString shortTitle(const journal::SavedEntry& e) {
    const QString file = backup::describeFile(QFileInfo(e.path).fileName());
    QString text = backup::whenText(e.time) + QStringLiteral(" · ") + file;
    if (!e.label.isEmpty()) text += QStringLiteral(" · ") + e.label;
    return text;
}

// The bytes later saves of one file changed, each stretch with the nearest of them (the oldest save newer
// than the one being judged): filled from the newest save to the oldest, so an older save overwrites.
class LaterWrites {
public:
    // The nearest later save that changed a byte of [from, to); -1 when none did.
    qsizetype nearest(qint64 from, qint64 to) const {
        // Indexes count from the newest entry, so the largest index is the oldest save, the one
        // nearest to the save being judged. With runs [10,20) of save 0 and [30,40) of save 2,
        // nearest(15, 35) finds both and returns 2.
        qsizetype best = -1;
        // The first run starting after from; the run before it starts at or before from and is the
        // only such run that can reach into the interval, as the runs are disjoint.
        auto it = m_runs.upper_bound(from);
        if (it != m_runs.begin()) {
            const auto before = std::prev(it);
            if (before->second.end > from) best = before->second.index;
        }
        for (; it != m_runs.end() && it->first < to; ++it) best = std::max(best, it->second.index);
        return best;
    }
    // Gives [from, to) to index and keeps what other runs hold outside it. With [10,50) owned by
    // 0, assign(20, 30, 1) leaves [10,20) with 0, [20,30) with 1 and [30,50) with 0.
    void assign(qint64 from, qint64 to, qsizetype index) {
        if (from >= to) return;
        auto it = m_runs.lower_bound(from);
        if (it != m_runs.begin()) {
            const auto before = std::prev(it);
            if (before->second.end > from) {
                const Owner tail = before->second;
                before->second.end = from;
                // The old run reaches past both ends, so its part after to has to be put back as a
                // run of its own.
                if (tail.end > to) m_runs.emplace(to, tail);
            }
        }
        it = m_runs.lower_bound(from);
        while (it != m_runs.end() && it->first < to) {
            // The last overlapped run sticks out past to. Its key is its start, which can't be
            // changed in place, so it is erased and inserted again from to. The owner is copied
            // first because erase destroys it.
            if (it->second.end > to) {
                const Owner tail = it->second;
                m_runs.erase(it);
                m_runs.emplace(to, tail);
                break;
            }
            it = m_runs.erase(it);
        }
        // emplace does not replace an existing key; a run that started exactly at from has been
        // erased by the loop above.
        m_runs.emplace(from, Owner{to, index});
    }

private:
    struct Owner {
        qint64 end = 0;
        qsizetype index = -1;
    };
    // Runs must stay disjoint: both methods look at only one run before from and would miss a
    // second one reaching over it.
    std::map<qint64, Owner> m_runs;  // start -> owner, disjoint
};

// Why entry (its changed runs given) cannot be undone, given the file as it is and the later saves of the
// file; empty when it can.
QString refusalOf(const journal::SavedEntry& entry, const QList<ChangedRun>& runs, const FileNow& file,
                  const LaterWrites& later, const QList<journal::SavedEntry>& entries) {
    if (!file.present) return QStringLiteral("파일이 없어 되돌릴 수 없습니다.");
    if (file.size != entry.fileSize)
        return QStringLiteral("그 뒤에 파일의 크기가 바뀌어 되돌릴 수 없습니다.");
    // The bytes decide before the later saves do. If a save wrote 99, a later one wrote 80 and
    // that later one was undone, the file holds 99 again and the first save can be undone,
    // although later saves touched the same byte.
    if (stillWritten(entry, runs, file)) return QString();
    // The oldest later save that wrote over these bytes is the one to name.
    qsizetype nearest = -1;
    for (const ChangedRun& c : runs)
        nearest = std::max(nearest, later.nearest(c.offset, c.offset + c.old.size()));
    if (nearest >= 0)
        return QStringLiteral("나중 저장(%1)이 같은 바이트를 바꿨습니다. 그 저장을 먼저 되돌리세요.")
            .arg(shortTitle(entries[nearest]));
    return QStringLiteral("그 뒤에 다른 프로그램(게임)이 이 바이트를 바꿨습니다.");
}

// Fills only what the entry itself tells; the refusal is set by the constructor of History and the
// records by row().
SaveRow listedRow(const journal::SavedEntry& e) {
    SaveRow row;
    row.id = e.id;
    row.time = e.time;
    row.path = e.path;
    row.fileName = QFileInfo(e.path).fileName();
    row.label = e.label;
    return row;
}

QList<Stretch> stretchesOf(const journal::SavedEntry& e, const FileNow& file) {
    QList<Stretch> stretches;
    stretches.reserve(e.ranges.size());
    for (const journal::SavedRange& r : e.ranges) {
        QByteArray after = r.written;
        if (!r.hasWritten) {
            // Only the hash is kept: the file's bytes are the new ones while they still match it.
            const QByteArray now = file.bytes(r.offset, r.size());
            // When the hash no longer matches, the new bytes are unknown. The old ones stand in
            // for them, so the stretch reads as unchanged instead of showing another writer's
            // values as this save's.
            after = journal::hashOf(now) == r.writtenHash ? now : r.old;
        }
        stretches.append({r.offset, r.old, after});
    }
    return stretches;
}

}  // namespace

FileNow FileNow::read(const QString& path) {
    FileNow f;
    f.path = path;
    const QFileInfo info(path);
    f.present = info.isFile();
    if (!f.present) return f;
    f.size = info.size();
    if (f.size <= kWholeFileLimit) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) f.whole = file.readAll();
        // The size follows what was really read, which keeps it equal to whole.size() for a file
        // within the limit. bytes() relies on that equality to tell a file held in memory from a
        // large one.
        f.size = f.whole.size();
    }
    return f;
}

QByteArray FileNow::bytes(qint64 offset, qint64 count) const {
    // A request that runs past the end gives an empty array, not a shortened one, so a caller
    // comparing it with expected bytes sees a mismatch.
    if (offset < 0 || count < 0 || offset + count > size) return QByteArray();
    if (size == whole.size()) return whole.mid(offset, count);
    // A large file is opened anew for each request, so these bytes are as of this call, not as of
    // read().
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(offset)) return QByteArray();
    return file.read(count);
}

History::History(const QString& gameFolder, const QString& fileName)
    : History(journal::savedEntries(gameFolder, fileName)) {}

History::History(QList<journal::SavedEntry> entries) : m_entries(std::move(entries)) {
    QHash<QString, LaterWrites> later;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const journal::SavedEntry& e = m_entries[i];
        // Entries that are not complete get no row and do not count as later writes, so row
        // numbers and entry numbers can differ; m_entryOf maps one to the other.
        if (e.state != journal::EntryState::Complete) continue;
        const QString key = fileKey(e.path);
        auto file = m_files.find(key);
        if (file == m_files.end()) file = m_files.insert(key, FileNow::read(e.path));
        const QList<ChangedRun> runs = changedRuns(e);
        LaterWrites& writes = later[key];
        SaveRow row = listedRow(e);
        // Must come before the assign below: at this point writes holds only newer saves of the
        // same file. Were this save's own runs in it, a refusal could name the save itself as the
        // later one.
        row.refusal = refusalOf(e, runs, *file, writes, m_entries);
        for (const ChangedRun& c : runs) writes.assign(c.offset, c.offset + c.old.size(), i);
        m_entryOf.append(i);
        m_rows.append(std::move(row));
    }
    m_decoded = QList<bool>(m_rows.size(), false);
    m_counts = QList<int>(m_rows.size(), -1);
}

const FileNow& History::file(qsizetype i) const {
    // The lookup needs no check for a miss, since the constructor stored a file under this key for
    // each row it added.
    return *m_files.find(fileKey(entry(i).path));
}

const SaveRow& History::row(qsizetype i) const {
    // Decodes once and keeps the result in mutable members, so this const method does write to the
    // object; calls from several threads need a lock around them. For a file over the whole-file
    // limit, whole is empty and the decoder gets only the stretches themselves.
    if (!m_decoded[i]) {
        m_rows[i].records =
            compareStretches(m_rows[i].fileName, stretchesOf(entry(i), file(i)), file(i).whole);
        m_decoded[i] = true;
    }
    return m_rows[i];
}

int History::recordCount(qsizetype i) const {
    if (m_decoded[i]) return int(m_rows[i].records.size());
    // This is an upper bound found without decoding, so the number for a row can drop once row()
    // has decoded it.
    if (m_counts[i] < 0) m_counts[i] = touchedRecordCount(m_rows[i].fileName, stretchesOf(entry(i), file(i)));
    return m_counts[i];
}

QList<SaveRow> History::rows() const {
    for (qsizetype i = 0; i < size(); ++i) row(i);
    return m_rows;
}

QString SaveRow::title() const {
    QString text = backup::whenText(time) + QStringLiteral(" · ") + backup::describeFile(fileName);
    if (!label.isEmpty()) text += QStringLiteral(" · ") + label;
    return text;
}

QString SaveRow::text() const {
    QString text = backup::whenText(time) + QStringLiteral(" · ") + backup::describeFile(fileName);
    // Leaves the label out when the single record's name already says it: label "장수 12" with
    // record "장수 12 원소 본초". The space added to the label keeps "장수 1" from matching "장수 12". A
    // record with an empty name, the bytes outside every record, keeps the label.
    if (records.size() == 1 && !records.first().name.isEmpty() &&
        (label.isEmpty() || records.first().name.startsWith(label + QLatin1Char(' ')) ||
         records.first().name == label))
        return text + QStringLiteral(" · ") + recordLine(records.first());
    if (!label.isEmpty()) text += QStringLiteral(" · ") + label;
    if (records.isEmpty()) return text + QStringLiteral(" · 바뀐 바이트 없음");
    if (records.size() == 1) return text + QStringLiteral(" · ") + recordLine(records.first());
    return text + QStringLiteral(" · 기록 %1개").arg(records.size());
}

QList<SaveRow> historyRows(const QList<journal::SavedEntry>& entries) {
    return History(entries).rows();
}

QList<SaveRow> saveHistory(const QString& gameFolder, const QString& fileName) {
    return History(gameFolder, fileName).rows();
}

QString keepingText() {
    return QStringLiteral(
               "저장 기록은 백업과 같이 게임 폴더마다 %1까지 남깁니다. 넘치면 오래된 기록부터 지우되, "
               "파일마다 "
               "첫 기록과 이번 실행의 기록은 남깁니다.")
        .arg(backup::sizeText(backup::sizeLimit()));
}

bool undoSave(const QString& gameFolder, const QString& id, QString* done, QString* error) {
    // Reads the journal and the files afresh, so the refusal is judged on the files as they are at
    // this call and not on what a window listed earlier.
    const History history(gameFolder);
    qsizetype at = -1;
    // Uses listed() because finding an id needs no decoded records.
    for (qsizetype i = 0; i < history.size() && at < 0; ++i)
        if (history.listed(i).id == id) at = i;
    // An id without a row is either an entry that never completed or one the journal does not
    // have; the lookup in the journal tells the two apart for the message.
    if (at < 0) {
        journal::SavedEntry incomplete;
        if (error)
            *error =
                journal::savedEntry(gameFolder, id, &incomplete)
                    ? QStringLiteral("되돌릴 수 없습니다: %1\n끝나지 않은 저장이라 되돌릴 것이 없습니다.")
                          .arg(shortTitle(incomplete))
                    : QStringLiteral("그런 저장 기록이 없습니다: %1").arg(id);
        return false;
    }
    const journal::SavedEntry& entry = history.entry(at);
    const FileNow& file = history.file(at);
    const QString refusal = history.listed(at).refusal;
    if (!refusal.isEmpty()) {
        if (error) *error = QStringLiteral("되돌릴 수 없습니다: %1\n%2").arg(shortTitle(entry), refusal);
        return false;
    }
    // One patch for each changed run, not for each range, so bytes the save left alone are not
    // written back and later changes to them survive. A hash-only range is the exception and goes
    // back whole.
    QList<recordio::Patch> patches;
    for (const ChangedRun& c : changedRuns(entry)) {
        // Each patch expects what the save wrote: a save of another program in between refuses the undo.
        const QByteArray expected = c.written.isEmpty() ? file.bytes(c.offset, c.old.size()) : c.written;
        patches.append(recordio::Patch(c.offset, c.old, expected));
    }
    // Undoing an undo does that save again.
    const QString kUndone = QStringLiteral("되돌리기: "), kRedone = QStringLiteral("다시 하기: ");
    // The prefix is swapped, not stacked. Undoing "장수 12" gives "되돌리기: ", the time and "장수 12";
    // undoing that gives "다시 하기: " with the same rest, and undoing once more returns to "되돌리기: ".
    const QString what = backup::whenText(entry.time) +
                         (entry.label.isEmpty() ? QString() : QStringLiteral(" ") + entry.label);
    const journal::SaveLabel label(entry.label.startsWith(kUndone) ? kRedone + entry.label.mid(kUndone.size())
                                   : entry.label.startsWith(kRedone)
                                       ? kUndone + entry.label.mid(kRedone.size())
                                       : kUndone + what);
    QString reason;
    recordio::WriteFailure failure = recordio::WriteFailure::None;
    if (!recordio::writeRecords(entry.path, patches, &reason, &failure)) {
        if (error)
            *error =
                failure == recordio::WriteFailure::Changed
                    ? QStringLiteral("되돌릴 수 없습니다: %1\n그 사이에 다른 프로그램이 파일을 바꿨습니다.")
                          .arg(shortTitle(entry))
                    : reason;
        return false;
    }
    if (done) *done = QStringLiteral("되돌렸습니다: %1").arg(shortTitle(entry));
    return true;
}

SaveRow newestSave(const QString& gameFolder) {
    const History history(gameFolder);
    return history.isEmpty() ? SaveRow() : history.row(0);
}

namespace {
// The game files of a folder that a difference compares, by their own names.
QStringList comparedNames() {
    QStringList names;
    for (int slot = 1; slot <= gamefolder::kSlotCount; ++slot) names << gamefolder::slotFileName(slot);
    names << gamefolder::kSystemSave << gamefolder::kScenario << gamefolder::kPalettes
          << gamefolder::kPictures;
    return names;
}

// Takes a as the before state and b as the after state. Missing on both sides gives an empty
// difference, and missing on one side gives a problem without records.
FileDifference compareOne(const QString& name, const QString& a, const QString& b) {
    FileDifference d;
    d.fileName = name;
    const bool hasA = QFileInfo(a).isFile(), hasB = QFileInfo(b).isFile();
    if (!hasA && !hasB) return d;
    if (!hasA || !hasB) {
        d.problem = QStringLiteral("%1에만 있습니다").arg(QDir::toNativeSeparators(hasA ? a : b));
        return d;
    }
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly)) {
        d.problem = recordio::missingFileMessage(fa.isOpen() ? b : a);
        return d;
    }
    // Not a reason to stop: the records are still compared, so a difference can carry both a
    // problem and records.
    if (fa.size() != fb.size())
        d.problem = QStringLiteral("크기가 다릅니다 (%1, %2바이트)").arg(fa.size()).arg(fb.size());
    d.records = compareFiles(name, fa.readAll(), fb.readAll());
    return d;
}
}  // namespace

bool compareGamePaths(const QString& a, const QString& b, QList<FileDifference>* out, QString* error) {
    const QFileInfo ia(a), ib(b);
    // Cleared before any check, so a false return leaves an empty list and not an earlier result.
    out->clear();
    if (ia.isDir() && ib.isDir()) {
        for (const QString& name : comparedNames()) {
            FileDifference d = compareOne(name, gamefolder::filePath(a, name), gamefolder::filePath(b, name));
            // A file that exists in a is listed even when nothing differs, which shows it was
            // compared; a file missing from both folders is left out.
            if (!d.problem.isEmpty() || !d.records.isEmpty() ||
                QFileInfo(gamefolder::filePath(a, name)).isFile())
                out->append(d);
        }
        return true;
    }
    if (ia.isFile() && ib.isFile()) {
        // Records are read by kind, so the names may differ as long as the kind agrees: two
        // different save slots can be compared.
        if (fileKind(ia.fileName()) != fileKind(ib.fileName())) {
            if (error)
                *error = QStringLiteral("종류가 다른 파일은 비교하지 않습니다: %1, %2")
                             .arg(ia.fileName(), ib.fileName());
            return false;
        }
        out->append(compareOne(ia.fileName(), a, b));
        return true;
    }
    if (error)
        *error = QStringLiteral("두 게임 폴더나 같은 종류의 두 파일을 주세요: %1, %2")
                     .arg(QDir::toNativeSeparators(a), QDir::toNativeSeparators(b));
    return false;
}

bool compareBackup(const QString& gameFolder, const QString& copyPath, const QString& fileName,
                   QList<FileDifference>* out, QString* error) {
    const QString current = gamefolder::filePath(gameFolder, fileName);
    // A missing copy fails here and leaves *out untouched. A missing current file does not fail:
    // compareOne reports it as a problem and the result is true.
    if (!QFileInfo(copyPath).isFile()) {
        if (error) *error = recordio::missingFileMessage(copyPath);
        return false;
    }
    out->clear();
    FileDifference d = compareOne(fileName, copyPath, current);
    out->append(d);
    return true;
}

bool anyDifference(const QList<FileDifference>& differences) {
    return std::any_of(differences.begin(), differences.end(),
                       [](const FileDifference& d) { return !d.problem.isEmpty() || !d.records.isEmpty(); });
}

QStringList differenceLines(const QList<FileDifference>& differences) {
    QStringList lines;
    for (const FileDifference& d : differences) {
        // Files that were compared and found equal are in the list too; skipping them means equal
        // folders give no lines at all.
        if (d.problem.isEmpty() && d.records.isEmpty()) continue;
        QString head = backup::describeFile(d.fileName);
        if (!d.problem.isEmpty()) head += QStringLiteral(": ") + d.problem;
        lines << head;
        for (const RecordChange& r : d.records) lines << QStringLiteral("  ") + recordLine(r);
    }
    return lines;
}

}  // namespace history
