#include "city/city_map_picker.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <utility>

#include "city/city_map.h"
#include "city/city_panel.h"

using namespace widgets;

namespace city {

CityMapPicker::CityMapPicker(CityPanel& panel, QWidget* map, std::function<int(int)> twips)
    : QObject(&panel), m_panel(panel), m_map(map), m_twips(std::move(twips)) {
    m_도시지도_취소 = new QPushButton(QStringLiteral("취소"), m_map);
    m_도시지도_취소->setObjectName(QStringLiteral("도시지도_취소"));
    m_도시지도_취소->setToolTip(QStringLiteral("닫기"));
    m_도시지도_취소->hide();
    connect(m_도시지도_취소, &QPushButton::clicked, this, &CityMapPicker::cancel);
    // The frame drawn around the map while another panel picks a city on it, below the map.
    m_지도테두리 = new QFrame(m_map->parentWidget());
    m_지도테두리->setObjectName(QStringLiteral("지도테두리"));
    m_지도테두리->setGeometry(m_twips(MapGeometry::FramePlace.left), m_twips(MapGeometry::FramePlace.top),
                              m_twips(MapGeometry::FrameWidth), m_twips(MapGeometry::FrameHeight));
    m_지도테두리->setStyleSheet(
        QStringLiteral("QFrame#지도테두리 { background: rgb(59, 47, 34);"
                       " border: 3px solid #c9a85c; border-radius: 6px; }"));
    m_hint = new QLabel(m_지도테두리);
    m_hint->setObjectName(QStringLiteral("pickHint"));
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setStyleSheet(QStringLiteral("color: #f0dca8; font-weight: bold; background: transparent;"));
    m_hint->setGeometry(0, 0, m_twips(MapGeometry::PickerPlace.left - MapGeometry::FramePlace.left),
                        m_twips(MapGeometry::FrameHeight));
    m_지도테두리->hide();
    connect(&m_panel, &CityPanel::citySelected, this, &CityMapPicker::citySelected);
}

bool CityMapPicker::start(CityPick purpose, int city, std::function<void(const PickedCity&)> picked,
                          std::function<void()> ended) {
    if (isPicking()) return false;
    if (!m_panel.editor().isPrepared() && !m_panel.prepare()) return false;
    // The asking panel's city becomes the map's current city, as a click on its button would make it.
    if (city > 0 && !m_panel.selectCity(city)) return false;
    m_purpose = purpose;
    m_picked = std::move(picked);
    m_ended = std::move(ended);
    m_parked = m_map->pos();
    m_도시지도_취소->adjustSize();
    // In the open sea at the bottom right, where no city lies.
    m_도시지도_취소->move(m_map->width() - m_도시지도_취소->width() - 8,
                          m_map->height() - m_도시지도_취소->height() - 8);
    m_hint->setText(purpose == CityPick::Force ? QStringLiteral("세력을\n정할\n도시를\n고르세요")
                                               : QStringLiteral("옮겨 갈\n도시를\n고르세요"));
    m_도시지도_취소->show();
    m_도시지도_취소->raise();
    m_map->move(m_twips(MapGeometry::PickerPlace.left), m_twips(MapGeometry::PickerPlace.top));
    m_지도테두리->show();
    m_지도테두리->raise();
    m_map->show();
    m_map->raise();
    return true;
}

void CityMapPicker::cancel() {
    if (!isPicking()) return;
    // The map's current city is selected again, which puts its markers back and ends the pick; a city that
    // could no longer be read leaves the pick open: it ends here all the same.
    m_cancelling = true;
    m_panel.selectCity(m_panel.editor().currentCity());
    m_cancelling = false;
    if (isPicking()) end();
}

void CityMapPicker::citySelected() {
    if (!isPicking()) return;
    const bool cancelled = m_cancelling;
    const auto picked = std::exchange(m_picked, {});
    end();
    if (cancelled || !picked) return;
    const CityEditor& cities = m_panel.editor();
    PickedCity pick;
    pick.city = cities.currentCity();
    pick.forceCode = cities.forces().codeOfEntry(quint8(cities.buffer().forceEntry()));
    picked(pick);
}

void CityMapPicker::end() {
    m_map->hide();
    m_map->move(m_parked);
    m_지도테두리->hide();
    m_도시지도_취소->hide();
    m_purpose.reset();
    m_picked = {};
    if (const auto ended = std::exchange(m_ended, {})) ended();
}

}  // namespace city
