#pragma once
// The device through which recordio::writeRecords writes a file in place. Only tests replace it: with a
// device that fails after a given number of bytes they show that a save failing part way puts back what it
// had already written.

#include <QIODevice>
#include <QString>
#include <functional>
#include <memory>

namespace gamefiles {

namespace recordio {

// Returns path opened for reading and writing in place (never created), or nullptr when it cannot be opened.
using WriteDeviceOpener = std::function<std::unique_ptr<QIODevice>(const QString& path)>;

// Replaces the opener of every later write; an empty function returns to the plain file.
void setWriteDeviceOpener(WriteDeviceOpener opener);

}  // namespace recordio

}  // namespace gamefiles
