/*
 * Reads and writes fixed-size item records in the scenario file, and turns their stored bytes into
 * texts for display and back. A load goes through recordio and leaves an ItemRecord holding the
 * raw bytes and its place in the table. The accessors decode those bytes on demand, and the member
 * setters check a value before patching it in, so an edit stays in memory until the record is
 * passed to writeItemRecord. Kinds and specialties are list indexes, so the order of the lists
 * here has to match the stored numbers.
 */
#include "gamefiles/item_table.h"

#include <QFileInfo>
#include <QList>

#include "gamefiles/cp949.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/game_tables.h"
#include "gamefiles/record_io.h"

namespace gamefiles {

namespace {

void setError(QString* error, const QString& text) {
    if (error) *error = text;
}

QString scenarioPath(const QString& gameFolder) {
    return gamefolder::filePath(gameFolder, gamefolder::kScenario);
}

// The product is 64-bit because Size is qint64. Position 2 gives 3837 + 21 * 2 = 3879. Nothing is
// checked here, so callers test the position with validPosition first.
qint64 recordOffset(int position) {
    return ItemLayout::Base + ItemLayout::Size * position;
}

bool validPosition(int position) {
    return position >= 0 && position < ItemLayout::Count;
}

// The name field up to its first NUL, as stored.
QByteArray storedNameBytes(const QByteArray& bytes) {
    QByteArray field = bytes.mid(ItemLayout::ItemName, ItemLayout::NameWidth);
    const qsizetype nul = field.indexOf('\0');
    // A name that fills all 13 bytes has no NUL and is returned whole.
    if (nul >= 0) field.truncate(nul);
    return field;
}

}  // namespace

const QStringList& itemKindNames() {
    static const QStringList names{
        QStringLiteral("명마"), QStringLiteral("무기"), QStringLiteral("지도"), QStringLiteral("의서"),
        QStringLiteral("기서"), QStringLiteral("병서"), QStringLiteral("경서"), QStringLiteral("사서"),
        QStringLiteral("논문"), QStringLiteral("옥새"), QStringLiteral("보물"), QStringLiteral("장식"),
    };
    return names;
}

QString itemKindText(int kind) {
    // QStringList::at needs an index in range, so a kind such as 12 must drop through to the
    // numbered text.
    if (kind >= 0 && kind < ItemLayout::KindCount) return itemKindNames().at(kind);
    return QStringLiteral("알 수 없는 종류 (%1)").arg(kind);
}

QString itemEffectText(int kind) {
    static const QStringList effects{
        QStringLiteral("후퇴 10"),
        QStringLiteral("무력 +"),
        QString(),
        QString(),
        QStringLiteral("지력 +"),
        QStringLiteral("지력 +"),
        QStringLiteral("지력 +"),
        QStringLiteral("정치 +"),
        QStringLiteral("정치 +"),
        QStringLiteral("매력 10"),
        QString(),
        QString(),
    };
    // The effects are matched to kinds by place alone. A thirteenth kind stops the build here
    // until this list has been looked at again.
    static_assert(ItemLayout::KindCount == 12);
    return kind >= 0 && kind < effects.size() ? effects.at(kind) : QString();
}

const QStringList& itemSpecialtyNames() {
    // The game numbers specialties the other way round from the officer panel's buttons.
    static const QStringList names = [] {
        QStringList list;
        // Index g is the specialty number as stored in a record. The button numbers start at 1,
        // hence the - 1 before looking up the name.
        for (int g = 0; g < ItemLayout::SpecialtyCount; ++g)
            list << kSpecialtyNames[SpecialtyButtonOfGame[g] - 1];
        // Added after the 26 specialties, this text lands on index 26, which is NoSpecialtyRow.
        list << QStringLiteral("없음");
        return list;
    }();
    return names;
}

// Stored values from 26 up share one row, so the mapping does not reverse exactly: 200 shows as
// row 26, and storing that row again writes 255.
int specialtyRow(quint8 stored) {
    return stored < ItemLayout::SpecialtyCount ? stored : ItemLayout::NoSpecialtyRow;
}

quint8 storedSpecialty(int row) {
    return row >= 0 && row < ItemLayout::SpecialtyCount ? quint8(row) : ItemLayout::NoSpecialty;
}

QString ItemRecord::name() const {
    return cp949::decode(storedNameBytes(bytes));
}

QString ItemRecord::powerText() const {
    const QString effect = itemEffectText(kind());
    if (effect.isEmpty()) return QString();
    // "무력 +" takes the power as its amount; an effect of its own ("후퇴 10") is followed by the power
    // apart, so that the two numbers never run together ("후퇴 108").
    if (effect.endsWith(QLatin1Char('+'))) return effect + QString::number(power());
    // The effect is filled in first. The texts in itemEffectText hold no % marker, so the second
    // arg can only replace %2.
    return QStringLiteral("%1 · 힘 %2").arg(effect).arg(power());
}

bool ItemRecord::setName(const QString& text, QString* error) {
    if (text == name()) {
        // A stored name whose bytes do not survive decoding and encoding again is kept as it was, as long
        // as it was not edited.
        QByteArray asRead;
        // Comparing with the bytes before the NUL shows whether a round trip is exact. If it is,
        // the code goes on and writes the same name again with standard padding.
        if (!cp949::encode(text, &asRead) || asRead != storedNameBytes(bytes)) return true;
    }
    QByteArray encoded;
    if (!cp949::encode(text, &encoded)) {
        QString refused;
        // Tests the characters one at a time to tell the player which ones were refused, listing a
        // repeated character once.
        for (const QChar c : text) {
            if (!cp949::canEncode(QString(c)) && !refused.contains(c)) refused += c;
        }
        setError(error,
                 QStringLiteral("아이템 이름에 게임이 저장할 수 없는 글자가 있습니다: %1").arg(refused));
        return false;
    }
    // The limit counts encoded bytes, not characters: six Hangul syllables take 12 bytes and fit,
    // seven take 14 and are refused.
    if (encoded.size() > ItemLayout::NameWidth) {
        setError(error,
                 QStringLiteral("아이템 이름이 너무 깁니다. %1바이트(한글 6자, 영문 13자)까지 저장할 수 "
                                "있습니다: %2")
                     .arg(ItemLayout::NameWidth)
                     .arg(text));
        return false;
    }
    // A four-byte name becomes 4 bytes of text, one NUL and 8 spaces. The replacement must be
    // exactly 13 bytes, or replace would shift the kind, power and other fields behind it.
    if (encoded.size() < ItemLayout::NameWidth) encoded.append('\0');
    encoded.append(QByteArray(ItemLayout::NameWidth - encoded.size(), ' '));
    bytes.replace(ItemLayout::ItemName, ItemLayout::NameWidth, encoded);
    return true;
}

const QList<ItemField>& itemFields() {
    static const QList<ItemField> table{
        {"power", QStringLiteral("능력"), [](const ItemRecord& r) -> qint64 { return r.power(); },
         [](ItemRecord* r, qint64 v) { r->bytes[ItemLayout::ItemPower] = char(quint8(v)); },
         fields::Ranges::UnsignedByte, ItemLayout::MaxPower, ItemLayout::MaxPower}};
    return table;
}

bool ItemRecord::setKind(int kind) {
    if (kind < 0 || kind >= ItemLayout::KindCount) return false;
    bytes[ItemLayout::ItemKind] = char(kind);
    return true;
}

bool ItemRecord::setPower(int power) {
    if (power < 0 || power > ItemLayout::MaxPower) return false;
    bytes[ItemLayout::ItemPower] = char(power);
    return true;
}

bool ItemRecord::setSpecialtyRow(int row) {
    // The range is tested before converting, because storedSpecialty turns a row it does not know
    // into 255 and would hide a wrong argument.
    if (row < 0 || row > ItemLayout::NoSpecialtyRow) return false;
    bytes[ItemLayout::ItemSpecialty] = char(storedSpecialty(row));
    return true;
}

bool readItemTable(const QString& gameFolder, std::vector<ItemRecord>* out, QString* error) {
    return readItemRecords(scenarioPath(gameFolder), out, error);
}

// Fetches 21 * 255 = 5355 bytes starting at offset 3837.
bool readItemTableBytes(const QString& gameFolder, QByteArray* out, QString* error) {
    return recordio::readRecord(scenarioPath(gameFolder), ItemLayout::Base,
                                ItemLayout::Size * ItemLayout::Count, out, error);
}

bool readItemRecords(const recordio::Source& scenario, std::vector<ItemRecord>* out, QString* error) {
    QList<QByteArray> records;
    if (!recordio::readRecords(scenario, ItemLayout::Base, ItemLayout::Size, ItemLayout::Count, &records,
                               error))
        return false;
    std::vector<ItemRecord> table(ItemLayout::Count);
    // The records are taken in table order, so n is also the position that writeItemRecord later
    // uses. The table is built locally and moved out last, which leaves the caller's vector alone
    // when reading fails.
    for (int n = 0; n < ItemLayout::Count; ++n) table[n] = ItemRecord{n, records[n]};
    *out = std::move(table);
    return true;
}

bool readItemRecord(const QString& gameFolder, int position, ItemRecord* out, QString* error) {
    if (!validPosition(position)) {
        setError(error, QStringLiteral("아이템 번호 %1은(는) 범위 밖입니다.").arg(position));
        return false;
    }
    QByteArray bytes;
    if (!recordio::readRecord(scenarioPath(gameFolder), recordOffset(position), ItemLayout::Size, &bytes,
                              error))
        return false;
    *out = ItemRecord{position, bytes};
    return true;
}

bool writeItemRecord(const QString& gameFolder, const ItemRecord& record, QString* error) {
    // The length matters as much as the position: a record longer than 21 bytes would run into the
    // next one in the file.
    if (!validPosition(record.position) || record.bytes.size() != ItemLayout::Size) {
        setError(error, QStringLiteral("아이템 번호 %1은(는) 범위 밖입니다.").arg(record.position));
        return false;
    }
    return recordio::writeRecord(scenarioPath(gameFolder), recordOffset(record.position), record.bytes,
                                 error);
}

}  // namespace gamefiles
