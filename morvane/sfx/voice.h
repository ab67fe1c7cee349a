#pragma once
// A voice: one FAudio source voice of a device with its own queue of up to 64 sounds, a volume,
// per-output-channel volumes and a queue-end callback. FAudio plays the queued sounds in order;
// their begin, end and loop-end callbacks and the queue-end callback run on the device's callback
// thread, in the order FAudio reported them, never on the mixing thread. Game code calls these on
// the main thread; user callbacks may call queue, start and set_queue_end_callback on the voice
// that fired them. A voice keeps its device alive. Commit ids as in device.h.

#include <cstddef>
#include <cstdint>

#include "morvane/boost_fwd.h"

namespace mv {
namespace sfx {

class device;
class sound;
class voice;

constexpr size_t kVoiceQueueCapacity = 64;
constexpr size_t kMaxOutputChannels = 64;
// Flag of queue(): the sound ends the stream, so the queue-end callback fires after it.
constexpr uint32_t kQueueEndOfStream = 1;

// `d` must exist (a silent game has no device and makes no voices).
// An effect voice (it may swap its source voice for one at a new rate while idle).
boost::shared_ptr<voice> create_voice(const boost::shared_ptr<device>& d);
// A music voice: keeps its source voice and changes its rate while nothing is queued.
boost::shared_ptr<voice> create_background_music_voice(const boost::shared_ptr<device>& d);

// Queues the sound (from `offset` frames into its play region). False, with nothing submitted,
// when the queue holds 64 sounds, the wave is over FAudio's buffer limit, the region is empty, or
// a busy voice has data of another layout still to play (a voice stopped and purged has none);
// false after queueing when FAudio refuses the buffer.
bool queue(voice* v, const boost::shared_ptr<const sound>& s, uint32_t flags, uint64_t offset = 0);
// Replaces everything the voice plays with this sound and starts it; the voice stays stopped
// when the sound cannot be queued.
void play(voice* v, const boost::shared_ptr<const sound>& s, uint64_t offset = 0);
void start(voice* v, uint32_t flags);
void stop(voice* v, uint32_t flags);
// Flushes pending buffers; the queue empties as FAudio reports their ends.
void purge_queue(voice* v);
// Copies up to n queued sounds, front first, into out; returns the count copied.
size_t currently_queued(const voice& v, boost::shared_ptr<const sound>* out, size_t n);
size_t num_currently_queued(const voice& v);
bool is_started(const voice& v);
float volume(const voice& v);
void set_volume(voice* v, float volume, uint32_t commit_id);
uint32_t output_channels(const voice& v);
// Copies the first min(n, 64) stored output volumes; returns the master channel count.
uint32_t output_volumes(const voice& v, float* out, size_t n);
// Stores min(n, master channels) volumes, zeroes the rest up to the master channel count and sets
// the source voice's output matrix; returns the master channel count.
uint32_t set_output_volumes(voice* v, const float* volumes, size_t n, uint32_t commit_id);
void set_queue_end_callback(voice* v, const boost::function<void()>& callback);
boost::function<void()> get_queue_end_callback(const voice& v);

}  // namespace sfx
}  // namespace mv
