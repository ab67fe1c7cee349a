/*
 * Drives voices against FAudio itself and compares their own queue with what FAudio holds, reports
 * and plays. Queuing a sound gives a voice its FAudio source voice, which is tied to a channel
 * count and a rate, so several tests turn on whether that source is kept, changed or replaced.
 * Buffer ends arrive from FAudio's thread and user callbacks run on the FAudioCQueue thread, so
 * results are awaited through an EventLog or by polling. The fixture uses SDL's silent driver,
 * while the last test captures real output in a file.
 */
#include "morvane/sfx/voice.h"

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <FAudio.h>
#include <gtest/gtest.h>

#include "morvane/sfx/device.h"
#include "morvane/sfx/impl/voice.h"
#include "morvane/sfx/sound.h"
#include "morvane/sfx/wave.h"
#include "tests/common/TempDir.h"
#include "tests/morvane/impl/riff/WavBuilder.h"
#include "tests/morvane/sfx/SfxTestSupport.h"

namespace sfx = mv::sfx;
using sfxtest::EventLog;

namespace {

// Samples are 16-bit, hence the factor 2: 100 mono frames need 200 bytes of pattern. Different
// seeds are for sounds that should differ in content.
boost::shared_ptr<sfx::sound> Sound(uint32_t channels, uint32_t rate, uint32_t frames,
                                    unsigned seed = 1) {
    const std::string file =
        wavtest::PcmWav(channels, rate, 16, wavtest::Pattern(size_t(frames) * channels * 2, seed));
    return sfx::create_sound(sfx::create_wave_wav(file.data(), file.size()));
}

// Asks FAudio and not the voice's own fields. A sound must have been queued first, since a new
// voice has no source voice to ask.
uint32_t SourceRate(const sfx::voice& v) {
    FAudioVoiceDetails details;
    FAudioVoice_GetVoiceDetails(v.mSource.get(), &details);
    return details.InputSampleRate;
}

// The result has one row for each output channel and one column for each source channel, and
// sources must equal the source voice's channel count. The -1 filler makes a level that FAudio did
// not write stand out.
std::vector<float> OutputMatrix(const sfx::device& d, const sfx::voice& v, uint32_t sources) {
    const uint32_t outputs = sfx::master_channels(d);
    std::vector<float> levels(size_t(sources) * outputs, -1.0f);
    FAudioVoice_GetOutputMatrix(v.mSource.get(), sfx::get_mastering_voice(d).get(), sources,
                                outputs, levels.data());
    return levels;
}

class Voice : public ::testing::Test {
protected:
    // Constructed before SetUp() runs, so the driver is chosen before the device opens. Being
    // declared before device, it is also destroyed after it.
    sfxtest::DummyAudio audio;
    void SetUp() override {
        device = sfx::create_device();
        ASSERT_TRUE(device);
        ASSERT_EQ(sfx::master_channels(*device), 2u) << "tests expect a stereo output";
    }
    boost::shared_ptr<sfx::device> device;
};

}  // namespace

TEST_F(Voice, QueueHoldsAtMost64Sounds) {
    const auto v = sfx::create_voice(device);
    const auto s = Sound(1, 22050, 100);
    for (size_t i = 0; i < sfx::kVoiceQueueCapacity; ++i) {
        // The voice is never started, so nothing is consumed and the counts below are exact.
        ASSERT_TRUE(sfx::queue(v.get(), s, 0)) << i;
    }
    EXPECT_EQ(sfx::num_currently_queued(*v), 64u);
    EXPECT_FALSE(sfx::queue(v.get(), s, 0));
    EXPECT_EQ(sfx::num_currently_queued(*v), 64u);
    FAudioVoiceState state;
    FAudioSourceVoice_GetState(v->mSource.get(), &state, 0);
    // The refused 65th sound must have left no buffer in FAudio either, or the two queues would no
    // longer match.
    EXPECT_EQ(state.BuffersQueued, 64u);

    boost::shared_ptr<const sfx::sound> copies[100];
    // Returns the number of entries copied, which is the smaller of the queue's length and the
    // room given: 64 with room for 100, 3 with room for 3.
    EXPECT_EQ(sfx::currently_queued(*v, copies, 100), 64u);
    EXPECT_EQ(copies[63], s);
    EXPECT_EQ(sfx::currently_queued(*v, copies, 3), 3u);
}

TEST(VoiceBuffer, TakesTheClampedRegions) {
    // FAudio's fields in the order of its buffer record.
    struct Fields {
        uint32_t flags, play_begin, play_length, loop_begin, loop_length, loop_count;
        bool operator==(const Fields& o) const {
            return flags == o.flags && play_begin == o.play_begin && play_length == o.play_length &&
                   loop_begin == o.loop_begin && loop_length == o.loop_length &&
                   loop_count == o.loop_count;
        }
    };
    // Inputs come first, then what fill_buffer must produce. Positions are in frames, offset
    // counts from play_begin, and ok is false when no frames are left to play.
    struct Case {
        const char* name;
        uint64_t play_begin, play_end, loop_begin, loop_end;
        int32_t count;
        uint64_t offset;
        uint32_t flags;
        bool ok;
        Fields expect;
    };
    const uint32_t frames = 1000;
    // The caller's flag 1 differs from FAudio's end-of-stream value, so fill_buffer has to
    // translate it and not pass it through.
    const uint32_t kEnd = FAUDIO_END_OF_STREAM;
    // In "offset", 100 + 50 starts play at 150, and the end at 600 leaves 450 frames. In "offset
    // beyond", 100 + 700 is cut back to 600, leaving none. In "loop beyond data", the loop end of
    // 3000 is cut to 1000, so the loop from 900 has 100 frames. A count of -1 becomes 255,
    // FAudio's mark for an endless loop, so finite counts stop at 254, as "huge count" shows.
    const std::vector<Case> cases = {
        {"whole", 0, frames, 0, 0, 0, 0, 0, true, {0, 0, 1000, 0, 0, 0}},
        {"offset", 100, 600, 0, 0, 0, 50, 0, true, {0, 150, 450, 0, 0, 0}},
        {"offset beyond", 100, 600, 0, 0, 0, 700, 0, false, {0, 600, 0, 0, 0, 0}},
        {"end beyond data", 0, 5000, 0, 0, 0, 0, 1, true, {kEnd, 0, 1000, 0, 0, 0}},
        {"loop for ever", 0, frames, 100, 300, -1, 0, 0, true, {0, 0, 1000, 100, 200, 255}},
        {"loop count 0 drops the region",
         0,
         frames,
         100,
         300,
         0,
         0,
         0,
         true,
         {0, 0, 1000, 0, 0, 0}},
        {"loop beyond data", 0, 5000, 900, 3000, 2, 0, 0, true, {0, 0, 1000, 900, 100, 2}},
        {"huge count", 0, frames, 0, 500, 1000, 0, 0, true, {0, 0, 1000, 0, 500, 254}},
        {"empty region", 300, 300, 0, 0, 0, 0, 0, false, {0, 300, 0, 0, 0, 0}},
    };
    const auto s = Sound(2, 44100, frames);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One sound serves all the cases; every case sets all regions and the count, so nothing
        // carries over from the one before.
        sfx::set_play_and_loop_regions(s.get(), c.play_begin, c.play_end, c.loop_begin, c.loop_end);
        sfx::set_loop_count(s.get(), c.count);
        FAudioBuffer b;
        EXPECT_EQ(sfx::fill_buffer(*s, c.flags, c.offset, &b), c.ok);
        // The record is packed: copy its fields before comparing them.
        const Fields got = {b.Flags,     b.PlayBegin,  b.PlayLength,
                            b.LoopBegin, b.LoopLength, b.LoopCount};
        EXPECT_TRUE(got == c.expect)
            << got.flags << " " << got.play_begin << " " << got.play_length << " " << got.loop_begin
            << " " << got.loop_length << " " << got.loop_count;
        const uint32_t bytes = b.AudioBytes;
        const uint8_t* data = b.pAudioData;
        void* context = b.pContext;
        // Two channels of 2 bytes make 4 bytes a frame, so 4000 in all. The buffer always covers
        // the whole wave, and the regions only select frames within it.
        EXPECT_EQ(bytes, frames * 4);
        EXPECT_EQ(data, reinterpret_cast<const uint8_t*>(s->mWave->data().get()));
        // The context is how a buffer's end is traced back to its queue entry, as the next test
        // does by hand.
        EXPECT_EQ(context, s.get());
    }
}

TEST_F(Voice, BufferEndRemovesEveryEntryUpToItsSound) {
    const auto v = sfx::create_voice(device);
    EventLog log;
    std::vector<boost::shared_ptr<sfx::sound>> sounds;
    for (int i = 1; i <= 4; ++i) {
        sounds.push_back(Sound(1, 22050, 50, i));
        sfx::set_end_callback(sounds.back().get(), [&log, i] {
            log.add("end" + std::to_string(i) + " " + sfxtest::ThreadName());
        });
        ASSERT_TRUE(sfx::queue(v.get(), sounds.back(), 0));
    }
    // As FAudio would report the third buffer's end.
    sfx::voice::Voice_Internal_OnBufferEnd(&v->mCallbacks.table, sounds[2].get());
    EXPECT_EQ(sfx::num_currently_queued(*v), 1u);
    ASSERT_TRUE(log.wait_for(3));
    const std::vector<std::string> expected = {"end1 FAudioCQueue", "end2 FAudioCQueue",
                                               "end3 FAudioCQueue"};
    EXPECT_EQ(log.events(), expected);
}

TEST_F(Voice, IdleEffectVoiceChangesSourceForANewRate) {
    const auto v = sfx::create_voice(device);
    ASSERT_TRUE(sfx::queue(v.get(), Sound(1, 44100, 100), 0));
    EXPECT_EQ(SourceRate(*v), 44100u);
    // A flush on a stopped voice ends every buffer, which leaves the voice idle.
    sfx::purge_queue(v.get());
    // FAudio reports the flushed buffers from its own thread, so the voice becomes idle a little
    // after purge_queue returns.
    ASSERT_TRUE(sfxtest::WaitUntil([&] { return sfx::num_currently_queued(*v) == 0; }));
    // Holding the old source keeps it alive, so a new one cannot reuse its address and make the
    // comparison below misleading.
    const boost::shared_ptr<FAudioVoice> old = v->mSource;
    ASSERT_TRUE(sfx::queue(v.get(), Sound(1, 22050, 100), 0));
    EXPECT_NE(v->mSource, old);
    EXPECT_EQ(SourceRate(*v), 22050u);
}

TEST_F(Voice, IdleMusicVoiceKeepsItsSourceAndChangesRate) {
    const auto v = sfx::create_background_music_voice(device);
    ASSERT_TRUE(sfx::queue(v.get(), Sound(1, 44100, 100), 0));
    sfx::purge_queue(v.get());
    ASSERT_TRUE(sfxtest::WaitUntil([&] { return sfx::num_currently_queued(*v) == 0; }));
    const boost::shared_ptr<FAudioVoice> old = v->mSource;
    ASSERT_TRUE(sfx::queue(v.get(), Sound(1, 22050, 100), 0));
    // Unlike the effect voice above, a music voice keeps the same source and has its rate changed
    // in place.
    EXPECT_EQ(v->mSource, old);
    EXPECT_EQ(SourceRate(*v), 22050u);
}

TEST_F(Voice, BusyVoiceRefusesDataOfAnotherLayout) {
    const auto v = sfx::create_voice(device);
    ASSERT_TRUE(sfx::queue(v.get(), Sound(1, 22050, 100), 0));
    // The first mono sound is still queued because the voice was never started, so the source
    // cannot be exchanged for a stereo one.
    EXPECT_FALSE(sfx::queue(v.get(), Sound(2, 22050, 100), 0));
    EXPECT_EQ(sfx::num_currently_queued(*v), 1u);
    // Only the format has to match; a different length is accepted.
    EXPECT_TRUE(sfx::queue(v.get(), Sound(1, 22050, 30), 0));
}

TEST_F(Voice, MonoSourceGetsTheStoredOutputVolumes) {
    const auto mono = sfx::create_voice(device);
    const float pan[2] = {0.25f, 0.75f};
    // No source exists yet, so the volumes are only stored; queuing the mono sound applies them.
    EXPECT_EQ(sfx::set_output_volumes(mono.get(), pan, 2, 0), 2u);
    ASSERT_TRUE(sfx::queue(mono.get(), Sound(1, 22050, 100), 0));
    EXPECT_EQ(OutputMatrix(*device, *mono, 1), (std::vector<float>{0.25f, 0.75f}));

    const auto stereo = sfx::create_voice(device);
    sfx::set_output_volumes(stereo.get(), pan, 2, 0);
    ASSERT_TRUE(sfx::queue(stereo.get(), Sound(2, 22050, 100), 0));
    // Queuing on a stereo source does not apply the stored pan: left still goes to left and right
    // to right at full level.
    EXPECT_EQ(OutputMatrix(*device, *stereo, 2), (std::vector<float>{1, 0, 0, 1}));
    const float even[2] = {0.5f, 0.5f};
    // Only the first two stored volumes change and the others keep their 1, so the left output's
    // row reads 0.5, 0.5 and the right one's 1, 1.
    sfx::set_output_volumes(stereo.get(), even, 2, 0);
    // FAudio reads destination rows of source columns from the stored volumes, which is only
    // a pan for mono sources.
    EXPECT_EQ(OutputMatrix(*device, *stereo, 2), (std::vector<float>{0.5f, 0.5f, 1, 1}));
}

TEST_F(Voice, OutputVolumesAreBoundedByTheMasterChannels) {
    const auto v = sfx::create_voice(device);
    float out[4] = {};
    // All four slots asked for are filled, with the initial volume 1, but the return value is
    // limited to the two master channels.
    EXPECT_EQ(sfx::output_volumes(*v, out, 4), 2u);
    EXPECT_EQ(std::vector<float>(out, out + 4), (std::vector<float>{1, 1, 1, 1}));

    const float five[5] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
    // Of the five values only the first two are stored, so slots 2 and 3 still read 1 afterwards.
    EXPECT_EQ(sfx::set_output_volumes(v.get(), five, 5, 0), 2u);
    sfx::output_volumes(*v, out, 4);
    EXPECT_EQ(std::vector<float>(out, out + 4), (std::vector<float>{0.1f, 0.2f, 1, 1}));

    const float one[1] = {0.9f};
    // With fewer values than outputs the rest are silenced: the second output goes to 0 and does
    // not keep its 0.2.
    sfx::set_output_volumes(v.get(), one, 1, 0);
    sfx::output_volumes(*v, out, 2);
    EXPECT_EQ(std::vector<float>(out, out + 2), (std::vector<float>{0.9f, 0.0f}));
    EXPECT_EQ(sfx::output_channels(*v), 2u);
}

TEST_F(Voice, VolumeIsStoredAndApplied) {
    const auto v = sfx::create_voice(device);
    // Set before there is a source voice, so the value must be kept and handed to FAudio when the
    // sound is queued.
    sfx::set_volume(v.get(), 0.5f, 0);
    EXPECT_FLOAT_EQ(sfx::volume(*v), 0.5f);
    ASSERT_TRUE(sfx::queue(v.get(), Sound(1, 22050, 100), 0));
    float applied = 0;
    FAudioVoice_GetVolume(v->mSource.get(), &applied);
    EXPECT_FLOAT_EQ(applied, 0.5f);
}

TEST_F(Voice, PlayReportsBeginEndAndQueueEndInOrderOnTheCallbackThread) {
    const auto v = sfx::create_voice(device);
    // Leaves the voice idle with a 44100 Hz source, so that play() below also has to adapt it to
    // 22050 Hz.
    ASSERT_TRUE(sfx::queue(v.get(), Sound(1, 44100, 100), 0));
    sfx::purge_queue(v.get());
    ASSERT_TRUE(sfxtest::WaitUntil([&] { return sfx::num_currently_queued(*v) == 0; }));

    EventLog log;
    const auto s = Sound(1, 22050, 2205);
    sfx::set_begin_callback(s.get(), [&] { log.add("begin " + sfxtest::ThreadName()); });
    sfx::set_end_callback(s.get(), [&] { log.add("end " + sfxtest::ThreadName()); });
    sfx::set_queue_end_callback(v.get(), [&] {
        // Reads the state inside the callback, which shows that the voice is already marked
        // stopped when the queue end is reported.
        log.add(std::string("queue end ") + (sfx::is_started(*v) ? "started" : "stopped"));
    });
    sfx::play(v.get(), s);
    EXPECT_EQ(SourceRate(*v), 22050u);
    // The log is destroyed before the voice, so the test has to see the last event before it may
    // end.
    ASSERT_TRUE(log.wait_for(3));
    const std::vector<std::string> expected = {"begin FAudioCQueue", "end FAudioCQueue",
                                               "queue end stopped"};
    EXPECT_EQ(log.events(), expected);
    EXPECT_EQ(sfx::num_currently_queued(*v), 0u);
    EXPECT_FALSE(sfx::is_started(*v));
}

TEST_F(Voice, ReplacingASoundByOneOfAnotherLayoutPlaysIt) {
    // The two ways of replacing what a voice plays: play(), and the channels' stop, purge, queue,
    // start. Either way the flushed mono buffer is still unreported when the stereo sound comes.
    const std::vector<std::pair<
        const char*, std::function<void(sfx::voice*, const boost::shared_ptr<sfx::sound>&)>>>
        replacements = {
            {"play",
             [](sfx::voice* v, const boost::shared_ptr<sfx::sound>& s) { sfx::play(v, s); }},
            {"stop, purge, queue, start",
             [](sfx::voice* v, const boost::shared_ptr<sfx::sound>& s) {
                 sfx::stop(v, 0);
                 // Purging has to come before queuing, or the new sound would be flushed along
                 // with the old one.
                 sfx::purge_queue(v);
                 // A failed ASSERT returns from this lambda only, so the checks after replace()
                 // would still run.
                 ASSERT_TRUE(sfx::queue(v, s, sfx::kQueueEndOfStream));
                 sfx::start(v, 0);
             }},
        };
    for (const auto& [name, replace] : replacements) {
        SCOPED_TRACE(name);
        const auto v = sfx::create_voice(device);
        EventLog log;
        // One second of sound, long enough to be still playing when it is replaced.
        const auto mono = Sound(1, 22050, 22050);
        sfx::set_end_callback(mono.get(), [&] { log.add("end mono"); });
        ASSERT_TRUE(sfx::queue(v.get(), mono, 0));
        sfx::start(v.get(), 0);
        const auto stereo = Sound(2, 22050, 11025);
        sfx::set_end_callback(stereo.get(), [&] { log.add("end stereo"); });
        sfx::set_queue_end_callback(v.get(), [&] { log.add("queue end"); });
        replace(v.get(), stereo);
        EXPECT_TRUE(sfx::is_started(*v));
        EXPECT_EQ(v->mSourceChannels, 2u);
        // The replaced voice reports nothing more: the mono entry has left with it.
        boost::shared_ptr<const sfx::sound> front;
        // Room for one is enough to see the front entry, while the full count is checked once
        // playback has finished.
        EXPECT_EQ(sfx::currently_queued(*v, &front, 1), 1u);
        EXPECT_EQ(front, stereo);
        ASSERT_TRUE(log.wait_for(3));
        // The replaced sound still gets its end callback, ahead of the new sound's, but the queue
        // end is reported once, after the stereo sound.
        EXPECT_EQ(log.events(), (std::vector<std::string>{"end mono", "end stereo", "queue end"}));
        EXPECT_EQ(sfx::num_currently_queued(*v), 0u);
    }
}

TEST_F(Voice, StoppedAndPurgedVoicePlaysTheNextSoundAtItsOwnRate) {
    for (const bool music : {false, true}) {
        SCOPED_TRACE(music ? "music voice" : "effect voice");
        const auto v =
            music ? sfx::create_background_music_voice(device) : sfx::create_voice(device);
        // A full second of sound, so the stop comes while most of it is unplayed.
        ASSERT_TRUE(sfx::queue(v.get(), Sound(1, 44100, 44100), 0));
        sfx::start(v.get(), 0);
        sfx::stop(v.get(), 0);
        sfx::purge_queue(v.get());
        // There is no wait after the purge, unlike in the idle tests, so the flushed buffer may
        // still be unreported. Both kinds of voice must take the new rate even then.
        ASSERT_TRUE(sfx::queue(v.get(), Sound(1, 22050, 500), sfx::kQueueEndOfStream));
        EXPECT_EQ(SourceRate(*v), 22050u);
    }
}

TEST_F(Voice, PlaysAdpcmAsStored) {
    // In a 1024-byte stereo block the headers take 14 bytes and carry 2 frames; the other 1010
    // bytes hold one 4-bit sample per channel each, which gives 1012 frames. Four blocks make 4048
    // frames, under a fifth of a second.
    const std::string file =
        wavtest::Riff("WAVE", {wavtest::AdpcmFmt(2, 22050, 1024, 1012),
                               wavtest::Chunk("data", wavtest::AdpcmData(2, 1024, 4 * 1024))});
    const auto s = sfx::create_sound(sfx::create_wave_wav(file.data(), file.size()));
    const auto v = sfx::create_voice(device);
    EventLog log;
    sfx::set_end_callback(s.get(), [&] { log.add("end"); });
    sfx::set_queue_end_callback(v.get(), [&] { log.add("queue end"); });
    sfx::play(v.get(), s);
    ASSERT_TRUE(log.wait_for(2));
    EXPECT_EQ(log.events(), (std::vector<std::string>{"end", "queue end"}));
}

TEST_F(Voice, StartAndStopWithoutASourceOnlyMarkTheVoice) {
    const auto v = sfx::create_voice(device);
    // With no source voice to start, only the mark changes; queuing a sound acts on it later.
    sfx::start(v.get(), 0);
    EXPECT_TRUE(sfx::is_started(*v));
    EventLog log;
    sfx::set_queue_end_callback(v.get(), [&] { log.add("queue end"); });
    EXPECT_FALSE(sfx::get_queue_end_callback(*v).empty());
    // A voice already started starts its new source voice too, so the sound plays to the end.
    ASSERT_TRUE(sfx::queue(v.get(), Sound(1, 22050, 500), sfx::kQueueEndOfStream));
    ASSERT_TRUE(log.wait_for(1));
    sfx::stop(v.get(), 0);
    EXPECT_FALSE(sfx::is_started(*v));
}

TEST(VoiceOutput, PlayedWaveReachesTheOutputUnchanged) {
    TempDir dir;
    const std::string capture = dir.file("out.raw");
    // SDL's disk driver writes the output to the file named by SDL_DISKAUDIOFILE; both variables
    // must be set before the device is created.
    sfxtest::ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    sfxtest::ScopedEnv file("SDL_DISKAUDIOFILE", capture);
    auto d = sfx::create_device();
    ASSERT_TRUE(d);
    const uint32_t channels = sfx::master_channels(*d);
    const uint32_t rate = sfx::master_samples_per_second(*d);
    // A tenth of a second at the output's own rate and layout, so nothing is resampled or mixed.
    const size_t values = size_t(rate / 10) * channels;
    std::vector<int16_t> samples(values);
    for (size_t i = 0; i < values; ++i) {
        // The remainder is at most 19999 and fits the cast; the shift then gives -10000 to 9999.
        // The first value is 11 - 10000 = -9989.
        samples[i] = int16_t((i * 37 + 11) % 20000) - 10000;
        // No sample may be zero, because the search below treats leading zeros in the capture as
        // silence before the sound.
        if (samples[i] == 0) {
            samples[i] = 1;
        }
    }
    std::string bytes(values * 2, '\0');
    std::memcpy(&bytes[0], samples.data(), bytes.size());
    const std::string wav = wavtest::PcmWav(channels, rate, 16, bytes);

    auto v = sfx::create_voice(d);
    EventLog log;
    sfx::set_queue_end_callback(v.get(), [&] { log.add("done"); });
    sfx::play(v.get(), sfx::create_sound(sfx::create_wave_wav(wav.data(), wav.size())));
    ASSERT_TRUE(log.wait_for(1));
    // Closing the device finishes the capture file.
    v.reset();
    d.reset();

    std::ifstream in(capture, std::ios::binary);
    const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The output is 32-bit float, FAudio's mixing format.
    std::vector<float> out(raw.size() / sizeof(float));
    std::memcpy(out.data(), raw.data(), out.size() * sizeof(float));
    size_t first = 0;
    while (first < out.size() && out[first] == 0.0f) {
        ++first;
    }
    // first never passes out.size(), so the subtraction cannot wrap. This also keeps the loop
    // below within the capture.
    ASSERT_GE(out.size() - first, values);
    size_t mismatches = 0;
    for (size_t i = 0; i < values; ++i) {
        // 16-bit samples become floats by division by 32768, a power of two, so the way back is
        // exact and no tolerance is needed.
        if (out[first + i] * 32768.0f != float(samples[i])) {
            ++mismatches;
        }
    }
    EXPECT_EQ(mismatches, 0u);
    // The sound must begin on a frame boundary; an odd start in stereo would mean swapped
    // channels.
    EXPECT_EQ(first % channels, 0u);
}
