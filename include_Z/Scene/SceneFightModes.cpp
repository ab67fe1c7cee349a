// The modes' part of the fight step: practice refills, the typing mode's damage, the achievement
// checks and the content unlocks at a match's end (the survival run's steps are SceneSurvival's).
// The refills change the fight and run the same in re-simulated frames; the achievement checks
// reach outside the fight and are skipped there.
#include <cstdint>
#include <string>

#include "include_Z/Character/SpriteData.h"
#include "include_Z/Character/ZInput.h"
#include "include_Z/Fighter/AIController.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Modes/AchieveTrophyManager.h"
#include "include_Z/Modes/TypingOfTheVants.h"
#include "include_Z/Scene/Scene.h"
#include "system/DJB2Hash.h"
#include "system/SaveData.h"
#include "system/ZOutput.h"
#include "ui/views/manager/UIMessageData.h"

#include "morvane/poison_clock.h"

using namespace FighterSlots;

namespace {

// Applies the rules that depend on the game mode to a running fight and to the save data. Refills
// and the typing factor work on the sprites' slots, the achievement checks compare each side's
// point character with the state remembered from the previous call, and the unlocks turn progress
// marks in the save data into new marks and menu messages. Positions run from 0 to 5, three to a
// side, so 0 and 3 are the two point characters. The steps share no local state; what lasts
// between calls is in the scene or in the save data.
constexpr int kSuperbar = 66;
constexpr int kSuperShadows = 72;
// The hunger meter of the one character that has one (LIGHTZ in the slot-op language).
constexpr int kHungerSlot = 106;

struct Tags {
    uint32_t trainingKeepMeter = DJB2Hash("TrainingKeepMeter");
    uint32_t trainingHungerUnlock = DJB2Hash("TrainingModeHungerUnlock");
    uint32_t wendril = DJB2Hash("Wendril");
};

const Tags& T() {
    // Built on first use and kept, so the names are hashed once and not for each object in each
    // frame.
    static const Tags tags;
    return tags;
}

}  // namespace

// Without an attacker the answer is false and the factor is left as the caller set it.
bool Scene::GetTypingDamageMultFor(const ZSprite* attacker, float& factor) {
    if (attacker == nullptr) {
        return false;
    }
    // Characters the computer opponent plays carry its mark, as do their leaders' objects.
    const ZSprite* leader = attacker->GetLeader();
    const bool computer = attacker->mAIInput || (leader != nullptr && leader->mAIInput);
    return TypingOfTheVants::GetInstance()->GetDamageMultFor(
        attacker->ShouldHitAsSuper(true), computer, attacker->SlotInt(PLAYERNUM), factor);
}

// Works in two passes: the first finds out which sides may refill, the second writes life, meter
// and hunger. Online training ignores the local practice options and uses the fixed values below.
void Scene::TrainingRefills(const ZInput* inputs) {
    const bool online = IsOnlineTraining();
    if ((!mTrainingModeOptions.trainingActive && !online) || mPaused) {
        return;
    }
    // Nothing refills while a combo runs, nor for a side holding its meter on purpose.
    std::array<bool, 2> refill{{true, true}};
    for (int position = 0; position < kNumSlots; ++position) {
        const ZSprite* c = GetPlayerByNum(position);
        // One living character with combo hits stops the refill for both sides, not just its own.
        if (c != nullptr && c->Slot(LIFEBAR) > 0.0f && c->mComboHits != 0) {
            refill = {{false, false}};
        }
    }
    for (unsigned i = 0; i < mZSpriteList.size(); ++i) {
        const ZSprite& s = mZSpriteList[i];
        const int playerNum = s.SlotInt(PLAYERNUM);
        // Objects count here as well as characters, but one with player number 0 belongs to
        // neither side. Number 1 maps to entry 0 and other numbers to entry 1, and a tagged object
        // blocks just that side.
        if (s.mReleased || s.mEnded || playerNum == 0 ||
            !s.CurrentStateHasTag(T().trainingKeepMeter)) {
            continue;
        }
        refill[playerNum == 1 ? 0 : 1] = false;
    }
    const TrainingModeOptions& o = mTrainingModeOptions;
    const bool deathAllowed = online ? false : o.deathAllowed;
    const int meterLevel = online ? 5 : o.meterLevel;
    const int meterMode = online ? TrainingModeOptions::kRefill : o.meterSetting;
    const int hunger = online ? 4 : o.hungerLevel;
    const int hungerMode = online ? TrainingModeOptions::kStartWith : o.hungerMode;
    // Decides whether a value is written this frame. Hold writes on each frame unless held off,
    // refill follows the side's flag, and other modes write just on the frame the scene state was
    // entered. The held-off argument therefore matters to hold alone.
    const auto when = [this, &refill](int mode, size_t side, bool heldOff) {
        switch (mode) {
            case TrainingModeOptions::kHold:
                return !heldOff;
            case TrainingModeOptions::kRefill:
                return refill[side];
            default:
                return mStateJustEntered;
        }
    };
    for (int position = 0; position < kNumSlots; ++position) {
        ZSprite* s = GetPlayerByNum(position);
        if (s == nullptr) {
            continue;
        }
        // With death allowed, a defeated character is skipped altogether and gets no meter either.
        // Otherwise its life goes up to 1, which keeps it alive without healing it.
        if (!(s->Slot(LIFEBAR) > 0.0f)) {
            if (deathAllowed) {
                continue;
            }
            s->SetSlot(LIFEBAR, 1.0f);
        }
        // Meter and hunger are kept by positions 0 and 3; position 4, for example, gets the life
        // step above and stops here.
        if (position % 3 != 0) {
            continue;
        }
        const size_t side = static_cast<size_t>(position / 3);
        const bool inSuper = s->Slot(kSuperShadows) != 0.0f || s->Slot(SUPERFLASH) != 0.0f;
        // Refilling in a super would undo what the super spent.
        if (!inSuper && when(meterMode, side, false)) {
            s->SetSlot(kSuperbar,
                       static_cast<float>(meterLevel * TrainingModeOptions::kMeterPerLevel));
        }
        // The unlock tag on the current state lets the hunger value move freely in hold mode.
        if (s->mSlots.GetAsHashCurrentValueOf(MYNAME) == T().wendril &&
            when(hungerMode, side, s->CurrentStateHasTag(T().trainingHungerUnlock))) {
            s->SetSlot(kHungerSlot, static_cast<float>(hunger));
        }
    }
    // A button press of either player dismisses a practice explanation screen, once per button.
    if (!online && inputs != nullptr && mComputer.mController != nullptr) {
        for (int side = 0; side < 2; ++side) {
            for (int button = 0; button < ZInput::kNumButtons; ++button) {
                if (inputs[side].GetButton(button) == ZInput::kPressed) {
                    mComputer.mController->ExplanationScreenCleared();
                }
            }
        }
    }
}

// Gathers the scene's flags into one fresh record per call. The room host is taken to be whichever
// side is not player 2.
void Scene::SetAchievementConditions() {
    AchieveTrophyManager::FightConditions c;
    c.fightType = mFightType;
    c.replayPlayback = mReplays.IsReplayPlayback();
    c.paused = mPaused;
    c.onlineTraining = IsOnlineTraining();
    c.spectating = IsOnlineSpectating();
    c.usingAI = mUsingAI;
    c.matchState = mFight.mMatchState;
    c.online = IsOnlineFight();
    c.roomHost = !mNetworkManager.mConnection.iAmPlayer2;
    c.frameSkipped = IsCurrentFrameSkipped();
    c.betaMode = mWorlds.GetBetaMode();
    c.challengeActive = mChallenge.mActive;
    c.challengeName = mChallenge.mData.name;
    AchieveTrophyManager::SetFightConditions(c);
}

// Both loops compare the remembered states with the present ones, so the remembered ones are
// replaced after the second loop. A missing point character stores null, which skips the tag check
// for that side on the next call.
void Scene::CheckPointAchievements() {
    std::array<const SpriteState*, 2> now{};
    for (size_t side = 0; side < 2; ++side) {
        ZSprite* point = GetPlayerByNum(static_cast<int>(side) * 3);
        now[side] = point != nullptr ? point->mState : nullptr;
        if (point != nullptr && mAchievementPreviousStates[side] != nullptr) {
            AchieveTrophyManager::CheckTags(point, mAchievementPreviousStates[side], now[side]);
        }
    }
    // Runs after both present states are known, and unlike the tag check it passes on a missing
    // character or state as null.
    for (size_t side = 0; side < 2; ++side) {
        AchieveTrophyManager::CheckBurst(GetPlayerByNum(static_cast<int>(side) * 3),
                                         mAchievementPreviousStates[side], now[side]);
    }
    mAchievementPreviousStates = now;
}

// The argument picks the work: 1 checks tutorial progress, 2 sweeps story, arcade and win rewards,
// 3 opens the tenth palettes, and other values do nothing. Rewards are guarded by their own save
// marks, so repeated calls do not announce them again.
void Scene::UnlockGameContent(int what) {
    const auto isSet = [](const std::string& key, const char* mark) {
        return theSaveData.Get(key) == mark;
    };
    // A message for the main menu: the first slot when free, else the second.
    const auto offer = [this](const char* message, bool firstOnly) {
        // With both places free, a palette offer takes the first and a gallery offer the second. A
        // further gallery offer replaces the second, while a further palette offer is dropped.
        if (mMainMenuUnlockMsg.empty()) {
            mMainMenuUnlockMsg = message;
        } else if (!firstOnly) {
            mMainMenuUnlockMsg2 = message;
        }
    };
    const auto banner = [this]() {
        const UIMessagePair pair{"Banner1", "PaletteUnlocked"};
        mUI.SendMsgToView("Global", MakeUIMessage<UIMSG_BANNER>(pair), false);
    };
    // True just when the mark was newly written, which is what keeps callers from repeating the
    // message.
    const auto unlock = [&](const std::string& key) {
        if (isSet(key, "U")) {
            return false;
        }
        theSaveData.Set(key, "U");
        return true;
    };
    if (what == 3) {
        for (int i = 0; i < mCharSelect.GetNumCharacters(); ++i) {
            const CharSelect::SelectData* c = mCharSelect.GetCharacterFileFromCharacterIndex(i);
            // The selectable test comes first, so a character that cannot be picked gets no
            // palette mark.
            if (c->mSelectable && unlock(c->mListName + "_Pal10")) {
                banner();
            }
        }
        return;
    }
    if (what == 1) {
        // The tutorials' own progression: every lesson the table permits completed.
        StoryModeHelper lessons;
        lessons.LoadTrainingMode(false);
        lessons.CheckAllNodesForUnlock();
        lessons.CheckAllSpecialsForUnlock();
        lessons.readTutorialSaveData();
        if (lessons.checkTutorialSaveDataForProgression()) {
            theSaveData.Set("Study_Hall", "U");
        }
        return;
    }
    if (what != 2) {
        return;
    }
    // Starts true and is cleared by a character at display places 0 to 5 whose story lacks the
    // mark C. A negative display place does not count against it.
    bool firstSixDone = true;
    for (int i = 0; i < mCharSelect.GetNumCharacters(); ++i) {
        const std::string& n = mCharSelect.GetCharacterFileFromCharacterIndex(i)->mListName;
        if (isSet("Story" + n, "C")) {
            theSaveData.Set("Falling_Wreckage", "U");
            if ("Story" + n == "StoryVuzadi") {
                theSaveData.Set("_Empty_Cathedral", "U");
                theSaveData.Set("_Empty_Annex8", "U");
            }
            if (unlock(n + "_Pal7")) {
                offer("PaletteUnlocked", true);
            }
            // Both marks are checked, so a story already at C is not set back to I.
            if (n == "Vedizuror" && !isSet("StoryVuzadi", "I") && !isSet("StoryVuzadi", "C")) {
                offer("VuzadiUnlocked", false);
                theSaveData.Set("StoryVuzadi", "I");
            }
            // Checked before writing, so the gallery message goes out once per character.
            if (!isSet("Gallery" + n + "_Story", "C")) {
                theSaveData.Set("Gallery" + n + "_Story", "C");
                offer("GalleryUnlocked", false);
            }
        } else if (const int shown = mCharSelect.GetDisplayIndexFromRealIndex(i);
                   shown >= 0 && shown < 6) {
            firstSixDone = false;
        }
        if (isSet("Arcade" + n, "C")) {
            theSaveData.Set("Falling_Wreckage", "U");
            if (unlock(n + "_Pal8")) {
                offer("PaletteUnlocked", true);
            }
            if (!isSet("Gallery" + n + "_Arcade", "C")) {
                theSaveData.Set("Gallery" + n + "_Arcade", "C");
                offer("GalleryUnlocked", false);
            }
        }
        // The count is compared as text with exactly 25, and the palette mark is written just when
        // that matches.
        if (theSaveData.Get(n + "Wins") == "25" && unlock(n + "_Pal9")) {
            banner();
        }
    }
    // Placed after the loop because the answer needs the whole roster to have been looked at.
    if (firstSixDone && !isSet("StoryVedizuror", "I") && !isSet("StoryVedizuror", "C")) {
        offer("VedizurorUnlocked", false);
        theSaveData.Set("StoryVedizuror", "I");
    }
    if (isSet("StoryTroll", "C")) {
        AchieveTrophyManager::UnlockTrophy(16);
    }
    // The mark on this gallery key makes the full unlock happen once. It marks each character's
    // two gallery entries whatever their progress, so the sweep above finds them done later and
    // offers no separate messages.
    if (isSet("StoryTroll", "C") && !isSet("GalleryTroll", "C")) {
        theSaveData.Set("GalleryTroll", "C");
        for (int i = 0; i < mCharSelect.GetNumCharacters(); ++i) {
            const std::string& n = mCharSelect.GetCharacterFileFromCharacterIndex(i)->mListName;
            theSaveData.Set("Gallery" + n + "_Arcade", "C");
            theSaveData.Set("Gallery" + n + "_Story", "C");
        }
        offer("GalleryFullUnlock", false);
    }
}
