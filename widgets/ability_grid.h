#pragma once
// The ability grid of the editors that show one officer: the titles 능력치 and 경험치, the captions of the
// four abilities and the number boxes 능력치(1..4) and 경험치(1..4), with the ability names as tool tips.

#include <array>
#include <functional>

#include "gamefiles/game_tables.h"

class QGridLayout;
class QWidget;

namespace widgets {

class NumberBox;

namespace officerparts {

struct AbilityGridPlace {
    int titleRow = 0;          // the titles; the abilities follow in the rows below
    int experienceColumn = 2;  // captions in column 0, abilities in column 1
    int abilityMax = 100;
    int experienceMax = 100;
};

class AbilityGrid {
public:
    // Creates the boxes on page and places them in grid; typed() runs for every key the player types.
    AbilityGrid(QWidget* page, QGridLayout* grid, const AbilityGridPlace& place,
                const std::function<void()>& typed);

    void show(const std::array<int, gamefiles::kAbilityCount>& abilities,
              const std::array<int, gamefiles::kAbilityCount>& experience);
    std::array<int, gamefiles::kAbilityCount> abilities() const;
    std::array<int, gamefiles::kAbilityCount> experience() const;

    std::array<NumberBox*, gamefiles::kAbilityCount> abilityBoxes{};
    std::array<NumberBox*, gamefiles::kAbilityCount> experienceBoxes{};
};

}  // namespace officerparts

}  // namespace widgets
