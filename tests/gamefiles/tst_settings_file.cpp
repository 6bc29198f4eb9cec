// The settings file names the game folder in the local 8-bit code page, as the game writes it: code page 949
// on a Korean Windows (this test runs under a Korean locale there), UTF-8 on Linux.
#include <QDir>
#include <QTest>

#include "common/test_util.h"
#include "gamefiles/settings_file.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace gamefiles;

class TstSettingsFile : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void folderRoundTrip_data();
    void folderRoundTrip();
    void bytesOutsideTheCodePage_data();
    void bytesOutsideTheCodePage();
};

void TstSettingsFile::initTestCase() {
#ifdef Q_OS_WIN
    // The CMake file gives this test a Korean locale; without it the code page 949 rows test nothing.
    QCOMPARE(GetACP(), UINT(949));
#endif
    QVERIFY(QDir().mkpath(QFileInfo(settingsfile::path()).absolutePath()));
}

void TstSettingsFile::init() {
    QFile::remove(settingsfile::path());
}

void TstSettingsFile::folderRoundTrip_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QByteArray>("cp949");  // the folder's bytes in code page 949
    QTest::newRow("Latin letters") << QStringLiteral("C:\\Games\\Tol8") << QByteArray("C:\\Games\\Tol8");
    QTest::newRow("Korean folders") << QStringLiteral("C:\\게임\\삼국지8")
                                    << QByteArray("C:\\\xB0\xD4\xC0\xD3\\\xBB\xEF\xB1\xB9\xC1\xF6\x38");
    QTest::newRow("Korean with a space")
        << QStringLiteral("D:\\도뮤린 8") << QByteArray("D:\\\xB5\xB5\xB9\xC2\xB8\xB0 8");
}

void TstSettingsFile::folderRoundTrip() {
    QFETCH(QString, folder);
    QFETCH(QByteArray, cp949);
    QVERIFY(settingsfile::writeFolder(folder));
    const QByteArray bytes = testutil::readAll(settingsfile::path());
    QCOMPARE(bytes, folder.toLocal8Bit() + "\r\n");
#ifdef Q_OS_WIN
    QCOMPARE(bytes, cp949 + "\r\n");
#else
    QCOMPARE(bytes, folder.toUtf8() + "\r\n");
#endif
    QCOMPARE(settingsfile::readFolder(), folder);
    // Written again, the file still holds one line.
    QVERIFY(settingsfile::writeFolder(folder));
    QCOMPARE(testutil::readAll(settingsfile::path()), bytes);
}

void TstSettingsFile::bytesOutsideTheCodePage_data() {
    const QByteArray korean = QStringLiteral("C:\\게임").toLocal8Bit();
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("start");  // what the folder read still begins with
    QTest::addColumn<QString>("end");    // and ends with
    // 0x80 and 0xFF open no character in code page 949 and are no UTF-8 either.
    QTest::newRow("bytes of no character") << QByteArray("C:\\\x80\xFFgame\r\n") << "C:\\"
                                           << "game";
    QTest::newRow("first byte of a pair at the line's end") << korean + "\xB0\r\n"
                                                            << "C:\\게임"
                                                            << "";
    QTest::newRow("first byte of a pair at the file's end") << korean + "\xB0"
                                                            << "C:\\게임"
                                                            << "";
    QTest::newRow("second line of no character") << QByteArray("C:\\Tol8\r\n\x80\xFF\xB0") << "C:\\Tol8"
                                                 << "Tol8";
}

void TstSettingsFile::bytesOutsideTheCodePage() {
    QFETCH(QByteArray, content);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QVERIFY(testutil::writeAll(settingsfile::path(), content));
    const QString folder = settingsfile::readFolder();
    QVERIFY2(folder.startsWith(start) && folder.endsWith(end), qPrintable(folder));
    QVERIFY(!folder.contains(u'\r') && !folder.contains(u'\n'));
    QCOMPARE(settingsfile::folderOfSettings(content), folder);
}

QTEST_GUILESS_MAIN(TstSettingsFile)
#include "tst_settings_file.moc"
