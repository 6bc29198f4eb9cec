#pragma once
// What the relation editors share: the message of a full list, the find-on-Enter rule of their lists and
// the names and faces of the officers of the open save slot.

#include <QString>
#include <QStringList>

namespace gamefiles {
class NameTables;
}  // namespace gamefiles

namespace relations {

// Shown when an addition finds no room (player list, relationship table).
inline const QString kNoMoreRows = QStringLiteral("더이상 추가할수 없습니다.");

// The first row, from the top, whose text contains text (any letter case); -1 when none does.
int findRow(const QStringList& rows, const QString& text);

// Names and faces of one column of the officer name table: the column of the open save slot.
class SlotOfficerNames {
public:
    SlotOfficerNames() = default;
    SlotOfficerNames(const gamefiles::NameTables* tables, int column) : m_tables(tables), m_column(column) {}

    int column() const { return m_column; }
    // name[column] of the officer; empty for a number that names no officer.
    QString name(int officer) const;
    // The name without its courtesy name; an officer number outside 0 ... 823 shows as "(number)".
    QString shortName(int officer) const;
    qint16 face(int officer) const;

private:
    const gamefiles::NameTables* m_tables = nullptr;
    int m_column = 0;
};

}  // namespace relations
