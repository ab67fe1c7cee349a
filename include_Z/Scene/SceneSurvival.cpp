/*
 * Keeps a survival run going from one fight to the next. StartRun installs a table helper, sets
 * the fight type and then reads the current node, in that order because the node is only followed
 * while the run is active and a helper exists. ApplySurvivalCarryOver scales the first team's life
 * at round set-up and rearms the restore, and SurvivalRestore later feeds the remaining life and
 * round time to Restore. The palette hook reads only the node stored by FollowTableNode, so that
 * must be called again whenever the table position moves.
 */
#include "include_Z/Scene/SceneSurvival.h"

#include <array>
#include <cstdint>
#include <memory>

#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Modes/AchieveTrophyManager.h"
#include "include_Z/Scene/Scene.h"
#include "system/DJB2Hash.h"
#include "system/ZOutput.h"

#include "morvane/poison_clock.h"

using namespace FighterSlots;

namespace {

constexpr int kPalFXSelf2 = 75;
constexpr int kPalFXSelf2Time = 76;
constexpr int kSurvivalBossNode = 100;
constexpr int kSurvivalFinalBossNode = 180;
constexpr int kSerenityWins = 10;
constexpr int kSerenityAchievement = 21;

struct Tags {
    uint32_t bossRed = DJB2Hash("Survival_Boss_Red");
    uint32_t bossGold = DJB2Hash("Survival_Boss_Gold");
};

// The names are hashed once, on the first call, and shared from then on.
const Tags& T() {
    static const Tags tags;
    return tags;
}

}  // namespace

void SceneSurvival::SurvivalModeInteractivity_Update(bool /*runFrame*/, ZInput* /*inputs*/) {
    const int node = currentNode;
    if (node < 0 || mScene->mFight.mMatchState > SceneTypes::MATCH_STATE_FIGHT ||
        (node != kSurvivalBossNode && node != kSurvivalFinalBossNode)) {
        return;
    }
    const uint32_t palette = node == kSurvivalBossNode ? T().bossRed : T().bossGold;
    // In team order, up to the first empty member.
    for (int position = 3; position < SceneTypes::kNumSlots; ++position) {
        ZSprite* s = mScene->GetPlayerByNum(position);
        if (s == nullptr) {
            break;
        }
        s->mSlots.SetAsHashCurrentValueOf(kPalFXSelf2, palette);
        // The time is written as 2 on each call and not counted down here, so the palette's
        // renewal stops once the hook returns early.
        s->SetSlot(kPalFXSelf2Time, 2.0f);
    }
}

void SceneSurvival::SetSurvivalMode() {
    // ApplySurvivalCarryOver does nothing in another fight type, so this must be set for life to
    // carry over.
    mScene->mFightType = SceneTypes::FIGHT_TYPE_ARCADE;
    Start();
}

void SceneSurvival::ClearSurvivalMode() {
    Clear();
}

void SceneSurvival::ApplySurvivalCarryOver() {
    if (!active || mScene->mFightType != SceneTypes::FIGHT_TYPE_ARCADE) {
        return;
    }
    // Rearmed before the first-lap return, so the first fight also gets its restore.
    restoreDone = false;
    if (firstLap) {
        return;
    }
    for (int slot = 0; slot < 3; ++slot) {
        ZSprite* s = mScene->GetCharacter(slot);
        if (s == nullptr) {
            continue;
        }
        const float fraction = carriedHealth[static_cast<size_t>(slot)];
        // A fraction of 0.5 on a default of 10000 gives 5000, written to both slots so that no red
        // life is left to win back.
        const float life = s->DefaultSlot(LIFEBAR) * fraction;
        s->SetSlot(LIFEBAR, life);
        s->SetSlot(REDLIFE, life);
        ZOutputFunc("Current health of member %d = %f(%f%%)\n", slot, static_cast<double>(life),
                    static_cast<double>(fraction * 100.0f));
    }
}

void SceneSurvival::SurvivalRestore(StoryModeHelper::nodeIdentifier* next) {
    if (!active || restoreDone) {
        return;
    }
    // The first lap never loops: the restore below ends it.
    const bool lapped = !firstLap;
    // An empty slot is passed as not present, with zero life and zero maximum.
    std::array<bool, 3> present{};
    std::array<float, 3> life{};
    std::array<float, 3> maxLife{};
    for (size_t slot = 0; slot < 3; ++slot) {
        const ZSprite* s = mScene->GetCharacter(static_cast<int>(slot));
        present[slot] = s != nullptr;
        life[slot] = s != nullptr ? s->Slot(LIFEBAR) : 0.0f;
        maxLife[slot] = s != nullptr ? s->DefaultSlot(LIFEBAR) : 0.0f;
    }
    const float share = Restore(mScene->mFight.mRoundTimer, present, life, maxLife);
    ZOutputFunc("(Survival) Restore percentage = %f%%\n", static_cast<double>(share * 100.0f));
    // Tested for equality, so later wins do not ask for the trophy again.
    if (wins == kSerenityWins) {
        AchieveTrophyManager::UnlockTrophy(kSerenityAchievement);
    }
    // Past the final boss the run starts over at the table's first node.
    StoryModeHelper* helper = mScene->mStoryRuns.Helper().get();
    if (helper != nullptr && helper->GetCurrentPosition() == kFinalBossNode && lapped) {
        *next = {"Default", 1};
        helper->LoadSurvivalMode(false);
    }
}

void SceneSurvival::StartRun() {
    auto helper = std::make_shared<StoryModeHelper>();
    helper->LoadSurvivalMode(false);
    helper->SetCurrentNode("Default", 1);
    mScene->mStoryRuns.SetHelper(helper);
    SetSurvivalMode();
    FollowTableNode();
}

void SceneSurvival::FollowTableNode() {
    const StoryModeHelper* helper = mScene->mStoryRuns.Helper().get();
    // The -1 makes the palette hook return at its first test.
    currentNode = active && helper != nullptr ? helper->GetCurrentPosition() : -1;
}
