#pragma once
// The sound device: the FAudio engine, its mastering voice and the callback queue whose thread
// ("FAudioCQueue") runs every user callback of the voices and sounds made on it. One per process
// in the game, made and destroyed on the main thread; queries and volume calls may also come from
// user callbacks. Voices keep their device alive. A commit id of 0 applies a change at once; any
// other id defers it until commit_changes with that id.
//
// "No device" is a real state: without audio output create_device returns an empty pointer,
// leaves no thread running, and the game runs silent.

#include <cstdint>

#include "morvane/boost_fwd.h"

struct FAudio;
struct FAudioVoice;

namespace mv {

class std_callback_queue;

namespace sfx {

class device;

// Empty when there is no audio output. Throws faudio_api_error ("sfx-faudio::device::ctor")
// when the engine callbacks cannot be registered; x_system when the engine cannot be made.
boost::shared_ptr<device> create_device();
bool is_sound_disabled(const device& d);
bool is_device_ready(const device& d);
uint32_t master_channels(const device& d);
uint32_t master_samples_per_second(const device& d);
boost::shared_ptr<FAudio> get_xaudio2(const device& d);
boost::shared_ptr<FAudioVoice> get_mastering_voice(const device& d);
// The queue that runs the user callbacks of this device's voices.
std_callback_queue& get_callback_queue(const device& d);
float master_volume(const device& d);
void set_master_volume(device* d, float volume, uint32_t commit_id);
// 1, 2, 3 ... on one device.
uint32_t new_commit_id(device* d);
void commit_changes(const device& d, uint32_t commit_id);
void stop_engine(const device& d);
void set_teardown_callback(device* d, const boost::function<void()>& callback);
void set_reinit_callback(device* d, const boost::function<void()>& callback);
// Counts down the re-initialisation counter; at 0 rebuilds engine and mastering voice and then
// calls the re-initialisation callbacks in the order they were added.
void set_reinit_ready(device* d);

namespace detail {
boost::shared_ptr<FAudioVoice> get_mastering_voice(const device& d);
}  // namespace detail

}  // namespace sfx
}  // namespace mv
