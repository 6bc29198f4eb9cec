// The city editor's rules without files: the value boxes' limits and the conversion of typed numbers, the
// values a load shows, the force list and its colours, the map markers and the officer panel's pick.
#include <QTest>

#include "city/city_editor.h"
#include "city/city_io.h"
#include "city/city_map.h"
#include "city/force_colours.h"
#include "officer/affiliation.h"

using namespace gamefiles;

using namespace city;

namespace {
// A record whose every byte differs from its neighbours, so that a moved or lost byte shows.
CityRecord patternRecord() {
    CityRecord r;
    // 37 is odd, so the values repeat only after 256 bytes: byte 0 is 11, byte 1 is 48, byte 2 is
    // 85. A field written one byte off therefore lands on bytes that cannot match by chance.
    for (int i = 0; i < CityLayout::Size; ++i) r.bytes[i] = char((i * 37 + 11) & 0xFF);
    return r;
}

// The pattern with the fields a save rewrites holding values that a save writes back unchanged: the first
// entry of its force and amounts within the limits.
CityRecord sampleRecord() {
    CityRecord r = patternRecord();
    // Entry 0 is the first entry of its code in exampleForces(). A later entry of the same code
    // would be rewritten to the first one by a save and spoil whole-record comparisons.
    r.setForceEntry(0);
    // The pattern's own amounts are far too large: bytes 36..39 read as 0xAE89643F, and a load
    // would cut that to 9999999. Population and the development words need no such care, since
    // their limits are what a 16-bit word can hold.
    r.setDword(CityLayout::Gold, 123456);
    r.setDword(CityLayout::Food, 9999999);
    r.setDword(CityLayout::Soldiers, 70001);
    return r;
}

// Builds the full set of raw entries and repeats the given codes in a cycle, so with six codes
// entry 8 gets codes[2] and entry 11 gets codes[5]. The list must not be empty, because its size
// is the divisor.
QList<QByteArray> forceEntries(const QList<int>& codes) {
    QList<QByteArray> entries;
    for (int f = 0; f < ForceEntryLayout::Count; ++f) {
        // Each entry has its own filler value, so a code read from a wrong offset or from a
        // neighbouring entry does not look like one of the expected codes.
        QByteArray entry(SlotLayout::ForceSize, char(0x5A + f));
        entry[ForceEntryLayout::Code] = char(codes[f % codes.size()]);
        entries << entry;
    }
    return entries;
}

// Entries 0..5 carry 3, 3, 7, 68, 3, 12 and every further entry repeats one of them.
ForceList exampleForces() {
    // The resulting rows are 3, 7, 12 and neutral, standing for entries 0, 2, 5 and 68. The row
    // and entry numbers in the tests below rest on this order.
    return forceListOfEntries(forceEntries({3, 3, 7, 68, 3, 12}));
}

// Puts the text under test in one box and a valid "0" in the others, so a refusal can only come
// from that box. The force row is left to the caller.
CityValues valuesWith(int field, const QString& text) {
    CityValues v;
    v.texts.fill(QStringLiteral("0"));
    v.texts[field] = text;
    return v;
}
}  // namespace

// Qt Test runs the private slots; a slot named like a test plus _data fills the table first, and
// the test then runs once per row. Each test builds its own records and force lists, so none
// depends on what an earlier one left behind.
class TstCityRecord : public QObject {
    Q_OBJECT
private slots:
    void readableText_data();
    void readableText();
    void legendCodes();
    void cityNamesWithoutPadding();
    void boxLimits_data();
    void boxLimits();
    void storedValues_data();
    void storedValues();
    void refusedValues_data();
    void refusedValues();
    void loadShowsLimitedUnsignedValues();
    void forceListRowsAndEntries();
    void cityForceRowsAndSavedEntry_data();
    void cityForceRowsAndSavedEntry();
    void forceColours_data();
    void forceColours();
    void mapAndBoxColours();
    void officerForceRowOfPickedCity_data();
    void officerForceRowOfPickedCity();
    void markersAndPlaces();
    void findCityByTypedName_data();
    void findCityByTypedName();
};

// Which field gets which limit, and the box's text rule: not a number -> "0", above the limit -> the limit.
void TstCityRecord::boxLimits_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("금 12a") << int(CityField::Gold) << "금"
                            << "12a"
                            << "0";
    QTest::newRow("금 empty") << int(CityField::Gold) << "금"
                              << ""
                              << "0";
    QTest::newRow("금 at limit") << int(CityField::Gold) << "금"
                                 << "9999999"
                                 << "9999999";
    QTest::newRow("금 above") << int(CityField::Gold) << "금"
                              << "10000000"
                              << "9999999";
    // Exponent notation counts as a number, so this is limited like any value that is too large,
    // while "inf" below is treated as no number and becomes "0".
    QTest::newRow("금 exponent") << int(CityField::Gold) << "금"
                                 << "1e9"
                                 << "9999999";
    QTest::newRow("금 inf") << int(CityField::Gold) << "금"
                            << "inf"
                            << "0";
    QTest::newRow("군량 above") << int(CityField::Food) << "군량"
                                << "12345678"
                                << "9999999";
    QTest::newRow("병사 above") << int(CityField::Soldiers) << "병사"
                                << "10000000"
                                << "9999999";
    // The population limit is 65535 * 100, the largest 16-bit word shown in hundreds. The
    // development fields store the word itself and so stop at 65535.
    QTest::newRow("인구 at limit") << int(CityField::Population) << "인구"
                                   << "6553500"
                                   << "6553500";
    QTest::newRow("인구 above") << int(CityField::Population) << "인구"
                                << "6553501"
                                << "6553500";
    QTest::newRow("인구 9999999") << int(CityField::Population) << "인구"
                                  << "9999999"
                                  << "6553500";
    QTest::newRow("개발 70000") << int(CityField::Development1) << "개발"
                                << "70000"
                                << "65535";
    QTest::newRow("상업 70000") << int(CityField::Development2) << "상업"
                                << "70000"
                                << "65535";
    QTest::newRow("치안 65535") << int(CityField::Development3) << "치안"
                                << "65535"
                                << "65535";
    QTest::newRow("방어 65536") << int(CityField::Development4) << "방어"
                                << "65536"
                                << "65535";
    QTest::newRow("기술 70000") << int(CityField::Development5) << "기술"
                                << "70000"
                                << "65535";
    // A negative number stays as typed in the box. It is stopped only when the values are applied,
    // as the negative rows of refusedValues show.
    QTest::newRow("only the upper end") << int(CityField::Development5) << "기술"
                                        << "-70000"
                                        << "-70000";
}

void TstCityRecord::boxLimits() {
    QFETCH(int, field);
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    // Ties the field index to its caption; the same caption opens the error text checked in
    // refusedValues.
    QCOMPARE(cityFieldInfo(field).header, name);
    QCOMPARE(limitedCityText(field, typed), shown);
    QCOMPARE(limitedCityText(field, shown), shown);  // the replaced text passes the rule unchanged
}

// Shown values to stored bytes: population in hundreds, halves to the even neighbour; 32-bit little-endian.
void TstCityRecord::storedValues_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("bytes");
    // Held as an int because a test table checks the type of each streamed value against its
    // column; the other rows cast the enumerator for the same reason.
    const int pop = CityField::Population;
    // 1250 / 100 is 12.5, halfway, and goes down to the even 12; 1350 gives 13.5 and goes up to
    // 14. The byte arrays carry an explicit length because the data contains zero bytes, at which
    // a plain C string would end.
    QTest::newRow("인구 1250 -> 12") << pop << "1250" << 6 << QByteArray("\x0C\x00", 2);
    QTest::newRow("인구 1350 -> 14") << pop << "1350" << 6 << QByteArray("\x0E\x00", 2);
    QTest::newRow("인구 250 -> 2") << pop << "250" << 6 << QByteArray("\x02\x00", 2);
    QTest::newRow("인구 350 -> 4") << pop << "350" << 6 << QByteArray("\x04\x00", 2);
    QTest::newRow("인구 449 -> 4") << pop << "449" << 6 << QByteArray("\x04\x00", 2);
    // The fraction must survive until after the division: 12.504 rounds to 13, whereas rounding to
    // 1250 first would give 12.5 and then 12.
    QTest::newRow("인구 1250.4 -> 13") << pop << "1250.4" << 6 << QByteArray("\x0D\x00", 2);
    QTest::newRow("인구 6553500") << pop << "6553500" << 6 << QByteArray("\xFF\xFF", 2);
    // 258 is 0x0102, so the low byte 02 comes first. The five development words follow each other
    // from offset 8 in steps of two, which puts item 5 at 16.
    QTest::newRow("개발 item 1") << int(CityField::Development1) << "258" << 8 << QByteArray("\x02\x01", 2);
    QTest::newRow("기술 item 5") << int(CityField::Development5) << "65535" << 16
                                 << QByteArray("\xFF\xFF", 2);
    QTest::newRow("방어 12.5 -> 12") << int(CityField::Development4) << "12.5" << 14
                                     << QByteArray("\x0C\x00", 2);
    QTest::newRow("치안 13.5 -> 14") << int(CityField::Development3) << "13.5" << 12
                                     << QByteArray("\x0E\x00", 2);
    // 9999999 is 0x0098967F, stored from the lowest byte up as 7F 96 98 00.
    QTest::newRow("금 9999999") << int(CityField::Gold) << "9999999" << 36
                                << QByteArray("\x7F\x96\x98\x00", 4);
    QTest::newRow("군량 65536") << int(CityField::Food) << "65536" << 40 << QByteArray("\x00\x00\x01\x00", 4);
    // Spaces around a typed number are accepted.
    QTest::newRow("병사 0") << int(CityField::Soldiers) << " 0 " << 44 << QByteArray("\x00\x00\x00\x00", 4);
}

void TstCityRecord::storedValues() {
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(int, offset);
    QFETCH(QByteArray, bytes);
    const ForceList forces = exampleForces();
    // Starts from what a load shows for this record, as the editor does, and changes one text. The
    // remaining fields then write back the bytes they came from, which is what lets the whole
    // record be compared below.
    CityValues values = cityValues(sampleRecord(), forces);
    values.texts[field] = typed;
    CityRecord record = sampleRecord();
    QString error;
    QVERIFY2(applyCityValues(values, forces, &record, &error), qPrintable(error));
    QCOMPARE(record.bytes.mid(offset, bytes.size()), bytes);
    // Every other byte is as read.
    QByteArray expected = sampleRecord().bytes;
    // The replacement has the same length as the bytes it covers, so later offsets do not shift.
    expected.replace(offset, bytes.size(), bytes);
    QCOMPARE(record.bytes, expected);
}

// A value that does not fit its unsigned field is refused with the field's name, and nothing is patched.
void TstCityRecord::refusedValues_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");
    QTest::newRow("금 negative") << int(CityField::Gold) << "-1"
                                 << "금";
    // Rounding would turn -0.4 into a storable 0, yet it is refused: the sign counts before
    // rounding.
    QTest::newRow("군량 negative fraction") << int(CityField::Food) << "-0.4"
                                            << "군량";
    // These texts skip limitedCityText(), so the range check in applyCityValues() has to hold by
    // itself and refuse the value instead of cutting it to the limit.
    QTest::newRow("병사 above limit") << int(CityField::Soldiers) << "10000000"
                                      << "병사";
    QTest::newRow("인구 negative") << int(CityField::Population) << "-100"
                                   << "인구";
    QTest::newRow("인구 above limit") << int(CityField::Population) << "6553501"
                                      << "인구";
    QTest::newRow("치안 negative") << int(CityField::Development3) << "-5"
                                   << "치안";
    QTest::newRow("기술 above limit") << int(CityField::Development5) << "65536"
                                      << "기술";
    QTest::newRow("금 not a number") << int(CityField::Gold) << "12a"
                                     << "금";
}

void TstCityRecord::refusedValues() {
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(QString, name);
    CityValues values = valuesWith(field, typed);
    // A valid row, so the force cannot be the cause of the refusal.
    values.forceRow = 0;
    CityRecord record = patternRecord();
    QString error;
    QVERIFY(!applyCityValues(values, exampleForces(), &record, &error));
    QVERIFY2(error.startsWith(name + QStringLiteral(" 값")), qPrintable(error));
    // The other boxes hold valid zeros, which differ from the pattern's bytes. If any of them had
    // been written before the bad value was met, the comparison would fail.
    QCOMPARE(record.bytes, patternRecord().bytes);
}

void TstCityRecord::loadShowsLimitedUnsignedValues() {
    CityRecord r = patternRecord();
    // Entry 4 carries code 3, as entry 0 does, so the load shows row 0 and the save below stores
    // entry 0.
    r.setForceEntry(4);
    r.setWord(CityLayout::Population, 65535);
    for (int k = 0; k < 5; ++k) r.setWord(CityLayout::Development + 2 * k, quint16(100 * (k + 1)));
    r.setDword(CityLayout::Gold, 0xFFFFFFFF);  // top bit set: read unsigned, then limited
    r.setDword(CityLayout::Food, 10000000);
    r.setDword(CityLayout::Soldiers, 9999999);
    const CityValues v = cityValues(r, exampleForces());
    QCOMPARE(v.forceRow, 0);
    // In the order of the field indices: three amounts, then population as 65535 * 100, then the
    // five development items.
    const QStringList expected{"9999999", "9999999", "9999999", "6553500", "100", "200", "300", "400", "500"};
    for (int f = 0; f < CityField::Count; ++f) QCOMPARE(v.texts[f], expected[f]);

    // Saving the shown values unchanged writes the limits and the first entry, nothing else.
    CityRecord saved = r;
    QVERIFY(applyCityValues(v, exampleForces(), &saved, nullptr));
    CityRecord expectedRecord = r;
    // Soldiers is missing from these changes because 9999999 sits exactly on the limit, and
    // population because 6553500 / 100 gives back the stored 65535.
    expectedRecord.setForceEntry(0);
    expectedRecord.setDword(CityLayout::Gold, 9999999);
    expectedRecord.setDword(CityLayout::Food, 9999999);
    QCOMPARE(saved.bytes, expectedRecord.bytes);
}

void TstCityRecord::forceListRowsAndEntries() {
    const ForceList forces = exampleForces();
    QCOMPARE(forces.rowTexts(), (QStringList{"3", "7", "12", "중립"}));
    // The neutral row stands for 68, one past the last real entry 67, although entry 3 also
    // carries code 68. Such entries get no row of their own.
    QCOMPARE(forces.rowEntries, (QList<int>{0, 2, 5, 68}));
    QCOMPARE(forces.codes[3], quint8(68));
    QCOMPARE(forces.codes[8], quint8(7));
    // The code table has one element more than there are entries, so a city's neutral value 68 can
    // be looked up like any other entry.
    QCOMPARE(forces.codes[68], quint8(68));

    // Rows in the order of the codes, each standing for the first entry of its code.
    const ForceList late = forceListOfEntries(forceEntries({68, 68, 25, 68, 9, 25}));
    QCOMPARE(late.rowTexts(), (QStringList{"9", "25", "중립"}));
    QCOMPARE(late.rowEntries, (QList<int>{4, 2, 68}));
    // The callback supplies a ruler's name for a code. An empty answer gives the placeholder
    // caption, and the neutral row gets no name part at all.
    QCOMPARE(late.rowCaptions([](int code) { return code == 9 ? QStringLiteral("조조") : QString(); }),
             (QStringList{"9 · 조조", "25 · (군주 없음)", "중립"}));
}

// The row a city of entry e shows, and the entry a save stores for that row.
void TstCityRecord::cityForceRowsAndSavedEntry_data() {
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("rowText");
    QTest::addColumn<int>("savedEntry");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("entry 0, code 3") << 0 << "3" << 0 << QColor(128, 76, 0);
    QTest::newRow("entry 4, code 3") << 4 << "3" << 0 << QColor(128, 76, 0);
    QTest::newRow("entry 2, code 7") << 2 << "7" << 2 << QColor(240, 180, 0);
    // Entry 11 repeats codes[11 % 6], which is 12. The first entry with that code is 5, so the
    // save moves the city from 11 to 5.
    QTest::newRow("entry 11, code 12") << 11 << "12" << 5 << QColor(196, 0, 196);
    QTest::newRow("entry 3, code 68") << 3 << "중립" << 68 << QColor(255, 255, 255);
    QTest::newRow("neutral") << 68 << "중립" << 68 << QColor(255, 255, 255);
    // 200 lies beyond the neutral value, so no row matches. The save must then leave the stored
    // byte alone rather than pick a force for the city.
    QTest::newRow("damaged 200") << 200 << "" << 200 << QColor(0, 0, 0);
}

void TstCityRecord::cityForceRowsAndSavedEntry() {
    QFETCH(int, entry);
    QFETCH(QString, rowText);
    QFETCH(int, savedEntry);
    QFETCH(QColor, colour);
    const ForceList forces = exampleForces();
    CityRecord r = patternRecord();
    r.setForceEntry(entry);
    const CityValues v = cityValues(r, forces);
    QCOMPARE(v.forceRow < 0 ? QString() : forces.rowTexts().value(v.forceRow), rowText);
    QCOMPARE(entryColour(forces, entry), colour);
    QVERIFY(applyCityValues(v, forces, &r, nullptr));
    QCOMPARE(int(r.forceEntry()), savedEntry);
}

void TstCityRecord::forceColours_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QColor>("colour");
    // Colours are not unique: codes 23 and 25 share one, so a code cannot be recovered from its
    // colour.
    const QList<std::pair<int, QColor>> table{
        {0, {0, 0, 128}},      {1, {0, 128, 0}},      {2, {200, 0, 0}},      {3, {128, 76, 0}},
        {4, {0, 0, 92}},       {5, {128, 128, 128}},  {6, {0, 255, 255}},    {7, {240, 180, 0}},
        {8, {255, 196, 255}},  {9, {96, 0, 96}},      {10, {128, 96, 54}},   {11, {225, 72, 0}},
        {12, {196, 0, 196}},   {13, {96, 225, 96}},   {14, {196, 196, 255}}, {15, {96, 48, 0}},
        {16, {164, 164, 255}}, {17, {196, 255, 255}}, {18, {255, 0, 255}},   {19, {78, 0, 0}},
        {20, {48, 0, 128}},    {21, {78, 78, 196}},   {22, {128, 0, 0}},     {23, {72, 175, 152}},
        {24, {255, 255, 0}},   {25, {72, 175, 152}},  {26, {190, 190, 190}}, {27, {125, 135, 225}},
        {30, {214, 214, 0}},   {31, {50, 0, 0}},      {33, {255, 225, 195}}, {35, {165, 125, 195}},
        {36, {200, 115, 0}},   {37, {155, 125, 75}},  {68, {255, 255, 255}},
    };
    for (const auto& [code, colour] : table) QTest::addRow("%d", code) << code << colour;
    // Covers the gaps inside the table, codes past its ends and the largest byte value; all of
    // them fall back to black.
    for (int code : {28, 29, 32, 34, 38, 50, 67, 69, 255})
        QTest::addRow("%d black", code) << code << QColor(0, 0, 0);
}

void TstCityRecord::forceColours() {
    QFETCH(int, code);
    QFETCH(QColor, colour);
    QCOMPARE(forceColour(code), colour);
}

void TstCityRecord::mapAndBoxColours() {
    const ForceList forces = exampleForces();
    // One byte per city, holding a force entry and not a code. The index is the city number minus
    // one.
    QByteArray cityForces(kCityCount, char(68));
    cityForces[0] = 4;     // code 3
    cityForces[6] = 2;     // code 7
    cityForces[9] = 3;     // code 68: neutral
    cityForces[49] = 100;  // damaged
    const auto colours = mapColours(forces, cityForces);
    QCOMPARE(colours[0], QColor(128, 76, 0));
    QCOMPARE(colours[6], QColor(240, 180, 0));
    QCOMPARE(colours[9], QColor(255, 255, 255));
    QCOMPARE(colours[20], QColor(255, 255, 255));
    QCOMPARE(colours[49], QColor(0, 0, 0));

    // The argument is a row of the force box, so 1 means code 7 here, not entry 1, whose code is
    // 3.
    const BoxColours force = forceBoxColours(forces, 1);  // "7": a light gold, written in black
    QCOMPARE(force.text, QColor(0, 0, 0));
    QCOMPARE(force.background, QColor(240, 180, 0));
    const BoxColours dark = forceBoxColours(forces, 0);  // "3": a dark brown, written in white
    QCOMPARE(dark.text, QColor(255, 255, 255));
    QCOMPARE(dark.background, QColor(128, 76, 0));
    const BoxColours neutral = forceBoxColours(forces, forces.neutralRow());
    QCOMPARE(neutral.text, QColor(0, 0, 0));
    QCOMPARE(neutral.background, QColor(255, 255, 255));
}

// Dark text on light force colours, light text on dark ones.
void TstCityRecord::readableText_data() {
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("text");
    const QColor black(0, 0, 0), white(255, 255, 255);
    QTest::newRow("neutral white") << forceColour(68) << black;
    QTest::newRow("7 gold") << forceColour(7) << black;
    QTest::newRow("24 yellow") << forceColour(24) << black;
    QTest::newRow("6 cyan") << forceColour(6) << black;
    QTest::newRow("17 pale cyan") << forceColour(17) << black;
    QTest::newRow("13 light green") << forceColour(13) << black;
    QTest::newRow("0 navy") << forceColour(0) << white;
    QTest::newRow("2 red") << forceColour(2) << white;
    QTest::newRow("3 brown") << forceColour(3) << white;
    QTest::newRow("20 indigo") << forceColour(20) << white;
    QTest::newRow("unlisted black") << forceColour(50) << white;
}

void TstCityRecord::readableText() {
    QFETCH(QColor, background);
    QFETCH(QColor, text);
    QCOMPARE(readableTextColour(background), text);
}

// The legend lists the forces that hold a city in the order of the force box, then neutral.
void TstCityRecord::legendCodes() {
    const ForceList forces = exampleForces();    // rows 3, 7, 12, 중립
    QByteArray cityForces(kCityCount, char(5));  // code 12 everywhere
    cityForces[4] = 3;                           // neutral
    cityForces[7] = 4;                           // code 3, by a later entry
    cityForces[9] = char(100);                   // damaged: nothing
    // City order would give 12, 68, 3, so the result follows the rows instead. Code 7 has a row
    // but no city and is left out, and neutral likewise appears only when a city is neutral.
    QCOMPARE(codesHoldingCities(forces, cityForces), (QList<int>{3, 12, 68}));
    QCOMPARE(codesHoldingCities(forces, QByteArray(kCityCount, char(2))), QList<int>{7});
}

// The city list and the map show names without the spaces that pad the stored field; a typed name finds
// the city all the same.
void TstCityRecord::cityNamesWithoutPadding() {
    QCOMPARE(shownCityName(QStringLiteral("허창        ")), QStringLiteral("허창"));
    // Only the padding at the end goes; the space inside the name stays.
    QCOMPARE(shownCityName(QStringLiteral("강 릉  ")), QStringLiteral("강 릉"));
    QCOMPARE(shownCityName(QString()), QString());
    QStringList rows{shownCityName(QStringLiteral("낙양   ")), shownCityName(QStringLiteral("허창  "))};
    // The result is a city number counted from 1, not a list index.
    QCOMPARE(findCityByName(rows, QStringLiteral("허창")), std::optional<int>(2));
}

// The officer box lists the codes of entries 0..59 and "없음"; the city box the codes of all 68 entries and
// "중립". The pick hands over the city's force code, and the officer panel takes the row of that code, not
// the city's row number.
void TstCityRecord::officerForceRowOfPickedCity_data() {
    QTest::addColumn<int>("cityEntry");
    QTest::addColumn<int>("cityRow");
    QTest::addColumn<int>("officerRow");  // -1: none
    QTest::newRow("code 9 in both") << 1 << 1 << 1;
    QTest::newRow("code 5, later entry") << 4 << 0 << 0;
    // City row 3 is "40", but officer row 3 is "없음", so passing the row number would pick the
    // wrong line. Code 40 is not among the officer codes, which leaves no row.
    QTest::newRow("code 40 only in entry 60") << 60 << 3 << -1;
    // Entry 62 is outside the officer box's range, yet its code 30 also stands at entry 3, so a
    // row is found.
    QTest::newRow("code 30, entry 62") << 62 << 2 << 2;
    QTest::newRow("neutral city") << 68 << 4 << 3;
    QTest::newRow("entry of code 68") << 2 << 4 << 3;
    QTest::newRow("damaged entry") << 90 << -1 << -1;
}

void TstCityRecord::officerForceRowOfPickedCity() {
    QFETCH(int, cityEntry);
    QFETCH(int, cityRow);
    QFETCH(int, officerRow);
    QList<int> codes(ForceEntryLayout::Count, 68);
    codes[0] = 5, codes[1] = 9, codes[3] = 30, codes[4] = 5, codes[60] = 40, codes[62] = 30;
    // The last entry the officer box covers repeats code 9 and so adds no row.
    codes[59] = 9;
    QList<QByteArray> entries = forceEntries({68});
    for (int f = 0; f < ForceEntryLayout::Count; ++f) entries[f][ForceEntryLayout::Code] = char(codes[f]);
    const ForceList forces = forceListOfEntries(entries);
    QCOMPARE(forces.rowTexts(), (QStringList{"5", "9", "30", "40", "중립"}));
    const QList<int> officerCodes{5, 9, 30};  // rows " 5", " 9", " 30", "없음"

    QCOMPARE(forces.rowOfEntry(cityEntry), cityRow);
    // Neutral code 68 maps to the row just after the listed codes, here 3. A code that is neither
    // listed nor neutral gives an empty result, turned into -1 below.
    const std::optional<int> row = officer::forceRowOfCode(officerCodes, forces.codeOfEntry(cityEntry));
    QCOMPARE(row.value_or(-1), officerRow);
}

void TstCityRecord::markersAndPlaces() {
    // The arguments are the city, the current city and the city under the pointer. Cities count
    // from 1, which leaves 0 for no hover.
    QCOMPARE(mapMarker(7, 7, 0), MapMarker::Current);
    QCOMPARE(mapMarker(8, 7, 0), MapMarker::None);
    QCOMPARE(mapMarker(8, 7, 8), MapMarker::Hover);
    QCOMPARE(mapMarker(7, 7, 8), MapMarker::Current);
    // When both apply to one city, hover wins over current.
    QCOMPARE(mapMarker(7, 7, 7), MapMarker::Hover);
    int current = 0, hover = 0;
    for (int c = 1; c <= kCityCount; ++c) {
        // Each comparison adds 0 or 1, so the totals prove that exactly one city gets each marker.
        current += mapMarker(c, 12, 30) == MapMarker::Current;
        hover += mapMarker(c, 12, 30) == MapMarker::Hover;
    }
    QCOMPARE(current, 1);
    QCOMPARE(hover, 1);

    QCOMPARE(cityButtonPlace(1).left, 2880);
    QCOMPARE(cityButtonPlace(1).top, 30);
    QCOMPARE(cityButtonPlace(18).left, 1650);
    QCOMPARE(cityButtonPlace(18).top, 855);
    QCOMPARE(cityButtonPlace(49).left, 45);
    QCOMPARE(cityButtonPlace(50).top, 2130);
    // Every button has to end inside the map at its right and bottom edges, size included.
    for (int c = 1; c <= kCityCount; ++c) {
        QVERIFY(cityButtonPlace(c).left + MapGeometry::ButtonSize <= MapGeometry::Width);
        QVERIFY(cityButtonPlace(c).top + MapGeometry::ButtonSize <= MapGeometry::Height);
    }
}

void TstCityRecord::findCityByTypedName_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("city");  // 0: no match
    // The search looks for the text anywhere in a name; an empty text is part of every name, so
    // the first city matches.
    QTest::newRow("empty finds city 1") << "" << 1;
    QTest::newRow("part of a name") << "양" << 3;
    // Both "장안" (2) and "서안" (5) contain it, and the lower city number is returned.
    QTest::newRow("first in city order") << "안" << 2;
    QTest::newRow("any letter case") << "ye" << 4;
    QTest::newRow("no match") << "서울" << 0;
}

void TstCityRecord::findCityByTypedName() {
    QFETCH(QString, typed);
    QFETCH(int, city);
    const QStringList names{"계    ", "장안  ", "낙양 ", "YEcity", "서안"};
    QCOMPARE(findCityByName(names, typed).value_or(0), city);
}

// Runs without a GUI application, which is enough because QColor is a plain value and no widget is
// created. The moc include after it is needed since the Q_OBJECT class is defined in this source
// file.
QTEST_GUILESS_MAIN(TstCityRecord)
#include "tst_city_record.moc"
