#pragma once
// The number fields of the custom officer (svd_sys.sav) and of the original officer (D_sce.t8), one row each
// (gamefiles/field_table.h): the new-officer dialog builds its number boxes from these tables, its saves
// refuse by them and the check takes its limits from them. The sex row, tactics, specialties and name parts
// are choices and texts of the dialog, not number fields.

#include <QList>

#include "gamefiles/field_table.h"
#include "newofficer/custom_officer.h"
#include "newofficer/original_officer.h"

namespace newofficer {

using CustomField = gamefiles::fields::Field<CustomOfficerRecord>;
using OriginalField = gamefiles::fields::Field<OriginalOfficerRecord>;

// Rows of customFields(): abilities, experience, birth year, face. originalFields() has the same rows
// without the experience, so its BirthYear is CustomFieldId::BirthYear - 4.
namespace CustomFieldId {
enum : int {
    Ability1,
    Experience1 = Ability1 + gamefiles::kAbilityCount,
    BirthYear = Experience1 + gamefiles::kAbilityCount,
    Face,
    Count
};
}  // namespace CustomFieldId
namespace OriginalFieldId {
enum : int { Ability1, BirthYear = Ability1 + gamefiles::kAbilityCount, Face, Count };
}  // namespace OriginalFieldId

const QList<CustomField>& customFields();
const QList<OriginalField>& originalFields();

}  // namespace newofficer
