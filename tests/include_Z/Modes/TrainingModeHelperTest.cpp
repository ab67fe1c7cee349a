/*
 * Feeds made-up inputs to TrainingModeHelper and checks the scrolling input list, its drawing, the
 * button colours and the stick trail. For the list, each frame goes into the ring buffer first and
 * InputScrollList is called right after, because it compares the newest input with what it saw
 * before. Its second argument skips the drawing but not the update, so most tests need no draw
 * queue.
 */
#include "include_Z/Modes/TrainingModeHelper.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Character/ZInputRingBuffer.h"
#include "render/DebugDraw.h"

namespace {

// One frame of a scripted input: a direction and the state of a single button.
struct Frame {
    int dir;
    int jab;  // -1 leaves Jab up, else its state
};

ZInput Input(const Frame& f) {
    ZInput in(f.dir, false);
    if (f.jab >= 0) {
        in.SetButton(ZInput::kJab, f.jab);
    }
    return in;
}

// One list entry as the test reads it: its direction and whether Jab is down.
std::string Describe(const ZInput& in) {
    // Held and pressed both count as down, so the text does not show which one an entry stored.
    // Directions print as numbers: forward is 0, down-forward 1, up 6 and neutral 8.
    const int jab = in.GetButton(ZInput::kJab);
    return std::to_string(in.GetDir()) +
           (jab == ZInput::kHeld || jab == ZInput::kPressed ? "+J" : "");
}

// The entries that are not blank, newest first.
std::vector<std::string> Entries(const TrainingModeHelper& helper) {
    // The history has a fixed length and is padded with neutral inputs. These are filtered out
    // here, so a test can compare just the entries that were added.
    std::vector<std::string> out;
    const TrainingModeHelper::History& history = helper.GetHistory();
    for (size_t i = 0; i < history.size(); ++i) {
        const ZInput& in = history[i];
        if (in.GetDir() != ZInput::kDirNeutral || in.IsAnyButtonDown()) {
            out.push_back(Describe(in));
        }
    }
    return out;
}

}  // namespace

TEST(TrainingModeHelper, ListAddsOnlyChanges) {
    constexpr int DF = ZInput::kDirDownForward;
    constexpr int N = ZInput::kDirNeutral;
    constexpr int F = ZInput::kDirForward;
    constexpr int P = ZInput::kPressed;
    constexpr int H = ZInput::kHeld;
    struct Case {
        const char* what;
        std::vector<Frame> frames;
        std::vector<std::string> entries;  // newest first
    };
    // A new button gets its own entry with a neutral direction, hence "8+J". If the direction is
    // new in the same frame, two entries are added, with the arrow pushed first so that the
    // buttons end up on top.
    const Case cases[] = {
        {"a held direction is one arrow; neutral adds nothing; the same direction again is new",
         {{F, -1}, {F, -1}, {F, -1}, {N, -1}, {N, -1}, {F, -1}},
         {"0", "0"}},
        {"Jab pressed while down-forward is held: one entry with Jab; holding it adds nothing",
         {{DF, -1}, {DF, P}, {DF, H}, {DF, H}},
         {"8+J", "1"}},
        {"down-forward and Jab in one frame: the arrow behind, the buttons newest",
         {{DF, P}},
         {"8+J", "1+J"}},
        {"Jab released and pressed again is a second dot",
         {{N, P}, {N, ZInput::kReleased}, {N, P}},
         {"8+J", "8+J"}},
    };
    for (const Case& c : cases) {
        // List and buffer start afresh for each case, since an input left from the case before
        // would decide whether the first frame counts as a change.
        TrainingModeHelper helper;
        ZInputRingBuffer inputs(30, ZInput(ZInput::kDirNeutral, false));
        for (const Frame& f : c.frames) {
            inputs.Enqueue(Input(f));
            helper.InputScrollList(inputs, true);
        }
        EXPECT_EQ(Entries(helper), c.entries) << c.what;
        // Two entries or none, the list still holds twelve slots.
        EXPECT_EQ(helper.GetHistory().size(), 12u) << c.what;
        EXPECT_TRUE(helper.IsListUsed());
    }
}

TEST(TrainingModeHelper, ListKeepsTwelveAndClears) {
    TrainingModeHelper helper;
    ZInputRingBuffer inputs(30, ZInput(ZInput::kDirNeutral, false));
    // Forward and back alternate, so all 20 frames are changes and the oldest eight fall off the
    // end. The last frame, i = 19, is odd and therefore back.
    for (int i = 0; i < 20; ++i) {
        inputs.Enqueue(ZInput(i % 2 == 0 ? ZInput::kDirForward : ZInput::kDirBack, false));
        helper.InputScrollList(inputs, true);
    }
    EXPECT_EQ(Entries(helper).size(), 12u);
    EXPECT_EQ(helper.GetHistory()[0].GetDir(), ZInput::kDirBack) << "newest first";
    helper.ClearInputs();
    EXPECT_TRUE(Entries(helper).empty());
    EXPECT_FALSE(helper.IsListUsed());
    // The remembered input is reset too; otherwise the same direction after a clear would not
    // count as new.
    EXPECT_EQ(helper.GetLastInput().GetDir(), ZInput::kDirNeutral);
}

TEST(TrainingModeHelper, SkippedFrameUpdatesButDrawsNothing) {
    // The vertex checks below need the draw queue to exist, and it is taken down again at the end
    // of the test.
    DebugDraw::StaticInit();
    TrainingModeHelper helper;
    ZInputRingBuffer inputs(30, ZInput(ZInput::kDirNeutral, false));
    inputs.Enqueue(ZInput(ZInput::kDirUp, false));
    helper.InputScrollList(inputs, true);
    helper.InputDisplay(inputs, true);
    EXPECT_EQ(DebugDraw::QueuedScreenVertices(), 0);
    EXPECT_EQ(Entries(helper), std::vector<std::string>{"6"});
    // The same input is passed again without a new frame, this time with drawing on. The queue
    // adds up, so the stick display must raise the count beyond what the list queued.
    helper.InputScrollList(inputs, false);
    const int list = DebugDraw::QueuedScreenVertices();
    EXPECT_GT(list, 0);
    helper.InputDisplay(inputs, false);
    EXPECT_GT(DebugDraw::QueuedScreenVertices(), list);
    DebugDraw::StaticDeInit();
}

TEST(TrainingModeHelper, ButtonColours) {
    struct Case {
        int button;
        bool lit;
        int r, g, b;
    };
    // An unlit colour is a darker one, not a more transparent one: alpha stays 255. Button 7 unlit
    // is exactly button 1 lit with each channel halved, 41 becoming 20.
    const Case cases[] = {
        {7, false, 105, 57, 20},
        {1, true, 210, 114, 41},
        {0, true, 226, 194, 42},
        {5, false, 76, 53, 82},
    };
    for (const Case& c : cases) {
        const Color32BGRA colour = TrainingModeHelper::GetButtonColor(c.button, c.lit);
        EXPECT_EQ(colour.r, c.r) << c.button;
        EXPECT_EQ(colour.g, c.g) << c.button;
        EXPECT_EQ(colour.b, c.b) << c.button;
        EXPECT_EQ(colour.a, 255) << c.button;
    }
}

TEST(TrainingModeHelper, StickTrail) {
    // Builds inputs from bare direction numbers, newest first, which is the order TrailPoints
    // expects.
    const auto inputs = [](std::vector<int> newestFirst) {
        std::vector<ZInput> out;
        for (int dir : newestFirst) {
            out.emplace_back(dir, false);
        }
        return out;
    };
    // All neutral: one point, the centre.
    std::vector<TrainingModeHelper::Point> trail =
        TrainingModeHelper::TrailPoints(inputs(std::vector<int>(25, 8)), 64, 420, 1.0f);
    ASSERT_EQ(trail.size(), 1u);
    EXPECT_FLOAT_EQ(trail[0].x, 64.0f);
    EXPECT_FLOAT_EQ(trail[0].y, 420.0f);

    // Newest first: forward (held two frames) after down after neutral; y is measured down.
    trail = TrainingModeHelper::TrailPoints(inputs({0, 0, 2, 8}), 100, 100, 2.0f);
    ASSERT_EQ(trail.size(), 3u);
    EXPECT_FLOAT_EQ(trail[0].x, 160.0f);
    EXPECT_FLOAT_EQ(trail[0].y, 100.0f);
    EXPECT_FLOAT_EQ(trail[1].x, 100.0f);
    EXPECT_FLOAT_EQ(trail[1].y, 160.0f);
    EXPECT_FLOAT_EQ(trail[2].y, 100.0f);

    // Only the newest eight changes stay.
    std::vector<int> wiggle;
    for (int i = 0; i < 25; ++i) {
        wiggle.push_back(i % 2 == 0 ? 0 : 4);
    }
    // All 25 inputs differ from their neighbours. The trail is cut at the old end, so its first
    // point is still the newest input, forward at x = 30.
    trail = TrainingModeHelper::TrailPoints(inputs(wiggle), 0, 0, 1.0f);
    ASSERT_EQ(trail.size(), 8u);
    EXPECT_FLOAT_EQ(trail[0].x, 30.0f);
}
