#pragma once
// Numbers and names that several editors share: how many officers, cities and faces the game has, the
// separator entries of the officer list, the names of the 15 tactics and 26 specialties, and the order in
// which the game numbers specialties compared with the specialty buttons.

#include <QString>
#include <QStringList>
#include <array>

namespace gamefiles {

constexpr int kOfficerCount = 824;  // officers 0 ... 823
constexpr int kCityCount = 50;      // cities 1 ... 50
constexpr int kFaceCount = 846;     // faces 0 ... 845, big and small alike
constexpr int kHighestFace = kFaceCount - 1;
constexpr int kFirstSeparator = 658, kSecondSeparator = 659;
inline const QString kSeparatorName = QStringLiteral("=========");
// An empty officer reference (active-officer table, player slots).
constexpr qint16 NoOfficer = 1720;

// True when the value names an officer (0 ... 823).
constexpr bool isOfficerNumber(int value) {
    return value >= 0 && value < kOfficerCount;
}

constexpr int kTacticCount = 15, kSpecialtyCount = 26;

// The game's specialty g (0..25, used by the item table) shown on specialty button SpecialtyButtonOfGame[g].
inline constexpr std::array<int, kSpecialtyCount> SpecialtyButtonOfGame{
    19, 20, 21, 22, 23, 24, 25, 26, 11, 12, 13, 14, 15, 16, 17, 18, 3, 4, 5, 6, 7, 8, 9, 10, 1, 2};

// Names drawn on the specialty buttons 1..26 and the tactic buttons 1..15 (index 0 = button 1).
extern const std::array<QString, kSpecialtyCount> kSpecialtyNames;
extern const std::array<QString, kTacticCount> kTacticNames;

// The four abilities in box order: their names (also in refusals and tool tips), the short captions beside
// the boxes, and the names of their experience.
constexpr int kAbilityCount = 4;
extern const std::array<QString, kAbilityCount> kAbilityNames;     // "무력" "지력" "정치력" "매력"
extern const std::array<QString, kAbilityCount> kAbilityCaptions;  // "무력" "지력" "정치" "매력"
extern const std::array<QString, kAbilityCount> kExperienceNames;  // "무력경험치" ...

// Tactic levels as the editors cycle them: a click raises a level by one, from 6 back to 0 (a level 7 or 8
// read from a file also goes to 0); 전체전법 sets every tactic to 6, also where a higher one was stored.
constexpr int kHighestClickedLevel = 6;
constexpr int nextTacticLevel(int level) {
    return level >= kHighestClickedLevel || level < 0 ? 0 : level + 1;
}
constexpr int kAllTacticsLevel = kHighestClickedLevel;

// The tactic levels and specialty flags of the officer on show in an editor, with the clicks that change
// them: a tactic click follows nextTacticLevel, 전체전법 sets kAllTacticsLevel everywhere, a specialty click
// turns the flag over and 전체특기 sets every flag. Tactic k is 1..15 and specialty k 1..26 (button order);
// each record turns the arrays into its own bits.
struct SkillState {
    std::array<int, kTacticCount> tactics{};
    std::array<bool, kSpecialtyCount> specialties{};

    int tacticLevel(int k) const { return tactics[k - 1]; }
    bool specialty(int k) const { return specialties[k - 1]; }
    void clickTactic(int k) { tactics[k - 1] = nextTacticLevel(tactics[k - 1]); }
    void allTactics() { tactics.fill(kAllTacticsLevel); }
    void clickSpecialty(int k) { specialties[k - 1] = !specialties[k - 1]; }
    void allSpecialties() { specialties.fill(true); }
    bool operator==(const SkillState&) const = default;
};

// The eight face-step buttons of every panel that chooses a face (1 ... 8: one back, ten back, a hundred
// back, the first face, one on, ten on, a hundred on, the last face): the face they lead to from `face`,
// kept within 0 ... 845. Any other button leaves the face as it is.
int steppedFace(int face, int button);
// Captions of the face-step buttons 1 ... 8: "<" "<<" "<<<" "|<" ">" ">>" ">>>" ">|".
extern const std::array<QString, 8> kFaceStepCaptions;

// The find rule of every list that finds a row on Enter: the first row, from the top, whose text contains
// the typed text in any letter case; -1 when none does. An empty text finds the first row.
int findRow(const QStringList& rows, const QString& typed);

}  // namespace gamefiles
