/*
 * Carries a run over a table of contents from one fight to the next: it picks the fight file,
 * works the menu shown when a fight ends and records what was won. A chapter's end runs one frame
 * per call. The entry frame resets and builds the menu, then the cursor moves until a choice is
 * confirmed, the fade runs to its end, and the choice is carried out. The index fields in `menu`
 * tie these steps together, since drawing and carrying out both read them. The current node lives
 * in `mHelper`, and wins pass from there into theSaveData. Methods that use `mScene` need the
 * object built with a scene.
 */
#include "include_Z/Scene/SceneStoryRuns.h"

#include <algorithm>
#include <cctype>

#include "include_Z/Character/ZInput.h"
#include "include_Z/Modes/ArcadeRunProgress.h"
#include "include_Z/Modes/StoryProgress.h"
#include "include_Z/Scene/Scene.h"
#include "include_Z/Sound/SoundEffect.h"
#include "render/Color32BGRA.h"
#include "render/DebugDraw.h"
#include "render/Rect.h"
#include "system/GameOptions.h"
#include "system/OptionsContainer.h"
#include "system/SaveData.h"
#include "system/ZOutput.h"

#include "morvane/poison_clock.h"

namespace {

// Added once per FadeStep call, so the fade reaches 1 after about 60 calls.
constexpr float kFadeStep = 1.0f / 60.0f;
// Lies past 1 on purpose: the screen is fully faded at 1 and stays so for about three more calls
// before the fade counts as complete.
constexpr float kFadeDone = 1.05f;
constexpr float kFadeMost = 1.1f;
// Also the exact length of the "ChallengeBeaten" string, which holds one character per challenge.
constexpr int kChallengeCount = 255;
constexpr const char* kChallengeBeatenKey = "ChallengeBeaten";
// Lies outside the 0 to 5 range that MoveCursor scans for attacks, so this button never confirms
// by itself.
constexpr int kTwoKickButton = 8;

}  // namespace

// `shortcutDone` outlives the reset, so a leave request already handled is not handled again by
// TakeShortcut. Player 2's cursor goes back to -1. Player 1's direction starts as held, so a stick
// still pushed from the fight must be released before it can move the cursor.
void SceneStoryRuns::ResetMenu() {
    const bool shortcut = menu.shortcutDone;
    menu = Menu();
    menu.shortcutDone = shortcut;
    menu.cursor[0] = 0;
    menu.directionHeld[0] = true;
}

void SceneStoryRuns::MoveCursor(int player, const ZInput& input) {
    const size_t p = static_cast<size_t>(player);
    const int count = menu.optionCount;
    const int dir = input.GetDir();
    const bool up =
        dir == ZInput::kDirUpBack || dir == ZInput::kDirUp || dir == ZInput::kDirUpForward;
    const bool down =
        dir == ZInput::kDirDownForward || dir == ZInput::kDirDown || dir == ZInput::kDirDownBack;
    // The held flag is set even when there are no options, and it clears only on a frame with
    // neither up nor down. Going straight from up to down therefore does not move the cursor a
    // second time.
    if (up || down) {
        if (!menu.directionHeld[p] && count > 0) {
            // Going up adds count - 1 instead of subtracting 1, which keeps the remainder from
            // turning negative. With 3 options, up from 0 gives (0 + 2) % 3 = 2. A cursor still at
            // -1 counts as 0, so down takes it to 1. The count > 0 test above also guards the
            // division.
            const int step = up ? count - 1 : 1;
            menu.cursor[p] = ((std::max(menu.cursor[p], 0)) + step) % count;
        }
        menu.directionHeld[p] = true;
    } else {
        menu.directionHeld[p] = false;
    }
    bool attack = false;
    for (int b = 0; b < 6; ++b) {
        attack = attack || input.GetButton(b) == ZInput::kPressed;
    }
    if (attack && input.GetButton(kTwoKickButton) == ZInput::kUp) {
        menu.confirmed[p] = true;
    }
}

// A player who has not confirmed has no say, so in a one-player menu the second cursor is ignored.
// The rule looks at the entry's position, not at its text.
bool SceneStoryRuns::KeepsMusic(bool randomStage) const {
    for (size_t p = 0; p < 2; ++p) {
        if (menu.confirmed[p] && menu.cursor[p] != 0) {
            return false;
        }
    }
    return !randomStage;
}

// Call it once per frame after a choice is confirmed. `keepMusic` is worked out afresh on each
// call, so the caller can rely on it when this returns true. Once complete, the fade stays where
// it is and further calls keep returning true.
bool SceneStoryRuns::FadeStep(bool musicFades, bool randomStage) {
    menu.keepMusic = KeepsMusic(randomStage);
    if (musicFades) {
        // A kept track ends the fade at about half volume.
        const float k = menu.keepMusic ? 0.5f : 1.0f;
        // The clamp is needed because the fade runs past 1: at 1.05 a track that stops would get
        // -0.05, while a kept one gets 1 - 0.5 * 1.05 = 0.475.
        SoundEffect::SetMusicVolume(std::clamp(1.0f - k * menu.fade, 0.0f, 1.0f));
    }
    SoundEffect::StopAllLocalSFX();
    if (menu.fade < kFadeDone) {
        menu.fade = std::min(menu.fade + kFadeStep, kFadeMost);
        return false;
    }
    return true;
}

std::string SceneStoryRuns::ArcadeNodeFightFile(const std::string& pointName) {
    if (pointName.empty()) {
        return "";
    }
    // The loaded run is reused only if it was flagged as continuing, holds the random arcade table
    // and belongs to this very fighter. Otherwise a new helper replaces it, and anyone still
    // holding the old shared pointer keeps the old run.
    const bool goingOn = mHelper != nullptr && mHelper->IsContinuing() &&
                         mHelper->GetLoadedTable() == StoryModeHelper::kTableRandom &&
                         mHelper->GetCurrentTimeline() == pointName;
    if (!goingOn) {
        mHelper = std::make_shared<StoryModeHelper>();
        mHelper->LoadArcadeRandomMode();
        if (!ArcadeRunProgress::Resume(mHelper.get(), pointName)) {
            ZOutputFunc("SceneStoryRuns: no arcade run for %s\n", pointName.c_str());
            return "";
        }
    }
    // The flag is good for one fight: unless it is set again before the next call, that call
    // resumes from the saved progress instead.
    mHelper->SetContinuing(false);
    const StoryModeHelper::storyNode& node = mHelper->getCurrentNode();
    if (node.type != StoryModeHelper::kNodeFight || node.fileName.empty()) {
        return "";
    }
    ZOutputFunc("SceneStoryRuns: arcade node %s %d, %s\n", pointName.c_str(),
                mHelper->GetCurrentPosition(), node.fileName.c_str());
    return "temp/" + node.fileName;
}

std::string SceneStoryRuns::ChoiceKey(int player) {
    return "OPT_STR_RESTARTCHOICE" + std::to_string(player);
}

bool SceneStoryRuns::TakeShortcut(OptionsContainer* options, bool pauseOpen, bool invite,
                                  int32_t outcome) {
    if (pauseOpen || menu.shortcutDone) {
        return false;
    }
    // Reads and clears a request in one step, so that a "Yes" is acted on once and not again on
    // the next frame.
    const auto asked = [options](const char* key) {
        if (GameOptions::GetAsString(*options, key, "") != "Yes") {
            return false;
        }
        GameOptions::Set(options, key, "No");
        return true;
    };
    // The fight's leave answer is taken here too: left standing, the main menu would read it as
    // the answer of its own exit question and end the program.
    const bool leave = invite || outcome == 7 || asked("OPT_STR_LEADEROARDSQUIT_NO_SAVE") ||
                       asked("OPT_STR_ACHIEVEMENTSQUIT_NO_SAVE") ||
                       asked("OPT_STR_EXITGAME_NO_SAVE");
    if (!leave) {
        return false;
    }
    // Set before the choices are written; from here on TakeShortcut returns false, even after
    // ResetMenu.
    menu.shortcutDone = true;
    GameOptions::Set(options, "OPT_STR_RESTARTACTION", "inrestartmenu");
    for (int p = 0; p < 2; ++p) {
        // A real choice already confirmed stands.
        if (!menu.confirmed[static_cast<size_t>(p)] ||
            GameOptions::GetAsString(*options, ChoiceKey(p), "") == "Reopened") {
            GameOptions::Set(options, ChoiceKey(p), "ToMain");
        }
    }
    return true;
}

// Index 3 turns the fourth character into '1', and marking a beaten challenge again changes
// nothing. Save is not called here, unlike in SaveChallengeBeatenFlags, so the caller has to see
// to it.
bool SceneStoryRuns::MarkChallengeBeaten(int index) {
    if (index < 0 || index >= kChallengeCount) {
        ZOutputFunc("SceneStoryRuns: challenge %d has no place in ChallengeBeaten\n", index);
        return false;
    }
    std::string marks = theSaveData.Get(kChallengeBeatenKey);
    if (marks.size() != static_cast<size_t>(kChallengeCount)) {
        marks.assign(static_cast<size_t>(kChallengeCount), '0');
    }
    marks[static_cast<size_t>(index)] = '1';
    theSaveData.Set(kChallengeBeatenKey, marks);
    return true;
}

// An index of -1 means the entry is absent. Player 1's cursor starts at 0 and wraps within the
// option count, so it can never match an absent entry.
void SceneStoryRuns::BuildChapterEndMenu(bool won) {
    menu.tryAgainIndex = -1;
    menu.continueIndex = -1;
    menu.hearAboutIndex = -1;
    menu.saveQuitIndex = -1;
    menu.nextNode = {"", -1};
    menu.otherStoryNode = {"", -1};
    if (!won) {
        menu.tryAgainIndex = 0;
        menu.saveQuitIndex = 1;
        menu.optionCount = 2;
        return;
    }
    if (mHelper != nullptr) {
        const std::string timeline = mHelper->GetCurrentTimeline();
        std::vector<StoryModeHelper::nodeIdentifier> opened;
        // The won node is not marked completed until the player leaves the menu, so this asks what
        // completing it would open.
        mHelper->getWouldBeUnlockedNodes(&opened, timeline, mHelper->GetCurrentPosition());
        for (const StoryModeHelper::nodeIdentifier& id : opened) {
            StoryModeHelper::nodeIdentifier& slot =
                id.timelineName == timeline ? menu.nextNode : menu.otherStoryNode;
            // Each slot keeps the lowest position, and the first one found on a tie. If other
            // stories open nodes at 4 and 2, the one at 2 is offered, whichever story it belongs
            // to.
            if (slot.position == -1 || id.position < slot.position) {
                slot = id;
            }
        }
    }
    // Entries are numbered in display order without gaps. With both nodes present they get 0, 1
    // and 2; with neither, "Save and Quit!" is entry 0 and the count is 1.
    int index = 0;
    if (menu.nextNode.position != -1) {
        menu.continueIndex = index++;
    }
    if (menu.otherStoryNode.position != -1) {
        menu.hearAboutIndex = index++;
    }
    menu.saveQuitIndex = index++;
    menu.optionCount = index;
}

std::string SceneStoryRuns::ChapterEndBanner() const {
    // This also covers a loss, where no other story is ever offered.
    if (menu.hearAboutIndex == -1) {
        return "What Now, Big Shot?";
    }
    std::string name = menu.otherStoryNode.timelineName;
    if (!name.empty()) {
        // The cast matters because toupper is undefined for negative values, which a plain char
        // can hold. Only the banner capitalises the name; the menu entry shows it as stored.
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    }
    return "Unlocked " + name + "'s story!";
}

std::vector<std::string> SceneStoryRuns::ChapterEndEntries() const {
    std::vector<std::string> entries(static_cast<size_t>(std::max(menu.optionCount, 0)));
    // Skips absent entries, so the calls below can list every text without checking which menu was
    // built. The index decides the place, not the order of the calls.
    const auto put = [&entries](int index, const std::string& text) {
        if (index >= 0 && static_cast<size_t>(index) < entries.size()) {
            entries[static_cast<size_t>(index)] = text;
        }
    };
    put(menu.tryAgainIndex, "Try Again?");
    put(menu.continueIndex, "Continue the Tale!");
    put(menu.hearAboutIndex, "Hear about " + menu.otherStoryNode.timelineName + "!");
    put(menu.saveQuitIndex, "Save and Quit!");
    return entries;
}

// Called once per frame while the state lasts. Nothing is carried out until player 1 has confirmed
// and the fade is complete; until then each call returns early.
void SceneStoryRuns::ChapterFightEnd(Scene* scene, const ZInput* inputs,
                                     const std::function<void()>& fightFrame,
                                     const std::function<void()>& restart) {
    const int32_t outcome = scene->mFight.mRoundResult;
    const bool won = outcome == 1 || outcome == 4;
    if (scene->mStateJustEntered) {
        ResetMenu();
        // Kept from the entry frame because the fight goes on running behind the menu, and the
        // later decision must not depend on the result read in a later frame.
        menu.chapterWon = won;
        BuildChapterEndMenu(won);
    } else if (outcome != 0) {
        fightFrame();
    }
    if (inputs != nullptr && !menu.confirmed[0]) {
        MoveCursor(0, inputs[0]);
    }
    // The order of the tests matters: FadeStep advances the fade, so it must not run before the
    // confirmation.
    if (!menu.confirmed[0] || !FadeStep(true, scene->mWorlds.mRandomWorld)) {
        return;
    }
    const int chosen = menu.cursor[0];
    // Does nothing after a loss. The node's status is set before Record is handed the helper, and
    // Save comes last so that it includes the recorded progress.
    const auto markWon = [this]() {
        if (menu.chapterWon && mHelper != nullptr) {
            mHelper->SetStoryNodeStatus(mHelper->GetCurrentTimeline(),
                                        mHelper->GetCurrentPosition(),
                                        StoryModeHelper::kNodeCompleted);
            StoryProgress::Record(*mHelper, mHelper->GetCurrentTimeline(),
                                  mHelper->GetCurrentPosition());
            theSaveData.Save();
        }
    };
    const auto goOnWith = [this](const StoryModeHelper::nodeIdentifier& node) {
        if (mHelper != nullptr) {
            mHelper->SetCurrentNode(node.timelineName, node.position);
            mHelper->SetContinuing(true);
        }
    };
    // Returns before the shared exit below, so the chapter is not marked and the story screen is
    // not opened. The music is kept even on a randomly drawn stage.
    if (chosen == menu.tryAgainIndex) {
        restart();
        menu.keepMusic = true;
        scene->SetSceneState(Scene::SCENE_FIGHT, false);
        return;
    }
    if (chosen == menu.saveQuitIndex) {
        markWon();
    } else if (chosen == menu.continueIndex) {
        // The win must be marked before moving on: markWon works on the helper's current node, and
        // goOnWith changes it. In the reverse order the next chapter would be marked as completed.
        markWon();
        goOnWith(menu.nextNode);
    } else if (chosen == menu.hearAboutIndex) {
        markWon();
        goOnWith(menu.otherStoryNode);
    } else {
        if (!menu.keepMusic) {
            SoundEffect::StopMusic();
        }
        return;
    }
    scene->mHud.sceneLoaded = false;
    scene->mUI.ScheduleRemoveView(1, true);
    scene->mSpecialMatchConditions.reset();
    // The state is written directly, not through SetSceneState as for a retry, so the entry flag
    // is set by hand as well.
    scene->mSceneState = Scene::SCENE_STORY_MODE;
    scene->mStateJustEntered = false;
    if (!menu.keepMusic) {
        SoundEffect::StopMusic();
    }
}

void SceneStoryRuns::DrawChapterEnd(Camera* camera,
                                    const std::function<void()>& fightRender) const {
    fightRender();
    // Drawn over the fight but under the banner and entries, so the menu stays readable while the
    // fight fades out.
    DebugDraw::DrawScreenFade(menu.fade, Color32BGRA(0, 0, 0, 255), 1);
    const Rect<float> screen{0.0f, 1.0f, 0.0f, 1.0f};
    const Color32BGRA dim = Color32BGRA::FromArgb(0x3f000000u);
    DebugDraw::DrawScreenRect(screen, dim);
    DebugDraw::DrawScreenRect(screen, dim);
    const std::string banner = ChapterEndBanner();
    const Color32BGRA green(0, 255, 0, 255);
    const Color32BGRA cyan(0, 255, 255, 255);
    const Color32BGRA blue(0, 0, 255, 255);
    // Five copies, each one pixel further up and left, from (644, 274) to (640, 270), give the
    // banner a raised edge. The blue one is drawn last and forms the face.
    DebugDraw::PrintDropShadow(banner.c_str(), 644, 274, green, 0, 2);
    DebugDraw::Print(banner.c_str(), 643, 273, green, 0, 2);
    DebugDraw::Print(banner.c_str(), 642, 272, cyan, 0, 2);
    DebugDraw::Print(banner.c_str(), 641, 271, cyan, 0, 2);
    DebugDraw::Print(banner.c_str(), 640, 270, blue, 0, 2);
    // The entries under the banner; the highlighted one whole, the others faded (gone once
    // chosen).
    const std::vector<std::string> entries = ChapterEndEntries();
    for (size_t i = 0; i < entries.size(); ++i) {
        const bool highlighted = static_cast<int>(i) == menu.cursor[0];
        const uint8_t alpha = highlighted ? 255 : (menu.confirmed[0] ? 0 : 0x7f);
        // Entries are 40 apart going down, so the third one sits at 340 + 80 = 420.
        DebugDraw::Print(entries[i].c_str(), 640, 340 + 40 * static_cast<int>(i),
                         Color32BGRA(255, 255, 255, alpha), 0, 2);
    }
    DebugDraw::UpdateRenderables(camera);
}

// The return value only reports whether the scene accepted the data; the move to character select
// happens either way. Asset loading there is skipped when the challenge fixes the team itself.
bool SceneStoryRuns::StartChallenge(const ChallengeData& challenge) {
    mScene->mChallenge.ClearChallengeData();
    const bool taken = mScene->mChallenge.SetChallengeData(challenge);
    mScene->mFightType = Scene::FIGHT_TYPE_TRIALS;
    Scene::SetSkipCharacterSelectLoadingAssetsThisTime(!challenge.playerPicksTeam);
    mScene->SetSceneState(Scene::SCENE_CHAR_SELECT, true);
    return taken;
}

std::shared_ptr<StoryModeHelper> SceneStoryRuns::StoryHelper() {
    // One helper for the tables of contents and the run they start: the end of a fight reads the
    // node the screen chose from it.
    if (Helper() == nullptr) {
        SetHelper(std::make_shared<StoryModeHelper>());
    }
    return Helper();
}

// `timeline` is used as a node's key inside the character's timeline. When that node does not
// exist, the scene's next character stays unchanged, but the shared helper has already loaded the
// extras.
bool SceneStoryRuns::BeginExtraStory(const std::string& character, int timeline) {
    const std::shared_ptr<StoryModeHelper> helper = StoryHelper();
    helper->LoadExtras();
    helper->CheckAllNodesForUnlock();
    const auto found = helper->GetTimelines().find(character);
    if (found == helper->GetTimelines().end() || found->second.nodes.count(timeline) == 0) {
        ZOutputFunc("BeginExtraStory: the extras have no node %s %d\n", character.c_str(),
                    timeline);
        return false;
    }
    mScene->SetStoryModeNextCharacter(character);
    mScene->SetStoryModeNextCharacterTimeline(timeline);
    helper->SetCurrentNode(mScene->GetStoryModeNextCharacter(),
                           mScene->GetStoryModeNextCharacterTimeline());
    return true;
}

void SceneStoryRuns::StartTocFight(const std::string& fileName, int fightType) {
    // Without this, data from a trial started earlier would still be set during this fight.
    mScene->mChallenge.ClearChallengeData();
    mScene->mFightType = fightType;
    mScene->SetScenarioName(fileName);
    Scene::SetSkipCharacterSelectLoadingAssetsThisTime(true);
    mScene->SetSceneState(Scene::SCENE_CHAR_SELECT, true);
}

// Both outputs are written even when false is returned, so the caller should check the return
// value before using them.
bool SceneStoryRuns::TakeLastChallengeResult(int* index, int* result) {
    SceneChallenge& challenge = mScene->mChallenge;
    *index = challenge.mLastIndex;
    *result = challenge.mLastResult;
    // Clearing makes the result a one-time answer: a second call gives -1 and kResultNone and
    // returns false. The return below therefore tests the copies, not the fields.
    challenge.mLastIndex = -1;
    challenge.mLastResult = SceneChallenge::kResultNone;
    return *result != SceneChallenge::kResultNone && *index >= 0;
}

std::string SceneStoryRuns::ExtrasProgress(const std::string& key) const {
    return theSaveData.Get(key);
}

// Does not call Save, so several keys can be set and then stored with a single SaveExtrasProgress.
void SceneStoryRuns::SetExtrasProgress(const std::string& key, const std::string& value) {
    theSaveData.Set(key, value);
}

void SceneStoryRuns::SaveExtrasProgress() {
    theSaveData.Save();
}

// Returned as stored, with no length check, so a caller should not assume there are 255
// characters.
std::string SceneStoryRuns::ChallengeBeatenFlags() const {
    return theSaveData.Get(kChallengeBeatenKey);
}

// Takes the string as given. One whose length is not 255 would be replaced by all '0's at the next
// MarkChallengeBeaten, losing its marks.
void SceneStoryRuns::SaveChallengeBeatenFlags(const std::string& flags) {
    theSaveData.Set(kChallengeBeatenKey, flags);
    theSaveData.Save();
}
