/*
 * Checks that savestates capture a whole fight, sum alike for like content and bring the fight
 * back exactly. SavedFight builds each state in a fixed order: objects, globals, scene block,
 * sound, then the seal. Loading checks the guard first and then reads the parts back in that
 * order. Later tests cover handing a state over as a raw buffer, refusing bad reads and refilling
 * a state in place.
 */
#include "include_Z/Modes/SaveState.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "include_Z/Character/FightGlobals.h"
#include "include_Z/Modes/SoundSaveStatePart.h"
#include "include_Z/Sound/SoundChooser.h"
#include "tests/include_Z/Modes/SavedFight.h"

// Two copies of one state live at different addresses; their checksums must still agree, and a
// change of any part must show.
TEST(SaveState, ChecksumCoversContentNotAddresses) {
    SavedFight fight;
    fight.Run(3);
    const std::unique_ptr<SaveState> a = fight.Take();
    const std::unique_ptr<SaveState> b = fight.Take();
    EXPECT_EQ(a->Checksum(), b->Checksum());
    // Only the two plain blocks and 4 more bytes are counted; the objects and the sound are held
    // as parts and do not show in the length.
    EXPECT_EQ(a->Length(), sizeof(FightGlobals) + sizeof(SceneBlock) + 4);

    fight.fixture.list[1].mPos.x += 1;
    EXPECT_NE(fight.Take()->Checksum(), a->Checksum()) << "objects";
    // Each change is undone before the next, so every mismatch comes from one part alone. The last
    // check proves that nothing was left changed.
    fight.fixture.list[1].mPos.x -= 1;
    fight.globals.slots[3] = 1.0f;
    EXPECT_NE(fight.Take()->Checksum(), a->Checksum()) << "globals";
    fight.globals.slots[3] = 0.0f;
    SoundChooser::SetCurrentRandomSeed(SoundChooser::GetCurrentRandomSeed() + 1);
    EXPECT_NE(fight.Take()->Checksum(), a->Checksum()) << "sound";
    SoundChooser::SetCurrentRandomSeed(SoundChooser::GetCurrentRandomSeed() - 1);
    EXPECT_EQ(fight.Take()->Checksum(), a->Checksum());
}

TEST(SaveState, LoadingTwiceAndRerunningRepeatTheFight) {
    SavedFight fight;
    fight.Run(2);
    std::unique_ptr<SaveState> saved = fight.Take();
    const uint32_t savedSum = saved->Checksum();

    std::vector<uint32_t> firstRun;
    for (int f = 0; f < 6; ++f) {
        // Run counts its frames from 0, so each Run(1) is an attacking frame. The reruns must step
        // one by one as well: a single Run(6) would give other inputs and other sums.
        fight.Run(1);
        firstRun.push_back(fight.Take()->Checksum());
    }
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(fight.Load(*saved));
        EXPECT_EQ(fight.Take()->Checksum(), savedSum) << "pass " << pass;
        for (int f = 0; f < 6; ++f) {
            fight.Run(1);
            EXPECT_EQ(fight.Take()->Checksum(), firstRun[f]) << "pass " << pass << " frame " << f;
        }
    }
    // The savestate itself is untouched by the loads.
    EXPECT_EQ(saved->Checksum(), savedSum);
    // The buffer now owns the state and saved is empty. FromBuffer only looks at it, so it can be
    // loaded from and still has to be freed; freeing null is allowed.
    unsigned char* buffer = SaveState::ToBuffer(std::move(saved));
    ASSERT_TRUE(fight.Load(*SaveState::FromBuffer(buffer)));
    EXPECT_EQ(fight.Take()->Checksum(), savedSum);
    SaveState::FreeBuffer(buffer);
    SaveState::FreeBuffer(nullptr);
}

TEST(SaveState, GuardMismatchRefusesTheLoad) {
    SavedFight fight;
    SaveState unsealed;
    unsealed.PutPlain(fight.block);
    // Changed after the block was put, so a load that got through would show as 0 instead of 77.
    fight.block.matchFrame = 77;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(fight.Load(unsealed));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("DID NOT MATCH"), std::string::npos);
    EXPECT_EQ(fight.block.matchFrame, 77);
}

TEST(SaveState, ReaderRefusesWhatWasNotPut) {
    SaveState state;
    const int16_t small = 5;
    state.PutPlain(small);
    state.Seal();
    SaveState::Reader reader(state);
    int32_t tooBig = 9;
    // Asking for four bytes where two were put fails, leaves the target alone and does not move
    // the reader, so the int16_t can still be read below.
    EXPECT_FALSE(reader.GetPlain(&tooBig));
    EXPECT_EQ(tooBig, 9);
    EXPECT_EQ(reader.NextPart<SoundSaveStatePart>(), nullptr);
    int16_t back = 0;
    EXPECT_TRUE(reader.GetPlain(&back));
    EXPECT_EQ(back, 5);
    EXPECT_TRUE(reader.AtEnd());
}

// A savestate reopened and refilled in place is the same as a fresh one of the same state.
TEST(SaveState, ReopenedAndRefilledMatchesAFreshOne) {
    SavedFight fight;
    fight.Run(2);
    std::unique_ptr<SaveState> reused = fight.Take();
    // Kept to show that reopening leaves the part at its address, ready to be filled again.
    const uint8_t* const partBefore =
        reinterpret_cast<const uint8_t*>(reused->PartAt<HeldObjects>(0));
    fight.Run(3);
    reused->Reopen();
    EXPECT_FALSE(reused->IsSealed());
    HeldObjects* objects = reused->PartAt<HeldObjects>(0);
    ASSERT_NE(objects, nullptr);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(objects), partBefore);
    // PartAt gives null both for a part of another type and for an index past the end.
    EXPECT_EQ(reused->PartAt<SoundSaveStatePart>(0), nullptr);
    EXPECT_EQ(reused->PartAt<HeldObjects>(9), nullptr);
    fight.fixture.list.SaveTo(objects->value);
    // The plain values must go in again in the order Take uses, globals before block, or the sums
    // would differ.
    reused->PutPlain(fight.globals);
    reused->PutPlain(fight.block);
    SoundSaveStatePart* sound = reused->PartAt<SoundSaveStatePart>(1);
    ASSERT_NE(sound, nullptr);
    // Cleared so that no entry from the earlier fill can remain.
    sound->info.lastChosen.clear();
    SoundEffect::SaveInfoTo(&sound->info);
    reused->Seal();
    EXPECT_EQ(reused->Checksum(), fight.Take()->Checksum());

    unsigned char* buffer = SaveState::ToBuffer(std::move(reused));
    // The buffer is the state's own address. TakeBuffer gives ownership back to a unique_ptr, so
    // FreeBuffer must not be called as well.
    std::unique_ptr<SaveState> back = SaveState::TakeBuffer(buffer);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(back.get()), buffer);
    EXPECT_EQ(SaveState::TakeBuffer(nullptr), nullptr);
}

// The sound frame counter runs on between fights, so equal fights started at different counts
// must sum alike: a request counts by its age, and one that never started counts as such.
TEST(SaveState, SoundRequestsCountByTheirAge) {
    const auto sumOf = [](int32_t frameNumber, int32_t startFrame) {
        SoundSaveStatePart part;
        part.info.soundFrameNumber = frameNumber;
        // The second channel keeps its default start. If it were counted by age too, the sums at
        // frames 100 and 5000 would differ.
        part.info.channelStates.resize(2);
        part.info.channelStates[0].startFrame = startFrame;
        Fletcher32 sum;
        part.AddContent(&sum);
        return sum.Result();
    };
    // Both requests are 10 frames old; starting at 4991 makes the age 9 and changes the sum.
    EXPECT_EQ(sumOf(100, 90), sumOf(5000, 4990));
    EXPECT_NE(sumOf(100, 90), sumOf(5000, 4991));
    EXPECT_NE(sumOf(100, 90), sumOf(100, 91));
}
