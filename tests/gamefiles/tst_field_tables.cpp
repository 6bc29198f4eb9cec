// Every field table of every record, row by row: where the field's bytes lie, the range an edit may store,
// the panel box's limit and replacement, whether a batch may change it, the round trip of its ends through
// the records (only its own bytes change), and its one refusal text for the first value beyond each end.

#include <QTest>
#include <algorithm>

#include "city/city_record.h"
#include "city/city_table.h"
#include "common/test_util.h"
#include "gamefiles/field_table.h"
#include "gamefiles/item_table.h"
#include "newofficer/newofficer_fields.h"
#include "officer/officer_fields.h"
#include "officer/officer_io.h"
#include "officer/officer_table.h"
#include "relations/children.h"

using namespace gamefiles;

namespace {
// Rows with this limit skip the boxed() checks in checkField.
constexpr qint64 kNone = fields::kNoBoxLimit;
// The officer's three records laid one after another: officer (88), location (4), name (60).
constexpr int kName = 88 + 4;

// Neighbouring bytes differ by 7 modulo 256, so no value repeats within 256 bytes and a field read
// from the wrong place gives a wrong number. Seed 1 starts 34, 41, 48.
QByteArray pattern(int size, int seed) {
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i) b[i] = char(quint8(seed * 31 + i * 7 + 3));
    return b;
}

// The order of joining fixes the offsets used in the rows: officer bytes are 0 to 87, location 88
// to 91 and name from 92 on.
QByteArray bytesOf(const officer::OfficerRecords& r) {
    return r.officer.bytes + r.location.bytes + r.name.bytes;
}
template <class R>
QByteArray bytesOf(const R& r) {
    return r.bytes;
}

// The argument only picks this overload; its content is not used. The officer needs its own
// version because its bytes lie in three arrays, each with its own seed.
officer::OfficerRecords patternOf(officer::OfficerRecords) {
    officer::OfficerRecords r;
    r.officer.bytes = pattern(88, 1);
    r.location.bytes = pattern(4, 2);
    r.name.bytes = pattern(60, 3);
    return r;
}
template <class R>
R patternOf(R r) {
    // The size comes from the record passed in, so a default-built R must already hold its full
    // length of bytes.
    r.bytes = pattern(int(r.bytes.size()), 4);
    return r;
}

// The bytes a field may change: its own, and a second copy some records keep (-1: none).
bool changedOnlyIn(const QByteArray& before, const QByteArray& after, int offset, int width, int copy) {
    // Bytes inside the allowed places may differ but need not. For the custom officer's strength
    // (offset 62, width 1, copy 37) a change at 62 or 37 passes and one at 38 fails.
    for (int i = 0; i < before.size(); ++i) {
        const bool own = i >= offset && i < offset + width;
        const bool copied = copy >= 0 && i >= copy && i < copy + width;
        if (before[i] != after[i] && !own && !copied) return false;
    }
    return true;
}

template <class R>
void checkField(const QList<fields::Field<R>>& table, const QString& key, const QString& header, int offset,
                int width, int copy, qint64 low, qint64 high, qint64 boxLimit, qint64 replacement,
                bool batch) {
    const fields::Field<R>* f = fields::findField(table, key);
    QVERIFY2(f, qPrintable(key));
    // The same lookup takes a key or a header, and both must lead to the very same row, hence the
    // comparison of pointers.
    QCOMPARE(fields::findField(table, header), f);
    QCOMPARE(f->header, header);
    QCOMPARE(f->editRange().low, low);
    QCOMPARE(f->editRange().high, high);
    QCOMPARE(f->boxLimit, boxLimit);
    QCOMPARE(f->boxReplacement, replacement);
    QCOMPARE(f->batchEditable, batch);
    // The limit itself is kept and the first value above it becomes the replacement, which need
    // not be the limit: the officer's money keeps 10000 but turns 10001 into 9999.
    if (boxLimit != kNone) {
        QCOMPARE(f->boxed(boxLimit), boxLimit);
        QCOMPARE(f->boxed(boxLimit + 1), replacement);
    }

    const R before = patternOf(R{});
    // Both ends and a value between them go in and come out, changing only the field's own bytes.
    for (const qint64 value : {low, high, low + (high - low) / 2 / f->step * f->step}) {
        // Each value starts from a fresh copy, so one store cannot hide what another did. The
        // middle value is rounded down to a whole number of steps above low, as store has to give
        // it back exactly: with a step of 100, the range 0 to 6553500 gives 3276750 / 100 * 100 =
        // 3276700.
        R r = before;
        QString error;
        QVERIFY2(f->store(&r, value, &error), qPrintable(error));
        QCOMPARE(f->get(r), value);
        QVERIFY2(changedOnlyIn(bytesOf(before), bytesOf(r), offset, width, copy),
                 qPrintable(bytesOf(before).toHex() + '\n' + bytesOf(r).toHex()));
    }
    // One step beyond either end is refused with the field's text, the records untouched.
    const QString refusal = fieldchecks::outOfRangeMessage(header, int(low), int(high));
    QCOMPARE(f->refusal(), refusal);
    for (const qint64 value : {low - f->step, high + f->step}) {
        R r = before;
        QString error;
        QVERIFY(!f->store(&r, value, &error));
        QCOMPARE(error, refusal);
        QCOMPARE(bytesOf(r), bytesOf(before));
        QCOMPARE(f->finding(value), QStringLiteral("%1: %2은(는) 범위(%3~%4)를 벗어납니다.")
                                        .arg(header)
                                        .arg(value)
                                        .arg(low)
                                        .arg(high));
    }
}

// The officer panel's save refuses a value beyond either end of a field with the same text as the table.
void checkPanelRefusal(const QString& key, qint64 low, qint64 high) {
    using namespace officer;
    // The row's index in officerFields() serves as the field's id for setFieldValue and
    // officerField. Subtracting the pointers works only while both calls give the same array.
    const int id = int(fields::findField(officerFields(), key) - officerFields().constData());
    for (const qint64 value : {low - 1, high + 1}) {
        OfficerRecords records = patternOf(OfficerRecords{});
        const OfficerRecords before = records;
        OfficerValues v = officerValues(records, 200, 1);
        // Only this one value is changed. The pattern's loyalty byte is 31 + 10 * 7 + 3 = 104,
        // above its limit of 100, yet the error expected below names the field changed here.
        setFieldValue(&v, id, value);
        QString error;
        QVERIFY(!applyOfficerValues(v, 200, &records, &error));
        QCOMPARE(error, officerField(id).refusal());
        QCOMPARE(bytesOf(records), bytesOf(before));
    }
}

// A field a batch may change is a column of its table with the same key, header and range.
void checkColumn(const QList<batch::Column>& columns, const QString& key, qint64 low, qint64 high,
                 bool batch) {
    const auto it =
        std::find_if(columns.begin(), columns.end(), [&](const batch::Column& c) { return c.key == key; });
    // A field closed to batches may be missing from the columns or be there without being
    // editable; its range is then not compared.
    if (!batch) {
        QVERIFY(it == columns.end() || !it->editable);
        return;
    }
    QVERIFY2(it != columns.end(), qPrintable(key));
    QVERIFY(it->editable && it->number);
    QCOMPARE(qint64(it->min), low);
    QCOMPARE(qint64(it->max), high);
}
}  // namespace

// One test function runs the same checks over the rows of six tables, and a second one compares
// the table sizes, so the rows and the tables have to grow together.
class TstFieldTables : public QObject {
    Q_OBJECT
private slots:
    void everyField_data();
    void everyField();
    void tablesHaveNoOtherRows();
};

void TstFieldTables::everyField_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("header");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("copy");
    QTest::addColumn<qint64>("low");
    QTest::addColumn<qint64>("high");
    QTest::addColumn<qint64>("boxLimit");
    QTest::addColumn<qint64>("replacement");
    QTest::addColumn<bool>("batch");
    // The values must be streamed in the order of the addColumn calls, so copy goes in after width
    // although it is the last parameter, where it can default to -1.
    const auto row = [](const char* table, const char* key, const char* header, int offset, int width,
                        qint64 low, qint64 high, qint64 box, qint64 replacement, bool batch, int copy = -1) {
        QTest::addRow("%s %s", table, key)
            << QString::fromLatin1(table) << QString::fromLatin1(key) << QString::fromUtf8(header) << offset
            << width << copy << low << high << box << replacement << batch;
    };
    row("officer", "face", "얼굴", kName + 48, 2, 0, 845, kNone, kNone, true);
    const char* abilityKeys[] = {"strength", "intelligence", "politics", "charm"};
    const char* abilityHeaders[] = {"무력", "지력", "정치", "매력"};
    // Differs from abilityHeaders only in the third name. The officer table uses the shorter one;
    // the custom, original and child tables use this one.
    const char* abilityNames[] = {"무력", "지력", "정치력", "매력"};
    const char* experienceKeys[] = {"strength_exp", "intelligence_exp", "politics_exp", "charm_exp"};
    const char* experienceHeaders[] = {"무력경험치", "지력경험치", "정치력경험치", "매력경험치"};
    for (int i = 0; i < 4; ++i)
        row("officer", abilityKeys[i], abilityHeaders[i], 2 + i, 1, 0, 100, 100, 100, true);
    for (int i = 0; i < 4; ++i)
        row("officer", experienceKeys[i], experienceHeaders[i], 6 + i, 1, 0, 100, 100, 100, true);
    row("officer", "loyalty", "충성", 10, 1, 0, 100, 100, 100, true);
    row("officer", "action_points", "행동력", 11, 1, 0, 200, 200, 200, false);
    row("officer", "stipend", "봉록", 12, 1, 0, 255, 255, 255, false);
    row("officer", "merit", "공적", 34, 2, 0, 65535, 65535, 65535, true);
    row("officer", "fame", "명성", 38, 2, 0, 65535, 65535, 65535, true);
    // The lower end is negative because the two bytes hold a signed number, while the upper end
    // stays well below what they could hold.
    row("officer", "money", "소지금", 80, 2, -32768, 10000, 10000, 9999, true);
    row("officer", "birth_year", "출생", kName + 36, 1, 100, 255, 255, 255, true);

    row("city", "gold", "금", 36, 4, 0, 9999999, 9999999, 9999999, true);
    row("city", "food", "군량", 40, 4, 0, 9999999, 9999999, 9999999, true);
    row("city", "soldiers", "병사", 44, 4, 0, 9999999, 9999999, 9999999, true);
    // Two bytes cannot hold 6553500 as it stands: the field counts in hundreds, and 6553500 / 100
    // = 65535 is the largest value that fits.
    row("city", "population", "인구", 6, 2, 0, 6553500, 6553500, 6553500, true);
    const char* developmentKeys[] = {"development", "commerce", "security", "defence", "technology"};
    const char* developmentHeaders[] = {"개발", "상업", "치안", "방어", "기술"};
    for (int k = 0; k < 5; ++k)
        row("city", developmentKeys[k], developmentHeaders[k], 8 + 2 * k, 2, 0, 65535, 65535, 65535, true);

    // Each ability is kept twice, 25 bytes apart: strength at 62 and 37, charm at 65 and 40. Both
    // places may change on a store.
    for (int i = 0; i < 4; ++i)
        row("custom", abilityKeys[i], abilityNames[i], 62 + i, 1, 0, 100, 100, 100, false, 37 + i);
    for (int i = 0; i < 4; ++i)
        row("custom", experienceKeys[i], experienceHeaders[i], 66 + i, 1, 0, 100, 100, 100, false);
    row("custom", "birth_year", "출생", 36, 1, 100, 255, 255, 255, false);
    row("custom", "face", "얼굴", 48, 2, 0, 845, kNone, kNone, false);

    for (int i = 0; i < 4; ++i)
        row("original", abilityKeys[i], abilityNames[i], 45 + i, 1, 0, 100, 100, 100, false);
    // Unlike the other two birth years, this one takes two bytes and starts at 0 instead of 100.
    row("original", "birth_year", "출생", 41, 2, 0, 255, 255, 255, false);
    row("original", "face", "얼굴", 39, 2, 0, 845, kNone, kNone, false);

    // Same offsets as in the custom table but without a copy, so a store that touched bytes 37 to
    // 40 would fail here.
    for (int i = 0; i < 4; ++i)
        row("child", abilityKeys[i], abilityNames[i], 62 + i, 1, 0, 100, 100, 100, false);

    row("item", "power", "능력", 17, 1, 0, 100, 100, 100, false);
}

void TstFieldTables::everyField() {
    QFETCH(QString, table);
    QFETCH(QString, key);
    QFETCH(QString, header);
    QFETCH(int, offset);
    QFETCH(int, width);
    QFETCH(int, copy);
    QFETCH(qint64, low);
    QFETCH(qint64, high);
    QFETCH(qint64, boxLimit);
    QFETCH(qint64, replacement);
    QFETCH(bool, batch);
    // Officer and city rows are also compared with their batch columns, and officer rows with the
    // panel's save. The other tables have no row with batch set. A table name not matched here is
    // taken as the item table.
    if (table == QLatin1String("officer")) {
        checkField(officer::officerFields(), key, header, offset, width, copy, low, high, boxLimit,
                   replacement, batch);
        checkColumn(officer::officerColumns(), key, low, high, batch);
        checkPanelRefusal(key, low, high);
    } else if (table == QLatin1String("city")) {
        checkField(city::cityFields(), key, header, offset, width, copy, low, high, boxLimit, replacement,
                   batch);
        checkColumn(city::cityColumns(), key, low, high, batch);
    } else if (table == QLatin1String("custom")) {
        checkField(newofficer::customFields(), key, header, offset, width, copy, low, high, boxLimit,
                   replacement, batch);
    } else if (table == QLatin1String("original")) {
        checkField(newofficer::originalFields(), key, header, offset, width, copy, low, high, boxLimit,
                   replacement, batch);
    } else if (table == QLatin1String("child")) {
        checkField(relations::childFields(), key, header, offset, width, copy, low, high, boxLimit,
                   replacement, batch);
    } else {
        checkField(itemFields(), key, header, offset, width, copy, low, high, boxLimit, replacement, batch);
    }
}

// The rows above are every row: a field added to a table needs its row here too.
void TstFieldTables::tablesHaveNoOtherRows() {
    // The officer's 16 are the face, four abilities, four experience values and seven single rows
    // from loyalty to birth year.
    QCOMPARE(officer::officerFields().size(), 16);
    QCOMPARE(city::cityFields().size(), 9);
    QCOMPARE(newofficer::customFields().size(), 10);
    QCOMPARE(newofficer::originalFields().size(), 6);
    QCOMPARE(relations::childFields().size(), 4);
    QCOMPARE(itemFields().size(), 1);
}

QTEST_GUILESS_MAIN(TstFieldTables)
#include "tst_field_tables.moc"
