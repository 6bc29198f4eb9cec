// The command line's tables against the editor's own table windows on the same save: what `officers`,
// `cities` and `export` give is what the window's 내보내기 writes, names, locations and forces included.
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include "app/main_window.h"
#include "cli/cli.h"
#include "common/cli_run.h"
#include "common/panel_fixture.h"
#include "common/test_util.h"
#include "widgets/table_window.h"

using namespace testutil;

class TstCliViews : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void exportIsTheWindowsExport_data();
    void exportIsTheWindowsExport();

private:
    // Runs domurin8 on the fixture's game folder; the output lands in m_out, errors in m_err.
    int run(const QStringList& arguments);
    PanelFixture m_game;
    QTemporaryDir m_files;
    QString m_out, m_err;
};

void TstCliViews::initTestCase() {
    QString error;
    QVERIFY2(m_game.writeMaster({1, 3}, &error), qPrintable(error));
}

void TstCliViews::cleanup() {
    widgets::setTableFileHook(nullptr);
    m_game.closeWindow();
}

int TstCliViews::run(const QStringList& arguments) {
    return testutil::runCli(m_game.path(), arguments, &m_out, &m_err);
}

void TstCliViews::exportIsTheWindowsExport_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("panelButton");
    QTest::addColumn<QString>("window");    // the table window's name, also the prefix of its controls
    QTest::addColumn<QString>("placeKey");  // a column the save alone cannot name
    QTest::addColumn<int>("slot");
    QTest::newRow("officers, slot 1") << "officers"
                                      << "장수편집버튼"
                                      << "장수일람"
                                      << "location" << 1;
    QTest::newRow("officers, slot 3") << "officers"
                                      << "장수편집버튼"
                                      << "장수일람"
                                      << "location" << 3;
    QTest::newRow("cities, slot 3") << "cities"
                                    << "도시편집버튼"
                                    << "도시일람"
                                    << "name" << 3;
}

void TstCliViews::exportIsTheWindowsExport() {
    QFETCH(QString, what);
    QFETCH(QString, panelButton);
    QFETCH(QString, window);
    QFETCH(QString, placeKey);
    QFETCH(int, slot);
    m_game.openWindow();
    m_game.openSlot(slot);
    m_game.clickButton(panelButton);
    m_game.clickButton(window + QStringLiteral("_버튼"));
    QVERIFY(QTest::qWaitForWindowExposed(m_game.child(window)));
    for (const QString& suffix : {QStringLiteral("csv"), QStringLiteral("json")}) {
        const QString windows = m_files.filePath(QStringLiteral("window.") + suffix);
        const QString commands = m_files.filePath(QStringLiteral("cli.") + suffix);
        widgets::setTableFileHook([windows](bool, const QString&) { return windows; });
        m_game.clickButton(window + QStringLiteral("_내보내기_버튼"));
        QCOMPARE(run({QStringLiteral("export"), QStringLiteral("--slot"), QString::number(slot),
                      QStringLiteral("--what"), what, commands}),
                 cli::kOk);
        // Line by line, so a failure names the first row that differs.
        QCOMPARE(QString::fromUtf8(readAll(commands)).split(u'\n'),
                 QString::fromUtf8(readAll(windows)).split(u'\n'));
    }

    // The listing has the window's rows, cell by cell.
    const QJsonArray expected =
        QJsonDocument::fromJson(readAll(m_files.filePath(QStringLiteral("window.json")))).array();
    QCOMPARE(run({what, QStringLiteral("--slot"), QString::number(slot), QStringLiteral("--format"),
                  QStringLiteral("json")}),
             cli::kOk);
    const QJsonArray listed = QJsonDocument::fromJson(m_out.toUtf8()).array();
    QCOMPARE(listed.size(), expected.size());
    int named = 0;
    for (qsizetype r = 0; r < listed.size(); ++r) {
        const QJsonObject row = listed[r].toObject();
        QCOMPARE(row, expected[r].toObject());
        named += int(!row.value(placeKey).toString().isEmpty());
    }
    // The demo's officers and cities are all in named places: no empty column compared with another.
    QCOMPARE(named, listed.size());
}

QTEST_MAIN(TstCliViews)
#include "tst_cli_views.moc"
