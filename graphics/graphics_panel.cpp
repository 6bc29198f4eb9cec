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
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/editor_host.h"
#include "app/file_lists.h"
#include "app/message.h"
#include "app/names.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/name_tables.h"
#include "gamefiles/record_io.h"
#include "graphics/picture_import.h"
#include "gamefiles/picture_store.h"

namespace {

constexpr qint16 kLastFace = PictureLayout::FaceCount - 1;
constexpr qint16 kFacePalette = 80;  // palette-map index of every face
const QString kNoOfficer = QStringLiteral("지정장수없음");
const QString kPattern = QStringLiteral("*.bmp;*.gif;*.jpg");

// Room for the largest picture (a big face, 160 x 180) and a frame around it.
constexpr QSize kPictureFrame{200, 220};
constexpr QSize kItemFrame{140, 140};

// A number typed by the player, rounded to the nearest whole number with halves to the even neighbour.
// False for a text that is not a number.
bool typedNumber(const QString& text, double* value) {
    bool ok = false;
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(v)) return false;
    *value = v;
    return true;
}

int roundedNumber(double value) {
    return int(std::nearbyint(std::clamp(value, -1e9, 1e9)));
}

QLabel* pictureLabel(const QString& name, QSize size, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFixedSize(size);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("QLabel { background: #3b2f22; border: 1px solid #8a6a32; }"));
    return label;
}

QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: #5a4424;"));
    return label;
}

QLabel* hint(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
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
    m_shownTab = SmallFaceTab;
    connect(m_이미지변경_탭, &QTabWidget::currentChanged, this, &GraphicsPanel::onTabChanged);
}

void GraphicsPanel::buildTabs() {
    m_이미지변경_탭 = new QTabWidget(this);
    m_이미지변경_탭->setObjectName(QStringLiteral("이미지변경_탭"));
    m_이미지변경_탭->setFixedWidth(380);

    // Tab 0: the item picture and the item editor.
    auto* itemPage = new QWidget;
    m_그래픽_아이템컨트롤 = new QFrame(itemPage);
    m_그래픽_아이템컨트롤->setObjectName(QStringLiteral("그래픽_아이템컨트롤"));
    m_이미지_사진[ItemTab] =
        pictureLabel(indexedName(u"이미지_사진", ItemTab), kItemFrame, m_그래픽_아이템컨트롤);

    m_그래픽_아이템리스트_콤보 = new QComboBox(m_그래픽_아이템컨트롤);
    m_그래픽_아이템리스트_콤보->setObjectName(QStringLiteral("그래픽_아이템리스트_콤보"));
    m_그래픽_아이템리스트_콤보->setEditable(true);
    m_그래픽_아이템리스트_콤보->setInsertPolicy(QComboBox::NoInsert);
    m_그래픽_아이템리스트_콤보->setCompleter(nullptr);
    m_그래픽_아이템리스트_콤보->setMaxVisibleItems(20);
    m_그래픽_아이템리스트_콤보->setEditText(QStringLiteral("아이템리스트"));

    m_그래픽_아이템이름 = new QLineEdit(m_그래픽_아이템컨트롤);
    m_그래픽_아이템이름->setObjectName(QStringLiteral("그래픽_아이템이름"));
    m_그래픽_아이템이름->setToolTip(QStringLiteral("아이템의 이름을 바꿀수 있습니다."));
    m_그래픽_아이템종류_콤보 = new QComboBox(m_그래픽_아이템컨트롤);
    m_그래픽_아이템종류_콤보->setObjectName(QStringLiteral("그래픽_아이템종류_콤보"));
    m_그래픽_아이템파워 = new QLineEdit(m_그래픽_아이템컨트롤);
    m_그래픽_아이템파워->setObjectName(QStringLiteral("그래픽_아이템파워"));
    m_그래픽_아이템파워->setToolTip(QStringLiteral("1~100"));
    m_그래픽_아이템파워->setFixedWidth(64);
    m_그래픽_특기_콤보 = new QComboBox(m_그래픽_아이템컨트롤);
    m_그래픽_특기_콤보->setObjectName(QStringLiteral("그래픽_특기_콤보"));
    m_그래픽_특기_콤보->setMaxVisibleItems(27);

    auto* itemGrid = new QGridLayout(m_그래픽_아이템컨트롤);
    itemGrid->setContentsMargins(0, 0, 0, 0);
    itemGrid->setHorizontalSpacing(8);
    itemGrid->setVerticalSpacing(8);
    itemGrid->addWidget(caption(QStringLiteral("아이템"), m_그래픽_아이템컨트롤), 0, 0);
    itemGrid->addWidget(m_그래픽_아이템리스트_콤보, 0, 1, 1, 3);
    itemGrid->addWidget(m_이미지_사진[ItemTab], 1, 0, 4, 2, Qt::AlignTop | Qt::AlignLeft);
    const std::array<std::pair<const char16_t*, QWidget*>, 4> fields{{{u"이름", m_그래픽_아이템이름},
                                                                      {u"종류", m_그래픽_아이템종류_콤보},
                                                                      {u"능력", m_그래픽_아이템파워},
                                                                      {u"특기", m_그래픽_특기_콤보}}};
    for (int i = 0; i < int(fields.size()); ++i) {
        itemGrid->addWidget(caption(QString::fromUtf16(fields[i].first), m_그래픽_아이템컨트롤), 1 + i, 2);
        itemGrid->addWidget(fields[i].second, 1 + i, 3,
                            fields[i].second == m_그래픽_아이템파워 ? Qt::AlignLeft : Qt::Alignment());
    }
    itemGrid->setColumnStretch(3, 1);

    // One page per face size: the picture, its size and the conversion button.
    const auto facePage = [this](int t, const QString& what, QSize size, int k, const QString& tip) {
        auto* page = new QWidget;
        m_이미지_사진[t] = pictureLabel(indexedName(u"이미지_사진", t), kPictureFrame, page);
        auto* button = new QPushButton(QStringLiteral("미리보기"), page);
        button->setObjectName(indexedName(u"BMP가져오기", k));
        button->setToolTip(tip);
        button->setFixedWidth(120);
        m_BMP가져오기[k] = button;
        auto* box = new QVBoxLayout(page);
        box->setContentsMargins(16, 16, 16, 12);
        box->setSpacing(8);
        box->addWidget(m_이미지_사진[t], 0, Qt::AlignHCenter);
        box->addWidget(
            caption(QStringLiteral("%1  %2 × %3").arg(what).arg(size.width()).arg(size.height()), page), 0,
            Qt::AlignHCenter);
        box->addSpacing(6);
        box->addWidget(button, 0, Qt::AlignHCenter);
        box->addStretch(1);
        box->addWidget(
            hint(QStringLiteral("얼굴번호나 장수를 고르고, 오른쪽 목록에서 BMP·GIF·JPEG 파일을 고른 뒤 "
                                "미리보기를 누르세요. 저장하면 미리보기의 그림이 게임에 들어갑니다."),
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
    itemBox->addWidget(caption(QStringLiteral("아이템 그림  120 × 120"), itemPage));
    itemBox->addWidget(itemPreview, 0, Qt::AlignLeft);
    itemBox->addStretch(1);
    itemBox->addWidget(
        hint(QStringLiteral("아이템을 고르고 이름, 종류, 능력, 특기를 고친 뒤 저장하세요. 그림을 바꿀 때는 "
                            "오른쪽 목록에서 파일을 고르고 미리보기를 누르세요."),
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

    // The item editor's lists and boxes.
    connect(m_그래픽_아이템리스트_콤보, &QComboBox::activated, this, &GraphicsPanel::selectItem);
    m_그래픽_아이템리스트_콤보->installEventFilter(this);
    m_그래픽_아이템리스트_콤보->lineEdit()->installEventFilter(this);
    connect(m_그래픽_아이템이름, &QLineEdit::textChanged, this, [this] { GraphicEditState = Changed; });
    connect(m_그래픽_아이템종류_콤보, &QComboBox::activated, this, [this] { GraphicEditState = Changed; });
    connect(m_그래픽_특기_콤보, &QComboBox::activated, this, [this] { GraphicEditState = Changed; });
    connect(m_그래픽_아이템파워, &QLineEdit::textChanged, this, &GraphicsPanel::onPowerChanged);
    m_그래픽_아이템파워->installEventFilter(this);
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
    m_그래픽_장수리스트_콤보 = new QComboBox(m_그래픽_장수컨트롤);
    m_그래픽_장수리스트_콤보->setObjectName(QStringLiteral("그래픽_장수리스트_콤보"));
    m_그래픽_장수리스트_콤보->setToolTip(QStringLiteral("장수명으로 바꿀 얼굴번호를 선택하세요"));
    m_그래픽_장수리스트_콤보->setEditable(true);
    m_그래픽_장수리스트_콤보->setInsertPolicy(QComboBox::NoInsert);
    m_그래픽_장수리스트_콤보->setCompleter(nullptr);
    m_그래픽_장수리스트_콤보->setMaxVisibleItems(20);

    // The step buttons in the order a player reads them: to the start, back, forward, to the end.
    const std::array<const char16_t*, 9> captions{u"",  u"<",  u"<<",  u"<<<", u"|<",
                                                  u">", u">>", u">>>", u">|"};
    auto* steps = new QHBoxLayout;
    steps->setSpacing(3);
    for (int k : {4, 3, 2, 1, 5, 6, 7, 8}) {
        auto* button = new QPushButton(QString::fromUtf16(captions[k]), m_그래픽_장수컨트롤);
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
    numbers->addWidget(caption(QStringLiteral("얼굴번호"), m_그래픽_장수컨트롤));
    numbers->addWidget(m_그래픽_얼굴번호);
    numbers->addSpacing(12);
    numbers->addWidget(caption(QStringLiteral("장수번호"), m_그래픽_장수컨트롤));
    numbers->addWidget(m_그래픽_장수번호);
    numbers->addStretch(1);
    grid->addLayout(numbers, 0, 0, 1, 2);
    grid->addLayout(steps, 1, 0, 1, 2);
    grid->addWidget(caption(QStringLiteral("장수"), m_그래픽_장수컨트롤), 2, 0);
    grid->addWidget(m_그래픽_장수리스트_콤보, 2, 1);
    grid->setColumnStretch(1, 1);

    connect(m_그래픽_얼굴번호, &QLineEdit::returnPressed, this, &GraphicsPanel::onFaceNumberEnter);
    connect(m_그래픽_장수리스트_콤보, &QComboBox::activated, this, &GraphicsPanel::selectOfficer);
    m_그래픽_장수리스트_콤보->installEventFilter(this);
    m_그래픽_장수리스트_콤보->lineEdit()->installEventFilter(this);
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
    m_그래픽_파일->setPattern(kPattern);
    // A long mount point or folder name must not widen the panel: the lists share its width evenly.
    m_그래픽_드라이브->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_그래픽_드라이브->setMinimumContentsLength(12);
    for (QWidget* list : {static_cast<QWidget*>(m_그래픽_폴더), static_cast<QWidget*>(m_그래픽_파일)})
        list->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);

    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    grid->addWidget(caption(QStringLiteral("이미지 파일 (BMP, GIF, JPEG)"), frame), 0, 0, 1, 2);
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

    QString start = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (start.isEmpty() || !QFileInfo(start).isDir()) start = QDir::homePath();
    m_그래픽_드라이브->setDriveOf(start);
    m_그래픽_폴더->setPath(start);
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
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const auto on = [watched](QComboBox* combo) {
            return watched == combo || watched == combo->lineEdit();
        };
        if (enter && on(m_그래픽_장수리스트_콤보)) {
            findOfficer();
            return true;
        }
        if (enter && on(m_그래픽_아이템리스트_콤보)) {
            findItem();
            return true;
        }
        if (watched == m_그래픽_아이템파워) GraphicEditState = Changed;
    }
    return QWidget::eventFilter(watched, event);
}

// --- Opening and closing
// ------------------------------------------------------------------------------------

void GraphicsPanel::open() {
    m_lastRenderError.clear();
    CurrentItemNo = 0;
    CurrentItemPicture = 0;
    m_그래픽_장수리스트_콤보->clear();
    서브_그래픽_아이템데이터_할당_루틴();
    서브_그래픽_장수데이터_할당_루틴();
    if (m_그래픽_장수리스트_콤보->count() > 0)
        selectOfficer(0);
    else
        showCurrentFace();
    m_그래픽_얼굴번호->setText(QString::number(GEdit_Ch_FaceNo));
    m_그래픽_파일->refresh();
    if (tab() != SmallFaceTab) m_이미지변경_탭->setCurrentIndex(SmallFaceTab);
}

void GraphicsPanel::closeClicked() {
    QGuiApplication::inputMethod()->commit();
    if (!askToSave(tab())) return;
    GraphicEditState = Clean;
    m_host.closePanels();
}

void GraphicsPanel::saveClicked() {
    // Text still in the input method's composition belongs to the name being saved.
    QGuiApplication::inputMethod()->commit();
    if (GraphicEditState == FileChosen) {
        showInformation(this, QStringLiteral("먼저 미리보기버튼을 클릭하세요"));
        GraphicEditState = Clean;
        return;
    }
    if (saveTab(tab())) GraphicEditState = Clean;
}

bool GraphicsPanel::askToSave(int tab) {
    if (GraphicEditState == Changed && askSaveChanges(this)) return saveTab(tab);
    return true;
}

bool GraphicsPanel::saveTab(int t) {
    if (t == ItemTab) return saveItem();
    // The face in use, never the text of the face-number box: a number typed there counts only once it is
    // confirmed with Enter. The preview file holds this face of this tab's type, or its conversion.
    QString error;
    if (!m_host.pictures().TolBmpDataSave(qint16(3 - t), GEdit_Ch_FaceNo, &error)) {
        showError(this, error);
        return false;
    }
    GraphicEditState = Clean;
    m_그래픽_얼굴번호->setText(QString::number(GEdit_Ch_FaceNo));
    if (t == tab()) showCurrentFace();
    return true;
}

// --- Tabs and pictures
// --------------------------------------------------------------------------------------

void GraphicsPanel::onTabChanged(int newTab) {
    const int before = m_shownTab;
    m_shownTab = newTab;
    if (GraphicEditState == FileChosen) {
        showInformation(this, QStringLiteral("미리보기가 안된 이미지는 저장되지 않습니다."));
    } else if (!askToSave(before)) {
        // What was converted on the tab left behind is stored as that tab's picture; when that save was
        // refused, the player stays there to mend it.
        const QSignalBlocker blocker(m_이미지변경_탭);
        m_이미지변경_탭->setCurrentIndex(before);
        m_shownTab = before;
        return;
    }
    if (newTab == ItemTab) {
        m_그래픽_장수컨트롤->hide();
        renderInto(ItemTab, PictureTypes::ItemPicture, 0, CurrentItemPicture);
    } else {
        m_그래픽_장수컨트롤->show();
        showCurrentFace();
    }
    GraphicEditState = Clean;
}

void GraphicsPanel::showCurrentFace() {
    if (tab() == ItemTab) return;
    renderInto(tab(), qint16(3 - tab()), GEdit_Ch_FaceNo, kFacePalette);
}

void GraphicsPanel::renderInto(int t, int PicType, qint16 PicDataNo, qint16 PalletNo) {
    QString error;
    if (m_host.pictures().TolBmpHeader(qint16(PicType), PicDataNo, PalletNo, &error)) {
        m_lastRenderError.clear();
    } else if (error != m_lastRenderError) {
        m_lastRenderError = error;
        showError(this, error);
    }
    showPreviewFile(t);
}

void GraphicsPanel::showPreviewFile(int t) {
    const QImage image(m_host.pictures().previewPath());
    m_picture[t] = image;
    showImage(t, image);
}

void GraphicsPanel::showImage(int t, const QImage& image) {
    QLabel* label = m_이미지_사진[t];
    const QSize room = label->size() - QSize(4, 4);
    if (image.isNull()) {
        label->clear();
    } else if (image.width() <= room.width() && image.height() <= room.height()) {
        label->setPixmap(QPixmap::fromImage(image));
    } else {
        // An image file larger than the frame is shown whole, made smaller.
        label->setPixmap(
            QPixmap::fromImage(image.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
}

// --- Faces and officers
// -------------------------------------------------------------------------------------

void GraphicsPanel::서브_그래픽_장수데이터_할당_루틴() {
    const QSignalBlocker blocker(m_그래픽_장수리스트_콤보);
    m_그래픽_장수리스트_콤보->clear();
    const NameTables& names = m_host.names();
    for (int n = 0; n < kOfficerCount; ++n) {
        const QString name = names.officerName(n, 0);
        if (!name.isEmpty()) m_그래픽_장수리스트_콤보->addItem(name, n);
    }
}

void GraphicsPanel::selectOfficer(int row) {
    {
        const QSignalBlocker blocker(m_그래픽_장수리스트_콤보);
        m_그래픽_장수리스트_콤보->setCurrentIndex(row);
    }
    onOfficerChosen();
}

void GraphicsPanel::onOfficerChosen() {
    if (!askToSave(tab())) {
        restoreOfficerRow();
        return;
    }
    GraphicEditState = Clean;
    const int row = m_그래픽_장수리스트_콤보->currentIndex();
    if (row >= 0) {
        const int officer = m_그래픽_장수리스트_콤보->itemData(row).toInt();
        // A face number outside the store (a damaged record) is shown as the nearest face there is.
        GEdit_Ch_FaceNo = qBound<qint16>(0, m_host.names().officerFace(officer, 0), kLastFace);
        m_그래픽_장수번호->setText(QString::number(officer));
        m_그래픽_얼굴번호->setText(QString::number(GEdit_Ch_FaceNo));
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

void GraphicsPanel::findOfficer() {
    QComboBox* combo = m_그래픽_장수리스트_콤보;
    const QString text = combo->currentText();
    for (int row = 0; row < combo->count(); ++row) {
        if (combo->itemText(row).contains(text, Qt::CaseInsensitive)) {
            selectOfficer(row);
            return;
        }
    }
    // Nothing matched: the officer shown before comes back.
    const int row = combo->findData(m_그래픽_장수번호->text().toInt());
    if (m_그래픽_장수번호->text().toInt() >= 0 && row >= 0) {
        selectOfficer(row);
    } else {
        combo->setEditText(kNoOfficer);
    }
}

void GraphicsPanel::matchOfficerToFace() {
    const NameTables& names = m_host.names();
    for (int row = 0; row < m_그래픽_장수리스트_콤보->count(); ++row) {
        if (names.officerFace(m_그래픽_장수리스트_콤보->itemData(row).toInt(), 0) == GEdit_Ch_FaceNo) {
            selectOfficer(row);
            return;
        }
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
    if (!askToSave(tab())) return;
    GraphicEditState = Clean;
    int face = GEdit_Ch_FaceNo;
    switch (k) {
        case 1:
            face -= 1;
            break;
        case 2:
            face -= 10;
            break;
        case 3:
            face -= 100;
            break;
        case 4:
            face = 0;
            break;
        case 5:
            face += 1;
            break;
        case 6:
            face += 10;
            break;
        case 7:
            face += 100;
            break;
        case 8:
            face = kLastFace;
            break;
        default:
            return;
    }
    GEdit_Ch_FaceNo = qint16(qBound(0, face, int(kLastFace)));
    matchOfficerToFace();
    m_그래픽_얼굴번호->setText(QString::number(GEdit_Ch_FaceNo));
}

void GraphicsPanel::onFaceNumberEnter() {
    double value = 0;
    if (!typedNumber(m_그래픽_얼굴번호->text(), &value)) {
        m_그래픽_얼굴번호->setText(QString::number(GEdit_Ch_FaceNo));
        return;
    }
    if (!askToSave(tab())) {
        m_그래픽_얼굴번호->setText(QString::number(GEdit_Ch_FaceNo));
        return;
    }
    GraphicEditState = Clean;
    const int face = value > kLastFace ? kLastFace : value < 0 ? 0 : roundedNumber(value);
    m_그래픽_얼굴번호->setText(QString::number(face));
    GEdit_Ch_FaceNo = qint16(face);
    matchOfficerToFace();
}

// --- Image files and conversion
// -----------------------------------------------------------------------------

void GraphicsPanel::onFileChosen() {
    const QListWidgetItem* item = m_그래픽_파일->currentItem();
    if (!item) return;
    const QString path = QDir(m_그래픽_파일->path()).filePath(item->text());
    QImage image;
    QString error;
    if (!pictureimport::loadImage(path, &image, &error)) {
        // The picture on show, the preview file and the state stay as they were.
        showError(this, error);
        return;
    }
    m_picture[tab()] = image;
    showImage(tab(), image);
    GraphicEditState = FileChosen;
}

void GraphicsPanel::onPreview(int k) {
    if (m_그래픽_파일->selectedFileName().isEmpty()) return;
    // k = 1 small face, 2 big face, 3 item picture: element 3 - k, and for the faces PicType k.
    const int t = 3 - k;
    const int picType = k == 3 ? PictureTypes::ItemPicture : k;
    m_처리중->show();
    m_처리중->repaint();
    const QImage work = pictureimport::workImage(m_picture[t], picType);
    m_가상사진->setPixmap(QPixmap::fromImage(work));
    QString error;
    const bool converted = m_host.pictures().TolRgbDataLoad(qint16(picType), work, &error);
    m_처리중->hide();
    if (!converted) {
        showError(this, error);
        return;
    }
    showPreviewFile(t);
    GraphicEditState = Changed;
}

// --- Items
// --------------------------------------------------------------------------------------------------

void GraphicsPanel::서브_그래픽_아이템데이터_할당_루틴() {
    std::vector<ItemRecord> table;
    QString error;
    const bool read = readItemTable(m_host.gameFolder(), &table, &error);
    {
        const QSignalBlocker blocker(m_그래픽_아이템리스트_콤보);
        m_그래픽_아이템리스트_콤보->clear();
        for (const ItemRecord& item : table) m_그래픽_아이템리스트_콤보->addItem(item.name());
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
    if (!read) {
        showError(this, error);
        return;
    }
    selectItem(0);
}

void GraphicsPanel::selectItem(int row) {
    {
        const QSignalBlocker blocker(m_그래픽_아이템리스트_콤보);
        m_그래픽_아이템리스트_콤보->setCurrentIndex(row);
    }
    onItemChosen();
}

void GraphicsPanel::onItemChosen() {
    // A save answered here refills the list, which leaves item 0 on show. A refused save keeps the item
    // and its edits on show.
    if (!askToSave(ItemTab)) {
        const QSignalBlocker blocker(m_그래픽_아이템리스트_콤보);
        m_그래픽_아이템리스트_콤보->setCurrentIndex(CurrentItemNo);
        return;
    }
    if (m_그래픽_아이템리스트_콤보->currentIndex() < 0) {
        const QSignalBlocker blocker(m_그래픽_아이템리스트_콤보);
        m_그래픽_아이템리스트_콤보->setCurrentIndex(CurrentItemNo);
    }
    const int row = m_그래픽_아이템리스트_콤보->currentIndex();
    if (row >= 0) 서브_그래픽_아이템데이터_로드_루틴(qint16(row));
    GraphicEditState = Clean;
}

void GraphicsPanel::findItem() {
    QComboBox* combo = m_그래픽_아이템리스트_콤보;
    const QString text = combo->currentText();
    for (int row = 0; row < combo->count(); ++row) {
        if (combo->itemText(row).contains(text, Qt::CaseInsensitive)) {
            selectItem(row);
            return;
        }
    }
}

void GraphicsPanel::서브_그래픽_아이템데이터_로드_루틴(qint16 Item_ListIndex) {
    ItemRecord record;
    QString error;
    if (!readItemRecord(m_host.gameFolder(), Item_ListIndex, &record, &error)) {
        showError(this, error);
        return;
    }
    m_workingItem = record;
    // The item is known by its place in the table, which is where it is written back.
    CurrentItemNo = Item_ListIndex;
    CurrentItemPicture = record.picture();
    m_그래픽_아이템이름->setText(record.name());
    if (record.hasKindName()) {
        m_그래픽_아이템종류_콤보->setCurrentIndex(record.kind());
    } else {
        // A kind without a name is shown by its number and kept unless the player chooses another.
        m_그래픽_아이템종류_콤보->setCurrentIndex(-1);
        m_그래픽_아이템종류_콤보->setPlaceholderText(itemKindText(record.kind()));
    }
    m_그래픽_특기_콤보->setCurrentIndex(specialtyRow(record.specialty()));
    m_그래픽_아이템파워->setText(QString::number(record.power()));
    renderInto(ItemTab, PictureTypes::ItemPicture, 0, CurrentItemPicture);
}

void GraphicsPanel::onPowerChanged() {
    double value = 0;
    if (!typedNumber(m_그래픽_아이템파워->text(), &value)) {
        m_그래픽_아이템파워->setText(QStringLiteral("0"));
    } else if (value > ItemLayout::MaxPower) {
        m_그래픽_아이템파워->setText(QString::number(ItemLayout::MaxPower));
    } else if (value < 0) {
        // The field is an unsigned byte: a negative power is never kept.
        m_그래픽_아이템파워->setText(QStringLiteral("0"));
    }
}

bool GraphicsPanel::saveItem() {
    ItemRecord record = m_workingItem;
    QString error;
    if (!record.setName(m_그래픽_아이템이름->text(), &error)) {
        showError(this, error);
        return false;
    }
    double power = 0;
    if (!typedNumber(m_그래픽_아이템파워->text(), &power) || !record.setPower(roundedNumber(power))) {
        showError(this, QStringLiteral("능력은 0부터 %1까지의 숫자로 입력하세요.").arg(ItemLayout::MaxPower));
        return false;
    }
    // A kind the list has no name for stays as it was read unless the player chose one.
    if (m_그래픽_아이템종류_콤보->currentIndex() >= 0)
        record.setKind(m_그래픽_아이템종류_콤보->currentIndex());
    if (m_그래픽_특기_콤보->currentIndex() >= 0) record.setSpecialtyRow(m_그래픽_특기_콤보->currentIndex());

    // Both files are checked before either is written: the record's file here, the picture's by the store.
    const QString scenario = gamefolder::filePath(m_host.gameFolder(), gamefolder::kScenario);
    const qint64 end = ItemLayout::Base + ItemLayout::Size * (record.position + 1);
    if (recordio::fileSize(scenario) < end) {
        showError(this, recordio::fileSize(scenario) < 0 ? recordio::missingFileMessage(scenario)
                                                         : recordio::shortFileMessage(scenario));
        return false;
    }
    if (!QFileInfo(scenario).isWritable()) {
        showError(this, recordio::writeFailedMessage(scenario));
        return false;
    }
    if (!m_host.pictures().TolBmpDataSave(PictureTypes::ItemPicture, CurrentItemPicture, &error) ||
        !writeItemRecord(m_host.gameFolder(), record, &error)) {
        showError(this, error);
        return false;
    }
    GraphicEditState = Clean;
    서브_그래픽_아이템데이터_할당_루틴();
    m_그래픽_아이템리스트_콤보->setFocus();
    return true;
}
