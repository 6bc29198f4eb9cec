#pragma once
// The save history (저장 기록) of a game folder, the undo of any save in it, and the differences between
// two game folders, two files of one kind, or a file and one of its backups.
//
// The history is the journal's complete entries (gamefiles/journal.h), newest first: one row a save, which
// opens to the records it changed. A save can be undone while the file's bytes that it changed still hold
// what it wrote; an undo writes back exactly those bytes as they were, as a save of its own (journaled,
// backed up, listed and undoable).

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include "gamefiles/journal.h"
#include "history/file_changes.h"

namespace history {

// One save of the history.
struct SaveRow {
    QString id;  // the journal entry's id, what `undo ID` takes
    QDateTime time;
    QString path;      // the game file
    QString fileName;  // "svd_00.sav"
    QString label;     // what the save was, "장수 12"; may be empty
    QList<RecordChange> records;
    QString refusal;  // why it cannot be undone now; empty when it can

    // "13:22:52 · 세이브 1 · 장수 12 원소 본초 · 무력 69→99, 출생 154→170"; a save of several records:
    // "13:22:52 · 세이브 1 · 장수 3명 · 기록 3개".
    QString text() const;
    // What the row names in a question and in a refusal: "13:22:52 · 세이브 1 · 장수 12".
    QString title() const;
};

// A game file as it is now, read once for the history: whole while it is small, else range by range when
// asked (the picture store is never read whole to list its saves).
struct FileNow {
    QString path;
    bool present = false;
    qint64 size = 0;
    QByteArray whole;  // the file's bytes, or empty for a large one

    static FileNow read(const QString& path);
    QByteArray bytes(qint64 offset, qint64 count) const;
};

// The history of a game folder as read once: every save's entry and whether it can be undone now, found in
// one pass from the newest save to the oldest; the records a row changed are decoded when it is first asked
// for, so a window lists a thousand saves by decoding the rows it shows.
class History {
public:
    History() = default;
    // fileName keeps only that file's saves.
    explicit History(const QString& gameFolder, const QString& fileName = QString());
    // From entries already read, newest first.
    explicit History(QList<gamefiles::journal::SavedEntry> entries);

    qsizetype size() const { return m_rows.size(); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    // Row i (0 the newest) with its records.
    const SaveRow& row(qsizetype i) const;
    // Row i as listed: its id, time, file, label and refusal, the records possibly not decoded yet.
    const SaveRow& listed(qsizetype i) const { return m_rows[i]; }
    // How many records row i lists, at most, without decoding it (touchedRecordCount); exact once decoded.
    int recordCount(qsizetype i) const;
    // Every row with its records.
    QList<SaveRow> rows() const;
    // The entry of row i.
    const gamefiles::journal::SavedEntry& entry(qsizetype i) const { return m_entries[m_entryOf[i]]; }
    // The file of row i as it was read.
    const FileNow& file(qsizetype i) const;

private:
    QList<gamefiles::journal::SavedEntry> m_entries;
    QList<qsizetype> m_entryOf;  // row -> entry
    QHash<QString, FileNow> m_files;
    mutable QList<SaveRow> m_rows;
    mutable QList<bool> m_decoded;
    mutable QList<int> m_counts;  // recordCount before decoding, -1 not yet counted
};

// The history of gameFolder, newest first, every row decoded; fileName keeps only that file's saves.
QList<SaveRow> saveHistory(const QString& gameFolder, const QString& fileName = QString());

// The same rows from entries already read (newest first).
QList<SaveRow> historyRows(const QList<gamefiles::journal::SavedEntry>& entries);

// What the history keeps, for its window and the command's help.
QString keepingText();

// Undoes the save id of gameFolder: writes back the bytes it changed as they were before it, when the file
// still holds what it wrote. False with the reason (a later save, named, or another program's change) in
// *error; *done (may be null) says what was undone.
bool undoSave(const QString& gameFolder, const QString& id, QString* done, QString* error);

// The newest save of gameFolder that can be undone, or none (an empty id).
SaveRow newestSave(const QString& gameFolder);

// The differences of one file.
struct FileDifference {
    QString fileName;  // the file's name in the first folder (or the first file)
    QString problem;   // the file could not be compared: missing in one, unreadable
    QList<RecordChange> records;
};

// Compares a and b: two game folders (their game files by name), or two game files of one kind. False with
// the reason in *error when they cannot be compared at all (a missing path, files of two kinds).
bool compareGamePaths(const QString& a, const QString& b, QList<FileDifference>* out, QString* error);

// Compares a backup copy with the file it was taken of, copy first: what a restore would undo.
bool compareBackup(const QString& gameFolder, const QString& copyPath, const QString& fileName,
                   QList<FileDifference>* out, QString* error);

// True when any file differs or could not be compared.
bool anyDifference(const QList<FileDifference>& differences);

// The lines a difference list prints: "세이브 1 (svd_00.sav)" and beneath it one line a record.
QStringList differenceLines(const QList<FileDifference>& differences);

}  // namespace history
