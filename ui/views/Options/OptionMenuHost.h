#pragma once
// What the option-menu engine needs of the screen that shows it and of the game: the rows cloned
// from the view's templates, the view's animations and labels, menu sounds and the clipboard, the
// three option containers with their savers and appliers, the UI manager's screens, the menu
// files, the display's modes and each controller's menu input. The UI screen implements it over
// the UI runtime and the scene; tests implement it by recording. Rows are addressed by player
// menu and row (0 = the first visible row). Animation ids are 0 when nothing played. Main thread
// only.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ui/views/Options/OptionMenuFile.h"
#include "ui/views/Options/VideoModeOptions.h"
#include "ui/views/manager/OptionsQueries.h"

class OptionsContainer;
struct UIScoreboardRequest;

class OptionMenuHost {
public:
    // One controller's menu input this frame: presses for cancel and accept, held directions.
    struct MenuInput {
        bool cancel = false;
        bool accept = false;
        bool up = false;
        bool down = false;
        bool left = false;
        bool right = false;
        bool start = false;
    };

    virtual ~OptionMenuHost() = default;

    // Rows: clones of a template animation's controls, placed on a slot control.
    virtual void CloneRow(int menu, int row, const std::string& templateName) = 0;
    virtual void DestroyRow(int menu, int row, const std::string& templateName) = 0;
    // Moves the row's group control onto the slot; false when the view has no such slot.
    virtual bool PlaceRow(int menu, int row, const std::string& group, const std::string& slot) = 0;
    virtual uint32_t PlayRowAnimation(int menu, int row, const std::string& animation,
                                      uint32_t startFrame, uint32_t endFrame) = 0;
    // `raw` shows the text as it stands; otherwise it is a localisation key.
    virtual void SetRowLabel(int menu, int row, const std::string& label, const std::string& text,
                             bool raw) = 0;

    // The view.
    virtual uint32_t PlayViewAnimation(const std::string& animation) = 0;
    virtual void StopViewAnimation(uint32_t id) = 0;
    virtual bool HasViewControl(const std::string& name) const = 0;
    // False when the view has no label of that name.
    virtual bool SetViewLabel(const std::string& name, const std::string& text, bool raw) = 0;
    // The shown text of a view label; false when there is none.
    virtual bool ViewLabelText(const std::string& name, std::string* text) const = 0;

    // Sounds and the clipboard.
    virtual void PlayMenuSound(const std::string& name) = 0;
    virtual bool CopiesImportantText() const = 0;
    virtual std::string LocalizeForClipboard(const std::string& key) const = 0;
    virtual void CopyToClipboard(const std::string& text) = 0;
    virtual bool MenuWrapDisabled() const = 0;

    // The scene's option containers (never null while a screen runs) and what the game offers.
    virtual OptionsContainer* GameOptions() = 0;
    virtual OptionsContainer* VideoSettings() = 0;
    virtual OptionsContainer* ButtonConfig() = 0;
    // The options family holding `set`'s container of the three above; the helpers below read
    // and write that container through it by the keys' rules.
    using OptionSet = OptionsQueries::OptionSet;
    virtual OptionsQueries& OptionsOf(OptionSet set) = 0;
    std::string OptionText(OptionSet set, const std::string& key, const std::string& fallback) {
        return OptionsOf(set).OptionText(set, key, fallback);
    }
    int32_t OptionNumber(OptionSet set, const std::string& key) {
        return OptionsOf(set).OptionNumber(set, key);
    }
    void SetOption(OptionSet set, const std::string& key, const std::string& text) {
        OptionsOf(set).SetOption(set, key, text);
    }
    bool CheckAndResetOption(OptionSet set, const std::string& key, const std::string& expected,
                             const std::string& replacement) {
        return OptionsOf(set).CheckAndResetOption(set, key, expected, replacement);
    }
    virtual int SceneState() const = 0;
    virtual int FightType() const = 0;
    // The player who paused the fight; -1 when it is not paused.
    virtual int PausingPlayer() const = 0;
    virtual OptionMenuFile::Offers MenuOffers() const = 0;

    // Appliers and savers. ApplyImmediateOption is told the key of a value that takes effect as
    // soon as it changes (volumes, UI size, screen size).
    virtual void ApplyImmediateOption(const std::string& key) = 0;
    virtual void ApplyAllGameOptions() = 0;
    virtual void ApplyNonInteractiveGameOptions() = 0;
    // True when the language must be applied again.
    virtual bool RestoreDefaultOptions() = 0;
    // False (and nothing changed) when the display cannot take that mode.
    virtual bool ApplyVideoSettings(int32_t modeIndex, int32_t windowedWidth,
                                    int32_t windowedHeight) = 0;
    virtual void SaveGameOptions() = 0;
    virtual void SaveVideoSettings() = 0;
    virtual void SaveButtonConfig() = 0;
    // Binds `choice` (a pad glyph when `pad`, else a key name) to a player's action.
    virtual void BindButton(int player, const std::string& action, const std::string& choice,
                            bool pad) = 0;
    virtual void SetMacro(int player, int index, const std::string& macro) = 0;

    // The UI manager.
    virtual void AddView(const std::string& view) = 0;
    virtual void AddDialog(const std::string& messageKey, bool lineDialog) = 0;
    virtual void ScheduleRemoveView(int count, bool reinitialise) = 0;
    virtual void RemoveView(const std::string& view) = 0;
    virtual void SendCommand(const std::string& view, const std::string& word) = 0;
    // The gallery's music menu: the chosen track's name to the gallery screen; hosts without a
    // gallery do nothing.
    virtual void SendMusicChoice(const std::string& /*track*/) {}
    // Opens the move list of the character list's entry `entry` that browses every entry, or,
    // for an empty entry, the pausing player's point's list that switches between that team.
    virtual void OpenMoveList(const std::string& entry) = 0;

    // Menu files under "temp/UI/Common/Options/"; false when it cannot be read.
    virtual bool ReadMenuFile(const std::string& name, std::string* text) = 0;
    virtual std::vector<VideoModeOptions::DisplayMode> DisplayModes() const = 0;
    virtual VideoModeOptions::CurrentMode CurrentVideoMode() const = 0;
    virtual MenuInput ReadInput(int controller) = 0;
    // The UI manager is popping its screens back to the main menu.
    virtual bool ReturningToMainMenu() const = 0;

    // The running match is abandoned (its match state becomes "aborted").
    virtual void AbortMatch() = 0;

    // The leaderboard and room lists; hosts without them do nothing. A request and the update
    // go to the first screen named "Scoreboard".
    virtual void SendScoreboardRequest(const UIScoreboardRequest& /*request*/) {}
    virtual void SendScoreboardUpdate() {}
    // Whether the platform lets this user look at leaderboards.
    virtual bool CanViewLeaderboards() const { return true; }
    // The platform overlay's profile page of a user whose id was checked valid.
    virtual void OpenUserProfile(uint64_t /*userId*/) {}
    // Joins room `index` of the online manager's last unranked search.
    virtual void JoinRoom(int /*index*/) {}
    // The social lobby's option screens and the ping confirmation; a screen that is neither
    // keeps these answers.
    // The lobby-creation and waiting screens show their menu in the view "LobbyOptions".
    virtual bool LobbyCreateMode() const { return false; }
    // The ping confirmation opened from the lobby (its cancel does not reject the match).
    virtual bool LobbyPingMode() const { return false; }
    // A direction code (10 accept, 11 left, 12 right, 13 up, 14 down) of a lobby menu; true when
    // the lobby screen took it and the menu must not act on it.
    virtual bool LobbyDirection(int /*menu*/, int /*direction*/) { return false; }
    // A player menu's rows were built and its cursor placed after its intro.
    virtual void MenuOpened(int /*menu*/) {}
    // The cursor came back to the menu's row.
    virtual void Reselected() {}
    // Applies the rollback input-delay option.
    virtual void ApplyInputDelay() {}
    // The kind a lobby value picker reports its chosen row under (2 the lobby's name, 16
    // region, 17 size, 18 private places, 19 skill, 20 type, 1 any other picker); 0 when the
    // screen is no picker.
    virtual int LobbyPickerKind() const { return 0; }
    // A lobby update {kind, value} to the screens named `view` (the first only when
    // `firstOnly`).
    virtual void SendLobbyUpdate(const std::string& /*view*/, int32_t /*kind*/, int32_t /*value*/,
                                 bool /*firstOnly*/) {}
    // Whether `player` may start online work now.
    virtual bool CanPlayOnline(int /*player*/) const { return true; }
    // An online end-of-match menu that only this machine's player answers: the menu index of
    // the local player (0 as host, 1 as guest), which controller 0 drives alone; -1 when each
    // controller drives its own menu.
    virtual int OnlineLocalMenu() const { return -1; }
    // A lobby waiting menu: cancel asks whether to leave the lobby instead of closing the menu.
    virtual bool CancelAsksToLeaveLobby() const { return false; }
    // An online end-of-match menu: whether this machine hosts the room (the opponent's column is
    // then the second) and how many are in the social lobby.
    virtual bool HostsRoom() const { return true; }
    virtual int PlayersInLobby() const { return 0; }
    // Opens the platform overlay's achievements page; false when there is no platform to show it.
    virtual bool OpenAchievementsOverlay() { return false; }
    // The practice settings of the game options reach the game as an option screen closes:
    // from a pause menu only while practice training runs (and the HUD is told), from any other
    // screen always.
    virtual void ApplyTrainingModeOptions(bool /*fromPause*/) {}
    // The practice pause menu's submenu stack (cursor, menu file) kept from one opening to the
    // next: Keep replaces what was kept, Take hands it out once (empty when nothing is kept, or
    // where the game keeps nothing).
    using SavedMenuStack = std::vector<std::pair<int32_t, std::string>>;
    virtual void KeepSubmenuStack(const SavedMenuStack& /*stack*/) {}
    virtual SavedMenuStack TakeSubmenuStack() { return {}; }
    // The game holds a challenge for its fight, and that fight is the challenge again (a retry);
    // false where there is no game.
    virtual bool ChallengeLoaded() const { return false; }
    virtual bool ChallengeRestarted() const { return false; }
};
