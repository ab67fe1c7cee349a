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
    EXPECT_EQ(a->Length(), sizeof(FightGlobals) + sizeof(SceneBlock) + 4);

    fight.fixture.list[1].mPos.x += 1;
    EXPECT_NE(fight.Take()->Checksum(), a->Checksum()) << "objects";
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
    EXPECT_FALSE(reader.GetPlain(&tooBig));
    EXPECT_EQ(tooBig, 9);
    EXPECT_EQ(reader.NextPart<SoundSaveStatePart>(), nullptr);
    int16_t back = 0;
    EXPECT_TRUE(reader.GetPlain(&back));
    EXPECT_EQ(back, 5);
    EXPECT_TRUE(reader.AtEnd());
}
