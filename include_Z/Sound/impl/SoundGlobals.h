#pragma once
// The sound layer's process-wide state, shared by the files of SoundEffect and ChannelInfo.
// Main thread only, except where a member says otherwise.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "include_Z/Sound/ChannelInfo.h"

namespace mv {
namespace sfx {
class device;
class sound;
class voice;
}  // namespace sfx
}  // namespace mv

namespace sound_globals {

extern boost::shared_ptr<mv::sfx::device> gDevice;
extern std::vector<ChannelInfo> gGlobalChannels;
extern std::vector<ChannelInfo> gGlobalStereoChannels;
extern std::vector<ChannelInfo> gLocalSFXChannels;
extern std::vector<ChannelInfo> gLocalVOChannels;
extern int32_t gNextLocalVoice;
extern int32_t gNextGlobalVoice;
extern int32_t gNextGlobalStereoVoice;
extern float gCurrentSFXOptionVolume;
extern float gCurrentVOOptionVolume;
extern bool gSfxMuted;
extern bool bChannelsInited;
// Written by the voice-over end callback on the callback thread.
extern std::atomic<bool> gVOEnded;
extern std::atomic<uint64_t> gVOEndedCounter;
extern std::atomic<uint64_t> gVOEndedFrequency;

// The four channel lists in step order.
std::vector<ChannelInfo>* const* AllChannelLists();
constexpr int kNumChannelLists = 4;

// Music. The loop callbacks run on the callback thread: they and every main-thread change of the
// music voices' queues hold gMusicLock, and a callback bound to an older generation does nothing.
extern std::mutex gMusicLock;
extern uint64_t gMusicGeneration;
extern boost::shared_ptr<mv::sfx::voice> gMusicChannel;
extern boost::shared_ptr<mv::sfx::voice> gTembrelMusicChannel;
extern boost::shared_ptr<mv::sfx::sound> gMusicStartWAV;
extern boost::shared_ptr<mv::sfx::sound> gMusicLoopWAV;
extern boost::shared_ptr<mv::sfx::sound> gMusicTembrelLoopWAV;
extern std::string gCurrentMusicStartName;
extern std::string gCurrentMusicLoopName;
extern std::string gCurrentMusicTembrelLoopName;
extern float MUSIC_VOLUME_MAX;
extern float gMusicVolume_Settings;
extern float gMusicVolumeCache;
extern float gTembrelMusicFadeAmount;
extern bool gIsLooping;
extern bool gUserMusic;
extern bool gMusicMuted;
extern std::vector<char> MUSIC_BIG_FILE_MEM;

// Sets both music voices' volumes by the music volume law.
void ApplyMusicVolumes();

}  // namespace sound_globals
