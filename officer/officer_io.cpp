#include "officer/officer_io.h"

#include <QtEndian>

#include "gamefiles/active_officers.h"
#include "gamefiles/field_checks.h"
#include "gamefiles/journal.h"
#include "gamefiles/name_fields.h"
#include "gamefiles/sections.h"
#include "officer/item_owners.h"
#include "officer/officer_fields.h"

using namespace gamefiles;

namespace officer {

namespace {
qint64 officerOffset(int n) {
    return SlotLayout::OfficerOffset + SlotLayout::OfficerSize * n;
}
qint64 locationOffset(int n) {
    return SlotLayout::LocationOffset + SlotLayout::LocationSize * n;
}
qint64 nameOffset(int n) {
    return SlotLayout::NameOffset + SlotLayout::NameSize * n;
}

using fieldchecks::Check;
}  // namespace

bool readOfficerRecords(const recordio::Source& slotFile, int n, OfficerRecords* records, QString* error) {
    if (n < 0 || n >= SlotLayout::OfficerCount) return false;
    // One opening of the slot file for the three records: switching officers reads them every time.
    QList<QByteArray> runs;
    if (!recordio::readRanges(slotFile,
                              {{officerOffset(n), SlotLayout::OfficerSize},
                               {locationOffset(n), SlotLayout::LocationSize},
                               {nameOffset(n), SlotLayout::NameSize}},
                              &runs, error))
        return false;
    records->officer.bytes = runs[0];
    records->location.bytes = runs[1];
    records->name.bytes = runs[2];
    return true;
}

OfficerValues officerValues(const OfficerRecords& records, int curYear, qint16 face) {
    using namespace OfficerLayout;
    const OfficerRecord& o = records.officer;
    OfficerValues v;
    for (int i = 0; i < AbilityCount; ++i) {
        v.abilities[i] = o.byte(Abilities + i);
        v.experience[i] = o.byte(Experience + i);
    }
    v.loyalty = o.byte(Loyalty);
    v.actionPoints = o.byte(ActionPoints);
    v.stipend = o.byte(Stipend);
    v.appointment = appointmentShown(o.byte(Appointment), curYear);
    v.merit = o.word(Merit);
    v.fame = o.word(Fame);
    v.money = o.money();
    v.birthYear = records.name.birthCode() + OfficerNameLayout::BirthBase;
    v.sexRow = records.name.sex();
    v.healthRow = healthRow(o.healthCode());
    v.privilegeRow = o.privilege();
    v.strategyRow = o.strategy();
    v.실행 = o.실행();
    for (int p = 0; p < 3; ++p) v.nameParts[p] = records.name.namePart(p + 1);
    for (int k = 1; k <= TacticCount; ++k) v.tactics[k - 1] = o.tacticLevel(k);
    for (int b = 1; b <= SpecialtyCount; ++b) v.specialties[b - 1] = o.specialty(b);
    v.face = face;
    return v;
}

bool applyOfficerValues(const OfficerValues& v, int curYear, OfficerRecords* records, QString* error) {
    using namespace OfficerLayout;
    QList<Check> checks;
    using namespace officer::FieldRanges;
    const auto check = [&](const QString& field, int value, officer::FieldRange range) {
        checks.append({field, value, range.low, range.high});
    };
    for (int i = 0; i < AbilityCount; ++i) {
        check(kAbilityNames[i], v.abilities[i], Byte);
        check(kExperienceNames[i], v.experience[i], Byte);
    }
    check(QStringLiteral("충성"), v.loyalty, Byte);
    check(QStringLiteral("행동력"), v.actionPoints, Byte);
    check(QStringLiteral("봉록"), v.stipend, Byte);
    check(QStringLiteral("공적"), v.merit, Word);
    check(QStringLiteral("명성"), v.fame, Word);
    check(QStringLiteral("소지금"), v.money, officer::FieldRanges::Money);
    check(QStringLiteral("출생"), v.birthYear, Birth);
    check(QStringLiteral("얼굴 번호"), v.face, Face);
    if (!fieldchecks::checkAll(checks, error)) return false;
    const int appointment = appointmentCode(v.appointment, curYear);
    if (appointment < 0 || appointment > 255) {
        if (error)
            *error =
                QStringLiteral("현재 연도(%1년)에서는 임관 값을 저장할 수 없습니다.\n저장하지 않았습니다.")
                    .arg(curYear);
        return false;
    }

    OfficerRecords r = *records;
    OfficerRecord& o = r.officer;
    o.setByte(Appointment, appointment);
    for (int i = 0; i < AbilityCount; ++i) {
        o.setByte(Abilities + i, v.abilities[i]);
        o.setByte(Experience + i, v.experience[i]);
    }
    o.setByte(Loyalty, v.loyalty);
    o.setByte(ActionPoints, v.actionPoints);
    o.setByte(Stipend, v.stipend);
    o.setWord(Merit, quint16(v.merit));
    o.setWord(Fame, quint16(v.fame));
    o.set실행(v.실행);
    o.setHealthCode(healthCodeOfRow(v.healthRow));
    o.setPrivilege(v.privilegeRow);
    o.setStrategy(v.strategyRow);
    o.setSpecialties(v.specialties);
    o.setTacticLevels(v.tactics);
    o.setMoney(qint16(v.money));

    r.location.clearLastByte();
    r.name.setBirthCode(v.birthYear - OfficerNameLayout::BirthBase);
    r.name.setFace(v.face);
    r.name.setSex(v.sexRow);
    // A name left as loaded keeps its bytes, also bytes the code page cannot decode.
    if (!namefields::storeNames(&r.name.bytes, OfficerNameLayout::Parts, OfficerNameLayout::FullName,
                                v.nameParts, error))
        return false;
    *records = r;
    return true;
}

bool activeOfficerPatch(const QString& slotPath, int n, std::optional<recordio::Patch>* patch, bool* full,
                        QString* error) {
    patch->reset();
    *full = false;
    ActiveOfficerTable table;
    if (!table.read(slotPath, error)) return false;
    const int entry = table.placeOf(n);
    if (entry < 0)
        *full = true;
    else if (table.entries[entry] != n)
        *patch = ActiveOfficerTable::entryPatch(entry, qint16(n));
    return true;
}

QList<recordio::Patch> officerPatches(int n, const OfficerRecords& records, const OfficerRecords* read) {
    QList<recordio::Patch> patches{{officerOffset(n), records.officer.bytes},
                                   {locationOffset(n), records.location.bytes},
                                   {nameOffset(n), records.name.bytes}};
    if (read) {
        patches[0].expected = read->officer.bytes;
        patches[1].expected = read->location.bytes;
        patches[2].expected = read->name.bytes;
    }
    return patches;
}

bool composeOfficerSave(const QString& slotPath, const OfficerSaveRequest& request, int curYear,
                        QList<recordio::Patch>* patches, OfficerRecords* saved, bool* activeTableFull,
                        QString* error) {
    const int n = request.officer;
    *activeTableFull = false;
    if (n < 0 || n >= SlotLayout::OfficerCount) {
        if (error)
            *error = QStringLiteral("장수 번호 %1은(는) 없는 번호입니다.\n저장하지 않았습니다.").arg(n);
        return false;
    }
    if (n == kFirstSeparator || n == kSecondSeparator) {
        // The separators are list entries, not officers: a save would write a name and face 0 over them.
        if (error) *error = QStringLiteral("구분선(=========)은 장수가 아니므로 저장할 수 없습니다.");
        return false;
    }
    OfficerRecords records = request.read;
    if (!applyOfficerValues(request.values, curYear, &records, error)) return false;
    request.affiliation.encode(request.forceCodes, &records.officer, &records.location);

    QList<recordio::Patch> result = officerPatches(n, records, &request.read);
    if (request.itemOwners.size() == size_t(SlotLayout::ItemCount))
        result += itemOwnerPatches(request.itemOwners, request.itemOwnersRead);
    const AffiliationEditor& a = request.affiliation;
    const bool listed =
        a.kind() == officer::AffiliationKind::Force ||
        (a.kind() == officer::AffiliationKind::NoForce && a.statusRow() >= 0 && a.statusRow() < 3);
    if (listed) {
        std::optional<recordio::Patch> active;
        if (!activeOfficerPatch(slotPath, n, &active, activeTableFull, error)) return false;
        if (active) result.append(*active);
    }
    *patches = result;
    if (saved) *saved = records;
    return true;
}

bool saveOfficer(const QString& slotPath, const OfficerSaveRequest& request, int curYear,
                 OfficerRecords* saved, bool* activeTableFull, QString* error,
                 recordio::WriteFailure* failure) {
    if (failure) *failure = recordio::WriteFailure::Failed;
    // The officer was read from this file: one that vanished or shrank since gets its own message, not that
    // of the active-officer table read below.
    if (!recordio::stillThere(slotPath, SlotLayout::MinimumSize, error)) return false;
    QList<recordio::Patch> patches;
    OfficerRecords records;
    if (!composeOfficerSave(slotPath, request, curYear, &patches, &records, activeTableFull, error))
        return false;
    const journal::SaveLabel label(QStringLiteral("장수 %1").arg(request.officer));
    if (!recordio::writeRecords(slotPath, patches, error, failure)) return false;
    if (saved) *saved = records;
    return true;
}

}  // namespace officer
