#pragma once
// The tables that turn officer and city numbers into names.
//
// City name record of D_sce.t8 (14 bytes, 50 records from offset 2034):
//   0..1 not used | 2..13 city name, 12-byte CP949 field
// Name parts of the three officer records that carry names (4-byte CP949 fields) and the face number:
//   original officer (D_sce.t8, 79 bytes):   이름1 2..5,  이름2 18..21, 이름3 34..37, face 39..40
//   custom officer (svd_sys.sav, 148 bytes): 이름1 0..3,  이름2 5..8,   이름3 10..13, face 48..49
//   officer name record (save slot, 60 b.):  이름1 0..3,  이름2 5..8,   이름3 10..13, face 48..49
//
// OfficerNameTable column 0 holds the scenario's names (scenario file and system save), columns 1..9 the
// names of each save slot. OfficerRowMap[r][k] is the officer shown in row r of a list built from column k.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <vector>

#include "gamefiles/game_tables.h"
#include "gamefiles/record_io.h"

namespace gamefiles {

namespace NameLayout {
constexpr int CityNameField = 2, CityNameWidth = 12;
constexpr int NamePartWidth = 4;
struct NameFields {
    int 이름1, 이름2, 이름3, face;
};
constexpr NameFields Original{2, 18, 34, 39};
constexpr NameFields Custom{0, 5, 10, 48};  // also the save slot's officer name record
}  // namespace NameLayout

constexpr int kNameColumns = 10;

// Composes the display name from the three name parts: the first two characters of each part that are not
// spaces or control characters; the courtesy name follows after one space when its first character counts.
QString 함수_장수이름_조합_루틴(const QString& 이름1, const QString& 이름2, const QString& 이름3);

// The display name without its courtesy name: the text before the first space at positions 3..7.
QString 함수_장수이름만찾기_루틴(const QString& 이름);

// Composes the name stored in a record whose name parts lie at the given fields.
QString composeRecordName(QByteArrayView record, const NameLayout::NameFields& fields);
qint16 recordFace(QByteArrayView record, const NameLayout::NameFields& fields);

struct OfficerNameEntry {
    std::array<QString, kNameColumns> name;
    std::array<qint16, kNameColumns> face{};
};

class NameTables {
public:
    NameTables();

    // Each fill reads its whole section first; when the file is missing or too short it returns false with
    // a Korean message and leaves the tables as they were.
    bool 서브_도시_도시이름할당_루틴(const QString& gameFolder, QString* error);
    bool 서브_장수_장수이름할당_루틴(const QString& gameFolder, QString* error);
    // The same fills from a scenario file and a system save given as sources (files or bytes in memory).
    bool fillCityNames(const recordio::Source& scenario, QString* error);
    bool fillOfficerNames(const recordio::Source& scenario, const recordio::Source& systemSave,
                          QString* error);
    bool 서브_세이브장수_장수이름할당_루틴(const QString& gameFolder, int slot, QString* error);
    // Fills slot column k (1..9) and its row map from the slot's 824 officer name records as read from its
    // file (824 x 60 bytes from the name section); false, tables untouched, for other sizes or columns.
    bool fillSlotColumn(int slot, QByteArrayView nameRecords);

    // name[0] of an officer; empty for a number outside 0..823.
    QString 장수이름가져오기(qint16 장수번호) const;
    // Sets name[0] and face[0] of an officer (after the new-officer dialog saved it); the row map stays.
    void 장수구조_이름바꾸기(const QString& 구조장수이름, qint16 구조장수번호, int 구조장수얼굴번호);

    // Name and face in column k; empty / 0 for numbers outside the tables.
    QString officerName(int officer, int column) const;
    qint16 officerFace(int officer, int column) const;
    void setOfficerName(int officer, int column, const QString& name, qint16 face);
    // Changes whenever column k is filled or one of its names is set through these functions; unique across
    // all tables of the program, so a kept copy can tell that the column it was built with is still there.
    quint64 columnVersion(int column) const { return m_columnVersion[column]; }
    // Officer number in row r of a list of column k; -1 outside the table.
    int officerAtRow(int row, int column) const;
    // Number of filled rows of slot column k after its last fill.
    int rowCount(int column) const { return m_rowCount[column]; }
    QString cityName(int city) const;  // city 1..50, trailing spaces kept
    // True once CityNameTable was filled from a scenario: a view that names places needs it.
    bool hasCityNames() const { return m_cityNamesRead; }

    std::array<QString, kCityCount> CityNameTable;
    std::vector<OfficerNameEntry> OfficerNameTable;
    std::vector<std::array<qint16, kNameColumns>> OfficerRowMap;

private:
    void columnChanged(int column);

    std::array<int, kNameColumns> m_rowCount{};
    std::array<quint64, kNameColumns> m_columnVersion{};
    bool m_cityNamesRead = false;
};

}  // namespace gamefiles
