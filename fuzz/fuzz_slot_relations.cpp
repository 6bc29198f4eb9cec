// A save slot as the relations editor reads it: the relationship table, each player's intimacy block and
// the player references.

#include "fuzz/fuzz_support.h"
#include "relations/intimacy.h"
#include "relations/player_officers.h"
#include "relations/relationships.h"

using namespace gamefiles;
using namespace relations;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::start();
    // The first input byte picks one of this target's four sections by remainder: 5 gives index 1,
    // the player records.
    const fuzz::Overlay overlay("slot_relations", data, size);
    const QByteArray& bytes = overlay.bytes();
    const recordio::Source slot = fuzz::held("svd_00.sav", bytes);
    QString error;
    RelationshipTable table;
    if (table.read(slot, &error)) table.bytes();
    for (int player = 1; player <= kMaxPlayers; ++player) {
        IntimacyBlock block;
        // A block that cannot be read skips only its own player; the other players and the
        // references below are still read.
        if (!relations::readIntimacyBlock(slot, player, &block, &error)) continue;
        IntimacyArray values{};
        block.unpackInto(&values);
        // Takes j = 0, 97, 194 and so on, a sample of the block instead of every value.
        for (int j = 0; j < IntimacyLayout::ValueCount; j += 97) relations::intimacyLevelName(block.value(j));
    }
    std::array<qint16, kMaxPlayers> refs{};
    relations::readPlayerRefs(slot, &refs, &error);
    return 0;
}
