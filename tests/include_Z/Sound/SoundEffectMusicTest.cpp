/*
 * Exercises music made of a start part, a looping part and an optional second layer, through
 * loading, starting, cross-fading and unloading. Files are served from a map, and the larger of
 * the two main parts is decoded from one big static buffer. Much of the state sits in globals that
 * outlive a test, so the fixture unloads and resets it before each one. Results are read from the
 * two music voices and from those globals.
 */
#include "include_Z/Sound/SoundEffect.h"

#include <map>
#include <mutex>
#include <string>

#include <gtest/gtest.h>
#include <boost/weak_ptr.hpp>

#include "morvane/sfx/voice.h"
#include "system/ShellDataHooks.h"
#include "tests/include_Z/Sound/SoundTestSupport.h"
#include "tests/morvane/TestPackage.h"

namespace sg = sound_globals;

namespace {

class MusicFiles final : public ShellDataHooks {
public:
    boost::shared_ptr<mv::input_file> BindFile(const std::string& gamePath) override {
        const auto found = files.find(gamePath);
        return found != files.end() ? MemoryFile(found->second)
                                    : boost::shared_ptr<mv::input_file>();
    }
    std::map<std::string, std::string> files;
};

// A frame is 4 bytes, two channels of 16 bits, so 2000 frames hold 8000 bytes and 30000 hold
// 120000. Different seeds give different contents.
std::string Wav(uint32_t frames, unsigned seed) {
    return wavtest::PcmWav(2, 22050, 16, wavtest::Pattern(size_t(frames) * 4, seed));
}

// Tells where a part lives by checking whether its sample data starts inside the buffer's address
// range.
bool InStaticBuffer(const boost::shared_ptr<mv::sfx::sound>& s) {
    const char* data = mv::sfx::source(*s)->data().get();
    const char* begin = sg::MUSIC_BIG_FILE_MEM.data();
    return data >= begin && data < begin + sg::MUSIC_BIG_FILE_MEM.size();
}

class SoundEffectMusic : public soundtest::SoundLayer {
protected:
    void SetUp() override {
        SoundLayer::SetUp();
        // Comes before the buffer is assigned, as a part left from earlier may still have its data
        // in there.
        SoundEffect::UnloadMusic();
        SoundEffect::StaticInit(false);
        sg::gUserMusic = false;
        sg::gMusicVolume_Settings = 1.0f;
        // Large enough for one 120000-byte part but not for two.
        sg::MUSIC_BIG_FILE_MEM.assign(200000, 0);
        files.files["music/start.wav"] = Wav(2000, 1);
        files.files["music/loop.wav"] = Wav(30000, 2);
        files.files["music/layer.wav"] = Wav(30000, 3);
    }
    void TearDown() override {
        SoundEffect::UnloadMusic();
        SoundLayer::TearDown();
    }
    static float MainVolume() { return mv::sfx::volume(*sg::gMusicChannel); }
    static float LayerVolume() { return mv::sfx::volume(*sg::gTembrelMusicChannel); }

    MusicFiles files;
    // Declared after files so that it is destroyed first, and the hooks never answer from a map
    // that is gone.
    ShellDataHooks::Installation filesInstallation{&files};
};

}  // namespace

TEST_F(SoundEffectMusic, TheLargerPartGoesIntoTheStaticBuffer) {
    ASSERT_TRUE(SoundEffect::LoadMusic("music/start", "music/loop"));
    EXPECT_FALSE(InStaticBuffer(sg::gMusicStartWAV));
    EXPECT_TRUE(InStaticBuffer(sg::gMusicLoopWAV));
    // Asking again for the same pair returns false; swapping the two names below counts as a new
    // request.
    EXPECT_FALSE(SoundEffect::LoadMusic("music/start", "music/loop"));
    ASSERT_TRUE(SoundEffect::LoadMusic("music/loop", "music/start"));
    EXPECT_TRUE(InStaticBuffer(sg::gMusicStartWAV));
    EXPECT_FALSE(InStaticBuffer(sg::gMusicLoopWAV));
    // A part larger than the buffer is not loaded rather than overflowing it.
    sg::MUSIC_BIG_FILE_MEM.assign(1000, 0);
    // Loading still reports success when the loop does not fit the 1000-byte buffer. The smaller
    // start part is kept outside the buffer and so is not affected.
    ASSERT_TRUE(SoundEffect::LoadMusic("music/start", "music/loop"));
    EXPECT_TRUE(sg::gMusicStartWAV);
    EXPECT_FALSE(sg::gMusicLoopWAV);
}

TEST_F(SoundEffectMusic, StartPartIsFollowedByTheLoopingPart) {
    ASSERT_TRUE(SoundEffect::LoadMusic("music/start", "music/loop"));
    SoundEffect::StartMusic(0.85f);
    EXPECT_FLOAT_EQ(sg::MUSIC_VOLUME_MAX, 0.85f);
    // The start part lasts about 0.09 seconds (2000 / 22050). The flag is read under gMusicLock
    // because the change to the loop happens while the music is playing, not in this test's own
    // calls.
    EXPECT_TRUE(sfxtest::WaitUntil([] {
        std::lock_guard<std::mutex> hold(sg::gMusicLock);
        return sg::gIsLooping;
    }));
    boost::shared_ptr<const mv::sfx::sound> front;
    ASSERT_EQ(mv::sfx::currently_queued(*sg::gMusicChannel, &front, 1), 1u);
    EXPECT_EQ(front, sg::gMusicLoopWAV);
    // A volume of zero or below is replaced by 0.5 instead of muting the music.
    for (const auto& c : {std::pair<float, float>{0.0f, 0.5f}, {-1.0f, 0.5f}}) {
        SoundEffect::StartMusic(c.first);
        EXPECT_FLOAT_EQ(sg::MUSIC_VOLUME_MAX, c.second);
    }
}

TEST_F(SoundEffectMusic, UnloadingWaitsUntilNoVoiceHoldsAPart) {
    ASSERT_TRUE(SoundEffect::LoadMusic("music/start", "music/loop"));
    ASSERT_TRUE(SoundEffect::LoadTembrelMusic("music/layer"));
    SoundEffect::StartMusic(0.5f);
    SoundEffect::DoLoopEarly();
    // Half way through the fade both voices are in use, so the unload has to get the parts back
    // from each of them.
    SoundEffect::SetTembrelMusicFadeAmount(0.5f);
    // Weak pointers watch the parts without owning them; a shared pointer here would itself keep
    // them alive. They are checked right after UnloadMusic returns, with no waiting, so the
    // release must be finished by then.
    const boost::weak_ptr<mv::sfx::sound> parts[] = {sg::gMusicStartWAV, sg::gMusicLoopWAV,
                                                     sg::gMusicTembrelLoopWAV};
    SoundEffect::UnloadMusic();
    for (const boost::weak_ptr<mv::sfx::sound>& part : parts) {
        EXPECT_TRUE(part.expired());
    }
    EXPECT_EQ(mv::sfx::num_currently_queued(*sg::gMusicChannel), 0u);
    EXPECT_TRUE(sg::gCurrentMusicStartName.empty());
}

TEST_F(SoundEffectMusic, CrossFadeMovesBetweenMainAndSecondLayer) {
    ASSERT_TRUE(SoundEffect::LoadMusic("music/start", "music/loop"));
    ASSERT_TRUE(SoundEffect::LoadTembrelMusic("music/layer"));
    SoundEffect::StartMusic(1.0f);
    struct Case {
        float fade;
        float main;
        float layer;
        bool mainPlays;
        bool layerPlays;
    };
    // The main volume is 1 - fade and the layer's is 1.1 * fade, so 0.8 gives 0.2 and 0.88. A
    // voice whose volume reaches 0 is stopped. The order matters: 0.8 comes after 1.0 to show that
    // the stopped main voice starts again.
    const Case cases[] = {{0.5f, 0.5f, 0.55f, true, true},
                          {1.0f, 0.0f, 1.1f, false, true},
                          {0.8f, 0.2f, 0.88f, true, true},
                          {0.0f, 1.0f, 0.0f, true, false}};
    for (const Case& c : cases) {
        SoundEffect::SetTembrelMusicFadeAmount(c.fade);
        EXPECT_NEAR(MainVolume(), c.main, 1e-6f) << c.fade;
        EXPECT_NEAR(LayerVolume(), c.layer, 1e-6f) << c.fade;
        EXPECT_EQ(mv::sfx::is_started(*sg::gMusicChannel), c.mainPlays) << c.fade;
        EXPECT_EQ(mv::sfx::is_started(*sg::gTembrelMusicChannel), c.layerPlays) << c.fade;
    }
    // Without a second layer the amount falls back to 0.
    SoundEffect::UnloadMusic();
    SoundEffect::SetTembrelMusicFadeAmount(0.7f);
    EXPECT_EQ(SoundEffect::GetTembrelMusicFadeAmount(), 0.0f);
}

TEST_F(SoundEffectMusic, UserMusicAndMutedStartSilenceTheGame) {
    ASSERT_TRUE(SoundEffect::LoadMusic("music/start", "music/loop"));
    // With true, the StartMusic that follows leaves the main voice stopped. Setting it back to
    // false does not start it; StartMusic has to be called again.
    SoundEffect::StaticInit(true);
    SoundEffect::StartMusic(1.0f);
    EXPECT_FALSE(mv::sfx::is_started(*sg::gMusicChannel));
    SoundEffect::StaticInit(false);
    SoundEffect::StartMusic(1.0f);
    EXPECT_TRUE(mv::sfx::is_started(*sg::gMusicChannel));
    SoundEffect::SetUserBGMusicState(true);
    EXPECT_EQ(MainVolume(), 0.0f);
    EXPECT_EQ(LayerVolume(), 0.0f);
    SoundEffect::SetUserBGMusicState(false);
    // The option is scaled by 0.8 before it reaches the voice: 0.5 * 0.8 = 0.4, with the start
    // volume at 1. It also shows that the main voice is audible again once user music is off.
    OptionsSetMusicVolume(0.5f);
    EXPECT_NEAR(MainVolume(), 0.4f, 1e-6f);
}
