#include "newofficer/newofficer_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

#include "gamefiles/name_tables.h"
#include "newofficer/newofficer_fields.h"
#include "widgets/captions.h"
#include "widgets/dialogs.h"
#include "widgets/edit_boxes.h"
#include "widgets/editor_host.h"
#include "widgets/escape_keys.h"
#include "widgets/face_display.h"
#include "widgets/face_steps.h"
#include "widgets/find_box.h"
#include "widgets/image_buttons.h"
#include "widgets/leave.h"
#include "widgets/message.h"
#include "widgets/names.h"
#include "widgets/officer_pictures.h"
#include "widgets/skill_pages.h"

using namespace gamefiles;
using namespace widgets;

namespace newofficer {

NewOfficerDialog::NewOfficerDialog(EditorHost& host, QWidget* parent)
    : QDialog(parent),
      m_host(host),
      m_editor(host.gameFolder()),
      m_header(this, {QStringLiteral("장수이름"), false, 170, 20, 8}, [this](int row) { selectRow(row); }),
      m_장수리스트_콤보(m_header.list) {
    widgets::watchCompositions();
    setObjectName(QStringLiteral("신장수대화상자"));
    // The purpose and the program, where the original showed a placeholder caption.
    setWindowTitle(QStringLiteral("신장수 편집 · %1").arg(programName()));
    // exec() shows it modally.

    // Image stores: hidden, created before the buttons that show their pictures.
    m_skills = makeSkillStores(this);
    m_저장_업다운 = new ImageStore(QStringLiteral("저장_업다운"), this);
    m_닫음_업다운 = new ImageStore(QStringLiteral("닫음_업다운"), this);

    buildPerson();
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setHorizontalSpacing(14);
    layout->setVerticalSpacing(8);

    layout->addLayout(m_header.topRow(nullptr), 0, 0, 1, 2);
    layout->addLayout(m_header.faceColumn(), 1, 0, 2, 1);

    // Names, sex and birth year above the three pages.
    auto* person = new QGridLayout;
    person->setHorizontalSpacing(8);
    for (int i = 0; i < 3; ++i) {
        person->addWidget(caption(officerparts::namePartCaptions()[i], this), 0, i * 2);
        person->addWidget(m_바꿀이름[i], 0, i * 2 + 1);
    }
    person->addWidget(caption(QStringLiteral("성별"), this), 1, 0);
    person->addWidget(m_성별_콤보, 1, 1);
    person->addWidget(caption(QStringLiteral("출생"), this), 1, 2);
    person->addWidget(m_출생, 1, 3);
    person->setColumnStretch(6, 1);
    layout->addLayout(person, 1, 1);

    m_SSTab1 = new QTabWidget(this);
    m_SSTab1->setObjectName(QStringLiteral("SSTab1"));
    m_SSTab1->addTab(buildAbilityTab(), QStringLiteral("능력"));
    m_tactics = makeTacticPage(
        this, [this](int k) { clickTactic(k); }, [this] { allTactics(); });
    m_specialtyPage = makeSpecialtyPage(
        this, [this](int k) { clickSpecialty(k); }, [this] { allSpecialties(); });
    m_SSTab1->addTab(m_tactics.page, QStringLiteral("전법"));
    m_SSTab1->addTab(m_specialtyPage.page, QStringLiteral("특기"));
    layout->addWidget(m_SSTab1, 2, 1);

    m_저장_버튼 = new ImageButton(QStringLiteral("저장_버튼"), m_저장_업다운, this);
    m_저장_버튼->setToolTip(QStringLiteral("저장"));
    connect(m_저장_버튼, &QAbstractButton::clicked, this, [this] { saveOfficerOnShow(); });
    // Ctrl+S saves as 저장 does, as on every panel of the main window.
    connect(new QShortcut(QKeySequence::Save, this), &QShortcut::activated, this,
            [this] { saveOfficerOnShow(); });
    m_닫음_버튼 = new ImageButton(QStringLiteral("닫음_버튼"), m_닫음_업다운, this);
    m_닫음_버튼->setToolTip(QStringLiteral("닫기"));
    connect(m_닫음_버튼, &QAbstractButton::clicked, this, &NewOfficerDialog::closeDialog);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_저장_버튼);
    buttons->addWidget(m_닫음_버튼);
    layout->addLayout(buttons, 3, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(2, 1);

    // The dialog's load: the fixed list, the officers, and the first officer on show.
    {
        const QSignalBlocker blocker(m_성별_콤보);
        m_성별_콤보->clear();
        m_성별_콤보->addItems({QStringLiteral("남"), QStringLiteral("여")});
    }
    SinJangsuListRtn();
    selectRow(0);
}

void NewOfficerDialog::buildPerson() {
    m_바꿀이름 = officerparts::makeNameBoxes(this, 64, QStringLiteral("이름을 바꾸세요"),
                                             [this] { mark(Action::TypeInBox); });
    m_성별_콤보 = new QComboBox(this);
    m_성별_콤보->setObjectName(QStringLiteral("성별_콤보"));
    connect(m_성별_콤보, &QComboBox::activated, this, [this] { mark(Action::ChooseSex); });
    const CustomField& birth = customFields()[CustomFieldId::BirthYear];
    m_출생 = new NumberBox(QStringLiteral("출생"), int(birth.boxLimit), int(birth.boxReplacement), this);
    m_출생->setToolTip(QStringLiteral("출생년도를 바꿉니다."));
    m_출생->setFixedWidth(64);
    connect(m_출생, &EditBox::keyTyped, this, [this] { mark(Action::TypeInBox); });

    m_header.createFace(
        m_host, {QStringLiteral("사진"), true}, [this](int k) { moveFace(k); }, [this] { restoreFace(); });
}

QWidget* NewOfficerDialog::buildAbilityTab() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(18, 16, 18, 12);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    m_abilities.emplace(
        page, grid,
        officerparts::AbilityGridPlace{0, 2, int(customFields()[CustomFieldId::Ability1].boxLimit),
                                       int(customFields()[CustomFieldId::Experience1].boxLimit)},
        [this] { mark(Action::TypeInBox); });
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(3, 1);
    return page;
}

void NewOfficerDialog::SinJangsuListRtn() {
    m_entries = newofficer::SinJangsuListRtn(m_host.names());
    QStringList rows;
    rows.reserve(m_entries.size());
    for (const ListEntry& e : m_entries) rows << e.text;
    const QSignalBlocker blocker(m_장수리스트_콤보);
    m_장수리스트_콤보->clear();
    m_장수리스트_콤보->addItems(rows);
}

int NewOfficerDialog::rowOf(int officer) const {
    for (int r = 0; r < m_entries.size(); ++r)
        if (m_entries[r].officer == officer) return r;
    return -1;
}

void NewOfficerDialog::selectRow(int row) {
    if (row < 0 || row >= m_entries.size()) return;
    if (!leaveEntry(this, m_editor.modified(), [this] { return saveOfficerOnShow(); })) {
        // 취소, or a refused save: that officer and its edits stay on show.
        m_장수리스트_콤보->showRow(rowOf(officerOnShow()));
        return;
    }
    m_editor.clearModified();
    const int n = m_entries[row].officer;
    if (!loadOfficer(n)) {
        // The officer could not be read: the list goes back to the officer still on show.
        m_장수리스트_콤보->showRow(rowOf(officerOnShow()));
        return;
    }
    {
        const QSignalBlocker blocker(m_장수리스트_콤보);
        m_장수리스트_콤보->setCurrentIndex(row);
    }
    m_header.showOfficer(m_장수리스트_콤보->itemText(row), n);
}

bool NewOfficerDialog::loadOfficer(int n) {
    Values v;
    QString error;
    if (!m_editor.load(n, &v, &error)) {
        showError(this, error);
        return false;
    }
    showValues(v);
    // A separator entry has no record: it is shown empty and nothing of it can be edited or saved.
    const bool editable = canSave(n);
    for (QWidget* w : std::initializer_list<QWidget*>{m_바꿀이름[0], m_바꿀이름[1], m_바꿀이름[2],
                                                      m_성별_콤보, m_출생, m_SSTab1, m_저장_버튼})
        w->setEnabled(editable);
    m_header.enableFaceSteps(editable);
    return true;
}

void NewOfficerDialog::showValues(const Values& v) {
    for (int p = 0; p < 3; ++p) m_바꿀이름[p]->setText(v.nameParts[p]);
    m_abilities->show(v.abilities, v.experience);
    m_출생->setValue(v.birthYear);
    {
        const QSignalBlocker blocker(m_성별_콤보);
        m_성별_콤보->setCurrentIndex(v.sexRow);
    }
    showSkills(m_skills, m_tactics, m_specialtyPage, m_editor.skills());
    m_header.showStoredFace(v.face);
    showFace();
}

Values NewOfficerDialog::valuesOnShow() const {
    Values v;
    for (int p = 0; p < 3; ++p) v.nameParts[p] = m_바꿀이름[p]->text();
    v.abilities = m_abilities->abilities();
    v.experience = m_abilities->experience();
    v.birthYear = m_출생->value();
    v.sexRow = qMax(0, m_성별_콤보->currentIndex());
    return v;  // the face, tactics and specialties are the editor's
}

bool NewOfficerDialog::saveOfficerOnShow() {
    const int n = officerOnShow();
    if (n < 0) return false;
    // A syllable still in the input method's composition belongs to the name being saved.
    QGuiApplication::inputMethod()->commit();
    QString error;
    Saved saved;
    recordio::WriteFailure failure = recordio::WriteFailure::None;
    if (!m_editor.save(valuesOnShow(), &m_host.names(), &saved, &error, &failure)) {
        // Nothing was written: the edits stay on show and still count as unsaved, unless the game changed
        // the record since it was read and the player chooses to see the officer as the file holds him now.
        if (failure != recordio::WriteFailure::Changed) {
            showError(this, error);
        } else if (askFileChanged(this, error) == ChangedAnswer::Reload) {
            m_editor.clearModified();
            selectRow(rowOf(n));
        }
        return false;
    }
    m_host.reportSaved({saved.fileName});
    // The entry takes the saved name (the name table's column 0 already has it) and is selected again,
    // which shows the officer as stored.
    const int row = rowOf(n);
    if (row >= 0) {
        m_entries[row].text = saved.listText;
        const QSignalBlocker blocker(m_장수리스트_콤보);
        m_장수리스트_콤보->setItemText(row, saved.listText);
    }
    selectRow(row);
    m_장수리스트_콤보->setFocus();
    return true;
}

void NewOfficerDialog::closeDialog() {
    bool saved = false;
    if (!leaveEntry(this, m_editor.modified(), [this, &saved] { return saved = saveOfficerOnShow(); }))
        return;  // 취소 or refused: the dialog stays open with the edits on show
    if (!saved) {
        // Edits the player declined to save are dropped here: the officer is shown again as stored, so that
        // a later save cannot write them after all.
        m_editor.clearModified();
        const int row = rowOf(officerOnShow());
        if (row >= 0) selectRow(row);
    }
    m_host.closePanels();
    QDialog::done(QDialog::Rejected);  // hidden, not destroyed: the next showing continues from here
}

void NewOfficerDialog::readAgain() {
    // Closing left nothing unsaved (saved or dropped), so reading again loses no edit.
    const int officer = officerOnShow();
    m_editor.clearModified();
    SinJangsuListRtn();
    const int row = rowOf(officer);
    selectRow(row >= 0 ? row : 0);
}

void NewOfficerDialog::reject() {
    closeDialog();
}

void NewOfficerDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && widgets::escapeTakenByListOrComposition()) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void NewOfficerDialog::showFace() {
    m_header.showFace(faceNumber());
}

void NewOfficerDialog::moveFace(int button) {
    m_editor.stepFace(button);
    showFace();
}

void NewOfficerDialog::restoreFace() {
    m_editor.restoreFace();
    showFace();
}

void NewOfficerDialog::showTactic(int k) {
    showTacticLevel(m_skills, m_tactics, k, m_editor.skills().tacticLevel(k));
}

void NewOfficerDialog::showSpecialty(int k) {
    showSpecialtyFlag(m_skills, m_specialtyPage, k, m_editor.skills().specialty(k));
}

void NewOfficerDialog::clickTactic(int k) {
    m_editor.clickTactic(k);
    showTactic(k);
}

void NewOfficerDialog::allTactics() {
    m_editor.allTactics();
    for (int k = 1; k <= kTacticCount; ++k) showTactic(k);
}

void NewOfficerDialog::clickSpecialty(int k) {
    m_editor.clickSpecialty(k);
    showSpecialty(k);
}

void NewOfficerDialog::allSpecialties() {
    m_editor.allSpecialties();
    for (int k = 1; k <= kSpecialtyCount; ++k) showSpecialty(k);
}

}  // namespace newofficer
