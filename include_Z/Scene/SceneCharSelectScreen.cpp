/*
 * Hands character select live pointers into the scene's selection and stage list, so an edit made
 * through them lands in the scene itself, and answers its questions from the scene's current
 * state. The computer's team comes from a fight file when an arcade or survival run has one for
 * its node, and from random draws otherwise. FillComputerTeam stores a non-survival arcade team in
 * the scene's round-start infos, and KeepRunTeam puts back what those infos hold when the run
 * continues.
 */
#include "include_Z/Scene/SceneCharSelectScreen.h"

#include <array>

#include "include_Z/Modes/StoryModeHelper.h"
#include "include_Z/Scene/Scene.h"
#include "system/DJB2Hash.h"
#include "system/SaveData.h"
#include "system/ZOutput.h"

#include "morvane/poison_clock.h"

CharSelect* SceneCharSelectScreen::TeamSlotsToFill() {
    return &mScene->mCharSelect;
}

WorldList* SceneCharSelectScreen::StageToChoose() {
    return &mScene->mWorlds;
}

const CharSelect* SceneCharSelectScreen::SelectionShown() const {
    return &mScene->mCharSelect;
}

const WorldList* SceneCharSelectScreen::StagesShown() const {
    return &mScene->mWorlds;
}

bool SceneCharSelectScreen::StagePreset() const {
    return mScene->mWorldChosenByFightFile;
}

bool SceneCharSelectScreen::TournamentMode() const {
    return mScene->mTournamentMode;
}

bool SceneCharSelectScreen::LocalIsPlayer2() const {
    return mScene->mNetworkManager.mConnection.iAmPlayer2;
}

bool SceneCharSelectScreen::RankedBlindPick() const {
    return mScene->IsRankedBlindPick();
}

// Side 0 is the player's team and must be chosen already, because its filled slots (mState not 0)
// decide how many opponents side 1 gets.
void SceneCharSelectScreen::FillComputerTeam() {
    CharSelect& select = mScene->mCharSelect;
    // An arcade or survival run fights the opponents its table's current node names.
    if (mScene->mFightType == Scene::FIGHT_TYPE_ARCADE) {
        std::string file;
        if (mScene->mSurvival.active) {
            file = SurvivalNodeFightFile();
        } else {
            // The run's team: every later fight of the run is fought by it.
            for (int member = 0; member < CharSelect::kSlotsPerSide; ++member) {
                // Empty slots are copied too, so a smaller team replaces every slot of an earlier
                // one. KeepRunTeam reads these same entries.
                mScene->mRoundStartInfos[static_cast<size_t>(member)] = *select.GetInfo(0, member);
            }
            const CharSelect::InfoStruct* point = select.GetInfo(0, 0);
            file = mScene->mStoryRuns.ArcadeNodeFightFile(point != nullptr &&
                                                                  point->mCharacterFile != nullptr
                                                              ? point->mCharacterFile->mListName
                                                              : std::string());
        }
        // Without a file name the run falls through to the random draw below, which also serves
        // the other fight types.
        if (!file.empty()) {
            mScene->LoadFightInfoFromFile(file);
            // As many opponents as the player has: those the file does not name are drawn.
            for (int member = 0; member < CharSelect::kSlotsPerSide; ++member) {
                // With player slots 0 and 1 filled and a file that fills only opponent slot 0,
                // slot 1 is drawn here and slot 2 stays empty. An opponent the file did name is
                // kept.
                if (select.GetInfo(0, member)->mState != 0 &&
                    select.GetInfo(1, member)->mState == 0) {
                    int side = 1;
                    int slot = member;
                    int character = -1;
                    mScene->mRandomChoice.MakeRandomCharacter(select.GetTeams(), side, slot,
                                                              character);
                }
            }
            return;
        }
    }
    for (int member = 0; member < CharSelect::kSlotsPerSide; ++member) {
        const CharSelect::InfoStruct* own = select.GetInfo(0, member);
        CharSelect::InfoStruct* computer = select.GetInfo(1, member);
        *computer = CharSelect::InfoStruct();
        // Set outright, so that a slot the player left empty also reads as empty on this side,
        // whatever state a new InfoStruct starts with.
        computer->mState = 0;
        if (own->mState == 0) {
            continue;
        }
        int side = 1;
        int slot = member;
        int character = -1;
        mScene->mRandomChoice.MakeRandomCharacter(select.GetTeams(), side, slot, character);
    }
}

// Returns false with the selection untouched unless a non-survival arcade run is continuing on the
// random table and a point character is stored. Survival is excluded here just as FillComputerTeam
// stores no team for it.
bool SceneCharSelectScreen::KeepRunTeam() {
    const StoryModeHelper* helper = mScene->mStoryRuns.Helper().get();
    const CharSelect::InfoStruct& point = mScene->mRoundStartInfos[0];
    if (mScene->mFightType != Scene::FIGHT_TYPE_ARCADE || mScene->mSurvival.active ||
        helper == nullptr || !helper->IsContinuing() ||
        helper->GetLoadedTable() != StoryModeHelper::kTableRandom ||
        point.mCharacterFile == nullptr) {
        return false;
    }
    // Side 1 stays value-initialized: only the player's three slots are restored, and the
    // opponents are left for FillComputerTeam to choose.
    std::array<CharSelect::Team, CharSelect::kNumSides> teams{};
    for (int member = 0; member < CharSelect::kSlotsPerSide; ++member) {
        teams[0][member] = mScene->mRoundStartInfos[static_cast<size_t>(member)];
    }
    mScene->mCharSelect.SetInfo(teams.data());
    ZOutputFunc("SceneCharSelectScreen: the arcade run goes on with its team, %s on point\n",
                point.mCharacterFile->mListName.c_str());
    return true;
}

std::string SceneCharSelectScreen::SurvivalNodeFightFile() {
    // Comes before the node is read, so that the damage factor logged below is the one for the
    // node being fought.
    mScene->mSurvival.FollowTableNode();
    const StoryModeHelper* helper = mScene->mStoryRuns.Helper().get();
    if (helper == nullptr) {
        return "";
    }
    const StoryModeHelper::storyNode& node = helper->getCurrentNode();
    // A node of another type, or a fight node without a file name, yields an empty string, which
    // makes FillComputerTeam draw the opponents at random.
    if (node.type != StoryModeHelper::kNodeFight || node.fileName.empty()) {
        ZOutputFunc("SceneCharSelectScreen: survival node %d has no fight\n",
                    helper->GetCurrentPosition());
        return "";
    }
    ZOutputFunc("SceneCharSelectScreen: survival node %d, %s (damage x%f)\n",
                helper->GetCurrentPosition(), node.fileName.c_str(),
                static_cast<double>(mScene->mSurvival.DamageModifier()));
    return "temp/" + node.fileName;
}

bool SceneCharSelectScreen::ChallengeLoaded() const {
    return mScene->mChallenge.mActive;
}

// The restart flag counts only while a challenge is set.
bool SceneCharSelectScreen::ChallengeRestarted() const {
    return mScene->mChallenge.mActive && mScene->mChallenge.mRestarting;
}

void SceneCharSelectScreen::ResetGamesWon() {
    mScene->mFight.mGamesWon = {{0, 0}};
}

void SceneCharSelectScreen::StartInputRecording() {
    mScene->mReplays.StartInputRecording();
}

void SceneCharSelectScreen::PlayAnnouncerOnChannel(const std::string& bank,
                                                   const std::string& sound, int channel, int pan) {
    // The channel goes between the two hashes here, unlike in this method's own parameter order;
    // keep that in mind when changing either call.
    mScene->mAnnouncer.PlayMenuAnnouncerSFXOnChannel(DJB2Hash(bank.c_str()), channel,
                                                     DJB2Hash(sound.c_str()), pan);
}

std::string SceneCharSelectScreen::SaveFileValue(const std::string& key) const {
    return theSaveData.Get(key);
}

bool SceneCharSelectScreen::SaveOptionsToFile(const OptionsContainer& options) {
    return theSaveData.SaveOptionsContainer(options);
}
