/*
 * Plays animations on one view and follows them update by update, through the time of the
 * instance, the position of the control "Box" and the events raised. Frame arguments count from 1,
 * with 0 meaning the natural end of the range, while reported times count from 0. An instance is
 * addressed by the id that PlayAnimation returns, and that id stops being valid once the instance
 * has ended. The fixture hooks up its recorder before anything is played or activated, so the
 * first events are captured as well.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/ui/runtime/SceneFixture.h"

namespace {

using Dodov::View;
using uitest::Runtime;

// A view "Main" whose group "Box" moves from x 0 at frame 0 to x 100 at frame 10 in "Move"
// (length 30), plus looping and message animations.
const char* const kScene = R"({
  "sounds": [{"id": 50, "name": "tick.wav"}],
  "messages": [{"id": 1, "text": "frame"},
               {"id": 2, "text": "0123456789012345678901234567890123456789012345678901234567890123"}],
  "views": [{"name": "Main", "size": [1280, 720],
    "controls": [{"kind": "group", "name": "Box", "size": [10, 10]}],
    "animations": [
      {"name": "Move", "length": 30, "channels": [{"control": "Box", "keys": [
         {"frame": 0, "position": [0, 0]},
         {"frame": 10, "position": [100, 0]}]}]},
      {"name": "Eased", "length": 30, "channels": [{"control": "Box", "keys": [
         {"frame": 0, "position": [0, 0], "ease": "in", "amount": 100},
         {"frame": 10, "position": [100, 0]}]}]},
      {"name": "Loop", "length": 30, "loop": [10, 20]},
      {"name": "Ticks", "length": 30, "frames": [
         {"name": "zero", "frame": 0, "actions": [{"message": 1}]},
         {"name": "one", "frame": 1, "actions": [{"message": 1}, {"sound": 50, "parameter": 0.25}]},
         {"name": "two", "frame": 2, "actions": [{"message": 2}]}]},
      {"name": "OnActivate", "length": 5, "channels": [{"control": "Box", "keys": [
         {"frame": 0, "position": [7, 8]}]}]}
    ]}]
})";

// Keeps the different events in one list, so the tests can check their order against each other.
// The mask drops the high bits of an id: 0xF0000003 is noted as 3. Senders are kept for messages
// alone, so their indexes do not match those of the log.
struct Notes {
    void Started(void*, uint32_t id) { log.push_back("started " + std::to_string(id & 0xFFFF)); }
    void Ended(void*, uint32_t id) { log.push_back("ended " + std::to_string(id & 0xFFFF)); }
    void First(void*, uint32_t id) { log.push_back("first " + std::to_string(id & 0xFFFF)); }
    void Message(void* sender, const Dodov::MessageArgs& args) {
        log.push_back(std::string("message ") + args.text);
        senders.push_back(sender);
    }
    std::vector<std::string> log;
    std::vector<void*> senders;
};

class ViewAnimation : public ::testing::Test {
protected:
    // The view is not activated here, so tests that need "OnActivate" do it themselves and the
    // others start counting ids from 3.
    void SetUp() override {
        scene = rt.Load(kScene);
        ASSERT_NE(scene, nullptr);
        view = scene->GetView("Main");
        ASSERT_NE(view, nullptr);
        view->mOnAnimationStarted.AddHandler(&notes, &Notes::Started);
        view->mOnAnimationEnded.AddHandler(&notes, &Notes::Ended);
        view->mOnAnimationFirstFrame.AddHandler(&notes, &Notes::First);
        view->mOnMessage.AddHandler(&notes, &Notes::Message);
    }
    // The defaults of 0 for start and end play the whole animation; a range counts frames from 1,
    // so start 3 begins at time 2.
    uint32_t Play(const char* name, uint32_t start = 0, uint32_t end = 0, bool reverse = false) {
        return view->PlayAnimation(name, start, end, reverse, false, nullptr,
                                   VectorMath::Matrix4());
    }
    float BoxX() { return view->GetControl("Box")->GetPosition().x; }

    Runtime rt;
    Dodov::Scene* scene = nullptr;
    View* view = nullptr;
    Notes notes;
};

// An unknown name and an index past the last animation both give 0, which is thus free to mean
// that nothing was played.
TEST_F(ViewAnimation, FirstPlayOnANewViewGetsTheFirstCountedId) {
    EXPECT_EQ(Play("Move"), 0xF0000003u);
    EXPECT_EQ(Play("Move"), 0xF0000004u);
    EXPECT_EQ(Play("NoSuch"), 0u);
    EXPECT_EQ(view->PlayAnimation(99u, 0, 0, false, false, nullptr, false, VectorMath::Matrix4()),
              0u);
}

TEST_F(ViewAnimation, ActivationPlaysOnActivateWithItsReservedIdAndFirstFrameAtOnce) {
    ASSERT_EQ(scene->ActivateView("Main"), 1);
    EXPECT_EQ(view->GetActiveAnimationName(0xF0000000u), std::string("OnActivate"));
    EXPECT_EQ(BoxX(), 7.0f);  // applied before any update
    // "OnActivate" runs under its reserved id but still uses up a number of the counter, so this
    // play gets 4 where a view that was not activated gives 3.
    EXPECT_EQ(Play("Move"), 0xF0000004u);
}

TEST_F(ViewAnimation, ForwardAndReverseRangesEndWhereTheyShould) {
    struct Case {
        const char* what;
        uint32_t start, end;
        bool reverse;
        int updatesToEnd;  // the update (1-based) in which the instance ends
        float lastTime;    // the time before the update that ends it
    };
    // Frames 3 to 7 run through the times 2, 3, 4, 5 and 6 and end in the fifth update. Reverse
    // from 10 to 6 runs 9, 8, 7, 6, 5. A forward range whose end lies before its start still plays
    // its one starting frame, 5, at time 4.
    const Case cases[] = {
        {"whole forward", 0, 0, false, 30, 29.0f},       {"whole reverse", 0, 0, true, 30, 0.0f},
        {"start 5 end 3 forward", 5, 3, false, 1, 4.0f}, {"frames 3 to 7", 3, 7, false, 5, 6.0f},
        {"reverse from 10 to 6", 10, 6, true, 5, 5.0f},
    };
    for (const Case& c : cases) {
        notes.log.clear();
        const uint32_t id = Play("Move", c.start, c.end, c.reverse);
        int update = 0;
        float time = -1.0f;
        // The time is read before the update, because it is no longer available once the instance
        // has ended. The limit of 100 turns an animation that does not end into a failed check
        // instead of a hang.
        while (view->GetActiveAnimation(id) != nullptr && update < 100) {
            time = view->GetAnimationFrameTime(id);
            ++update;
            view->Update(1.0f);
        }
        EXPECT_EQ(update, c.updatesToEnd) << c.what;
        EXPECT_EQ(time, c.lastTime) << c.what;
        EXPECT_EQ(notes.log.back(), "ended " + std::to_string(id & 0xFFFF)) << c.what;
    }
}

TEST_F(ViewAnimation, EndsInTheThirtiethUpdateAtTimeTwentyNine) {
    const uint32_t id = Play("Move");
    for (int i = 0; i < 29; ++i) {
        view->Update(1.0f);
    }
    EXPECT_EQ(view->GetAnimationFrameTime(id), 29.0f);
    // After 29 updates the last frame is showing, but the end has not been raised yet. It takes
    // one more update to leave that frame.
    EXPECT_EQ(notes.log.back(), "first 3");
    view->Update(1.0f);
    EXPECT_EQ(view->GetActiveAnimation(id), nullptr);
    EXPECT_EQ(notes.log, (std::vector<std::string>{"started 3", "first 3", "ended 3"}));
    EXPECT_EQ(BoxX(), 100.0f);
}

TEST_F(ViewAnimation, LoopsUntilKeyedOffThenRunsToTheEnd) {
    const uint32_t id = Play("Loop");
    std::vector<float> times;
    for (int i = 0; i < 23; ++i) {
        view->Update(1.0f);
        times.push_back(view->GetAnimationFrameTime(id));
    }
    // Entry 19 is the time after 20 updates. The loop end, 20, is itself shown before the jump to
    // 10, so a round takes 11 updates.
    EXPECT_EQ(times[19], 20.0f);
    EXPECT_EQ(times[20], 10.0f);  // wrapped
    EXPECT_EQ(times[22], 12.0f);
    // Keying off does not move the time: eight updates lead from 12 to 20 as before, but the next
    // one goes on to 21 instead of back to 10.
    EXPECT_EQ(view->KeyOffAnimation(id), 1);
    for (int i = 0; i < 8; ++i) {
        view->Update(1.0f);
    }
    EXPECT_EQ(view->GetAnimationFrameTime(id), 20.0f);  // past the loop end now
    for (int i = 0; i < 9; ++i) {
        view->Update(1.0f);
    }
    EXPECT_EQ(view->GetAnimationFrameTime(id), 29.0f);
    view->Update(1.0f);
    EXPECT_EQ(view->GetActiveAnimation(id), nullptr);
    // An id that has ended and one that was not handed out get the same code, 14.
    EXPECT_EQ(view->KeyOffAnimation(id), 14);
    EXPECT_EQ(view->KeyOffAnimation(0x0000003u), 14);
}

TEST_F(ViewAnimation, LoopFramesOutsideTheAnimationAreIgnored) {
    struct Case {
        int32_t start, end;
    };
    // The three cases are a start after the end, a negative start, and an end of 30 where the last
    // time is 29. Ignoring the loop means ending after the plain 30 updates.
    const Case cases[] = {{20, 10}, {-5, 10}, {10, 30}};
    for (const Case& c : cases) {
        // The scene's own block: patch the loop of "Loop" in place.
        Dodov::AnimationData* loop =
            const_cast<Dodov::AnimationData*>(view->FindAnimation("Loop", true, nullptr));
        // The patch changes the data shared by later plays of "Loop", so both fields are set again
        // for each case. The fixture loads a new scene for the next test.
        loop->loopStart = c.start;
        loop->loopEnd = c.end;
        const uint32_t id = Play("Loop");
        int updates = 0;
        while (view->GetActiveAnimation(id) != nullptr && updates < 100) {
            view->Update(1.0f);
            ++updates;
        }
        EXPECT_EQ(updates, 30) << c.start << ".." << c.end;
    }
}

// The first instance is one update ahead of the second, so the two end in different updates
// although they share an id. Ending one must not take the other with it or leave it behind. Six
// updates cover the five frames of the later one with one to spare.
TEST_F(ViewAnimation, RepeatedReservedIdsEachPlayToTheirEnd) {
    ASSERT_EQ(scene->ActivateView("Main"), 1);  // plays "OnActivate" as 0xF0000000
    view->Update(1.0f);
    ASSERT_EQ(Play("OnActivate"), 0xF0000000u);  // a second instance with the same id
    notes.log.clear();
    for (int i = 0; i < 6; ++i) {
        view->Update(1.0f);
    }
    EXPECT_EQ(view->GetNumActiveAnimations(), 0u);
    EXPECT_EQ(notes.log, (std::vector<std::string>{"first 0", "ended 0", "ended 0"}));
}

TEST_F(ViewAnimation, StartingPastTheLoopPlaysWithoutLooping) {
    const uint32_t id = Play("Loop", 25);
    std::vector<float> times;
    while (view->GetActiveAnimation(id) != nullptr) {
        times.push_back(view->GetAnimationFrameTime(id));
        view->Update(1.0f);
    }
    // Frame 25 starts at time 24, already beyond the loop end of 20, so the time runs straight on
    // to 29 and does not jump back to 10.
    EXPECT_EQ(times, (std::vector<float>{24, 25, 26, 27, 28, 29}));
}

// The inner time moves 0.5, 1, 1.5, 2, 2.5 and is reported rounded down.
TEST_F(ViewAnimation, WholeFramesAtHalfSpeedRunEachFramesActionsTwice) {
    const uint32_t id = Play("Ticks");
    ASSERT_EQ(view->SetAnimationPlaybackSpeed(id, 0.5f, true), 1);
    std::vector<float> times;
    for (int i = 0; i < 5; ++i) {
        view->Update(1.0f);
        times.push_back(view->GetAnimationFrameTime(id));
    }
    EXPECT_EQ(times, (std::vector<float>{0, 1, 1, 2, 2}));
    std::vector<std::string> messages;
    for (const std::string& line : notes.log) {
        if (line.rfind("message", 0) == 0) {
            // Skips the eight characters of "message " and keeps five of the text, enough to tell
            // the two messages apart.
            messages.push_back(line.substr(8, 5));
        }
    }
    // Each update runs the frame holding the old time: 0, 0, 1, 1, 2.
    EXPECT_EQ(messages, (std::vector<std::string>{"frame", "frame", "frame", "frame", "01234"}));
    // The sound belongs to frame 1, which runs in two updates, so it plays twice, with the
    // action's parameter 0.25 passed along.
    EXPECT_EQ(rt.sound.plays.size(), 2u);
    EXPECT_EQ(rt.sound.plays[0], (std::pair<unsigned, float>(50u, 0.25f)));
    EXPECT_EQ(view->SetAnimationPlaybackSpeed(0xF0000999u, 1.0f, false), 14);
}

TEST_F(ViewAnimation, MessagesComeFromTheViewWithAtMost63Characters) {
    Play("Ticks", 3, 3);  // frame 2 only
    view->Update(1.0f);
    ASSERT_EQ(notes.senders.size(), 1u);
    EXPECT_EQ(notes.senders[0], view);
    // Entries 0 and 1 are the start and the first frame, so the actions of a frame run after its
    // first-frame event. The scene's text has 64 characters, one more than fits, and loses its
    // last digit.
    const std::string text = notes.log[2].substr(8);
    EXPECT_EQ(text.size(), 63u);
    EXPECT_EQ(text, std::string("012345678901234567890123456789012345678901234567890123456789012"));
}

TEST_F(ViewAnimation, BlendsBetweenKeyFramesWithTheFactorCutToThreeDecimals) {
    const uint32_t linear = Play("Move");
    // One is subtracted because the update adds it again before blending, which lands on time
    // 3.333. The factor 0.33333 is cut to 0.333, giving 33.3 and not 33.33.
    view->GetActiveAnimation(linear)->currentFrameTime = 10.0f / 3.0f - 1.0f;
    view->Update(1.0f);
    EXPECT_FLOAT_EQ(BoxX(), 33.3f);
    // Both animations move "Box", so the first has to go before the second is measured.
    view->StopAnimation(linear);

    const uint32_t eased = Play("Eased");
    view->GetActiveAnimation(eased)->currentFrameTime = 10.0f / 3.0f - 1.0f;
    view->Update(1.0f);
    // The cut comes before the easing: 0.333 to the fifth power gives about 0.4095, whereas the
    // uncut factor would give about 0.4115, well outside the tolerance.
    EXPECT_NEAR(BoxX(), 100.0f * std::pow(0.333f, 5.0f), 1e-4f);

    view->GetActiveAnimation(eased)->currentFrameTime = 11.0f;
    view->Update(1.0f);
    EXPECT_EQ(BoxX(), 100.0f);  // past the last key frame: its values
}

// The end is raised inside StopAnimation, without an update. A second stop finds nothing, returns
// 14 and raises no further event, and the time of the lost instance reads as -1.
TEST_F(ViewAnimation, StopRaisesTheEndAtOnceAndOnlyOnce) {
    const uint32_t id = Play("Move");
    notes.log.clear();
    EXPECT_EQ(view->StopAnimation(id), 1);
    EXPECT_EQ(notes.log, (std::vector<std::string>{"ended 3"}));
    EXPECT_EQ(view->StopAnimation(id), 14);
    EXPECT_EQ(view->GetAnimationFrameTime(id), -1.0f);
}

// "Move" has index 0, which must not be taken for a missing animation. The ids come in the order
// of play, and the running "Loop" is left out.
TEST_F(ViewAnimation, ReportsInstancesOfEveryAnimationIncludingTheFirst) {
    const uint32_t a = Play("Move");
    const uint32_t b = Play("Move");
    Play("Loop");
    const Dodov::Array<uint32_t> ids = view->GetActiveAnimations("Move");
    ASSERT_EQ(ids.Count(), 2u);
    EXPECT_EQ(ids[0], a);
    EXPECT_EQ(ids[1], b);
    EXPECT_EQ(view->GetActiveAnimations("NoSuch").Count(), 0u);
}

TEST_F(ViewAnimation, FindsAnimationsAndNamedFrames) {
    EXPECT_EQ(view->GetAnimationIndex("Loop"), 2u);
    EXPECT_EQ(view->GetAnimationIndex("NoSuch"), 0xFFFFFFFFu);
    EXPECT_EQ(view->GetAnimationLength("OnActivate"), 5u);
    // Named frames are numbered from 1, so frame 2 gives 3, the same number PlayAnimation takes to
    // start there, and 0 is left to mean not found.
    EXPECT_EQ(view->GetFrameIndex("Ticks", "two"), 3u);
    EXPECT_EQ(view->GetFrameIndex("Ticks", "none"), 0u);
    const auto messages = scene->GetMessageActionsInAnimation("Ticks", "Main");
    EXPECT_TRUE(messages.empty());  // "Ticks" has no channels
}

}  // namespace
