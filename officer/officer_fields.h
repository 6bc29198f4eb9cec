#pragma once
// The officer's number fields, one row each (gamefiles/field_table.h): the officer panel builds its number
// boxes from this table, the officer table its columns, the command line its keys, every save its refusals
// and the check its limits. Also the texts of the sex and health rows.
//
// Not in the table: 임관 (its box limit and its code follow the current year), the affiliation (force,
// location, status, rank: decoded and encoded together), the choices (sex, health, privilege, strategy,
// 실행), tactics, specialties and the name parts.

#include <QList>
#include <QString>
#include <QStringList>

#include "gamefiles/field_table.h"
#include "officer/officer_record.h"

namespace officer {

using OfficerField = gamefiles::fields::Field<OfficerRecords>;

// Rows of officerFields(), in order.
namespace OfficerFieldId {
enum : int {
    Face,
    Ability1,  // 무력 지력 정치 매력
    Experience1 = Ability1 + gamefiles::kAbilityCount,
    Loyalty = Experience1 + gamefiles::kAbilityCount,
    ActionPoints,
    Stipend,
    Merit,
    Fame,
    Money,
    BirthYear,
    Count
};
}  // namespace OfficerFieldId

// Every number field of the officer's records.
const QList<OfficerField>& officerFields();
inline const OfficerField& officerField(int id) {
    return officerFields()[id];
}

// Rows of the sex and health boxes.
inline QStringList sexRowTexts() {
    return {QStringLiteral("남"), QStringLiteral("여")};
}
inline QStringList healthRowTexts() {
    return {QStringLiteral("양호"), QStringLiteral("경증"), QStringLiteral("중증")};
}

}  // namespace officer
