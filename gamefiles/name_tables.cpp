/*
 * Turns the fixed-width name fields of officer and city records into display names and keeps them
 * in tables that are looked up by number. Column 0 is composed from the scenario and the system
 * save together, while each further column comes from the name section of one save slot. The fills
 * that take a game folder only work out paths or read the bytes, then hand over to the fills that
 * take sources or a record block. An officer fill ends by stamping its column with a fresh
 * version, and so does setting a single name, which is how holders of copies notice a change.
 */
#include "gamefiles/name_tables.h"

#include <QtEndian>
#include <atomic>

#include "gamefiles/cp949.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/record_io.h"
#include "gamefiles/sections.h"

namespace gamefiles {

namespace {
// At most two characters of each of the three parts and one space.
constexpr int kMaxNameLength = 7;

// A display name composed in place, so that a table of names costs one allocation per name.
struct ComposedName {
    // Only the first size units are ever set, so read the text through view().
    char16_t text[kMaxNameLength];
    qsizetype size = 0;
    QStringView view() const { return QStringView(text, size); }
    QString toString() const { return size ? view().toString() : QString(); }
};

// An index past the end is simply blank, so short or empty parts need no check by the caller.
// Every unit up to U+0020 is blank too, NUL padding included.
bool counts(QStringView text, int index) {
    return index < text.size() && text[index] > QChar(' ');
}

// "조", "운" and "자룡" give "조운 자룡". The append is unchecked: the buffer fits because at most 2 + 2 +
// 1 + 2 = 7 units are added, so another part or separator needs a larger kMaxNameLength.
ComposedName compose(QStringView 이름1, QStringView 이름2, QStringView 이름3) {
    ComposedName name;
    const auto append = [&](QChar ch) { name.text[name.size++] = ch.unicode(); };
    for (QStringView part : {이름1, 이름2}) {
        if (counts(part, 0)) append(part[0]);
        if (counts(part, 1)) append(part[1]);
    }
    if (counts(이름3, 0)) {
        append(QLatin1Char(' '));
        append(이름3[0]);
    }
    // Tested apart from the first character: a third part of " 룡" adds 룡 directly after the given
    // name, without the separating space.
    if (counts(이름3, 1)) append(이름3[1]);
    return name;
}

// Only the first two characters of a name part count, so only they are decoded.
constexpr qsizetype kPartCharacters = 2;
struct DecodedPart {
    char16_t text[kPartCharacters];
    qsizetype size = 0;
    QStringView view() const { return QStringView(text, size); }
};

DecodedPart namePart(QByteArrayView record, int offset) {
    DecodedPart part;
    part.size =
        cp949::decodeField(record.sliced(offset, NameLayout::NamePartWidth), part.text, kPartCharacters);
    return part;
}

ComposedName composeRecord(QByteArrayView record, const NameLayout::NameFields& fields) {
    // The views point into temporary DecodedPart objects that live until this full expression
    // ends. Keeping a view in a variable before calling compose would leave it dangling.
    return compose(namePart(record, fields.이름1).view(), namePart(record, fields.이름2).view(),
                   namePart(record, fields.이름3).view());
}

// The first number handed out is 1, so 0 never stands for a version. The atomic increment keeps
// numbers distinct even when tables are filled on different threads.
quint64 nextColumnVersion() {
    static std::atomic<quint64> counter{0};
    return ++counter;
}

bool validColumn(int column) {
    return column >= 0 && column < kNameColumns;
}
bool validOfficer(int officer) {
    return officer >= 0 && officer < kOfficerCount;
}
}  // namespace

QString 함수_장수이름_조합_루틴(const QString& 이름1, const QString& 이름2, const QString& 이름3) {
    return compose(이름1, 이름2, 이름3).toString();
}

// Positions count from 1, so in "조운 자룡" the space at position 3 is index 2 and left(2) returns
// "조운". A space at position 1 or 2 does not end the name, and text without a space in the range
// comes back whole.
QString 함수_장수이름만찾기_루틴(const QString& 이름) {
    for (int position = 3; position <= 7; ++position) {
        if (position <= 이름.size() && 이름[position - 1] == QLatin1Char(' ')) return 이름.left(position - 1);
    }
    return 이름;
}

QString composeRecordName(QByteArrayView record, const NameLayout::NameFields& fields) {
    return composeRecord(record, fields).toString();
}

qint16 recordFace(QByteArrayView record, const NameLayout::NameFields& fields) {
    // The original record's face lies at odd offset 39; this load accepts unaligned addresses,
    // which a cast to qint16* would not. The bytes 2C 01 give 300. The record must reach two bytes
    // past the field's start, as nothing checks it here.
    return qFromLittleEndian<qint16>(record.data() + fields.face);
}

NameTables::NameTables() : OfficerNameTable(kOfficerCount), OfficerRowMap(kOfficerCount) {
    for (auto& row : OfficerRowMap) row.fill(0);
    // Versions are given out before any fill, so the columns of two new tables already differ from
    // each other.
    for (int column = 0; column < kNameColumns; ++column) columnChanged(column);
}

void NameTables::columnChanged(int column) {
    m_columnVersion[column] = nextColumnVersion();
}

bool NameTables::서브_도시_도시이름할당_루틴(const QString& gameFolder, QString* error) {
    return fillCityNames(gamefolder::filePath(gameFolder, gamefolder::kScenario), error);
}

bool NameTables::fillCityNames(const recordio::Source& scenario, QString* error) {
    QList<QByteArray> records;
    if (!recordio::readRecords(scenario, ScenarioLayout::CityNameOffset, ScenarioLayout::CityNameSize,
                               kCityCount, &records, error))
        return false;
    // Element 0 is city 1. City names have no version, so columnVersion() does not tell of a
    // refill.
    for (int c = 0; c < kCityCount; ++c)
        CityNameTable[c] = cp949::decode(
            QByteArrayView(records[c]).sliced(NameLayout::CityNameField, NameLayout::CityNameWidth));
    m_cityNamesRead = true;
    return true;
}

bool NameTables::서브_장수_장수이름할당_루틴(const QString& gameFolder, QString* error) {
    return fillOfficerNames(gamefolder::filePath(gameFolder, gamefolder::kScenario),
                            gamefolder::filePath(gameFolder, gamefolder::kSystemSave), error);
}

bool NameTables::fillOfficerNames(const recordio::Source& scenario, const recordio::Source& systemSave,
                                  QString* error) {
    QList<QByteArray> originals, customs;
    if (!recordio::readRecords(scenario, ScenarioLayout::OriginalOfficerOffset,
                               ScenarioLayout::OriginalOfficerSize, ScenarioLayout::OriginalOfficerCount,
                               &originals, error))
        return false;
    if (!recordio::readRecords(systemSave, SystemSaveLayout::CustomOfficerOffset,
                               SystemSaveLayout::CustomOfficerSize, SystemSaveLayout::CustomOfficerCount,
                               &customs, error))
        return false;
    for (int n = 0; n < ScenarioLayout::OriginalOfficerCount; ++n) {
        OfficerNameTable[n].name[0] = composeRecordName(originals[n], NameLayout::Original);
        OfficerNameTable[n].face[0] = recordFace(originals[n], NameLayout::Original);
        // In column 0 a filled row equals its officer number; rows are not closed up as they are
        // in the slot columns.
        OfficerRowMap[n][0] = qint16(n);
    }
    for (int n : {kFirstSeparator, kSecondSeparator}) {
        OfficerNameTable[n].name[0] = kSeparatorName;
        OfficerNameTable[n].face[0] = 0;
        OfficerRowMap[n][0] = qint16(n);
    }
    for (int i = 0; i < SystemSaveLayout::CustomOfficerCount; ++i) {
        const int n = SystemSaveLayout::FirstCustomOfficer + i;
        const QString name = composeRecordName(customs[i], NameLayout::Custom);
        if (name.isEmpty()) continue;
        OfficerNameTable[n].name[0] = name;
        OfficerNameTable[n].face[0] = recordFace(customs[i], NameLayout::Custom);
        OfficerRowMap[n][0] = qint16(n);
    }
    columnChanged(0);
    return true;
}

bool NameTables::서브_세이브장수_장수이름할당_루틴(const QString& gameFolder, int slot, QString* error) {
    if (slot < 1 || slot >= kNameColumns) return false;
    QByteArray records;
    // The whole name section is read as one record of 60 x 824 = 49440 bytes, the exact size
    // fillSlotColumn accepts.
    if (!recordio::readRecord(gamefolder::filePath(gameFolder, gamefolder::slotFileName(slot)),
                              SlotLayout::NameOffset, SlotLayout::NameSize * SlotLayout::OfficerCount,
                              &records, error))
        return false;
    return fillSlotColumn(slot, records);
}

bool NameTables::fillSlotColumn(int slot, QByteArrayView nameRecords) {
    // The exact size check keeps every sliced() call in the loop below within the block. Column 0
    // is refused because it belongs to the scenario.
    if (slot < 1 || slot >= kNameColumns ||
        nameRecords.size() != SlotLayout::NameSize * SlotLayout::OfficerCount)
        return false;
    // Advances only for separators and named officers, so the list has no gaps: with officers 0
    // and 2 named and 1 blank, rows 0 and 1 hold 0 and 2. It never overtakes n, which keeps the
    // map index in range.
    int row = 0;
    for (int n = 0; n < kOfficerCount; ++n) {
        OfficerNameEntry& entry = OfficerNameTable[n];
        QString& name = entry.name[slot];
        // Separators take a row whatever their record holds; its bytes are not looked at.
        if (n == kFirstSeparator || n == kSecondSeparator) {
            name = kSeparatorName;
            entry.face[slot] = 0;
            OfficerRowMap[row++][slot] = qint16(n);
            continue;
        }
        const QByteArrayView record = nameRecords.sliced(SlotLayout::NameSize * n, SlotLayout::NameSize);
        const ComposedName composed = composeRecord(record, NameLayout::Custom);
        // A name that did not change keeps its text: rebuilding a column after a save allocates little.
        if (composed.view() != name) name = composed.toString();
        if (composed.size > 0) {
            entry.face[slot] = recordFace(record, NameLayout::Custom);
            OfficerRowMap[row++][slot] = qint16(n);
        } else {
            // The comparison above has already emptied the name, so an officer whose record went
            // blank keeps neither name nor face.
            entry.face[slot] = 0;
        }
    }
    // Only slot columns get a count; for column 0 it stays 0.
    m_rowCount[slot] = row;
    columnChanged(slot);
    return true;
}

QString NameTables::장수이름가져오기(qint16 장수번호) const {
    return officerName(장수번호, 0);
}

void NameTables::장수구조_이름바꾸기(const QString& 구조장수이름, qint16 구조장수번호, int 구조장수얼굴번호) {
    // The face is cut to the 16 bits a record stores.
    setOfficerName(구조장수번호, 0, 구조장수이름, qint16(구조장수얼굴번호));
}

QString NameTables::officerName(int officer, int column) const {
    return validOfficer(officer) && validColumn(column) ? OfficerNameTable[officer].name[column] : QString();
}

qint16 NameTables::officerFace(int officer, int column) const {
    return validOfficer(officer) && validColumn(column) ? OfficerNameTable[officer].face[column] : 0;
}

// Numbers outside the tables are ignored and leave the version alone. The row map is not touched,
// so an officer who was blank in a slot column gets a row there only at the next fillSlotColumn.
void NameTables::setOfficerName(int officer, int column, const QString& name, qint16 face) {
    if (!validOfficer(officer) || !validColumn(column)) return;
    OfficerNameTable[officer].name[column] = name;
    OfficerNameTable[officer].face[column] = face;
    columnChanged(column);
}

// A slot column's rows from rowCount() on do not give -1: they hold 0 or a number left by an
// earlier, longer fill. Callers must stop at rowCount().
int NameTables::officerAtRow(int row, int column) const {
    return validOfficer(row) && validColumn(column) ? OfficerRowMap[row][column] : -1;
}

QString NameTables::cityName(int city) const {
    return city >= 1 && city <= kCityCount ? CityNameTable[city - 1] : QString();
}

}  // namespace gamefiles
