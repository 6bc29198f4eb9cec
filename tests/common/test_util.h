#pragma once
// Helpers shared by the test programs: typing Korean into a widget, reading whole files and comparing
// them so that a test can say exactly which bytes a save changed.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

class QObject;

namespace testutil {

// Commits text through an input-method event, the way a Korean input method delivers typed syllables
// (QTest::keyClicks can only type Latin-1).
void commitText(QObject* widget, const QString& text);

QByteArray readAll(const QString& path);

// Copies the files of a game folder into target for one test; the 64 MB picture store is linked, not
// copied (tests that write pictures copy it themselves).
bool copyGameFolder(const QString& master, const QString& target);
bool writeAll(const QString& path, const QByteArray& bytes);

// Puts a link to the file from at to, so that a large fixture is not copied for every test: a symbolic link
// on Linux, a hard link on Windows (QFile::link makes a shell shortcut there), a copy where neither can be
// made. A hard link shares the file's read-only attribute: break it (copy) before making one read-only.
bool linkFile(const QString& from, const QString& to);
// Removes a link that linkFile made to master. On Windows a hard link shares the master's read-only
// attribute, which refuses the removal: it is lifted for the removal and then put back on the master.
bool removeLink(const QString& link, const QString& master);

// The ranges [first, last] (0-based, inclusive) where two byte arrays of equal size differ.
QList<QPair<qint64, qint64>> diffRanges(const QByteArray& before, const QByteArray& after);

// True when after differs from before only inside [offset, offset + size).
bool changedOnlyInside(const QByteArray& before, const QByteArray& after, qint64 offset, qint64 size);

// A symbolic link at link to target (a file or folder, which need not exist), and a hard link at link to the
// file target. False where the platform or its file system cannot make one (tests then skip the case).
bool makeSymbolicLink(const QString& target, const QString& link);
bool makeHardLink(const QString& target, const QString& link);

// Makes a file read-only; true when that now stops this user writing it (false for a user who ignores
// permissions, as root does on Linux and under wine).
bool makeReadOnly(const QString& path);

// Copies every file of one folder into another (created when needed).
bool copyFolder(const QString& from, const QString& to);

}  // namespace testutil
