#pragma once
// The state of the city editor between two user actions, and its operations: the preparation when a save
// is opened, the selection and load of a city, the save, and the support copies that "민심최고" raises and
// "민심복구" restores. The city panel shows what this holds and calls these functions; it keeps no record
// bytes and no offsets of its own.

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "city/city_io.h"
#include "city/force_colours.h"
#include "gamefiles/force_rulers.h"

namespace city {

inline const QString kRaiseSupportCaption = QStringLiteral("민심최고");
inline const QString kRestoreSupportCaption = QStringLiteral("민심복구");

// What the player does on the city panel, for the one rule of which actions mark the city on show as changed.
enum class CityAction {
    KeyInBox,       // any key in a value box, also one that only moves the cursor
    TypeInBox,      // text typed or deleted in a value box, or a syllable committed by an input method
    LimitByBox,     // a box replacing its text by its limit, also while a load fills it
    ChooseForce,    // another row chosen in 세력번호_콤보
    ToggleSupport,  // 민심_버튼: "민심최고" or "민심복구"
    ShowTab,        // 도시변경_탭's other tab shown
};
// True when the action marks the city as changed (CityChanged): every edit of a value that a save writes.
bool marksChanged(CityAction action);

// A city name as the panel shows it: the stored 12-byte field without the spaces that pad it.
QString shownCityName(const QString& stored);

// The first city (in city order, row r for city r + 1) whose name contains the typed text, in any letter
// case; an empty text finds city 1. None when no name contains it.
std::optional<int> findCityByName(const QStringList& cityNames, const QString& typed);

class CityEditor {
public:
    // Prepares the editor for a save that was just opened: the 50 city names become the city list (and the
    // tool tips of the map buttons), the force list and the support tables are read (the working copy and
    // the backup copy both get the values read), CityChanged is cleared, the support button offers
    // "민심최고", and city 1 is selected. On failure nothing of the editor changes.
    bool prepare(const QString& slotPath, const std::array<QString, gamefiles::kCityCount>& cityNames,
                 QString* error);
    bool isPrepared() const { return m_currentCity > 0; }
    const QString& slotPath() const { return m_slotPath; }

    // Rows of the city list: the name of city c in row c - 1 without its padding spaces; also the name
    // the map shows for button c.
    const QStringList& cityRows() const { return m_cityRows; }
    QString cityToolTip(int city) const;
    // The city that typing part of its name and Enter selects (findCityByName on the city list).
    std::optional<int> findCity(const QString& typed) const { return findCityByName(m_cityRows, typed); }

    const ForceList& forces() const { return m_forces; }
    QStringList forceRows() const { return m_forces.rowTexts(); }

    // Reads city c (its record and byte 0 of all 50 cities) and makes it the current city. On failure the
    // current city, its record and the values on show stay as they were. The save question for unsaved
    // changes is the caller's to ask first (while the city panel is open and changed() holds).
    bool select(int city, QString* error);
    int currentCity() const { return m_currentCity; }
    const CityRecord& buffer() const { return m_buffer; }
    // What the last selection shows: the force row and the texts of the value boxes.
    const CityValues& shownValues() const { return m_shown; }
    // Byte 0 of the 50 cities as last read (and as saved since).
    const QByteArray& cityForces() const { return m_cityForces; }
    std::array<QColor, gamefiles::kCityCount> buttonColours() const {
        return mapColours(m_forces, m_cityForces);
    }
    BoxColours forceBoxColours(int row) const { return city::forceBoxColours(m_forces, row); }
    // The force code of each city's entry (-1 for a damaged entry), and the codes the map's legend shows.
    std::array<int, gamefiles::kCityCount> cityCodes() const;
    QList<int> legendCodes() const { return codesHoldingCities(m_forces, m_cityForces); }

    // The ruler of each force code, read from the officer records when the save is prepared and again by
    // readRulers() (an officer edit may have made another officer ruler). -1: no ruler found.
    bool readRulers(QString* error);
    int rulerOf(int code) const { return m_rulers.value(code, -1); }

    // Saves the current city with the panel's values and writes the working copy of all eight support
    // tables. A refused value or a failed write leaves the file, the record and CityChanged as they were.
    // The city record and the support tables must still hold what was read (or last saved): when the game
    // changed them since, nothing is written and *failure (may be null) is WriteFailure::Changed.
    bool save(const CityValues& values, QString* error, gamefiles::recordio::WriteFailure* failure = nullptr);

    // Reads the current city and the support tables again from the file, dropping the edits on show (the
    // answer 다시 읽기 after a save found the file changed). On failure nothing changes.
    bool reload(QString* error);

    // CityChanged: the player edited a value since the last load, save or discard.
    bool changed() const { return CityChanged; }
    // The player did `action`: marks the city as changed when marksChanged(action) says so.
    void note(CityAction action) {
        if (marksChanged(action)) CityChanged = true;
    }
    // Drops the player's edits: CityChanged is cleared, shownValues() are the current city's as read (or last
    // saved) again, and the support copies and the caption are what the last save wrote (or what was read
    // when the save was opened), so a discarded "민심최고" is not written by a later save.
    void discard();

    // The support button: raises every working value to 255 or restores the backup copy, and tells the
    // caption for its next click. The file is written only by the next city save.
    void toggleSupport();
    void raiseSupport();
    void restoreSupport();
    QString supportCaption() const { return m_supportRaised ? kRestoreSupportCaption : kRaiseSupportCaption; }
    const SupportTables& supportWorking() const { return m_supportWorking; }
    const SupportTables& supportBackup() const { return m_supportBackup; }

private:
    QString m_slotPath;
    QStringList m_cityRows;
    ForceList m_forces;
    int m_currentCity = 0;
    CityRecord m_buffer;
    QByteArray m_cityForces;
    CityValues m_shown;
    QHash<int, int> m_rulers;
    bool CityChanged = false;
    bool m_supportRaised = false;
    SupportTables m_supportWorking, m_supportBackup;
    // The support as the file holds it since the preparation or the last save, for discard().
    bool m_savedSupportRaised = false;
    SupportTables m_savedSupport;
};

}  // namespace city
