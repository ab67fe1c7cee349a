#pragma once
// The central game object: scene state machine, fight set-up and loop, owner of the UI manager,
// the network manager and the option containers. One instance, GameState::pScene.
// Main thread only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "include_Z/Character/FightGlobals.h"
#include "include_Z/Fighter/FighterSceneQueries.h"
#include "include_Z/Fighter/ZSpriteListManager.h"
#include "include_Z/Scene/FightCamera.h"
#include "include_Z/Scene/RollbackCamera.h"
#include "include_Z/Scene/ScenePauseInfo.h"
#include "include_Z/Scene/WorldList.h"
#include "system/Network/NetworkManager.h"
#include "system/OptionsContainer.h"
#include "ui/views/VantorelleUI.h"

class SpriteData;
class ZInput;
struct Camera;

// TODO: minimal scene for the frame loop: it keeps the fields the shell reads and advances the
// sound frame, creates the low-level renderer at start and draws only the debug-drawing layers;
// it has no states, art or fights. The scene subsystem replaces it.
class Scene final : public FighterSceneQueries {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // One-time set-up with the "-c" configuration name (empty when none).
    void Init(std::string& configName);
    // One scene frame with both players' inputs (an array of two).
    void Update(bool advance, ZInput* inputs);
    void UpdatePauseState(ZInput* inputs);
    void UpdateReplayLoad();
    void Render();
    void RenderPauseScreen();
    // The scene does not want the current frame drawn.
    bool IsCurrentFrameSkipped() const;
    bool IsInLobby() const;
    bool IsOnlineFight() const;
    bool IsOnlineSpectating() const;
    bool IsReplayPlayback() const;
    int GetReplayPlaybackSlowMoState() const;
    void DoPauseGame(int player);
    void HandleOnlineDisconnect();
    // TODO: minimal: loads the three containers from the three save objects; the scene
    // subsystem writes the option defaults first and applies the loaded values afterwards.
    void LoadGameOptions();
    void SaveInputRecordOnGameCrash();
    int PlayMenuAnnouncerSFX(unsigned int nameHash, unsigned int param, int volume);
    void PlayMenuErrorSFX();
    // The button configuration in mButtonConfig and the controls' live maps; none persists.
    // Default "KEY" bindings of layout n into the container.
    void RestoreDefaultKeys(int n);
    // The player's pad map and keyboard layout to the defaults, in container and live maps.
    void RestoreDefaultButtons(int player);
    // Binding keys of index n from the live maps, and live maps of index n from them.
    void SaveConfiguration(int n);
    void ApplyButtonMapping(int n);
    // Defaults into live keyboard layout k, or into the player's live pad map.
    void ClearKeyboardButtonMap(int k);
    void ClearGamepadButtonMap(int player);
    // TODO: the savestate of this minimal scene holds only its fight frame number and the
    // fight's globals; the modes subsystem's savestates copy the whole fight. A buffer (freed by
    // freeSaveStateBuffer) with its length and a checksum of the content.
    bool createSaveState(unsigned char** buffer, int* length, int* checksum, int frame);
    // False for a buffer of the wrong length.
    bool loadSaveState(unsigned char* buffer, int length);
    // Null is ignored.
    void freeSaveStateBuffer(void* buffer);
    void clearSaveStates();
    // TODO: stores the round-start random seeds in the input record once replays exist.
    void CaptureInputRecordingRandomSeeds();

    // The fight objects' view of the scene. TODO: minimal: the team slots, values and super-flash
    // owner are what the scene's fields below hold; there are no fights that fill them yet.
    const FightSceneValues& Values() const override { return mFightValues; }
    ZSprite* GetPlayerByNum(int slot) const override;
    ZSprite* GetSuperFlashActiveSprite() const override;
    void DoCameraShake(int strength) override;
    ZSprite* CreateNewHitSpark(int_point_struct point, int channel, bool facingRight, float a,
                               float b, float c) override;

    bool mPaused = false;
    // 1 main menu, 3 loading a fight, 4 fight, 5 between rounds, 6 quick restart, 8 checking
    // online, 9 story mode.
    int mSceneState = 0;
    // 1 online, 7 tutorials and trials, 8 practice, 9 scoreboard.
    int mFightType = 0;
    // 7 is the running fight; 5 to 15 the in-fight states.
    int mMatchState = 0;
    int mFightFrameNumber = 0;
    // Speed codes 0-4.
    int mPracticeSlowMotion = 0;
    int mSlowMotionFrameCounter = 0;
    std::string mScenarioName;
    std::string mConfigName;
    OptionsContainer mGameOptions;
    OptionsContainer mVideoSettings;
    OptionsContainer mButtonConfig;
    VantorelleUI mUI;
    NetworkManager mNetworkManager;
    // The global slots and the slot-op random generator; installed for the scene's lifetime.
    FightGlobals mFightGlobals;
    // The fight's object storage, installed for the scene's lifetime. TODO: minimal: not yet in
    // the scene's savestate.
    ZSpriteListManager mZSprites;
    // Storage index of the character in each team slot; none while empty.
    std::array<ZSprite::Index, 6> mTeamSlots{{ZSprite::kNone, ZSprite::kNone, ZSprite::kNone,
                                              ZSprite::kNone, ZSprite::kNone, ZSprite::kNone}};
    ZSprite::Index mSuperFlashSprite = ZSprite::kNone;
    FightSceneValues mFightValues;
    int mCameraShake = 0;
    // The stage list, the chosen stage and the loaded one.
    WorldList mWorlds;

    // The savestate: the fight frame number, then the fight's globals as bytes.
    static constexpr size_t kSaveStateBytes = sizeof(int32_t) + sizeof(FightGlobals);
    // Savestate buffers are reused, so saving a frame allocates nothing while the session holds
    // no more than this many at once (the rollback session keeps 38); beyond, the heap serves.
    static constexpr int kSaveStatePoolSlots = 64;

    // Hits, sparks, camera and pause.
    using PauseInfo = ScenePauseInfo;
    // Indices of the fight's effect values in mEffectValues.
    enum EffectValue_Enum {
        EFFECT_SUPER_FLASH_DARKEN = 0,
        EFFECT_SUPER_FLASH_ZOOM = 6,
        EFFECT_KO_EFFECT_LENGTH = 3,
        EFFECT_CAMERA_CONTROL_BLEND = 15,
    };
    // No new hit spark is made while set (the round-start pre-roll sets it).
    static bool bDisallowNewHitsparks;

    // Hit detection and processing of one running frame: shields, strikes, then throws.
    void ProcessHits();
    // True when the hit counts; `blockedPairs` are (attacker, victim) pairs a shield stopped.
    bool CheckAndProcessAHit(ZSprite* attacker, ZSprite* victim, ZSprite::HitCheckEnum kind,
                             std::vector<std::pair<ZSprite*, ZSprite*>>& blockedPairs);
    void DoStuffAfterAHit(ZSprite* attacker, ZSprite* victim);
    // Side 0 or 1; other values are ignored.
    void ClearAssistUsedInComboForTeam(int side);
    // After hit processing: a side's assist-used flag clears once the other side is out of
    // its combo.
    void ResetAssistUsedAfterHits();
    // Victims hit by a strike this frame.
    const std::vector<ZSprite*>& HitThisFrame() const { return mHitThisFrame; }

    // The hit-spark family: a new spark object from the template, null while sparks are
    // disallowed or the fight list is full. Infinite level a, kind b, event c (a float's value
    // or a hash's bits), stun fraction d. A negative channel becomes -10.
    ZSprite* CreateNewHitSpark(int_point_struct point, int channel, bool facingRight, float a,
                               float b, float c, float d);
    ZSprite* CreateNewHitSpark(int_point_struct point, int channel, bool facingRight, float a,
                               float b, unsigned c, float d);
    ZSprite* CreateNewHitSpark(int_point_struct point, int channel, bool facingRight, float a,
                               float b, unsigned c);
    // The scene's own announcer, pause and result sparks: the event hash only, channel -10.
    ZSprite* CreateNewHitSpark(int_point_struct point, int channel, bool facingRight,
                               uint32_t event);
    // The same, with the slot-op random seed kept, so a pause never changes the fight.
    ZSprite* CreateSeedNeutralSpark(int_point_struct point, uint32_t event);
    // After the object update: a spark for each point whose meter level rose, and for each
    // point whose counter-hit palette timer rose (values before the update; -1 none).
    void CreateLevelUpSparks(const std::array<int, 2>& levelsBefore);
    void CreateCounterHitSparks(const std::array<int, 2>& timersBefore);
    // The values those two compare: each point's meter level and counter-hit timer now.
    std::array<int, 2> PointMeterLevels() const;
    std::array<int, 2> PointCounterHitTimers() const;

    // Frames the fight (reset at round start); nothing without both render cameras.
    void UpdateCamera(bool reset);
    void DoCameraShake(float duration, float frequency, float amplitude);
    // The fight step's camera part of a running frame: the shake the fighters asked for, the
    // rollback check, the update and the rollback bookkeeping.
    void RunFightCamera();
    Rect<float> GetRAWRollbackCameraViewRect() const;
    void SetRollbackCameraViewRect(Rect<float> r);
    int GetRollbackCameraLerpFramesRemaining() const;
    void SetRollbackCameraLerpFramesRemaining(int n);
    Rect<float> GetLERPEDRollbackCameraViewRect(Rect<float> current) const;
    void CheckAndSetupRollbackCamera(Rect<float> previous);

    // Start from code (the platform overlay) and end from code.
    void ForceUnpaused();
    // Round start: the frame-skip pattern {5} (one frame in six not drawn), logged.
    void StartFrameSkipPattern();
    // The round-start log line of a pattern, e.g. "Frameskip: 5 (120% speed)" for {5}.
    static std::string FrameSkipLogLine(const std::vector<int>& pattern);

    PauseInfo mPauseInfo;
    FightCamera mFightCamera;
    RollbackCamera mRollbackCamera;
    // Until the scene's full record lands: what the Parts above read of it.
    ZSpriteListManager& mZSpriteList = mZSprites;
    ZSprite::Index& mSuperFlashOwner = mSuperFlashSprite;
    ZSprite::Index mCameraControlSprite = ZSprite::kNone;
    std::array<ZSprite::Index, 6>& mCharacters = mTeamSlots;
    std::array<int32_t, 6> mPlayerOrder{{0, 1, 2, 3, 4, 5}};
    std::array<bool, 3> mAssistUsedInCombo{};
    std::array<bool, 2> mPerfect{{true, true}};
    std::array<float, 16> mEffectValues{};
    std::array<std::shared_ptr<Camera>, 2> mCameras;
    std::unique_ptr<SpriteData> mHitsparkSpriteData;
    std::unique_ptr<ZSprite> mHitsparkZSprite;
    std::vector<int> mFrameSkipPattern;
    int32_t mFrameSkipCounter = 0;
    int32_t mFrameSkipIndex = 0;
    bool mTournamentMode = false;
    std::array<int32_t, 2> mTeamSizes{};
    float mMatchStateFrames = 0.0f;

private:
    // Hits, sparks, camera and pause.
    bool IsOnlineOrSyncTest() const;
    bool IsPlaying(const ZSprite& s) const;
    // The point of side 1 or 2 (ISPOINT above 0, that PLAYERNUM), null when none.
    ZSprite* FindPoint(int playerNum) const;
    // The side (0 or 1) whose character slots hold `s`, -1 when none does.
    int SideOfCharacter(const ZSprite* s) const;
    void GatherCameraInputs(FightCamera::Inputs* in);
    void ResetPause();
    void SendPauseNotification(float value);
    bool IsViewOpen(const char* name) const;
    void OpenPause(int player);

    // Scratch lists of one frame's hit processing; reserved once.
    std::vector<ZSprite*> mHitTestList;
    std::vector<ZSprite*> mHitThisFrame;
    std::vector<std::pair<ZSprite*, ZSprite*>> mBlockedPairs;

    // Reads the stage list and hands the list what stages take from the scene.
    void InitWorldList();

    std::array<std::array<unsigned char, kSaveStateBytes>, kSaveStatePoolSlots> mSaveStatePool{};
    std::array<bool, kSaveStatePoolSlots> mSaveStateSlotUsed{};
};
