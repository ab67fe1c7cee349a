/*
 * Drives the replay chooser one frame at a time against a made-up set of replay numbers. Folder
 * answers the chooser's two file questions from that set, and Frame packs a direction and two
 * buttons into one Update call along with the next free number. While the player browses,
 * Selection() is the negative of the number shown; it turns positive once a load is asked for. The
 * tests then report LoadFailed or LoadSucceeded before they run the next frame.
 */
#include "include_Z/Modes/ReplayChooser.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Both callbacks capture this, so a Folder must stay where it was built: the callbacks of a copy
// would still ask the first object's set.
class Folder {
public:
    explicit Folder(std::set<int> present) : mPresent(std::move(present)) {
        files.replayExists = [this](int n) { return mPresent.count(n) > 0; };
        files.readSideFile = [this](int n, std::string* text) {
            if (mPresent.count(n) == 0) {
                return false;
            }
            *text = "Player 1\nFighter F" + std::to_string(n) + "\nPlayer 2\nFighter G\n";
            return true;
        };
    }
    // One past the highest number, with gaps ignored: {2, 9} gives 10.
    int Next() const { return mPresent.empty() ? 1 : *mPresent.rbegin() + 1; }

    ReplayChooser::Files files;

private:
    std::set<int> mPresent;
};

std::set<int> Range(int first, int last) {
    std::set<int> numbers;
    for (int n = first; n <= last; ++n) {
        numbers.insert(n);
    }
    return numbers;
}

ReplayChooser::Action Frame(ReplayChooser* chooser, const Folder& folder, int dir,
                            bool accept = false, bool cancel = false) {
    ReplayChooser::Frame frame;
    frame.dir = dir;
    frame.acceptDown = accept;
    frame.cancelDown = cancel;
    return chooser->Update(frame, folder.Next(), folder.files);
}

}  // namespace

TEST(ReplayChooser, HoldingADirectionRepeats) {
    Folder folder(Range(1, 9999 - 1));
    ReplayChooser chooser;
    Frame(&chooser, folder, 8);
    EXPECT_EQ(chooser.Selection(), -1);
    EXPECT_EQ(chooser.OverlayText(), "Load Which Replay? 1\nF1\n vs. \nG");
    std::vector<int> stepsAt;
    int last = 1;
    for (int f = 0; f < 140; ++f) {
        Frame(&chooser, folder, 0);
        const int now = -chooser.Selection();
        if (now != last) {
            stepsAt.push_back(f);
            // Fifteen single steps up to frame 118 bring the number from 1 to 16; the three steps
            // after frame 120 add 4 each and end at 28.
            EXPECT_EQ(now - last, f > 120 ? 4 : 1) << "frame " << f;
            last = now;
        }
    }
    // At once, then after 25 frames every 7.
    const std::vector<int> expected = {0,  27, 34, 41,  48,  55,  62,  69,  76,
                                       83, 90, 97, 104, 111, 118, 125, 132, 139};
    EXPECT_EQ(stepsAt, expected);
}

TEST(ReplayChooser, MovesWrapAndStepOverGaps) {
    struct Case {
        std::set<int> present;
        int dir;
        int expected;
    };
    // Each case starts at the lowest number present. A jump of 25 counts replays, not numbers:
    // with four present, 25 mod 4 is 1, so it lands on 2.
    const Case cases[] = {
        {Range(1, 30), 6, 26},  // up: 25 further
        {Range(1, 30), 4, 30},  // back from 1 wraps to the last
        {{1, 2, 3, 7}, 0, 2},   // forward one
        {{1, 2, 3, 7}, 4, 7},   // back from 1 wraps to the last, over the gap
        {{1, 2, 3, 7}, 6, 2},   // 25 replays further, round and round
        {{2, 9}, 0, 9},         // the first shown is 2, the next one 9
        {Range(1, 30), 3, 1},   // diagonals do not move
    };
    for (const Case& c : cases) {
        Folder folder(c.present);
        ReplayChooser chooser;
        Frame(&chooser, folder, 8);
        Frame(&chooser, folder, 8);
        Frame(&chooser, folder, c.dir);
        EXPECT_EQ(chooser.Selection(), -c.expected) << c.dir;
    }
}

// An accept held while entering does not load; a failed load is reported and not tried again
// until the player confirms again.
TEST(ReplayChooser, LoadsOnAFreshAcceptAndDoesNotRetryAFailure) {
    Folder folder(Range(1, 3));
    ReplayChooser chooser;
    EXPECT_EQ(Frame(&chooser, folder, 8, true), ReplayChooser::Action::kNone);
    EXPECT_EQ(Frame(&chooser, folder, 8, true), ReplayChooser::Action::kNone);
    // Accept has to be seen up once before a press counts, hence this released frame.
    EXPECT_EQ(Frame(&chooser, folder, 8, false), ReplayChooser::Action::kNone);
    EXPECT_EQ(Frame(&chooser, folder, 8, true), ReplayChooser::Action::kLoad);
    EXPECT_EQ(chooser.Selection(), 1);
    EXPECT_EQ(chooser.OverlayText(), "Loading Replay 1...");
    chooser.LoadFailed();
    EXPECT_EQ(chooser.OverlayText(), "Error Loading Replay 1!");
    for (int f = 0; f < 5; ++f) {
        EXPECT_EQ(Frame(&chooser, folder, 8, f == 0), ReplayChooser::Action::kNone) << f;
    }
    // This press only dismisses the error and goes back to browsing; it takes a release and
    // another press to load.
    EXPECT_EQ(Frame(&chooser, folder, 8, true), ReplayChooser::Action::kNone);
    EXPECT_EQ(chooser.Selection(), -1);
    Frame(&chooser, folder, 8, false);
    EXPECT_EQ(Frame(&chooser, folder, 8, true), ReplayChooser::Action::kLoad);
    chooser.LoadSucceeded();
    EXPECT_EQ(Frame(&chooser, folder, 8, false, true), ReplayChooser::Action::kNone)
        << "a new entry ignores the first frame's buttons";
    EXPECT_EQ(chooser.Selection(), -1);
    // Cancel held since the entry frame leaves on the second frame, whereas accept held in the
    // same way does nothing.
    EXPECT_EQ(Frame(&chooser, folder, 8, false, true), ReplayChooser::Action::kLeave);
}
