// The city editor on a synthetic slot file: the preparation when a save is opened, the selection of a
// city, and saves compared byte by byte with the file before (only the city record and the 8 x 188 support
// bytes may change).
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "city/city_editor.h"
#include "common/test_util.h"

using namespace gamefiles;

using namespace city;

namespace {
// Byte map of the fixture's force entries: entries 0..5 carry 3, 3, 7, 68, 3, 12, later entries repeat
// them, and entry 60 carries 40, a code that no earlier entry has.
int fixtureCode(int entry) {
    static const int codes[] = {3, 3, 7, 68, 3, 12};
    return entry == 60 ? 40 : codes[entry % 6];
}

// City c's force entry: 1 -> entry 0 (code 3), 2 -> entry 4 (code 3, a later entry), 3 -> entry 3
// (code 68), 5 -> entry 60 (code 40), 6 -> entry 5 (code 12), 7 -> entry 2 (code 7), others neutral.
int fixtureEntry(int c) {
    switch (c) {
        case 1:
            return 0;
        case 2:
            return 4;
        case 3:
            return 3;
        case 5:
            return 60;
        case 6:
            return 5;
        case 7:
            return 2;
        default:
            return kNeutral;
    }
}

// A slot file of the length of its last section: every byte a pattern that differs from its neighbours,
// then the force codes, the city fields and the support tables.
QByteArray fixtureSlot() {
    QByteArray slot(SlotLayout::MinimumSize, '\0');
    for (qint64 i = 0; i < slot.size(); ++i) slot[i] = char((i * 131 + 7) % 251 + 1);
    for (int f = 0; f < SlotLayout::ForceCount; ++f)
        slot[SlotLayout::ForceOffset + SlotLayout::ForceSize * f + 3] = char(fixtureCode(f));
    for (int c = 1; c <= kCityCount; ++c) {
        CityRecord r;
        r.bytes = slot.mid(cityOffset(c), CityLayout::Size);
        r.setForceEntry(fixtureEntry(c));
        r.setWord(CityLayout::Population, quint16(100 + c));
        for (int k = 0; k < CityLayout::DevelopmentCount; ++k)
            r.setWord(CityLayout::Development + 2 * k, quint16(c * 10 + k));
        r.setDword(CityLayout::Gold, quint32(1000 * c));
        r.setDword(CityLayout::Food, c == 2 ? 0xFFFFFFFFu : quint32(20000 + c));
        r.setDword(CityLayout::Soldiers, quint32(300 * c));
        slot.replace(cityOffset(c), CityLayout::Size, r.bytes);
    }
    for (int p = 0; p < kSupportPlayers; ++p)
        for (int i = 0; i < kSupportSize; ++i) slot[supportOffset(p) + i] = char((p * 29 + i) % 101);
    return slot;
}

std::array<QString, kCityCount> fixtureNames() {
    std::array<QString, kCityCount> names;
    for (int c = 1; c <= kCityCount; ++c) names[c - 1] = QStringLiteral("도시%1  ").arg(c);
    names[17] = QStringLiteral("낙양        ");
    return names;
}

QByteArray withCity(QByteArray file, int c, const CityRecord& record) {
    file.replace(cityOffset(c), CityLayout::Size, record.bytes);
    return file;
}

CityRecord recordOf(const QByteArray& file, int c) {
    CityRecord r;
    r.bytes = file.mid(cityOffset(c), CityLayout::Size);
    return r;
}
}  // namespace

class TstCitySave : public QObject {
    Q_OBJECT
private slots:
    void init();
    void preparationReadsListsSupportAndCity1();
    void selectionLoadsCityAndForceBytes();
    void editedSaveChangesOnlyTheCityRecord();
    void unchangedSaveNormalisesEntryAndLimits();
    void raisedSupportThenCity7Saved();
    void refusedValueWritesNothing();
    void failedWriteKeepsTheChange();
    void damagedSlotFiles();
    void whatMarksTheCity_data();
    void whatMarksTheCity();
    void discardGoesBackToTheSavedState();

private:
    QString m_path;
    QByteArray m_before;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TstCitySave::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    m_path = m_dir->filePath(QStringLiteral("svd_02.sav"));
    m_before = fixtureSlot();
    QVERIFY(testutil::writeAll(m_path, m_before));
}

void TstCitySave::preparationReadsListsSupportAndCity1() {
    CityEditor editor;
    QVERIFY(!editor.isPrepared());
    editor.note(CityAction::TypeInBox);
    QString error;
    QVERIFY2(editor.prepare(m_path, fixtureNames(), &error), qPrintable(error));
    QVERIFY(editor.isPrepared());
    QVERIFY(!editor.changed());
    QCOMPARE(editor.currentCity(), 1);
    QCOMPARE(editor.cityRows().size(), kCityCount);
    // The name table keeps the padded 12-byte field; the rows show the name without its padding.
    QCOMPARE(fixtureNames()[17], QStringLiteral("낙양        "));
    QCOMPARE(editor.cityRows()[17], QStringLiteral("낙양"));
    QCOMPARE(editor.cityToolTip(18), editor.cityRows()[17]);
    QCOMPARE(editor.findCity(QStringLiteral("낙")).value_or(0), 18);
    QCOMPARE(editor.forceRows(), (QStringList{"3", "7", "12", "40", "중립"}));
    QCOMPARE(editor.supportCaption(), QStringLiteral("민심최고"));
    for (int p = 0; p < kSupportPlayers; ++p) {
        QCOMPARE(editor.supportWorking()[p], m_before.mid(supportOffset(p), kSupportSize));
        QCOMPARE(editor.supportBackup()[p], editor.supportWorking()[p]);
    }
    // City 1 is on show.
    const CityValues& v = editor.shownValues();
    QCOMPARE(v.forceRow, 0);
    QCOMPARE(v.texts[CityField::Population], QStringLiteral("10100"));
    QCOMPARE(v.texts[CityField::Development5], QStringLiteral("14"));
    QCOMPARE(v.texts[CityField::Gold], QStringLiteral("1000"));
    QCOMPARE(editor.buttonColours()[0], QColor(128, 76, 0));  // city 1: code 3
    QCOMPARE(testutil::readAll(m_path), m_before);            // preparation writes nothing
}

void TstCitySave::selectionLoadsCityAndForceBytes() {
    CityEditor editor;
    QVERIFY(editor.prepare(m_path, fixtureNames(), nullptr));
    QString error;
    QVERIFY2(editor.select(5, &error), qPrintable(error));
    QCOMPARE(editor.currentCity(), 5);
    QCOMPARE(editor.buffer().bytes, m_before.mid(cityOffset(5), CityLayout::Size));
    QCOMPARE(editor.shownValues().forceRow, 3);  // "40"
    const auto colours = editor.buttonColours();
    QCOMPARE(colours[1], QColor(128, 76, 0));     // city 2, entry 4: code 3
    QCOMPARE(colours[2], QColor(255, 255, 255));  // city 3, entry 3: code 68
    QCOMPARE(colours[4], QColor(0, 0, 0));        // city 5, code 40 has no colour
    QCOMPARE(colours[6], QColor(240, 180, 0));    // city 7: code 7
    QCOMPARE(colours[40], QColor(255, 255, 255));
    // The force code a pick of the city hands to the officer panel.
    const auto pickedCode = [&editor] {
        return editor.forces().codeOfEntry(quint8(editor.buffer().forceEntry()));
    };
    QCOMPARE(pickedCode(), 40);
    QVERIFY(editor.select(7, nullptr));
    QCOMPARE(pickedCode(), 7);
    QVERIFY(editor.select(3, nullptr));
    QCOMPARE(pickedCode(), int(kNeutral));

    QVERIFY(!editor.select(51, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(editor.currentCity(), 3);
}

void TstCitySave::editedSaveChangesOnlyTheCityRecord() {
    CityEditor editor;
    QVERIFY(editor.prepare(m_path, fixtureNames(), nullptr));
    QVERIFY(editor.select(7, nullptr));
    editor.note(CityAction::TypeInBox);
    CityValues v = editor.shownValues();
    v.forceRow = 2;  // "12": entry 5
    v.texts[CityField::Population] = QStringLiteral("1250");
    v.texts[CityField::Development2] = QStringLiteral("65535");
    v.texts[CityField::Gold] = QStringLiteral("9999999");
    v.texts[CityField::Soldiers] = QStringLiteral("256");
    QString error;
    QVERIFY2(editor.save(v, &error), qPrintable(error));
    QVERIFY(!editor.changed());

    CityRecord expected = recordOf(m_before, 7);
    expected.setForceEntry(5);
    expected.setWord(CityLayout::Population, 12);
    expected.setWord(CityLayout::Development + 2, 65535);
    expected.setDword(CityLayout::Gold, 9999999);
    expected.setDword(CityLayout::Soldiers, 256);
    const QByteArray after = testutil::readAll(m_path);
    QCOMPARE(after, withCity(m_before, 7, expected));
    QCOMPARE(editor.buttonColours()[6], QColor(196, 0, 196));  // the map knows the saved force

    // The next load shows the saved population in whole hundreds; 1350 goes up to 1400.
    QVERIFY(editor.select(7, nullptr));
    QCOMPARE(editor.shownValues().texts[CityField::Population], QStringLiteral("1200"));
    v = editor.shownValues();
    v.texts[CityField::Population] = QStringLiteral("1350");
    QVERIFY(editor.save(v, nullptr));
    QVERIFY(editor.select(7, nullptr));
    QCOMPARE(editor.shownValues().texts[CityField::Population], QStringLiteral("1400"));
}

// Saving without a change: byte 0 becomes the first entry of the city's force and a value above 9999999
// becomes 9999999; every other byte of the file stays.
void TstCitySave::unchangedSaveNormalisesEntryAndLimits() {
    CityEditor editor;
    QVERIFY(editor.prepare(m_path, fixtureNames(), nullptr));
    QVERIFY(editor.select(2, nullptr));
    QCOMPARE(editor.shownValues().texts[CityField::Food], QStringLiteral("9999999"));
    QVERIFY(editor.save(editor.shownValues(), nullptr));
    const QByteArray after = testutil::readAll(m_path);
    CityRecord expected = recordOf(m_before, 2);
    expected.setForceEntry(0);
    expected.setDword(CityLayout::Food, 9999999);
    QCOMPARE(after, withCity(m_before, 2, expected));
    QCOMPARE(testutil::diffRanges(m_before, after),
             (QList<QPair<qint64, qint64>>{
                 {cityOffset(2), cityOffset(2)},
                 {cityOffset(2) + CityLayout::Food, cityOffset(2) + CityLayout::Food + 3}}));

    // A city of an entry whose code is 68 is shown and saved as neutral.
    QVERIFY(editor.select(3, nullptr));
    QCOMPARE(editor.shownValues().forceRow, editor.forces().neutralRow());
    QVERIFY(editor.save(editor.shownValues(), nullptr));
    QCOMPARE(quint8(testutil::readAll(m_path).at(cityOffset(3))), quint8(kNeutral));
}

void TstCitySave::raisedSupportThenCity7Saved() {
    CityEditor editor;
    QVERIFY(editor.prepare(m_path, fixtureNames(), nullptr));
    editor.toggleSupport();
    QCOMPARE(editor.supportCaption(), QStringLiteral("민심복구"));
    QCOMPARE(testutil::readAll(m_path), m_before);  // the button alone writes nothing

    QVERIFY(editor.select(7, nullptr));
    QString error;
    QVERIFY2(editor.save(editor.shownValues(), &error), qPrintable(error));
    QByteArray expected = m_before;
    for (int p = 0; p < kSupportPlayers; ++p)
        expected.replace(supportOffset(p), kSupportSize, QByteArray(188, '\xFF'));
    QCOMPARE(testutil::readAll(m_path), expected);

    // "민심복구" and a save of any city put back the values read when the save was opened.
    editor.toggleSupport();
    QCOMPARE(editor.supportCaption(), QStringLiteral("민심최고"));
    QVERIFY(editor.select(1, nullptr));
    QVERIFY(editor.save(editor.shownValues(), nullptr));
    QCOMPARE(testutil::readAll(m_path), m_before);

    // Opening the save again resets the button and reads the copies afresh.
    editor.raiseSupport();
    QVERIFY(editor.prepare(m_path, fixtureNames(), nullptr));
    QCOMPARE(editor.supportCaption(), QStringLiteral("민심최고"));
    QCOMPARE(editor.supportWorking()[7], m_before.mid(supportOffset(7), kSupportSize));
}

void TstCitySave::refusedValueWritesNothing() {
    CityEditor editor;
    QVERIFY(editor.prepare(m_path, fixtureNames(), nullptr));
    QVERIFY(editor.select(6, nullptr));
    editor.raiseSupport();
    editor.note(CityAction::TypeInBox);
    CityValues v = editor.shownValues();
    v.texts[CityField::Development4] = QStringLiteral("-3");
    QString error;
    QVERIFY(!editor.save(v, &error));
    QVERIFY2(error.contains(QStringLiteral("방어")), qPrintable(error));
    QVERIFY(editor.changed());
    QCOMPARE(editor.buffer().bytes, m_before.mid(cityOffset(6), CityLayout::Size));
    QCOMPARE(testutil::readAll(m_path), m_before);
}

// The file shrank after it was opened, so the last support table lies outside it: the save is refused
// before any byte is written, and the change stays marked.
void TstCitySave::failedWriteKeepsTheChange() {
    CityEditor editor;
    QVERIFY(editor.prepare(m_path, fixtureNames(), nullptr));
    editor.note(CityAction::TypeInBox);
    CityValues v = editor.shownValues();
    v.texts[CityField::Gold] = QStringLiteral("777");
    const QByteArray shortened = m_before.left(supportOffset(7) + 100);
    QVERIFY(testutil::writeAll(m_path, shortened));
    QString error;
    QVERIFY(!editor.save(v, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(editor.changed());
    QCOMPARE(editor.buffer().bytes, m_before.mid(cityOffset(1), CityLayout::Size));
    QCOMPARE(testutil::readAll(m_path), shortened);
}

// A slot file that ends inside the support tables is refused whole and leaves the editor as it was; a
// force byte above 68 shows no row and is written back as it was read.
void TstCitySave::damagedSlotFiles() {
    CityEditor editor;
    QVERIFY(editor.prepare(m_path, fixtureNames(), nullptr));
    QVERIFY(editor.select(9, nullptr));

    const QString shortPath = m_dir->filePath(QStringLiteral("svd_03.sav"));
    QVERIFY(testutil::writeAll(shortPath, m_before.left(supportOffset(7) + 100)));
    QString error;
    QVERIFY(!editor.prepare(shortPath, fixtureNames(), &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(editor.slotPath(), m_path);
    QCOMPARE(editor.currentCity(), 9);
    QCOMPARE(testutil::readAll(shortPath).size(), supportOffset(7) + 100);

    QByteArray damaged = m_before;
    damaged[cityOffset(4)] = char(200);
    QVERIFY(testutil::writeAll(m_path, damaged));
    QVERIFY(editor.select(4, nullptr));
    QCOMPARE(editor.shownValues().forceRow, -1);
    QCOMPARE(editor.buttonColours()[3], QColor(0, 0, 0));
    QVERIFY(editor.save(editor.shownValues(), nullptr));
    QCOMPARE(testutil::readAll(m_path), damaged);
}

void TstCitySave::whatMarksTheCity_data() {
    QTest::addColumn<CityAction>("action");
    QTest::addColumn<bool>("marks");
    QTest::newRow("a key in a value box") << CityAction::KeyInBox << true;
    QTest::newRow("text typed in a value box") << CityAction::TypeInBox << true;
    QTest::newRow("another force row") << CityAction::ChooseForce << true;
    QTest::newRow("민심최고 or 민심복구") << CityAction::ToggleSupport << true;
    QTest::newRow("a box limiting its text") << CityAction::LimitByBox << false;
    QTest::newRow("the other tab shown") << CityAction::ShowTab << false;
}

void TstCitySave::whatMarksTheCity() {
    QFETCH(CityAction, action);
    QFETCH(bool, marks);
    QCOMPARE(marksChanged(action), marks);
    CityEditor editor;
    QVERIFY(editor.prepare(m_path, fixtureNames(), nullptr));
    editor.note(action);
    QCOMPARE(editor.changed(), marks);
    // A save or a load of another city clears the mark.
    QVERIFY(editor.save(editor.shownValues(), nullptr));
    QVERIFY(!editor.changed());
}

// 아니오 drops the edits: the values shown are the record's again, and the support goes back to what the
// file holds since the last save, with the caption that belongs to it.
void TstCitySave::discardGoesBackToTheSavedState() {
    CityEditor editor;
    QVERIFY(editor.prepare(m_path, fixtureNames(), nullptr));
    QVERIFY(editor.select(6, nullptr));
    const CityValues shown = editor.shownValues();
    editor.toggleSupport();
    editor.note(CityAction::ToggleSupport);
    editor.discard();
    QVERIFY(!editor.changed());
    QCOMPARE(editor.supportWorking(), editor.supportBackup());
    QCOMPARE(editor.supportCaption(), QStringLiteral("민심최고"));

    // Raised and saved, then restored and discarded: the raised support the file holds stays.
    editor.toggleSupport();
    CityValues typed = shown;
    typed.texts[CityField::Gold] = QStringLiteral("5");
    QVERIFY(editor.save(typed, nullptr));
    const SupportTables saved = editor.supportWorking();
    editor.toggleSupport();
    editor.note(CityAction::ToggleSupport);
    editor.discard();
    QCOMPARE(editor.supportWorking(), saved);
    QCOMPARE(editor.supportCaption(), QStringLiteral("민심복구"));
    QCOMPARE(editor.shownValues().texts[CityField::Gold], QStringLiteral("5"));
    QCOMPARE(editor.shownValues().texts[CityField::Food], shown.texts[CityField::Food]);
}

QTEST_GUILESS_MAIN(TstCitySave)
#include "tst_city_save.moc"
