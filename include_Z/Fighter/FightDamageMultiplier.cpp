/*
 * Builds one damage factor as a running product, starting from the attacker's leader, or from 1
 * without a leader. Each rule that applies scales the result so far; a leader's 1.5 against an
 * assist victim's 0.5 gives 0.75 before the mode factors.
 */
#include "include_Z/Fighter/FightDamageMultiplier.h"

#include "include_Z/Fighter/FighterSceneQueries.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Modes/TypingOfTheVants.h"
#include "system/SceneEnums.h"

#include "morvane/poison_clock.h"

using namespace FighterSlots;

namespace {}  // namespace

float FightDamageMultiplier::For(const ZSprite& attacker, const ZSprite& victim) {
    const ZSprite* leader = attacker.GetLeader();
    float m = leader != nullptr ? leader->Slot(DAMAGEMULT) : 1.0f;
    if (victim.Slot(ISPOINT) == 0.0f) {
        m *= victim.Slot(ASSISTDMGMOD);
    }
    FighterSceneQueries& scene = FighterSceneQueries::Get();
    float typing = 1.0f;
    // The scene is asked only while typing mode is on, and its factor counts only when it returns
    // true.
    if (TypingOfTheVants::GetInstance()->IsEnabled() &&
        scene.GetTypingDamageMultFor(&attacker, typing)) {
        m *= typing;
    }
    const FightSceneValues& v = scene.Values();
    if (v.challengeMode && v.fightType == SceneEnums::FIGHT_TYPE_TRIALS) {
        m *= scene.ChallengeModeWasDamageAllowed(&attacker);
    }
    if (v.survivalMode && v.fightType == SceneEnums::FIGHT_TYPE_ARCADE) {
        m *= scene.SurvivalModeModifier();
    }
    return m;
}
