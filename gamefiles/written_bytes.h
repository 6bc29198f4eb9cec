#pragma once
// The editor's own writes as the new expectation: a view that keeps the bytes it read from a file (to check
// before a save that no other program changed them) lays what the editor wrote over that copy, so that only
// a change made by another program is ever reported as one.

#include <QByteArray>
#include <QList>

#include "gamefiles/record_io.h"

namespace gamefiles {

namespace recordio {

// Lays the bytes of every written patch over copy, which holds the file's bytes from offset at, wherever the
// two overlap (later patches over earlier ones, as the file received them). An empty copy stays empty.
void followWritten(qint64 at, QByteArray* copy, const QList<Patch>& written);

}  // namespace recordio

}  // namespace gamefiles
