#include "officer/officer_table.h"

#include <QFileInfo>
#include <QSet>
#include <QtEndian>

#include "gamefiles/field_checks.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/journal.h"
#include "gamefiles/picture_store.h"
#include "gamefiles/sections.h"
#include "officer/affiliation.h"
#include "officer/officer_fields.h"

using namespace gamefiles;

namespace officer {

namespace {
using batch::Column;

Column textColumn(const char* key, const QString& header) {
    return Column{QString::fromLatin1(key), header, false, false};
}
Column shownNumber(const char* key, const QString& header) {
    return Column{QString::fromLatin1(key), header, true, false};
}
Column editable(const char* key, const QString& header, FieldRange range) {
    return Column{QString::fromLatin1(key), header, true, true, range.low, range.high};
}

QList<Column> makeColumns() {
    using namespace FieldRanges;
    QList<Column> c;
    c << shownNumber("number", QStringLiteral("번호")) << textColumn("name", QStringLiteral("이름"))
      << editable("face", QStringLiteral("얼굴"), Face) << shownNumber("force", QStringLiteral("세력 번호"))
      << textColumn("force_name", QStringLiteral("세력")) << textColumn("location", QStringLiteral("소재"))
      << textColumn("status", QStringLiteral("신분"));
    const char* abilityKeys[kAbilityCount] = {"strength", "intelligence", "politics", "charm"};
    const char* experienceKeys[kAbilityCount] = {"strength_exp", "intelligence_exp", "politics_exp",
                                                 "charm_exp"};
    for (int i = 0; i < kAbilityCount; ++i)
        c << editable(abilityKeys[i], kAbilityCaptions[i], editableRange(Byte, BoxLimits::Ability));
    for (int i = 0; i < kAbilityCount; ++i)
        c << editable(experienceKeys[i], kExperienceNames[i], editableRange(Byte, BoxLimits::Experience));
    c << editable("loyalty", QStringLiteral("충성"), editableRange(Byte, BoxLimits::Loyalty))
      << editable("merit", QStringLiteral("공적"), editableRange(Word, BoxLimits::Merit))
      << editable("fame", QStringLiteral("명성"), editableRange(Word, BoxLimits::Fame))
      << editable("money", QStringLiteral("소지금"), editableRange(FieldRanges::Money, BoxLimits::Money))
      << editable("birth_year", QStringLiteral("출생"), editableRange(Birth, BoxLimits::Birth))
      << shownNumber("age", QStringLiteral("나이")) << textColumn("sex", QStringLiteral("성별"))
      << textColumn("health", QStringLiteral("건강"));
    Q_ASSERT(c.size() == OfficerColumn::Count);
    return c;
}

bool isSeparator(int n) {
    return n == kFirstSeparator || n == kSecondSeparator;
}

// The values of officer n's records by column; text columns get the number they sort by.
QList<int> recordValues(const OfficerRecords& r, int n, int curYear, const OfficerAffiliation& a) {
    using namespace OfficerColumn;
    QList<int> v(Count, 0);
    v[Number] = n;
    v[Face] = r.name.face();
    v[Force] = v[ForceName] = r.officer.byte(OfficerLayout::ForceCode);
    v[Location] = r.location.place();
    v[Status] = a.AffiliationKind * 100 + a.StatusRow;
    for (int i = 0; i < kAbilityCount; ++i) {
        v[Ability1 + i] = r.officer.byte(OfficerLayout::Abilities + i);
        v[Experience1 + i] = r.officer.byte(OfficerLayout::Experience + i);
    }
    v[Loyalty] = r.officer.byte(OfficerLayout::Loyalty);
    v[Merit] = r.officer.word(OfficerLayout::Merit);
    v[Fame] = r.officer.word(OfficerLayout::Fame);
    v[OfficerColumn::Money] = r.officer.money();
    v[BirthYear] = r.name.birthCode() + OfficerNameLayout::BirthBase;
    v[Age] = curYear - v[BirthYear];
    v[Sex] = r.name.sex();
    v[Health] = healthRow(r.officer.healthCode());
    return v;
}

// Patches one changed column into officer records; false for a column a batch may not change.
bool patchColumn(int column, int value, OfficerRecords* r) {
    using namespace OfficerColumn;
    if (column >= Ability1 && column < Ability1 + kAbilityCount) {
        r->officer.setByte(OfficerLayout::Abilities + column - Ability1, value);
    } else if (column >= Experience1 && column < Experience1 + kAbilityCount) {
        r->officer.setByte(OfficerLayout::Experience + column - Experience1, value);
    } else if (column == Loyalty) {
        r->officer.setByte(OfficerLayout::Loyalty, value);
    } else if (column == Merit) {
        r->officer.setWord(OfficerLayout::Merit, quint16(value));
    } else if (column == Fame) {
        r->officer.setWord(OfficerLayout::Fame, quint16(value));
    } else if (column == OfficerColumn::Money) {
        r->officer.setMoney(qint16(value));
    } else if (column == BirthYear) {
        r->name.setBirthCode(value - OfficerNameLayout::BirthBase);
    } else if (column == Face) {
        r->name.setFace(qint16(value));
    } else {
        return false;
    }
    return true;
}

qint64 officerOffset(int n) {
    return SlotLayout::OfficerOffset + SlotLayout::OfficerSize * n;
}
qint64 nameOffset(int n) {
    return SlotLayout::NameOffset + SlotLayout::NameSize * n;
}
}  // namespace

const QList<batch::Column>& officerColumns() {
    static const QList<Column> columns = makeColumns();
    return columns;
}

QString officerRefusal(int n) {
    return isSeparator(n) ? QStringLiteral("구분 항목은 바꿀 수 없습니다.") : QString();
}

bool OfficerTable::read(const recordio::Source& slotFile, const NameTables& names, int slotColumn,
                        int curYear, QString* error) {
    using recordio::Range;
    const int count = SlotLayout::OfficerCount;
    const QList<Range> ranges{{SlotLayout::OfficerOffset, SlotLayout::OfficerSize * count},
                              {SlotLayout::LocationOffset, SlotLayout::LocationSize * count},
                              {SlotLayout::NameOffset, SlotLayout::NameSize * count},
                              {SlotLayout::ForceOffset, SlotLayout::ForceSize * SlotLayout::ForceCount},
                              {SlotLayout::ActiveOfficerOffset, SlotLayout::ActiveOfficerSize * count}};
    QList<QByteArray> sections;
    if (!recordio::readRanges(slotFile, ranges, &sections, error)) return false;

    QList<QByteArray> forceEntries;
    for (int f = 0; f < SlotLayout::ForceCount; ++f)
        forceEntries << sections[3].mid(SlotLayout::ForceSize * f, SlotLayout::ForceSize);
    OfficerTable t;
    t.m_slotPath = slotFile.path();
    t.m_curYear = curYear;
    t.m_forceCodes = forceCodesOfEntries(forceEntries);
    t.m_activeTable = sections[4];
    for (int c = 1; c <= kCityCount; ++c) t.m_cityNames << names.cityName(c).trimmed();
    for (int n = 0; n < count; ++n) {
        OfficerRecords& r = t.m_records[n];
        r.officer.bytes = sections[0].mid(SlotLayout::OfficerSize * n, SlotLayout::OfficerSize);
        r.location.bytes = sections[1].mid(SlotLayout::LocationSize * n, SlotLayout::LocationSize);
        r.name.bytes = sections[2].mid(SlotLayout::NameSize * n, SlotLayout::NameSize);
    }
    for (int n = 0; n < count; ++n) {
        const QString name = names.officerName(n, slotColumn);
        if (isSeparator(n) || name.isEmpty()) continue;
        t.m_rowOf.insert(n, int(t.m_rows.size()));
        t.m_rows << t.makeRow(n, name);
    }
    *this = std::move(t);
    return true;
}

OfficerRow OfficerTable::makeRow(int n, const QString& name) const {
    using namespace OfficerColumn;
    const OfficerRecords& r = m_records[n];
    const OfficerAffiliation a = decodeAffiliation(m_forceCodes, r.officer, r.location);
    OfficerRow row;
    row.officer = n;
    row.values = recordValues(r, n, m_curYear, a);
    row.texts.reserve(Count);
    for (int c = 0; c < Count; ++c) row.texts << QString::number(row.values[c]);
    row.texts[Name] = name;
    const int force = row.values[Force];
    if (force == OfficerLayout::NoForce) row.texts[Force].clear();
    row.texts[ForceName] =
        force == OfficerLayout::NoForce ? QStringLiteral("없음") : forceRowText(force).trimmed();
    const int place = row.values[Location];
    row.texts[Location] = place < kCityCount ? m_cityNames[place] : QString::number(place);
    row.texts[Status] = statusRows(a.AffiliationKind).value(a.StatusRow);
    row.texts[Sex] = sexRowTexts().value(row.values[Sex]);
    row.texts[Health] = healthRowTexts().value(row.values[Health]);
    return row;
}

batch::Entries OfficerTable::entries() const {
    batch::Entries e;
    e.columns = officerColumns();
    e.numberColumn = OfficerColumn::Number;
    e.values = [this](int n) -> std::optional<QList<int>> {
        const int row = rowOf(n);
        if (row >= 0) return m_rows[row].values;
        if (isSeparator(n)) {
            const OfficerRecords& r = m_records[n];
            return recordValues(r, n, m_curYear, decodeAffiliation(m_forceCodes, r.officer, r.location));
        }
        return std::nullopt;
    };
    e.refusal = officerRefusal;
    e.texts = [this](int n) -> std::optional<QStringList> {
        const int row = rowOf(n);
        if (row < 0) return std::nullopt;
        return m_rows[row].texts;
    };
    return e;
}

QVariant OfficerTable::exportValue(const OfficerRow& row, int column) const {
    const Column& c = officerColumns()[column];
    if (column == OfficerColumn::Force && row.values[column] == OfficerLayout::NoForce) return {};
    return c.number ? QVariant(row.values[column]) : QVariant(row.texts[column]);
}

bool applyOfficerValues(OfficerTable* table, const batch::Preview& preview, QStringList* written,
                        bool* activeTableFull, QString* error, recordio::WriteFailure* failure) {
    if (failure) *failure = recordio::WriteFailure::Failed;
    *activeTableFull = false;
    if (written) written->clear();
    if (preview.isEmpty()) {
        if (failure) *failure = recordio::WriteFailure::None;
        return true;
    }
    const QList<Column>& columns = officerColumns();
    // Officers in the order of their first change, each with his records as they will be written.
    QList<int> order;
    QHash<int, OfficerRecords> changed;
    QHash<int, bool> nameChanged;
    for (const batch::Change& change : preview.changes) {
        const int n = change.entry;
        const bool known = isOfficerNumber(n) && (table->rowOf(n) >= 0 || isSeparator(n));
        const QString refused = officerRefusal(n);
        if (!known || !refused.isEmpty()) {
            *error = (known ? refused : QStringLiteral("장수 번호 %1은(는) 없는 번호입니다.").arg(n)) +
                     QStringLiteral("\n저장하지 않았습니다.");
            return false;
        }
        if (change.column < 0 || change.column >= columns.size() || !columns[change.column].editable) {
            *error = QStringLiteral("바꿀 수 없는 열입니다.\n저장하지 않았습니다.");
            return false;
        }
        const Column& column = columns[change.column];
        if (change.newValue < column.min || change.newValue > column.max) {
            *error = fieldchecks::outOfRangeMessage(column.header, column.min, column.max);
            return false;
        }
        if (!changed.contains(n)) {
            order << n;
            changed.insert(n, table->m_records[n]);
        }
        patchColumn(change.column, change.newValue, &changed[n]);
        if (change.column == OfficerColumn::Face || change.column == OfficerColumn::BirthYear)
            nameChanged[n] = true;
    }

    QList<recordio::Patch> patches;
    QByteArray active = table->m_activeTable;
    for (const int n : order) {
        // Each record is written only while the file still holds it as the table read it.
        const OfficerRecords& r = changed[n];
        const OfficerRecords& read = table->m_records[n];
        patches.append({officerOffset(n), r.officer.bytes, read.officer.bytes});
        if (nameChanged.value(n)) patches.append({nameOffset(n), r.name.bytes, read.name.bytes});
        // The active-officer rule of every officer save: one who serves a force, or a wanderer of the first
        // three status rows, is listed; a batch never changes the affiliation, so this only mends a table
        // that missed him.
        const OfficerAffiliation a = decodeAffiliation(table->m_forceCodes, r.officer, r.location);
        const bool listed =
            a.AffiliationKind == AffiliationKind::Force ||
            (a.AffiliationKind == AffiliationKind::NoForce && a.StatusRow >= 0 && a.StatusRow < 3);
        if (!listed) continue;
        int empty = -1;
        bool found = false;
        for (int i = 0; i < SlotLayout::OfficerCount && !found && empty < 0; ++i) {
            const qint16 entry =
                qFromLittleEndian<qint16>(active.constData() + SlotLayout::ActiveOfficerSize * i);
            if (entry == n)
                found = true;
            else if (entry == NoOfficer)
                empty = i;
        }
        if (found) continue;
        if (empty < 0) {
            *activeTableFull = true;
            continue;
        }
        QByteArray bytes(SlotLayout::ActiveOfficerSize, '\0');
        qToLittleEndian<qint16>(qint16(n), bytes.data());
        active.replace(SlotLayout::ActiveOfficerSize * empty, SlotLayout::ActiveOfficerSize, bytes);
        patches.append(
            {SlotLayout::ActiveOfficerOffset + SlotLayout::ActiveOfficerSize * empty, bytes,
             table->m_activeTable.mid(SlotLayout::ActiveOfficerSize * empty, SlotLayout::ActiveOfficerSize)});
    }
    const journal::SaveLabel label(order.size() == 1 ? QStringLiteral("장수 %1").arg(order.first())
                                                     : QStringLiteral("장수 %1명").arg(order.size()));
    if (!recordio::writeRecords(table->m_slotPath, patches, error, failure)) return false;

    table->m_activeTable = active;
    for (const int n : order) {
        table->m_records[n] = changed[n];
        const int row = table->rowOf(n);
        if (row >= 0) table->m_rows[row] = table->makeRow(n, table->m_rows[row].texts[OfficerColumn::Name]);
    }
    if (written) *written << QFileInfo(table->m_slotPath).fileName();
    return true;
}

void FaceThumbnails::open(const QString& gameFolder, int paletteIndex) {
    m_storePath = gamefolder::filePath(gameFolder, gamefolder::kPictures);
    m_colours.clear();
    QList<QByteArray> palette;
    QString error;
    if (!recordio::readRanges(gamefolder::filePath(gameFolder, gamefolder::kPalettes),
                              {{PictureLayout::PaletteOffset + PictureLayout::PaletteSize * paletteIndex,
                                PictureLayout::PaletteSize}},
                              &palette, &error))
        return;
    // Entries of red, green, blue and a fourth byte, as the renderer reads them.
    const QByteArray& bytes = palette.first();
    for (int i = 0; i < 256; ++i)
        m_colours << qRgb(quint8(bytes[4 * i]), quint8(bytes[4 * i + 1]), quint8(bytes[4 * i + 2]));
}

QImage FaceThumbnails::face(int n) const {
    const PictureGeometry& g = PictureTypes::SmallFaceGeometry;
    if (m_colours.isEmpty() || n < 0 || n >= g.count) return {};
    QList<QByteArray> pixels;
    QString error;
    if (!recordio::readRanges(m_storePath, {{g.base + g.size * n, g.size}}, &pixels, &error)) return {};
    QImage image(g.width, g.height, QImage::Format_Indexed8);
    image.setColorTable(m_colours);
    for (int y = 0; y < g.height; ++y)
        memcpy(image.scanLine(y), pixels.first().constData() + qsizetype(y) * g.width, size_t(g.width));
    return image;
}

QByteArray exportOfficers(const OfficerTable& table, tablefile::Format format, const QList<int>& chosen) {
    const QSet<int> only(chosen.begin(), chosen.end());
    QList<QVariantList> rows;
    for (const OfficerRow& row : table.rows()) {
        if (!only.isEmpty() && !only.contains(row.officer)) continue;
        QVariantList cells;
        for (int c = 0; c < OfficerColumn::Count; ++c) cells << table.exportValue(row, c);
        rows << cells;
    }
    return batch::exportRows(officerColumns(), rows, format);
}

batch::Preview previewOfficerImport(const OfficerTable& table, const QByteArray& file) {
    return batch::previewImportFile(table.entries(), file);
}

}  // namespace officer
