/*
 * Holds the state behind the city panel: the record as read, the force byte of every city and
 * three copies of the support tables. prepare() fills it and has to succeed first, because save(),
 * reload() and readRulers() refuse while no city is current. Edits stay in memory until save()
 * lays them over a copy of the record and writes patches that pair the new bytes with those last
 * known in the file; only then does the held state move on.
 */
#include "city/city_editor.h"

#include "city/city_map.h"
#include "gamefiles/game_tables.h"
#include "gamefiles/journal.h"

using namespace gamefiles;

namespace city {

bool CityEditor::prepare(const QString& slotPath, const std::array<QString, kCityCount>& cityNames,
                         QString* error) {
    // All four reads go into locals, so a failure in any of them returns with the previously
    // opened slot still intact in the members.
    ForceList forces;
    SupportTables support;
    CityLoad first;
    QHash<int, int> rulers;
    if (!readForceList(slotPath, &forces, error) || !readSupportTables(slotPath, &support, error) ||
        !readCity(slotPath, 1, &first, error) || !forcerulers::readForceRulers(slotPath, &rulers, error))
        return false;

    m_slotPath = slotPath;
    m_cityRows.clear();
    for (const QString& name : cityNames) m_cityRows.append(shownCityName(name));
    m_forces = forces;
    m_rulers = rulers;
    // The three copies start equal and then part: the button changes the working copy,
    // restoreSupport() returns to the backup, and the saved copy follows the file for save() and
    // discard().
    m_supportWorking = support;
    m_supportBackup = support;
    m_supportRaised = false;
    m_savedSupport = support;
    m_savedSupportRaised = false;
    CityChanged = false;
    m_currentCity = 1;
    m_buffer = first.record;
    m_cityForces = first.cityForces;
    m_shown = cityValues(m_buffer, m_forces);
    return true;
}

QString CityEditor::cityToolTip(int city) const {
    return city >= 1 && city <= m_cityRows.size() ? m_cityRows[city - 1] : QString();
}

QString shownCityName(const QString& stored) {
    // Only the end is trimmed; a name made of nothing but spaces becomes empty.
    qsizetype end = stored.size();
    while (end > 0 && stored.at(end - 1).isSpace()) --end;
    return stored.left(end);
}

std::array<int, kCityCount> CityEditor::cityCodes() const {
    std::array<int, kCityCount> codes;
    // The cast keeps a byte such as 200 from arriving as -56 where char is signed. Before
    // prepare() there are no bytes, and every city gets -1.
    for (int i = 0; i < kCityCount; ++i)
        codes[i] = i < m_cityForces.size() ? m_forces.codeOfEntry(quint8(m_cityForces.at(i))) : -1;
    return codes;
}

bool CityEditor::readRulers(QString* error) {
    if (!isPrepared()) return false;
    QHash<int, int> rulers;
    if (!forcerulers::readForceRulers(m_slotPath, &rulers, error)) return false;
    m_rulers = rulers;
    return true;
}

std::optional<int> findCityByName(const QStringList& cityNames, const QString& typed) {
    const int row = findRow(cityNames, typed);
    if (row < 0) return std::nullopt;
    return row + 1;
}

bool CityEditor::select(int city, QString* error) {
    CityLoad load;
    if (!readCity(m_slotPath, city, &load, error)) return false;
    m_currentCity = city;
    m_buffer = load.record;
    m_cityForces = load.cityForces;
    m_shown = cityValues(m_buffer, m_forces);
    return true;
}

bool CityEditor::reload(QString* error) {
    if (!isPrepared()) return false;
    SupportTables support;
    // select() runs last because it changes members when it succeeds; a failed support read must
    // stop before it.
    if (!readSupportTables(m_slotPath, &support, error) || !select(m_currentCity, error)) return false;
    m_supportWorking = support;
    m_supportBackup = support;
    m_supportRaised = false;
    m_savedSupport = support;
    m_savedSupportRaised = false;
    CityChanged = false;
    return true;
}

bool CityEditor::save(const CityValues& values, QString* error, recordio::WriteFailure* failure) {
    // Set first so that each early refusal below already reports Failed.
    if (failure) *failure = recordio::WriteFailure::Failed;
    if (!isPrepared()) {
        if (error) *error = QStringLiteral("열린 세이브파일이 없습니다.\n저장하지 않았습니다.");
        return false;
    }
    CityRecord record = m_buffer;
    if (!applyCityValues(values, m_forces, &record, error)) return false;
    // The expected bytes are the saved copy, not the backup: once raised tables have been saved,
    // the file holds 255s while the backup still has the values read.
    const CitySupportWrite support{m_supportWorking, m_savedSupport};
    QList<recordio::Patch> patches;
    if (!composeCitySave({CityChange{m_currentCity, m_buffer, record}}, &support, &patches, error))
        return false;
    const journal::SaveLabel label(QStringLiteral("도시 %1").arg(m_currentCity));
    if (!recordio::writeRecords(m_slotPath, patches, error, failure)) return false;
    m_buffer = record;
    // Keeps the map colours and cityCodes() in step with the new force without reading the file
    // again.
    m_cityForces[m_currentCity - 1] = char(record.forceEntry());
    m_savedSupport = m_supportWorking;
    m_savedSupportRaised = m_supportRaised;
    CityChanged = false;
    return true;
}

void CityEditor::discard() {
    CityChanged = false;
    if (!isPrepared()) return;
    // save() replaces m_buffer but not m_shown, so the values are derived anew here.
    m_shown = cityValues(m_buffer, m_forces);
    m_supportWorking = m_savedSupport;
    m_supportRaised = m_savedSupportRaised;
}

bool marksChanged(CityAction action) {
    switch (action) {
        case CityAction::KeyInBox:
        case CityAction::TypeInBox:
        case CityAction::ChooseForce:
        case CityAction::ToggleSupport:
            return true;
        case CityAction::LimitByBox:
        case CityAction::ShowTab:
            return false;
    }
    return false;
}

void CityEditor::toggleSupport() {
    if (m_supportRaised)
        restoreSupport();
    else
        raiseSupport();
}

void CityEditor::raiseSupport() {
    m_supportWorking = raisedSupport();
    m_supportRaised = true;
}

void CityEditor::restoreSupport() {
    // The backup survives a save, so raised tables that were already saved can still be turned
    // back; the next save then writes the old values.
    m_supportWorking = m_supportBackup;
    m_supportRaised = false;
}

}  // namespace city
