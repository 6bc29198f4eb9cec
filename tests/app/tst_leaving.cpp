// Leaving a panel with unsaved edits by the window's close box: the one save question of the panel on show,
// asked once; 취소 keeps the window and the typed value, 아니오 closes without a write, 예 writes and closes.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "app/main_window.h"
#include "common/panel_fixture.h"
#include "common/test_util.h"

using namespace testutil;

class TstLeaving : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void closeBoxAsks_data();
    void closeBoxAsks();
    void closeBoxWithoutEditsAsksNothing();

private:
    PanelFixture m_game;
};

void TstLeaving::initTestCase() {
    QString error;
    QVERIFY2(m_game.writeMaster({1}, &error), qPrintable(error));
}

void TstLeaving::closeBoxAsks_data() {
    QTest::addColumn<QString>("button");  // the main button of the panel
    QTest::addColumn<QString>("box");     // a number box typed into
    QTest::addColumn<int>("answer");      // SaveAnswer
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("written");
    const QList<std::pair<QString, QString>> panels{
        {QStringLiteral("장수편집버튼"), QStringLiteral("능력치(1)")},
        {QStringLiteral("도시편집버튼"), QStringLiteral("금")}};
    for (const auto& [button, box] : panels) {
        QTest::addRow("%s 취소", qPrintable(box))
            << button << box << int(SaveAnswer::Cancel) << false << false;
        QTest::addRow("%s 아니오", qPrintable(box))
            << button << box << int(SaveAnswer::Discard) << true << false;
        QTest::addRow("%s 예", qPrintable(box)) << button << box << int(SaveAnswer::Save) << true << true;
    }
}

void TstLeaving::closeBoxAsks() {
    QFETCH(QString, button);
    QFETCH(QString, box);
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(bool, written);
    m_game.openWindow();
    m_game.openSlot(1);
    m_game.clickButton(button);
    const QByteArray before = readAll(m_game.filePath(QStringLiteral("svd_00.sav")));
    QVERIFY(clickInto(m_game.child(box)));
    retype(QStringLiteral("77"));
    m_game.answer = SaveAnswer(answer);
    m_game.window()->close();
    QCOMPARE(m_game.questions, 1);
    QCOMPARE(m_game.window()->isVisible(), !closes);
    if (!closes) QCOMPARE(m_game.child<QLineEdit>(box)->text(), QStringLiteral("77"));
    const QByteArray after = readAll(m_game.filePath(QStringLiteral("svd_00.sav")));
    QCOMPARE(after != before, written);
    if (written)
        QVERIFY(m_game.child<QLabel>(QStringLiteral("저장알림_라벨"))
                    ->text()
                    .startsWith(QStringLiteral("저장했습니다: svd_00.sav ")));
}

void TstLeaving::closeBoxWithoutEditsAsksNothing() {
    m_game.openWindow();
    m_game.openSlot(1);
    m_game.clickButton(QStringLiteral("장수편집버튼"));
    m_game.window()->close();
    QCOMPARE(m_game.questions, 0);
    QVERIFY(!m_game.window()->isVisible());
}

QTEST_MAIN(TstLeaving)
#include "tst_leaving.moc"
