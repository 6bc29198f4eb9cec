#include "newofficer/newofficer_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputMethod>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

#include "gamefiles/name_tables.h"
#include "widgets/dialogs.h"
#include "widgets/edit_boxes.h"
#include "widgets/editor_host.h"
#include "widgets/face_display.h"
#include "widgets/face_steps.h"
#include "widgets/find_box.h"
#include "widgets/image_buttons.h"
#include "widgets/leave.h"
#include "widgets/message.h"
#include "widgets/names.h"
#include "widgets/officer_pictures.h"
#include "widgets/skill_pages.h"

using namespace newofficer;

namespace {
const QStringList kAbilityLabels{QStringLiteral("무력"), QStringLiteral("지력"), QStringLiteral("정치"),
                                 QStringLiteral("매력")};

QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}
}  // namespace

NewOfficerDialog::NewOfficerDialog(EditorHost& host, QWidget* parent)
    : QDialog(parent), m_host(host), m_records(host.gameFolder()) {
    setObjectName(QStringLiteral("신장수대화상자"));
    // The purpose and the program, where the original showed a placeholder caption.
    setWindowTitle(QStringLiteral("신장수 편집 · %1").arg(programName()));
    // exec() shows it modally.

    // Image stores: hidden, created before the buttons that show their pictures.
    m_skills = makeSkillStores(this);
    const QSize buttonSize(64, 34);
    m_저장_업다운 =
        new ImageStore(QStringLiteral("저장_업다운"),
                       {QStringLiteral("저장"), QString(), QColor(0x8c, 0xb0, 0x7a)}, buttonSize, this);
    m_닫음_업다운 =
        new ImageStore(QStringLiteral("닫음_업다운"),
                       {QStringLiteral("닫기"), QString(), QColor(0xc8, 0x7a, 0x5a)}, buttonSize, this);

    buildHeader();
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setHorizontalSpacing(14);
    layout->setVerticalSpacing(8);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(m_장수리스트_콤보, 3);
    header->addWidget(m_장수이름, 2);
    header->addWidget(new QLabel(QStringLiteral("번호"), this));
    header->addWidget(m_장수번호);
    layout->addLayout(header, 0, 0, 1, 2);

    auto* face = new QVBoxLayout;
    face->setSpacing(4);
    face->addWidget(m_사진, 0, Qt::AlignHCenter);
    auto* faceNumbers = new QHBoxLayout;
    faceNumbers->addWidget(m_임시얼굴번호_라벨);
    faceNumbers->addWidget(new QLabel(QStringLiteral("원래"), this));
    faceNumbers->addWidget(m_얼굴번호);
    face->addLayout(faceNumbers);
    face->addLayout(faceStepRow({m_얼굴이동, m_복구}));
    face->addWidget(m_복구, 0, Qt::AlignHCenter);
    face->addStretch();
    layout->addLayout(face, 1, 0, 2, 1);

    // Names, sex and birth year above the three pages.
    auto* person = new QGridLayout;
    person->setHorizontalSpacing(8);
    const QStringList nameLabels{QStringLiteral("성"), QStringLiteral("이름"), QStringLiteral("자")};
    for (int i = 0; i < 3; ++i) {
        person->addWidget(caption(nameLabels[i], this), 0, i * 2);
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
    SinJangsuEditing = 0;
    {
        const QSignalBlocker blocker(m_성별_콤보);
        m_성별_콤보->clear();
        m_성별_콤보->addItems({QStringLiteral("남"), QStringLiteral("여")});
    }
    SinJangsuListRtn();
    selectRow(0);
}

void NewOfficerDialog::buildHeader() {
    m_장수리스트_콤보 = new FindBox(QStringLiteral("장수리스트_콤보"), this);
    m_장수리스트_콤보->setMinimumWidth(170);
    m_장수리스트_콤보->setMaxVisibleItems(20);
    connect(m_장수리스트_콤보, &FindBox::rowChosen, this, &NewOfficerDialog::selectRow);

    m_장수이름 = new QLabel(this);
    m_장수이름->setObjectName(QStringLiteral("장수이름"));
    QFont bold = m_장수이름->font();
    bold.setBold(true);
    bold.setPixelSize(15);
    m_장수이름->setFont(bold);

    // The number names the officer on show, the one a save writes; it is shown, never typed.
    m_장수번호 = new QLineEdit(this);
    m_장수번호->setObjectName(QStringLiteral("장수번호"));
    showAsReadOnly(m_장수번호);
    m_장수번호->setFixedWidth(48);

    for (int i = 0; i < 3; ++i) {
        auto* box = new EditBox(indexedName(u"바꿀이름", i + 1), this);
        box->setToolTip(QStringLiteral("이름을 바꾸세요"));
        box->setNamePartLimit();
        box->setFixedWidth(64);
        connect(box, &EditBox::keyTyped, this, [this] { mark(Action::TypeInBox); });
        m_바꿀이름[i] = box;
    }
    m_성별_콤보 = new QComboBox(this);
    m_성별_콤보->setObjectName(QStringLiteral("성별_콤보"));
    connect(m_성별_콤보, &QComboBox::activated, this, [this] { mark(Action::ChooseSex); });
    m_출생 = new NumberBox(QStringLiteral("출생"), kBirthYearMax, kBirthYearMax, this);
    m_출생->setToolTip(QStringLiteral("출생년도를 바꿉니다."));
    m_출생->setFixedWidth(64);
    connect(m_출생, &EditBox::keyTyped, this, [this] { mark(Action::TypeInBox); });

    // The small face at twice its size inside a one-pixel frame.
    m_사진 = new FaceDisplay(QStringLiteral("사진"), m_host, this);
    m_임시얼굴번호_라벨 = new QLabel(this);
    m_임시얼굴번호_라벨->setObjectName(QStringLiteral("임시얼굴번호_라벨"));
    m_임시얼굴번호_라벨->setMinimumWidth(32);
    m_얼굴번호 = new QLineEdit(this);
    m_얼굴번호->setObjectName(QStringLiteral("얼굴번호"));
    showAsReadOnly(m_얼굴번호);
    m_얼굴번호->setFixedWidth(44);
    const FaceStepButtons faceButtons = makeFaceStepButtons(
        this, [this](int k) { moveFace(k); }, [this] { restoreFace(); });
    m_얼굴이동 = faceButtons.steps;
    m_복구 = faceButtons.restore;
}

QWidget* NewOfficerDialog::buildAbilityTab() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(18, 16, 18, 12);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    grid->addWidget(new QLabel(QStringLiteral("능력치"), page), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("경험치"), page), 0, 2);
    for (int i = 0; i < kAbilityCount; ++i) {
        m_능력치[i] = new NumberBox(indexedName(u"능력치", i + 1), kAbilityMax, kAbilityMax, page);
        m_능력치[i]->setToolTip(kAbilityNames[i]);
        m_경험치[i] = new NumberBox(indexedName(u"경험치", i + 1), kExperienceMax, kExperienceMax, page);
        m_경험치[i]->setToolTip(kExperienceNames[i]);
        for (NumberBox* box : {m_능력치[i], m_경험치[i]}) {
            box->setFixedWidth(70);
            connect(box, &EditBox::keyTyped, this, [this] { mark(Action::TypeInBox); });
        }
        grid->addWidget(caption(kAbilityLabels[i], page), i + 1, 0);
        grid->addWidget(m_능력치[i], i + 1, 1);
        grid->addWidget(m_경험치[i], i + 1, 2);
    }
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

void NewOfficerDialog::mark(Action action) {
    if (marksChanged(action)) SinJangsuEditing = 1;
}

void NewOfficerDialog::selectRow(int row) {
    if (row < 0 || row >= m_entries.size()) return;
    if (!leaveEntry(this, SinJangsuEditing == 1 && m_officer >= 0, [this] { return saveOfficerOnShow(); })) {
        // 취소, or a refused save: that officer and its edits stay on show.
        m_장수리스트_콤보->showRow(rowOf(m_officer));
        return;
    }
    SinJangsuEditing = 0;
    const int n = m_entries[row].officer;
    if (!loadOfficer(n)) {
        // The officer could not be read: the list goes back to the officer still on show.
        m_장수리스트_콤보->showRow(rowOf(m_officer));
        return;
    }
    {
        const QSignalBlocker blocker(m_장수리스트_콤보);
        m_장수리스트_콤보->setCurrentIndex(row);
    }
    m_장수이름->setText(m_장수리스트_콤보->itemText(row));
    m_장수번호->setText(QString::number(n));
    m_임시얼굴번호_라벨->setText(QString::number(Ch_FaceNo));
}

bool NewOfficerDialog::loadOfficer(int n) {
    Values v;
    QString error;
    if (!m_records.load(qint16(n), &v, &error)) {
        showError(this, error);
        return false;
    }
    m_officer = n;
    showValues(v);
    // A separator entry has no record: it is shown empty and nothing of it can be edited or saved.
    const bool editable = canSave(n);
    for (QWidget* w : std::initializer_list<QWidget*>{m_바꿀이름[0], m_바꿀이름[1], m_바꿀이름[2],
                                                      m_성별_콤보, m_출생, m_SSTab1, m_복구, m_저장_버튼})
        w->setEnabled(editable);
    for (QPushButton* b : m_얼굴이동) b->setEnabled(editable);
    return true;
}

void NewOfficerDialog::showValues(const Values& v) {
    for (int p = 0; p < 3; ++p) m_바꿀이름[p]->setText(v.nameParts[p]);
    for (int i = 0; i < kAbilityCount; ++i) {
        m_능력치[i]->setValue(v.abilities[i]);
        m_경험치[i]->setValue(v.experience[i]);
    }
    m_출생->setValue(v.birthYear);
    {
        const QSignalBlocker blocker(m_성별_콤보);
        m_성별_콤보->setCurrentIndex(v.sexRow);
    }
    SpecialtyFlags = v.specialties;
    for (int k = 1; k <= kSpecialtyCount; ++k) showSpecialty(k);
    TacticLevels = v.tactics;
    for (int k = 1; k <= kTacticCount; ++k) showTactic(k);
    Ch_FaceNo = v.face;
    m_얼굴번호->setText(QString::number(v.face));
    showFace();
}

Values NewOfficerDialog::valuesOnShow() const {
    Values v;
    for (int p = 0; p < 3; ++p) v.nameParts[p] = m_바꿀이름[p]->text();
    for (int i = 0; i < kAbilityCount; ++i) {
        v.abilities[i] = m_능력치[i]->value();
        v.experience[i] = m_경험치[i]->value();
    }
    v.birthYear = m_출생->value();
    v.sexRow = qMax(0, m_성별_콤보->currentIndex());
    v.face = Ch_FaceNo;
    v.specialties = SpecialtyFlags;
    v.tactics = TacticLevels;
    return v;
}

bool NewOfficerDialog::saveOfficerOnShow() {
    const int n = m_officer;
    if (n < 0) return false;
    // A syllable still in the input method's composition belongs to the name being saved.
    QGuiApplication::inputMethod()->commit();
    QString error;
    Saved saved;
    if (!m_records.save(qint16(n), valuesOnShow(), &m_host.names(), &saved, &error)) {
        // Nothing was written: the edits stay on show and still count as unsaved.
        showError(this, error);
        return false;
    }
    SinJangsuEditing = 0;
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
    if (!leaveEntry(this, SinJangsuEditing == 1 && m_officer >= 0,
                    [this, &saved] { return saved = saveOfficerOnShow(); }))
        return;  // 취소 or refused: the dialog stays open with the edits on show
    if (!saved) {
        // Edits the player declined to save are dropped here: the officer is shown again as stored, so that
        // a later save cannot write them after all.
        SinJangsuEditing = 0;
        const int row = rowOf(m_officer);
        if (row >= 0) selectRow(row);
    }
    m_host.closePanels();
    QDialog::done(QDialog::Rejected);  // hidden, not destroyed: the next showing continues from here
}

void NewOfficerDialog::reject() {
    closeDialog();
}

void NewOfficerDialog::showFace() {
    m_임시얼굴번호_라벨->setText(QString::number(Ch_FaceNo));
    m_사진->BmpMake(Ch_FaceNo);
}

void NewOfficerDialog::moveFace(int button) {
    mark(Action::StepFace);
    Ch_FaceNo = qint16(steppedFace(Ch_FaceNo, button));
    showFace();
}

void NewOfficerDialog::restoreFace() {
    mark(Action::RestoreFace);
    Ch_FaceNo = m_records.storedFace(qint16(m_officer));
    showFace();
}

void NewOfficerDialog::showTactic(int k) {
    showTacticLevel(m_skills, m_tactics, k, TacticLevels[k - 1]);
}

void NewOfficerDialog::showSpecialty(int k) {
    showSpecialtyFlag(m_skills, m_specialtyPage, k, SpecialtyFlags[k - 1]);
}

void NewOfficerDialog::clickTactic(int k) {
    mark(Action::ClickTactic);
    TacticLevels[k - 1] = nextTacticLevel(TacticLevels[k - 1]);
    showTactic(k);
}

void NewOfficerDialog::allTactics() {
    mark(Action::AllTactics);
    for (int k = 1; k <= kTacticCount; ++k) {
        TacticLevels[k - 1] = kAllTacticsLevel;
        showTactic(k);
    }
}

void NewOfficerDialog::clickSpecialty(int k) {
    mark(Action::ClickSpecialty);
    SpecialtyFlags[k - 1] = !SpecialtyFlags[k - 1];
    showSpecialty(k);
}

void NewOfficerDialog::allSpecialties() {
    mark(Action::AllSpecialties);
    for (int k = 1; k <= kSpecialtyCount; ++k) {
        SpecialtyFlags[k - 1] = true;
        showSpecialty(k);
    }
}
