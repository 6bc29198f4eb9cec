/*
 * Defines the shared name tables and two small rules, face stepping and row search. The tactic,
 * specialty and face-step tables are indexed from 0 while their buttons count from 1, so button k
 * uses entry k - 1. Both functions depend only on their arguments.
 */
#include "gamefiles/game_tables.h"

namespace gamefiles {

// The order matters: itemSpecialtyNames picks entries through SpecialtyButtonOfGame, so moving a
// name here changes which item specialty it labels. A missing entry would still compile and leave
// an empty text at the end.
const std::array<QString, kSpecialtyCount> kSpecialtyNames{
    QStringLiteral("귀모"), QStringLiteral("신산"), QStringLiteral("소문"), QStringLiteral("보병"),
    QStringLiteral("기병"), QStringLiteral("노병"), QStringLiteral("수군"), QStringLiteral("정찰"),
    QStringLiteral("전능"), QStringLiteral("신안"), QStringLiteral("축성"), QStringLiteral("경비"),
    QStringLiteral("발명"), QStringLiteral("위풍"), QStringLiteral("변설"), QStringLiteral("반계"),
    QStringLiteral("도발"), QStringLiteral("혼란"), QStringLiteral("용맹"), QStringLiteral("지낭"),
    QStringLiteral("지략"), QStringLiteral("인덕"), QStringLiteral("의술"), QStringLiteral("천문"),
    QStringLiteral("경작"), QStringLiteral("상재")};

const std::array<QString, kTacticCount> kTacticNames{
    QStringLiteral("돌격"), QStringLiteral("난격"), QStringLiteral("교란"),   QStringLiteral("기습"),
    QStringLiteral("창진"), QStringLiteral("차현"), QStringLiteral("불화살"), QStringLiteral("제사"),
    QStringLiteral("난사"), QStringLiteral("질풍"), QStringLiteral("격류"),   QStringLiteral("열화"),
    QStringLiteral("낙석"), QStringLiteral("요술"), QStringLiteral("공성")};

const std::array<QString, kAbilityCount> kAbilityNames{QStringLiteral("무력"), QStringLiteral("지력"),
                                                       QStringLiteral("정치력"), QStringLiteral("매력")};
// Differs from kAbilityNames only in the third entry, 정치 in place of 정치력.
const std::array<QString, kAbilityCount> kAbilityCaptions{QStringLiteral("무력"), QStringLiteral("지력"),
                                                          QStringLiteral("정치"), QStringLiteral("매력")};
const std::array<QString, kAbilityCount> kExperienceNames{
    QStringLiteral("무력경험치"), QStringLiteral("지력경험치"), QStringLiteral("정치력경험치"),
    QStringLiteral("매력경험치")};

int steppedFace(int face, int button) {
    // The fourth and eighth entries are placeholders, since those buttons return before the table
    // is read.
    constexpr int kSteps[8] = {-1, -10, -100, 0, 1, 10, 100, 0};
    if (button == 4) return 0;
    if (button == 8) return kHighestFace;
    const int stepped = button >= 1 && button <= 8 ? face + kSteps[button - 1] : face;
    // From face 840, button 6 reaches 850 and is held at 845; from face 3, button 2 reaches -7 and
    // gives 0. The limits also apply when the button is unknown.
    return stepped < 0 ? 0 : stepped > kHighestFace ? kHighestFace : stepped;
}

const std::array<QString, 8> kFaceStepCaptions{
    QStringLiteral("<"), QStringLiteral("<<"), QStringLiteral("<<<"), QStringLiteral("|<"),
    QStringLiteral(">"), QStringLiteral(">>"), QStringLiteral(">>>"), QStringLiteral(">|")};

int findRow(const QStringList& rows, const QString& typed) {
    for (int row = 0; row < rows.size(); ++row)
        if (rows[row].contains(typed, Qt::CaseInsensitive)) return row;
    // An empty list ends here whatever was typed.
    return -1;
}

}  // namespace gamefiles
