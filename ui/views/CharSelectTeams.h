#pragma once
// Both players' walk through the character-select choices, without any UI: team size, fighter
// on the grid (with random picks and the rules that say who may be chosen now), colour (the
// quick button combination or the colour menu, made unique against the same character
// elsewhere), assist (a default one, or a recorded motion recognised among the character's
// assists), then the next member or the end of the team; Select walks back one step. The team
// slots live in the scene's CharSelect (side = player), which this class changes only through
// its named slot changes; it keeps the screen state around them and reports what the screen
// should play as cues. Main thread only.
//
// Inputs are one ZInput per player and frame; a press is an edge of the held flags kept here,
// so a button held across a panel change or a dialog does not act twice.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "include_Z/Character/ZInput.h"
#include "include_Z/Character/ZInputRingBuffer.h"
#include "include_Z/Scene/CharSelect.h"
#include "system/ZRNG.h"
#include "ui/views/CharSelectStates.h"
#include "ui/views/FighterGrid.h"

class CharSelectTeams final {
public:
    static constexpr int kPlayers = 2;
    static constexpr int kMembers = 3;
    // Frames of input a custom assist recording keeps.
    static constexpr int kAssistHistoryFrames = 60;

    // What the choices read of the game around them; fixed while the screen runs.
    struct Setup {
        CharSelect* select = nullptr;  // must outlive this object
        int fightType = 13;
        bool online = false;
        int localPlayer = 0;  // online: the player this machine plays
        bool menuWrap = true;
        bool betaMode = false;
        bool challengeFreeChoice = false;
        // A finished online team goes straight to done, without the confirmation dialog.
        bool skipOnlineConfirm = false;
        // Characters that ship a second voice pack (by character-list name).
        std::vector<std::string> altVoiceCharacters;
        // Save-data value of a key (story locks); empty when unset.
        std::function<std::string(const std::string& key)> saveValue;
        // Loads saved-team slot 1-6 into the player's side; true when loaded.
        std::function<bool(int slot, int player)> loadTeam;
        // Localised text of a key (identity when unset).
        std::function<std::string(const std::string& key)> localise;
        // Local versus under tournament rules: every colour counts as unlocked.
        bool tournament = false;
        // Trials in challenge mode.
        bool challenge = false;
        uint32_t seed = 1;
    };

    // One thing the screen should play or open for a player: an animation of the player's panel
    // or the fighter display, a menu sound, or a screen to open ("ButtonConfig").
    struct Cue {
        int player = 0;
        std::string name;
    };

    struct Player {
        CharSelectStates state = CS_TEAM_SIZE;
        int teamSize = 2;
        int cursor = FighterGrid::kRandomCell;
        int restoreCharacter = -1;
        int colourHighlight = 0;
        int assistChoice = 0;  // 0, 1 default assists; 2 custom
        int quickColourFrames = 0;
        int randomPick = -1;
        bool cursorShown = false;
        bool sideInactive = false;
        bool skipTeamSize = false;
        bool teamKept = false;
        bool teamLoaded = false;
        bool autoConfirm = false;
        bool dialogHeld = false;
        bool confirmDialogShown = false;
        // Held flags and their last-frame values; presses are their edges.
        bool attack = true, attackLast = true;
        bool dir = true, dirLast = true;
        bool horiz = true, horizLast = true;
        bool start = true, startLast = true;
        // The recorded custom assist motion.
        ZInputRingBuffer recording;
        // The assist panel's line: the default assist's name, "Custom Action" or the question.
        std::string assistLabel;
        // Per member: the fighter display's assist line ("" none).
        std::array<std::string, kMembers> assistLines;
    };

    explicit CharSelectTeams(const Setup& setup);

    // Team size 2, member 1 at the size choice, the others empty; input held at entry ignored.
    void StartFresh(int player);
    // Keeps the side's team from the previous match: done, size = members in use.
    void KeepTeam(int player);

    // The per-player step of one frame: held flags, walking back on cancel (or a forced cancel),
    // else the choice of the player's state. `buttonConfigOpen` says a button configuration
    // screen opened from here is on the stack.
    void Step(int player, const ZInput& input, bool cancel, bool start, bool macro1, bool macro2,
              bool forced, bool buttonConfigOpen);

    // Index 0-2 of the side's member in progress, 3 when the team is complete.
    int MemberInProgress(int player) const;
    // Every player at done with every slot done or empty.
    bool IsFighterChoiceCompleted() const;
    // A finished member moves the player to the next one; false when the team is complete.
    bool CharacterCompleted(int player, int member);
    // The "CustomIntro" of the assist panel ended: recording starts.
    void CustomIntroEnded(int player);
    // Online: the confirmation dialog of a finished team was answered.
    void ConfirmAnswered(int player, bool yes);
    // Online: the countdown has run out, so confirmations no longer wait for the dialog.
    void SetCountdownExpired(bool expired) { mCountdownExpired = expired; }
    // Teams preset by the mode: Select does not walk back.
    void SetNoCancel(bool noCancel) { mNoCancel = noCancel; }

    // "{" + the first four bytes of the display name + "} " + the localised assist name; empty
    // when either is missing.
    std::string MakeAssistLineString(const char* displayName, const char* assistName) const;

    // The rules of who may be chosen now (character index c of the list).
    bool FighterChoiceIsComingSoon(int c) const;
    bool FighterChoiceRequiresBetaSwitch(int c) const;
    bool FighterChoiceIsValidRightNow(int c, int player, int member) const;
    bool CharacterHasAltVoicepack(int player, int member) const;

    // Draws a character that may be chosen now; -1 when none may.
    int DrawRandomCharacter(int player, int member);

    Player& GetPlayer(int player) { return mPlayers[static_cast<size_t>(player & 1)]; }
    const Player& GetPlayer(int player) const { return mPlayers[static_cast<size_t>(player & 1)]; }
    const FighterGrid& Grid() const { return mGrid; }
    // The team slots as they stand; they change only through this class's steps.
    const CharSelect& Select() const { return *mSetup.select; }
    const Setup& GetSetup() const { return mSetup; }
    // The cues of the frames since the last call, oldest first.
    std::vector<Cue> TakeCues();
    // Sets every held flag, so the press that opened a panel is not seen again.
    void LatchInputs(int player);

private:
    void ChooseTeamSize(int player, const ZInput& input, bool macro1, bool macro2);
    void ChooseFighter(int player, int member, const ZInput& input);
    void ConfirmFighter(int player, int member, int character, bool random, bool viaStart);
    void ChooseColorQuick(int player, int member, const ZInput& input);
    void ChooseColor(int player, int member, const ZInput& input);
    void AcceptColour(int player, int member);
    void ChooseAssistType(int player, int member, const ZInput& input);
    void RecordAssistMotion(int player, int member, const ZInput& input);
    void AcceptAssistMotion(int player, int member, const ZInput& input);
    void ConfirmTeam(int player);
    void BackOut(int player, int member, bool forced);
    // Re-opens the last member that has a character for the fighter choice.
    void ReopenLastMember(int player);
    void ReopenMember(int player, int member);
    void UnwindLoadedTeam(int player);
    bool IsColourUnlocked(int character, int palette) const;
    std::string CharacterName(int character) const;
    std::string Localise(const std::string& key) const;
    std::string DefaultAssistLabel(int character, int choice) const;
    void AddCue(int player, const std::string& name);
    // The slots this class fills, changed only through CharSelect's named slot changes.
    CharSelect& Slots() { return *mSetup.select; }

    Setup mSetup;
    FighterGrid mGrid;
    std::array<Player, kPlayers> mPlayers;
    ZRNG mRng;
    bool mCountdownExpired = false;
    bool mNoCancel = false;
    bool mUnwinding = false;
    std::vector<Cue> mCues;
};
