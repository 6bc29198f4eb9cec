#pragma once
// What the fuzz targets share: the Qt application object, the input as a QByteArray, and the demo game's
// files and name tables, for the readers that take one file from the input and the others as the game
// ships them.

#include <QByteArray>
#include <QList>
#include <cstddef>
#include <cstdint>

#include "gamefiles/name_tables.h"
#include "gamefiles/record_io.h"
#include "gamefiles/sections.h"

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

// The current year from the slot's header, 200 when the slot list cannot read it; names (may be null) takes
// the slot's officer names into column 1, as opening the slot does.
int slotYear(const gamefiles::recordio::Source& slot, qsizetype size, gamefiles::NameTables* names);

// The game files the overlay targets start from, and the places inside one that a target reads.
enum class DemoFile { Slot, SystemSave, Scenario };
struct Section {
    qint64 offset = 0, length = 0;
};
struct OverlayTarget {
    const char* name;
    DemoFile file;
    QList<Section> sections;
};
// The overlay targets: the slot, system save and scenario readers.
const QList<OverlayTarget>& overlayTargets();
const OverlayTarget& overlayTarget(const char* name);
const QByteArray& demoFile(DemoFile file);

// The first bytes of an overlay input: which section, the flags and the place inside the section.
constexpr size_t kOverlayHead = 5;
constexpr uint8_t kCutAfter = 1;  // flag: the file ends right after the laid bytes
QByteArray overlayHead(int section, uint8_t flags, qint64 place);

// A demo game file with the input laid over one section of it, so an input is a few hundred bytes where
// the readers take whole files of up to 190 KB: the fuzzer then changes the bytes a reader looks at
// instead of spending its changes on the rest of the file, and no input copies the whole file. The input
// is kOverlayHead bytes (section number, taken modulo the target's count; flags; a 24-bit little-endian
// place, modulo the section's length) and then the bytes laid from that place on, cut at the file's end.
// With kCutAfter the file ends after them (a short file). The demo file's bytes come back when the overlay
// goes, so declare it before the sources that hold bytes().
class Overlay {
public:
    Overlay(const char* target, const uint8_t* data, size_t size);
    ~Overlay();
    Overlay(const Overlay&) = delete;
    Overlay& operator=(const Overlay&) = delete;

    const QByteArray& bytes() const { return m_view; }
    // Where the input's bytes were laid.
    qint64 at() const { return m_at; }
    // The record of n records of `size` bytes from `offset` that the laid bytes start in; `otherwise` when
    // they start outside them.
    int recordAt(qint64 offset, qint64 size, int count, int otherwise) const {
        return m_at >= offset && m_at < offset + size * count ? int((m_at - offset) / size) : otherwise;
    }

private:
    QByteArray* m_file;
    qint64 m_at = 0;
    QByteArray m_saved;
    QByteArray m_view;
};

}  // namespace fuzz
