#include "graphics/graphics_panel.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "gamefiles/game_folder.h"
#include "gamefiles/game_tables.h"
#include "gamefiles/name_tables.h"
#include "gamefiles/picture_import.h"
#include "gamefiles/picture_store.h"
#include "graphics/item_editor.h"
#include "widgets/banded_paint.h"
#include "widgets/captions.h"
#include "widgets/edit_boxes.h"
#include "widgets/editor_host.h"
#include "widgets/face_steps.h"
#include "widgets/file_lists.h"
#include "widgets/find_box.h"
#include "widgets/leave.h"
#include "widgets/message.h"
#include "widgets/names.h"
#include "widgets/picture_display.h"

using namespace gamefiles;
using namespace widgets;

namespace graphics {

using graphics::Action;
using graphics::BigFaceTab;
using graphics::ItemTab;
using graphics::SmallFaceTab;

namespace {

const QString kNoOfficer = QStringLiteral("지정장수없음");

// Room for the largest picture (a big face, 160 x 180) and a frame around it; a small face (64 x 80) is
// shown at twice its size, as on the officer panel, inside a one-pixel border.
constexpr QSize kPictureFrame{200, 220};
constexpr QSize kSmallFaceFrame{130, 162};
const QColor kPictureBackground(0x3b, 0x2f, 0x22);
constexpr QSize kItemFrame{140, 140};

PictureDisplay* pictureLabel(const QString& name, QSize size, PictureDisplay::Mode mode, QWidget* parent) {
    auto* label = new PictureDisplay(name, size, mode, parent);
    label->setStyleSheet(QStringLiteral("QLabel { background: #3b2f22; border: 1px solid #8a6a32; }"));
    return label;
}

QLabel* hint(const QString& text, QWidget* parent) {
    QLabel* label = wrappedText(text, parent);
    label->setStyleSheet(QStringLiteral("color: #7a6440;"));
    return label;
}

}  // namespace

GraphicsPanel::GraphicsPanel(EditorHost& host, QWidget* parent) : QWidget(parent), m_host(host) {
    setObjectName(QStringLiteral("graphicsPanel"));
    // The work image that a conversion reads, and the sign shown while a conversion button is held.
    m_가상사진 = new QLabel(this);
    m_가상사진->setObjectName(QStringLiteral("가상사진"));
    m_가상사진->hide();
    m_처리중 = new QLabel(QStringLiteral("변환중"), this);
    m_처리중->setObjectName(QStringLiteral("처리중"));
    m_처리중->setAlignment(Qt::AlignCenter);
    m_처리중->setFixedSize(96, 32);
    m_처리중->setStyleSheet(QStringLiteral(
        "QLabel { background: #fff4d0; color: #6a3a10; border: 2px solid #c08030; font-weight: bold; }"));
    m_처리중->hide();

    buildTabs();
    buildFaceControls();
    QFrame* files = buildFileLists();

    auto* right = new QVBoxLayout;
    right->setSpacing(8);
    right->addWidget(m_그래픽_장수컨트롤);
    right->addWidget(files, 1);
    right->addSpacing(44);  // the shared save and close buttons sit below, at the panel's bottom right

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    layout->addWidget(m_이미지변경_탭);
    layout->addLayout(right, 1);

    m_이미지변경_탭->setCurrentIndex(SmallFaceTab);
    connect(m_이미지변경_탭, &QTabWidget::currentChanged, this, &GraphicsPanel::onTabChanged);
}

void GraphicsPanel::buildTabs() {
    m_이미지변경_탭 = new TabWidget(this);
    m_이미지변경_탭->setObjectName(QStringLiteral("이미지변경_탭"));
    m_이미지변경_탭->setFixedWidth(380);

    // Tab 0: the item picture and the item editor.
    auto* itemPage = new QWidget;
    m_그래픽_아이템컨트롤 = new ItemEditor(itemPage);
    m_이미지_사진[ItemTab] = m_그래픽_아이템컨트롤->picture();

    // One page per face size: the picture, its size and the conversion button.
    const auto facePage = [this](int t, const QString& what, QSize size, int k, const QString& tip) {
        auto* page = new QWidget;
        m_이미지_사진[t] = t == SmallFaceTab ? pictureLabel(indexedName(u"이미지_사진", t), kSmallFaceFrame,
                                                            PictureDisplay::Mode::Stretch, page)
                                             : pictureLabel(indexedName(u"이미지_사진", t), kPictureFrame,
                                                            PictureDisplay::Mode::Fit, page);
        auto* button = new QPushButton(QStringLiteral("미리보기"), page);
        button->setObjectName(indexedName(u"BMP가져오기", k));
        button->setToolTip(tip);
        button->setFixedWidth(120);
        m_BMP가져오기[k] = button;
        auto* box = new QVBoxLayout(page);
        box->setContentsMargins(16, 16, 16, 12);
        box->setSpacing(8);
        box->addWidget(m_이미지_사진[t], 0, Qt::AlignHCenter);
        box->addWidget(caption(QStringLiteral("%1  %2 × %3").arg(what).arg(size.width()).arg(size.height()),
                               page, CaptionStyle::Tinted),
                       0, Qt::AlignHCenter);
        box->addSpacing(6);
        box->addWidget(button, 0, Qt::AlignHCenter);
        box->addStretch(1);
        box->addWidget(hint(
            QStringLiteral("얼굴번호나 장수를 고르고, 오른쪽 목록이나 찾아보기에서 이미지 파일을 고르거나 "
                           "그림 위에 끌어다 놓은 뒤 미리보기를 누르세요. 저장하면 미리보기의 그림이 게임에 "
                           "들어갑니다."),
            page));
        return page;
    };

    auto* itemPreview = new QPushButton(QStringLiteral("미리보기"), itemPage);
    itemPreview->setObjectName(indexedName(u"BMP가져오기", 3));
    itemPreview->setToolTip(QStringLiteral("반드시 이미지 사이즈(120X120)가 같아야합니다."));
    itemPreview->setFixedWidth(kItemFrame.width());
    m_BMP가져오기[3] = itemPreview;
    auto* itemBox = new QVBoxLayout(itemPage);
    itemBox->setContentsMargins(12, 16, 12, 12);
    itemBox->setSpacing(8);
    itemBox->addWidget(m_그래픽_아이템컨트롤);
    itemBox->addWidget(caption(QStringLiteral("아이템 그림  120 × 120"), itemPage, CaptionStyle::Tinted));
    itemBox->addWidget(itemPreview, 0, Qt::AlignLeft);
    itemBox->addStretch(1);
    itemBox->addWidget(
        hint(QStringLiteral("아이템을 고르고 이름, 종류, 능력, 특기를 고친 뒤 저장하세요. 그림을 바꿀 때는 "
                            "오른쪽 목록에서 파일을 고르거나 그림 위에 끌어다 놓고 미리보기를 누르세요."),
             itemPage));

    m_이미지변경_탭->addTab(itemPage, QStringLiteral("아이템"));
    m_이미지변경_탭->addTab(facePage(BigFaceTab, QStringLiteral("큰얼굴"), QSize(160, 180), 2,
                                     QStringLiteral("큰얼굴의 이미지를 가져옵니다.")),
                            QStringLiteral("큰얼굴"));
    m_이미지변경_탭->addTab(facePage(SmallFaceTab, QStringLiteral("작은얼굴"), QSize(64, 80), 1,
                                     QStringLiteral("작은얼굴의 이미지를 가져옵니다.")),
                            QStringLiteral("작은얼굴"));

    for (int k = 1; k <= 3; ++k) {
        QPushButton* button = m_BMP가져오기[k];
        connect(button, &QPushButton::pressed, this, [this] {
            if (m_그래픽_파일->selectedFileName().isEmpty()) return;
            const QRect picture = m_이미지_사진[tab()]->geometry();
            m_처리중->move(m_이미지_사진[tab()]->parentWidget()->mapTo(this, picture.center()) -
                           QPoint(m_처리중->width() / 2, m_처리중->height() / 2));
            m_처리중->raise();
            m_처리중->show();
        });
        connect(button, &QPushButton::released, m_처리중, &QWidget::hide);
        connect(button, &QPushButton::clicked, this, [this, k] { onPreview(k); });
    }

    // An image file dropped on a picture is imported as if it had been chosen in the lists.
    for (PictureDisplay* picture : m_이미지_사진)
        acceptImageDrops(picture, [this](const QString& path) { takeImageFile(path); });

    // The item editor's list and boxes.
    connect(m_그래픽_아이템컨트롤, &ItemEditor::rowChosen, this, &GraphicsPanel::selectItem);
    connect(m_그래픽_아이템컨트롤, &ItemEditor::edited, this,
            [this](Action action) { m_editor.apply(action); });
}

void GraphicsPanel::buildFaceControls() {
    m_그래픽_장수컨트롤 = new QFrame(this);
    m_그래픽_장수컨트롤->setObjectName(QStringLiteral("그래픽_장수컨트롤"));
    m_그래픽_장수컨트롤->setFrameShape(QFrame::StyledPanel);

    m_그래픽_얼굴번호 = new QLineEdit(m_그래픽_장수컨트롤);
    m_그래픽_얼굴번호->setObjectName(QStringLiteral("그래픽_얼굴번호"));
    m_그래픽_얼굴번호->setToolTip(QStringLiteral("바꿀 얼굴번호를 직접 입력하세요"));
    m_그래픽_얼굴번호->setFixedWidth(64);
    m_그래픽_장수번호 = new QLineEdit(m_그래픽_장수컨트롤);
    m_그래픽_장수번호->setObjectName(QStringLiteral("그래픽_장수번호"));
    m_그래픽_장수번호->setReadOnly(true);
    m_그래픽_장수번호->setFixedWidth(64);
    m_그래픽_장수리스트_콤보 = new FindBox(QStringLiteral("그래픽_장수리스트_콤보"), m_그래픽_장수컨트롤);
    m_그래픽_장수리스트_콤보->setToolTip(QStringLiteral("장수명으로 바꿀 얼굴번호를 선택하세요"));

    // The step buttons in the order a player reads them: to the start, back, forward, to the end.
    auto* steps = new QHBoxLayout;
    steps->setSpacing(3);
    for (int k : kFaceStepRowOrder) {
        auto* button = new QPushButton(kFaceStepCaptions[k - 1], m_그래픽_장수컨트롤);
        button->setObjectName(indexedName(u"그래픽_얼굴이동", k));
        button->setToolTip(QStringLiteral("바꿀 얼굴번호를 클릭하여 선택하세요"));
        button->setFixedWidth(36);
        connect(button, &QPushButton::clicked, this, [this, k] { stepFace(k); });
        m_그래픽_얼굴이동[k] = button;
        steps->addWidget(button);
    }
    steps->addStretch(1);

    auto* grid = new QGridLayout(m_그래픽_장수컨트롤);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    auto* numbers = new QHBoxLayout;
    numbers->setSpacing(8);
    numbers->addWidget(caption(QStringLiteral("얼굴번호"), m_그래픽_장수컨트롤, CaptionStyle::Tinted));
    numbers->addWidget(m_그래픽_얼굴번호);
    numbers->addSpacing(12);
    numbers->addWidget(caption(QStringLiteral("장수번호"), m_그래픽_장수컨트롤, CaptionStyle::Tinted));
    numbers->addWidget(m_그래픽_장수번호);
    numbers->addStretch(1);
    grid->addLayout(numbers, 0, 0, 1, 2);
    grid->addLayout(steps, 1, 0, 1, 2);
    grid->addWidget(caption(QStringLiteral("장수"), m_그래픽_장수컨트롤, CaptionStyle::Tinted), 2, 0);
    grid->addWidget(m_그래픽_장수리스트_콤보, 2, 1);
    grid->setColumnStretch(1, 1);

    connect(m_그래픽_얼굴번호, &QLineEdit::returnPressed, this, &GraphicsPanel::onFaceNumberEnter);
    connect(m_그래픽_장수리스트_콤보, &FindBox::rowChosen, this, &GraphicsPanel::selectOfficer);
    connect(m_그래픽_장수리스트_콤보, &FindBox::notFound, this, &GraphicsPanel::officerNotFound);
}

QFrame* GraphicsPanel::buildFileLists() {
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("imageFiles"));
    frame->setFrameShape(QFrame::StyledPanel);
    m_그래픽_드라이브 = new DriveCombo(frame);
    m_그래픽_드라이브->setObjectName(QStringLiteral("그래픽_드라이브"));
    m_그래픽_폴더 = new DirectoryList(frame);
    m_그래픽_폴더->setObjectName(QStringLiteral("그래픽_폴더"));
    m_그래픽_파일 = new FileList(frame);
    m_그래픽_파일->setObjectName(QStringLiteral("그래픽_파일"));
    m_그래픽_파일->setPattern(imageFilePattern());
    m_찾아보기_버튼 = new QPushButton(QStringLiteral("찾아보기…"), frame);
    m_찾아보기_버튼->setObjectName(QStringLiteral("찾아보기_버튼"));
    m_찾아보기_버튼->setToolTip(QStringLiteral("다른 폴더의 이미지 파일을 파일 대화 상자에서 고릅니다."));
    connect(m_찾아보기_버튼, &QPushButton::clicked, this, &GraphicsPanel::browseForImage);
    // A long mount point or folder name must not widen the panel: the lists share its width evenly.
    m_그래픽_드라이브->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_그래픽_드라이브->setMinimumContentsLength(12);
    for (QWidget* list : {static_cast<QWidget*>(m_그래픽_폴더), static_cast<QWidget*>(m_그래픽_파일)})
        list->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);

    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    grid->addWidget(caption(QStringLiteral("이미지 파일 (BMP, GIF, JPEG, PNG)"), frame, CaptionStyle::Tinted),
                    0, 0);
    grid->addWidget(m_찾아보기_버튼, 0, 1, Qt::AlignRight);
    grid->addWidget(m_그래픽_드라이브, 1, 0, 1, 2);
    grid->addWidget(m_그래픽_폴더, 2, 0);
    grid->addWidget(m_그래픽_파일, 2, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(2, 1);

    connect(m_그래픽_드라이브, &DriveCombo::driveChanged, m_그래픽_폴더, &DirectoryList::setPath);
    connect(m_그래픽_폴더, &DirectoryList::pathChanged, this, [this](const QString& path) {
        m_그래픽_드라이브->setDriveOf(path);
        m_그래픽_파일->setPath(path);
        readAheadFiles();
    });
    // A file is chosen by a mouse press on it (also when it is the current row already) or by moving to it
    // with the keyboard; a press that also moves the current row loads the file once.
    m_그래픽_파일->viewport()->installEventFilter(this);
    connect(m_그래픽_파일, &QListWidget::currentItemChanged, this, [this] {
        if (!m_pressOnFiles) onFileChosen();
    });
    connect(m_그래픽_파일, &QListWidget::itemPressed, this, [this] {
        m_pressOnFiles = false;  // a message about the file may take the button's release
        onFileChosen();
    });
    // The lists start in the folder used last when the panel is first opened (open()).
    return frame;
}

int GraphicsPanel::tab() const {
    return m_이미지변경_탭->currentIndex();
}

bool GraphicsPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_그래픽_파일->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) m_pressOnFiles = true;
        if (event->type() == QEvent::MouseButtonRelease) m_pressOnFiles = false;
    }
    return QWidget::eventFilter(watched, event);
}

// --- Opening and closing
// ------------------------------------------------------------------------------------

void GraphicsPanel::open() {
    m_lastRenderError.clear();
    m_editor.open(m_host.gameFolder(), &m_host.pictures());
    m_fileRow = -1;
    m_그래픽_장수리스트_콤보->clear();
    서브_그래픽_아이템데이터_할당_루틴();
    서브_그래픽_장수데이터_할당_루틴();
    if (m_그래픽_장수리스트_콤보->count() > 0)
        selectOfficer(0);
    else
        showCurrentFace();
    m_그래픽_얼굴번호->setText(QString::number(m_editor.faceNumber()));
    if (m_그래픽_폴더->path().isEmpty()) {
        const QString start = rememberedImageFolder();
        m_그래픽_드라이브->setDriveOf(start);
        m_그래픽_폴더->setPath(start);
    } else {
        m_그래픽_파일->refresh();
    }
    readAheadFiles();
    if (tab() != SmallFaceTab) m_이미지변경_탭->setCurrentIndex(SmallFaceTab);
}

bool GraphicsPanel::leave() {
    if (!leaveShownEntry()) return false;
    m_editor.clear();
    return true;
}

void GraphicsPanel::closeClicked() {
    if (leave()) m_host.closePanels();
}

void GraphicsPanel::saveClicked() {
    // Text still in the input method's composition belongs to the name being saved.
    QGuiApplication::inputMethod()->commit();
    if (m_editor.fileWaiting()) {
        // The image on show was never converted: nothing is written. What else the entry holds stays.
        showInformation(this, QStringLiteral("먼저 미리보기버튼을 클릭하세요"));
        m_editor.dropFile();
        return;
    }
    saveEntry();
}

bool GraphicsPanel::leaveShownEntry() {
    QGuiApplication::inputMethod()->commit();
    return ::leaveEntry(
        this, m_editor.modified(), [this] { return saveEntry(); }, [this] { m_editor.clear(); });
}

bool GraphicsPanel::saveEntry() {
    const bool item = m_editor.tab() == ItemTab;
    QStringList written;
    QString error;
    recordio::WriteFailure failure = recordio::WriteFailure::None;
    if (!m_editor.save(item ? m_그래픽_아이템컨트롤->edits() : graphics::ItemEdits{}, &written, &error,
                       &failure)) {
        // Nothing was written. An item the game changed since it was read may be read again (the edits on
        // show are lost); otherwise the edits stay on show.
        if (failure != recordio::WriteFailure::Changed)
            showError(this, error);
        else if (askFileChanged(this, error) == ChangedAnswer::Reload)
            reloadItem();
        return false;
    }
    m_host.reportSaved(written);
    if (item) {
        // The list is filled again with the names as saved, which shows item 0.
        서브_그래픽_아이템데이터_할당_루틴();
        m_그래픽_아이템컨트롤->list()->setFocus();
    } else {
        m_그래픽_얼굴번호->setText(QString::number(m_editor.faceNumber()));
        if (m_editor.tab() == tab()) showCurrentFace();
    }
    return true;
}

// --- Tabs and pictures
// --------------------------------------------------------------------------------------

void GraphicsPanel::onTabChanged(int newTab) {
    // What was changed or converted on the tab left behind is that tab's entry: it is asked about, and
    // saved as that tab's picture. When the player stays (취소, or a save refused), the tab comes back.
    const bool fileWaiting = m_editor.fileWaiting();
    if (!leaveShownEntry()) {
        const QSignalBlocker blocker(m_이미지변경_탭);
        m_이미지변경_탭->setCurrentIndex(m_editor.tab());
        return;
    }
    if (fileWaiting) showInformation(this, QStringLiteral("미리보기가 안된 이미지는 저장되지 않습니다."));
    m_editor.clear();
    m_editor.setTab(newTab);
    if (newTab == ItemTab) {
        m_그래픽_장수컨트롤->hide();
        renderInto(ItemTab);
    } else {
        m_그래픽_장수컨트롤->show();
        showCurrentFace();
    }
}

void GraphicsPanel::showCurrentFace() {
    if (tab() == ItemTab) return;
    renderInto(tab());
}

void GraphicsPanel::renderInto(int t) {
    QString error;
    if (m_editor.render(t, &error)) {
        m_lastRenderError.clear();
    } else if (error != m_lastRenderError) {
        m_lastRenderError = error;
        showError(this, error);
    }
    showPicture(t);
}

void GraphicsPanel::showPicture(int t) {
    const QImage& picture = m_editor.picture(t);
    const QSize face(PictureTypes::SmallFaceGeometry.width, PictureTypes::SmallFaceGeometry.height);
    if (t != SmallFaceTab || picture.isNull() || picture.size() == face) {
        m_이미지_사진[t]->showImage(picture);
        return;
    }
    // A chosen file of another size is shown whole, in its own shape, in the room of the doubled face.
    const QSize room = m_이미지_사진[t]->contentsRect().size();
    QImage shown(room, QImage::Format_RGB32);
    shown.fill(kPictureBackground);
    const QImage scaled = picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&shown);
    painter.drawImage((room.width() - scaled.width()) / 2, (room.height() - scaled.height()) / 2, scaled);
    painter.end();
    m_이미지_사진[t]->showImage(shown);
}

// --- Faces and officers
// -------------------------------------------------------------------------------------

void GraphicsPanel::서브_그래픽_장수데이터_할당_루틴() {
    const QSignalBlocker blocker(m_그래픽_장수리스트_콤보);
    m_그래픽_장수리스트_콤보->clear();
    const QStringList rows = m_editor.fillOfficers(m_host.names());
    m_그래픽_장수리스트_콤보->addRows(rows, m_editor.officers());
}

void GraphicsPanel::selectOfficer(int row) {
    {
        const QSignalBlocker blocker(m_그래픽_장수리스트_콤보);
        m_그래픽_장수리스트_콤보->setCurrentIndex(row);
    }
    onOfficerChosen();
}

void GraphicsPanel::onOfficerChosen() {
    if (!leaveShownEntry()) {
        restoreOfficerRow();
        return;
    }
    m_editor.clear();
    const int row = m_그래픽_장수리스트_콤보->currentIndex();
    if (row >= 0) {
        m_editor.takeOfficerFace(m_host.names(), row);
        m_그래픽_장수번호->setText(QString::number(m_editor.officers().value(row)));
        m_그래픽_얼굴번호->setText(QString::number(m_editor.faceNumber()));
    }
    showCurrentFace();
}

void GraphicsPanel::restoreOfficerRow() {
    const QSignalBlocker blocker(m_그래픽_장수리스트_콤보);
    const int officer = m_그래픽_장수번호->text().toInt();
    m_그래픽_장수리스트_콤보->setCurrentIndex(officer >= 0 ? m_그래픽_장수리스트_콤보->findData(officer)
                                                           : -1);
    if (officer < 0) m_그래픽_장수리스트_콤보->setEditText(kNoOfficer);
}

void GraphicsPanel::officerNotFound() {
    // Nothing matched: the list shows the officer of the face in use again. No officer was chosen, so the
    // face on show and what it holds stay as they are.
    restoreOfficerRow();
}

void GraphicsPanel::matchOfficerToFace() {
    const int row = m_editor.officerRowOfFace(m_host.names());
    if (row >= 0) {
        selectOfficer(row);
        return;
    }
    {
        const QSignalBlocker blocker(m_그래픽_장수리스트_콤보);
        m_그래픽_장수리스트_콤보->setCurrentIndex(-1);
        m_그래픽_장수리스트_콤보->setEditText(kNoOfficer);
    }
    m_그래픽_장수번호->setText(QStringLiteral("-1"));
    // The face is shown even though no officer has it, so that a save stores this face's own picture.
    showCurrentFace();
}

void GraphicsPanel::stepFace(int k) {
    // A conversion waiting for the face in use is offered for saving before another face is shown.
    if (!leaveShownEntry()) return;
    m_editor.clear();
    m_editor.setFaceNumber(steppedFace(m_editor.faceNumber(), k));
    matchOfficerToFace();
    m_그래픽_얼굴번호->setText(QString::number(m_editor.faceNumber()));
}

void GraphicsPanel::onFaceNumberEnter() {
    double value = 0;
    if (!parseTypedNumber(m_그래픽_얼굴번호->text(), &value) || !leaveShownEntry()) {
        m_그래픽_얼굴번호->setText(QString::number(m_editor.faceNumber()));
        return;
    }
    m_editor.clear();
    m_editor.setFaceNumber(value > kHighestFace ? kHighestFace : value < 0 ? 0 : int(roundHalfEven(value)));
    m_그래픽_얼굴번호->setText(QString::number(m_editor.faceNumber()));
    matchOfficerToFace();
}

// --- Image files and conversion
// -----------------------------------------------------------------------------

void GraphicsPanel::onFileChosen() {
    const QListWidgetItem* item = m_그래픽_파일->currentItem();
    if (!item) return;
    takeImageFile(QDir(m_그래픽_파일->path()).filePath(item->text()));
}

void GraphicsPanel::browseForImage() {
    const QString path = askImageFile(this, m_그래픽_폴더->path());
    if (!path.isEmpty()) takeImageFile(path);
}

void GraphicsPanel::readAheadFiles() {
    // The current row first, then the rows after it and before it in turn: the next file chosen is most
    // likely a neighbour.
    const int count = m_그래픽_파일->count(), current = qMax(0, m_그래픽_파일->currentRow());
    QStringList paths;
    const QDir folder(m_그래픽_파일->path());
    for (int step = 0; paths.size() < ImageReadAhead::kKept && step < count; ++step) {
        for (const int row : {current + step, current - step}) {
            if (row >= 0 && row < count && (step > 0 || row == current) &&
                paths.size() < ImageReadAhead::kKept)
                paths << folder.filePath(m_그래픽_파일->item(row)->text());
            if (step == 0) break;
        }
    }
    m_imageFiles.readAhead(paths);
}

bool GraphicsPanel::takeImageFile(const QString& path) {
    QImage image;
    QString error;
    const bool loaded = m_imageFiles.load(path, &image, &error);
    readAheadFiles();
    if (!loaded) {
        // The picture on show, the preview file and the state stay as they were.
        showError(this, error);
        return false;
    }
    // Another image replaces a conversion that is not stored yet: the entry is left first, through the save
    // question. Afterwards the stored picture is shown again (after 아니오 the conversion is gone, after 예
    // it is what was stored), so that no later save stores what the player discarded.
    if (m_editor.holdsConversion()) {
        if (!leaveShownEntry()) {
            restoreFileRow();  // the lists show the file of the conversion again
            return false;
        }
        m_editor.clear();
        if (tab() == ItemTab)
            서브_그래픽_아이템데이터_로드_루틴(m_editor.currentItemNo());
        else
            showCurrentFace();
    }
    // The lists show where the file came from, with its row chosen, as if the player had picked it there:
    // 미리보기 converts it, and the next opening starts in its folder.
    const QFileInfo file(path);
    const QString folder = file.absolutePath();
    if (QDir(folder) != QDir(m_그래픽_폴더->path())) {
        m_그래픽_드라이브->setDriveOf(folder);
        m_그래픽_폴더->setPath(folder);
    }
    const QList<QListWidgetItem*> rows = m_그래픽_파일->findItems(file.fileName(), Qt::MatchExactly);
    if (!rows.isEmpty() && m_그래픽_파일->currentItem() != rows.first()) {
        const QSignalBlocker blocker(m_그래픽_파일);
        m_그래픽_파일->setCurrentItem(rows.first());
    }
    m_fileRow = m_그래픽_파일->currentRow();
    rememberImageFolder(folder);
    m_editor.chooseFile(tab(), image);
    showPicture(tab());
    return true;
}

void GraphicsPanel::restoreFileRow() {
    const QSignalBlocker blocker(m_그래픽_파일);
    m_그래픽_파일->setCurrentRow(m_fileRow);
}

void GraphicsPanel::onPreview(int k) {
    // A file taken by 찾아보기 under a name the lists do not show has no row, but waits all the same.
    if (m_그래픽_파일->selectedFileName().isEmpty() && !m_editor.fileWaiting()) return;
    // k = 1 small face, 2 big face, 3 item picture: element 3 - k.
    const int t = 3 - k;
    m_처리중->show();
    m_처리중->repaint();
    QImage work;
    QString error;
    const bool converted = m_editor.convert(t, &work, &error);
    m_처리중->hide();
    if (!converted) {
        showError(this, error);
        return;
    }
    m_가상사진->setPixmap(QPixmap::fromImage(work));
    showPicture(t);
}

// --- Items
// --------------------------------------------------------------------------------------------------

void GraphicsPanel::서브_그래픽_아이템데이터_할당_루틴() {
    fillItemList(0);
}

void GraphicsPanel::reloadItem() {
    const int row = m_editor.currentItemNo();
    m_editor.clear();
    fillItemList(row);
}

void GraphicsPanel::fillItemList(int row) {
    std::vector<ItemRecord> table;
    QString error;
    const bool read = m_editor.readItems(&table, &error);
    m_그래픽_아이템컨트롤->fillList(table);
    if (!read) {
        showError(this, error);
        return;
    }
    selectItem(row);
}

void GraphicsPanel::selectItem(int row) {
    m_그래픽_아이템컨트롤->selectRowQuietly(row);
    onItemChosen();
}

void GraphicsPanel::onItemChosen() {
    // A save answered here fills the list again, which leaves item 0 on show. 취소 or a refused save keeps
    // the item and its edits on show.
    FindBox* list = m_그래픽_아이템컨트롤->list();
    if (!leaveShownEntry()) {
        m_그래픽_아이템컨트롤->selectRowQuietly(m_editor.currentItemNo());
        return;
    }
    if (list->currentIndex() < 0) m_그래픽_아이템컨트롤->selectRowQuietly(m_editor.currentItemNo());
    const int row = list->currentIndex();
    if (row >= 0) 서브_그래픽_아이템데이터_로드_루틴(qint16(row));
    m_editor.clear();
}

void GraphicsPanel::서브_그래픽_아이템데이터_로드_루틴(qint16 Item_ListIndex) {
    QString error;
    if (!m_editor.loadItem(Item_ListIndex, &error)) {
        showError(this, error);
        return;
    }
    m_그래픽_아이템컨트롤->showRecord(m_editor.item());
    renderInto(ItemTab);
}

}  // namespace graphics
