// A save slot as the children tab reads it: the sixteen child records and descriptions, the list and the
// values each child shows.

#include "fuzz/fuzz_support.h"
#include "relations/children.h"

using namespace relations;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::start();
    const fuzz::Overlay overlay("slot_children", data, size);
    const QByteArray& bytes = overlay.bytes();
    relations::Children children;
    QString error;
    if (!relations::readChildren(fuzz::held("svd_00.sav", bytes), &children, &error)) return 0;
    relations::childList(children);
    for (int record = 0; record < ChildLayout::Count; ++record) {
        const relations::ChildValues values = relations::childValues(children, record, 200);
        relations::Children written = children;
        relations::applyChildValues(values, 200, record, &written, &error);
    }
    return 0;
}
