#pragma once
// Text in the game's files is code page 949 (Microsoft's Korean code page, Qt codec "windows-949").
// Qt's "CP949" is IBM's table and decodes many Hangul syllables wrongly, so every text field of the
// editor goes through these functions and nothing else.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace gamefiles {

namespace cp949 {

// Decodes the bytes in full: trailing spaces and NUL bytes stay in the text.
QString decode(QByteArrayView bytes);

// Decodes a short field (such as a 4-byte name part) through tables of the code page that fill up once per
// thread as byte pairs turn up, so a name table of thousands of fields costs no converter call per field.
// Writes the first units (at most capacity) of exactly the text decode(bytes) gives and returns how many it
// wrote. A field the tables cannot vouch for (a lead byte at its end, a pair that is no character, a byte
// above 0x7F on its own) is handed to decode().
qsizetype decodeField(QByteArrayView bytes, char16_t* out, qsizetype capacity);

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

}  // namespace gamefiles
