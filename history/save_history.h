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

// The history of gameFolder, newest first; fileName keeps only that file's saves. Each row says whether it
// can be undone now (the files are read once each).
QList<SaveRow> saveHistory(const QString& gameFolder, const QString& fileName = QString());

// The same rows from entries already read (newest first), the files read once each.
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
