#pragma once
// The central game object: scene state machine, fight set-up and loop, owner of the UI manager,
// the network manager and the option containers. One instance, GameState::pScene.
// Main thread only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "include_Z/Character/FightGlobals.h"
#include "include_Z/Fighter/FighterSceneQueries.h"
#include "include_Z/Fighter/ZSpriteListManager.h"
#include "include_Z/Scene/CharSelect.h"
#include "include_Z/Scene/FightDescriptionFile.h"
#include "include_Z/Scene/SceneWorldHost.h"
#include "include_Z/Scene/WorldList.h"
#include "system/Network/NetworkManager.h"
#include "system/OptionsContainer.h"
#include "ui/views/VantorelleUI.h"

class SpecialMatchConditions;
class SpriteData;
class ZInput;
class ZRNG;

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
    // owner are what the scene's fields below hold; there are no fights that fill them, camera
    // shakes are only recorded and no hit spark can be made.
    const FightSceneValues& Values() const override { return mFightValues; }
    ZSprite* GetPlayerByNum(int slot) const override;
    ZSprite* GetSuperFlashActiveSprite() const override;
    void DoCameraShake(int strength) override { mCameraShake = strength; }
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

private:
    // Reads the stage list and hands the list what stages take from the scene.
    void InitWorldList();

    std::array<std::array<unsigned char, kSaveStateBytes>, kSaveStatePoolSlots> mSaveStatePool{};
    std::array<bool, kSaveStatePoolSlots> mSaveStateSlotUsed{};

public:
    // Random character and colour choice.
    // The character-select data; the random choices read the scene's own slots from it.
    // TODO: declared here until the rebuilt scene lists it among its members.
    CharSelect mCharSelect;
    // Fills the record of `side` and `slot` in `teams` (sides of three records) with a random
    // shown character that no used record of that side (the record itself included) holds, a
    // random assist from its list and a random colour, and marks it chosen. characterIndex is -1,
    // and the record left as it was, when the side and slot are out of range or no character can be
    // chosen.
    void MakeRandomCharacter(CharSelect::InfoStruct (*teams)[3], int& side, int& slot,
                             int& characterIndex);
    // A random permitted colour for the record, avoiding the colours that other sides' fixed
    // records of mCharSelect hold for the same character; when every colour clashes the draw
    // stands. Nothing happens for a record without a valid character.
    void PickRandomCharacterColor(CharSelect::InfoStruct (*teams)[3], int& side, int& slot);
    // The generator of every random choice away from the fight (menus, fight files, stage
    // picks), so those choices never touch the fight's random state. Seeded from the process
    // clock.
    static ZRNG& GetGlobalRNGForOfflineThings();

    // Announcer sounds and fight description files.
    using SpecialMatchConditions = ::SpecialMatchConditions;

    // Play a sound event of the hit-spark definition as a screen sound, on the next local
    // channel or on local channel `channel` (0-25); the bits are a name hash the sound table's
    // conditions compare. Nothing happens without the hit spark or the event.
    void PlayMenuAnnouncerSFX(uint32_t eventHash, uint32_t soundSlotBits, int pan);
    void PlayMenuAnnouncerSFX(uint32_t eventHash, float soundSlotValue, int pan);
    void PlayMenuAnnouncerSFXOnChannel(uint32_t eventHash, int channel, uint32_t soundSlotBits,
                                       int pan);
    void PlayMenuAnnouncerSFXOnChannel(uint32_t eventHash, int channel, float soundSlotValue,
                                       int pan);
    void PlayMenuErrorSFX();
    // Rereads the hit spark's sounds in the announcer voice the options ask for, before a fight
    // loads and only when the voice changed.
    void LoadCorrectAnnouncerSoundSetIfNeeded();
    // The voice set of a team slot's character: -1 Japanese, 0 English, 1 alternate.
    int GetDesiredVoiceSetFor(const CharSelect::InfoStruct& slot) const;
    // Sets up the next fight from the fight description file `path`: teams into the
    // character-select data, stage, special match conditions, computer opponent, training and
    // HUD, round-start seeds. A replay side file is read with Source::ReplaySideFile, which
    // takes only what the recorder writes. A missing file is logged and changes no team.
    void LoadFightInfoFromFile(
        const std::string& path,
        FightDescriptionFile::Source source = FightDescriptionFile::Source::FightFile);

    // TODO(lead): the hit-spark definition and template object (the scene's members 39 and 44)
    // take these places; until the scene loads the hit spark they stay null and the announcer
    // plays nothing.
    SpriteData* mHitsparkSpriteData = nullptr;
    ZSprite* mHitsparkZSprite = nullptr;
    // The announcer voice set the hit spark's sounds were read in.
    int mAnnouncerSet = 0;
    // Special rules of the current fight; null when it has none.
    std::shared_ptr<SpecialMatchConditions> mSpecialMatchConditions;
    // What the last fight description asked of the subsystems not built here yet.
    // TODO: read by training mode (the flag), the HUD's top handler (display type: 0, or 2 and 3
    // from "NoHUD") and replay playback (the seeds) once those exist.
    bool mFightFileTrainingMode = false;
    int mFightFileDisplayType = 0;
    std::array<int32_t, 2> mRoundStartRandomSeeds{};
    // A fight description chose the stage (the stage-select screen skips its choice).
    bool mWorldChosenByFightFile = false;
    // The scene's answers to the stages it loads.
    SceneWorldHost mWorldHost{&mSpecialMatchConditions};
};
