#pragma once
// What the UI manager and the screens read of and ask of the game scene, which sits above them:
// the scene's state and fight type, a pending platform invitation, a state change and the online
// task shutdown the unspool logic requests. The scene hands its answers to its UI manager
// (VantorelleUI::Init); screens reach them through their context (ui/views/UIScreenContext.h).
// This base answers as a game without a scene (splash state, no fight, no invitation, nothing
// changed or shut down), which the UI manager uses until it is given the scene's answers and in
// its own tests. A screen that needs more of the game adds a virtual here with such an answer and
// the scene's answer in include_Z/Scene/SceneUIQueries. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "system/SceneEnums.h"

class CharSelect;
struct ChallengeData;
class StoryModeHelper;
class LobbyBrowserServices;
class LobbyHelper;
class LobbyRoomServices;
class NetworkManager;
class OnlineScreenPorts;
struct HudState;
class OptionsContainer;
struct PlatformOverlayPage;
class WorldList;

// The scene's enums (system/SceneEnums.h) read UISceneQueries::NAME here as Scene::NAME there.
class UISceneQueries : public SceneEnums {
public:
    UISceneQueries() = default;
    UISceneQueries(const UISceneQueries&) = delete;
    UISceneQueries& operator=(const UISceneQueries&) = delete;

    virtual int SceneState() const;
    // Every state change goes through the scene's own switch: leaving a fight state cleans the
    // fight up, and `entered` is the scene's just-entered flag.
    virtual void SetSceneState(int state, bool entered);
    virtual int FightType() const;
    virtual bool HasInvite() const;
    // The typing mode was switched on for this run (the title screen shows its title then).
    virtual bool TypingModeEnabled() const;
    // The id the program gives the platform at start-up; 0 for a game without a scene.
    virtual uint32_t PlatformApplicationId() const;
    // Ends the current online task.
    virtual void SetShutdownRequest(bool shutDown, int reason, bool flag);

    // The title and menu screens: the scene's game options and button configuration (null
    // without a scene), setting the fight type, whether character select skips loading its assets
    // next time, the unlock messages left for the main menu (1 or 2; taken, so "" afterwards),
    // dropping a pending invitation, whether this frame is not drawn, and the player who paused
    // the fight (-1 when it is not paused).
    virtual OptionsContainer* GameOptions();
    virtual OptionsContainer* ButtonConfig();
    virtual void SetFightType(int type);
    virtual void SetSkipCharacterSelectAssets(bool skip);
    virtual std::string TakeMainMenuUnlockMessage(int which);
    virtual void ForgetInvite();
    virtual bool IsCurrentFrameSkipped() const;
    virtual int PausingPlayer() const;
    // The character-select screen works on the scene's selection data, stage list and game
    // options (all null without a scene; the screen then shows nothing to choose).
    virtual CharSelect* CharacterSelectData();
    virtual WorldList* StageList();
    // A fight file already chose the stage; local versus under tournament rules; online, this
    // machine plays player 2.
    virtual bool StagePreset() const;
    virtual bool TournamentMode() const;
    // A recorded fight is being played back.
    virtual bool IsReplayPlayback() const;
    virtual bool LocalIsPlayer2() const;
    // The keyboard's Escape key went down this frame: the screens' back key beside each player's
    // own Select. A game without a scene reads no keys.
    virtual bool BackKeyPressed() const;
    // Online, a ranked match's first selection: the opponent's choices stay unseen until the fight.
    virtual bool RankedBlindPick() const;
    // Arcade: side 2 gets the computer's team, as many members as side 1's.
    virtual void FillComputerTeam();
    // Arcade: when a run goes on to its next fight, side 1 gets back the team the run started
    // with (in the order its last round stood) and the answer is true; otherwise false.
    virtual bool KeepRunTeam();
    // The main menu's survival: a run over the survival table from its first node, in the arcade
    // fight type. Without a scene: nothing happens.
    virtual void StartSurvival();
    // No survival run goes on any more (the main menu's start).
    virtual void EndSurvival();
    // A challenge is loaded for the next fight, and that fight is the same challenge again (its
    // end menu's retry). Without a scene: false.
    virtual bool ChallengeLoaded() const;
    virtual bool ChallengeRestarted() const;
    // Leaving character select backwards resets both players' games won; the way to the fight
    // starts the match's input recording.
    virtual void ResetGamesWon();
    virtual void StartInputRecording();

    // The option screens: the video settings container (null without a scene), the appliers of
    // the game options (without a scene they change nothing; restoring reports false), the check
    // and request of a video mode (false, nothing changed, when the display cannot take it or
    // there is no scene), and the menu sounds by name.
    virtual OptionsContainer* VideoSettings();
    // A value that takes effect as soon as it changes: volumes, UI size, screen size.
    virtual void ApplyGameOptionNow(const std::string& key);
    virtual void ApplyAllGameOptions();
    virtual void ApplyNonInteractiveGameOptions();
    virtual bool RestoreDefaultOptions();
    virtual bool ApplyVideoSettings(int modeIndex, int windowedWidth, int windowedHeight);
    virtual void PlayMenuSound(const std::string& name);
    // Plays sound `sound` of the announcer bank `bank` on local channel `channel` at position
    // `pan` (0 left .. 255 right). Without a scene: nothing.
    virtual void PlayAnnouncerOnChannel(const std::string& bank, const std::string& sound,
                                        int channel, int pan);
    // The fight HUD's component of the scene (ui/views/HudState.h): what the HUD screen reads
    // and keeps. Without a scene, one component of nothing that lives as long as the program.
    virtual HudState& Hud();
    // The controller assignment screen's palette code was typed: colour palette 10 of every
    // character unlocks (nothing without a scene).
    virtual void UnlockPaletteCode();
    // The pause menu abandons the running match (nothing without a scene).
    virtual void AbortMatch();
    // The fight HUD's name tag of side `side` (0 or 1) in an online fight: this machine's player
    // is named by the platform's persona name, the opponent by what the online layer knows of
    // them ("" while it knows nothing). Without a scene, or for another side, "".
    virtual std::string OnlinePlayerName(int side) const;
    // The round's end reason as the scene holds it now (1-6; 0 while the round is fought or
    // without a scene): the round-result message comes before the HUD's facts are refreshed.
    virtual int RoundEndReason() const;

    // Hands `challenge` to the game as a challenge fight (fight type 7) that starts at character
    // select, with the player's team fixed unless the challenge lets the player pick. False when
    // the game refused the description; character select starts all the same. Without a scene:
    // false and nothing happens.
    virtual bool StartChallenge(const ChallengeData& challenge);
    // The character names of side 0 or 1's fighters in team order, and in *point the position of
    // its point among them (-1 without one). Without a fight: none.
    virtual std::vector<std::string> TeamCharacterNames(int side, int* point) const;
    // The game's story-mode helper, shared by the tables of contents and the flows that finish
    // their nodes. Without a scene: none.
    virtual std::shared_ptr<StoryModeHelper> StoryHelper();
    // The extras' chapter of `character`: the story helper loads the extras' table of contents,
    // re-evaluates its nodes and takes (character, timeline position) as its current node, which
    // the scene also keeps as the story's next character. False (nothing changed) without a
    // scene, or when the extras hold no such node.
    virtual bool BeginExtraStory(const std::string& character, int timeline);
    // Starts the fight file `fileName` (under "temp/") of a table of contents' node as a fight
    // of `fightType` from character select. Without a scene: nothing happens.
    virtual void StartTocFight(const std::string& fileName, int fightType);
    // What the social lobby screen needs of the online services (system/Network/LobbyRoomPorts.h);
    // null without a scene or online manager (the screen then shows an empty lobby).
    virtual LobbyRoomServices* LobbyServices();
    // The social lobby screen comes in: the announcer's voice set the game wants is loaded
    // (nothing without a scene).
    virtual void LoadAnnouncerVoices();
    // Takes the post-match choice "leave the lobby after the match" (both choices cleared when
    // taken); false without a scene or when no such choice stands.
    virtual bool TakeLeaveLobbyAfterMatch();
    // A spectator's launch: the two teams and the stage the lobby's spectator data carry become
    // the next fight's, as an online fight. False (nothing changed) without a scene.
    virtual bool SetSpectatedFight(LobbyHelper* helper);
    // The game's online manager (the leaderboard screen drives its leaderboard manager); null
    // without a scene.
    virtual NetworkManager* OnlineManager();
    // The last challenge fight's end, taken over once: true with the challenge's index and its
    // result (0 cleared, 1 failed) when one is kept, which is then forgotten. Without a scene or
    // a result: false, and *index -1 and *result 2.
    virtual bool TakeLastChallengeResult(int* index, int* result);
    // Reports achievement `id` as earned (the achievements ignore a repeat). Without a scene:
    // nothing.
    virtual void UnlockAchievement(int id);
    // The platform's in-game overlay: the page it shows now (null while it is closed, or without
    // a scene), closing it, and opening its achievements page (false when there is no platform
    // to open it, or no scene).
    virtual const PlatformOverlayPage* PlatformOverlayShown() const;
    virtual void ClosePlatformOverlay();
    virtual bool OpenAchievementsOverlay();
    // What the online confirm, searching, loader and ping screens ask of the online manager
    // (ui/views/OnlineScreenPorts.h); never null: without a scene, OnlineScreenPorts::None()
    // (those screens then start nothing).
    virtual OnlineScreenPorts& OnlineScreens();
    // What the main menu's lobby browser asks of the online services
    // (ui/views/LobbyBrowserServices.h); never null: without a scene,
    // LobbyBrowserServices::None() (the browser then finds nothing).
    virtual LobbyBrowserServices& LobbyBrowser();

    // Practice. The main menu's practice turns the practice training on (not the sparring of
    // another fight's pause menu) and applies the practice settings of the game options.
    // Applying them again answers the training display flag; PracticeTrainingRuns says whether
    // a pause menu's settings reach the fight: practice training on, no sparring, no trial.
    // Without a scene: nothing happens, false.
    virtual void BeginPracticeTraining();
    virtual bool ApplyTrainingModeOptions();
    virtual bool PracticeTrainingRuns() const;
    // The submenu stacks (cursor, menu file) the practice pause menu keeps from one opening to
    // the next; null without a scene.
    using SavedMenuStack = std::vector<std::pair<int32_t, std::string>>;
    virtual std::vector<SavedMenuStack>* SavedSubmenuStacks();

    // An online fight type (online or scoreboard).
    bool IsOnlineFight() const;

    // The answers of a game without a scene.
    static UISceneQueries& NoScene();

protected:
    ~UISceneQueries() = default;
};
