#pragma once
// What the fuzz targets share: the Qt application object, the input as a QByteArray, and the demo game's
// files and name tables, for the readers that take one file from the input and the others as the game
// ships them.

#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "gamefiles/name_tables.h"
#include "gamefiles/record_io.h"

namespace fuzz {

// Starts the application object once (readers use Qt's text codecs and image plugins).
void start();

inline QByteArray input(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// A file source holding the input, named like the game file it stands for.
inline gamefiles::recordio::Source held(const char* fileName, const QByteArray& bytes) {
    return gamefiles::recordio::Source::memory(QString::fromLatin1(fileName), bytes);
}

struct Demo {
    QByteArray scenario, systemSave, slot;
    gamefiles::NameTables names;  // filled from the demo scenario, system save and slot 1
    std::array<QString, gamefiles::kCityCount> cityNames;
};
const Demo& demo();

}  // namespace fuzz
