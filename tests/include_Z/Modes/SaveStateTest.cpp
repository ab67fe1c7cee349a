#include "include_Z/Modes/SaveState.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "include_Z/Character/FightGlobals.h"
#include "include_Z/Modes/SaveStateHeld.h"
#include "include_Z/Modes/SoundSaveStatePart.h"
#include "include_Z/Sound/SoundChooser.h"
#include "tests/include_Z/Fighter/FightFixture.h"

namespace {

// Stands for the scene's own fight-state block.
struct SceneBlock {
    int32_t matchFrame = 0;
    int32_t roundTimer = 12375;
};
static_assert(sizeof(SceneBlock) == 8, "no padding");

using HeldObjects = SaveStateHeld<ZSpriteListManager>;

void ObjectContent(const ZSpriteListManager& list, Fletcher32* sum) {
    const uint32_t head[2] = {list.size(), list.mNextGUID};
    sum->Add(head, sizeof head);
    for (unsigned i = 0; i < list.size(); ++i) {
        const ZSprite& s = list[i];
        const int32_t values[3] = {static_cast<int32_t>(s.mGUID), s.mPos.x, s.mPos.y};
        const float slot2 = s.Slot(2);
        sum->Add(values, sizeof values);
        sum->Add(&slot2, sizeof slot2);
    }
}

// A small fight that takes and restores savestates the way the scene does: object storage,
// globals, its block and the sound channels' state.
class SavedFight {
public:
    SavedFight() {
        fixture.Spawn();
        fixture.Spawn(true, {300, 0});
        globals.random.SetSeed(1234);
        FightGlobals::Install(&globals);
    }
    ~SavedFight() { FightGlobals::Install(nullptr); }

    std::unique_ptr<SaveState> Take() const {
        auto state = std::make_unique<SaveState>();
        HeldObjects& objects =
            state->AddPart(std::make_unique<HeldObjects>(&ObjectContent, fixture.list.capacity()));
        fixture.list.SaveTo(objects.value);
        state->PutPlain(globals);
        state->PutPlain(block);
        SoundSaveStatePart::TakeInto(state.get());
        state->Seal();
        return state;
    }

    bool Load(const SaveState& state) {
        if (!state.CheckGuardForLoad()) {
            return false;
        }
        SaveState::Reader reader(state);
        const HeldObjects* objects = reader.NextPart<HeldObjects>();
        if (objects == nullptr || !reader.GetPlain(&globals) || !reader.GetPlain(&block)) {
            return false;
        }
        fixture.list.LoadFrom(objects->value);
        return SoundSaveStatePart::LoadFrom(&reader) && reader.AtEnd();
    }

    // One frame: every object steps on a walking or punching input, the generator draws.
    void Run(int frames) {
        for (int f = 0; f < frames; ++f) {
            ++block.matchFrame;
            --block.roundTimer;
            globals.slots[0] += static_cast<float>(globals.random.IRange(0, 9));
            SoundChooser::SetCurrentRandomSeed(SoundChooser::GetCurrentRandomSeed() + 3);
            for (unsigned i = 0; i < fixture.list.size(); ++i) {
                FightFixture::Frame(&fixture.list[i],
                                    FightFixture::Input(ZInput::kDirForward, f % 5 == 0));
            }
        }
    }

    FightFixture fixture;
    FightGlobals globals;
    SceneBlock block;
};

}  // namespace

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
    const SceneBlock before = fight.block;
    fight.block.matchFrame = 77;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(fight.Load(unsealed));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("DID NOT MATCH"), std::string::npos);
    EXPECT_EQ(fight.block.matchFrame, 77);
    EXPECT_NE(before.matchFrame, 77);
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
