// Who rules each force, read from the officer records of a save, and the texts that name a force by him.
#include <QTest>

#include "gamefiles/force_rulers.h"

using namespace gamefiles;

using namespace forcerulers;

class TstForceRulers : public QObject {
    Q_OBJECT
private slots:
    void rulersOfOfficerRecords();
    void forceTexts_data();
    void forceTexts();
};

// The ruler of a force is the first officer, in officer order, of that force code whose status class and
// sub-code are both 0; every other byte of the record is ignored.
void TstForceRulers::rulersOfOfficerRecords() {
    using namespace RulerLayout;
    QByteArray records(Size * Count, char(0xA5));  // status bits 0b10 / 0b01 everywhere: nobody rules
    auto set = [&](int n, int code, int cls, int sub) {
        records[Size * n + ForceCode] = char(code);
        records[Size * n + StatusClass] = char((0xA5 & ~StatusClassMask) | cls);
        records[Size * n + StatusSub] = char((0xA5 & ~(StatusSubMask << StatusSubShift)) | sub << 6);
    };
    set(3, 7, 0, 0);     // ruler of 7
    set(9, 7, 0, 0);     // a second "ruler" of 7: the first counts
    set(5, 2, 0, 1);     // 군단장 of 2
    set(6, 2, 1, 0);     // 일반 of 2
    set(12, 2, 0, 0);    // ruler of 2
    set(20, 68, 0, 0);   // no force: rules nothing
    set(823, 36, 0, 0);  // the last record counts too
    const QHash<int, int> rulers = forceRulersOfRecords(records);
    QCOMPARE(rulers.value(7, -1), 3);
    QCOMPARE(rulers.value(2, -1), 12);
    QCOMPARE(rulers.value(36, -1), 823);
    QVERIFY(!rulers.contains(68));
    QCOMPARE(rulers.size(), 3);
    // Records cut short: only whole records are read.
    QCOMPARE(forceRulersOfRecords(QByteArrayView(records).first(Size * 823 + 50)).contains(36), false);
}

void TstForceRulers::forceTexts_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("ruler");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("tip");
    QTest::newRow("ruler with courtesy name")
        << 7 << QStringLiteral("조조 맹덕") << QStringLiteral("7 · 조조 맹덕")
        << QStringLiteral("허창 · 조조군");
    QTest::newRow("ruler without") << 12 << QStringLiteral("유비") << QStringLiteral("12 · 유비")
                                   << QStringLiteral("허창 · 유비군");
    QTest::newRow("no ruler") << 4 << QString() << QStringLiteral("4 · (군주 없음)")
                              << QStringLiteral("허창 · 세력 4");
    QTest::newRow("neutral") << 68 << QString() << QStringLiteral("중립") << QStringLiteral("허창 · 중립");
    QTest::newRow("damaged entry") << -1 << QString() << QStringLiteral("-1") << QStringLiteral("허창");
}

void TstForceRulers::forceTexts() {
    QFETCH(int, code);
    QFETCH(QString, ruler);
    QFETCH(QString, caption);
    QFETCH(QString, tip);
    QCOMPARE(forceCaption(code, ruler), caption);
    QCOMPARE(cityMapToolTip(QStringLiteral("허창"), code, ruler), tip);
}

QTEST_GUILESS_MAIN(TstForceRulers)
#include "tst_force_rulers.moc"
