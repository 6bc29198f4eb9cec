#include "app/main_window.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTextEdit>
#include <QTime>
#include <QTimer>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <utility>

#include "app/backup_dialog.h"
#include "app/history_window.h"
#include "app/screen_fit.h"
#include "app/slot_list_panel.h"
#include "city/city_map.h"
#include "city/city_panel.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/picture_store.h"
#include "gamefiles/settings_file.h"
#include "graphics/graphics_panel.h"
#include "newofficer/newofficer_dialog.h"
#include "officer/officer_panel.h"
#include "relations/relations_panel.h"
#include "widgets/banded_paint.h"
#include "widgets/dialogs.h"
#include "widgets/escape_keys.h"
#include "widgets/image_buttons.h"
#include "widgets/leave.h"
#include "widgets/message.h"
#include "widgets/screen_area.h"
#include "widgets/table_window.h"

using namespace city;
using namespace gamefiles;
using namespace graphics;
using namespace newofficer;
using namespace officer;
using namespace relations;
using namespace widgets;

namespace app {

namespace {
const QString kOpenedCaption = QStringLiteral("열린 세이브파일");
const QString kNoSaveOpenCaption = QStringLiteral("열린 세이브 없음");

// A panel's container, which paints its background picture (the Window brush of its palette) rect by rect
// of what needs repainting, in bands (widgets/banded_paint.h). Qt's own background fill draws the picture
// over the bounding rectangle of the region with the region as clip: an officer switch repaints some
// twenty scattered boxes, and that fill covered the whole panel each time.
class PanelFrame : public QFrame {
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        const QBrush brush = palette().brush(backgroundRole());
        for (const QRect& rect : event->region())
            paintInBands(painter, rect, [&](QPainter& p) {
                if (brush.style() == Qt::TexturePattern)
                    p.drawTiledPixmap(rect, brush.texture(), rect.topLeft());
                else
                    p.fillRect(rect, brush);
            });
        painter.end();
        QFrame::paintEvent(event);
    }
    void changeEvent(QEvent* event) override {
        // Opaque, as Qt's fill makes a widget, while its picture has no transparent pixels: the window
        // behind it is then not painted first.
        if (event->type() == QEvent::PaletteChange) {
            const QBrush brush = palette().brush(backgroundRole());
            setAttribute(Qt::WA_OpaquePaintEvent, brush.isOpaque());
        }
        QFrame::changeEvent(event);
    }
};

// The window is designed in twips; 7.5 twips make one pixel, twice the size of the 96-dpi original, so the
// panels have room for Korean text at today's screen sizes.
constexpr double kTwipsPerPixel = 7.5;

// Work-area geometry in twips.
constexpr int kPanelLeft = 990, kPanelTop = 150, kPanelWidth = 5625, kPanelHeight = 3870;
constexpr int kMapLeft = 1245, kMapTop = 1170, kMapWidth = 3630, kMapHeight = 2355;
constexpr QPoint kParkOfficer{7740, 2650};  // officer and relations panels
constexpr QPoint kParkMap{7590, 250};       // map and graphics panel
constexpr QPoint kParkCity{250, 4200};      // city panel
constexpr int kMargin = 150;

const QString kNeedSave = QStringLiteral("먼저 세이브파일을 선택하세요");
const QString kRelationsNeedSave = QStringLiteral("관계와 육아 (먼저 세이브파일을 선택하세요)");

QPixmap drawPanelBackground(QSize size, qreal pixelRatio) {
    pixelRatio = std::max<qreal>(1, pixelRatio);
    QPixmap pixmap(qCeil(size.width() * pixelRatio), qCeil(size.height() * pixelRatio));
    pixmap.setDevicePixelRatio(pixelRatio);
    QPainter p(&pixmap);
    QLinearGradient paper(0, 0, 0, size.height());
    paper.setColorAt(0, QColor(0xf6, 0xee, 0xd9));
    paper.setColorAt(1, QColor(0xe6, 0xd6, 0xb0));
    p.fillRect(QRect(QPoint(0, 0), size), paper);
    p.setPen(QPen(QColor(0x8a, 0x6a, 0x32), 2));
    p.drawRect(QRectF(1, 1, size.width() - 2, size.height() - 2));
    p.setPen(QPen(QColor(0xb8, 0x9a, 0x5e), 1));
    p.drawRect(QRectF(5.5, 5.5, size.width() - 11, size.height() - 11));
    return pixmap;
}

// A label's text colour through its palette: a style sheet would bring in the style sheet machinery, which
// costs the start-up more than the colour is worth.
void setTextColour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}
}  // namespace

int MainWindow::twips(int value) {
    return int(std::lround(value / kTwipsPerPixel));
}

MainWindow::MainWindow(const QString& gameFolder, QWidget* parent)
    : QMainWindow(parent),
      변수_도뮤린설치폴더명(gameFolder),
      m_pictures(std::make_unique<PictureConverter>(gameFolder)) {
    setObjectName(QStringLiteral("도뮤린8에디터"));
    setWindowTitle(programName());
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("workArea"));
    central->setAutoFillBackground(true);
    QPalette pal = central->palette();
    pal.setColor(QPalette::Window, QColor(0x3b, 0x2f, 0x22));
    central->setPalette(pal);
    setCentralWidget(central);
    m_workArea = central;
    central->installEventFilter(this);  // its first paint lets the name tables be read
    const int width = twips(kPanelLeft + kPanelWidth + kMargin);
    const int height = twips(kPanelTop + kPanelHeight + kMargin) + 30;
    setFixedSize(width, height);
    central->setFixedSize(width, height);

    buildImageStores();
    buildButtons();
    buildPanels();
    버튼온오프_대화상자_닫기_루틴();
}

NameTables& MainWindow::names() {
    ensureGameData();
    return m_names;
}

void MainWindow::ensureGameData() {
    if (m_gameDataLoaded) return;
    m_gameDataLoaded = true;
    loadGameData();
}

MainWindow::~MainWindow() = default;

void MainWindow::buildImageStores() {
    for (const ButtonKind& kind : buttonKinds()) m_stores[kind.store] = new ImageStore(kind.store, this);
    m_임시바탕_그림 = new QLabel(this);
    m_임시바탕_그림->setObjectName(QStringLiteral("임시바탕_그림"));
    m_임시바탕_그림->hide();  // its picture is drawn when the first panel is shown
}

void MainWindow::buildButtons() {
    struct Entry {
        ImageButton** button;
        const char16_t* name;
        const char16_t* store;
        QString toolTip;
        std::function<void()> action;
    };
    const auto open = [this](qint16 task) { return [this, task] { openPanel(task); }; };
    const Entry entries[] = {
        {&m_가이드버튼, u"가이드버튼", u"가이드_업다운", QStringLiteral("버전정보"),
         [this] { onGuideButton(); }},
        {&m_열기버튼, u"열기버튼", u"열기_업다운", QStringLiteral("세이브파일열기"),
         [this] { onOpenButton(); }},
        {&m_장수편집버튼, u"장수편집버튼", u"장수_업다운", kNeedSave, open(app::Task::Officer)},
        {&m_도시편집버튼, u"도시편집버튼", u"도시_업다운", kNeedSave, open(app::Task::City)},
        {&m_관계버튼, u"관계버튼", u"군단_업다운", kRelationsNeedSave, open(app::Task::Relations)},
        {&m_세력버튼, u"세력버튼", u"세력_업다운", QStringLiteral("아이템 이미지를 원하는 사진으로 바꾸세요"),
         open(app::Task::Graphics)},
        {&m_신장수버튼, u"신장수버튼", u"신장수_업다운", QString(), [this] { onNewOfficerButton(); }},
        {&m_종료버튼, u"종료버튼", u"종료_업다운", QStringLiteral("끝내기"), [this] { onExitButton(); }},
    };
    const int left = (twips(kPanelLeft) - 112) / 2;
    const int top = twips(kPanelTop);
    const double step = (twips(kPanelHeight) - 58) / 7.0;
    int i = 0;
    for (const Entry& e : entries) {
        auto* button =
            new ImageButton(QString::fromUtf16(e.name), m_stores.at(QString::fromUtf16(e.store)), m_workArea);
        button->setToolTip(e.toolTip);
        button->move(left, top + int(std::lround(step * i)));
        connect(button, &QAbstractButton::clicked, this, e.action);
        *e.button = button;
        m_mainButtons[i++] = button;
    }

    // The restore of backups: a plain button below the eight, on the footer's line.
    m_백업복원_버튼 = new QPushButton(QStringLiteral("백업 되돌리기"), m_workArea);
    m_백업복원_버튼->setObjectName(QStringLiteral("백업복원_버튼"));
    m_백업복원_버튼->setToolTip(
        QStringLiteral("편집기가 저장하기 전에 복사해 둔 파일로 게임 파일을 되돌립니다"));
    m_백업복원_버튼->setGeometry(left, twips(kPanelTop + kPanelHeight) + 6, 112, 28);
    connect(m_백업복원_버튼, &QPushButton::clicked, this, &MainWindow::onBackupButton);
    m_저장기록_버튼 = new QPushButton(QStringLiteral("저장 기록"), m_workArea);
    m_저장기록_버튼->setObjectName(QStringLiteral("저장기록_버튼"));
    m_저장기록_버튼->setToolTip(QStringLiteral("저장마다 바뀐 값을 보고 저장 하나를 되돌립니다 (Ctrl+H)"));
    m_저장기록_버튼->setGeometry(left + 118, twips(kPanelTop + kPanelHeight) + 6, 90, 28);
    connect(m_저장기록_버튼, &QPushButton::clicked, this, &MainWindow::onHistoryButton);

    // Footer: the opened slot and the version.
    auto* openedCaption = new QLabel(m_workArea);
    openedCaption->setObjectName(QStringLiteral("열린세이브_라벨"));
    m_열린세이브_라벨 = openedCaption;
    m_보기파일번호 = new QLabel(QStringLiteral("0"), m_workArea);
    m_보기파일번호->setObjectName(QStringLiteral("보기파일번호"));
    auto* version = new QLabel(QStringLiteral("Ver 2.6"), m_workArea);
    version->setObjectName(QStringLiteral("버전라벨"));
    const int footer = twips(kPanelTop + kPanelHeight) + 8;
    // What the last save wrote, without a box to click.
    m_저장알림_라벨 = new QLabel(m_workArea);
    m_저장알림_라벨->setObjectName(QStringLiteral("저장알림_라벨"));
    for (QLabel* label : {openedCaption, m_보기파일번호, version, m_저장알림_라벨})
        setTextColour(label, QColor(0xe8, 0xd8, 0xb0));
    // The foot line begins after the two buttons below the eight.
    openedCaption->move(m_저장기록_버튼->geometry().right() + 12, footer);
    // Wide enough for either text, so that the number and the note beside it never move.
    openedCaption->setFixedSize(qMax(openedCaption->fontMetrics().horizontalAdvance(kOpenedCaption),
                                     openedCaption->fontMetrics().horizontalAdvance(kNoSaveOpenCaption)) +
                                    2,
                                openedCaption->sizeHint().height());
    m_보기파일번호->move(openedCaption->geometry().right() + 8, footer);
    m_보기파일번호->setMinimumWidth(24);
    version->adjustSize();
    version->move(twips(kPanelLeft + kPanelWidth) - version->width(), footer);
    const int noteLeft = m_보기파일번호->x() + 40;
    m_저장알림_라벨->setGeometry(noteLeft, footer, version->x() - 12 - noteLeft, version->height());

    // What the empty work area shows while no panel is open: the program, which save is open and how to go
    // on (showOpenedSave fills it).
    m_안내 = new QLabel(m_workArea);
    m_안내->setObjectName(QStringLiteral("안내"));
    m_안내->setTextFormat(Qt::PlainText);
    m_안내->setAlignment(Qt::AlignCenter);
    setTextColour(m_안내, QColor(0xe8, 0xd8, 0xb0));
    m_안내->setGeometry(twips(kPanelLeft), twips(kPanelTop), twips(kPanelWidth), twips(kPanelHeight));
    m_안내->lower();

    // The display scale, at the bottom of the welcome area: it takes effect when the program starts again,
    // since the whole window is laid out for one scale.
    auto* scaleCaption = new QLabel(QStringLiteral("화면 배율"), m_안내);
    m_화면배율_콤보 = new QComboBox(m_안내);
    m_화면배율_콤보->setObjectName(QStringLiteral("화면배율_콤보"));
    m_화면배율_콤보->setToolTip(
        QStringLiteral("편집기 창 전체를 이 배율로 키웁니다. 다음에 편집기를 시작할 때 적용됩니다."));
    const int remembered = settingsfile::readScalePercent();
    // Only the scales whose window fits this screen; one remembered from a larger screen stays listed,
    // marked, so that the player sees it and can go back.
    const QRect screenArea = widgets::availableScreenArea(this);
    const int running = runningScalePercent();
    // The offscreen platform (screenshots, timings) has no screen to fit; tests name one of their own.
    const bool realScreen = QGuiApplication::platformName() != QLatin1String("offscreen") ||
                            !qEnvironmentVariableIsEmpty("DOMURIN8_TEST_SCREEN");
    const QList<int> fitting = realScreen ? fittingScales(shownFrame(), running, screenArea.size())
                                          : QList<int>(std::begin(settingsfile::kScalePercents),
                                                       std::end(settingsfile::kScalePercents));
    for (int percent : settingsfile::kScalePercents) {
        const bool fits = fitting.contains(percent);
        if (!fits && percent != remembered) continue;
        m_화면배율_콤보->addItem(
            fits ? QStringLiteral("%1 %").arg(percent) : QStringLiteral("%1 % (화면보다 큼)").arg(percent),
            percent);
        if (percent == remembered) m_화면배율_콤보->setCurrentIndex(m_화면배율_콤보->count() - 1);
    }
    m_화면배율_안내 = new QLabel(m_안내);
    m_화면배율_안내->setObjectName(QStringLiteral("화면배율_안내"));
    for (QLabel* label : {scaleCaption, m_화면배율_안내}) setTextColour(label, QColor(0xc9, 0xb2, 0x7c));
    scaleCaption->adjustSize();
    m_화면배율_콤보->adjustSize();
    const int scaleTop = m_안내->height() - m_화면배율_콤보->height() - 14;
    scaleCaption->move(16, scaleTop + (m_화면배율_콤보->height() - scaleCaption->height()) / 2);
    m_화면배율_콤보->move(scaleCaption->geometry().right() + 8, scaleTop);
    m_화면배율_안내->setGeometry(m_화면배율_콤보->geometry().right() + 10, scaleCaption->y(),
                                 m_안내->width() - m_화면배율_콤보->geometry().right() - 26,
                                 scaleCaption->height());
    connect(m_화면배율_콤보, &QComboBox::activated, this, [this, remembered](int index) {
        const int percent = m_화면배율_콤보->itemData(index).toInt();
        if (!settingsfile::writeScalePercent(percent)) {
            showError(this, QStringLiteral("화면 배율을 기억하지 못했습니다. 설정 파일에 쓸 수 없습니다.\n%1")
                                .arg(QDir::toNativeSeparators(settingsfile::optionsPath())));
            return;
        }
        m_화면배율_안내->setText(percent == remembered ? QString()
                                                       : QStringLiteral("다음에 시작할 때 적용됩니다."));
    });
    showOpenedSave();
    if (realScreen && !fitsAt(shownFrame(), running, running, screenArea.size())) fitIntoScreen(screenArea);
}

QSize MainWindow::shownFrame() const {
    // Before the window is shown its frame is not known: a title bar and a border of the usual size.
    const QSize frame = frameGeometry().size();
    return frame != size() ? frame : size() + QSize(16, 40);
}

void MainWindow::fitIntoScreen(const QRect& area) {
    // The window at this scale is larger than the screen: it takes what the screen has, its work area
    // scrolls, and it sits at the screen's top left, so that the title bar, 저장, 닫기, 끝내기 and the scale
    // box stay within reach; the scale box offers the scales that fit.
    const QSize full = m_workArea->size();
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("작업영역_스크롤"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(takeCentralWidget());
    setCentralWidget(scroll);
    const QSize border = shownFrame() - size();
    setMinimumSize(0, 0);
    setMaximumSize(full);
    resize(full.boundedTo(area.size() - border));
    move(area.topLeft());
    m_화면배율_안내->setText(
        QStringLiteral("이 화면에는 %1 % 창이 다 들어가지 않습니다. 더 작은 배율을 고르세요.")
            .arg(runningScalePercent()));
}

void MainWindow::showOpenedSave() {
    const bool open = saveIsOpen();
    // The foot: "열린 세이브파일 3", or "열린 세이브 없음" rather than a 0 that reads like a slot.
    m_열린세이브_라벨->setText(open ? kOpenedCaption : kNoSaveOpenCaption);
    m_보기파일번호->setVisible(open);
    QString status;
    if (open) {
        const int slot = 변수_오픈파일번호;
        status = QStringLiteral("%1번 세이브 · %2년 %3월")
                     .arg(slot)
                     .arg(CurYear)
                     .arg(slotList()->monthLabel(slot)->text());
        const QString ruler = slotList()->nameLabel(slot)->text();
        if (!ruler.isEmpty()) status += QStringLiteral(" · ") + ruler;
    }
    // Plain text in the window's own font: a rich text here would lay out a document and load a bold font
    // and two more sizes before the window first shows.
    m_안내->setText(
        programName() + QStringLiteral("\n\n") +
        (open ? QStringLiteral("열린 세이브: %1").arg(status) : QStringLiteral("열린 세이브 없음")) +
        QStringLiteral("\n\n") +
        (open ? QStringLiteral(
                    "장수 · 도시 · 관계가 이 세이브를 편집합니다.\n그림·보물과 신장수는 이 세이브를 "
                    "닫고 엽니다.")
              : QStringLiteral("세이브열기로 여세요.")));
    const QString slotTip = QStringLiteral(" %1번 세이브파일").arg(변수_오픈파일번호);
    m_장수편집버튼->setToolTip(open ? slotTip : kNeedSave);
    m_도시편집버튼->setToolTip(open ? slotTip : kNeedSave);
    m_관계버튼->setToolTip(open ? QStringLiteral("관계와 육아:") + slotTip : kRelationsNeedSave);
}

bool MainWindow::mayCloseSave(const QString& what) {
    if (!saveIsOpen()) return true;
    return askYesNo(this, QStringLiteral("%1 열면 열려 있는 %2번 세이브를 닫습니다.\n장수 · 도시 · 관계를 "
                                         "편집하려면 세이브를 다시 열어야 합니다.\n계속할까요?")
                              .arg(what)
                              .arg(변수_오픈파일번호));
}

bool MainWindow::closeSave() {
    if (!closeSaveViews()) return false;
    m_보기파일번호->setText(QStringLiteral("0"));
    showOpenedSave();
    return true;
}

bool MainWindow::closeSaveViews() {
    for (TableWindow* table : findChildren<TableWindow*>())
        if (!table->closeWithSave()) return false;
    return true;
}

QFrame* MainWindow::makePanel(const QString& name) {
    auto* panel = new PanelFrame(m_workArea);
    panel->setObjectName(name);
    panel->hide();
    panel->installEventFilter(this);  // gets its background picture when first shown
    return panel;
}

QPixmap MainWindow::panelBackground() {
    const qreal ratio = std::max<qreal>(1, devicePixelRatioF());
    if (m_임시바탕_그림->pixmap().isNull() || m_임시바탕_그림->pixmap().devicePixelRatio() != ratio)
        m_임시바탕_그림->setPixmap(
            drawPanelBackground(QSize(twips(kPanelWidth), twips(kPanelHeight)), ratio));
    return m_임시바탕_그림->pixmap();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // The first screen shows only the buttons: the name tables are read once the work area has been
    // painted, or earlier if anything asks for them first.
    if (watched == m_workArea && event->type() == QEvent::Paint) {
        m_workArea->removeEventFilter(this);
        if (!m_gameDataLoaded) QTimer::singleShot(0, this, &MainWindow::ensureGameData);
    }
    // A panel is given the background picture as it is shown: a window whose panels stay closed never draws
    // it, and a window moved to a screen of another scale gets it drawn again.
    if (event->type() == QEvent::Show) {
        if (auto* panel = qobject_cast<QFrame*>(watched)) {
            const QPixmap background = panelBackground();
            if (panel->palette().brush(QPalette::Window).texture().cacheKey() != background.cacheKey()) {
                QPalette pal = panel->palette();
                pal.setBrush(QPalette::Window, QBrush(background));
                panel->setPalette(pal);
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::buildPanels() {
    // The editing panels: one row each. A panel is made, and fills its container, when first opened.
    const QRect mapPlace(kMapLeft, kMapTop, kMapWidth, kMapHeight);
    m_panels = {
        {app::Task::Officer,
         true,
         u"장수상자_바탕",
         kParkOfficer,
         {u"장수저장_버튼", QStringLiteral("저장")},
         {u"장수닫음_버튼", QStringLiteral("닫기")},
         [this](QFrame* container, QFrame*) -> QWidget* { return new OfficerPanel(*this, container); }},
        {app::Task::Relations,
         true,
         u"관계상자_바탕",
         kParkOfficer,
         {u"장수저장_버튼", QStringLiteral("저장")},
         {u"장수닫음_버튼", QStringLiteral("닫기")},
         [this](QFrame* container, QFrame*) -> QWidget* { return new RelationsPanel(*this, container); }},
        {app::Task::Graphics,
         false,
         u"이미지변경상자_바탕",
         kParkMap,
         {u"그래픽저장_버튼",
          QStringLiteral("선택된 얼굴이미지로 저장됩니다.  도뮤린 초기화면으로 되돌아간후 다시로딩하세요")},
         {u"그래픽닫음_버튼", QStringLiteral("닫기")},
         [this](QFrame* container, QFrame*) -> QWidget* { return new GraphicsPanel(*this, container); }},
        {app::Task::City,
         true,
         u"도시상자_바탕",
         kParkCity,
         {u"도시저장_버튼", QStringLiteral("저장")},
         {u"도시닫음_버튼", QStringLiteral("닫기")},
         [this, mapPlace](QFrame* container, QFrame* map) -> QWidget* {
             // The map lies over the panel: the panel leaves that part free.
             const QRect mapArea(twips(mapPlace.left() - kPanelLeft), twips(mapPlace.top() - kPanelTop),
                                 twips(mapPlace.width()), twips(mapPlace.height()));
             return new CityPanel(*this, map, mapArea, &MainWindow::twips, container);
         },
         {u"지도상자_바탕", mapPlace, kParkMap},
         true},
    };
    // Containers in the rows' order, the slot list's and then the companions, so that a companion lies over
    // its panel; the shared buttons on top of them all.
    for (PanelRow& row : m_panels) row.frame = makePanel(QString::fromUtf16(row.container));
    m_오픈상자_바탕 = makePanel(QStringLiteral("오픈상자_바탕"));
    for (PanelRow& row : m_panels) {
        if (row.companion.name) {
            row.companionFrame = makePanel(QString::fromUtf16(row.companion.name));
            row.companionFrame->resize(twips(row.companion.place.width()),
                                       twips(row.companion.place.height()));
        }
        row.saveButton = sharedButton(row.save, true);
        row.closeButton = sharedButton(row.close, false);
    }
    for (ImageButton* button : m_panelButtons) button->raise();

    // The keys of every panel: Escape leaves what is on show as its 취소 or 닫기 does (the map picker, the
    // panel, the slot list), Ctrl+S saves the panel on show as its 저장 does. One shortcut each for the whole
    // window, so two panels on show (the city panel and its map) never make a key ambiguous.
    widgets::watchCompositions();
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &MainWindow::onEscape);
    auto* history = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_H), this);
    connect(history, &QShortcut::activated, this, [this] {
        if (m_저장기록_버튼->isEnabled()) onHistoryButton();
    });
    auto* undo = new QShortcut(QKeySequence::Undo, this);
    connect(undo, &QShortcut::activated, this, [this] {
        // A box with the focus keeps Ctrl+Z for its own text.
        QWidget* focus = QApplication::focusWidget();
        if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QAbstractSpinBox*>(focus) ||
            qobject_cast<QComboBox*>(focus) || qobject_cast<QPlainTextEdit*>(focus) ||
            qobject_cast<QTextEdit*>(focus))
            return;
        if (m_저장기록_버튼->isEnabled()) undoLastSave();
    });
    auto* save = new QShortcut(QKeySequence::Save, this);
    connect(save, &QShortcut::activated, this, [this] {
        if (pickingCity()) return;
        if (EditorPanel* shown = currentPanel()) shown->saveClicked();
    });
}

ImageButton* MainWindow::sharedButton(const SharedButton& shared, bool save) {
    // The save and close buttons that the panels share sit at the bottom right of the work area; panels that
    // name the same button share it.
    const QString name = QString::fromUtf16(shared.name);
    for (ImageButton* button : m_panelButtons)
        if (button->objectName() == name) return button;
    auto* store = m_stores.at(save ? QStringLiteral("저장_업다운") : QStringLiteral("닫음_업다운"));
    auto* button = new ImageButton(name, store, m_workArea);
    button->setToolTip(shared.toolTip);
    const int right = twips(kPanelLeft + kPanelWidth) - 12;
    const int bottom = twips(kPanelTop + kPanelHeight) - 12;
    button->move(right - (save ? 2 : 1) * (button->width() + 6) + 6, bottom - button->height());
    connect(button, &QAbstractButton::clicked, this, [this, button, save] { onSharedButton(button, save); });
    m_panelButtons.push_back(button);
    return button;
}

bool MainWindow::pickingCity() const {
    const CityPicker* picker = madePicker();
    return picker && picker->isPicking();
}

void MainWindow::onEscape() {
    // An open list or a composing input method takes the key; the panel is left by the next one.
    if (widgets::escapeTakenByListOrComposition()) return;
    if (pickingCity()) {
        madePicker()->cancelPick();
    } else if (EditorPanel* shown = currentPanel()) {
        shown->closeClicked();
    } else if (변수_클릭버튼번호 == app::Task::SlotList && m_오픈상자_바탕->isVisible()) {
        버튼온오프_대화상자_닫기_루틴();
    }
}

SlotListPanel* MainWindow::slotList() {
    // Made when the list is first needed: the first screen does not show it.
    if (m_slotList) return m_slotList;
    m_slotList = new SlotListPanel(m_stores.at(QStringLiteral("오픈_업다운")), m_오픈상자_바탕);
    auto* layout = new QHBoxLayout(m_오픈상자_바탕);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_slotList);
    connect(m_slotList, &SlotListPanel::slotClicked, this, &MainWindow::openSlot);
    connect(m_slotList, &SlotListPanel::cancelClicked, this, &MainWindow::버튼온오프_대화상자_닫기_루틴);
    for (int n = 1; n <= 9; ++n) m_slotList->openButton(n)->setEnabled(false);
    return m_slotList;
}

EditorPanel* MainWindow::madePanel(qint16 task) const {
    for (const PanelRow& row : m_panels)
        if (row.task == task) return row.panel;
    return nullptr;
}

EditorPanel* MainWindow::panel(qint16 task) {
    for (PanelRow& row : m_panels) {
        if (row.task != task) continue;
        if (!row.panel) {
            row.widget = row.make(row.frame, row.companionFrame);
            row.panel = dynamic_cast<EditorPanel*>(row.widget);
            auto* box = new QHBoxLayout(row.frame);
            box->setContentsMargins(0, 0, 0, 0);
            box->addWidget(row.widget);
            row.widget->show();  // made inside a container that may be on show already
            for (ImageButton* button : m_panelButtons) button->raise();
        }
        return row.panel;
    }
    return nullptr;
}

void MainWindow::onSharedButton(ImageButton* button, bool save) {
    // The officer and relations panels share one pair of buttons: the button acts on the current task's
    // panel, and closes the work area when that task has no panel of its own.
    for (PanelRow& row : m_panels) {
        if (row.task != 변수_클릭버튼번호 || (save ? row.saveButton : row.closeButton) != button ||
            !row.panel)
            continue;
        if (save)
            row.panel->saveClicked();
        else
            row.panel->closeClicked();
        return;
    }
    if (!save) 버튼온오프_대화상자_닫기_루틴();
}

void MainWindow::loadGameData() {
    // The converter built its BMP header template and palette map when it was made.
    m_gameDataLoaded = true;
    QString error;
    QStringList problems;
    if (!m_names.서브_도시_도시이름할당_루틴(변수_도뮤린설치폴더명, &error)) problems << error;
    if (!m_names.서브_장수_장수이름할당_루틴(변수_도뮤린설치폴더명, &error) && !problems.contains(error))
        problems << error;
    if (!problems.isEmpty()) showError(this, problems.join(QStringLiteral("\n\n")));
}

bool MainWindow::saveIsOpen() const {
    return m_보기파일번호->text().toInt() > 0;
}

void MainWindow::placePanel(QWidget* panel) {
    panel->setGeometry(twips(kPanelLeft), twips(kPanelTop), twips(kPanelWidth), twips(kPanelHeight));
    panel->show();
}

void MainWindow::버튼온오프_대화상자_온_루틴() {
    for (ImageButton* button : m_mainButtons) button->setEnabled(false);
    m_백업복원_버튼->setEnabled(false);
    m_저장기록_버튼->setEnabled(false);
    if (변수_클릭버튼번호 == app::Task::SlotList) {
        placePanel(m_오픈상자_바탕);
        m_안내->hide();
    }
    if (const PanelRow* row = panelRow(변수_클릭버튼번호)) {
        placePanel(row->frame);
        m_안내->hide();
        if (QFrame* companion = row->companionFrame) {
            companion->move(twips(row->companion.place.left()), twips(row->companion.place.top()));
            companion->show();
            companion->raise();
        }
        row->saveButton->show();
        row->closeButton->show();
    }
    for (ImageButton* button : m_panelButtons) button->raise();
}

void MainWindow::버튼온오프_대화상자_닫기_루틴() {
    if (pickingCity()) madePicker()->cancelPick();
    for (ImageButton* button : m_mainButtons) button->setEnabled(true);
    m_백업복원_버튼->setEnabled(true);
    m_저장기록_버튼->setEnabled(true);
    m_안내->show();
    m_오픈상자_바탕->hide();
    for (PanelRow& row : m_panels) {
        row.frame->hide();
        row.frame->move(twips(row.park.x()), twips(row.park.y()));
        if (QFrame* companion = row.companionFrame) {
            companion->hide();
            companion->move(twips(row.companion.park.x()), twips(row.companion.park.y()));
        }
    }
    for (ImageButton* button : m_panelButtons) button->hide();
}

void MainWindow::openPanel(qint16 task) {
    ensureGameData();
    PanelRow* row = panelRow(task);
    if (!row) return;
    // A panel that closes the open save says so first; 아니오 opens nothing.
    if (!row->needsSave && !mayCloseSave(QStringLiteral("그림·보물을"))) return;
    // Another panel on show is left first, through its own save question.
    if (!leaveCurrentPanel()) return;
    if (row->needsSave && !saveIsOpen()) return;
    if (!row->needsSave && !closeSave()) return;
    변수_클릭버튼번호 = task;
    버튼온오프_대화상자_온_루틴();
    panel(task)->open();
}

bool MainWindow::bringForward(EditorPanel* panel) {
    if (currentPanel() == panel) return true;
    for (const PanelRow& row : m_panels)
        if (row.panel == panel) {
            openPanel(row.task);
            break;
        }
    return currentPanel() == panel;
}

MainWindow::PanelRow* MainWindow::panelRow(qint16 task) {
    for (PanelRow& row : m_panels)
        if (row.task == task) return &row;
    return nullptr;
}

EditorPanel* MainWindow::currentPanel() const {
    // While a panel picks a city on the map, that panel is still the one on show.
    const qint16 task = pickingCity() ? m_pickingTask : 변수_클릭버튼번호;
    for (const PanelRow& row : m_panels)
        if (row.task == task && row.panel && row.frame->isVisible()) return row.panel;
    return nullptr;
}

bool MainWindow::leaveCurrentPanel() {
    if (leaveQuestionOpen()) return false;
    EditorPanel* current = currentPanel();
    if (!current) return true;
    if (pickingCity()) madePicker()->cancelPick();
    if (!current->leave()) return false;
    버튼온오프_대화상자_닫기_루틴();
    return true;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The window's close box leaves the panel on show like its own close button: the player is asked about
    // unsaved edits, and 취소 (or a save that failed) keeps the window open.
    if (!leaveCurrentPanel() || !closeSaveViews()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void MainWindow::reportSaved(const QStringList& fileNames) {
    m_저장알림_라벨->setText(QStringLiteral("저장했습니다: %1 %2")
                                 .arg(fileNames.join(QStringLiteral(", ")),
                                      QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))));
    viewsFollowFiles(fileNames);
}

void MainWindow::tell(const QString& text) {
    m_저장알림_라벨->setText(
        QStringLiteral("%1 %2").arg(text, QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))));
}

void MainWindow::viewsFollowFiles(const QStringList& fileNames) {
    const auto written = [&](const QString& name) { return fileNames.contains(name, Qt::CaseInsensitive); };
    // An open table window reads its table again: it shows what was written (the faces too, after a write of
    // the picture store), and its next batch expects it. Only its own save can be written while it is open.
    for (TableWindow* table : findChildren<TableWindow*>()) table->refreshAfterSave();
    // The open save's line in the welcome area names its player's officer as the name table holds him now.
    if (saveIsOpen() && written(gamefolder::slotFileName(변수_오픈파일번호))) {
        서브_오픈관련변수할당_루틴(변수_오픈파일번호);
        showOpenedSave();
    }
    // The new-officer dialog, hidden between uses, reads its officer again when his file was written.
    if (m_신장수대화상자 && !m_신장수대화상자->isVisible() &&
        (written(gamefolder::kSystemSave) || written(gamefolder::kScenario)))
        m_신장수대화상자->readAgain();
}

void MainWindow::onNewOfficerButton() {
    ensureGameData();
    if (!mayCloseSave(QStringLiteral("신장수를"))) return;
    if (!leaveCurrentPanel() || !closeSave()) return;
    변수_클릭버튼번호 = app::Task::NewOfficer;
    버튼온오프_대화상자_온_루틴();
    // The dialog is made once and only hidden by its close, so it shows the officer of its last use again.
    if (!m_신장수대화상자) m_신장수대화상자 = new NewOfficerDialog(*this, this);
    m_신장수대화상자->exec();
    버튼온오프_대화상자_닫기_루틴();
}

void MainWindow::onGuideButton() {
    auto* screen = new VersionScreen(this);
    screen->exec();
}

void MainWindow::onExitButton() {
    if (!leaveCurrentPanel()) return;
    변수_클릭버튼번호 = app::Task::Exit;
    if (!m_종료대화상자) m_종료대화상자 = new ExitDialog(this);
    m_종료대화상자->exec();
    if (m_종료대화상자->ProgExit() == 1) {
        close();
        QCoreApplication::quit();
    }
}

void MainWindow::onBackupButton() {
    ensureGameData();
    BackupDialog dialog(변수_도뮤린설치폴더명, this);
    connect(&dialog, &BackupDialog::restored, this, &MainWindow::afterRestore);
    dialog.exec();
}

void MainWindow::onHistoryButton() {
    ensureGameData();
    HistoryWindow window(
        변수_도뮤린설치폴더명, [this] { return leaveCurrentPanel(); }, this);
    connect(&window, &HistoryWindow::undone, this, &MainWindow::afterRestore);
    window.exec();
}

void MainWindow::undoLastSave() {
    ensureGameData();
    const history::SaveRow row = history::newestSave(변수_도뮤린설치폴더명);
    if (askAndUndo(this, 변수_도뮤린설치폴더명, row, QStringLiteral("마지막 저장을 되돌릴까요?"),
                   [this] { return leaveCurrentPanel(); }))
        afterRestore(row.fileName);
}

void MainWindow::afterRestore(const QString& fileName) {
    // What the window read from the restored file is read again: the slot's names and header row for a save
    // slot (and the year and ruler of the open save), the name tables for the scenario and the system save.
    int slot = 0;
    for (int n = 1; n <= gamefolder::kSlotCount; ++n)
        if (fileName.compare(gamefolder::slotFileName(n), Qt::CaseInsensitive) == 0) slot = n;
    if (slot == 0) {
        loadGameData();
        viewsFollowFiles({fileName});
        return;
    }
    m_slotCache.forget(slot);
    const SlotListEntry& entry = m_slotCache.refresh(변수_도뮤린설치폴더명, slot, m_names);
    if (entry.state != SlotListEntry::State::Ready) showError(this, entry.error);
    서브_오픈관련변수할당_루틴(slot);
    slotList()->openButton(slot)->setToolTip(slotToolTip(m_slotSummary[slot]));
    if (slot == 변수_오픈파일번호) {
        CurYear = qint16(slotList()->yearLabel(slot)->text().toInt());
        m_openedPlayerOfficer = m_slotSummary[slot].playerOfficer;
        if (CityPicker* picker = cityPicker()) picker->prepareForSave();
    }
    if (slot == 변수_오픈파일번호 && saveIsOpen()) showOpenedSave();
    viewsFollowFiles({fileName});
}

void MainWindow::onOpenButton() {
    ensureGameData();
    변수_클릭버튼번호 = app::Task::SlotList;
    QStringList damaged;
    for (int n = 1; n <= gamefolder::kSlotCount; ++n) {
        ImageButton* button = slotList()->openButton(n);
        // The header and the name column of a slot are read again only when its file changed.
        const SlotListEntry& slot = m_slotCache.refresh(변수_도뮤린설치폴더명, n, m_names);
        if (slot.state != SlotListEntry::State::Ready) {
            // A damaged slot file is offered like a missing one, and the player is told why.
            button->setEnabled(false);
            if (slot.state == SlotListEntry::State::Damaged) damaged << slot.error;
            continue;
        }
        button->setEnabled(true);
        서브_오픈관련변수할당_루틴(n);
        button->setToolTip(slot.toolTip);
    }
    버튼온오프_대화상자_온_루틴();
    if (!damaged.isEmpty()) showError(this, damaged.join(QStringLiteral("\n\n")));
}

void MainWindow::서브_오픈관련변수할당_루틴(int slot) {
    // The header as the slot list last read it.
    const SlotListEntry& entry = m_slotCache.entry(slot);
    if (entry.state != SlotListEntry::State::Ready) return;
    slotList()->yearLabel(slot)->setText(QString::number(entry.header.currentYear));
    slotList()->monthLabel(slot)->setText(QString::number(entry.header.month));
    slotList()->nameLabel(slot)->setText(m_names.officerName(entry.header.playerOfficer, slot));
    m_slotSummary[slot] = entry.summary;
}

void MainWindow::openSlot(int slot) {
    // The views of the save open now close with it; 취소 in one of them keeps it open, the slot list on show.
    if (saveIsOpen() && slot != 변수_오픈파일번호 && !closeSaveViews()) return;
    변수_오픈파일번호 = qint16(slot);
    m_openedPlayerOfficer = m_slotSummary[slot].playerOfficer;
    CurYear = qint16(slotList()->yearLabel(slot)->text().toInt());
    버튼온오프_대화상자_닫기_루틴();
    m_보기파일번호->setText(QString::number(slot));
    showOpenedSave();  // the welcome area and the buttons' tool tips name the slot
    변수_오픈한세이브파일명 = gamefolder::filePath(변수_도뮤린설치폴더명, gamefolder::slotFileName(slot));
    // The city map is made ready with the save: the panels pick cities on it before its own panel opens.
    if (CityPicker* picker = cityPicker()) picker->prepareForSave();
}

CityPicker* MainWindow::cityPicker() {
    for (PanelRow& row : m_panels)
        if (row.picker) return dynamic_cast<CityPicker*>(panel(row.task));
    return nullptr;
}

CityPicker* MainWindow::madePicker() const {
    for (const PanelRow& row : m_panels)
        if (row.picker) return dynamic_cast<CityPicker*>(row.panel);
    return nullptr;
}

bool MainWindow::pickCity(CityPick purpose, int city, std::function<void(const PickedCity&)> picked) {
    // The panel on show asks; its shared buttons wait while the map is up.
    PanelRow* asking = panelRow(변수_클릭버튼번호);
    CityPicker* picker = cityPicker();
    if (!asking || !picker || picker->isPicking()) return false;
    const auto ended = [this, asking] {
        asking->saveButton->setEnabled(true);
        asking->closeButton->setEnabled(true);
        변수_클릭버튼번호 = asking->task;
    };
    if (!picker->startPick(purpose, city, std::move(picked), ended)) return false;
    m_pickingTask = asking->task;
    변수_클릭버튼번호 = purpose == CityPick::Force ? city::MapPick::Force : city::MapPick::Place;
    asking->saveButton->setEnabled(false);
    asking->closeButton->setEnabled(false);
    return true;
}

}  // namespace app
