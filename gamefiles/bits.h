#pragma once
// Bit fields inside one byte of a record: `count` bits starting at bit `first` (bit 0 is the lowest).

#include <QtGlobal>

namespace gamefiles {

constexpr int getBits(quint8 byte, int first, int count) {
    return (byte >> first) & ((1 << count) - 1);
}

constexpr quint8 setBits(quint8 byte, int first, int count, int value) {
    const int mask = ((1 << count) - 1) << first;
    return quint8((byte & ~mask) | ((value << first) & mask));
}

}  // namespace gamefiles
