#pragma once
// The files the editor and the command line write on request: an exported table, an exported picture, the
// preview of a converted picture. Such a file never replaces a file of the open game folder, and it is
// written whole or not at all (into a temporary file beside it, then renamed over it), so a failed write
// leaves an older file of that name as it was.
//
// A path names a file of the game folder when what the file system reaches through it is
//  - any existing file in the game folder or in a folder below it, however the path gets there: `..`,
//    a symbolic link to the file or to a folder, another letter case where the file system ignores it;
//  - in the game folder, a name the game or the editor knows (gamefolder::knownFileNames()) or the name of
//    a file there in another letter case, even while no file of exactly that name exists: the game reads
//    its files by name in any case, and a folder copied to Windows would merge the two;
//  - the same file as one of the game folder's (a hard link, or a link the platform follows unseen).
// A new name that the game does not know may still be written in the game folder. The preview picture that
// the graphics code renders into the game folder is its own file and is not written through here.

#include <QByteArrayView>
#include <QString>

namespace gamefiles {

namespace outputfile {

// True when path names a file of gameFolder (see above); false when gameFolder is empty or missing.
bool isGameFile(const QString& path, const QString& gameFolder);

// Writes bytes to path through a temporary file beside it, renamed into place; refuses a file of gameFolder.
// False with a Korean reason, and then nothing at path has changed.
bool writeOutputFile(const QString& path, QByteArrayView bytes, const QString& gameFolder, QString* error);

// The reason writeOutputFile gives for a file of gameFolder.
QString gameFileMessage(const QString& path, const QString& gameFolder);

// Tests only: every later output fails after this many bytes, as on a disk that fills up; -1 lifts it.
void setWriteBudget(qint64 bytes);

}  // namespace outputfile

}  // namespace gamefiles
