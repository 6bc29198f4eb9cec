#include "history/save_history.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>

#include "gamefiles/backup.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/record_io.h"

using namespace gamefiles;

namespace history {

namespace {

QByteArray readWhole(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QByteArray();
    return file.readAll();
}

// A stretch of the save's bytes that it changed: where old and new differ.
struct ChangedRun {
    qint64 offset = 0;
    QByteArray old, written;
};

// The runs a range changed; a range whose new bytes the entry does not keep is one run, compared by hash.
QList<ChangedRun> changedRuns(const journal::SavedRange& r) {
    QList<ChangedRun> runs;
    if (!r.hasWritten) return {{r.offset, r.old, QByteArray()}};
    const qsizetype n = std::min(r.old.size(), r.written.size());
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

// True when a changed any byte of runs.
bool overlaps(const journal::SavedEntry& a, const QList<ChangedRun>& runs) {
    for (const journal::SavedRange& r : a.ranges)
        for (const ChangedRun& mine : changedRuns(r))
            for (const ChangedRun& c : runs)
                if (mine.offset < c.offset + c.old.size() && c.offset < mine.offset + mine.old.size())
                    return true;
    return false;
}

bool samePath(const QString& a, const QString& b) {
    return QDir::cleanPath(a).compare(QDir::cleanPath(b), Qt::CaseInsensitive) == 0;
}

// True when file (its bytes now) still holds what the entry wrote where it changed something.
bool stillWritten(const journal::SavedEntry& entry, const QByteArray& file, bool present) {
    if (!present || file.size() != entry.fileSize) return false;
    for (const journal::SavedRange& r : entry.ranges) {
        if (r.offset < 0 || r.offset + r.size() > file.size()) return false;
        if (!r.hasWritten) {
            if (journal::hashOf(QByteArrayView(file).sliced(r.offset, r.size())) != r.writtenHash)
                return false;
            continue;
        }
        for (const ChangedRun& c : changedRuns(r))
            if (QByteArrayView(file).sliced(c.offset, c.written.size()) != c.written) return false;
    }
    return true;
}

QString shortTitle(const journal::SavedEntry& e) {
    const QString file = backup::describeFile(QFileInfo(e.path).fileName());
    QString text = backup::whenText(e.time) + QStringLiteral(" · ") + file;
    if (!e.label.isEmpty()) text += QStringLiteral(" · ") + e.label;
    return text;
}

// Why entry (at index at of entries, newest first) cannot be undone, given the file as it is.
QString refusalOf(const QList<journal::SavedEntry>& entries, qsizetype at, const QByteArray& file,
                  bool present) {
    const journal::SavedEntry& entry = entries[at];
    if (entry.state != journal::EntryState::Complete)
        return QStringLiteral("끝나지 않은 저장이라 되돌릴 것이 없습니다.");
    if (!present) return QStringLiteral("파일이 없어 되돌릴 수 없습니다.");
    if (file.size() != entry.fileSize)
        return QStringLiteral("그 뒤에 파일의 크기가 바뀌어 되돌릴 수 없습니다.");
    if (stillWritten(entry, file, present)) return QString();
    QList<ChangedRun> runs;
    for (const journal::SavedRange& r : entry.ranges) runs += changedRuns(r);
    // The oldest later save that wrote over these bytes and is still in the file is the one to name; any
    // later save of them when none is.
    for (qsizetype i = at - 1; i >= 0; --i) {
        const journal::SavedEntry& later = entries[i];
        if (later.state == journal::EntryState::Complete && samePath(later.path, entry.path) &&
            overlaps(later, runs))
            return QStringLiteral("나중 저장(%1)이 같은 바이트를 바꿨습니다. 그 저장을 먼저 되돌리세요.")
                .arg(shortTitle(later));
    }
    return QStringLiteral("그 뒤에 다른 프로그램(게임)이 이 바이트를 바꿨습니다.");
}

SaveRow rowOf(const journal::SavedEntry& e, const QByteArray& file) {
    SaveRow row;
    row.id = e.id;
    row.time = e.time;
    row.path = e.path;
    row.fileName = QFileInfo(e.path).fileName();
    row.label = e.label;
    QList<Stretch> stretches;
    for (const journal::SavedRange& r : e.ranges) {
        QByteArray after = r.written;
        if (!r.hasWritten) {
            // Only the hash is kept: the file's bytes are the new ones while they still match it.
            const QByteArray now = file.mid(r.offset, r.size());
            after = journal::hashOf(now) == r.writtenHash ? now : r.old;
        }
        stretches.append({r.offset, r.old, after});
    }
    row.records = compareStretches(row.fileName, stretches, file);
    return row;
}

}  // namespace

QString SaveRow::title() const {
    QString text = backup::whenText(time) + QStringLiteral(" · ") + backup::describeFile(fileName);
    if (!label.isEmpty()) text += QStringLiteral(" · ") + label;
    return text;
}

QString SaveRow::text() const {
    QString text = backup::whenText(time) + QStringLiteral(" · ") + backup::describeFile(fileName);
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
    QList<SaveRow> rows;
    rows.reserve(entries.size());
    QHash<QString, QByteArray> files;
    QHash<QString, bool> present;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const journal::SavedEntry& e = entries[i];
        if (e.state != journal::EntryState::Complete) continue;
        const QString key = QDir::cleanPath(e.path).toLower();
        if (!files.contains(key)) {
            present.insert(key, QFileInfo(e.path).isFile());
            files.insert(key, readWhole(e.path));
        }
        const QByteArray& file = files[key];
        SaveRow row = rowOf(e, file);
        row.refusal = refusalOf(entries, i, file, present.value(key));
        rows.append(std::move(row));
    }
    return rows;
}

QList<SaveRow> saveHistory(const QString& gameFolder, const QString& fileName) {
    return historyRows(journal::savedEntries(gameFolder, fileName));
}

QString keepingText() {
    return QStringLiteral(
               "저장 기록은 백업과 같이 게임 폴더마다 %1까지 남깁니다. 넘치면 오래된 기록부터 지우되, "
               "파일마다 "
               "첫 기록과 이번 실행의 기록은 남깁니다.")
        .arg(backup::sizeText(backup::sizeLimit()));
}

bool undoSave(const QString& gameFolder, const QString& id, QString* done, QString* error) {
    const QList<journal::SavedEntry> entries = journal::savedEntries(gameFolder);
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&id](const journal::SavedEntry& e) { return e.id == id; });
    if (found == entries.end()) {
        if (error) *error = QStringLiteral("그런 저장 기록이 없습니다: %1").arg(id);
        return false;
    }
    const journal::SavedEntry& entry = *found;
    const QByteArray file = readWhole(entry.path);
    const bool present = QFileInfo(entry.path).isFile();
    const QString refusal = refusalOf(entries, found - entries.begin(), file, present);
    if (!refusal.isEmpty()) {
        if (error) *error = QStringLiteral("되돌릴 수 없습니다: %1\n%2").arg(shortTitle(entry), refusal);
        return false;
    }
    QList<recordio::Patch> patches;
    for (const journal::SavedRange& r : entry.ranges) {
        for (const ChangedRun& c : changedRuns(r)) {
            // Each patch expects what the save wrote: a save of another program in between refuses the undo.
            const QByteArray expected = r.hasWritten ? c.written : file.mid(c.offset, c.old.size());
            patches.append(recordio::Patch(c.offset, c.old, expected));
        }
    }
    // Undoing an undo does that save again.
    const QString kUndone = QStringLiteral("되돌리기: "), kRedone = QStringLiteral("다시 하기: ");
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
    const QList<journal::SavedEntry> entries = journal::savedEntries(gameFolder);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries[i].state != journal::EntryState::Complete) continue;
        const QByteArray file = readWhole(entries[i].path);
        SaveRow row = rowOf(entries[i], file);
        row.refusal = refusalOf(entries, i, file, QFileInfo(entries[i].path).isFile());
        return row;
    }
    return SaveRow();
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
    if (fa.size() != fb.size())
        d.problem = QStringLiteral("크기가 다릅니다 (%1, %2바이트)").arg(fa.size()).arg(fb.size());
    d.records = compareFiles(name, fa.readAll(), fb.readAll());
    return d;
}
}  // namespace

bool compareGamePaths(const QString& a, const QString& b, QList<FileDifference>* out, QString* error) {
    const QFileInfo ia(a), ib(b);
    out->clear();
    if (ia.isDir() && ib.isDir()) {
        for (const QString& name : comparedNames()) {
            FileDifference d = compareOne(name, gamefolder::filePath(a, name), gamefolder::filePath(b, name));
            if (!d.problem.isEmpty() || !d.records.isEmpty() ||
                QFileInfo(gamefolder::filePath(a, name)).isFile())
                out->append(d);
        }
        return true;
    }
    if (ia.isFile() && ib.isFile()) {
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
        if (d.problem.isEmpty() && d.records.isEmpty()) continue;
        QString head = backup::describeFile(d.fileName);
        if (!d.problem.isEmpty()) head += QStringLiteral(": ") + d.problem;
        lines << head;
        for (const RecordChange& r : d.records) lines << QStringLiteral("  ") + recordLine(r);
    }
    return lines;
}

}  // namespace history
