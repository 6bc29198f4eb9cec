/*
 * Presents the custom officers of the system save as table rows. customColumns describes the
 * columns, readCustomRows loads the officers, and customCells flattens one of them into cells.
 * Columns and cells are matched by position alone, so a column added, moved or removed in one
 * function needs the same change in the other.
 */
#include "newofficer/custom_table.h"

#include "gamefiles/game_folder.h"
#include "gamefiles/record_io.h"

using namespace gamefiles;

namespace newofficer {

namespace {
batch::Column numberColumn(const char* key, const QString& header) {
    return batch::Column{QString::fromLatin1(key), header, true, false};
}
batch::Column textColumn(const char* key, const QString& header) {
    return batch::Column{QString::fromLatin1(key), header, false, false};
}
}  // namespace

const QList<batch::Column>& customColumns() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers that hold it.
    static const QList<batch::Column> columns = [] {
        QList<batch::Column> c{
            numberColumn("number", QStringLiteral("번호")), textColumn("name", QStringLiteral("이름")),
            textColumn("surname", QStringLiteral("성")), textColumn("given_name", QStringLiteral("명")),
            textColumn("style_name", QStringLiteral("자"))};
        // The keys of the officer table, so a script reads both alike.
        const char* abilityKeys[kAbilityCount] = {"strength", "intelligence", "politics", "charm"};
        const char* experienceKeys[kAbilityCount] = {"strength_exp", "intelligence_exp", "politics_exp",
                                                     "charm_exp"};
        // All abilities come before all experience values, the same order as the two loops in
        // customCells.
        for (int i = 0; i < kAbilityCount; ++i) c << numberColumn(abilityKeys[i], kAbilityNames[i]);
        for (int i = 0; i < kAbilityCount; ++i) c << numberColumn(experienceKeys[i], kExperienceNames[i]);
        c << numberColumn("birth_year", QStringLiteral("출생")) << textColumn("sex", QStringLiteral("성별"))
          << numberColumn("face", QStringLiteral("얼굴")) << textColumn("specialties", QStringLiteral("특기"))
          << textColumn("tactics", QStringLiteral("전법"));
        return c;
    }();
    return columns;
}

bool readCustomRows(const QString& gameFolder, QList<CustomRow>* rows, QString* error) {
    QList<QByteArray> records;
    // One call reads the whole run of records; the + 1 counts the last officer too, so 660 to 759
    // makes 100.
    if (!recordio::readRecords(gamefolder::filePath(gameFolder, gamefolder::kSystemSave),
                               customOffset(kFirstCustom), CustomOfficerLayout::Size,
                               kLastCustom - kFirstCustom + 1, &records, error))
        return false;
    // Rows are gathered here and moved out at the end, so a failed read leaves the caller's *rows
    // as it was.
    QList<CustomRow> result;
    for (int i = 0; i < records.size(); ++i) {
        CustomOfficerRecord record;
        record.bytes = records[i];
        // A record with neither 성 nor 이름 is skipped as an empty place, even if its third name part
        // holds text.
        if (record.namePart(1).isEmpty() && record.namePart(2).isEmpty()) continue;
        // The number comes from the record's place, not from the count of rows so far: if only
        // places 0 and 2 are used, the rows are 660 and 662.
        result.append({kFirstCustom + i, customValues(record)});
    }
    *rows = std::move(result);
    return true;
}

QVariantList customCells(const CustomRow& row) {
    const Values& v = row.values;
    // The cells must follow the column order: number, full name, then the three name parts.
    QVariantList cells{row.officer, savedListText(v.nameParts).trimmed(), v.nameParts[0], v.nameParts[1],
                       v.nameParts[2]};
    for (int i = 0; i < kAbilityCount; ++i) cells << v.abilities[i];
    for (int i = 0; i < kAbilityCount; ++i) cells << v.experience[i];
    QStringList specialties, tactics;
    for (int f = 0; f < kSpecialtyCount; ++f)
        if (v.specialties[f]) specialties << kSpecialtyNames[f];
    // Only learned tactics are listed, each as name and level. An entry contains a space itself,
    // so entries are joined with a comma, while specialties are joined with a space.
    for (int k = 0; k < kTacticCount; ++k)
        if (v.tactics[k] > 0) tactics << QStringLiteral("%1 %2").arg(kTacticNames[k]).arg(v.tactics[k]);
    // Row 1 is shown as 여 and any other value as 남.
    cells << v.birthYear << (v.sexRow == 1 ? QStringLiteral("여") : QStringLiteral("남")) << int(v.face)
          << specialties.join(u' ') << tactics.join(QStringLiteral(", "));
    return cells;
}

}  // namespace newofficer
