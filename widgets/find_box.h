#pragma once
// The list box with a text part that every panel uses to choose an entry by name. Typing part of a name and
// pressing Enter chooses the first row, from the top, whose text contains what was typed, in any letter
// case; when no row matches nothing is chosen. A row picked in the drop-down list is chosen too. Enter is
// handled in the box's own keyPressEvent: a key from the keyboard reaches the box itself (its line edit
// hands focus to the box), so a filter on the line edit would never see it.

#include <QComboBox>

namespace widgets {

class FindBox : public QComboBox {
    Q_OBJECT
public:
    explicit FindBox(const QString& name, QWidget* parent = nullptr);

    // The first row containing text (any letter case), or -1. An empty text matches the first row.
    int findRow(const QString& text) const;
    // Shows row (its text in the text part too) without choosing it: the list showing the entry on show
    // again after the player stayed (취소, a refused save) or a load failed.
    void showRow(int row);
    // Adds rows, each with its number as the row's data (findData), in one insertion: a list of hundreds
    // added row by row costs a model change for each.
    void addRows(const QStringList& texts, const QList<int>& numbers);

    // A length of text (eight X), whatever the rows.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The player chose a row: by Enter on a typed text, or in the drop-down list.
    void rowChosen(int row);
    // Enter found no row for the typed text.
    void notFound();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void choose(int row);
    bool m_choosing = false;
};

}  // namespace widgets
