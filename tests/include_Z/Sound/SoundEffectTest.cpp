/*
 * Exercises the path of a sound request: Play or InternalPlay picks a channel and writes its
 * desired state, and a later UpdateInternals compares that with the current state and starts,
 * keeps or stops the voice. Step runs this for a single frame, while the rollback tests pass an
 * older first frame as the second argument. Voice-overs named by index skip the wait and start at
 * once. The fixture supplies three sounds, one event with one chooser, and a fighter as the
 * source. Channel lists and counters are process-wide, so the tests rely on the base fixture's
 * SetUp to reset them.
 */
#include "include_Z/Sound/SoundEffect.h"

#include <gtest/gtest.h>

#include "morvane/sfx/voice.h"
#include "tests/include_Z/Sound/SoundTestSupport.h"

using soundtest::MakeSelection;

namespace {

// A sentinel queue-end callback shows whether the step touched the voice: every restart or stop
// replaces it.
void Sentinel() {}

bool Untouched(const ChannelInfo& c) {
    return mv::sfx::get_queue_end_callback(*c.voice).contains(&Sentinel);
}

// Has to come after the step that started the sound, since that step puts its own callback on the
// voice.
void Mark(ChannelInfo* c) {
    mv::sfx::set_queue_end_callback(c->voice.get(), &Sentinel);
}

class SoundEffectRequests : public soundtest::SoundLayer {
protected:
    void SetUp() override {
        SoundLayer::SetUp();
        // Indices 0 and 1 are mono and 2 is stereo; the routing and missing-sound tests depend on
        // there being exactly three.
        sounds = {soundtest::MakeSound(1, 60000, 1), soundtest::MakeSound(1, 60000, 2),
                  soundtest::MakeSound(2, 60000, 3)};
        table.mChoosers.resize(1);
        table.mChoosers[0].selections.push_back(MakeSelection({0}));
    }
    SoundEffect::PlayParams Request(int channel) {
        SoundEffect::PlayParams p;
        p.channel = channel;
        p.sounds = &sounds;
        p.sprite = fighter;
        return p;
    }
    void Play(int channel) {
        SoundEffect::PlayParams p = Request(channel);
        table.Play(&p);
    }

    std::vector<OneSound> sounds;
    SoundEffect table;
    // Initialised before SetUp runs; this works because scene is a base-class member and so
    // already exists.
    SoundSpriteRef fighter = scene.Add(0);
};

using SoundEffectChannels = SoundEffectRequests;

}  // namespace

TEST_F(SoundEffectChannels, NextLocalChannelCyclesSevenToTwentyFiveThenSix) {
    std::vector<int> got;
    // The 19 channels from 7 to 25, then 6, 7 and 8, make up the 22 calls, so the wrap and the
    // steps after it are both seen.
    for (int i = 0; i < 22; ++i) {
        got.push_back(SoundEffect::GetNextLocalChannel());
    }
    std::vector<int> expected;
    for (int n = 7; n <= 25; ++n) {
        expected.push_back(n);
    }
    expected.insert(expected.end(), {6, 7, 8});
    EXPECT_EQ(got, expected);
    EXPECT_EQ(SoundEffect::GetPointCharChannel(8), 2);
}

TEST_F(SoundEffectChannels, RequestStartsAtTheNextStepAndAnEqualOneOnlyAdjustsVolume) {
    Play(2);
    ChannelInfo& c = *GetLocalSFXChannel(2);
    EXPECT_FALSE(mv::sfx::is_started(*c.voice));
    Step();
    ASSERT_TRUE(mv::sfx::is_started(*c.voice));
    EXPECT_TRUE(c.desired.Matches(c.current));
    EXPECT_EQ(c.current.playNumber, 1);
    Mark(&c);
    NextFrame();
    Step();
    EXPECT_TRUE(Untouched(c));
}

TEST_F(SoundEffectChannels, RollbackThatRequestsTheSoundAgainDoesNotRestartIt) {
    SoundEffect::_gSoundFrameNumber = 99;
    NextFrame();  // frame 100
    Play(4);
    Step();
    ChannelInfo& c = *GetLocalSFXChannel(4);
    ASSERT_TRUE(mv::sfx::is_started(*c.voice));
    Mark(&c);
    // Roll back to 95 and simulate 96..101 again; frame 100 plays the same sound again.
    SoundEffect::_gSoundFrameNumber = 95;
    for (int f = 96; f <= 101; ++f) {
        NextFrame();
        if (f == 100) {
            Play(4);
        }
    }
    // Frame 101 is the present and 96 the first frame simulated again. The replayed request again
    // carries start frame 100, so it matches the sound that is already running.
    SoundEffect::UpdateInternals(101, 96);
    EXPECT_TRUE(Untouched(c));
    EXPECT_TRUE(mv::sfx::is_started(*c.voice));
}

TEST_F(SoundEffectChannels, RollbackThatDropsTheSoundStopsIt) {
    ChannelInfo& c = *GetLocalSFXChannel(4);
    // A copy, not a reference: it has to keep the state from before Play.
    const SoundEffect::ChannelState before = c.desired;
    SoundEffect::_gSoundFrameNumber = 100;
    Play(4);
    Step();
    ASSERT_TRUE(mv::sfx::is_started(*c.voice));
    // The savestate of frame 95 restores the older request; re-simulation plays nothing.
    c.desired = before;
    // The sound began at frame 100, inside the window 96 to 101, and the restored request no
    // longer asks for it, so it must stop.
    SoundEffect::UpdateInternals(101, 96);
    EXPECT_FALSE(mv::sfx::is_started(*c.voice));
    EXPECT_TRUE(c.desired.Matches(c.current));
}

TEST_F(SoundEffectChannels, SoundStartedBeforeTheRollbackKeepsPlaying) {
    ChannelInfo& c = *GetLocalSFXChannel(5);
    SoundEffect::_gSoundFrameNumber = 90;
    Play(5);
    Step();
    Mark(&c);
    SoundEffect::_gSoundFrameNumber = 101;
    // Frame 90 lies before 96, so the sound belongs to the part of the past that was not simulated
    // again.
    SoundEffect::UpdateInternals(101, 96);
    EXPECT_TRUE(Untouched(c));
    EXPECT_TRUE(mv::sfx::is_started(*c.voice));
}

TEST_F(SoundEffectChannels, NoSelfInterruptKeepsTheChoosersOwnSoundPlaying) {
    for (const bool flag : {true, false}) {
        table.mChoosers[0].noSelfInterrupt = flag;
        ChannelInfo& c = *GetLocalSFXChannel(1);
        Play(1);
        Step();
        ASSERT_TRUE(mv::sfx::is_started(*c.voice));
        const int started = c.current.startFrame;
        Mark(&c);
        NextFrame();
        Play(1);
        Step();
        EXPECT_EQ(Untouched(c), flag);
        // With the flag set, the running sound keeps its old start frame; without it, the second
        // play restarts the voice one frame later.
        EXPECT_EQ(c.current.startFrame == started, flag);
        // Even when the second play is suppressed the request has to be settled, or the next step
        // would see a difference again.
        EXPECT_TRUE(c.desired.Matches(c.current));
        SoundEffect::StopAllLocalSFX();
    }
}

TEST_F(SoundEffectChannels, GlobalSoundCancelsItsSourcesOlderLocalRequest) {
    Play(3);
    Step();
    ASSERT_TRUE(mv::sfx::is_started(*GetLocalSFXChannel(3)->voice));
    NextFrame();
    table.mChoosers[0].selections[0].isGlobal = true;
    Play(3);
    Step();
    EXPECT_TRUE(mv::sfx::is_started(*sound_globals::gGlobalChannels[0].voice));
    // The local channel got a stop request, carried out at the next step.
    EXPECT_EQ(GetLocalSFXChannel(3)->desired.soundKind, SoundEffect::kSoundNothing);
    NextFrame();
    Step();
    EXPECT_FALSE(mv::sfx::is_started(*GetLocalSFXChannel(3)->voice));
}

TEST_F(SoundEffectChannels, SoundEventsReachTheMainThreadAtTheNextStep) {
    sfxtest::EventLog log;
    scene.eventLog = &log;
    SoundEffect::PlayParams p = Request(0);
    table.mChoosers[0].selections[0].extras = std::make_unique<SoundChooser::SelectionExtras>();
    table.mChoosers[0].selections[0].extras->appends[1].hash = 77;
    // 200 frames at 22050 Hz last about 9 ms, so the end of the queue comes quickly.
    sounds[0] = soundtest::MakeSound(1, 200);
    table.Play(&p);
    EXPECT_EQ(p.appendHashes[1], 0u) << "the channel took the hashes over";
    Step();
    // The queue-end callback hands the event over; the handler runs on the main thread only.
    ASSERT_TRUE(sfxtest::WaitUntil([] {
        std::vector<ChannelInfo>& list = sound_globals::gLocalSFXChannels;
        return !mv::sfx::is_started(*list[0].voice);
    }));
    ASSERT_TRUE(sfxtest::WaitUntil([this] {
        // The handler runs inside this call, so scene.events is written and read on the same
        // thread.
        SoundEffect::RunMainThreadCallbacks();
        return !scene.events.empty();
    }));
    ASSERT_EQ(scene.events.size(), 1u);
    EXPECT_EQ(scene.events[0].fighter, scene.Resolve(fighter));
    EXPECT_EQ(scene.events[0].hashes[1], 77u);
    // log ends with this function, but the scene lives on into TearDown, so the pointer must not
    // stay behind.
    scene.eventLog = nullptr;
}

TEST_F(SoundEffectRequests, SubSelectionsPlayAfterThePrimaryWithTheNextPlayNumbers) {
    SoundChooser::Selection& s = table.mChoosers[0].selections[0];
    s.extras = std::make_unique<SoundChooser::SelectionExtras>();
    s.extras->subSelections.push_back(MakeSelection({1}, 1));
    s.extras->subSelections.push_back(MakeSelection({1}, 0));
    // With 4 plays counted already the primary gets 5, the voice-over sub-selection 6 and the
    // effect sub-selection 7, which replaces the primary's request on channel 2.
    SoundEffect::_gSoundPlayNumberInFrame = 4;
    Play(2);
    // Primary and the second sub-selection share local effect channel 2: the last one wins.
    EXPECT_EQ(GetLocalVOChannel(2)->desired.playNumber, 6);
    EXPECT_FALSE(GetLocalVOChannel(2)->desired.isPrimary);
    EXPECT_EQ(GetLocalSFXChannel(2)->desired.playNumber, 7);
    EXPECT_EQ(GetLocalSFXChannel(2)->desired.selection, &s.extras->subSelections[1]);
}

TEST_F(SoundEffectRequests, WhereARequestGoes) {
    struct Case {
        std::vector<uint16_t> indices;
        uint32_t kind;
        bool global;
        int channel;
        bool result;
        const char* where;
    };
    const Case cases[] = {
        {{0}, 0, false, 5, true, "sfx"},    {{0}, 2, false, 5, true, "vo"},
        {{0}, 6, false, 5, true, "vo"},     {{0}, 7, false, 5, true, "sfx"},
        {{2}, 0, false, 5, true, "stereo"}, {{0}, 0, true, 5, true, "global"},
        {{0}, 3, false, 5, false, "none"},  {{0}, 0, false, 26, false, "none"},
    };
    for (const Case& c : cases) {
        // s may sit at the same address in each pass, so old requests must go before pointers are
        // compared; zeroed counters make slot 0 the next global one.
        SoundEffect::StopAllExceptMusic();
        sound_globals::gNextGlobalVoice = 0;
        sound_globals::gNextGlobalStereoVoice = 0;
        SoundChooser::Selection s = MakeSelection(c.indices, c.kind);
        s.isGlobal = c.global;
        SoundEffect::PlayParams p = Request(c.channel);
        // Kind 3 and channel 26 are refused with false and leave no request in the places checked
        // below. A stereo sound takes a global stereo channel even without isGlobal.
        EXPECT_EQ(SoundEffect::InternalPlay(&s, &p, true, nullptr), c.result) << c.where;
        const std::string where = c.where;
        const auto requested = [&s](const ChannelInfo& ch) { return ch.desired.selection == &s; };
        EXPECT_EQ(requested(*GetLocalSFXChannel(5)), where == "sfx") << c.kind;
        EXPECT_EQ(requested(*GetLocalVOChannel(5)), where == "vo") << c.kind;
        EXPECT_EQ(requested(sound_globals::gGlobalStereoChannels[0]), where == "stereo");
        EXPECT_EQ(requested(sound_globals::gGlobalChannels[0]), where == "global");
    }
}

TEST_F(SoundEffectRequests, VolumePercentScalesTheRequest) {
    // The request is 255 scaled by the percentage, cut to an integer and held at 255: 99 gives
    // 252.45 and so 252, while 150 stays at 255.
    for (const auto& c : {std::pair<int, int>{50, 127}, {100, 255}, {99, 252}, {150, 255}}) {
        table.mChoosers[0].selections[0].volumePercent = static_cast<uint8_t>(c.first);
        Play(0);
        EXPECT_EQ(GetLocalSFXChannel(0)->desired.volume, c.second) << c.first;
    }
}

TEST_F(SoundEffectRequests, MissingSoundBecomesAStopRequest) {
    for (const std::vector<uint16_t>& indices : {std::vector<uint16_t>{}, {9}}) {
        table.mChoosers[0].selections[0].soundIndices = indices;
        Play(0);
        const SoundEffect::ChannelState& d = GetLocalSFXChannel(0)->desired;
        EXPECT_EQ(d.soundKind, SoundEffect::kSoundNothing);
        EXPECT_EQ(d.startFrame, Frame());
        EXPECT_EQ(d.selection, nullptr);
    }
}

TEST_F(SoundEffectRequests, VoiceOverIndexMustNameASound) {
    const SoundEffect noChoosers;
    for (const auto& c : {std::pair<int, bool>{3, false}, {-1, false}, {0, true}, {1, true}}) {
        SoundEffect::StopAllExceptMusic();
        SoundEffect::PlayParams p = Request(4);
        p.isVO = true;
        p.voIndex = c.first;
        // There is no Step before the checks: a voice-over named by index starts inside Play. 3
        // and -1 lie outside the three sounds.
        noChoosers.Play(&p);
        EXPECT_EQ(GetLocalVOChannel(4)->current.isVO, c.second) << c.first;
        EXPECT_EQ(mv::sfx::is_started(*GetLocalVOChannel(4)->voice), c.second) << c.first;
    }
}

TEST_F(SoundEffectRequests, MutedRequestsChangeNothing) {
    SoundEffect::Mute(true);
    Play(0);
    EXPECT_EQ(SoundEffect::_gSoundPlayNumberInFrame, 0);
    EXPECT_EQ(GetLocalSFXChannel(0)->desired.selection, nullptr);
    SoundEffect::Mute(false);
}

TEST_F(SoundEffectRequests, ScreenSoundWithUiEventKeepsHashesForNoFighter) {
    SoundChooser::Selection& s = table.mChoosers[0].selections[0];
    s.extras = std::make_unique<SoundChooser::SelectionExtras>();
    s.extras->appends[0].hash = SoundEffect::DodovEventWantedHash();
    SoundEffect::PlayParams p = Request(1);
    p.isScreenSound = true;
    // No fighter can take the events; only the wanted-hash mark makes the channel keep them, and
    // taking them over clears the caller's array.
    p.sprite = SoundSpriteRef();
    table.Play(&p);
    const SoundEffect::ChannelState& d = GetLocalSFXChannel(1)->desired;
    EXPECT_EQ(d.appendHashes[0], SoundEffect::DodovEventWantedHash());
    EXPECT_EQ(p.appendHashes[0], 0u);
    // Without the UI mark and without a fighter the caller keeps them.
    s.extras->appends[0].hash = 5;
    p.appendHashes.fill(0);
    table.Play(&p);
    EXPECT_EQ(GetLocalSFXChannel(1)->desired.appendHashes[0], 0u);
    EXPECT_EQ(p.appendHashes[0], 5u);
}

TEST_F(SoundEffectRequests, DeletedChooserDropsItsPendingRequest) {
    auto chooser = std::make_unique<SoundChooser>();
    chooser->selections.push_back(MakeSelection({0}));
    SoundEffect::PlayParams p = Request(6);
    SoundEffect::InternalPlay(&chooser->selections[0], &p, true, chooser.get());
    ASSERT_EQ(GetLocalSFXChannel(6)->desired.chooser, chooser.get());
    // The selection lives inside the chooser, so both pointers in the request would dangle if
    // destruction left them there.
    chooser.reset();
    EXPECT_EQ(GetLocalSFXChannel(6)->desired.chooser, nullptr);
    EXPECT_EQ(GetLocalSFXChannel(6)->desired.selection, nullptr);
}

TEST_F(SoundEffectChannels, RequestThatCannotBeQueuedIsNotTakenForPlaying) {
    // More sounds than a voice queues, and an index past the list after a good one.
    std::vector<uint16_t> tooMany(mv::sfx::kVoiceQueueCapacity + 1, 0);
    for (const std::vector<uint16_t>& indices : {tooMany, std::vector<uint16_t>{0, 40}}) {
        SoundEffect::StopAllLocalSFX();
        table.mChoosers[0].selections[0].soundIndices = indices;
        NextFrame();
        Play(2);
        Step();
        ChannelInfo& c = *GetLocalSFXChannel(2);
        EXPECT_FALSE(mv::sfx::is_started(*c.voice)) << indices.size();
        // Recording the request as current would make it look as if it were playing, though
        // nothing was started, not even the valid first index.
        EXPECT_EQ(c.current.soundKind, SoundEffect::kSoundNothing) << indices.size();
        // The next step drops the request instead of trying it again.
        NextFrame();
        Step();
        EXPECT_TRUE(c.desired.Matches(c.current));
    }
}
