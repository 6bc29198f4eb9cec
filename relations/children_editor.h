#pragma once
// The children editor between two actions of the player: the 16 children and descriptions of the open save
// as read (or last saved), the list rows, the child on show with the values a load shows for him, and the
// one modified state (ChildrenChanged) with its rule of which actions set it. A save takes the boxes'
// values into the record of the child on show and composes all children into one list written by one
// write. The children tab shows this editor and forwards the player's actions; it keeps no state a save
// needs.

#include <QList>
#include <QString>

#include "gamefiles/record_io.h"
#include "relations/children.h"

namespace relations {

// What the player does on the children tab, for the one rule of which actions mark the child on show.
enum class ChildAction {
    TypeInBox,     // a key in 육아_나이, an ability box, a name box or the description box
    PressNameBox,  // a mouse button pressed in a name box
    ClickSex,      // 육아_성별 clicked
    LimitByBox,    // a number box replacing its text by its check (also while loading)
};
// True when the action marks the child on show as changed (so that leaving him asks first).
bool marksChanged(ChildAction action);

class ChildrenEditor {
public:
    // Reads the children and descriptions of the slot for year curYear (the open save's) and lists the
    // named ones; no child is on show and nothing is modified. On failure the editor holds no children (an
    // empty list) and *error says why.
    bool open(const QString& slotPath, int curYear, QString* error);
    const QString& slotPath() const { return m_slotPath; }
    int curYear() const { return m_curYear; }

    // Rows of 육아_리스트_콤보: row r stands for record rows()[r].record.
    const QList<ChildListEntry>& rows() const { return m_rows; }
    // The children as read or last saved.
    const Children& children() const { return m_children; }

    // Row `row` is chosen: its child is on show, unmodified, with shownValues() from his record as read.
    // False (nothing changes) outside the list. The save question is the caller's to ask first.
    bool choose(int row);
    int rowOnShow() const { return CurrentChildRow; }
    int childOnShow() const { return CurrentChildRow >= 0 ? m_rows[CurrentChildRow].record : -1; }
    const ChildValues& shownValues() const { return m_shown; }

    // ChildrenChanged: the player edited the child on show since it was chosen, saved or discarded.
    bool modified() const { return ChildrenChanged; }
    void note(ChildAction action) {
        if (childOnShow() >= 0 && marksChanged(action)) ChildrenChanged = true;
    }

    // The children as a save writes them: boxes taken into the record of the child on show, the other 15
    // records and descriptions as read. False, with a Korean message naming the field, when a value is
    // refused or no child is on show.
    bool compose(const ChildValues& boxes, Children* toWrite, QString* error) const;
    // The two writes of a save of toWrite, each expecting the file to hold the children as read.
    QList<gamefiles::recordio::Patch> patches(const Children& toWrite) const {
        return childrenPatches(toWrite, &m_children);
    }
    // After toWrite was written (by save() or with other sections in one write): it is what the file holds,
    // the row of the child on show follows his stored name, and he is shown unmodified as stored.
    void saved(const Children& written);
    // 서브_육아_육아데이터_세이브_루틴 without the fields: compose, then all children written in one checked
    // step. On a failure nothing was written and the edits stay; when the game changed the children since
    // they were read, *failure (may be null) is WriteFailure::Changed.
    bool save(const ChildValues& boxes, QString* error, gamefiles::recordio::WriteFailure* failure = nullptr);

    // Drops the edits: unmodified, and the child on show shown as read.
    void discard();
    // Reads the children again from the file (the edits are lost), the row on show staying chosen while the
    // list still has it. On failure nothing changes.
    bool reload(QString* error);

private:
    QString m_slotPath;
    int m_curYear = 0;
    Children m_children;
    QList<ChildListEntry> m_rows;
    int CurrentChildRow = -1;
    ChildValues m_shown;
    bool ChildrenChanged = false;
};

}  // namespace relations
