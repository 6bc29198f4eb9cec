#include "gamefiles/cp949.h"

#include <QStringDecoder>
#include <QStringEncoder>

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

bool encode(const QString& text, QByteArray* out) {
    QStringEncoder encoder(kCodecName, QStringConverter::Flag::Stateless);
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError()) return false;
    // The converter may substitute '?' silently for characters outside the code page; a round trip finds
    // them.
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
