#pragma once
// The tactic and specialty tabs that the officer panel and the new-officer dialog share: the hidden image
// stores of their pictures (전법_켬끔(1..15), 특기_켬끔(1..26), 레벨(0..8)), the pages with the indexed
// buttons (전법_버튼, 전법_레벨, 특기_버튼, 전체전법, 전체특기), and how a level or a flag is shown.

#include <QWidget>
#include <array>
#include <functional>

#include "gamefiles/game_tables.h"

namespace widgets {

class PictureButton;
class ToggleStore;

struct SkillStores {
    std::array<ToggleStore*, gamefiles::kTacticCount> tactics{};
    std::array<ToggleStore*, gamefiles::kSpecialtyCount> specialties{};
    std::array<ToggleStore*, 9> levels{};  // 0..6 the levels a click gives, 7 and 8 only from a file
};
// The stores, drawn once, as hidden children of owner.
SkillStores makeSkillStores(QWidget* owner);

struct TacticPage {
    QWidget* page = nullptr;
    std::array<PictureButton*, gamefiles::kTacticCount> buttons{};
    std::array<PictureButton*, gamefiles::kTacticCount> levels{};
};
// click(k) runs for a click on tactic k (1..15) or on its level; all() for 전체전법.
TacticPage makeTacticPage(QWidget* parent, const std::function<void(int)>& click,
                          const std::function<void()>& all);

struct SpecialtyPage {
    QWidget* page = nullptr;
    std::array<PictureButton*, gamefiles::kSpecialtyCount> buttons{};
};
// click(k) runs for a click on specialty k (1..26); all() for 전체특기.
SpecialtyPage makeSpecialtyPage(QWidget* parent, const std::function<void(int)>& click,
                                const std::function<void()>& all);

// Shows tactic k (1..15) at level 0..8 and specialty k (1..26) on or off.
void showTacticLevel(const SkillStores& stores, const TacticPage& page, int k, int level);
void showSpecialtyFlag(const SkillStores& stores, const SpecialtyPage& page, int k, bool on);
// Shows every tactic level and specialty flag of state.
void showSkills(const SkillStores& stores, const TacticPage& tactics, const SpecialtyPage& specialties,
                const gamefiles::SkillState& state);

}  // namespace widgets
