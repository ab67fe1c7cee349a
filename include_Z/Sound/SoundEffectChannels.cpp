// The channel system of SoundEffect: device, channel pools, the per-frame step, stopping, the
// voice-over end flag and the hand-over of callbacks to the main thread.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <vector>

#include "include_Z/Sound/ChannelInfo.h"
#include "include_Z/Sound/SoundEffect.h"
#include "include_Z/Sound/SoundHooks.h"
#include "include_Z/Sound/impl/SoundGlobals.h"
#include "morvane/sfx/device.h"
#include "morvane/sfx/sound.h"
#include "morvane/sfx/voice.h"
#include "system/DJB2Hash.h"
#include "system/FrameClock.h"
#include "system/ShellSoundHooks.h"
#include "system/ZOutput.h"

#include "morvane/poison_clock.h"

namespace sound_globals {

// Creates the sound device and the four channel pools, and moves every channel towards its desired
// state once per step. Init builds device, pools and voices; UpdateInternals then runs the
// callbacks queued from the device's thread and syncs each channel against the camera span; DeInit
// undoes it in the order music, voices, pools, device. A non-null gDevice stands for sound being
// available. Deleting a chooser or selection also comes through here, to withdraw pending requests
// that still point at it.
boost::shared_ptr<mv::sfx::device> gDevice;
std::vector<ChannelInfo> gGlobalChannels;
std::vector<ChannelInfo> gGlobalStereoChannels;
std::vector<ChannelInfo> gLocalSFXChannels;
std::vector<ChannelInfo> gLocalVOChannels;
int32_t gNextLocalVoice = 0;
int32_t gNextGlobalVoice = 0;
int32_t gNextGlobalStereoVoice = 0;
float gCurrentSFXOptionVolume = 1.0f;
float gCurrentVOOptionVolume = 1.0f;
bool gSfxMuted = false;
bool bChannelsInited = false;
std::atomic<bool> gVOEnded{false};
std::atomic<uint64_t> gVOEndedCounter{0};
std::atomic<uint64_t> gVOEndedFrequency{1};

std::vector<ChannelInfo>* const* AllChannelLists() {
    // The order is a contract: InitChannels pairs its kinds array with these lists by index. The
    // lists are held by address, so resizing or clearing a pool keeps them valid.
    static std::vector<ChannelInfo>* const lists[kNumChannelLists] = {
        &gGlobalChannels, &gGlobalStereoChannels, &gLocalSFXChannels, &gLocalVOChannels};
    return lists;
}

}  // namespace sound_globals

using namespace sound_globals;

namespace {

std::mutex gMainThreadLock;
std::vector<boost::function<void()>> gMainThreadCallbacks;

template <class Visit>
void ForEachChannel(Visit visit) {
    for (int list = 0; list < kNumChannelLists; ++list) {
        for (ChannelInfo& channel : *AllChannelLists()[list]) {
            visit(channel);
        }
    }
}

void StopList(std::vector<ChannelInfo>* list) {
    for (ChannelInfo& channel : *list) {
        channel.StopVoice();
        // Clearing both states drops a request not yet acted on along with the sound that was
        // playing.
        channel.desired.Clear();
        channel.current.Clear();
    }
}

// Drops a pending request that names a record about to be freed.
template <class Names>
bool DropPendingRequests(Names names) {
    bool dropped = false;
    ForEachChannel([&](ChannelInfo& channel) {
        // Going back to the current state withdraws the request, since desired and current then
        // match. A channel whose states already match is left alone.
        if (names(channel.desired) && !channel.desired.Matches(channel.current)) {
            channel.desired = channel.current;
            dropped = true;
        }
    });
    return dropped;
}

}  // namespace

int SoundEffect::_gSoundFrameNumber = 1;
int SoundEffect::_gSoundPlayNumberInFrame = 0;

void SoundEffect::ChannelState::Clear() {
    // The three values are saved first because the assignment below overwrites the whole state,
    // putting startFrame and playNumber back to their negative defaults.
    const int32_t keptChannel = channel;
    const int32_t keptVolume = volume;
    const int32_t keptPan = pan;
    *this = ChannelState();
    channel = keptChannel;
    volume = keptVolume;
    pan = keptPan;
}

bool SoundEffect::ChannelState::Matches(const ChannelState& o) const {
    if (isScreenSound != o.isScreenSound || channel != o.channel || isVO != o.isVO ||
        voIndex != o.voIndex || volume != o.volume || pan != o.pan ||
        soundSlotValue != o.soundSlotValue || sounds != o.sounds ||
        appendHashes != o.appendHashes || startFrame != o.startFrame ||
        playNumber != o.playNumber || chooser != o.chooser || selection != o.selection ||
        isPrimary != o.isPrimary || soundKind != o.soundKind) {
        return false;
    }
    SoundHooks& hooks = SoundHooks::Get();
    // Two different references compare equal when they resolve to the same fighter, or when
    // neither resolves any more.
    return hooks.Resolve(sprite) == hooks.Resolve(o.sprite);
}

bool SoundEffect::HasDevice() {
    return static_cast<bool>(gDevice);
}

boost::shared_ptr<mv::sfx::device> SoundEffect::GetDevice() {
    return gDevice;
}

void SoundEffect::Init() {
    if (gDevice) {
        return;
    }
    try {
        gDevice = mv::sfx::create_device();
    } catch (const std::exception& e) {
        // A device that fails to set up leaves the game running silent.
        ZOutputFunc("SoundEffect::Init: no sound device (%s)\n", e.what());
        gDevice.reset();
    }
    if (!gDevice) {
        return;
    }
    // The device's callback thread must end before the statics its callbacks use are destroyed
    // at exit, whichever file they live in.
    static const bool releaseAtExit = std::atexit([] { SoundEffect::DeInit(); }) == 0;
    (void)releaseAtExit;
    InitChannels();
    const uint32_t largest = ShellSoundHooks::Get().LargestMusicFileSize();
    if (largest >= 1) {
        // One buffer for the largest music file is taken up front and reused by LoadMusic for the
        // bigger of its two parts. With a size of 0 it stays empty and the parts get memory of
        // their own.
        MUSIC_BIG_FILE_MEM.assign(static_cast<size_t>(largest) + 5, 0);
        ZOutputFunc("SoundEffect:  Allociated %d bytes for music file memory\n",
                    static_cast<int>(MUSIC_BIG_FILE_MEM.size()));
    }
}

void SoundEffect::InitChannels() {
    if (!gDevice) {
        return;
    }
    gMusicChannel = mv::sfx::create_background_music_voice(gDevice);
    gTembrelMusicChannel = mv::sfx::create_background_music_voice(gDevice);
    gMusicVolumeCache = 1.0f;
    ApplyMusicVolumes();
    gGlobalChannels.resize(kNumGlobalChannels);
    gGlobalStereoChannels.resize(kNumGlobalStereoChannels);
    gLocalSFXChannels.resize(kNumLocalChannels);
    gLocalVOChannels.resize(kNumLocalChannels);
    const uint32_t kinds[kNumChannelLists] = {ChannelInfo::kGlobal, ChannelInfo::kGlobalStereo,
                                              ChannelInfo::kLocal, ChannelInfo::kLocal};
    const float both[2] = {1.0f, 1.0f};
    for (int list = 0; list < kNumChannelLists; ++list) {
        for (ChannelInfo& channel : *AllChannelLists()[list]) {
            channel.voice = mv::sfx::create_voice(gDevice);
            mv::sfx::set_output_volumes(channel.voice.get(), both, 2, 0);
            channel.kind = kinds[list];
        }
    }
    bChannelsInited = true;
}

void SoundEffect::AdvanceSoundFrame() {
    _gSoundPlayNumberInFrame = 0;
    // Wraps to 1 instead of overflowing.
    _gSoundFrameNumber = _gSoundFrameNumber == INT32_MAX ? 1 : _gSoundFrameNumber + 1;
    // The number is a public static that other code can set: -5 would become -4 above and is put
    // back to 1 here.
    if (_gSoundFrameNumber < 0) {
        _gSoundFrameNumber = 1;
    }
}

void SoundEffect::PostToMainThread(const boost::function<void()>& callback) {
    std::lock_guard<std::mutex> hold(gMainThreadLock);
    gMainThreadCallbacks.push_back(callback);
}

void SoundEffect::RunMainThreadCallbacks() {
    std::vector<boost::function<void()>> batch;
    {
        std::lock_guard<std::mutex> hold(gMainThreadLock);
        // Swapping the batch out lets the callbacks run without the lock. One that calls
        // PostToMainThread would otherwise wait on a mutex its own thread holds; now its callback
        // lands in the next batch.
        batch.swap(gMainThreadCallbacks);
    }
    for (const boost::function<void()>& callback : batch) {
        callback();
    }
}

void SoundEffect::UpdateInternals(int frame, int earliestRollbackFrame) {
    // This comes before the early return, so the queue is emptied even while the device is not
    // ready or there is no camera span.
    RunMainThreadCallbacks();
    float left = 0.0f;
    float right = 0.0f;
    if (!gDevice || mv::sfx::is_sound_disabled(*gDevice) || !mv::sfx::is_device_ready(*gDevice) ||
        !SoundHooks::Get().CameraSpan(&left, &right)) {
        return;
    }
    // A span from 100 to 740 gives a half width of 320 and a centre of 420.
    const float halfWidth = 0.5f * (right - left);
    const float centreX = left + halfWidth;
    ForEachChannel([&](ChannelInfo& channel) {
        channel.SyncToDesiredState(frame, earliestRollbackFrame, halfWidth, centreX);
    });
}

int SoundEffect::GetPointCharChannel(int slot) {
    // Non-negative slots map onto channels 0 to 5, so slot 7 shares channel 1.
    return gDevice ? slot % 6 : 0;
}

int SoundEffect::GetNextLocalChannel() {
    if (!gDevice) {
        return 0;
    }
    // Channels 6 to 25 are handed out in turn, clear of the six from GetPointCharChannel and
    // ending at the last of the 26 local ones. The cursor moves first: from 0 the first answer is
    // 7, and 19 wraps to give 6.
    gNextLocalVoice = (gNextLocalVoice + 1) % 20;
    return gNextLocalVoice + 6;
}

void SoundEffect::StopAllLocalSFX() {
    StopList(&gLocalSFXChannels);
}

void SoundEffect::StopAllLocalVO() {
    StopList(&gLocalVOChannels);
}

void SoundEffect::StopAllExceptMusic() {
    for (int list = 0; list < kNumChannelLists; ++list) {
        StopList(AllChannelLists()[list]);
    }
}

void SoundEffect::Mute(bool mute) {
    gSfxMuted = mute;
}

void SoundEffect::SetVOEnd() {
    const GameState::FrameClock& counter = GameState::GetFrameClock();
    gVOEndedFrequency = counter.frequency();
    gVOEndedCounter = counter.counter();
    // The flag goes up last, so a thread that sees it set also sees the time that belongs to it.
    gVOEnded = true;
}

void SoundEffect::UnsetVOEnd() {
    gVOEnded = false;
}

bool SoundEffect::IsVOEnded(float seconds) {
    if (!gVOEnded) {
        return false;
    }
    const uint64_t frequency = gVOEndedFrequency;
    // Ticks divided by ticks per second: 96000 at a frequency of 48000 is 2 seconds, so a wait of
    // 1.5 has passed.
    const uint64_t elapsed = GameState::GetFrameClock().counter() - gVOEndedCounter;
    return frequency != 0 && static_cast<double>(elapsed) / static_cast<double>(frequency) >=
                                 static_cast<double>(seconds);
}

void SoundEffect::OnSelectionDeleted(const Selection* s) {
    if (DropPendingRequests([s](const ChannelState& state) { return state.selection == s; })) {
        ZOutputFunc("DID THE SELECTION CRASH-FIX THING\n");
    }
}

void SoundEffect::OnChooserDeleted(const SoundChooser* c) {
    if (DropPendingRequests([c](const ChannelState& state) { return state.chooser == c; })) {
        ZOutputFunc("DID THE CHOOSER CRASH-FIX THING\n");
    }
}

uint32_t SoundEffect::DodovEventWantedHash() {
    static const uint32_t hash = DJB2Hash("ChildIsDodovEvent", 5381u);
    return hash;
}

void SoundEffect::DeInitChannels() {
    bChannelsInited = false;
    ZOutputFunc("SoundEffect::DeinitChannels, clearing out all our channels...\n");
    ForEachChannel([](ChannelInfo& channel) {
        if (channel.voice) {
            channel.StopVoice();
        }
        channel.voice.reset();
    });
    std::lock_guard<std::mutex> hold(gMusicLock);
    // A loop callback waiting for this lock finds its generation outdated afterwards and does not
    // touch the released voices.
    ++gMusicGeneration;
    gMusicChannel.reset();
    gTembrelMusicChannel.reset();
}

void SoundEffect::DeInit() {
    if (!gDevice) {
        return;
    }
    // Music goes first because stopping it needs both the device and the music voices, and one of
    // its parts may lie in the buffer freed at the end. A second call, such as the one at exit,
    // returns above.
    UnloadMusic();
    DeInitChannels();
    for (int list = 0; list < kNumChannelLists; ++list) {
        AllChannelLists()[list]->clear();
    }
    // The device's callback thread ends here, so nothing is handed over any more.
    gDevice.reset();
    {
        std::lock_guard<std::mutex> hold(gMainThreadLock);
        gMainThreadCallbacks.clear();
    }
    MUSIC_BIG_FILE_MEM.clear();
    MUSIC_BIG_FILE_MEM.shrink_to_fit();
}

void OptionsSetSFXVolume(float v) {
    if (!gDevice) {
        return;
    }
    // An option of 1.0 is stored as 0.8.
    gCurrentSFXOptionVolume = SoundEffect::VANTORELLE_VOLUME_IS_LOUD_MULTIPLIER * v;
}

void OptionsSetVOVolume(float v) {
    if (!gDevice) {
        return;
    }
    gCurrentVOOptionVolume = SoundEffect::VANTORELLE_VOLUME_IS_LOUD_MULTIPLIER * v;
}
