/*
 * Checks frame playback, the record pool and the record format of Animation and FrameHolder.
 * Playback state lives in a status struct outside the animation, so one const animation can serve
 * many statuses. The pool test counts blocks while it holds on to the records it takes. The last
 * test round-trips a record with a nested modifier and then feeds in a chain of modifiers beyond
 * the depth limit.
 */
#include "include_Z/Character/Animation.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Character/HitInfo.h"
#include "include_Z/Character/ZMotion.h"
#include "tests/include_Z/Character/RecordFile.h"

namespace {

// An animation of records with the given durations; `hits` marks records with a hit.
std::unique_ptr<Animation> Make(const std::vector<int>& durations, const std::vector<bool>& hits) {
    auto animation = std::make_unique<Animation>();
    for (size_t i = 0; i < durations.size(); ++i) {
        FrameHolderPtr holder = FrameHolder::NewFrameHolder();
        holder->mDuration = static_cast<uint16_t>(durations[i]);
        holder->mFlags |= FrameHolder::kHasDuration;
        // The hits list may be shorter than the durations; records past its end get no hit.
        if (i < hits.size() && hits[i]) {
            holder->mExtra = std::make_unique<FrameHolder::ExtraData>();
            holder->mExtra->mHit = std::make_unique<HitInfo>();
        }
        animation->mFrameHolders.push_back(std::move(holder));
    }
    animation->mNumFrames = static_cast<uint16_t>(durations.size());
    return animation;
}

}  // namespace

TEST(Animation, PlaybackAdvancesThroughRecords) {
    const std::unique_ptr<Animation> animation = Make({2, 1, 4}, {false, true, false});
    struct Case {
        int advances;
        int index;
        int framesLeft;
        bool finished;
    };
    const Case cases[] = {
        {0, 0, 2, false}, {1, 0, 1, false}, {2, 1, 1, false},
        {6, 2, 1, false}, {7, 3, 4, true},  {11, 4, 4, true},
    };
    // Durations 2, 1 and 4 make 7 ticks. After 2 advances record 1 starts, after 3 record 2 starts
    // with 4 left, and after 6 it has 1 left. The seventh moves the index to 3, past the end,
    // which counts as finished. The index still climbs from there, with the last record's 4 ticks
    // per step, so 11 advances give index 4.
    for (const Case& c : cases) {
        Animation::Animation_status_struct status;
        animation->RestartFor(status);
        for (int i = 0; i < c.advances; ++i) {
            animation->AdvanceFor(status);
        }
        EXPECT_EQ(status.frameIndex, c.index) << c.advances;
        EXPECT_EQ(status.framesLeft, c.framesLeft) << c.advances;
        EXPECT_EQ(animation->IsFinishedFor(status), c.finished) << c.advances;
    }
    Animation::Animation_status_struct status;
    // An index past the end answers with the last record, a negative one with none.
    status.frameIndex = 10;
    EXPECT_EQ(animation->GetFrameHolderFor(status), animation->mFrameHolders[2].get());
    status.frameIndex = -1;
    EXPECT_EQ(animation->GetFrameHolderFor(status), nullptr);
    EXPECT_EQ(animation->RepeatsFor(status), 0);

    status.frameDuration = 4;
    status.framesLeft = 2;
    // Raising the duration from 4 to 6 adds the same 2 ticks to what is left, so the 2 ticks
    // already played stay played.
    animation->SetMaxRepeatsFor(status, 6);
    EXPECT_EQ(status.framesLeft, 4);

    // The hit of record 1 is reported once.
    animation->SetFrameToNumber(1, status);
    EXPECT_TRUE(animation->NewHitFor(status));
    EXPECT_FALSE(animation->NewHitFor(status));
    // Record 1 lasts 1 tick, but the 6 set above stays in the status.
    EXPECT_EQ(status.frameDuration, 6) << "a jump keeps the recorded duration";

    // Without records, restarting and advancing must still leave a usable status of 1 tick, and
    // the hit flag is cleared.
    const Animation empty;
    empty.RestartFor(status);
    EXPECT_EQ(status.framesLeft, 1);
    EXPECT_FALSE(status.newHit);
    empty.AdvanceFor(status);
    EXPECT_EQ(status.frameDuration, 1);
}

TEST(Animation, PoolGrowsInBlocksOf64) {
    std::vector<FrameHolderPtr> taken;
    const int before = FrameHolder::NumPools();
    // Use up whatever is free, then one more record must add exactly one block.
    while (FrameHolder::NumPools() == before) {
        // Records are kept in taken because a released one goes back to the pool and could be
        // handed out again without a new block.
        taken.push_back(FrameHolder::NewFrameHolder());
    }
    EXPECT_EQ(FrameHolder::NumPools(), before + 1);
    // The record that ended the loop was the first of the new block, so 63 more use up its 64 and
    // the one after them needs another block.
    for (int i = 0; i < 63; ++i) {
        taken.push_back(FrameHolder::NewFrameHolder());
    }
    EXPECT_EQ(FrameHolder::NumPools(), before + 1);
    taken.push_back(FrameHolder::NewFrameHolder());
    EXPECT_EQ(FrameHolder::NumPools(), before + 2);
    // A returned record comes back reset.
    taken.back()->mDuration = 9;
    // Both values differ from those of a fresh record, so leftovers would show.
    taken.back()->mFlags = 0;
    taken.pop_back();
    const FrameHolderPtr again = FrameHolder::NewFrameHolder();
    EXPECT_EQ(again->mDuration, 1);
    EXPECT_EQ(again->mLayer, 4);
    EXPECT_EQ(again->mFlags, FrameHolder::kCollides);
}

TEST(Animation, RecordsRoundTripAndRefuseEndlessModifiers) {
    RecordFile file;
    FrameHolderPtr holder = FrameHolder::NewFrameHolder();
    // Five zero bytes form the smallest record: no flags, so duration and layer take their
    // defaults 1 and 4, and no modifier.
    const std::string zeros = std::string(3, '\0') + std::string(2, '\0');
    ASSERT_TRUE(holder->ReadFromFile(*file.Reader(zeros)));
    EXPECT_EQ(holder->mDuration, 1);
    EXPECT_EQ(holder->mLayer, 4);
    EXPECT_EQ(holder->mFlags, 0) << "a record clears the collides flag a fresh record has";
    EXPECT_EQ(holder->mExtra, nullptr);

    holder->mDuration = 7;
    holder->mFlags = FrameHolder::kHasDuration | FrameHolder::kCameraFlag1 | FrameHolder::kHasLayer;
    holder->mFlags2 = FrameHolder::kEndsObject | FrameHolder::kCountsAsComboHit;
    holder->mLayer = 2;
    holder->mExtra = std::make_unique<FrameHolder::ExtraData>();
    holder->mExtra->mSoundHashes = {1, 2};
    holder->mModifier = std::make_unique<FrameHolder::ModifierData>();
    holder->mModifier->mMotion = std::make_unique<ZMotion>("F+P");
    holder->mModifier->mHolder = FrameHolder::NewFrameHolder();
    holder->mModifier->mHolder->mDuration = 3;
    holder->mModifier->mHolder->mFlags |= FrameHolder::kHasDuration;
    const std::string bytes = file.Write([&](BufferedWriter& w) { holder->WriteToFile(w); });
    FrameHolderPtr back = FrameHolder::NewFrameHolder();
    ASSERT_TRUE(back->ReadFromFile(*file.Reader(bytes)));
    EXPECT_EQ(back->Checksum(), holder->Checksum());
    // Looks into the nested record directly, besides comparing checksums.
    EXPECT_EQ(back->mModifier->mHolder->mDuration, 3);

    // A modifier nested in every record past the depth limit is refused, not followed.
    std::string endless;
    // Each round adds a five-byte record whose last byte announces a modifier, then that
    // modifier's motion; the next round's record is the nested one. The loop writes
    // kMaxModifierDepth + 2 of them.
    for (int i = 0; i <= FrameHolder::kMaxModifierDepth + 1; ++i) {
        endless += std::string(4, '\0') + '\x01';
        endless += file.Write([](BufferedWriter& w) { ZMotion("P").WriteToFile(w); });
    }
    EXPECT_FALSE(back->ReadFromFile(*file.Reader(endless)));
}
