/*
 * Moves name text between edit boxes and fixed-width code page 949 fields inside a record's bytes.
 * Reading cuts a field at its NUL and trims it; writing drops spaces, encodes to the field's width
 * and overwrites those bytes. patchNames and storeNames work on a copy of the record, so a refusal
 * halfway leaves the caller's bytes alone. The parts are patched before the full name, because
 * their changed flags decide whether it is rewritten.
 */
#include "gamefiles/name_fields.h"

#include "gamefiles/cp949.h"

namespace gamefiles {

namespace namefields {

QString textBeforeNul(QByteArrayView field) {
    // A NUL byte is never the second byte of a code page 949 character, so the cut never splits one.
    const qsizetype nul = field.indexOf('\0');
    return cp949::decode(nul < 0 ? field : field.first(nul));
}

QString shownText(QByteArrayView field) {
    return textBeforeNul(field).trimmed();
}

const std::array<QString, 3> kNamePartLabels{QStringLiteral("성"), QStringLiteral("이름"),
                                             QStringLiteral("자")};

QString storedNamePart(const QString& text) {
    QString stored = text;
    // Only the ASCII space is removed, inside the text as well as around it; a tab or a full-width
    // space stays.
    stored.remove(QLatin1Char(' '));
    return stored;
}

int storedNamePartLength(const QString& text) {
    return cp949::encodedLength(storedNamePart(text));
}

bool encodeNamePart(const QString& text, QByteArray* out) {
    const QString stored = storedNamePart(text);
    // The NULs are counted per missing character, not per byte: 조 becomes one character and three
    // NULs, 5 bytes, and the cut at 4 leaves two NULs. Two Korean characters fill all 4 bytes, so
    // no NUL remains.
    QString four = stored.left(kPartWidth);
    while (four.size() < kPartWidth) four += QChar(0);
    // encodeField pads with spaces and never keeps half of a two-byte character at the cut.
    return cp949::encodeField(four, kPartWidth, out);
}

bool encodeFullName(const QString& surname, const QString& given, QByteArray* out) {
    // Neither name is cut to four bytes first. Two names of two Korean characters each take 8
    // bytes, the NUL is the ninth and one space the tenth.
    return cp949::encodeField(storedNamePart(surname) + storedNamePart(given) + QChar(0), kFullNameWidth,
                              out);
}

bool encodeEndedText(const QString& text, int width, QByteArray* out) {
    return cp949::encodeField(text + QChar(0), width, out);
}

// offset + 4 must lie within the record. Inner spaces count in the comparison: typing "자 룡" over a
// stored 자룡 sets *changed although the stored form is the same.
bool patchNamePart(QByteArray* record, int offset, const QString& text, bool* changed) {
    *changed = false;
    // Surrounding spaces are dropped by the rule anyway, so they alone do not change a name.
    if (text.trimmed() == shownText(QByteArrayView(*record).sliced(offset, kPartWidth))) return true;
    QByteArray field;
    if (!encodeNamePart(text, &field)) return false;
    *changed = true;
    record->replace(offset, kPartWidth, field);
    return true;
}

bool patchFullName(QByteArray* record, int offset, const QString& surname, const QString& given,
                   bool partsChanged) {
    if (!partsChanged) return true;
    QByteArray field;
    if (!encodeFullName(surname, given, &field)) return false;
    record->replace(offset, kFullNameWidth, field);
    return true;
}

QString unstorableTextMessage(const QString& field, const QString& text) {
    return QStringLiteral("%1에 게임에서 쓸 수 없는 글자가 있습니다: %2\n저장하지 않았습니다.")
        .arg(field, text);
}

bool patchNames(QByteArray* record, const std::array<int, 3>& parts, int fullName,
                const std::array<QString, 3>& names, QString* refused) {
    QByteArray patched = *record;
    std::array<bool, 3> changed{};
    for (int p = 0; p < 3; ++p)
        if (!patchNamePart(&patched, parts[p], names[p], &changed[p])) {
            if (refused) *refused = names[p];
            return false;
        }
    // changed[2] is left out because the full name holds only the first two parts; both go in even
    // when just one changed.
    if (!patchFullName(&patched, fullName, names[0], names[1], changed[0] || changed[1])) {
        if (refused) *refused = names[0] + names[1];
        return false;
    }
    *record = patched;
    return true;
}

bool storeNames(QByteArray* record, const std::array<int, 3>& parts, int fullName,
                const std::array<QString, 3>& names, QString* error) {
    QByteArray patched = *record;
    std::array<bool, 3> changed{};
    for (int p = 0; p < 3; ++p)
        if (!patchNamePart(&patched, parts[p], names[p], &changed[p])) {
            if (error) *error = unstorableTextMessage(kNamePartLabels[p], names[p].trimmed());
            return false;
        }
    if (fullName >= 0 && !patchFullName(&patched, fullName, names[0], names[1], changed[0] || changed[1])) {
        if (error)
            *error = unstorableTextMessage(kNamePartLabels[0], names[0].trimmed() + names[1].trimmed());
        return false;
    }
    *record = patched;
    return true;
}

}  // namespace namefields

}  // namespace gamefiles
