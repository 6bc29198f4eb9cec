#pragma once
// The text fields that officer-like records share (the officer name record of a save slot, the custom
// officer record of the system save, the child record of a save slot and the original officer record of
// the scenario): how a stored field is shown in a text box and how a box's text is stored again.
//
// A name part is 4 bytes of code page 949; the full name is 10 bytes (surname, given name, one NUL, spaces);
// a free text such as a child's description is the text, one NUL and spaces up to the field's width.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>

namespace namefields {

constexpr int kPartWidth = 4;       // each of the three name parts
constexpr int kFullNameWidth = 10;  // surname and given name, then NUL

// What a text box shows for a stored field: the bytes up to the first NUL, decoded, surrounding spaces
// removed.
QString shownText(QByteArrayView field);

// The text of a NUL-ended field up to its first NUL, spaces kept.
QString textBeforeNul(QByteArrayView field);

// The name-part rule: each of the first four characters of text with spaces dropped, a NUL for each
// character the text lacks, encoded and padded with spaces to 4 bytes, cut at 4 bytes ("조" gives the two
// bytes of 조 and two NUL bytes). False for text that code page 949 cannot hold.
bool encodeNamePart(const QString& text, QByteArray* out);

// Bytes of the full name: surname and given name (each trimmed), one NUL, padded with spaces, cut at 10
// bytes.
bool encodeFullName(const QString& surname, const QString& given, QByteArray* out);

// A free text field: the text, one NUL, padded with spaces and cut at width bytes (a text of width bytes or
// more loses its NUL). False for text that code page 949 cannot hold.
bool encodeEndedText(const QString& text, int width, QByteArray* out);

// Stores a name part at offset of record unless text is what the field shows already: a name the user did
// not change keeps its stored bytes, whatever padding or stray bytes they hold. Sets *changed accordingly.
// False (record untouched) for text that code page 949 cannot hold.
bool patchNamePart(QByteArray* record, int offset, const QString& text, bool* changed);

// Stores the full name at offset when either name part changed; keeps the stored bytes otherwise.
bool patchFullName(QByteArray* record, int offset, const QString& surname, const QString& given,
                   bool partsChanged);

// Stores the three name parts at `parts` and the full name at `fullName` by the two rules above, in one
// step: false (record unchanged, *refused the text that could not be stored) when a changed text holds a
// character code page 949 cannot store.
bool patchNames(QByteArray* record, const std::array<int, 3>& parts, int fullName,
                const std::array<QString, 3>& names, QString* refused);

// The Korean refusal for a name or text that holds a character code page 949 cannot store.
QString unstorableTextMessage(const QString& field, const QString& text);

}  // namespace namefields
