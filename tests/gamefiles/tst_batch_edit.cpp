// Batch edits and imports computed against a small table of entries: the operations, limits and refusals,
// and every kind of bad row an edited file can hold.
#include <QTest>

#include "gamefiles/batch_edit.h"

using namespace gamefiles;

using namespace batch;

namespace {
// Entries 1..6: number, name (text), 무력 0..100, 인구 0..990000 in steps of 100, age (read-only).
// Entry 3 is a separator that may not be changed; entry 6 holds 무력 140, beyond the field's range, as a
// save may (the game stores more than the editor lets a player type).
Entries sample() {
    Entries e;
    // The positions matter: tests and expected texts name a column by its index here, so "1.2" is
    // entry 1, 무력, and [4] is the age. Inserting a column shifts them all.
    e.columns = {{QStringLiteral("no"), QStringLiteral("번호")},
                 {QStringLiteral("name"), QStringLiteral("이름"), false},
                 {QStringLiteral("mu"), QStringLiteral("무력"), true, true, 0, 100},
                 {QStringLiteral("people"), QStringLiteral("인구"), true, true, 0, 990000, 100},
                 {QStringLiteral("age"), QStringLiteral("나이"), true, false}};
    // Values follow from the number: entry 4 holds 54, 4000 and 24. The name column gets a 0 that
    // only keeps the positions aligned; its text comes from texts below.
    e.values = [](int entry) -> std::optional<QList<int>> {
        if (entry < 1 || entry > 6) return std::nullopt;
        return QList<int>{entry, 0, entry == 6 ? 140 : 50 + entry, 1000 * entry, 20 + entry};
    };
    // As an export writes them; the separator has none.
    e.texts = [e](int entry) -> std::optional<QStringList> {
        // The lambda works on a copy of e taken at this assignment, so values has to be set before
        // it. Holding a reference instead would outlive the local e.
        if (entry == 3 || !e.values(entry)) return std::nullopt;
        const QList<int> v = *e.values(entry);
        // Entry 2 takes the character at index 1, 나, which is what name cells in the import rows
        // are compared with.
        return QStringList{QString::number(entry), QStringLiteral("가나다라마바").mid(entry - 1, 1),
                           QString::number(v[2]), QString::number(v[3]), QString::number(v[4])};
    };
    e.refusal = [](int entry) { return entry == 3 ? QStringLiteral("구분 항목입니다.") : QString(); };
    return e;
}

// Flattens a preview into one line so that a single comparison covers everything. Changes come
// first, then refusals, then kept cells, whatever their lines in the file; within each group the
// preview's own order counts. A preview with nothing in it gives an empty text.
QString describe(const Preview& p) {
    QStringList parts;
    for (const Change& c : p.changes)
        parts << QStringLiteral("%1.%2:%3>%4").arg(c.entry).arg(c.column).arg(c.oldValue).arg(c.newValue);
    // A negative column means the refusal concerns the row or file as a whole, so the bracket is
    // left out. The reason is filled in last, so a percent sign inside it can't be taken for a
    // place marker.
    for (const Refusal& r : p.refusals)
        parts
            << (r.column < 0
                    ? QStringLiteral("L%1 #%2 %3").arg(r.line).arg(r.entry).arg(r.reason)
                    : QStringLiteral("L%1 #%2 [%3] %4").arg(r.line).arg(r.entry).arg(r.column).arg(r.reason));
    // Both texts go into one arg call: chained calls would let a "%5" inside the cell's text be
    // replaced by the shown one.
    for (const KeptCell& k : p.kept)
        parts << QStringLiteral("K%1 #%2 [%3] %4 (%5)")
                     .arg(k.line)
                     .arg(k.entry)
                     .arg(k.column)
                     .arg(k.text, k.shown);
    return parts.join(QStringLiteral(" | "));
}
}  // namespace

// Qt Test pairs each slot with the one of the same name plus _data and runs it once per row, so
// the two names must change together.
class TstBatchEdit : public QObject {
    Q_OBJECT
private slots:
    void batch_data();
    void batch();
    void import_data();
    void import();
    void typedValues_data();
    void typedValues();
};

void TstBatchEdit::batch_data() {
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("expected");
    // Entry 3 already holds 53 and would not change, yet it is refused: a batch reports a locked
    // entry whatever the result, unlike an import.
    QTest::newRow("at least 53: entries 1 and 2 rise, 4 and 6 (beyond the range) stay, 3 refused")
        << int(Operation::AtLeast) << 53 << "1.2:51>53 | 2.2:52>53 | L0 #3 구분 항목입니다.";
    QTest::newRow("at most 52: 6 comes into the range")
        << int(Operation::AtMost) << 52 << "4.2:54>52 | 6.2:140>52 | L0 #3 구분 항목입니다.";
    QTest::newRow("at most 200 leaves 6 beyond the range: no change, no refusal")
        << int(Operation::AtMost) << 200 << "L0 #3 구분 항목입니다.";
    QTest::newRow("set 100") << int(Operation::Set) << 100
                             << "1.2:51>100 | 2.2:52>100 | 4.2:54>100 | 6.2:140>100 | L0 #3 구분 항목입니다.";
    // 52 + 48 = 100 is still allowed, as the upper bound is inclusive, while 54 + 48 = 102 is
    // refused. A refused entry doesn't hold back the others.
    QTest::newRow("add beyond the field is refused, not cut")
        << int(Operation::Add) << 48
        << "1.2:51>99 | 2.2:52>100 | L0 #3 구분 항목입니다. | L0 #4 [2] 무력: 102은(는) 범위(0~100)를 "
           "벗어납니다. | L0 #6 [2] 무력: 188은(는) 범위(0~100)를 벗어납니다.";
}

void TstBatchEdit::batch() {
    QFETCH(int, operation);
    QFETCH(int, value);
    QFETCH(QString, expected);
    // Entry 5 is left out of the selection, so its 55 must not turn up in any expected text.
    const Preview p = previewBatch(sample(), {1, 2, 3, 4, 6}, 2, Operation(operation), value);
    QCOMPARE(describe(p), expected);
}

void TstBatchEdit::import_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("expected");
    QTest::newRow("unchanged export writes nothing")
        << QByteArray("번호,이름,무력,인구,나이\n1,가,51,1000,21\n2,나,52,2000,22\n") << "";
    // 2549 lies between steps of 100 and becomes 2500; the cells equal to the held values, 1000
    // and 52, yield no change.
    QTest::newRow("three values, keys as header, any case")
        << QByteArray("NO,mu,People\n1,60,1000\n2,52,2549\n5,0,5000\n")
        << "1.2:51>60 | 2.3:2000>2500 | 5.2:55>0";
    // 250150 is 2501.5 steps and 250250 is 2502.5; both halves go to the even 2502, hence the same
    // result.
    QTest::newRow("population rounded to its step (halves to even)")
        << QByteArray("번호,인구\n1,250150\n2,250250\n") << "1.3:1000>250200 | 2.3:2000>250200";
    // Row 2 yields nothing because " 나 " matches 나 once the surrounding spaces are ignored. Kept
    // cells follow the file's column order, so [4] precedes [1].
    QTest::newRow("empty cells change nothing; read-only cells that differ are kept, not refused")
        << QByteArray("번호,무력,나이,이름\n1,,99,다른이름\n2,,22, 나 \n")
        << "K2 #1 [4] 99 (21) | K2 #1 [1] 다른이름 (가)";
    QTest::newRow("unknown column") << QByteArray("번호,지력\n1,5\n")
                                    << "L1 #-1 알 수 없는 열입니다: \"지력\"";
    QTest::newRow("no number column")
        << QByteArray("무력\n60\n") << "L1 #-1 번호 열(\"번호\")이 없어 행을 맞출 수 없습니다.";
    QTest::newRow("value not a number") << QByteArray("번호,무력\n1,abc\n2,60\n")
                                        << "2.2:52>60 | L2 #1 [2] 무력: \"abc\"은(는) 숫자가 아닙니다.";
    // 인구 5000 would be a valid change on its own, but is dropped along with the bad cell beside
    // it.
    QTest::newRow("value beyond the field refuses the whole row")
        << QByteArray("번호,무력,인구\n1,101,5000\n")
        << "L2 #1 [2] 무력: 101은(는) 범위(0~100)를 벗어납니다.";
    QTest::newRow("a value beyond the range that the field holds is no change")
        << QByteArray("번호,무력,인구\n6,140,6000\n") << "";
    // 139.5 rounds to the even 140 before it is compared with the held value, and the range only
    // matters once the two differ.
    QTest::newRow("... nor when typed as a decimal that rounds to it")
        << QByteArray("번호,무력\n6,139.5\n") << "";
    QTest::newRow("changed beyond the range: refused with its column")
        << QByteArray("번호,무력\n6,141\n") << "L2 #6 [2] 무력: 141은(는) 범위(0~100)를 벗어납니다.";
    QTest::newRow("changed from beyond the range into it")
        << QByteArray("번호,무력\n6,100\n") << "6.2:140>100";
    QTest::newRow("a column by its key and its header: neither counts")
        << QByteArray("번호,무력,mu\n1,60,70\n2,52,52\n")
        << "L1 #-1 [2] 무력: 열이 두 번 있습니다 (\"무력\", \"mu\").";
    QTest::newRow("one header twice; the other columns still compared")
        << QByteArray("번호,인구,인구,무력\n1,1000,1000,60\n")
        << "1.2:51>60 | L1 #-1 [3] 인구: 열이 두 번 있습니다 (\"인구\", \"인구\").";
    QTest::newRow("the number column twice: no row can be matched")
        << QByteArray("번호,NO,무력\n1,2,60\n") << "L1 #-1 [0] 번호: 열이 두 번 있습니다 (\"번호\", \"NO\").";
    QTest::newRow("no such entry") << QByteArray("번호,무력\n900,60\n")
                                   << "L2 #900 [0] 번호 900은(는) 없는 번호입니다.";
    // Numbers of entries are never rounded as values are: 1.5 must not end up changing entry 1 or
    // 2.
    QTest::newRow("number not a whole number")
        << QByteArray("번호,무력\n1.5,60\nx,60\n,60\n")
        << "L2 #-1 [0] 번호 \"1.5\"이(가) 올바른 번호가 아닙니다. | L3 "
           "#-1 [0] 번호 \"x\"이(가) 올바른 번호가 아닙니다. | "
           "L4 #-1 [0] 번호 \"\"이(가) 올바른 번호가 아닙니다.";
    QTest::newRow("duplicated row: neither row changes anything")
        << QByteArray("번호,무력\n1,60\n2,60\n1,70\n")
        << "2.2:52>60 | L4 #1 번호 1이(가) 2번째 줄에 이미 있습니다.";
    QTest::newRow("row longer than the header")
        << QByteArray("번호,무력\n1,60,7\n") << "L2 #1 칸이 머리글보다 많습니다.";
    // The 60 is present and valid, but a row cut short can't be relied on, so none of it applies.
    QTest::newRow("truncated row refused whole")
        << QByteArray("번호,무력,인구\n1,60\n2,60,2000\n")
        << "2.2:52>60 | L2 #1 칸이 머리글보다 적습니다 (줄이 잘렸습니까?).";
    QTest::newRow("header only") << QByteArray("번호,무력\r\n") << "L1 #-1 머리글만 있고 행이 없습니다.";
    QTest::newRow("separator changed") << QByteArray("번호,무력\n3,60\n") << "L2 #3 구분 항목입니다.";
    // 53 is what entry 3 holds; an import refuses a locked entry only when a cell would change it.
    QTest::newRow("separator unchanged is no refusal") << QByteArray("번호,무력\n3,53\n") << "";
    // The oversized value is reported as 10^15 rather than in full, while an oversized entry
    // number is rejected as no number at all.
    QTest::newRow("huge numbers") << QByteArray("번호,무력\n1,1e300\n99999999999999999999,1\n")
                                  << "L2 #1 [2] 무력: 1000000000000000은(는) 범위(0~100)를 벗어납니다. | "
                                     "L3 #-1 [0] 번호 \"99999999999999999999\"이(가) 올바른 번호가 아닙니다.";
}

void TstBatchEdit::import() {
    QFETCH(QByteArray, file);
    QFETCH(QString, expected);
    tablefile::Table table;
    QString error;
    // Every file in the table must parse: bad rows are expected as refusals in the preview, not as
    // read errors.
    QVERIFY2(tablefile::read(file, &table, &error), qPrintable(error));
    QCOMPARE(describe(previewImport(sample(), table)), expected);
}

// A typed or imported cell as a value: plain whole numbers are read exactly (without a floating-point
// conversion), anything else as a decimal; both round to the column's step with halves to even.
void TstBatchEdit::typedValues_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("expected");  // the value, or the refusal
    QTest::newRow("digits") << "42" << 1 << "42";
    QTest::newRow("spaces and a sign") << " +42\t" << 1 << "42";
    QTest::newRow("negative, leading zeros") << "-007" << 1 << "-7";
    QTest::newRow("minus zero") << "-0" << 1 << "0";
    QTest::newRow("step: below the half") << "250149" << 100 << "250100";
    QTest::newRow("step: half to even (down)") << "250250" << 100 << "250200";
    QTest::newRow("step: half to even (up)") << "250150" << 100 << "250200";
    // -150 is -1.5 steps, which goes to the even -2; rounding toward zero or upward would give
    // -100.
    QTest::newRow("step: negative half to even") << "-150" << 100 << "-200";
    QTest::newRow("decimal half to even") << "2.5" << 1 << "2";
    QTest::newRow("decimal half to even, up") << "3.5" << 1 << "4";
    // The decimal point sends this through the other conversion, which must agree with the plain
    // "250150" above.
    QTest::newRow("decimal with step") << "250150.0" << 100 << "250200";
    QTest::newRow("exponent") << "1e3" << 1 << "1000";
    // 18 digits fit a 64-bit integer, so the message shows the number exactly; the 21 digits below
    // don't, and show 10^15 instead.
    QTest::newRow("18 digits: beyond the range")
        << "999999999999999999" << 1 << "값: 999999999999999999은(는) 범위(-1000000~1000000)를 벗어납니다.";
    QTest::newRow("more digits than a 64-bit number holds")
        << "123456789012345678901" << 1 << "값: 1000000000000000은(는) 범위(-1000000~1000000)를 벗어납니다.";
    QTest::newRow("sign alone") << "-" << 1 << "값: \"-\"은(는) 숫자가 아닙니다.";
    QTest::newRow("two signs") << "+-5" << 1 << "값: \"+-5\"은(는) 숫자가 아닙니다.";
    // Unicode classes these characters as decimal digits, so a test by character class alone would
    // accept them.
    QTest::newRow("digits of another script")
        << "\u0661\u0662" << 1 << "값: \"\u0661\u0662\"은(는) 숫자가 아닙니다.";
    QTest::newRow("group separator") << "1,000" << 1 << "값: \"1,000\"은(는) 숫자가 아닙니다.";
}

void TstBatchEdit::typedValues() {
    QFETCH(QString, text);
    QFETCH(int, step);
    QFETCH(QString, expected);
    const Column column{QStringLiteral("v"), QStringLiteral("값"), true, true, -1000000, 1000000, step};
    QString reason;
    const std::optional<int> value = columnValue(column, text, &reason);
    // One text column covers both outcomes: the value when there is one, otherwise the reason,
    // which is ignored on success.
    QCOMPARE(value ? QString::number(*value) : reason, expected);
}

// Runs without a GUI application. The moc output is included after it because the Q_OBJECT class
// is defined in this source file.
QTEST_GUILESS_MAIN(TstBatchEdit)
#include "tst_batch_edit.moc"
