#include "gamefiles/cp949.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <array>
#include <memory>

namespace gamefiles {

namespace cp949 {
namespace {
constexpr const char* kCodecName = "windows-949";
}

QString decode(QByteArrayView bytes) {
    // Opening the converter costs far more than decoding a name, and name tables decode thousands of
    // fields: keep one stateless decoder per thread.
    thread_local QStringDecoder decoder(kCodecName, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

namespace {
// What the converter makes of single bytes and byte pairs, learnt from the converter itself so that a field
// decoded through these tables is the text decode() gives, byte for byte.
class FieldTables {
public:
    FieldTables() {
        for (int b = 0; b < 0x80; ++b) {
            // A byte below 0x80 is a character of its own when it decodes to itself and leaves the converter
            // ready for the next byte: followed by a space, it gives itself and the space.
            const char probe[2] = {char(b), ' '};
            const QString text = decode(QByteArrayView(probe, 2));
            m_ascii[b] = text.size() == 2 && text[0].unicode() == b && text[1] == u' ';
        }
        for (int b = 0x80; b < 0x100; ++b) {
            // A lead byte gives nothing on its own at the end of the bytes: it waits for its second byte.
            const char probe = char(b);
            m_lead[b - 0x80] = decode(QByteArrayView(&probe, 1)).isEmpty();
        }
    }

    bool isAscii(uchar b) const { return b < 0x80 && m_ascii[b]; }

    // The one character a lead byte and the byte after it make, or kNoCharacter.
    char16_t pair(uchar lead, uchar trail) {
        char16_t& unit = m_pairs[lead << 8 | trail];
        if (unit == kUnknown) unit = probePair(lead, trail);
        return unit;
    }

    static constexpr char16_t kUnknown = 0, kNoCharacter = 0xFFFF;

private:
    char16_t probePair(uchar lead, uchar trail) const {
        if (lead < 0x80 || !m_lead[lead - 0x80]) return kNoCharacter;
        // The two bytes are one character when, followed by a space, they give one unit and the space: the
        // second byte was not left over, and the converter is back at its start afterwards. A replacement
        // character is left to the converter, which knows how many bytes it stands for.
        const char probe[3] = {char(lead), char(trail), ' '};
        const QString text = decode(QByteArrayView(probe, 3));
        if (text.size() != 2 || text[1] != u' ') return kNoCharacter;
        const char16_t unit = text[0].unicode();
        if (unit == kUnknown || unit == kNoCharacter || unit == 0xFFFD || QChar::isSurrogate(unit))
            return kNoCharacter;
        return unit;
    }

    std::array<bool, 0x80> m_ascii{};
    std::array<bool, 0x80> m_lead{};
    std::array<char16_t, 0x10000> m_pairs{};
};

FieldTables& fieldTables() {
    thread_local std::unique_ptr<FieldTables> tables;
    if (!tables) tables = std::make_unique<FieldTables>();
    return *tables;
}

// Decodes bytes through the tables into out, which has room for bytes.size() units; false when a byte
// needs the converter.
bool decodeThroughTables(QByteArrayView bytes, char16_t* out, qsizetype* count) {
    FieldTables& tables = fieldTables();
    const auto* p = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype size = bytes.size();
    qsizetype n = 0;
    for (qsizetype i = 0; i < size;) {
        if (tables.isAscii(p[i])) {
            out[n++] = p[i++];
            continue;
        }
        if (i + 1 == size) return false;
        const char16_t unit = tables.pair(p[i], p[i + 1]);
        if (unit == FieldTables::kNoCharacter) return false;
        out[n++] = unit;
        i += 2;
    }
    *count = n;
    return true;
}
}  // namespace

qsizetype decodeField(QByteArrayView bytes, char16_t* out, qsizetype capacity) {
    constexpr qsizetype kShort = 16;
    capacity = std::max<qsizetype>(capacity, 0);
    if (bytes.size() <= kShort) {
        char16_t units[kShort];
        qsizetype count = 0;
        if (decodeThroughTables(bytes, units, &count)) {
            const qsizetype n = std::min(count, capacity);
            std::copy_n(units, n, out);
            return n;
        }
    }
    const QString text = decode(bytes);
    const qsizetype n = std::min(text.size(), capacity);
    std::copy_n(reinterpret_cast<const char16_t*>(text.constData()), n, out);
    return n;
}

bool encode(const QString& text, QByteArray* out) {
    // One encoder per thread, as for decode: a check of a whole game folder encodes thousands of names. Its
    // error flag outlives a call, so a character it could not encode (written as a substitute) is found by
    // the round trip alone, which also finds the substitutes it makes silently.
    thread_local QStringEncoder encoder(kCodecName, QStringConverter::Flag::Stateless);
    const QByteArray bytes = encoder.encode(text);
    if (decode(bytes) != text) return false;
    *out = bytes;
    return true;
}

bool canEncode(const QString& text) {
    QByteArray ignored;
    return encode(text, &ignored);
}

bool encodeField(const QString& text, int width, QByteArray* out) {
    QByteArray bytes;
    if (!encode(text, &bytes)) return false;
    if (bytes.size() > width) {
        // Walk whole characters: a lead byte >= 0x81 starts a two-byte character.
        int cut = 0;
        while (cut < bytes.size()) {
            const int len = static_cast<unsigned char>(bytes[cut]) >= 0x81 ? 2 : 1;
            if (cut + len > width) break;
            cut += len;
        }
        bytes.truncate(cut);
    }
    bytes.append(QByteArray(width - bytes.size(), ' '));
    *out = bytes;
    return true;
}

int encodedLength(const QString& text) {
    QByteArray bytes;
    if (encode(text, &bytes)) return int(bytes.size());
    int length = 0;
    for (const QChar ch : text) length += ch.unicode() < 0x80 ? 1 : 2;
    return length;
}

}  // namespace cp949

}  // namespace gamefiles
