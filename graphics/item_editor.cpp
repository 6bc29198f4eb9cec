/*
 * Builds the item's boxes and moves values between them and a record. fillList puts the names into
 * the three lists, showRecord then sets the boxes from shownEdits, and edits reads them back as
 * text, rows and a number; the record itself is not touched here. The lists need their entries
 * before showRecord runs, because Qt turns a row a combo box does not have into no row. Changes
 * reported by the boxes go through tell, which drops them while m_showing is set, so filling the
 * boxes does not pass for a change by the player.
 */
#include "graphics/item_editor.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>

#include "widgets/captions.h"
#include "widgets/edit_boxes.h"
#include "widgets/find_box.h"
#include "widgets/picture_display.h"

using namespace gamefiles;
using namespace widgets;

namespace graphics {

ItemEditor::ItemEditor(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("그래픽_아이템컨트롤"));
    m_picture = new PictureDisplay(QStringLiteral("이미지_사진(0)"), QSize(140, 140),
                                   PictureDisplay::Mode::Fit, this);
    m_picture->setStyleSheet(QStringLiteral("QLabel { background: #3b2f22; border: 1px solid #8a6a32; }"));

    m_그래픽_아이템리스트_콤보 = new FindBox(QStringLiteral("그래픽_아이템리스트_콤보"), this);
    m_그래픽_아이템리스트_콤보->setEditText(QStringLiteral("아이템리스트"));
    m_그래픽_아이템이름 = new EditBox(QStringLiteral("그래픽_아이템이름"), this);
    m_그래픽_아이템이름->setToolTip(QStringLiteral("아이템의 이름을 바꿀수 있습니다."));
    m_그래픽_아이템이름->setByteLimit(ItemLayout::NameWidth);
    m_그래픽_아이템종류_콤보 = new QComboBox(this);
    m_그래픽_아이템종류_콤보->setObjectName(QStringLiteral("그래픽_아이템종류_콤보"));
    // Above 100 the power becomes 100; the field is an unsigned byte, so a negative power becomes 0.
    const ItemField& power = itemFields()[ItemFieldId::Power];
    m_그래픽_아이템파워 = new NumberBox(QStringLiteral("그래픽_아이템파워"), int(power.boxLimit),
                                        int(power.boxReplacement), this);
    m_그래픽_아이템파워->setFloor(0);
    m_그래픽_아이템파워->setAlignment(Qt::AlignLeft);
    m_그래픽_아이템파워->setToolTip(QStringLiteral("1~100"));
    m_그래픽_아이템파워->setFixedWidth(64);
    m_그래픽_특기_콤보 = new QComboBox(this);
    m_그래픽_특기_콤보->setObjectName(QStringLiteral("그래픽_특기_콤보"));
    m_그래픽_특기_콤보->setMaxVisibleItems(27);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    grid->addWidget(caption(QStringLiteral("아이템"), this, CaptionStyle::Tinted), 0, 0);
    grid->addWidget(m_그래픽_아이템리스트_콤보, 0, 1, 1, 3);
    // The picture spans rows 1 to 4, columns 0 and 1, beside the four fields, which take columns 2
    // and 3 of the same rows.
    grid->addWidget(m_picture, 1, 0, 4, 2, Qt::AlignTop | Qt::AlignLeft);
    const std::array<std::pair<const char16_t*, QWidget*>, 4> fields{{{u"이름", m_그래픽_아이템이름},
                                                                      {u"종류", m_그래픽_아이템종류_콤보},
                                                                      {u"능력", m_그래픽_아이템파워},
                                                                      {u"특기", m_그래픽_특기_콤보}}};
    for (int i = 0; i < int(fields.size()); ++i) {
        grid->addWidget(caption(QString::fromUtf16(fields[i].first), this, CaptionStyle::Tinted), 1 + i, 2);
        // An empty alignment lets a box fill its cell; the power box has a fixed width and is held
        // at the left edge instead.
        grid->addWidget(fields[i].second, 1 + i, 3,
                        fields[i].second == m_그래픽_아이템파워 ? Qt::AlignLeft : Qt::Alignment());
    }
    grid->setColumnStretch(3, 1);

    connect(m_그래픽_아이템리스트_콤보, &FindBox::rowChosen, this, &ItemEditor::rowChosen);
    using graphics::Action;
    // textChanged also fires when showRecord calls setText, so this box depends on the check in
    // tell. activated and textEdited report only what the user does.
    connect(m_그래픽_아이템이름, &QLineEdit::textChanged, this, [this] { tell(Action::TypeItemName); });
    connect(m_그래픽_아이템종류_콤보, &QComboBox::activated, this, [this] { tell(Action::ChooseItemKind); });
    connect(m_그래픽_특기_콤보, &QComboBox::activated, this, [this] { tell(Action::ChooseItemSpecialty); });
    // Any key marks the item, and so does an edit without one (a paste from the box's menu).
    connect(m_그래픽_아이템파워, &EditBox::keyPressed, this, [this] { tell(Action::KeyInItemPower); });
    connect(m_그래픽_아이템파워, &QLineEdit::textEdited, this, [this] { tell(Action::KeyInItemPower); });
}

void ItemEditor::tell(graphics::Action action) {
    if (!m_showing) emit edited(action);
}

void ItemEditor::fillList(const std::vector<ItemRecord>& table) {
    {
        // Clearing and refilling would otherwise send the list's signals for rows the player did
        // not choose. The block ends with this scope.
        const QSignalBlocker blocker(m_그래픽_아이템리스트_콤보);
        QStringList names;
        names.reserve(int(table.size()));
        for (const ItemRecord& item : table) names << item.name();
        m_그래픽_아이템리스트_콤보->clear();
        m_그래픽_아이템리스트_콤보->addItems(names);
    }
    // The fixed lists hold their names once, however often the item list is filled.
    if (m_그래픽_특기_콤보->count() != itemSpecialtyNames().size()) {
        m_그래픽_특기_콤보->clear();
        m_그래픽_특기_콤보->addItems(itemSpecialtyNames());
    }
    if (m_그래픽_아이템종류_콤보->count() != itemKindNames().size()) {
        m_그래픽_아이템종류_콤보->clear();
        m_그래픽_아이템종류_콤보->addItems(itemKindNames());
    }
}

void ItemEditor::selectRowQuietly(int row) {
    const QSignalBlocker blocker(m_그래픽_아이템리스트_콤보);
    m_그래픽_아이템리스트_콤보->setCurrentIndex(row);
}

void ItemEditor::showRecord(const ItemRecord& record) {
    // Qt runs the handlers inside the setter calls, so the flag must be set before the first
    // setter and cleared after the last one.
    m_showing = true;
    const graphics::ItemEdits shown = graphics::shownEdits(record);
    m_그래픽_아이템이름->setText(shown.name);
    // A kind without a name (row -1) is shown by its number and kept unless the player chooses another.
    m_그래픽_아이템종류_콤보->setCurrentIndex(shown.kindRow);
    // Qt shows the placeholder only while no row is current, so a text left from an earlier record
    // stays hidden once a row is set.
    if (shown.kindRow < 0) m_그래픽_아이템종류_콤보->setPlaceholderText(itemKindText(record.kind()));
    m_그래픽_특기_콤보->setCurrentIndex(shown.specialtyRow);
    m_그래픽_아이템파워->setValue(shown.power);
    m_showing = false;
}

// A list without a current row gives -1, which is passed on unchanged and means that the field is
// kept as read.
graphics::ItemEdits ItemEditor::edits() const {
    graphics::ItemEdits e;
    e.name = m_그래픽_아이템이름->text();
    e.kindRow = m_그래픽_아이템종류_콤보->currentIndex();
    e.power = m_그래픽_아이템파워->value();
    e.specialtyRow = m_그래픽_특기_콤보->currentIndex();
    return e;
}

}  // namespace graphics
