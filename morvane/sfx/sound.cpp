/*
 * Stores the regions, loop count and callbacks of a sound exactly as given; fill_buffer() clamps
 * the regions to the wave when the sound is queued.
 */
#include "morvane/sfx/sound.h"

#include <boost/make_shared.hpp>

#include "morvane/sfx/wave.h"

namespace mv {
namespace sfx {

// The length is read through mWave because `source` has already been moved from; this relies on
// mWave being declared before mPlayEnd. The wave must not be null.
sound::sound(boost::shared_ptr<const wave> source)
    : mWave(std::move(source)), mPlayEnd(num_samples(*mWave)) {}

boost::shared_ptr<sound> create_sound(const boost::shared_ptr<const wave>& source) {
    return boost::make_shared<sound>(source);
}

const boost::shared_ptr<const wave>& source(const sound& s) {
    return s.mWave;
}

void set_play_region(sound* s, uint64_t begin, uint64_t end) {
    s->mPlayBegin = begin;
    s->mPlayEnd = end;
    s->mLoopBegin = 0;
    s->mLoopEnd = 0;
    s->mLoopCount = 0;
}

void set_play_and_loop_regions(sound* s, uint64_t begin, uint64_t end, uint64_t loop_begin,
                               uint64_t loop_end) {
    s->mPlayBegin = begin;
    s->mPlayEnd = end;
    s->mLoopBegin = loop_begin;
    s->mLoopEnd = loop_end;
}

// The loop region has an effect only while this count is not 0.
void set_loop_count(sound* s, int32_t count) {
    s->mLoopCount = count;
}

void set_begin_callback(sound* s, const boost::function<void()>& callback) {
    s->mBeginCallback = callback;
}

void set_end_callback(sound* s, const boost::function<void()>& callback) {
    s->mEndCallback = callback;
}

void set_loop_end_callback(sound* s, const boost::function<void()>& callback) {
    s->mLoopEndCallback = callback;
}

uint32_t get_samplerate(const sound& s) {
    return samples_per_second(*s.mWave);
}

// A reversed region gives 0 rather than wrapping round; 100 to 400 gives 300.
uint64_t get_current_play_length(const sound& s) {
    return s.mPlayEnd > s.mPlayBegin ? s.mPlayEnd - s.mPlayBegin : 0;
}

}  // namespace sfx
}  // namespace mv
