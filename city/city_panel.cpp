#include "city/city_panel.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputMethod>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <utility>

#include "city/city_map_picker.h"
#include "city/city_map_widget.h"
#include "city/city_table_window.h"
#include "gamefiles/name_tables.h"
#include "widgets/captions.h"
#include "widgets/edit_boxes.h"
#include "widgets/find_box.h"
#include "widgets/leave.h"
#include "widgets/message.h"
#include "widgets/names.h"

using namespace gamefiles;
using namespace widgets;

namespace city {

// The force box: a drop-down list drawn flat in the colour of the force it shows, so that it shows the
// force's own colour and not a shaded variant of it.
class ForceComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    void setColours(const QColor& text, const QColor& background) {
        m_text = text;
        m_background = background;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRect r = rect();
        p.fillRect(r, m_background);
        p.setPen(QColor(0x5a, 0x4a, 0x30));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.drawLine(r.right() - 18, r.top() + 3, r.right() - 18, r.bottom() - 3);
        p.setPen(m_text);
        p.drawText(r.adjusted(7, 0, -24, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   currentIndex() >= 0 ? currentText() : placeholderText());
        const QPointF tip(r.right() - 9, r.center().y() + 3);
        const QPointF arrow[] = {tip, tip + QPointF(-4.5, -5.5), tip + QPointF(4.5, -5.5)};
        p.setPen(Qt::NoPen);
        p.setBrush(m_text);
        p.drawPolygon(arrow, 3);
    }

private:
    QColor m_text{0, 0, 0}, m_background{255, 255, 255};
};

CityPanel::CityPanel(EditorHost& host, QWidget* mapContainer, const QRect& mapArea,
                     std::function<int(int)> twips, QWidget* parent)
    : QWidget(parent), m_host(host) {
    setObjectName(QStringLiteral("cityPanel"));

    m_map = new CityMapWidget(mapContainer);
    auto* mapLayout = new QHBoxLayout(mapContainer);
    mapLayout->setContentsMargins(0, 0, 0, 0);
    mapLayout->addWidget(m_map);
    m_map->show();
    connect(m_map, &CityMapWidget::cityClicked, this, [this](int city) { selectCity(city); });
    m_picker = new CityMapPicker(*this, mapContainer, std::move(twips));

    m_도시이름_콤보 = new FindBox(QStringLiteral("도시이름_콤보"), this);
    m_도시이름_콤보->setMinimumWidth(150);
    connect(m_도시이름_콤보, &FindBox::rowChosen, this, [this](int row) { selectCity(row + 1); });
    m_도시이름_콤보->installEventFilter(this);
    m_도시이름_콤보->lineEdit()->installEventFilter(this);

    m_세력번호_콤보 = new ForceComboBox(this);
    m_세력번호_콤보->setObjectName(QStringLiteral("세력번호_콤보"));
    m_세력번호_콤보->setMinimumWidth(84);
    connect(m_세력번호_콤보, &QComboBox::activated, this, [this](int row) {
        const bool another = row != m_forceRow;
        selectForceRow(row);
        if (another) m_editor.note(city::CityAction::ChooseForce);
    });
    m_세력군주_라벨 = new QLabel(this);
    m_세력군주_라벨->setObjectName(QStringLiteral("세력군주_라벨"));
    m_세력군주_라벨->setMinimumWidth(110);
    m_세력군주_라벨->setStyleSheet(QStringLiteral("color: #4a3418;"));

    m_민심_버튼 = new QPushButton(city::kRaiseSupportCaption, this);
    m_민심_버튼->setObjectName(QStringLiteral("민심_버튼"));
    m_민심_버튼->setToolTip(QStringLiteral("모든 플레이어 장수의 민심이 최고가 됩니다."));
    m_민심_버튼->setMinimumWidth(96);
    connect(m_민심_버튼, &QPushButton::clicked, this, &CityPanel::toggleSupport);

    m_cityHeading = new QLabel(this);
    m_cityHeading->setObjectName(QStringLiteral("cityHeading"));
    QFont bold = m_cityHeading->font();
    bold.setBold(true);
    bold.setPixelSize(17);
    m_cityHeading->setFont(bold);
    m_cityHeading->setStyleSheet(QStringLiteral("color: #4a3418;"));

    m_도시변경_탭 = new QTabWidget(this);
    m_도시변경_탭->setObjectName(QStringLiteral("도시변경_탭"));
    m_도시변경_탭->addTab(buildGeneralTab(), QStringLiteral("일반"));
    m_도시변경_탭->addTab(buildDevelopmentTab(), QStringLiteral("내정"));

    // The map covers mapArea while the panel is open: the header sits above it, the tabs to its right.
    const int margin = 14;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(margin, 12, margin, 10);
    layout->setSpacing(0);
    auto* header = new QGridLayout;
    header->setHorizontalSpacing(8);
    header->setVerticalSpacing(6);
    header->addWidget(caption(QStringLiteral("도시"), this), 0, 0);
    auto* cityBox = new QHBoxLayout;
    cityBox->addWidget(m_도시이름_콤보, 1);
    auto* tableButton = new QPushButton(QStringLiteral("일람"), this);
    tableButton->setObjectName(QStringLiteral("도시일람_버튼"));
    connect(tableButton, &QPushButton::clicked, this, [this] { cityTable()->showTable(); });
    cityBox->addWidget(tableButton);
    header->addLayout(cityBox, 0, 1);
    header->addWidget(caption(QStringLiteral("세력번호"), this), 0, 2);
    header->addWidget(m_세력번호_콤보, 0, 3);
    header->addWidget(m_세력군주_라벨, 0, 4);
    header->setColumnStretch(4, 1);
    header->addWidget(m_민심_버튼, 0, 5);
    header->addWidget(m_cityHeading, 1, 1);
    auto* hint = new QLabel(
        QStringLiteral("지도의 도시를 누르거나, 도시 이름의 일부를 입력하고 Enter를 누르세요."), this);
    hint->setStyleSheet(QStringLiteral("color: #7a6038;"));
    header->addWidget(hint, 1, 2, 1, 4);
    auto* top = new QWidget(this);
    top->setLayout(header);
    header->setContentsMargins(0, 0, 0, 0);
    top->setFixedHeight(qMax(60, mapArea.top() - 12 - 8));
    layout->addWidget(top);
    layout->addSpacing(8);
    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->addSpacing(mapArea.right() + 1 - margin + 12);
    m_도시변경_탭->setFixedHeight(mapArea.height());
    middle->addWidget(m_도시변경_탭, 0, Qt::AlignTop);
    layout->addLayout(middle);
    // The legend of the map's colours, under the map.
    m_세력_범례 = new ForceLegend(this);
    m_세력_범례->setFixedWidth(mapArea.width());
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addSpacing(qMax(0, mapArea.left() - margin));
    bottom->addWidget(m_세력_범례, 0, Qt::AlignTop);
    bottom->addStretch();
    layout->addSpacing(6);
    layout->addLayout(bottom);
    layout->addStretch();
}

NumberBox* CityPanel::valueBox(const QString& name, int field, QWidget* parent) {
    const city::CityFieldInfo& info = city::cityFieldInfo(field);
    const int largest = int(info.boxLimit);
    auto* box = new NumberBox(name, largest, largest, parent);
    box->setMinimumWidth(96);
    // The tool tip names the range; a field kept in hundreds shows the value it will store on leaving.
    box->setToolTip(info.header);
    box->setStep(info.step);
    if (field == city::CityField::Soldiers || field == city::CityField::Population)
        box->setUnit(QStringLiteral("명"));
    // Keys in a value box mark the city as changed; text set by a load does not (the editor's rule).
    connect(box, &EditBox::keyPressed, this, [this] { m_editor.note(city::CityAction::KeyInBox); });
    connect(box, &EditBox::keyTyped, this, [this] { m_editor.note(city::CityAction::TypeInBox); });
    m_boxes[field] = box;
    return box;
}

QWidget* CityPanel::buildGeneralTab() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(14, 16, 14, 12);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(10);
    m_금 = valueBox(QStringLiteral("금"), city::CityField::Gold, page);
    m_군량 = valueBox(QStringLiteral("군량"), city::CityField::Food, page);
    m_병사 = valueBox(QStringLiteral("병사"), city::CityField::Soldiers, page);
    m_도시인구 = valueBox(QStringLiteral("도시인구"), city::CityField::Population, page);
    const QList<QPair<QString, NumberBox*>> rows{{QStringLiteral("금"), m_금},
                                                 {QStringLiteral("군량"), m_군량},
                                                 {QStringLiteral("병사"), m_병사},
                                                 {QStringLiteral("인구"), m_도시인구}};
    for (int i = 0; i < rows.size(); ++i) {
        grid->addWidget(caption(rows[i].first, page), i, 0);
        grid->addWidget(rows[i].second, i, 1);
    }
    grid->setRowStretch(rows.size(), 1);
    grid->setColumnStretch(1, 1);
    return page;
}

QWidget* CityPanel::buildDevelopmentTab() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(14, 16, 14, 12);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(10);
    for (int k = 1; k <= city::CityLayout::DevelopmentCount; ++k)
        m_내정[k - 1] = valueBox(indexedName(u"내정", k), city::CityField::Development1 + k - 1, page);
    // From top to bottom the items stand as 1, 2, 3, 5, 4.
    const int order[] = {1, 2, 3, 5, 4};
    for (int i = 0; i < 5; ++i) {
        const int k = order[i];
        grid->addWidget(caption(city::cityFieldInfo(city::CityField::Development1 + k - 1).header, page), i,
                        0);
        grid->addWidget(m_내정[k - 1], i, 1);
    }
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(1, 1);
    return page;
}

bool CityPanel::prepare() {
    QString error;
    if (!m_editor.prepare(m_host.openedSaveFile(), m_host.names().CityNameTable, &error)) {
        showError(this, error);
        return false;
    }
    {
        const QSignalBlocker blocker(m_도시이름_콤보);
        m_도시이름_콤보->clear();
        m_도시이름_콤보->addItems(m_editor.cityRows());
    }
    m_민심_버튼->setText(m_editor.supportCaption());
    m_map->setCityNames(m_editor.cityRows());
    {
        const QSignalBlocker blocker(m_세력번호_콤보);
        m_세력번호_콤보->clear();
        m_세력번호_콤보->addItems(forceCaptions());
    }
    m_rowTips.clear();
    m_mapTips.clear();
    showForces();
    // The editor has read city 1 already: it is shown as its selection shows it.
    showCityRow(1);
    m_map->setColours(m_editor.buttonColours());
    showValues();
    m_map->서브_도시_지도커서클리어_루틴(1);
    m_도시변경_탭->setCurrentIndex(0);
    return true;
}

CityTableWindow* CityPanel::cityTable() {
    // Made on the first click on 일람: the panel and the save open without it.
    if (!m_도시일람) {
        m_도시일람 = new CityTableWindow(m_host, this);
        connect(m_도시일람, &TableWindow::entryChosen, this, [this](int city) {
            // From the table while another panel is on show: this panel comes forward first, after that
            // one's own question.
            if (!isVisible() && !m_host.bringForward(this)) {
                m_host.tell(QStringLiteral("지금 패널에 머물러 도시 %1을(를) 보이지 않았습니다.").arg(city));
                return;
            }
            selectCity(city);
        });
    }
    return m_도시일람;
}

void CityPanel::open() {
    if (!m_editor.isPrepared() && !prepare()) {
        m_host.closePanels();
        return;
    }
    // Another officer may have become a ruler since the save was opened; the names are read again.
    QString error;
    if (m_editor.readRulers(&error)) showForces();
    if (m_도시일람 && m_도시일람->isVisible()) m_도시일람->showTable();  // the cities may have changed since
    m_도시이름_콤보->setFocus();
    m_도시이름_콤보->lineEdit()->selectAll();
}

QString CityPanel::rulerName(int code) const {
    const int ruler = m_editor.rulerOf(code);
    return ruler < 0 ? QString() : m_host.names().officerName(ruler, m_host.openedSlot()).trimmed();
}

QStringList CityPanel::forceCaptions() const {
    return m_editor.forces().rowCaptions(
        [this](int code) { return 함수_장수이름만찾기_루틴(rulerName(code)); });
}

void CityPanel::showForces() {
    if (!m_editor.isPrepared()) return;
    // Every city selection reads the cities' forces again; the texts are set only when they changed, so a
    // click on the map costs no relayout of the force box.
    const city::ForceList& forces = m_editor.forces();
    // A ruler may have changed since the box was filled (an officer edit): the rows follow his name.
    const QStringList captions = forceCaptions();
    for (int row = 0; row < captions.size() && row < m_세력번호_콤보->count(); ++row)
        if (m_세력번호_콤보->itemText(row) != captions[row]) m_세력번호_콤보->setItemText(row, captions[row]);
    QStringList rowTips;
    for (int row = 0; row < forces.rowCount(); ++row) {
        const int code = forces.rowCodes[row];
        const QString name = rulerName(code);
        rowTips << (code == city::kNeutral ? QStringLiteral("중립: 어느 세력에도 속하지 않은 도시")
                    : name.isEmpty()       ? QStringLiteral("세력 %1 · 군주 없음").arg(code)
                                           : QStringLiteral("세력 %1 · 군주 %2").arg(code).arg(name));
    }
    if (rowTips != m_rowTips) {
        m_rowTips = rowTips;
        for (int row = 0; row < rowTips.size() && row < m_세력번호_콤보->count(); ++row)
            m_세력번호_콤보->setItemData(row, rowTips[row], Qt::ToolTipRole);
    }
    const std::array<int, kCityCount> codes = m_editor.cityCodes();
    QStringList mapTips;
    for (int c = 1; c <= kCityCount; ++c) {
        const int code = codes[c - 1];
        mapTips << forcerulers::cityMapToolTip(m_editor.cityToolTip(c), code,
                                               code < 0 ? QString() : rulerName(code));
    }
    if (mapTips != m_mapTips) {
        m_mapTips = mapTips;
        m_map->setToolTips(mapTips);
    }
    QList<ForceLegend::Entry> legend;
    for (const int code : m_editor.legendCodes())
        legend.append({city::forceColour(code),
                       forcerulers::forceCaption(code, 함수_장수이름만찾기_루틴(rulerName(code)))});
    m_세력_범례->setEntries(legend);
    showForceLabel(m_세력번호_콤보->currentIndex());
}

void CityPanel::showForceLabel(int row) {
    const city::ForceList& forces = m_editor.forces();
    if (row < 0 || row >= forces.rowCount()) {
        m_세력군주_라벨->clear();
        m_세력군주_라벨->setToolTip(QString());
        return;
    }
    const int code = forces.rowCodes[row];
    const QString name = rulerName(code);
    m_세력군주_라벨->setText(forcerulers::forceCaption(code, 함수_장수이름만찾기_루틴(name)));
    m_세력군주_라벨->setToolTip(m_세력번호_콤보->itemData(row, Qt::ToolTipRole).toString());
}

bool CityPanel::eventFilter(QObject* watched, QEvent* event) {
    QLineEdit* line = m_도시이름_콤보->lineEdit();
    if (event->type() == QEvent::FocusOut && watched == m_도시이름_콤보 &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        m_selectNameOnClick = true;
    if (event->type() == QEvent::MouseButtonPress && m_selectNameOnClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // A click on the text part (not on the arrow): the whole name is selected, so typing replaces it.
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        const bool onText = watched == line || (watched == m_도시이름_콤보 && line->geometry().contains(at));
        if (onText) {
            m_도시이름_콤보->setFocus(Qt::MouseFocusReason);
            line->selectAll();
            m_selectNameOnClick = false;
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CityPanel::showCityRow(int city) {
    const QSignalBlocker blocker(m_도시이름_콤보);
    m_도시이름_콤보->setCurrentIndex(city - 1);
    // A text typed before (one that found no city) gives way to the name of the city on show.
    m_도시이름_콤보->setEditText(m_도시이름_콤보->itemText(city - 1));
    m_cityHeading->setText(m_editor.cityToolTip(city));
    // The name on show is selected, so a name typed next replaces it; the next click selects it too.
    m_도시이름_콤보->lineEdit()->selectAll();
    m_selectNameOnClick = true;
}

bool CityPanel::startPick(CityPick purpose, int city, std::function<void(const PickedCity&)> picked,
                          std::function<void()> ended) {
    return m_picker->start(purpose, city, std::move(picked), std::move(ended));
}

bool CityPanel::isPicking() const {
    return m_picker->isPicking();
}

void CityPanel::cancelPick() {
    m_picker->cancel();
}

bool CityPanel::selectCity(int city) {
    if (!m_editor.isPrepared() || city < 1 || city > kCityCount) return false;
    // The save question is the city panel's own, asked while it is on show: a pick for the officer panel
    // (the map shown without the panel) moves over the map only.
    if (isVisible() && !leave()) {
        // 취소, or the typed values could not be written: they stay on show with the city they belong to.
        showCityRow(m_editor.currentCity());
        return false;
    }
    if (!서브_도시_도시데이터_로드_루틴(qint16(city))) {
        showCityRow(m_editor.currentCity());
        return false;
    }
    showCityRow(city);
    m_map->서브_도시_지도커서클리어_루틴(city);
    emit citySelected(city);
    return true;
}

bool CityPanel::서브_도시_도시데이터_로드_루틴(qint16 Dosi_ListIndex) {
    QString error;
    if (!m_editor.select(Dosi_ListIndex, &error)) {
        showError(this, error);
        return false;
    }
    m_map->setColours(m_editor.buttonColours());
    showValues();
    showForces();
    return true;
}

void CityPanel::showValues() {
    const city::CityValues& shown = m_editor.shownValues();
    for (int f = 0; f < city::CityField::Count; ++f) m_boxes[f]->setText(shown.texts[f]);
    selectForceRow(shown.forceRow);
    m_민심_버튼->setText(m_editor.supportCaption());
}

void CityPanel::selectForceRow(int row) {
    {
        const QSignalBlocker blocker(m_세력번호_콤보);
        // A force byte the list cannot show (a damaged save) shows no row; the save keeps the byte.
        m_세력번호_콤보->setPlaceholderText(
            QStringLiteral("(%1)").arg(m_editor.isPrepared() ? int(m_editor.buffer().forceEntry()) : 0));
        m_세력번호_콤보->setCurrentIndex(row >= 0 && row < m_세력번호_콤보->count() ? row : -1);
    }
    m_forceRow = m_세력번호_콤보->currentIndex();
    showForceLabel(m_forceRow);
    const city::BoxColours colours = m_editor.forceBoxColours(row);
    m_세력번호_콤보->setColours(colours.text, colours.background);
    // Disabled and enabled again at once, the box lets go of the keyboard focus.
    m_세력번호_콤보->setEnabled(false);
    m_세력번호_콤보->setEnabled(true);
}

city::CityValues CityPanel::valuesOnShow() const {
    city::CityValues values;
    values.forceRow = m_세력번호_콤보->currentIndex();
    for (int f = 0; f < city::CityField::Count; ++f) values.texts[f] = m_boxes[f]->text();
    return values;
}

bool CityPanel::서브_도시_도시데이터_저장_루틴(qint16 Dosi_ListIndex) {
    if (Dosi_ListIndex != m_editor.currentCity()) return false;
    QGuiApplication::inputMethod()->commit();
    QString error;
    recordio::WriteFailure failure = recordio::WriteFailure::None;
    if (!m_editor.save(valuesOnShow(), &error, &failure)) {
        if (failure != recordio::WriteFailure::Changed) {
            showError(this, error);
        } else if (askFileChanged(this, error) == ChangedAnswer::Reload) {
            if (m_editor.reload(&error)) {
                m_map->setColours(m_editor.buttonColours());
                showValues();
                showForces();
            } else {
                showError(this, error);
            }
        }
        return false;
    }
    // The map, its tool tips and its legend show the saved force at once.
    m_map->setColours(m_editor.buttonColours());
    showForces();
    m_host.reportSaved({QFileInfo(m_editor.slotPath()).fileName()});
    return true;
}

void CityPanel::toggleSupport() {
    m_editor.toggleSupport();
    m_editor.note(city::CityAction::ToggleSupport);
    m_민심_버튼->setText(m_editor.supportCaption());
}

void CityPanel::saveClicked() {
    if (!m_editor.isPrepared()) return;
    서브_도시_도시데이터_저장_루틴(qint16(m_editor.currentCity()));
}

bool CityPanel::leave() {
    return leaveEntry(
        this, m_editor.isPrepared() && m_editor.changed(),
        [this] { return 서브_도시_도시데이터_저장_루틴(qint16(m_editor.currentCity())); },
        [this] {
            // 아니오: the boxes show the city as read again, so nothing discarded can be saved later.
            m_editor.discard();
            showValues();
        });
}

void CityPanel::closeClicked() {
    // A refused save or 취소 keeps the panel open with the typed values on show.
    if (leave()) m_host.closePanels();
}

}  // namespace city
