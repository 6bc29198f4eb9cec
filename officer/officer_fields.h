#pragma once
// The ranges of the officer's number fields, shared by every editor of officers: what each field of the
// records can hold (a save refuses anything outside it, so nothing is written truncated) and the upper limit
// of the officer panel's box for it (a larger typed number is replaced). A value an editor may store lies
// within both. Also the texts of the sex and health rows.

#include <QString>
#include <QStringList>

#include "officer/officer_record.h"

namespace officer {

struct FieldRange {
    int low = 0, high = 0;
};

// What the fields hold.
namespace FieldRanges {
constexpr FieldRange Byte{0, 255};          // abilities, experience, 충성, 행동력, 봉록
constexpr FieldRange Word{0, 65535};        // 공적, 명성
constexpr FieldRange Money{-32768, 32767};  // 소지금, signed 16-bit
constexpr FieldRange Birth{OfficerNameLayout::BirthBase, OfficerNameLayout::BirthBase + 255};
constexpr FieldRange Face{0, gamefiles::kHighestFace};
}  // namespace FieldRanges

// The upper limits of the officer panel's boxes (the replacement of a larger number is the panel's).
namespace BoxLimits {
constexpr int Ability = 100, Experience = 100, Loyalty = 100, Stipend = 255, ActionPoints = 200;
constexpr int Merit = 65535, Fame = 65535, Money = 10000, Birth = 255;
}  // namespace BoxLimits

// The range a field may take in an editor that offers no box of its own (a table, a batch): the field's
// range cut at the box's limit.
constexpr FieldRange editableRange(FieldRange field, int boxLimit) {
    return {field.low, boxLimit < field.high ? boxLimit : field.high};
}

// Rows of the sex and health boxes.
inline QStringList sexRowTexts() {
    return {QStringLiteral("남"), QStringLiteral("여")};
}
inline QStringList healthRowTexts() {
    return {QStringLiteral("양호"), QStringLiteral("경증"), QStringLiteral("중증")};
}

}  // namespace officer
