#pragma once
// The strategic map: a drawn landscape of rivers, mountains and coast with one square button per city,
// filled with the colour of the force that owns it. The current city carries a marker, and the city under
// the mouse another one while its name is shown. The city panel shows the map beside its fields, and the
// officer panel uses the same map to pick a city.
//
// Items of 도시버튼: 1..50 the cities, 0 (hidden) keeps the hover marker, 52 (hidden) the current-city
// marker. Button places are given in twips on a map 3630 twips wide; the widget scales them to its size.

#include <QAbstractButton>
#include <QPixmap>
#include <QWidget>
#include <array>

#include "gamefiles/game_tables.h"

class QLabel;

namespace city {

class CityButton : public QAbstractButton {
    Q_OBJECT
public:
    CityButton(int item, QWidget* parent);
    int item() const { return m_item; }
    void setColour(const QColor& colour);
    QColor colour() const { return m_colour; }
    // The marker drawn over the colour (an empty pixmap: none).
    void setPicture(const QPixmap& picture);
    const QPixmap& picture() const { return m_picture; }

signals:
    void hovered(int item);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int m_item;
    QColor m_colour{0, 0, 0};
    QPixmap m_picture;
};

class CityMapWidget : public QWidget {
    Q_OBJECT
public:
    explicit CityMapWidget(QWidget* parent);

    // Item 0..50 or 52; nullptr for any other.
    CityButton* cityButton(int item) const;
    // City c's name (rows[c - 1]), shown on the name plate 임시도시이름 for the city under the mouse and
    // otherwise for the current city; also the tool tip of its button until setToolTips() names its force.
    void setCityNames(const QStringList& rows);
    // The tool tips of the city buttons ("성도 · 유비군"), tips[c - 1] for city c.
    void setToolTips(const QStringList& tips);
    QString cityName(int city) const;
    void setColours(const std::array<QColor, gamefiles::kCityCount>& colours);

    // Clears every marker and marks `city` as the current city (the hover marker goes too).
    void 서브_도시_지도커서클리어_루틴(int city);
    int markedCity() const { return m_current; }
    int hoverCity() const { return m_hover; }

signals:
    void cityClicked(int city);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void hoverOver(int city);
    void showMarkers();
    void showNamePlate();

    std::array<CityButton*, 53> m_도시버튼{};  // items 0..50 and 52; 51 is not used
    QLabel* m_임시도시이름 = nullptr;
    QStringList m_names;
    QPixmap m_backdrop;
    int m_current = 0;
    int m_hover = 0;
};

// The legend of the map's colours: a swatch of each force's colour with the name of its ruler, in rows that
// wrap at the widget's width.
class ForceLegend : public QWidget {
    Q_OBJECT
public:
    struct Entry {
        QColor colour;
        QString text;
    };
    explicit ForceLegend(QWidget* parent);
    void setEntries(const QList<Entry>& entries);
    const QList<Entry>& entries() const { return m_entries; }
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    // The rectangle of each entry for a given width, and the height they need.
    QList<QRect> layoutEntries(int width, int* height) const;
    QList<Entry> m_entries;
};

}  // namespace city
