#pragma once
// One run of the character-select screen without its UI: who may act (a side the mode takes
// over is inactive; quick match and practice give player 1 both sides in turn), leaving
// backwards from the first step, both players' choices (CharSelectTeams), then the stage choice
// and team saving once every team is complete, and the outcome: back to the previous screen or
// on to the fight. Online, the local player's state is published each frame and the opponent's
// record applied to the other side (OurState, ApplyTheirState). The teams and the stage end up in
// the scene's CharSelect and WorldList; the screen hands over from there. Story picks only side
// 1's fighter, whose story the table of contents then offers. Main thread only.

#include <array>
#include <functional>
#include <memory>

#include "include_Z/Character/ZInput.h"
#include "system/ZRNG.h"
#include "ui/views/CharSelectTeams.h"
#include "ui/views/SavedTeams.h"
#include "ui/views/StageChoice.h"
#include "ui/views/manager/RemoteCharSelect2.h"

class OptionsContainer;
class WorldList;

class CharSelectSession final {
public:
    // Online, the local player's choices and then the stage are confirmed automatically when
    // these many frames have passed.
    static constexpr int kTeamCountdownFrames = 3000;
    static constexpr int kStageCountdownFrames = 1200;

    struct Setup {
        CharSelectTeams::Setup teams;
        WorldList* worlds = nullptr;          // must outlive the session
        OptionsContainer* options = nullptr;  // the game options (saved teams)
        std::function<bool()> storeOptions;
        // Each player's end-of-fight choice; 0 ("Again") and 2 ("ChangeStage") keep the team.
        std::array<int, 2> eofChoices{{-1, -1}};
        // No-main-menu mode or online: Select at the first step does not leave.
        bool noBackOut = false;
        // Online, a ranked match's first selection: the opponent's choices stay unseen until the
        // fight; only its team size shows.
        bool blindPick = false;
        // Both teams were set by the mode: nothing may be walked back.
        bool teamsPreset = false;
        // A fight file already chose the stage.
        bool stagePreset = false;
        bool skippingLoading = false;
        // Arcade: fills side 2 with the computer's team once side 1 is complete.
        std::function<void()> fillComputerTeam;
        // Arcade: a run that goes on to its next fight puts side 1's kept team back (true);
        // false when a run starts, which keeps the team side 1 picks.
        std::function<bool()> keepRunTeam;
        // A player saved their team to a slot (the screen confirms it with a sound).
        std::function<void(int player)> teamSaved;
    };

    // One player's input of a frame with its edge flags (pressed this frame).
    struct Pad {
        ZInput input{ZInput::kDirNeutral, false};
        bool select = false;
        bool start = false;
        bool macro1 = false;
        bool macro2 = false;
        bool anyHeld = false;  // the player's device shows any input
    };

    // A player's pad of a frame from its input: Select and Start pressed this frame, anything held.
    static Pad PadOf(const ZInput& input);

    enum class Outcome {
        kNone,
        kBackOut,  // leave for the previous screen
        kToFight,  // teams and stage are set: load the match
        kToStory,  // story: side 1's fighter is chosen; the story's table of contents takes over
    };

    explicit CharSelectSession(const Setup& setup);

    // The screen's start: teams fresh or kept, sides active, the stage back at Random.
    void Start();
    // One frame. `buttonConfigOpen` says a button configuration screen is on the stack.
    Outcome Frame(std::array<Pad, 2> pads, bool buttonConfigOpen);

    // Online: this machine's record for the peer link.
    RemoteCharSelect2::SyncData OurState() const;
    // Online: applies the opponent's record; kToFight when player 1 confirmed the stage and this
    // machine (player 2) follows.
    Outcome ApplyTheirState(const RemoteCharSelect2::SyncData& theirs);

    // Online, once per frame after Frame: publishes this machine's record on the peer link and
    // applies the opponent's. kToFight when this machine follows player 1 to the fight, kBackOut
    // when the link is lost (hung up, or never delivered a record before it gave up).
    Outcome Exchange(RemoteCharSelect2* link);

    // Whether `player`'s choices show on this machine: the fighters, the cursor and what it is on.
    bool ChoicesShown(int player) const;
    // The character `member` of `player` shows on its pedestal, -1 none: a chosen fighter, or the
    // one under the cursor of the member being picked while it may still be chosen.
    int PedestalCharacter(int player, int member) const;

    bool StageSelectActive() const { return mStageActive; }
    // Online: frames left before the local team, then the stage, are confirmed automatically.
    int TeamCountdown() const { return mCountdown; }
    int StageCountdown() const { return mStageCountdown; }
    bool StageChosen() const { return mStage.IsStageChosen(); }
    int SavedMessageTimer(int player) const { return mSavedTimer[static_cast<size_t>(player & 1)]; }
    bool SavedWithMacro1(int player) const { return mSavedSlot1[static_cast<size_t>(player & 1)]; }
    CharSelectTeams& Teams() { return *mTeams; }
    const CharSelectTeams& Teams() const { return *mTeams; }
    StageChoice& Stage() { return mStage; }
    SavedTeams& Saved() { return mSaved; }

private:
    bool LoadTeam(int slot, int player);
    void UpdateFirstOfCharacterFlags();
    bool RouteQuickMatch(std::array<Pad, 2>* pads);
    // Online: counts the countdowns down and, once one has run out, presses the attack button
    // every other frame for the local player, so each step confirms what is highlighted.
    void AutoConfirm(std::array<Pad, 2>* pads);

    Setup mSetup;
    ZRNG mRng;
    std::unique_ptr<CharSelectTeams> mTeams;
    SavedTeams mSaved;
    StageChoice mStage;
    bool mWaitForRelease = true;
    bool mRedirectBack = false;
    bool mStorySetupPending = false;
    // An arcade run goes on with its kept team (set at Start).
    bool mRunGoesOn = false;
    bool mStageActive = false;
    bool mPressPhase = false;
    int mCountdown = 0;
    int mStageCountdown = 0;
    std::array<int, 2> mSavedTimer{{0, 0}};
    std::array<bool, 2> mSavedSlot1{{false, false}};
};
