#include "gamefiles/cp949.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <array>
#include <memory>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace gamefiles {

namespace cp949 {
namespace {
constexpr const char* kCodecName = "windows-949";

#ifdef Q_OS_WIN
// Qt for Windows is built without ICU and then has no code page 949 of its own; Windows converts it itself.
// These two functions give exactly what ICU's "windows-949" gives, so a name reads and saves the same on
// every platform.
constexpr UINT kCodePage = 949;

bool qtHasCodec() {
    static const bool has = QStringDecoder(kCodecName).isValid();
    return has;
}

// One character through Windows, refusing bytes that are no character; false when Windows refuses them.
bool windowsDecodeStrict(const char* bytes, int size, QString* out) {
    if (size == 0) {
        out->clear();
        return true;
    }
    const int units = MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes, size, nullptr, 0);
    if (units <= 0) return false;
    out->resize(units);
    MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes, size, reinterpret_cast<wchar_t*>(out->data()),
                        units);
    return true;
}

QString windowsDecode(QByteArrayView bytes) {
    QString text;
    if (bytes.size() > 0x7FFFFFFF) return text;
    if (windowsDecodeStrict(bytes.data(), int(bytes.size()), &text)) return text;
    // Windows refuses the whole run when any piece of it is no character (and replaces such pieces
    // differently from ICU when asked not to refuse): go piece by piece as ICU does. A lead byte 0x81..0xFE
    // takes the byte after it when that byte lies in 0x40..0x7E or 0x80..0xFE, the two giving one character
    // or one U+FFFD; any other byte after a lead is left for the next piece and the lead gives U+FFFD. A lead
    // byte at the very end gives nothing. The single bytes 0x80 and 0xFF are U+0080 and U+F8F7.
    const auto* p = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype size = bytes.size();
    text.clear();
    text.reserve(size);
    QString piece;
    for (qsizetype i = 0; i < size;) {
        const uchar b = p[i];
        if (b < 0x80) {
            text.append(QChar(b));
            ++i;
        } else if (b == 0x80 || b == 0xFF) {
            text.append(QChar(b == 0x80 ? char16_t(0x0080) : char16_t(0xF8F7)));
            ++i;
        } else if (i + 1 == size) {
            break;
        } else {
            const uchar t = p[i + 1];
            const bool takesTrail = (t >= 0x40 && t <= 0x7E) || (t >= 0x80 && t <= 0xFE);
            if (takesTrail && windowsDecodeStrict(reinterpret_cast<const char*>(p + i), 2, &piece) &&
                piece.size() == 1)
                text.append(piece);
            else
                text.append(QChar::ReplacementCharacter);
            i += takesTrail ? 2 : 1;
        }
    }
    return text;
}

// Encodes through Windows; false when Windows had to put its default character for one that code page 949
// does not hold. No best-fit mapping, so no character turns silently into a look-alike.
bool windowsEncode(const QString& text, QByteArray* out) {
    if (text.isEmpty()) {
        out->clear();
        return true;
    }
    if (text.size() > 0x3FFFFFFF) return false;
    const auto* units = reinterpret_cast<const wchar_t*>(text.utf16());
    const int count = int(text.size());
    BOOL usedDefault = FALSE;
    const int size =
        WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, units, count, nullptr, 0, nullptr, &usedDefault);
    if (size <= 0 || usedDefault) return false;
    QByteArray bytes(size, Qt::Uninitialized);
    WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, units, count, bytes.data(), size, nullptr,
                        &usedDefault);
    if (usedDefault) return false;
    *out = bytes;
    return true;
}
#endif
}  // namespace

QString decode(QByteArrayView bytes) {
#ifdef Q_OS_WIN
    if (!qtHasCodec()) return windowsDecode(bytes);
#endif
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
    QByteArray bytes;
#ifdef Q_OS_WIN
    if (!qtHasCodec()) {
        if (!windowsEncode(text, &bytes)) return false;
    } else
#endif
    {
        thread_local QStringEncoder encoder(kCodecName, QStringConverter::Flag::Stateless);
        bytes = encoder.encode(text);
    }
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
