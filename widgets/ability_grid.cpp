/*
 * Builds the ability and experience number boxes of one officer on a page the caller supplies,
 * then moves values between them and plain arrays. The constructor fills both box arrays; show()
 * writes into them and the two getters read them back. No separate copy of the numbers is kept, so
 * the getters return what the boxes hold at that moment.
 */
#include "widgets/ability_grid.h"

#include <QGridLayout>
#include <QLabel>

#include "widgets/captions.h"
#include "widgets/edit_boxes.h"
#include "widgets/names.h"
#include "widgets/officer_header.h"

using namespace gamefiles;

namespace widgets {

namespace officerparts {

namespace {
constexpr int kBoxWidth = 70;
}

AbilityGrid::AbilityGrid(QWidget* page, QGridLayout* grid, const AbilityGridPlace& place,
                         const std::function<void()>& typed) {
    grid->addWidget(new QLabel(QStringLiteral("능력치"), page), place.titleRow, 1);
    grid->addWidget(new QLabel(QStringLiteral("경험치"), page), place.titleRow, place.experienceColumn);
    for (int i = 0; i < kAbilityCount; ++i) {
        // Names count from 1 and the arrays from 0: abilityBoxes[0] is 능력치(1).
        abilityBoxes[i] =
            new NumberBox(indexedName(u"능력치", i + 1), place.abilityMax, place.abilityMax, page);
        abilityBoxes[i]->setToolTip(kAbilityNames[i]);
        experienceBoxes[i] =
            new NumberBox(indexedName(u"경험치", i + 1), place.experienceMax, place.experienceMax, page);
        experienceBoxes[i]->setToolTip(kExperienceNames[i]);
        for (NumberBox* box : {abilityBoxes[i], experienceBoxes[i]}) {
            box->setFixedWidth(kBoxWidth);
            // With page as context the connection ends when page is destroyed. Qt stores its own
            // copy of typed, so the caller may pass a temporary.
            QObject::connect(box, &EditBox::keyTyped, page, typed);
        }
        // Skips the title row: titleRow 0 puts the four abilities in rows 1 to 4.
        const int row = place.titleRow + 1 + i;
        grid->addWidget(caption(kAbilityCaptions[i], page), row, 0);
        grid->addWidget(abilityBoxes[i], row, 1);
        grid->addWidget(experienceBoxes[i], row, place.experienceColumn);
    }
}

void AbilityGrid::show(const std::array<int, kAbilityCount>& abilities,
                       const std::array<int, kAbilityCount>& experience) {
    for (int i = 0; i < kAbilityCount; ++i) {
        abilityBoxes[i]->setValue(abilities[i]);
        experienceBoxes[i]->setValue(experience[i]);
    }
}

std::array<int, kAbilityCount> AbilityGrid::abilities() const {
    std::array<int, kAbilityCount> values{};
    for (int i = 0; i < kAbilityCount; ++i) values[i] = abilityBoxes[i]->value();
    return values;
}

// Entry i belongs to the same ability as entry i of abilities().
std::array<int, kAbilityCount> AbilityGrid::experience() const {
    std::array<int, kAbilityCount> values{};
    for (int i = 0; i < kAbilityCount; ++i) values[i] = experienceBoxes[i]->value();
    return values;
}

}  // namespace officerparts

}  // namespace widgets
