/*
 * Sets up a fight from challenge data and enforces the challenge's rules while it runs.
 * SetChallengeData stores a complete challenge, LoadFightInfoFromChallengeData turns it into
 * teams, stage, AI script and starting values, and ChallengeModeInteractivity_Update then applies
 * locked tags once and health and meter rules on each update. Scene::ChallengeModeWasDamageAllowed
 * consults the same data when damage is dealt. Fighter positions 0 to 2 are the player's side and
 * those from 3 on the enemy's, with 0 and 3 as the points.
 */
#include "include_Z/Scene/SceneChallenge.h"

#include <algorithm>
#include <memory>
#include <string>

#include "include_Z/Fighter/AIController.h"
#include "include_Z/Fighter/CombatSlots.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Scene/Scene.h"
#include "include_Z/Scene/SpecialMatchConditions.h"
#include "system/DJB2Hash.h"
#include "system/ZOutput.h"

#include "morvane/poison_clock.h"

using namespace FighterSlots;

namespace {

constexpr int kSuperbar = 66;
constexpr int kPalFXSelf2 = 75;
constexpr int kPalFXSelf2Time = 76;
constexpr int kSpawnedByState = 144;
// Applied once per update, both for draining and for regaining: 10 updates move life by 32.
constexpr float kLifePerFrame = 3.2f;
constexpr float kMeterDrainPerFrame = 0.25f;
constexpr float kMeterRegenPerFrame = 0.1f;
constexpr float kMeterRegenCap = 500.0f;

struct Hashes {
    uint32_t locked = DJB2Hash("Challenge_Locked");
    uint32_t drain = DJB2Hash("Challenge_HealthDrain");
    uint32_t regen = DJB2Hash("Challenge_HealthRegen");
};

const Hashes& H() {
    static const Hashes hashes;
    return hashes;
}

// A list holding just "None" counts as empty, but two or more entries count as shown even if one
// of them is "None".
bool LockedListShown(const std::vector<std::string>& tags) {
    return tags.size() >= 2 || (tags.size() == 1 && tags.front() != "None");
}

}  // namespace

float Scene::ChallengeModeWasDamageAllowed(const ZSprite* source) {
    // Without a source or a leader there is no side whose rules could apply, so the damage passes
    // at the full factor.
    if (source == nullptr || source->GetLeader() == nullptr) {
        return 1.0f;
    }
    const bool enemy = source->GetLeader() == GetPlayerByNum(3);
    const ChallengeData& c = mChallenge.mData;
    const std::vector<std::string>& allowed = enemy ? c.enemyAllowedDamage : c.playerAllowedDamage;
    const int comboOver = enemy ? c.enemyComboOverHits : c.playerComboOverHits;
    const auto carries = [source](const std::string& tag) {
        const uint32_t hash = DJB2Hash(tag.c_str());
        // An object can also qualify through the state that spawned it, so a move's tag still
        // counts for what the move created. The spawning state is looked at only when the slot is
        // set.
        return source->CurrentStateHasTag(hash) ||
               (source->Slot(kSpawnedByState) != 0.0f && source->SpawningStateHasTag(hash));
    };
    return ChallengeData::DamageAllowed(allowed, comboOver, source->SlotInt(MYCOMBOCOUNT),
                                        source->Slot(CombatSlots::SUPERSHADOWS) != 0.0f, carries);
}

void SceneChallenge::ClearChallengeData() {
    mData.Clear();
    mActive = false;
    mPlayerPicksTeam = false;
    mRestarting = false;
    mLockedTagsApplied = false;
    // The special match conditions belong to the scene but are filled by the challenge, so they
    // are dropped along with it.
    mScene->mSpecialMatchConditions.reset();
}

bool SceneChallenge::SetChallengeData(const ChallengeData& challenge) {
    // An incomplete challenge is refused before anything changes, so one set earlier stays active.
    if (!challenge.IsComplete()) {
        return false;
    }
    mData.Clear();
    mData = challenge;
    mActive = true;
    return true;
}

// Returns false and changes nothing when no challenge is active. Otherwise the flags and
// conditions are set first, the teams are built in a local copy, and SetInfo writes them back at
// the end.
bool SceneChallenge::LoadFightInfoFromChallengeData(bool restarting) {
    if (!mActive) {
        return false;
    }
    const ChallengeData& c = mData;
    mPlayerPicksTeam = c.playerPicksTeam;
    mRestarting = restarting;
    // A new load means new fighters, so the next update has to forbid the tags again.
    mLockedTagsApplied = false;
    mScene->mTrainingModeOptions.trainingActive = false;
    if (mScene->mSpecialMatchConditions == nullptr) {
        mScene->mSpecialMatchConditions = std::make_shared<SpecialMatchConditions>();
    }
    SpecialMatchConditions& conditions = *mScene->mSpecialMatchConditions;
    conditions.mMatchLength = static_cast<float>(c.timeLimit);
    const auto health = [restarting](float fraction) {
        // A restart caps the starting health at full: 1.5 becomes 1.0, while 0.5 stays as it is.
        return restarting ? std::min(fraction, 1.0f) : fraction;
    };
    // Starts from the current selection, so slots the challenge does not fill keep their pick when
    // the teams are written back.
    CharSelect::Team teams[4];
    for (int side = 0; side < 4; ++side) {
        for (int slot = 0; slot < CharSelect::kSlotsPerSide; ++slot) {
            if (const CharSelect::InfoStruct* held = mScene->mCharSelect.GetInfo(side, slot)) {
                teams[side][slot] = *held;
            }
        }
    }
    const auto fillTeam = [&](int side, const std::vector<ChalCharaInfo>& members) {
        const size_t count = std::min<size_t>(members.size(), CharSelect::kSlotsPerSide);
        for (size_t i = 0; i < count; ++i) {
            const ChalCharaInfo& m = members[i];
            // A member with an unknown index is skipped before its slot is cleared, so the earlier
            // pick there remains.
            if (!mScene->mCharSelect.IsValidCharacterIndex(m.characterIndex)) {
                ZOutputFunc("Challenge: character index %d is not in the list\n", m.characterIndex);
                continue;
            }
            CharSelect::InfoStruct& info = teams[side][i];
            info = CharSelect::InfoStruct();
            info.mState = 5;
            info.mCharacterIndex = m.characterIndex;
            info.mCharacterFile =
                mScene->mCharSelect.GetCharacterFileFromCharacterIndex(m.characterIndex);
            // If several assists share the name, the last one wins; -1 means that none matched.
            int assist = -1;
            for (size_t a = 0; a < info.mCharacterFile->mAssists.size(); ++a) {
                if (info.mCharacterFile->mAssists[a].mStateName == m.assistName) {
                    assist = static_cast<int>(a);
                }
            }
            // When the named assist is absent or refused, the assist fields are reset and the
            // character's first default assist is set up instead.
            if (assist < 0 || !mScene->mCharSelect.SetupAssistByTransition(&info, assist)) {
                info.mAssistIndex = -1;
                info.mAssistValue = 0;
                mScene->mCharSelect.SetupAssistByTransition(
                    &info, info.mCharacterFile->mDefaultAssists[0]);
            }
            // A negative palette asks for a random colour. The picker receives all the teams,
            // along with copies of the side and slot.
            if (m.palette >= 0) {
                info.mColor = m.palette;
            } else {
                int s = side;
                int slot = static_cast<int>(i);
                mScene->mRandomChoice.PickRandomCharacterColor(teams, s, slot);
            }
            mScene->mCharSelect.EnsureUniqueColorChoice(info, false);
        }
    };
    // Side 0: the player's.
    conditions.mStartingSuper[0] = c.playerMeter;
    conditions.mStartingSuper[1] = c.enemyMeter;
    for (int i = 0; i < SpecialMatchConditions::kFightersPerSide; ++i) {
        conditions.mStartingHealthByPercent[static_cast<size_t>(i)] = health(c.playerHealth);
        // The six entries are laid out by side: the player's fighters at 0 to 2 and the enemy's at
        // 3 to 5.
        conditions.mStartingHealthByPercent[static_cast<size_t>(3 + i)] = health(c.enemyHealth);
    }
    // With no player team in the challenge, the picks copied from the current selection stand.
    if (!c.playerTeam.empty()) {
        fillTeam(0, c.playerTeam);
    }
    fillTeam(1, c.enemyTeam);
    mScene->mUsingAI = true;
    // On a restart the controller keeps the script it parsed before.
    if (!restarting && mScene->mComputer.mController != nullptr) {
        ZOutputFunc("Attempting to read LUA file '%s'\n", c.aiFile.c_str());
        mScene->mComputer.mController->ParseLuaFile(c.aiFile);
    }
    const int worlds = mScene->mWorlds.GetWorldListSize();
    // Brings the stage into the list: index 7 with 3 worlds becomes 2. The inner max keeps the
    // upper bound at 0 when the list is empty, as std::clamp needs a bound that is not below the
    // lower one.
    mScene->mWorlds.SetWorldIndex(std::clamp(c.stageIndex, 0, std::max(worlds - 1, 0)));
    mScene->mWorldChosenByFightFile = true;
    mScene->mCharSelect.SetInfo(teams);
    return true;
}

void SceneChallenge::ChallengeModeInteractivity_Update(bool /*runFrame*/, ZInput* /*inputs*/) {
    const ChallengeData& c = mData;
    // Runs before the match state is tested, so the tags are already forbidden when the fight
    // begins. The flag keeps them from being added again on each update.
    if (!mLockedTagsApplied) {
        for (int position = 0; position < SceneTypes::kNumSlots; ++position) {
            ZSprite* s = mScene->GetPlayerByNum(position);
            if (s == nullptr) {
                continue;
            }
            for (const std::string& tag : position < 3 ? c.playerLockedTags : c.enemyLockedTags) {
                s->AddForbiddenTag(DJB2Hash(tag.c_str()));
            }
        }
        mLockedTagsApplied = true;
    }
    if (mScene->mFight.mMatchState != SceneTypes::MATCH_STATE_FIGHT) {
        return;
    }
    const auto firstMemberName = [this](int side) -> std::string {
        const CharSelect::InfoStruct* info = mScene->mCharSelect.GetInfo(side, 0);
        return info != nullptr && info->mCharacterFile != nullptr ? info->mCharacterFile->mListName
                                                                  : std::string();
    };
    const auto sideRules = [&](int side) {
        ZSprite* point = mScene->GetPlayerByNum(side * 3);
        if (point == nullptr) {
            return;
        }
        const bool enemy = side == 1;
        const std::vector<std::string>& locked = enemy ? c.enemyLockedTags : c.playerLockedTags;
        if (LockedListShown(locked) && point->Slot(LIFEBAR) > 0.0f) {
            point->mSlots.SetAsHashCurrentValueOf(kPalFXSelf2, H().locked);
            point->SetSlot(kPalFXSelf2Time, 2.0f);
        }
        // The player's rules also pause while its point has SUPERFLASH set; the enemy's go on.
        const bool quiet = point->Slot(CombatSlots::SUPERSHADOWS) == 0.0f &&
                           (enemy || point->Slot(SUPERFLASH) == 0.0f);
        if (!quiet) {
            return;
        }
        const int healthMode = enemy ? c.enemyHealthMode : c.playerHealthMode;
        float life = point->Slot(LIFEBAR);
        // The player's drain stops at 0.1 life or less, the enemy's at 0, so a beaten fighter is
        // not lifted back to 1 by the floor below.
        if (healthMode == ChallengeData::kModeDrain && (enemy ? life > 0.0f : life > 0.1f)) {
            life -= kLifePerFrame;
            const bool floor = enemy ? life < 1.0f : life <= 1.0f;
            // The one character whose challenges are about surviving the drain may fall to it.
            if (floor && firstMemberName(side) != "Verer") {
                // Holds the drain at 1: a life of 4.0 drops to 0.8 and is set to 1.0, and the next
                // update goes to -2.2 and back to 1.0.
                life = 1.0f;
            }
            point->SetSlot(LIFEBAR, life);
            // REDLIFE is written together with LIFEBAR wherever these rules change life, so the
            // two stay equal.
            point->SetSlot(REDLIFE, life);
            if (life > 0.0f) {
                point->mSlots.SetAsHashCurrentValueOf(PALFXSELF, H().drain);
                point->SetSlot(PALFXSELFTIME, 2.0f);
            }
        } else if (healthMode == ChallengeData::kModeHold) {
            const float held = enemy ? c.enemyHealth : c.playerHealth;
            point->SetSlot(LIFEBAR, held);
            point->SetSlot(REDLIFE, held);
        }
        const int meterMode = enemy ? c.enemyMeterMode : c.playerMeterMode;
        const float meter = point->Slot(kSuperbar);
        if (meterMode == ChallengeData::kModeDrain) {
            point->SetSlot(kSuperbar, std::max(meter - kMeterDrainPerFrame, 0.0f));
        } else if (meterMode == ChallengeData::kModeRegenerate && meter < kMeterRegenCap) {
            point->SetSlot(kSuperbar, std::min(meter + kMeterRegenPerFrame, kMeterRegenCap));
        } else if (meterMode == ChallengeData::kModeHold) {
            point->SetSlot(kSuperbar, enemy ? c.enemyMeter : c.playerMeter);
        }
    };
    sideRules(0);
    // Health regeneration covers the whole team, unlike the other rules, which touch only each
    // side's point; hence its own loop.
    for (int position = 0; position < SceneTypes::kNumSlots; ++position) {
        ZSprite* s = mScene->GetPlayerByNum(position);
        const int mode = position < 3 ? c.playerHealthMode : c.enemyHealthMode;
        // A fighter regains nothing during a super, in hitstun or while its combo count is not
        // zero.
        if (s == nullptr || mode != ChallengeData::kModeRegenerate ||
            s->Slot(CombatSlots::SUPERSHADOWS) != 0.0f || s->Slot(SUPERFLASH) != 0.0f ||
            s->Slot(HITSTUN) != 0.0f || s->mComboHits != 0) {
            continue;
        }
        const float full = s->DefaultSlot(LIFEBAR);
        const float life = s->Slot(LIFEBAR);
        // Fighters with no life are not revived, and those at or above their default are not
        // pulled down to it.
        if (!(life > 0.0f) || life >= full) {
            continue;
        }
        // With a default of 1000, a life of 998 ends at 1000 and not at 1001.2.
        const float regained = std::min(life + kLifePerFrame, full);
        s->SetSlot(LIFEBAR, regained);
        s->SetSlot(REDLIFE, regained);
        // True for positions 0 and 3, so only the points show the effect while their partners
        // regain life unseen.
        if (position % 3 == 0) {
            s->mSlots.SetAsHashCurrentValueOf(PALFXSELF, H().regen);
            s->SetSlot(PALFXSELFTIME, 2.0f);
        }
    }
    sideRules(1);
}
