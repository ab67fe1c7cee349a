#pragma once
// A playable region of a wave (sample frames, end exclusive) with an optional loop region, a loop
// count (0 none, -1 for ever, n for n more times) and three callbacks. Regions and count are
// copied into the engine's buffer when the sound is queued on a voice, so later changes do not
// touch a queued sound; its callbacks are read (from the audio thread) when the engine reports
// the event, so change them only while the sound is not queued. Callbacks run on the device's
// callback thread. Made and changed on one thread; shared read-only with the voices.

#include <cstdint>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

namespace mv {
namespace sfx {

class wave;

class sound final {
public:
    explicit sound(boost::shared_ptr<const wave> source);

    boost::shared_ptr<const wave> mWave;
    uint64_t mPlayBegin = 0;
    uint64_t mPlayEnd = 0;
    uint64_t mLoopBegin = 0;
    uint64_t mLoopEnd = 0;
    int32_t mLoopCount = 0;
    boost::function<void()> mBeginCallback;
    boost::function<void()> mEndCallback;
    boost::function<void()> mLoopEndCallback;
};

// The whole wave (0 .. num_samples), no loop, no callbacks.
boost::shared_ptr<sound> create_sound(const boost::shared_ptr<const wave>& source);
const boost::shared_ptr<const wave>& source(const sound& s);
// Also clears the loop region and the loop count.
void set_play_region(sound* s, uint64_t begin, uint64_t end);
// Leaves the loop count as it is.
void set_play_and_loop_regions(sound* s, uint64_t begin, uint64_t end, uint64_t loop_begin,
                               uint64_t loop_end);
void set_loop_count(sound* s, int32_t count);
void set_begin_callback(sound* s, const boost::function<void()>& callback);
void set_end_callback(sound* s, const boost::function<void()>& callback);
void set_loop_end_callback(sound* s, const boost::function<void()>& callback);
uint32_t get_samplerate(const sound& s);
// play end - play begin.
uint64_t get_current_play_length(const sound& s);

}  // namespace sfx
}  // namespace mv
