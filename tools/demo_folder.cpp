#include "tools/demo_folder.h"

#include <QDir>
#include <QHash>
#include <QSaveFile>
#include <QtEndian>
#include <map>

#include "gamefiles/cp949.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/record_io.h"
#include "gamefiles/sections.h"
#include "tools/demo_pictures.h"
#include "tools/demo_world.h"

using namespace gamefiles;

namespace demo {

namespace {

using world::kNoOfficer;

// Total sizes of the files: each a little longer than its last mapped section, as the game's own files are.
constexpr qint64 kScenarioSize = 69632;    // the scenario's officers end at 61253
constexpr qint64 kSystemSaveSize = 16384;  // the custom officers end at 14824
constexpr qint64 kSlotSize = 188416;       // the child descriptions end at 186770
constexpr int kPaletteCount = 340;         // palettes 0 ... 339; the editor uses 4 and 330 ... 332
constexpr qint64 kPaletteFileSize = PictureLayout::PaletteOffset + PictureLayout::PaletteSize * kPaletteCount;
constexpr qint64 kStoreSize = 64600000;  // the item pictures end at 64527068
static_assert(kScenarioSize >= ScenarioLayout::MinimumSize);
static_assert(kSystemSaveSize >= SystemSaveLayout::MinimumSize);
static_assert(kSlotSize >= SlotLayout::MinimumSize);
static_assert(kPaletteFileSize >= PictureLayout::PaletteMinimumSize);
static_assert(kStoreSize >= PictureLayout::StoreMinimumSize);

// The small faces end long before the item pictures begin; the game keeps other pictures in between.
constexpr qint64 kSmallFacesEnd =
    PictureLayout::SmallFaceOffset + PictureLayout::SmallFaceSize * PictureLayout::FaceCount;
static_assert(kSmallFacesEnd < PictureLayout::ItemPictureOffset);
constexpr qint64 kChunk = 4 * 1024 * 1024;

// Slot header, 16 bytes:
//   0 current year - 100 | 1 starting year - 100 | 5 bit 5 상급, bit 3 가상 | 6 player's officer (16)
//  15 bits 4-7 current month
namespace HeaderField {
constexpr int Year = 0, StartYear = 1, Mode = 5, Player = 6, Month = 15;
constexpr int HardBit = 0x20, ImaginedBit = 0x08;
}  // namespace HeaderField

// Officer record of a save slot, 88 bytes:
//   0 force code | 1 appointment | 2..5 abilities | 6..9 experience | 10 loyalty | 11 action | 12 stipend
//  34 merit (16) | 38 fame (16) | 49 strategy bits 4-6 | 50 player bit 0, 실행 bit 1, rank bits 2-5,
//  status sub-code bits 6-7 | 51 status class bits 0-1, health bits 2-4 | 53 privilege bits 4-5
//  56..59 specialties | 60..67 tactic nibbles | 80 money (signed 16)
namespace OfficerField {
constexpr int Force = 0, Appointment = 1, Ability = 2, Experience = 6, Loyalty = 10, Action = 11,
              Stipend = 12;
constexpr int Merit = 34, Fame = 38, Strategy = 49, Flags = 50, Status = 51, Privilege = 53, Specialties = 56;
constexpr int Tactics = 60, Money = 80;
}  // namespace OfficerField

// Officer location record, 4 bytes: 0 word with the city row in bits 4-11 | 2 unused | 3 unused
constexpr int kLocationShift = 4;
constexpr quint16 kLocationMask = 0x0FF0;

// Officer name record of a save slot (60 bytes), custom officer record and child record (148 bytes)
// share their first 53 bytes:
//   0 surname (4) | 5 given name (4) | 10 courtesy name (4) | 26 full name (10) | 36 birth year - 100
//  48 face (16) | 52 bit 5 sex: 1 = female in the name and custom records, 1 = boy in a child record
// The 148-byte records go on: 37..40 copy of the abilities | 62..65 abilities | 66..69 experience
//  116..119 specialties | 120..127 tactic nibbles
namespace NameField {
constexpr int Surname = 0, Given = 5, Courtesy = 10, FullName = 26, Birth = 36, Face = 48, Sex = 52;
constexpr int PartSize = 4, FullNameSize = 10;
constexpr int AbilityCopy = 37, Ability = 62, Experience = 66, Specialties = 116, Tactics = 120;
}  // namespace NameField

// Original officer record of the scenario, 79 bytes:
//   2 surname (4) | 18 given name (4) | 34 courtesy name (4) | 39 face (16) | 41 birth year (16)
//  45..48 abilities | 56 bit 7 sex | 59..62 specialties, lowest bit first | 64..78 one byte per tactic
namespace OriginalField {
constexpr int Surname = 2, Given = 18, Courtesy = 34, Face = 39, Birth = 41, Ability = 45, Sex = 56;
constexpr int Specialties = 59, Tactics = 64, NotLearned = 255;
}  // namespace OriginalField

// City record, 56 bytes: 0 force entry | 6 population / 100 (16) | 8..17 five development values (16 each)
//  36 gold (32) | 40 food (32) | 44 soldiers (32)
namespace CityField {
constexpr int Force = 0, Population = 6, Development = 8, Gold = 36, Food = 40, Soldiers = 44;
}
// City name record of the scenario, 14 bytes: 2..13 the name.
constexpr int kCityNameField = 2, kCityNameSize = 12;

// Force entry, 8 bytes: 3 force code.
constexpr int kForceCodeField = 3;

// Item record, 21 bytes: 0 number | 1 name (13) | 14 kind | 15 picture | 16 unknown | 17 power
//  18 specialty | 19, 20 unknown
namespace ItemField {
constexpr int Number = 0, Name = 1, NameSize = 13, Kind = 14, Picture = 15, Unknown1 = 16, Power = 17;
constexpr int Specialty = 18, Unknown2 = 19, Unknown3 = 20;
}  // namespace ItemField

// Player slot reference: entry i of the active-officer table is stored as 860 + i.
constexpr int kActiveRefBase = 860;

// Relationship entry, 4 bytes: bits 8-9 kind, 10-19 first officer, 20-29 second officer, 30-31 kind.
constexpr quint8 kEmptyRelation[3] = {0xFF, 0xFF, 0x3F};

// Button order of the game's specialties (the custom and original records store them in button order).
constexpr int kButtonOfGame[26] = {19, 20, 21, 22, 23, 24, 25, 26, 11, 12, 13, 14, 15,
                                   16, 17, 18, 3,  4,  5,  6,  7,  8,  9,  10, 1,  2};

// A file under construction: starts as filler, fields are written over it.
class FileImage {
public:
    explicit FileImage(qint64 size) : m_bytes(size, Qt::Uninitialized) {
        for (qint64 i = 0; i < size; ++i) m_bytes[i] = char(fillerByte(i));
    }
    void u8(qint64 at, int value) { m_bytes[at] = char(quint8(value)); }
    void u16(qint64 at, int value) { qToLittleEndian<quint16>(quint16(value), m_bytes.data() + at); }
    void u32(qint64 at, quint32 value) { qToLittleEndian<quint32>(value, m_bytes.data() + at); }
    void bytes(qint64 at, const QByteArray& value) { m_bytes.replace(at, value.size(), value); }
    // Sets `count` bits from bit `first` of the byte at `at`, keeping the others.
    void bits(qint64 at, int first, int count, int value) {
        const int mask = ((1 << count) - 1) << first;
        m_bytes[at] = char((quint8(m_bytes[at]) & ~mask) | ((value << first) & mask));
    }
    quint8 at(qint64 offset) const { return quint8(m_bytes[offset]); }
    const QByteArray& data() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

QByteArray textField(const QString& text, int width) {
    QByteArray field;
    if (!cp949::encodeField(text, width, &field)) field = QByteArray(width, ' ');
    return field;
}

// Officer records and custom records keep specialties in button order, highest bit of the first byte first.
QByteArray buttonOrderSpecialties(quint32 gameBits) {
    QByteArray bytes(4, '\0');
    for (int g = 0; g < 26; ++g) {
        if (!(gameBits & (1u << g))) continue;
        const int flag = kButtonOfGame[g] - 1;
        const int byte = flag < 2 ? 0 : 1 + (flag - 2) / 8;
        const int bit = flag < 2 ? 7 - flag : 7 - (flag - 2) % 8;
        bytes[byte] = char(quint8(bytes[byte]) | (1 << bit));
    }
    return bytes;
}

// The scenario keeps them the other way round: lowest bit of the last byte first.
QByteArray originalSpecialties(quint32 gameBits) {
    QByteArray bytes(4, '\0');
    for (int g = 0; g < 26; ++g) {
        if (!(gameBits & (1u << g))) continue;
        const int flag = kButtonOfGame[g] - 1;
        const int byte = flag < 2 ? 3 : 2 - (flag - 2) / 8;
        const int bit = flag < 2 ? flag : (flag - 2) % 8;
        bytes[byte] = char(quint8(bytes[byte]) | (1 << bit));
    }
    return bytes;
}

// Tactic k (1..15) in the low nibble of byte (k - 1) / 2 for odd k, the high nibble for even k.
QByteArray tacticNibbles(const std::array<quint8, 15>& nibbles) {
    QByteArray bytes(8, '\0');
    for (int k = 0; k < 15; ++k) {
        const int shift = k % 2 ? 4 : 0;
        bytes[k / 2] = char(quint8(bytes[k / 2]) | (nibbles[k] & 0x0F) << shift);
    }
    return bytes;
}

std::array<quint8, 15> learnedNibbles(const std::array<quint8, 15>& levels) {
    std::array<quint8, 15> nibbles{};
    for (int k = 0; k < 15; ++k) nibbles[k] = levels[k] ? quint8(levels[k] + 7) : 0;
    return nibbles;
}

// Bit 5 of byte 52: the officer records set it for a woman, while the children's records set it for a boy
// (the children tab shows it as a ticked "남자").
enum class SexBit { SetForFemale, SetForBoy };

// The first 53 bytes shared by the slot's name records and the 148-byte records.
void writeNameFields(FileImage& f, qint64 base, const world::Person& p,
                     SexBit sexBit = SexBit::SetForFemale) {
    using namespace NameField;
    f.bytes(base + Surname, namePart(p.surname));
    f.bytes(base + Given, namePart(p.given));
    f.bytes(base + Courtesy, namePart(p.courtesy));
    f.bytes(base + FullName, p.named() ? textField(p.surname + p.given + QChar(0), FullNameSize)
                                       : QByteArray(FullNameSize, ' '));
    f.u8(base + Birth, p.named() ? p.birth - 100 : 0);
    f.u16(base + Face, p.named() ? p.face : 0);
    const bool set = sexBit == SexBit::SetForFemale ? p.female : p.named() && !p.female;
    f.bits(base + Sex, 5, 1, set ? 1 : 0);
}

// A custom officer record or a child record (148 bytes); an unnamed person gives an empty record.
void writePersonRecord(FileImage& f, qint64 base, const world::Person& p,
                       SexBit sexBit = SexBit::SetForFemale) {
    using namespace NameField;
    writeNameFields(f, base, p, sexBit);
    for (int i = 0; i < 4; ++i) {
        f.u8(base + AbilityCopy + i, p.ability[i]);
        f.u8(base + Ability + i, p.ability[i]);
        f.u8(base + Experience + i, p.experience[i]);
    }
    f.bytes(base + Specialties, buttonOrderSpecialties(p.specialties));
    f.bytes(base + Tactics, tacticNibbles(learnedNibbles(p.tactics)));
}

void writeOfficer(FileImage& f, int n, const world::OfficerState& o) {
    using namespace OfficerField;
    const qint64 base = SlotLayout::OfficerOffset + SlotLayout::OfficerSize * n;
    const world::Person& p = o.person;
    const bool inForce = o.forceCode != world::kNoForce;
    f.u8(base + Force, o.forceCode);
    // The panel shows year - 99 - code as the years served; the year he joined counts as the first.
    f.u8(base + Appointment, inForce ? o.joined - 100 : 0);
    for (int i = 0; i < 4; ++i) {
        f.u8(base + Ability + i, p.ability[i]);
        f.u8(base + Experience + i, p.experience[i]);
    }
    f.u8(base + Loyalty, o.loyalty);
    f.u8(base + Action, o.action);
    f.u8(base + Stipend, o.stipend);
    f.u16(base + Merit, o.merit);
    f.u16(base + Fame, o.fame);
    f.bits(base + Strategy, 4, 3, o.strategy);
    f.u8(base + Flags, (o.player ? 1 : 0) | (o.acting ? 2 : 0) | o.rank << 2 | o.statusSub << 6);
    f.bits(base + Status, 0, 2, o.statusClass);
    f.bits(base + Status, 2, 3, o.health);
    f.bits(base + Privilege, 4, 2, o.privilege);
    f.bytes(base + Specialties, buttonOrderSpecialties(p.specialties));
    f.bytes(base + Tactics, tacticNibbles(o.tacticNibbles));
    f.u16(base + Money, o.money);

    const qint64 location = SlotLayout::LocationOffset + SlotLayout::LocationSize * n;
    const quint16 word = qFromLittleEndian<quint16>(f.data().constData() + location);
    f.u16(location, (word & ~kLocationMask) | ((o.city - 1) << kLocationShift));

    writeNameFields(f, SlotLayout::NameOffset + SlotLayout::NameSize * n, p);
}

// Intimacy: 816 five-bit values, 8 in 5 bytes, most significant bit first.
QByteArray packIntimacy(const std::array<quint8, 816>& values) {
    QByteArray bytes(int(SlotLayout::PlayerIntimacySize), '\0');
    for (int g = 0; g < 102; ++g) {
        quint64 bits = 0;
        for (int i = 0; i < 8; ++i) bits = bits << 5 | (values[8 * g + i] & 31);
        for (int b = 0; b < 5; ++b) bytes[5 * g + b] = char(quint8(bits >> (8 * (4 - b))));
    }
    return bytes;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------

QList<int> defaultSaveSlots() {
    return {1, 2, 3, 5, 8};
}

quint8 fillerByte(qint64 offset) {
    return quint8((offset * 73 + 41) % 255 + 1);
}

QByteArray namePart(const QString& syllables) {
    return textField(syllables, NameField::PartSize);
}

QString cityName(int city) {
    return world::cityName(city);
}

QString OfficerName::displayName() const {
    world::Person p;
    p.surname = surname, p.given = given, p.courtesy = courtesy;
    return p.displayName();
}

OfficerName scenarioOfficerName(int officer, quint32 seed) {
    const world::Person p = world::cast(seed).scenario.value(officer);
    return {p.surname, p.given, p.courtesy};
}

OfficerName customOfficerName(int officer, quint32 seed) {
    const int i = officer - world::kFirstCustom;
    if (i < 0 || i >= world::kNamedCustoms) return {};
    const world::Person p = world::cast(seed).customs[i];
    return {p.surname, p.given, p.courtesy};
}

int scenarioOfficerFace(int officer) {
    return world::scenarioFace(officer);
}

SlotInfo slotInfo(int slot, quint32 seed) {
    const world::SlotWorld w = world::slotWorld(slot, seed);
    SlotInfo info;
    info.year = w.setup.year;
    info.startYear = w.setup.startYear;
    info.month = w.setup.month;
    info.hard = w.setup.flags & HeaderField::HardBit;
    info.imagined = w.setup.flags & HeaderField::ImaginedBit;
    info.playerOfficer = w.setup.players.first();
    return info;
}

qint64 slotFileSize() {
    return kSlotSize;
}
qint64 scenarioFileSize() {
    return kScenarioSize;
}
qint64 systemSaveFileSize() {
    return kSystemSaveSize;
}
qint64 pictureStoreSize() {
    return kStoreSize;
}
qint64 paletteFileSize() {
    return kPaletteFileSize;
}

QByteArray executablePlaceholder() {
    return QByteArrayLiteral(
        "Placeholder for the game executable of the demo folder; the editor only checks "
        "that this file exists.\r\n");
}

QByteArray scenarioFile(quint32 seed) {
    using namespace ScenarioLayout;
    FileImage f(kScenarioSize);
    for (int c = 1; c <= world::kCityCount; ++c) {
        f.bytes(CityNameOffset + CityNameSize * (c - 1) + kCityNameField,
                textField(cityName(c), kCityNameSize));
    }
    const QList<world::Item> items = world::items();
    for (int i = 0; i < items.size(); ++i) {
        using namespace ItemField;
        const world::Item& item = items[i];
        const qint64 base = ItemOffset + ItemSize * i;
        f.u8(base + Number, i);
        f.bytes(base + Name, textField(item.name + QChar(0), NameSize));
        f.u8(base + Kind, item.kind);
        f.u8(base + Picture, item.picture);
        f.u8(base + Unknown1, item.unknown1);
        f.u8(base + Power, item.power);
        f.u8(base + Specialty, item.specialty);
        f.u8(base + Unknown2, item.unknown2);
        f.u8(base + Unknown3, item.unknown3);
    }
    const QList<world::Person> officers = world::cast(seed).scenario;
    for (int n = 0; n < OriginalOfficerCount; ++n) {
        using namespace OriginalField;
        const world::Person& p = officers[n];
        const qint64 base = OriginalOfficerOffset + OriginalOfficerSize * n;
        f.bytes(base + Surname, namePart(p.surname));
        f.bytes(base + Given, namePart(p.given));
        f.bytes(base + Courtesy, namePart(p.courtesy));
        f.u16(base + Face, p.face);
        f.u16(base + Birth, p.birth);
        for (int i = 0; i < 4; ++i) f.u8(base + Ability + i, p.ability[i]);
        f.bits(base + Sex, 7, 1, p.female ? 1 : 0);
        f.bytes(base + Specialties, originalSpecialties(p.specialties));
        for (int k = 0; k < 15; ++k) f.u8(base + Tactics + k, p.tactics[k] ? p.tactics[k] - 1 : NotLearned);
    }
    return f.data();
}

QByteArray systemSaveFile(quint32 seed) {
    using namespace SystemSaveLayout;
    FileImage f(kSystemSaveSize);
    const QList<world::Person> customs = world::cast(seed).customs;
    for (int i = 0; i < CustomOfficerCount; ++i) {
        writePersonRecord(f, CustomOfficerOffset + CustomOfficerSize * i, customs.value(i));
    }
    return f.data();
}

QByteArray slotFile(int slot, quint32 seed) {
    using namespace SlotLayout;
    const world::SlotWorld w = world::slotWorld(slot, seed);
    FileImage f(kSlotSize);

    f.u8(HeaderOffset + HeaderField::Year, w.setup.year - 100);
    f.u8(HeaderOffset + HeaderField::StartYear, w.setup.startYear - 100);
    f.bits(HeaderOffset + HeaderField::Mode, 3, 1, (w.setup.flags & HeaderField::ImaginedBit) ? 1 : 0);
    f.bits(HeaderOffset + HeaderField::Mode, 5, 1, (w.setup.flags & HeaderField::HardBit) ? 1 : 0);
    f.u16(HeaderOffset + HeaderField::Player, w.setup.players.first());
    f.bits(HeaderOffset + HeaderField::Month, 4, 4, w.setup.month);

    for (int v = 0; v < OfficerCount; ++v) {
        f.u16(ActiveOfficerOffset + ActiveOfficerSize * v, v < w.active.size() ? w.active[v] : kNoOfficer);
    }
    for (int n = 0; n < OfficerCount; ++n) writeOfficer(f, n, w.officers[n]);

    for (int c = 1; c <= CityCount; ++c) {
        using namespace CityField;
        const qint64 base = CityOffset + CitySize * (c - 1);
        world::Rng rng(world::streamSeed(seed, 200 + quint32(slot) * 64 + quint32(c)));
        const int entry = w.cityEntry[c - 1];
        const bool owned = entry != world::kNoForce;
        f.u8(base + Force, entry);
        f.u16(base + Population, rng.range(owned ? 1500 : 600, owned ? 9800 : 4000));
        for (int k = 0; k < 5; ++k)
            f.u16(base + Development + 2 * k, rng.range(owned ? 120 : 30, owned ? 999 : 400));
        f.u32(base + Gold, quint32(rng.range(owned ? 2000 : 100, owned ? 60000 : 5000)));
        f.u32(base + Food, quint32(rng.range(owned ? 20000 : 1000, owned ? 600000 : 30000)));
        f.u32(base + Soldiers, quint32(owned ? rng.range(3000, 90000) : rng.range(0, 2000)));
    }
    for (int e = 0; e < ForceCount; ++e) f.u8(ForceOffset + ForceSize * e + kForceCodeField, w.forceCodes[e]);

    for (int k = 0; k < PlayerCount; ++k) {
        const qint64 base = PlayerOffset + PlayerSize * k;
        f.bytes(base + PlayerIntimacy, packIntimacy(w.intimacy[k]));
        f.bytes(base + PlayerSupport,
                QByteArray(reinterpret_cast<const char*>(w.support[k].data()), PlayerSupportSize));
        f.u16(base + PlayerSlotRef, w.playerRefs[k] >= 0 ? kActiveRefBase + w.playerRefs[k] : kNoOfficer);
    }
    for (int i = 0; i < ItemCount; ++i) f.u16(ItemOwnerOffset + ItemOwnerSize * i, w.itemOwners[i]);

    for (int j = 0; j < ItemCount; ++j) {
        const qint64 first = RelationOffset + RelationSize * j;
        QByteArray entry(4, '\0');
        entry[0] = char(fillerByte(first));  // byte 0 means nothing to the editor; the same in every copy
        if (j < w.relations.size()) {
            const world::Relation& r = w.relations[j];
            entry[1] = char(((r.a << 2) & 0xFC) | r.kind);
            entry[2] = char(((r.b & 15) << 4) | ((r.a >> 6) & 15));
            entry[3] = char((r.kind << 6) | ((r.b >> 4) & 63));
        } else {
            for (int b = 0; b < 3; ++b) entry[b + 1] = char(kEmptyRelation[b]);
        }
        for (int copy = 0; copy < RelationCopies; ++copy) f.bytes(first + RelationCopyStride * copy, entry);
    }

    for (int i = 0; i < ChildCount; ++i) {
        const world::Child child = w.children.value(i);
        writePersonRecord(f, ChildOffset + ChildSize * i, child.person, SexBit::SetForBoy);
        f.bytes(ChildDescOffset + ChildDescSize * i, textField(child.description + QChar(0), ChildDescSize));
    }
    return f.data();
}

QByteArray paletteFile() {
    using namespace PictureLayout;
    FileImage f(kPaletteFileSize);
    f.bytes(0, pictures::leadingPalette());
    for (int k = 0; k < kPaletteCount; ++k) f.bytes(PaletteOffset + PaletteSize * k, pictures::palette(k));
    return f.data();
}

QByteArray facePalette() {
    return pictures::palette(pictures::kFacePalette);
}
QByteArray itemPicturePalette(int picture) {
    return pictures::itemPicturePalette(picture);
}

QByteArray facePixels(int face, bool big) {
    pictures::Quantizer quantizer(facePalette());
    const pictures::FacePictures drawn = pictures::drawFace(face);
    return quantizer.map(big ? drawn.big : drawn.small);
}

QByteArray itemPicturePixels(int picture) {
    pictures::Quantizer quantizer(itemPicturePalette(picture));
    return quantizer.map(pictures::drawItem(picture));
}

namespace {
// Appends to a file in large writes and keeps track of the offset reached.
class ChunkWriter {
public:
    explicit ChunkWriter(QSaveFile& file) : m_file(file) {}
    void append(const QByteArray& bytes) {
        m_buffer += bytes;
        m_offset += bytes.size();
        if (m_buffer.size() >= kChunk) flush();
    }
    void fillTo(qint64 end) {
        while (m_offset < end) {
            const qint64 n = qMin(kChunk, end - m_offset);
            QByteArray filler(n, Qt::Uninitialized);
            for (qint64 i = 0; i < n; ++i) filler[i] = char(fillerByte(m_offset + i));
            append(filler);
        }
    }
    bool flush() {
        if (!m_buffer.isEmpty() && m_file.write(m_buffer) != m_buffer.size()) m_failed = true;
        m_buffer.clear();
        return !m_failed;
    }
    qint64 offset() const { return m_offset; }

private:
    QSaveFile& m_file;
    QByteArray m_buffer;
    qint64 m_offset = 0;
    bool m_failed = false;
};

bool fail(QString* error, const QString& text) {
    if (error) *error = text;
    return false;
}

bool writeFile(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        return fail(error, recordio::writeFailedMessage(path));
    }
    return true;
}
}  // namespace

bool writePictureStore(const QString& path, QString* error) {
    using namespace PictureLayout;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return fail(error, recordio::writeFailedMessage(path));
    ChunkWriter out(file);
    out.fillTo(BigFaceOffset);
    pictures::Quantizer faces(facePalette());
    QByteArray small;
    small.reserve(SmallFaceSize * FaceCount);
    for (int face = 0; face < FaceCount; ++face) {
        const pictures::FacePictures drawn = pictures::drawFace(face);
        out.append(faces.map(drawn.big));
        small += faces.map(drawn.small);
    }
    Q_ASSERT(out.offset() == SmallFaceOffset);
    out.append(small);
    out.fillTo(ItemPictureOffset);
    std::map<int, pictures::Quantizer> quantizers;  // by palette-map entry; -1 for the leading palette
    for (int picture = 0; picture < ItemPictureCount; ++picture) {
        const int key = picture < pictures::kPaletteMapSize ? pictures::paletteMapEntry(picture) : -1;
        auto it = quantizers.find(key);
        if (it == quantizers.end()) it = quantizers.emplace(key, pictures::itemPicturePalette(picture)).first;
        out.append(it->second.map(pictures::drawItem(picture)));
    }
    out.fillTo(kStoreSize);
    if (!out.flush() || !file.commit()) return fail(error, recordio::writeFailedMessage(path));
    return true;
}

QStringList demoFileNames(const Options& options) {
    QStringList names = {gamefolder::kScenario, gamefolder::kSystemSave, gamefolder::kPalettes};
    for (int slot : options.saveSlots) names.append(gamefolder::slotFileName(slot));
    if (options.pictures) names.append(gamefolder::kPictures);
    names.append(gamefolder::kExecutable);  // last: a folder is a game folder only once everything is there
    return names;
}

bool writeDemoFolder(const QString& dir, const Options& options, QString* error) {
    for (int slot : options.saveSlots) {
        if (slot < 1 || slot > gamefolder::kSlotCount) {
            return fail(error, QStringLiteral("세이브 슬롯 번호는 1부터 9까지입니다: %1").arg(slot));
        }
    }
    if (!QDir().mkpath(dir)) {
        return fail(error, QStringLiteral("폴더를 만들 수 없습니다.\n%1").arg(QDir::toNativeSeparators(dir)));
    }
    auto path = [&](const QString& name) { return gamefolder::filePath(dir, name); };
    if (!writeFile(path(gamefolder::kScenario), scenarioFile(options.seed), error)) return false;
    if (!writeFile(path(gamefolder::kSystemSave), systemSaveFile(options.seed), error)) return false;
    if (!writeFile(path(gamefolder::kPalettes), paletteFile(), error)) return false;
    for (int slot : options.saveSlots) {
        if (!writeFile(path(gamefolder::slotFileName(slot)), slotFile(slot, options.seed), error))
            return false;
    }
    if (options.pictures && !writePictureStore(path(gamefolder::kPictures), error)) return false;
    return writeFile(path(gamefolder::kExecutable), executablePlaceholder(), error);
}

}  // namespace demo
