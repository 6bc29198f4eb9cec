/*
 * Builds the widgets for one child and moves values between them and the editor, which holds the
 * records and the modified mark. open() and reload() refill the list through fillList(), which
 * ends in selectChild() or in the cover. selectChild() first settles unsaved edits, then lets the
 * editor choose the row, and only after that draws the face and fills the boxes, since both read
 * the child on show. A save collects boxValues(), has the editor write them and, through
 * showSaved(), runs selectChild() again so that the boxes show what was stored.
 */
#include "relations/children_tab.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputMethod>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "gamefiles/picture_store.h"
#include "widgets/captions.h"
#include "widgets/edit_boxes.h"
#include "widgets/editor_host.h"
#include "widgets/find_box.h"
#include "widgets/leave.h"
#include "widgets/message.h"
#include "widgets/names.h"
#include "widgets/picture_display.h"

using namespace gamefiles;
using namespace widgets;

namespace relations {

ChildrenTab::ChildrenTab(EditorHost& host, ChildrenEditor& editor, QWidget* parent)
    : QWidget(parent), m_host(host), m_editor(editor) {
    setObjectName(QStringLiteral("육아_탭"));

    m_육아_리스트_콤보 = new FindBox(QStringLiteral("육아_리스트_콤보"), this);
    m_육아_리스트_콤보->setMinimumWidth(180);
    connect(m_육아_리스트_콤보, &FindBox::rowChosen, this, &ChildrenTab::selectChild);

    m_사진 = new PictureDisplay(QStringLiteral("이미지_사진(10)"), QSize(130, 162),
                                PictureDisplay::Mode::Stretch, this);
    m_사진->setFrameShape(QFrame::Box);

    const QStringList nameLabels{QStringLiteral("성"), QStringLiteral("이름"), QStringLiteral("자")};
    for (int i = 0; i < 3; ++i) {
        // Object names count from 1 while the array counts from 0, so array entry 0 carries number
        // 1.
        auto* box = new EditBox(indexedName(u"육아_바꿀육아이름", i + 1), this);
        box->setToolTip(QStringLiteral("이름을 바꾸세요"));
        box->setByteLimit(kChildNamePartBytes);
        box->setFixedWidth(64);
        box->installEventFilter(this);  // a mouse press in a name box marks the child as changed
        connect(box, &EditBox::keyTyped, this, [this] { note(ChildAction::TypeInBox); });
        m_육아_바꿀육아이름[i] = box;
    }

    m_육아_나이 = new NumberBox(QStringLiteral("육아_나이"), kChildAgeMax, kChildAgeMax, this);
    m_육아_나이->setToolTip(QStringLiteral("출생년도를 바꿉니다."));
    m_육아_나이->setFixedWidth(48);
    // A grown-up child's age box is hidden; the second box keeps its place beside it.
    QSizePolicy keepPlace = m_육아_나이->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    m_육아_나이->setSizePolicy(keepPlace);
    connect(m_육아_나이, &EditBox::keyTyped, this, [this] { note(ChildAction::TypeInBox); });
    // The second age box only shows the age as read; it stays on show for a grown-up child.
    m_육아_나이2 = new QLineEdit(this);
    m_육아_나이2->setObjectName(QStringLiteral("육아_나이2"));
    m_육아_나이2->setReadOnly(true);
    m_육아_나이2->setFocusPolicy(Qt::NoFocus);
    m_육아_나이2->setFixedWidth(48);

    m_육아_성별 = new QCheckBox(QStringLiteral("남자"), this);
    m_육아_성별->setObjectName(QStringLiteral("육아_성별"));
    // setChecked() does not emit clicked, so the load routine can show a child's sex without
    // marking him as changed; with toggled it would mark him.
    connect(m_육아_성별, &QCheckBox::clicked, this, [this] { note(ChildAction::ClickSex); });

    for (int i = 0; i < kChildAbilityCount; ++i) {
        // Limit and replacement come from the field table, so index i has to mean the same ability
        // here, in abilityLabels and in ChildValues::abilities.
        const ChildField& field = childFields()[i];
        auto* box = new NumberBox(indexedName(u"육아_능력치", i + 1), int(field.boxLimit),
                                  int(field.boxReplacement), this);
        box->setToolTip(field.header);
        box->setFixedWidth(56);
        connect(box, &EditBox::keyTyped, this, [this] { note(ChildAction::TypeInBox); });
        m_육아_능력치[i] = box;
    }

    m_육아_설명_텍스트박스 = new EditBox(QStringLiteral("육아_설명_텍스트박스"), this);
    m_육아_설명_텍스트박스->setByteLimit(kChildDescriptionBytes);
    connect(m_육아_설명_텍스트박스, &EditBox::keyTyped, this, [this] { note(ChildAction::TypeInBox); });

    // Layout: the list on top, the face on the left, the fields on the right, the description below.
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(14, 12, 14, 10);
    layout->setHorizontalSpacing(14);
    layout->setVerticalSpacing(8);
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(new QLabel(QStringLiteral("자녀"), this));
    top->addWidget(m_육아_리스트_콤보, 1);
    top->addStretch(1);
    layout->addLayout(top, 0, 0, 1, 2);
    layout->addWidget(m_사진, 1, 0, Qt::AlignTop | Qt::AlignHCenter);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    fields->setVerticalSpacing(8);
    for (int i = 0; i < 3; ++i) {
        fields->addWidget(caption(nameLabels[i], this), 0, i * 2);
        fields->addWidget(m_육아_바꿀육아이름[i], 0, i * 2 + 1);
    }
    fields->addWidget(caption(QStringLiteral("나이"), this), 1, 0);
    auto* ages = new QHBoxLayout;
    ages->setSpacing(6);
    ages->addWidget(m_육아_나이);
    ages->addWidget(m_육아_나이2);
    ages->addSpacing(18);
    ages->addWidget(m_육아_성별);
    ages->addStretch();
    fields->addLayout(ages, 1, 1, 1, 5);
    const QStringList abilityLabels{QStringLiteral("무력"), QStringLiteral("지력"), QStringLiteral("정치"),
                                    QStringLiteral("매력")};
    for (int i = 0; i < kChildAbilityCount; ++i) {
        // Two abilities to a row, below the names in row 0 and the ages in row 1: i = 3 gives row
        // 3 and column 2, with its box in column 3.
        const int row = 2 + i / 2, column = (i % 2) * 2;
        fields->addWidget(caption(abilityLabels[i], this), row, column);
        fields->addWidget(m_육아_능력치[i], row, column + 1);
    }
    // The three name pairs fill columns 0 to 5; column 6 stays empty and takes the spare width, so
    // the boxes are not pulled apart.
    fields->setColumnStretch(6, 1);
    fields->setRowStretch(4, 1);
    layout->addLayout(fields, 1, 1);

    auto* description = new QHBoxLayout;
    description->setSpacing(8);
    description->addWidget(new QLabel(QStringLiteral("설명"), this));
    description->addWidget(m_육아_설명_텍스트박스, 1);
    layout->addLayout(description, 2, 0, 1, 2);
    layout->setRowStretch(3, 1);
    layout->setColumnStretch(1, 1);

    // The cover hides every field while the save has no child; it is laid over the whole tab.
    m_육아_숨기기_창 = new QLabel(QStringLiteral("이 세이브에는 자녀가 없습니다."), this);
    m_육아_숨기기_창->setObjectName(QStringLiteral("육아_숨기기_창"));
    static_cast<QLabel*>(m_육아_숨기기_창)->setAlignment(Qt::AlignCenter);
    m_육아_숨기기_창->setAutoFillBackground(true);
    m_육아_숨기기_창->hide();
}

void ChildrenTab::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // No layout manages the cover, so it has to follow the tab's size here, even while it is
    // hidden.
    m_육아_숨기기_창->setGeometry(rect());
}

// Sees the presses in the name boxes, on which the constructor installed this filter. It only
// notes the press and passes the event on, so the box still handles the click itself.
bool ChildrenTab::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress)
        for (EditBox* box : m_육아_바꿀육아이름)
            if (watched == box) note(ChildAction::PressNameBox);
    return QWidget::eventFilter(watched, event);
}

bool ChildrenTab::open() {
    m_faceErrorShown = false;
    QString error;
    const bool read = m_editor.open(m_host.openedSaveFile(), m_host.currentYear(), &error);
    if (!read) showError(this, error);
    // Runs after a failed read too: the editor then has no rows, so the list is emptied and the
    // cover hides the boxes of an earlier save.
    fillList();
    return read;
}

// Rebuilds the list from the editor's rows, then shows a child or the cover. Right after open() no
// row is on show, so row 0 is taken; after a reload it is the row the editor chose.
void ChildrenTab::fillList() {
    {
        // Signals sent by the list while it is refilled must not reach selectChild(), which would
        // choose a child halfway through.
        const QSignalBlocker blocker(m_육아_리스트_콤보);
        m_육아_리스트_콤보->clear();
        for (const ChildListEntry& row : m_editor.rows()) m_육아_리스트_콤보->addItem(row.name);
    }
    if (m_editor.rows().isEmpty()) {
        m_사진->showImage(QImage());
        m_육아_숨기기_창->setGeometry(rect());
        m_육아_숨기기_창->show();
        m_육아_숨기기_창->raise();
    } else {
        m_육아_숨기기_창->hide();
        selectChild(m_editor.rowOnShow() >= 0 ? m_editor.rowOnShow() : 0);
    }
}

void ChildrenTab::selectChild(int row) {
    if (row < 0 || row >= m_editor.rows().size()) return;
    // Saving from here runs showSaved(), which calls selectChild() again for the old row. The
    // edits are stored by then and modified() is false, so the inner call has nothing to settle,
    // and this call then goes on to the new row.
    if (!leaveEntry(this, m_editor.modified(), [this] { return 서브_육아_육아데이터_세이브_루틴(); })) {
        // 취소, or the edits could not be stored: the child with them stays on show.
        const QSignalBlocker blocker(m_육아_리스트_콤보);
        // The list may already stand on the new row and has to go back. rowOnShow() is read only
        // now, because a reload during the save may have changed it.
        m_육아_리스트_콤보->setCurrentIndex(m_editor.rowOnShow());
        return;
    }
    m_editor.choose(row);
    {
        const QSignalBlocker blocker(m_육아_리스트_콤보);
        m_육아_리스트_콤보->setCurrentIndex(row);
    }
    showFace();
    서브_육아_육아데이터_로드_루틴();
}

void ChildrenTab::showFace() {
    const int record = m_editor.childOnShow();
    // While the tab is not on show its face waits: the panel shows it with the tab.
    if (record < 0 || isHidden()) return;
    PictureConverter& pictures = m_host.pictures();
    QString error;
    // The conversion stands first in the condition so that it runs for every child shown; after
    // the first failure only the message is left out.
    if (!pictures.TolBmpHeader(PictureTypes::SmallFace, m_editor.children().records[record].face(),
                               kFacePalette, &error) &&
        !m_faceErrorShown) {
        m_faceErrorShown = true;  // once per opening: every child would show the same message
        showError(this, error);
    }
    m_사진->showImage(pictures.renderedImage());
}

// Copies the editor's shown values into the boxes and changes nothing in the editor, so it serves
// both a new choice and the dropping of edits. Enabled state and visibility are set on each load,
// because the previous child may have been read-only.
void ChildrenTab::서브_육아_육아데이터_로드_루틴() {
    if (m_editor.childOnShow() < 0) return;
    const ChildValues& v = m_editor.shownValues();
    for (int i = 0; i < kChildAbilityCount; ++i) m_육아_능력치[i]->setValue(v.abilities[i]);
    m_육아_나이->setValue(v.age);
    m_육아_나이2->setText(QString::number(v.age));
    m_육아_성별->setChecked(v.male);
    for (int p = 0; p < 3; ++p) m_육아_바꿀육아이름[p]->setText(v.nameParts[p]);
    m_육아_설명_텍스트박스->setText(v.description);
    m_육아_설명_텍스트박스->setCursorPosition(0);

    const bool editable = !v.readOnly;
    for (NumberBox* box : m_육아_능력치) box->setEnabled(editable);
    for (EditBox* box : m_육아_바꿀육아이름) box->setEnabled(editable);
    m_육아_성별->setEnabled(editable);
    m_육아_설명_텍스트박스->setEnabled(editable);
    m_육아_나이->setVisible(editable);
}

ChildValues ChildrenTab::boxValues() const {
    // A syllable still in the input method's composition belongs to the text being saved.
    QGuiApplication::inputMethod()->commit();
    // Starting from the shown values keeps what has no box of its own, such as readOnly.
    ChildValues v = m_editor.shownValues();
    for (int p = 0; p < 3; ++p) v.nameParts[p] = m_육아_바꿀육아이름[p]->text();
    v.age = m_육아_나이->value();
    v.male = m_육아_성별->isChecked();
    for (int i = 0; i < kChildAbilityCount; ++i) v.abilities[i] = m_육아_능력치[i]->value();
    v.description = m_육아_설명_텍스트박스->text();
    return v;
}

// Expects the editor to have taken over the written children already. Called earlier, modified()
// would still be true and selectChild() would treat the stored edits as unsaved.
void ChildrenTab::showSaved() {
    const int row = m_editor.rowOnShow();
    if (row < 0) return;
    {
        const QSignalBlocker blocker(m_육아_리스트_콤보);
        // A save takes the boxes into one record, so only this row's text can change and the list
        // needs no refill.
        m_육아_리스트_콤보->setItemText(row, m_editor.rows()[row].name);
    }
    selectChild(row);
}

bool ChildrenTab::서브_육아_육아데이터_세이브_루틴() {
    if (m_editor.childOnShow() < 0) return false;
    QString error;
    recordio::WriteFailure failure = recordio::WriteFailure::None;
    if (!m_editor.save(boxValues(), &error, &failure)) {
        // Nothing was written. When the game changed the children since they were read, the player may see
        // them as the file holds them now (the child on show stays chosen); otherwise the edits stay.
        if (failure != recordio::WriteFailure::Changed)
            showError(this, error);
        else if (askFileChanged(this, error) == ChangedAnswer::Reload)
            reload();
        // False even after a successful reload: when selectChild() asked for this save, it must
        // not move on to the other child.
        return false;
    }
    showSaved();
    m_host.reportSaved({QFileInfo(m_editor.slotPath()).fileName()});
    return true;
}

void ChildrenTab::reload() {
    QString error;
    // A failed reload leaves the editor as it was, so the list, the boxes and the edits in them
    // stay too.
    if (!m_editor.reload(&error)) {
        showError(this, error);
        return;
    }
    // The reloaded editor is unmodified, so selectChild() refills the boxes with no edits to
    // settle.
    fillList();
}

void ChildrenTab::discard() {
    // The editor goes first, because the load routine fills the boxes from the values it restores.
    // The face is not rendered again, since no box edits it.
    m_editor.discard();
    서브_육아_육아데이터_로드_루틴();
}

}  // namespace relations
