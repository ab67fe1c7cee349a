/*
 * Checks the playback settings that a sound carries, without opening an audio device. Each test
 * wraps a one-second wave in a sound, changes regions, loop count or callbacks through the
 * setters, and reads the result from the sound's fields and getters.
 */
#include "morvane/sfx/sound.h"

#include <gtest/gtest.h>

#include "morvane/sfx/wave.h"

namespace sfx = mv::sfx;

namespace {

// Positions count frames, not single samples: the whole stereo wave ends at 44100, not 88200.
boost::shared_ptr<const sfx::wave> SecondOfStereo() {
    sfx::wave_buffer buffer = sfx::alloc_wave_buffer(1, 2, 44100, 16, 44100);
    return sfx::create_wave(buffer);
}

}  // namespace

TEST(Sound, StartsWithTheWholeWaveAndNoLoop) {
    const auto w = SecondOfStereo();
    const auto s = sfx::create_sound(w);
    EXPECT_EQ(sfx::source(*s), w);
    EXPECT_EQ(s->mPlayBegin, 0u);
    EXPECT_EQ(s->mPlayEnd, 44100u);
    EXPECT_EQ(s->mLoopBegin, 0u);
    EXPECT_EQ(s->mLoopEnd, 0u);
    EXPECT_EQ(s->mLoopCount, 0);
    EXPECT_TRUE(s->mEndCallback.empty());
    EXPECT_EQ(sfx::get_samplerate(*s), 44100u);
    EXPECT_EQ(sfx::get_current_play_length(*s), 44100u);
}

TEST(Sound, PlayRegionClearsTheLoop) {
    const auto s = sfx::create_sound(SecondOfStereo());
    sfx::set_play_and_loop_regions(s.get(), 0, 44100, 1000, 2000);
    sfx::set_loop_count(s.get(), -1);
    EXPECT_EQ(s->mLoopBegin, 1000u);
    EXPECT_EQ(s->mLoopEnd, 2000u);
    EXPECT_EQ(s->mLoopCount, -1);

    sfx::set_play_region(s.get(), 100, 200);
    EXPECT_EQ(s->mPlayBegin, 100u);
    EXPECT_EQ(s->mPlayEnd, 200u);
    EXPECT_EQ(s->mLoopBegin, 0u);
    EXPECT_EQ(s->mLoopEnd, 0u);
    EXPECT_EQ(s->mLoopCount, 0);
    EXPECT_EQ(sfx::get_current_play_length(*s), 100u);

    // The end lies before the begin, and 400 - 500 would wrap in unsigned arithmetic; the length
    // must come out as 0.
    sfx::set_play_and_loop_regions(s.get(), 500, 400, 0, 0);
    EXPECT_EQ(sfx::get_current_play_length(*s), 0u);
}

TEST(Sound, CallbacksAreReplaced) {
    const auto s = sfx::create_sound(SecondOfStereo());
    int calls = 0;
    sfx::set_begin_callback(s.get(), [&] { calls += 1; });
    sfx::set_end_callback(s.get(), [&] { calls += 10; });
    sfx::set_loop_end_callback(s.get(), [&] { calls += 100; });
    s->mBeginCallback();
    s->mEndCallback();
    s->mLoopEndCallback();
    // Each callback adds its own decimal digit, so 111 means that each ran exactly once.
    EXPECT_EQ(calls, 111);
    // Assigning an empty function is how a callback is removed.
    sfx::set_end_callback(s.get(), boost::function<void()>());
    EXPECT_TRUE(s->mEndCallback.empty());
}
