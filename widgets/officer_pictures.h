#pragma once
// Pictures of the officer panel, drawn once per process when first asked for and shared by every panel and
// dialog that shows them: a tactic's or specialty's name on a coloured field (on), two grey question marks
// (off), and the level marks 미, Lv1..Lv5, 완 (and Lv7, Lv8, which only a file can hold).

#include <QPixmap>
#include <QSize>
#include <QString>

namespace widgets {

namespace officerpictures {
constexpr QSize kToggleSize{74, 30};
constexpr QSize kLevelSize{40, 30};

QPixmap toggleOn(const QString& name, const QColor& field);
QPixmap toggleOff();
QPixmap level(int level);  // 0..8
QString levelText(int level);
}  // namespace officerpictures

}  // namespace widgets
