/*
 * Looks up row texts, names and faces for the relation editors, giving an empty name and face 0
 * while no name table is set.
 */
#include "relations/relations_common.h"

#include "gamefiles/game_tables.h"
#include "gamefiles/name_tables.h"

using namespace gamefiles;

namespace relations {

int findRow(const QStringList& rows, const QString& text) {
    // The leading :: reaches the global function; without it this would call itself without end.
    return ::findRow(rows, text);
}

QString SlotOfficerNames::name(int officer) const {
    return m_tables ? m_tables->officerName(officer, m_column) : QString();
}

QString SlotOfficerNames::shortName(int officer) const {
    if (!isOfficerNumber(officer)) return QStringLiteral("(%1)").arg(officer);
    return 함수_장수이름만찾기_루틴(name(officer));
}

qint16 SlotOfficerNames::face(int officer) const {
    return m_tables ? m_tables->officerFace(officer, m_column) : 0;
}

}  // namespace relations
