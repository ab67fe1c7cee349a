#pragma once
// The central game object: one instance (GameState::pScene), created by the shell, initialised
// once at boot and destroyed at shutdown. It owns everything a fight needs for its whole life:
// the fight-object list, the loaded character definitions, the art memory, the stage list and
// loaded stage, the UI manager, the network manager and the option containers. A state machine
// over SceneState_Enum leads the game from start-up through menus and match loading into fights;
// the shell calls Update then Render once per frame. Fight objects are named by their index in
// the fight-object list, never by address, so the fight stays copyable into savestates.
// Main thread only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "include_Z/Character/FightGlobals.h"
#include "include_Z/Fighter/FighterSceneQueries.h"
#include "include_Z/Fighter/ZSpriteListManager.h"
#include "include_Z/Modes/SaveState.h"
#include "include_Z/Modes/ShowMeController.h"
#include "include_Z/Modes/TrainingModeHelper.h"
#include "include_Z/Modes/TrainingModeOptions.h"
#include "include_Z/Scene/CharSelect.h"
#include "include_Z/Scene/FightCamera.h"
#include "include_Z/Scene/FightDescriptionFile.h"
#include "include_Z/Scene/FightDrawing.h"
#include "include_Z/Scene/GiantChunksOfArtMemory.h"
#include "include_Z/Scene/RollbackCamera.h"
#include "include_Z/Scene/SceneAnnouncer.h"
#include "include_Z/Scene/SceneCamera.h"
#include "include_Z/Scene/SceneChallenge.h"
#include "include_Z/Scene/SceneCharSelectScreen.h"
#include "include_Z/Scene/SceneComputerOpponent.h"
#include "include_Z/Scene/SceneFightEndMenus.h"
#include "include_Z/Scene/SceneFightState.h"
#include "include_Z/Scene/SceneGameOptions.h"
#include "include_Z/Scene/SceneHitSparks.h"
#include "include_Z/Scene/SceneHits.h"
#include "include_Z/Scene/SceneMenuFlow.h"
#include "include_Z/Scene/SceneOnlineScreens.h"
#include "include_Z/Scene/ScenePause.h"
#include "include_Z/Scene/ScenePauseInfo.h"
#include "include_Z/Scene/ScenePlatform.h"
#include "include_Z/Scene/SceneRandomPicks.h"
#include "include_Z/Scene/SceneReplays.h"
#include "include_Z/Scene/SceneSaveStateBuffers.h"
#include "include_Z/Scene/SceneStoryRuns.h"
#include "include_Z/Scene/SceneSurvival.h"
#include "include_Z/Scene/SceneTypes.h"
#include "include_Z/Scene/SceneWorldHost.h"
#include "include_Z/Scene/TrainingOverlays.h"
#include "include_Z/Scene/WorldList.h"
#include "render/Camera.h"
#include "render/Color32BGRA.h"
#include "render/PairedTiledSprite.h"
#include "render/Rect.h"
#include "render/RenderGroup.h"
#include "render/TiledSprite.h"
#include "system/AsyncIO.h"
#include "system/Network/NetworkManager.h"
#include "system/OptionsContainer.h"
#include "ui/views/manager/HudQueries.h"
#include "ui/views/manager/HudState.h"
#include "ui/views/manager/UIGameSeams.h"
#include "ui/views/manager/VantorelleUI.h"

class AIController;
class ChunkReader;
class CompressedImage;
class Renderer;
class SceneSeams;
class SpecialMatchConditions;
class SpriteData;
class SpriteState;
class Texture;
class ZInput;
class ZRNG;
struct TiledSpriteRenderList_struct;

class Scene final : public FighterSceneQueries, public SceneTypes, public HudQueries {
    // Components that run steps of the scene's own.
    friend class SceneHits;
    friend class SceneHitSparks;
    friend class SceneChallenge;
    friend class ScenePause;
    friend class SceneCamera;

public:
    // Frames of each match state; -1 = no limit. Zero until Init fills it.
    static std::array<int32_t, kNumMatchStates> MATCH_STATE_LENGTHS;

    // False for the menu-like states (-1, 1, 2, 10, 13), true for every other value: fight
    // objects may exist only in a fight state.
    static bool IsFightState(SceneState_Enum s);

    // `hasPartner` says per side whether team position 1 or 2 holds a character.
    static MatchRules DecideMatchRules(const std::array<int, 2>& teamSizes,
                                       const std::array<bool, 2>& hasPartner);
    static int DecideRoundsToWin(const RoundsInput& in);

    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // One-time set-up with the "-c" configuration name (empty when none; not read). True.
    bool Init(std::string& configName);
    // Unloads everything loaded for fights and the persistent art; the destructor calls it.
    void Clear();

    // --- state machine
    // Leaving the fight states for another state ends the fight's objects first.
    void SetSceneState(SceneState_Enum next, bool justEntered);
    // One scene frame with both sides' inputs (two consecutive records, or null).
    void Update(bool runFrame, ZInput* inputs);
    void Render();
    void CleanupFightObjects();
    bool IsOnlineFight() const { return IsOnlineFightType(mFightType); }
    // The first selection of a ranked match, where each side's choices stay unseen by the other
    // until the fight; a rematch of the same players shows them.
    bool IsRankedBlindPick() const;
    bool IsTrainingFight() const;
    void HandleOnlineDisconnect();
    void ForgetHasInvite();
    bool IsInLobby() const;
    int NumInLobby() const;
    // A player chose to leave for the main menu after the lobby's match: both choices are
    // cleared and true is answered, once.
    bool TakeLeaveLobbyAfterMatch();
    bool IsOnlineTraining() const;
    bool IsQuarters() const;
    bool IsOnlineSpectating() const;

    // --- match loading, art and point characters
    void LoadingFight_Update(bool runFrame);
    void AllocPersistentMemAndLoadPersistentArt();
    void DeallocPersistentMemAndDeletePersistentArt();
    void LoadResidentArtForAllSprites();
    void UnloadAllSprites();
    void SetupAsyncIOForCurrentMatch();
    void SwitchPointChar(int side, int direction, bool rotate, bool forced);
    // Every slot's point art is in memory for the whole match: nothing to load.
    void LoadArtForPointCharOfTeam(int /*side*/) {}
    void RecheckPointCharLoadedArt();
    // Binds the slot's point art to AsyncIO's copy of its file (at every round start).
    void BindPointArt(int slot);
    // A character file's art file: the extension (after the last dot) replaced by `ext`.
    static std::string change_art_ext(const std::string& name, const char* ext);
    // A shared copy of the true-colour hit-spark sprites; empty without a renderer.
    boost::shared_ptr<qz::sprite_map> get_true_color_sprite_map() const;

    std::array<MatchSlot, kNumSlots> mMatchSlots;
    // The art budgets character select derived from every character file.
    GiantChunksOfArtMemory::Budgets mArtBudgets;
    static GiantChunksOfArtMemory::Budgets ArtBudgetsOf(const CharSelect::MemoryBudgets& select);
    // Takes side 0 and side 1 of character select into mMatchSlots; in an online fight the
    // opponent's colours first move off the local side's equal choices.
    void TakeMatchSlotsFromCharSelect();

    // Builds the match of mMatchSlots: definitions, art, ratios, rounds, stage, characters;
    // ends in the fight state.
    void LoadMatchFromSlots(bool runFrame);
    // Reads each slot's definition once; a character chosen again is a copy of the first.
    void LoadCharacterDefinitions();
    void RestartPlayers();
    void MarkSidesThatMayNotFight();

    // --- small queries and accessors
    SpriteData* GetHitsparkSpriteData() const { return mHitsparkSpriteData.get(); }
    ZSprite* GetHitSparkZSprite() const { return mHitsparkZSprite.get(); }
    void SetStoryModeNextCharacter(const std::string& name) { mStoryModeNextCharacter = name; }
    std::string GetStoryModeNextCharacter() const { return mStoryModeNextCharacter; }
    void SetStoryModeNextCharacterTimeline(int t) { mStoryModeNextCharacterTimeline = t; }
    int GetStoryModeNextCharacterTimeline() const { return mStoryModeNextCharacterTimeline; }
    std::string GetAndClearMainMenuUnlockMsg();
    std::string GetAndClearMainMenuUnlockMsg2();
    // 0 for a side other than 0 and 1.
    int GetNumCharactersOnTeam(int side) const;
    // The live character object of character slot 0-5; null when none.
    ZSprite* GetCharacter(int slot) const;
    static void SetSkipCharacterSelectLoadingAssetsThisTime(bool skip);
    static bool GetAndClearSkipCharacterSelectLoadingAssetsThisTime();

    // --- what the shell calls besides
    // Offline pause and the pause menu.
    ScenePause mPause{this};
    // The scene does not want the current frame drawn.
    bool IsCurrentFrameSkipped() const;
    // The where-to screen's two waits (both set: its frames are not drawn) and the training
    // menu's story helper reporting itself busy (its frames are not drawn); their owners set them.
    std::array<bool, 2> mWhereToWaiting{};
    bool mTrainingMenuHelperBusy = false;
    // The game options' defaults, start-up load and appliers.
    SceneGameOptions mOptionAppliers{this};
    // Savestates of the running fight: the scene's fight values, the fight objects, the fight's
    // globals (the slot-op random generator among them) and the sound channels, closed by a
    // guard word. *buffer is an opaque handle the caller owns until freeSaveStateBuffer; the
    // checksum covers the content only; a null `checksum` (a session that never reads it) leaves
    // it uncomputed; freed savestates are reused (mSaveStateBuffers). False (null *buffer) on
    // failure.
    bool createSaveState(unsigned char** buffer, int* length, int* checksum, int frame);
    // Restores a savestate this scene handed out and has not had back; anything else (null, a
    // freed or foreign buffer, a broken guard word) is refused with false and changes nothing.
    bool loadSaveState(unsigned char* buffer, int length);
    // Takes a savestate back for reuse; null and buffers this scene did not hand out are ignored.
    void freeSaveStateBuffer(void* buffer);
    // Releases the practice mode's savestate, if any; true.
    bool clearSaveStates();
    static uint32_t fletcher32_checksum(const int16_t* words, size_t count);

    // The fight objects' view of the scene.
    const FightSceneValues& Values() const override { return mFightValues; }
    // The character at team position 0-5 (mPlayerOrder gives its slot); null when none.
    ZSprite* GetPlayerByNum(int position) const override;
    ZSprite* GetSuperFlashActiveSprite() const override;
    void DoCameraShake(int strength) override;
    // A spark with infinite level a, kind b, event c (its float value), stun fraction 0.
    ZSprite* CreateNewHitSpark(int_point_struct point, int channel, bool facingRight, float a,
                               float b, float c) override {
        return mSparks.CreateNewHitSpark(point, channel, facingRight, a, b, c);
    }
    void PlayDodovSound(uint32_t soundId, float volume) override {
        mUI.PlayDodovSound(soundId, volume);
    }

    // ---------------------------------------------------------------------------------------
    // Members.
    // The per-frame fight values; only the scene writes them.
    SceneFightState mFight;
    const SceneFightState& Fight() const { return mFight; }
    std::string mMainMenuUnlockMsg;
    std::string mMainMenuUnlockMsg2;
    int32_t mSceneState = SCENE_INSTALL;
    int32_t mRenderSceneState = SCENE_INSTALL;
    bool mStateJustEntered = true;
    int32_t mFightType = FIGHT_TYPE_NONE;
    // Local versus under tournament rules.
    bool mTournamentMode = false;
    ZSpriteListManager mZSpriteList;
    // mFight.mPlayerOrder as the round started.
    std::array<int32_t, kNumSlots> mRoundStartPlayerOrder{{0, 1, 2, 3, 4, 5}};
    int32_t mTimeLimitSolo = 99;
    int32_t mTimeLimitTeam = 99;
    int32_t mNextSuperFlashIndex = 0;
    // The fight camera and the second camera.
    std::array<std::shared_ptr<Camera>, 2> mCameras;
    std::array<int32_t, 2> mFightEndMenuValues{};
    std::string mStoryModeNextCharacter;
    int32_t mStoryModeNextCharacterTimeline = 0;
    // Result name to the winner's life percentage.
    std::map<std::string, int> mResultMap;
    // The team record copied back to character select.
    std::array<CharSelect::InfoStruct, 3> mRoundStartInfos{};
    bool mDownsFight = false;
    std::array<std::unique_ptr<SpriteData>, kNumSlots> mCharacterSpriteData;
    std::unique_ptr<SpriteData> mHitsparkSpriteData;
    GiantChunksOfArtMemory mArtMemory;
    std::unique_ptr<TiledSpriteRenderList_struct> mSpriteRenderList;
    // Template copied into every new hit spark; outside the list, so it draws no slot.
    std::unique_ptr<ZSprite> mHitsparkZSprite;
    // The stage list, the chosen stage and the loaded one.
    WorldList mWorlds;
    // Top, fighter, floor shadow, stage, then the two UI groups.
    std::array<RenderGroup, 6> mRenderGroups{};
    std::vector<int> mFrameSkipPattern;
    int32_t mRoundsToWin = -1;
    int32_t mNumRoundsSetting = 2;
    int32_t mNumRoundsTeamsSetting = 1;
    CharSelect mCharSelect;
    AsyncIO mAsyncIO;
    VantorelleUI mUI;
    // The screens' answers, one family each, besides the option appliers (the options), the
    // story runs (the tables of contents) and the scene itself (the HUD).
    SceneMenuFlow mMenuFlow{this};
    SceneCharSelectScreen mCharSelectScreen{this};
    SceneOnlineScreens mOnlineScreens{this};
    ScenePlatform mPlatform;
    // One answerer per screen family, as the UI manager hands them to the screens.
    UIGameSeams ScreenSeams();
    NetworkManager mNetworkManager;
    std::array<int32_t, 2> mTeamSizes{};
    // End-of-fight value, zeroed by Init and by the disconnect notice.
    int32_t mEndOfFightValue = 0;
    OptionsContainer mGameOptions;
    // EndGameOptionSet's answer for the options' generation it was read in.
    mutable uint64_t mEndGameOptionGeneration = 0;
    mutable bool mEndGameOptionValue = false;
    OptionsContainer mVideoSettings;
    OptionsContainer mButtonConfig;
    bool mInLobby = false;
    bool mAcceptingInvite = false;

    // Fields the shell reads besides: the pause flag, the practice speed and its counter, the
    // scenario and configuration names.
    bool mPaused = false;
    // Speed codes 0-4.
    int mPracticeSlowMotion = 0;
    int mSlowMotionFrameCounter = 0;
    std::string mScenarioName;
    void SetSlowMotionFrameCounter(int frames) { mSlowMotionFrameCounter = frames; }
    void SetScenarioName(const std::string& name) { mScenarioName = name; }
    std::string mConfigName;
    // The global slots and the slot-op random generator; installed for the scene's lifetime.
    FightGlobals mFightGlobals;
    FightSceneValues mFightValues;

    // Reads the stage list and hands the list what stages take from the scene (its cameras,
    // video settings and host).
    void InitWorldList();

private:
    void ResetFightValues();
    // State handlers; each acts on its first frame unless said otherwise.
    void Install_Update();
    void Menu_Update();
    void CharSelect_Update();
    void BetweenRounds_Update(bool runFrame, ZInput* inputs);
    void StoryMode_Update();
    void TrainingMode_Update();
    void GenericWhereTo_Update();
    void ExitToMM_Update();
    // End-of-fight states (SceneFightEnd.cpp).
    void QuickRestart_Update(bool runFrame, ZInput* inputs);
    void QuickRestart_Render();
    void ArcadeFightEnd_Update(bool runFrame, ZInput* inputs);
    void TrainingFightEnd_Update(bool runFrame, ZInput* inputs);
    void TrainingFightEnd_Render();
    void OnlineFightEnd_Update(bool runFrame, ZInput* inputs);
    // SCENE_QUICK_RESTART with its menu requested, after an online match.
    void EnterOnlineRematchMenu();
    // The last rematch menu's players agreed to play the same match again (nobody left).
    bool EndOfFightRematch() const;
    // The match's result in the social lobby's member data, once per visit of the rematch menu.
    void RecordStats();
    // Online: this side's player number (0 the room host) and the choice exchange of one
    // player's index over the peer link.
    int OnlinePlayerNumber() const;
    void ExchangeChoiceOverPeerLink(int player);
    // The end-of-fight states' progress between their frames.
    SceneFightEndMenus mFightEndMenus;
    // What every end-of-fight state does for now: from the frame after its entry, while the
    // match's result stands, one fight step a frame with the run flag true.
    void KeepFinishedFightRunning(ZInput* inputs);
    // One frame of a fight; `runFrame` false holds the simulation (the HUD still runs).
    void Fight_Update(bool runFrame, ZInput* inputs);
    // Next session's fight drawing; draws the debug layers now.
    void Fight_Render();
    void UnloadWorld();
    // Opens a game file (bound through the shell) in `reader`; false when it is found nowhere.
    static bool OpenGameFile(const std::string& gamePath, ChunkReader* reader);
    void LoadTrueColorSprites(Renderer* renderer);
    // One immediate object step: inputs, update, position.
    static void StepAtOnce(ZSprite* s);
    // Reads the slot's assist frames into the resident block; offsets count from `base`.
    void LoadAssistFramesOfSlot(int slot, int64_t base);

public:
    // Random character and colour choice away from the fight's random state.
    SceneRandomPicks mRandomChoice{this};

    // Hits, sparks, camera and pause.
public:
    using PauseInfo = ScenePauseInfo;
    // No new hit spark is made while set (the round-start pre-roll sets it).
    static bool bDisallowNewHitsparks;

    // Hit detection and processing of the running frames.
    SceneHits mHits{this};
    // Side 0 or 1; other values are ignored.
    void ClearAssistUsedInComboForTeam(int side) override;

    // The hit-spark family made from the template.
    SceneHitSparks mSparks{this};

    // Framing the fight with the fight camera and the rollback blend.
    SceneCamera mCamera{this};

    // Round start: the frame-skip pattern {5} (one frame in six not drawn), logged.
    void StartFrameSkipPattern();
    // The round-start log line of a pattern, e.g. "Frameskip: 5 (120% speed)" for {5}.
    static std::string FrameSkipLogLine(const std::vector<int>& pattern);

    PauseInfo mPauseInfo;
    FightCamera mFightCamera;
    RollbackCamera mRollbackCamera;

private:
    bool IsOnlineOrSyncTest() const;
    bool IsPlaying(const ZSprite& s) const;
    // The point of side 1 or 2 (ISPOINT above 0, that PLAYERNUM), null when none.
    ZSprite* FindPoint(int playerNum) const;

public:
    float& Effect(FightEffect_Enum which) {
        return mFight.mEffectValues[static_cast<size_t>(which)];
    }
    float Effect(FightEffect_Enum which) const {
        return mFight.mEffectValues[static_cast<size_t>(which)];
    }

    // The current super-flash index, then the next (0..7).
    int GetNextSuperflashIndex();
    // Advances one fight object; `freeze` keeps it from advancing (its motions still buffer).
    void UpdateZSprite(ZSprite* object, unsigned char& endedMask, unsigned char& startedMask,
                       ZInput* inputs, bool freeze);
    // `introInputOK`: both points' states carry "Intro_GiveMeInput".
    static InputGate GateInputs(int sceneState, int matchState, int roundResult, bool introInputOK);
    // The fight objects in update order (each side's point and assists, then the rest by id,
    // a thrown victim right after its thrower).
    void BuildUpdateOrder(std::vector<ZSprite*>* order);
    // Team positions of a side in the order they update.
    static std::array<int, 3> TeamUpdatePositions(int side, bool goesFirst);
    // Whether the point leads its assists this frame: its goes-first flag.
    static bool PointGoesFirst(const ZSprite* point);

    void SetMatchState(MatchState_Enum state);
    // -1 without a timer or in match states 1..6; else the displayed seconds.
    int getSecondsLeftInRound(float* fraction, bool* timerHeld) const;
    void SetMatchSecondsLeft(float seconds);
    // Side 1 or 2; false for other values.
    bool IsLastLifebarForTeam(int side) const;
    // Starts a round: builds and places the characters, resets the round's values. `inputs`
    // (null for none) are what the players hold as the round starts: with `allowOrderChange`
    // they may reorder a team.
    void RestartPlayers(bool keepPointArt, ZInput* inputs, bool allowOrderChange);
    // A side's round-start team order (character slots by team position) after the buttons
    // `held`: Strong+Fwd swaps point and first assist, Fierce+RH point and second assist, all
    // four the two assists; a pair of characters swaps once; one character never moves.
    static std::array<int32_t, 3> ReorderTeam(const std::array<int32_t, 3>& order, int members,
                                              const ZInput& held, int playerNum);
    // Decides the round's result, counts rounds and ends the match; `freeze` holds the fighters.
    void CheckMatchControlConditions(bool& freeze);
    // Round length in ticks for the current fight and options, before the first tick.
    int RoundLengthTicks() const;

    // --- the modes' part of the fight step
    // The practice record: options, dummy recordings and the practice's per-frame values.
    TrainingModeOptions mTrainingModeOptions;
    // Fills the practice options from the game options (false) or restores their defaults
    // (true); the overlays and the practice slow motion follow.
    void ApplyTrainingModeOptions(bool restoreDefaults);
    // The practice values the fight objects read and write: only in a practice fight.
    TrainingModeRecord* GetTrainingRecord() override;
    bool IsReadyToPlayAnyReversalRecording() override;
    void ChooseNextValidPlaybackSlot() override;
    // Feeds the dummy (and its team members that take part) the current slot's recording up to
    // its first attack button at once; playback goes on from there.
    void PlayDummyRecordingUpToFirstButton(ZSprite* dummy) override;
    // The practice step's symbols over the fight: the savestate flash, the control, record and
    // play marks and the error cross.
    void RenderTrainingControlSymbols();
    // The frame-meter entry of `attacker` this frame (its state, cancel, invincibility, hit and
    // armour colours); the frame number is left 0.
    FrameAttributeRecord TrainingFrameMeterEntry(const ZSprite& attacker) const;
    // The last frame-advantage text the practice step showed.
    std::string mTrainingFrameDataText;
    // The survival run across fights and its steps.
    SceneSurvival mSurvival{this};
    // The story, arcade and survival run of the mode being played, and its end-of-fight menus.
    SceneStoryRuns mStoryRuns{this};
    // The current challenge and its steps.
    using ChallengeData = ::ChallengeData;
    using ChalCharaInfo = ::ChalCharaInfo;
    SceneChallenge mChallenge{this};
    // 1 when damage dealt by `source` counts under the challenge's rule for its side, else 0.
    float ChallengeModeWasDamageAllowed(const ZSprite* source) override;
    // Mode hooks after the computer player's input: each may rewrite the two frame inputs.
    // Practice (acts in fight type 8 only): the training savestate and the dummy recordings on
    // Select, dummy control, recording and playback, the dummy's automatic behaviour, the
    // frame-advantage text and the frame meter.
    void TrainingModeInteractivity_Update(bool runFrame, ZInput* inputs);
    // The survival run's damage factor (hits and throws, in a survival fight).
    float SurvivalModeModifier() override { return mSurvival.DamageModifier(); }
    // Turns progress marks of the main save data into unlock marks: 2 stories, arcade runs and
    // win counts, 3 every character's tenth palette; other values change nothing. The caller
    // saves.
    void UnlockGameContent(int what);
    // The online seed step noted at the round's intro, carried out once the match has moved on
    // (the end-of-fight states, or a replay load after an aborted match).
    void AdvanceOnlineSeedIfDue();
    // Practice refills of life, meter and hunger (training on or online training, not paused).
    void TrainingRefills(const ZInput* inputs);
    // What the achievement checks count this frame, then the frame's checks of both points
    // (neither in re-simulated frames).
    void SetAchievementConditions();
    void CheckPointAchievements();
    // The character list as the evaluated achievements read it.
    void SetAchievementRoster();
    // The match load's achievement checks: counters loaded, team sizes, assists and palettes.
    void CheckMatchLoadAchievements();
    // A character of `slot` was just knocked out (two of a team in one combo, the guest
    // character's horn finishes).
    void CheckKnockOutAchievements(int slot);
    // A knock-out by a super that ends the match, and a won match's winner.
    void CheckSuperFinishAchievement(const ZSprite* loser);
    void CheckMatchWonAchievements(int winner);
    // Each point's state at the last achievement check; none before the first.
    std::array<const SpriteState*, 2> mAchievementPreviousStates{};

    // --- the computer opponent, and whether it plays side 2 in this fight
    SceneComputerOpponent mComputer{this};
    bool mUsingAI = false;
    // What the computer opponent's tutorial scripts ask of the fight besides the input display
    // (SetTutorialInputDisplay): a match-end code (4 ends a mission), kept for the mission screens.
    int32_t mPendingMatchEnd = 0;

private:
    void RoundSetUp();
    // Both sides' reordering at the match's start, from what each side holds.
    void ChangeOrderAtRoundStart(const ZInput* held);
    // The special match conditions' start meter and life, at the round's set-up.
    void ApplySpecialStartValues();
    void ProgressMatchState(ZInput* inputs, bool runFrame);
    void TickRoundTimer(bool anySuperFlash, bool holdBelow, bool holdAbove);
    // A spark of the scene's own (announcer cut, victory text) at the main camera's centre.
    void CreateSceneSpark(uint32_t event, bool facingRight);
    // Object update of the fight step; true when the frame froze.
    bool UpdateFightObjects(bool runFrame, ZInput* inputs, bool freeze, unsigned char* endedMask,
                            unsigned char* startedMask);
    void UpdateTeam(int side);
    void UpdateCharacterRequests(TembrelInputs* tembrel);
    void UpdateTembrelLayer(const TembrelInputs& in, bool runFrame);
    void UpdateSuperFlashAmounts(bool anySuperFlash, bool anySuperShadows);
    void UpdateMusicVolume(bool anyMute, bool anyDim, bool drawn);
    // The fight values the fighters read, refreshed during each step.
    void RefreshFightValues();
    void PlaceCharacters(int line, int floor);
    // f1 and f2 are the sides' life fractions; `decidedKO` is set when a knock-out decides it.
    void DecideRoundResult(float f1, float f2, bool* decidedKO);
    // A side's (0 or 1) life percentage for the result screen.
    int LifePercentage(int side, float life, float max) const;
    void CountRoundOver(float life1, float max1, float life2, float max2);
    // Loads the fight's HUD scene once, as the match loads; a data set without it fights on.
    void LoadHUDScene(bool runFrame);
    // A decided match outcome that a restored savestate marked as a disconnect put aside; the
    // online end of fight puts it back. Not part of savestates.
    int32_t mKeptMatchOutcome = 0;
    bool mKeptOutcomeSet = false;
    // Starts the long finish when the knocked-out point fell to a super.
    void StartSuperFinish(const ZSprite* loser);
    void AnnounceHealth();
    void EndMatch(bool requested);
    // A local versus or online match won by `side` (0 or 1): its point's win count in the main
    // save data rises, up to 25, and the unlocks it brings are saved.
    void CountMatchWin(int side);
    bool IsUpdateRollback() const;
    // The pause menu's "end game" choice stands in the game options.
    bool EndGameOptionSet() const;
    // Sets or clears that choice (a savestate restores it; the match end sets it).
    void SetEndGameOption(bool on);
    MatchEndWrites mMatchEndWrites;
    void SettleMatchEndWrites();
    // After each frame's handler, outside a re-simulation.
    void SettleMatchEndWritesAfterPlayedFrame();
    // The frame's update order with each list element's place in it and whether it has run;
    // capacity kept between frames.
    std::vector<ZSprite*> mUpdateOrder;
    std::vector<uint64_t> mUpdateOrderKeys;
    std::vector<int> mOrderPosition;
    std::vector<uint8_t> mUpdatedThisFrame;

public:
    // Announcer sounds and fight description files.
    using SpecialMatchConditions = ::SpecialMatchConditions;

    // The announcer and menu sounds of the hit-spark definition and its voice set.
    SceneAnnouncer mAnnouncer{this};
    // The voice set of a team slot's character: -1 Japanese, 0 English, 1 alternate.
    int GetDesiredVoiceSetFor(const CharSelect::InfoStruct& slot) const;
    // Sets up the next fight from the fight description file `path`: teams into the
    // character-select data, stage, special match conditions, computer opponent, training and
    // HUD, round-start seeds. A replay side file is read with Source::ReplaySideFile, which
    // takes only what the recorder writes. A missing file is logged and changes no team.
    void LoadFightInfoFromFile(
        const std::string& path,
        FightDescriptionFile::Source source = FightDescriptionFile::Source::FightFile);

    // Special rules of the current fight; null when it has none.
    std::shared_ptr<SpecialMatchConditions> mSpecialMatchConditions;
    // What the last fight description asked for: its training flag (the typing queries read
    // it), the HUD display type (0, or 2 and 3 from "NoHUD") and the round-start random seeds
    // (replays record and restore them).
    bool mFightFileTrainingMode = false;
    int mFightFileDisplayType = 0;
    std::array<int32_t, 2> mRoundStartRandomSeeds{};
    // A fight description chose the stage (the stage-select screen skips its choice).
    bool mWorldChosenByFightFile = false;
    // The scene's answers to the stages it loads.
    SceneWorldHost mWorldHost{&mSpecialMatchConditions, this};

    // Fight drawing, HUD and training data.
public:
    // Scene::Fight_Render (declared above) draws the fight: stage, floor shadows, fighters and
    // the HUD; nothing without a loaded fight.
    void BetweenRounds_Render();
    // The arcade and online end states' drawing: the fight, a fade by the fight fade value (the
    // arcade end only) and the dimming pair.
    void RenderFinishedFightDimmed(bool fade);
    void CharSelect_Render();
    // Which pictures this frame decodes and which it copies; `coversStage` is set when a
    // full-screen effect hides the stage.
    void BuildImageRenderPlan(ImageRenderPlan* plan, bool* coversStage) const;
    // The drawable fight objects in drawing order by layer, with their sprites.
    void CollectDrawList(DrawList* list);
    // The index of `obj` in the draw list, inserted after or before its parent by its layer
    // (12-15 after, 16-19 before); -1 when it is not drawn relative to a parent.
    static int RenderHelper_ParentRelative(ZSprite* obj, std::vector<ZSprite*>& objects,
                                           std::vector<TiledSprite*>& paletteSprites,
                                           std::vector<TiledSprite*>& featureSprites, int& count);
    // Visible, not skipped and scaled above zero.
    static bool IsDrawable(const ZSprite& s);
    // A picture of streamed art has arrived once the byte after its streams in the block holds
    // the marker 0xBB; a place outside the block counts as not arrived (nothing outside is read).
    static bool IsPictureResident(const CompressedImage* image, const uint8_t* art, size_t artSize);
    static bool IsHiddenObject(const ZSprite& s);
    // The character slot (0-5) of the character owning `s`; 6 for none of them.
    int PaletteIndexOf(const ZSprite& s) const;
    Texture* GetPaletteTextureByPlayerNum(int position) const;
    Texture* GetSuperflashCardTextureByPlayerNum(int position) const;
    Texture* GetDeathCardTextureByPlayerNum(int position) const;
    Texture* GetHUDPortraitTextureByPlayerNum(int position, int which) const;
    // Match loading: each loaded slot's palette, super-shadow and shader-feature textures from
    // its definition's chosen palette (needs a GL context; nothing without one).
    void CreatePaletteTextures();
    void LoadHUDArtForSlot(int slot);

    // The HUD's component: its display type, flash and the fight's facts the HUD screen draws.
    HudState mHud;
    // Refreshes mHud's facts from the fight (HUD member order, life, meters, timer, round).
    void FillHudFacts();
    // The fight HUD's answers (ui/views/HudQueries.h): the component above, the online name
    // tags, the round's end reason as it stands now and the teams' character names.
    HudState& Hud() override { return mHud; }
    std::string OnlinePlayerName(int side) const override;
    int RoundEndReason() const override;
    std::vector<std::string> TeamCharacterNames(int side, int* point) const override;
    // The HUD's per-step values and its drawing around the HUD screen.
    void HUD_Update(bool advance);
    void HUD_Render();
    // One drawn frame of the HUD flash: the colour to fill the screen with, or false for a
    // frame without fill. A red (negative) countdown rises towards 0 here.
    static bool HUDFlashStep(float* countdown, float* phase, Color32BGRA* colour);
    // Both sides' training numbers from the point characters; sent when `show`.
    void UpdateTrainingAttackData(bool show);
    // The training overlays of the HUD's drawing.
    void RenderTrainingOverlays();
    // The fight camera's view rectangle, left <= right and bottom <= top.
    Rect<float> FightViewRect() const;

    // HUD input displays, the tutorial demonstration and the connection bars.
    // The input displays: the first shows P1, the second P2.
    std::array<TrainingModeHelper, 2> mTrainingModeHelpers = MakeTrainingModeHelpers();
    ShowMeController mShowMeController;
    // Tutorial and trial input display of the first player: its list and its stick display.
    bool mTutorialShowList = false;
    bool mTutorialShowStick = false;
    // Stores the tutorial flags; switching the stick display off clears both input displays.
    void SetTutorialInputDisplay(bool showList, bool showStick);
    // The online connection bars in screen fractions (y from the top): three black frames, then
    // the bars the link's state fills.
    static std::vector<ScreenBox> ConnectionBarBoxes(bool badNetworking, bool packetRelay);
    static std::array<TrainingModeHelper, 2> MakeTrainingModeHelpers();
    void UpdateInputDisplays();

    // The fight drawing's sprites, textures' sources and per-frame scratch.
    FightDrawing mDrawing;

    // Per slot: three HUD portraits.
    std::array<std::array<TiledSprite, 3>, kNumSlots> mHUDPortraitSprites;
    float mSpeedLineStrength = 0.0f;
    float mSpeedLineKOTimer = 0.0f;
    float mSpeedLineSeed = 0.0f;
    // Rebuilds the panel from P1's definition at a round's intro or an aborted match, for a new P1,
    // and while P1's combo tracking runs against a P2 in a combo.
    void RefreshIPSInfo();
    void RenderIPSPanel();
    // The training overlays' switches and what they show; drawn by the functions above.
    TrainingOverlays mTrainingOverlays;

private:
    void PrepareFightDrawing();
    void RefreshPaletteSprite(int index, const ZSprite& owner);
    void QueueImages(const ImageRenderPlan& plan);
    void AdvanceSuperShadowsAndGillShift();
    void UpdateHUDDisplayType(int wanted);

public:
    // UI wiring.
    // The two flags that follow the end-of-fight menu values; Init and the disconnect notice set
    // them.
    std::array<bool, 2> mFightEndMenuFlags{{true, true}};

private:
    // Builds the fighter techniques' programs once at start-up (nothing without a renderer).
    void CompileFighterShaders();
    // Ends an online fight for the end-of-fight screens and stops the overlay's timer.
    void ShowDisconnectNotice();
    // Fills and adds the UI render groups.
    void RenderUI();

public:
    // Savestates, replays and hosts.
    // Replay recording, playback and the replay chooser.
    SceneReplays mReplays{this};
    // The practice mode's sparring savestate (mSaveStateBuffers.mSparring); released by
    // clearSaveStates.
    void SetSparringSaveState(unsigned char* buffer);

    // Savestates as objects, for the rewind list and scripts: a sealed savestate of the fight
    // now (never null), and a restore that refuses a savestate without its guard word. With
    // `checksumNow` false the copies are plain and the checksum is summed when first read.
    std::unique_ptr<SaveState> TakeSaveState(bool checksumNow = true);
    bool RestoreSaveState(const SaveState& state);

    SceneSaveStateBuffers mSaveStateBuffers;
    // The scene's answers to the libraries below it, installed for the scene's lifetime.
    std::unique_ptr<SceneSeams> mSeams;
    // The typing mode's damage factor: supers by how the word went, other hits less.
    bool GetTypingDamageMultFor(const ZSprite* attacker, float& factor) override;
};
