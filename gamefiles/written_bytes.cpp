/*
 * Clips each written patch to the file range that a kept copy covers and copies the overlap into
 * it.
 */
#include "gamefiles/written_bytes.h"

#include <algorithm>

namespace gamefiles {

namespace recordio {

void followWritten(qint64 at, QByteArray* copy, const QList<Patch>& written) {
    if (!copy || copy->isEmpty()) return;
    const qint64 end = at + copy->size();
    for (const Patch& patch : written) {
        // A 4-byte patch at 98 against at = 100 gives 100 to 102: its bytes 2 and 3 land at copy
        // 0.
        const qint64 first = std::max(at, patch.offset);
        const qint64 last = std::min(end, patch.offset + qint64(patch.bytes.size()));
        if (first >= last) continue;
        std::copy_n(patch.bytes.constData() + (first - patch.offset), last - first,
                    copy->data() + (first - at));
    }
}

}  // namespace recordio

}  // namespace gamefiles
