#pragma once
// The demo game folder: a complete, invented game folder built from the record layouts alone, for the
// README's run command and for the tests of every feature. It holds 50 cities, 658 scenario officers,
// 12 custom officers, 255 items, save slots of different years, and faces and item pictures drawn by code.
// Every byte that no record field covers holds fillerByte(offset), a non-zero pattern, so that a test can
// see that such bytes survive a save. The same seed always gives the same bytes.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace demo {

constexpr quint32 kDefaultSeed = 8;

QList<int> defaultSaveSlots();  // 1, 2, 3, 5 and 8

// The save slots are `saveSlots`: `slots` is one of Qt's keyword macros and cannot name a member.
struct Options {
    QList<int> saveSlots = defaultSaveSlots();
    bool pictures = true;  // false: no "G_MAINDY.T8" (64 MB), for tests that show no pictures
    quint32 seed = kDefaultSeed;
};

// Creates dir when needed and writes every file of the folder into it, replacing files of the same names
// (whatever their letter case). Returns false with a Korean error text when a file cannot be written.
bool writeDemoFolder(const QString& dir, const Options& options = {}, QString* error = nullptr);

// The names of the files writeDemoFolder writes for these options, in the order it writes them.
QStringList demoFileNames(const Options& options = {});

// The files, whole.
QByteArray executablePlaceholder();                          // "Tol8.exe": only its existence matters
QByteArray scenarioFile(quint32 seed = kDefaultSeed);        // "D_sce.t8"
QByteArray systemSaveFile(quint32 seed = kDefaultSeed);      // "svd_sys.sav"
QByteArray slotFile(int slot, quint32 seed = kDefaultSeed);  // svd_00.sav ... svd_08.sav for slot 1 ... 9
QByteArray paletteFile();                                    // "P_main.t8"

// Writes "G_MAINDY.T8" (64 MB) in large chunks: each face is drawn once and scaled for the small one.
bool writePictureStore(const QString& path, QString* error = nullptr);

qint64 slotFileSize();
qint64 scenarioFileSize();
qint64 systemSaveFileSize();
qint64 pictureStoreSize();
qint64 paletteFileSize();

// ---- Small pure helpers for tests ------------------------------------------------------------------------

// The byte the demo puts at a file offset that no record field covers; never 0.
quint8 fillerByte(qint64 offset);

// A 4-byte CP949 name part: the syllables, padded with spaces ("조" -> the two bytes of 조 and two spaces).
QByteArray namePart(const QString& syllables);

QString cityName(int city);  // 1..50, e.g. cityName(18) == "낙양"

// The three name parts of scenario officer n (0..657) and his display name ("유비 현덕", "전위").
struct OfficerName {
    QString surname, given, courtesy;
    QString displayName() const;
};
OfficerName scenarioOfficerName(int officer, quint32 seed = kDefaultSeed);
OfficerName customOfficerName(int officer, quint32 seed = kDefaultSeed);  // 660..759; empty from 672 on
int scenarioOfficerFace(int officer);

// A few officers every demo scenario has, by officer number.
constexpr int kCaoCao = 0, kLiuBei = 1, kGuanYu = 2, kZhangFei = 3, kZhugeLiang = 4, kLuBu = 10;
constexpr int kEmperor = 46;              // 유협: serves a force code found only in force entry 60
constexpr int kNamedCustomOfficers = 12;  // custom officers 660 ... 671 are named, 672 ... 759 empty

// What the header of a slot says.
struct SlotInfo {
    int year = 0, startYear = 0, month = 0;
    bool hard = false;      // header byte 5 bit 5: 상급
    bool imagined = false;  // header byte 5 bit 3: 가상
    int playerOfficer = 0;
};
SlotInfo slotInfo(int slot, quint32 seed = kDefaultSeed);

// Pixels (palette indices, top row first) as "G_MAINDY.T8" stores them, and the palette (1024 bytes of
// "P_main.t8") the editor shows them with.
QByteArray facePixels(int face, bool big);
QByteArray itemPicturePixels(int picture);
QByteArray facePalette();
QByteArray itemPicturePalette(int picture);

}  // namespace demo
