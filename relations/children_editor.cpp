/*
 * Holds the children of one save between reading and writing. open() fills the records and the
 * list rows, choose() takes out one record's values to show, and compose() puts edited values into
 * a copy of all records. save() writes that copy and only then passes it to saved(), which makes
 * it the base for the next edit and clears the modified mark.
 */
#include "relations/children_editor.h"

using namespace gamefiles;

namespace relations {

bool marksChanged(ChildAction action) {
    switch (action) {
        case ChildAction::TypeInBox:
        case ChildAction::PressNameBox:
        case ChildAction::ClickSex:
            return true;
        case ChildAction::LimitByBox:
            // A limit applied to a loaded value is shown, not an edit.
            return false;
    }
    return false;
}

bool ChildrenEditor::open(const QString& slotPath, int curYear, QString* error) {
    m_slotPath = slotPath;
    m_curYear = curYear;
    // The row goes back to -1 because childOnShow() uses it as an index into m_rows, which is
    // empty after a failed read.
    CurrentChildRow = -1;
    m_shown = {};
    ChildrenChanged = false;
    Children children;
    const bool read = readChildren(slotPath, &children, error);
    m_children = read ? children : Children{};
    m_rows = read ? childList(m_children) : QList<ChildListEntry>{};
    return read;
}

bool ChildrenEditor::choose(int row) {
    if (row < 0 || row >= m_rows.size()) return false;
    CurrentChildRow = row;
    ChildrenChanged = false;
    m_shown = childValues(m_children, m_rows[row].record, m_curYear);
    return true;
}

bool ChildrenEditor::compose(const ChildValues& boxes, Children* toWrite, QString* error) const {
    const int record = childOnShow();
    if (record < 0) {
        if (error) *error = QStringLiteral("보이는 자녀가 없어 저장하지 않았습니다.");
        return false;
    }
    // Works on a copy, so a refused value leaves both m_children and *toWrite as they were.
    Children changed = m_children;
    if (!applyChildValues(boxes, m_curYear, record, &changed, error)) return false;
    *toWrite = std::move(changed);
    return true;
}

void ChildrenEditor::saved(const Children& written) {
    m_children = written;
    ChildrenChanged = false;
    if (CurrentChildRow < 0) return;
    ChildListEntry& row = m_rows[CurrentChildRow];
    row.name = m_children.records[row.record].listName();
    m_shown = childValues(m_children, row.record, m_curYear);
}

bool ChildrenEditor::save(const ChildValues& boxes, QString* error, recordio::WriteFailure* failure) {
    // Set first because compose() can fail without touching *failure; a refused value then reports
    // Failed, not Changed.
    if (failure) *failure = recordio::WriteFailure::Failed;
    Children toWrite;
    if (!compose(boxes, &toWrite, error)) return false;
    if (!recordio::writeRecords(m_slotPath, patches(toWrite), error, failure)) return false;
    saved(toWrite);
    return true;
}

void ChildrenEditor::discard() {
    ChildrenChanged = false;
    if (CurrentChildRow >= 0) m_shown = childValues(m_children, m_rows[CurrentChildRow].record, m_curYear);
}

bool ChildrenEditor::reload(QString* error) {
    // Reading into a second editor keeps this one, edits included, when the read fails.
    ChildrenEditor fresh;
    if (!fresh.open(m_slotPath, m_curYear, error)) return false;
    const int row = CurrentChildRow;
    *this = std::move(fresh);
    // The old row may be -1 or past the end of a shorter list: row 5 of a list that now has 3 rows
    // is refused, and row 0 is chosen.
    if (!choose(row) && !m_rows.isEmpty()) choose(0);
    return true;
}

}  // namespace relations
