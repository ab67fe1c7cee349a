/*
 * Checks the wrappers around FAudio's C calls. Engines and voices are held in shared pointers, a
 * missing output yields an empty mastering voice, and a call that FAudio refuses is thrown as
 * mv::x_system with the name of the call attached. Engine releases are counted by swapping the
 * replaceable release function for the length of a test.
 */
#include "morvane/sfx/impl/faudio.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>
#include <boost/exception/get_error_info.hpp>

#include "morvane/exception.h"
#include "tests/morvane/sfx/SfxTestSupport.h"

namespace {

// Counts engine releases while it lives, passing each on to the real release.
class CountingRelease final {
public:
    CountingRelease() : mSaved(mv::faudio_release_function()) {
        // mSaved is initialised before this assignment, so it holds the previous function and not
        // the hook. The hook captures this, so engines must be released while the counter lives.
        mv::faudio_release_function() = [this](FAudio* engine) {
            ++count;
            return mSaved(engine);
        };
    }
    ~CountingRelease() { mv::faudio_release_function() = mSaved; }
    int count = 0;

private:
    boost::function<uint32_t(FAudio*)> mSaved;
};

}  // namespace

TEST(Faudio, EngineHandleReleasesOnce) {
    CountingRelease counter;
    {
        const boost::shared_ptr<FAudio> engine = mv::FAudioCreate(0, FAUDIO_DEFAULT_PROCESSOR);
        const boost::shared_ptr<FAudio> copy = engine;
        EXPECT_EQ(counter.count, 0);
    }
    // The two handles share one count: leaving the block drops copy, then engine, and the second
    // drop releases.
    EXPECT_EQ(counter.count, 1);
}

TEST(Faudio, NoOutputGivesAnEmptyMasteringVoice) {
    sfxtest::ScopedEnv driver("SDL_AUDIODRIVER", "vantorelle_no_such_driver");
    const boost::shared_ptr<FAudio> engine = mv::FAudioCreate(0, FAUDIO_DEFAULT_PROCESSOR);
    EXPECT_FALSE(mv::CreateMasteringVoice(engine, 0, 0, 0, 0, nullptr));
}

TEST(Faudio, RefusedCallRaisesSystemFailureNamingTheCall) {
    sfxtest::DummyAudio audio;
    const boost::shared_ptr<FAudio> engine = mv::FAudioCreate(0, FAUDIO_DEFAULT_PROCESSOR);
    const boost::shared_ptr<FAudioVoice> master =
        mv::CreateMasteringVoice(engine, 0, 0, 0, 0, nullptr);
    ASSERT_TRUE(master);
    // Mono 16-bit PCM: 2 bytes a frame at 22050 Hz make 44100 bytes a second.
    const FAudioWaveFormatEx format = {FAUDIO_FORMAT_PCM, 1, 22050, 44100, 2, 16, 0};
    const boost::shared_ptr<FAudioVoice> source =
        mv::CreateSourceVoice(engine, &format, 0, 2.0f, nullptr, nullptr, nullptr);
    ASSERT_TRUE(source);
    mv::SetVolume(source, 0.5f, 0);
    EXPECT_FLOAT_EQ(mv::GetVolume(source), 0.5f);

    const int16_t samples[16] = {};
    FAudioBuffer buffer;
    // Clearing leaves LoopCount at 0, which is what makes the LoopBegin set below invalid.
    std::memset(&buffer, 0, sizeof buffer);
    buffer.AudioBytes = sizeof samples;
    buffer.pAudioData = reinterpret_cast<const uint8_t*>(samples);
    // A loop region without a loop count is an invalid call.
    buffer.LoopBegin = 5;
    try {
        mv::SubmitSourceBuffer(source, &buffer);
        ADD_FAILURE() << "refused buffer reported as success";
    } catch (const mv::x_system& x) {
        const char* const* api = boost::get_error_info<boost::errinfo_api_function>(x);
        ASSERT_NE(api, nullptr);
        EXPECT_STREQ(*api, "FAudioSourceVoice::SubmitSourceBuffer");
        // Only part of the name is compared, because compilers spell the full function signature
        // differently.
        EXPECT_NE(
            std::string(*boost::get_error_info<boost::throw_function>(x)).find("SubmitSource"),
            std::string::npos);
    }
}
