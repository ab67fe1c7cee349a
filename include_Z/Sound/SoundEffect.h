#pragma once
// A sound table of a character (an ordered list of choosers, read from the character's sound
// file) and, in its static members, the game's sound layer: the sound device, the channel pools
// whose desired states play requests write and the per-frame step brings about, the music and
// the sound part of savestates.
//
// Threads: everything runs on the main thread. Queue-end callbacks of the channels arrive on the
// device's callback thread and are handed to the main thread (run by the next UpdateInternals),
// so channel state is only touched here and requests carry the main thread's frame numbers. The
// voice-over end flag and the music loop callbacks are the exceptions: the first is atomic, the
// second hold the music lock. Without a sound device every operation here does nothing but keep
// its flags: the game runs silent.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include "include_Z/Sound/SoundChooser.h"
#include "include_Z/Sound/SoundHooks.h"

class ChunkReader;
class OneSound;

namespace mv {
namespace sfx {
class device;
}
}  // namespace mv

class SoundEffect final {
public:
    using Selection = SoundChooser::Selection;

    static constexpr int kNumGlobalChannels = 20;
    static constexpr int kNumGlobalStereoChannels = 8;
    static constexpr int kNumLocalChannels = 26;
    static constexpr int kNumSaveStateChannels =
        kNumGlobalChannels + kNumGlobalStereoChannels + 2 * kNumLocalChannels;
    // Volume the option setters scale the 0..1 options by.
    static constexpr float VANTORELLE_VOLUME_IS_LOUD_MULTIPLIER = 0.8f;

    // Sound kinds of a channel state.
    static constexpr int32_t kSoundNothing = 0;
    static constexpr int32_t kSoundEffect = 1;
    static constexpr int32_t kSoundVoice = 2;

    // One play request, filled by the caller.
    struct PlayParams {
        bool isScreenSound = false;
        int32_t channel = 0;
        bool isVO = false;
        int32_t voIndex = 0;
        int32_t volume = 255;
        int32_t pan = 128;
        float soundSlotValue = 0.0f;
        SoundSpriteRef sprite;
        const std::vector<OneSound>* sounds = nullptr;
        std::array<uint32_t, 5> appendHashes{};
    };

    // What a channel was asked to play (desired) or was set up to play (current).
    struct ChannelState {
        bool isScreenSound = false;
        int32_t channel = -1;
        bool isVO = false;
        int32_t voIndex = 0;
        int32_t volume = 0;
        int32_t pan = 0;
        float soundSlotValue = 0.0f;
        SoundSpriteRef sprite;
        const std::vector<OneSound>* sounds = nullptr;
        std::array<uint32_t, 5> appendHashes{};
        int32_t startFrame = -1234;
        int32_t playNumber = -5678;
        const SoundChooser* chooser = nullptr;
        const Selection* selection = nullptr;
        bool isPrimary = false;
        int32_t soundKind = kSoundNothing;
        int32_t positionX = 0;

        // A default state keeping channel, volume and pan.
        void Clear();
        // Equal but for positionX; fighters compared by what they resolve to now.
        bool Matches(const ChannelState& other) const;
    };

    // The sound part of a savestate: requests and choice state, never what plays.
    struct SaveStateInfo {
        int32_t nextLocalVoice = 0;
        int32_t nextGlobalVoice = 0;
        int32_t nextGlobalStereoVoice = 0;
        int32_t soundFrameNumber = 0;
        int32_t soundPlayNumberInFrame = 0;
        int32_t soundRandomSeed = 0;
        std::vector<ChannelState> channelStates;
        std::vector<int32_t> lastChosen;
    };

    SoundEffect();
    ~SoundEffect();
    SoundEffect(const SoundEffect&) = default;
    SoundEffect& operator=(const SoundEffect&) = default;
    SoundEffect(SoundEffect&&) noexcept = default;
    SoundEffect& operator=(SoundEffect&&) noexcept = default;

    // Replaces the table with a u32 value, an i32 chooser count and that many choosers. False
    // when the stream ran short or a chooser is damaged.
    bool ReadFromFile(ChunkReader& reader);
    void Clear();

    // Issues a request on this table; may change the request's appendHashes and the fighter's
    // SOUNDSLOT slot.
    void Play(PlayParams* p) const;
    // Writes one selection into one channel's desired state. False without a device or for kind
    // 3 or when no channel could be chosen; true when a request or stop request was stored.
    static bool InternalPlay(const Selection* s, PlayParams* p, bool isPrimary,
                             const SoundChooser* chooser);

    uint32_t mValue = 0;
    std::vector<SoundChooser> mChoosers;

    // --- channel system ---
    static void StaticInit(bool musicOff);
    // Creates the device and channels once; without audio output the layer stays silent.
    static void Init();
    static void InitChannels();
    static bool AreSoundChannelsInited() { return true; }
    static bool HasDevice();
    // The sound device Init made, for the other players of sounds (the UI's); none without one.
    static boost::shared_ptr<mv::sfx::device> GetDevice();
    // Advances the sound frame (wrapping to 1) and restarts the play numbers.
    static void AdvanceSoundFrame();
    // Runs the callbacks handed to the main thread, then brings every channel to its desired
    // state.
    static void UpdateInternals(int frame, int earliestRollbackFrame);
    static int GetPointCharChannel(int slot);
    static int GetNextLocalChannel();
    static void StopAllLocalSFX();
    static void StopAllLocalVO();
    static void StopAllExceptMusic();
    static void Mute(bool mute);
    static void SetVOEnd();
    static void UnsetVOEnd();
    static bool IsVOEnded(float seconds);
    static void OnSelectionDeleted(const Selection* s);
    static void OnChooserDeleted(const SoundChooser* c);
    static void ZSpriteDeletedCallback(const ZSprite*) {}
    static void ToggleCaptureToFile() {}
    static bool IsCapturingToFile() { return false; }
    static void DeInit();
    static void DeInitChannels();
    // Hands a callback from the device's callback thread to the main thread's next
    // UpdateInternals.
    static void PostToMainThread(const boost::function<void()>& callback);
    // Runs what was handed to the main thread, in arrival order.
    static void RunMainThreadCallbacks();
    // The hash that marks append hashes as a UI sound request ("ChildIsDodovEvent").
    static uint32_t DodovEventWantedHash();

    // --- savestates ---
    static void SaveInfoTo(SaveStateInfo* info);
    static void LoadInfoFrom(const SaveStateInfo& info);

    // --- music ---
    static bool LoadMusic(const std::string& start, const std::string& loop);
    static void StartMusic(float baseVolume);
    static void DoLoopMusic();
    static void DoLoopEarly();
    static void StopMusic();
    static void UnloadMusic();
    static void PauseMusic(bool pause);
    static void SetMusicVolume(float v);
    static void SetUserBGMusicState(bool on);
    static bool LoadTembrelMusic(const std::string& name);
    static void DoLoopTembrelMusic();
    static void SetTembrelMusicFadeAmount(float f);
    static float GetTembrelMusicFadeAmount();
    static bool IsMusicMuted();

    static int _gSoundFrameNumber;
    static int _gSoundPlayNumberInFrame;
};

void OptionsSetSFXVolume(float v);
void OptionsSetVOVolume(float v);
void OptionsSetMusicVolume(float v);
