#pragma once
// Text in the game's files is code page 949 (Microsoft's Korean code page, Qt codec "windows-949").
// Qt's "CP949" is IBM's table and decodes many Hangul syllables wrongly, so every text field of the
// editor goes through these functions and nothing else.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace cp949 {

// Decodes the bytes in full: trailing spaces and NUL bytes stay in the text.
QString decode(QByteArrayView bytes);

// Encodes text; returns false (and leaves *out untouched) when a character has no code in code page 949.
bool encode(const QString& text, QByteArray* out);

// True when every character of text can be stored in code page 949.
bool canEncode(const QString& text);

// Bytes text takes in code page 949. A character the code page cannot hold counts as two bytes (it is
// refused when the text is saved, but it still takes room while the text is typed).
int encodedLength(const QString& text);

// A fixed-width field: the encoded text left-aligned, padded with spaces (0x20) to width bytes, and cut
// at width bytes. A double-byte character that would be split by the cut is left out (its place is padded),
// so a field never ends in half a character. Returns false for text the code page cannot hold.
bool encodeField(const QString& text, int width, QByteArray* out);

}  // namespace cp949
