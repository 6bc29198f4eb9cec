// Batch edits and imports computed against a small table of entries: the operations, limits and refusals,
// and every kind of bad row an edited file can hold.
#include <QTest>

#include "gamefiles/batch_edit.h"

using namespace gamefiles;

using namespace batch;

namespace {
// Entries 1..5: number, name (text), 무력 0..100, 인구 0..990000 in steps of 100, age (read-only).
// Entry 3 is a separator that may not be changed.
Entries sample() {
    Entries e;
    // After key and heading come whether the column is numeric, whether it may be changed, the
    // lowest and highest value and the step. Tests refer to columns by their index here, so 무력 is
    // 2 and 인구 is 3.
    e.columns = {{QStringLiteral("no"), QStringLiteral("번호")},
                 {QStringLiteral("name"), QStringLiteral("이름"), false},
                 {QStringLiteral("mu"), QStringLiteral("무력"), true, true, 0, 100},
                 {QStringLiteral("people"), QStringLiteral("인구"), true, true, 0, 990000, 100},
                 {QStringLiteral("age"), QStringLiteral("나이"), true, false}};
    // One number per column, in the order of the columns; the name is text and gets 0 as a filler.
    // Entry 2 gives 2, 0, 52, 2000, 22. Numbers outside 1 to 5 have no entry.
    e.values = [](int entry) -> std::optional<QList<int>> {
        if (entry < 1 || entry > 5) return std::nullopt;
        return QList<int>{entry, 0, 50 + entry, 1000 * entry, 20 + entry};
    };
    // An empty text means that the entry may be changed.
    e.refusal = [](int entry) { return entry == 3 ? QStringLiteral("구분 항목입니다.") : QString(); };
    return e;
}

QString describe(const Preview& p) {
    QStringList parts;
    for (const Change& c : p.changes)
        parts << QStringLiteral("%1.%2:%3>%4").arg(c.entry).arg(c.column).arg(c.oldValue).arg(c.newValue);
    for (const Refusal& r : p.refusals)
        parts << QStringLiteral("L%1 #%2 %3").arg(r.line).arg(r.entry).arg(r.reason);
    return parts.join(QStringLiteral(" | "));
}
}  // namespace

class TstBatchEdit : public QObject {
    Q_OBJECT
private slots:
    void batch_data();
    void batch();
    void import_data();
    void import();
};

void TstBatchEdit::batch_data() {
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("at least 53: entries 1 and 2 rise, 4 stays, 3 refused")
        << int(Operation::AtLeast) << 53 << "1.2:51>53 | 2.2:52>53 | L0 #3 구분 항목입니다.";
    QTest::newRow("at most 52") << int(Operation::AtMost) << 52 << "4.2:54>52 | L0 #3 구분 항목입니다.";
    QTest::newRow("set 100") << int(Operation::Set) << 100
                             << "1.2:51>100 | 2.2:52>100 | 4.2:54>100 | L0 #3 구분 항목입니다.";
    // 52 + 48 = 100 just fits, while 54 + 48 = 102 does not. The refusal of one entry leaves the
    // changes of the others in place.
    QTest::newRow("add beyond the field is refused, not cut")
        << int(Operation::Add) << 48
        << "1.2:51>99 | 2.2:52>100 | L0 #3 구분 항목입니다. | L0 #4 무력: 102은(는) 범위(0~100)를 "
           "벗어납니다.";
}

void TstBatchEdit::batch() {
    QFETCH(int, operation);
    QFETCH(int, value);
    QFETCH(QString, expected);
    // Entry 5 is not in the selection and so must not turn up in any result.
    const Preview p = previewBatch(sample(), {1, 2, 3, 4}, 2, Operation(operation), value);
    QCOMPARE(describe(p), expected);
}

void TstBatchEdit::import_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("expected");
    QTest::newRow("unchanged export writes nothing")
        << QByteArray("번호,이름,무력,인구,나이\n1,가,51,1000,21\n2,나,52,2000,22\n") << "";
    // A value equal to the present one is no change, so 1000 for entry 1 and 52 for entry 2 are
    // missing from the result. 2549 is rounded to the step of 100, giving 2500.
    QTest::newRow("three values, keys as header, any case")
        << QByteArray("NO,mu,People\n1,60,1000\n2,52,2549\n5,0,5000\n")
        << "1.2:51>60 | 2.3:2000>2500 | 5.2:55>0";
    // 2501.5 and 2502.5 steps both go to the even 2502, hence 250200 twice.
    QTest::newRow("population rounded to its step (halves to even)")
        << QByteArray("번호,인구\n1,250150\n2,250250\n") << "1.3:1000>250200 | 2.3:2000>250200";
    QTest::newRow("empty cells and read-only columns change nothing")
        << QByteArray("번호,무력,나이,이름\n1,,99,다른이름\n") << "";
    QTest::newRow("unknown column") << QByteArray("번호,지력\n1,5\n")
                                    << "L1 #-1 알 수 없는 열입니다: \"지력\"";
    QTest::newRow("no number column")
        << QByteArray("무력\n60\n") << "L1 #-1 번호 열(\"번호\")이 없어 행을 맞출 수 없습니다.";
    QTest::newRow("value not a number")
        << QByteArray("번호,무력\n1,abc\n2,60\n") << "2.2:52>60 | L2 #1 무력: \"abc\"은(는) 숫자가 아닙니다.";
    // 5000 alone would be a valid change of 인구, but a row is taken whole or not at all.
    QTest::newRow("value beyond the field refuses the whole row")
        << QByteArray("번호,무력,인구\n1,101,5000\n") << "L2 #1 무력: 101은(는) 범위(0~100)를 벗어납니다.";
    QTest::newRow("no such entry") << QByteArray("번호,무력\n900,60\n")
                                   << "L2 #900 번호 900은(는) 없는 번호입니다.";
    QTest::newRow("number not a whole number") << QByteArray("번호,무력\n1.5,60\nx,60\n,60\n")
                                               << "L2 #-1 번호 \"1.5\"이(가) 올바른 번호가 아닙니다. | L3 "
                                                  "#-1 번호 \"x\"이(가) 올바른 번호가 아닙니다. | "
                                                  "L4 #-1 번호 \"\"이(가) 올바른 번호가 아닙니다.";
    // The 60 of the first row has to be withdrawn once its number turns up again; the refusal
    // stands at the later line and names the earlier one.
    QTest::newRow("duplicated row: neither row changes anything")
        << QByteArray("번호,무력\n1,60\n2,60\n1,70\n")
        << "2.2:52>60 | L4 #1 번호 1이(가) 2번째 줄에 이미 있습니다.";
    QTest::newRow("row longer than the header")
        << QByteArray("번호,무력\n1,60,7\n") << "L2 #1 칸이 머리글보다 많습니다.";
    QTest::newRow("truncated row refused whole")
        << QByteArray("번호,무력,인구\n1,60\n2,60,2000\n")
        << "2.2:52>60 | L2 #1 칸이 머리글보다 적습니다 (줄이 잘렸습니까?).";
    QTest::newRow("header only") << QByteArray("번호,무력\r\n") << "L1 #-1 머리글만 있고 행이 없습니다.";
    QTest::newRow("separator changed") << QByteArray("번호,무력\n3,60\n") << "L2 #3 구분 항목입니다.";
    // Entry 3 already has 53. The refusal of an entry counts only when a row would change
    // something.
    QTest::newRow("separator unchanged is no refusal") << QByteArray("번호,무력\n3,53\n") << "";
    // 1e300 is a number, but it is held to 10^15 before it reaches the message. The entry number
    // of twenty digits is beyond 64 bits and is refused as no number.
    QTest::newRow("huge numbers") << QByteArray("번호,무력\n1,1e300\n99999999999999999999,1\n")
                                  << "L2 #1 무력: 1000000000000000은(는) 범위(0~100)를 벗어납니다. | "
                                     "L3 #-1 번호 \"99999999999999999999\"이(가) 올바른 번호가 아닙니다.";
}

void TstBatchEdit::import() {
    QFETCH(QByteArray, file);
    QFETCH(QString, expected);
    tablefile::Table table;
    QString error;
    // Reading has to succeed for every row of the table: the faults tested here are found by
    // previewImport, not by the reader.
    QVERIFY2(tablefile::read(file, &table, &error), qPrintable(error));
    QCOMPARE(describe(previewImport(sample(), table)), expected);
}

QTEST_GUILESS_MAIN(TstBatchEdit)
#include "tst_batch_edit.moc"
