/*
 * Builds the picture stores and button pages for tactics and specialties and shows a skill state
 * on them. The stores are made first and handed to the show functions together with a page, which
 * pick a store by number and set it on the matching button. A click only calls the function given
 * by the caller; the pages keep no state, so the caller must call a show function to change a
 * picture. Numbers run from 1 in calls and names, while the arrays start at 0.
 */
#include "widgets/skill_pages.h"

#include <QGridLayout>
#include <QPushButton>

#include "widgets/image_buttons.h"
#include "widgets/names.h"
#include "widgets/officer_pictures.h"

using namespace gamefiles;

namespace widgets {

SkillStores makeSkillStores(QWidget* owner) {
    // Each picture is drawn when a button first shows it, once per process.
    SkillStores stores;
    const QColor tacticColour(222, 186, 120), specialtyColour(150, 190, 150);
    // Tactics and specialties share one picture for the off state; only their on pictures differ
    // by name and colour.
    const auto off = [] { return officerpictures::toggleOff(); };
    for (int k = 1; k <= kTacticCount; ++k)
        stores.tactics[k - 1] = new ToggleStore(
            indexedName(u"전법_켬끔", k),
            [k, tacticColour] { return officerpictures::toggleOn(kTacticNames[k - 1], tacticColour); }, off,
            owner);
    for (int k = 1; k <= kSpecialtyCount; ++k)
        stores.specialties[k - 1] = new ToggleStore(
            indexedName(u"특기_켬끔", k),
            [k, specialtyColour] {
                return officerpictures::toggleOn(kSpecialtyNames[k - 1], specialtyColour);
            },
            off, owner);
    for (int level = 0; level <= 8; ++level) {
        // A level has no off state, so the same picture serves for both sides of its store.
        const auto picture = [level] { return officerpictures::level(level); };
        stores.levels[level] = new ToggleStore(indexedName(u"레벨", level), picture, picture, owner);
    }
    return stores;
}

TacticPage makeTacticPage(QWidget* parent, const std::function<void(int)>& click,
                          const std::function<void()>& all) {
    TacticPage t;
    t.page = new QWidget(parent);
    auto* grid = new QGridLayout(t.page);
    grid->setContentsMargins(14, 12, 14, 10);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);
    for (int k = 1; k <= kTacticCount; ++k) {
        auto* button = new PictureButton(indexedName(u"전법_버튼", k), officerpictures::kToggleSize, t.page);
        button->setToolTip(kTacticNames[k - 1]);
        auto* level = new PictureButton(indexedName(u"전법_레벨", k), officerpictures::kLevelSize, t.page);
        // The fourth tactic's level carries a tooltip of its own instead of the tactic's name.
        level->setToolTip(k == 4 ? QStringLiteral("기술") : kTacticNames[k - 1]);
        // The lambda holds its own copy of click, as the caller's reference may be gone by the
        // time of a click. The page as context ends the connection with it.
        QObject::connect(button, &QAbstractButton::clicked, t.page, [click, k] { click(k); });
        QObject::connect(level, &QAbstractButton::clicked, t.page, [click, k] { click(k); });
        t.buttons[k - 1] = button;
        t.levels[k - 1] = level;
        // Three tactics a row, each taking two columns for button and level: k = 5 gives row 1,
        // column 2, with its level in column 3. Fifteen tactics fill rows 0 to 4, which leaves row
        // 5 for the button below.
        const int row = (k - 1) / 3, column = ((k - 1) % 3) * 2;
        grid->addWidget(button, row, column);
        grid->addWidget(level, row, column + 1);
    }
    auto* allButton = new QPushButton(QStringLiteral("전체"), t.page);
    allButton->setObjectName(QStringLiteral("전체전법"));
    allButton->setToolTip(QStringLiteral("모든 전법을 배움"));
    QObject::connect(allButton, &QPushButton::clicked, t.page, [all] { all(); });
    grid->addWidget(allButton, 5, 0);
    // The empty row and column after the last used ones take the spare room, so the buttons stay
    // together at the top left.
    grid->setRowStretch(6, 1);
    grid->setColumnStretch(6, 1);
    return t;
}

SpecialtyPage makeSpecialtyPage(QWidget* parent, const std::function<void(int)>& click,
                                const std::function<void()>& all) {
    SpecialtyPage s;
    s.page = new QWidget(parent);
    auto* grid = new QGridLayout(s.page);
    grid->setContentsMargins(14, 12, 14, 10);
    grid->setSpacing(6);
    for (int k = 1; k <= kSpecialtyCount; ++k) {
        auto* button = new PictureButton(indexedName(u"특기_버튼", k), officerpictures::kToggleSize, s.page);
        button->setToolTip(kSpecialtyNames[k - 1]);
        QObject::connect(button, &QAbstractButton::clicked, s.page, [click, k] { click(k); });
        s.buttons[k - 1] = button;
        // Five a row: k = 26 gives row 5, column 0, which is why the button for all specialties
        // sits at row 5, column 1.
        grid->addWidget(button, (k - 1) / 5, (k - 1) % 5);
    }
    auto* allButton = new QPushButton(QStringLiteral("전체"), s.page);
    allButton->setObjectName(QStringLiteral("전체특기"));
    allButton->setToolTip(QStringLiteral("모든 특기를 배움"));
    QObject::connect(allButton, &QPushButton::clicked, s.page, [all] { all(); });
    grid->addWidget(allButton, 5, 1);
    grid->setRowStretch(6, 1);
    grid->setColumnStretch(5, 1);
    return s;
}

// k must lie in 1..15, as it indexes the arrays unchecked. The level is clamped instead: 11 shows
// the picture of 8, and -2 that of 0 with the tactic's button off.
void showTacticLevel(const SkillStores& stores, const TacticPage& page, int k, int level) {
    const ToggleStore* store = stores.tactics[k - 1];
    page.buttons[k - 1]->setPicture(store, level >= 1);
    page.levels[k - 1]->setPicture(stores.levels[qBound(0, level, 8)], true);
}

void showSpecialtyFlag(const SkillStores& stores, const SpecialtyPage& page, int k, bool on) {
    const ToggleStore* store = stores.specialties[k - 1];
    page.buttons[k - 1]->setPicture(store, on);
}

void showSkills(const SkillStores& stores, const TacticPage& tactics, const SpecialtyPage& specialties,
                const SkillState& state) {
    for (int k = 1; k <= kSpecialtyCount; ++k) showSpecialtyFlag(stores, specialties, k, state.specialty(k));
    for (int k = 1; k <= kTacticCount; ++k) showTacticLevel(stores, tactics, k, state.tacticLevel(k));
}

}  // namespace widgets
