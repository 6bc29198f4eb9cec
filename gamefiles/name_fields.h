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

namespace gamefiles {

namespace namefields {

constexpr int kPartWidth = 4;       // each of the three name parts
constexpr int kFullNameWidth = 10;  // surname and given name, then NUL

// What a text box shows for a stored field: the bytes up to the first NUL, decoded, surrounding spaces
// removed.
QString shownText(QByteArrayView field);

// The text of a NUL-ended field up to its first NUL, spaces kept.
QString textBeforeNul(QByteArrayView field);

// The labels of the three name parts (성, 이름, 자), as their boxes are captioned and refusals name them.
extern const std::array<QString, 3> kNamePartLabels;

// The stored form of a name part: the text with every space dropped (what is written, before padding).
QString storedNamePart(const QString& text);
// Bytes the stored form of a name part takes in code page 949 (a character it cannot hold counts two).
int storedNamePartLength(const QString& text);

// The name-part rule: the first four characters of the stored form, a NUL for each character it lacks,
// encoded and padded with spaces to 4 bytes, cut at 4 bytes ("조" gives the two bytes of 조 and two NUL
// bytes; "자 룡" the four bytes of 자룡). False for text that code page 949 cannot hold.
bool encodeNamePart(const QString& text, QByteArray* out);

// Bytes of the full name: surname and given name (each in its stored form, spaces dropped), one NUL, padded
// with spaces, cut at 10 bytes.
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

// The name rule of every officer-like record in one call: each part stored at parts[p] only when its text
// changed (surrounding spaces aside), the full name at fullName (-1: the record has none) only when 성 or
// 이름 changed. False, record unchanged and *error a Korean refusal naming the part's box ("자에 ..."),
// when a changed part holds a character code page 949 cannot store.
bool storeNames(QByteArray* record, const std::array<int, 3>& parts, int fullName,
                const std::array<QString, 3>& names, QString* error);

// The Korean refusal for a name or text that holds a character code page 949 cannot store.
QString unstorableTextMessage(const QString& field, const QString& text);

}  // namespace namefields

}  // namespace gamefiles
