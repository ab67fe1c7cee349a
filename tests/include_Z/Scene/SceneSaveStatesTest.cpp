/*
 * Pins down how a scene's fight is saved, compared and restored through the buffers that
 * createSaveState hands out. SavedSceneFight runs a fight and wraps saving and loading; a test
 * typically saves, disturbs some state, loads, and then compares fields or checksums. The checksum
 * stands for the content of the fight, so equal content has to give equal sums wherever the buffer
 * lies. Some of the saved state lives outside the Scene object, such as the sound seed and the
 * HUD's life bar fragments. Buffers stay the scene's property: it refuses foreign or freed ones
 * and reuses those given back.
 */
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Character/FightGlobals.h"
#include "include_Z/Modes/SaveState.h"
#include "include_Z/Scene/Scene.h"
#include "tests/include_Z/Scene/SavedSceneFight.h"
#include "ui/views/manager/UIHudHooks.h"

TEST(SceneSaveStates, LoadingTwiceAndRerunningRepeatTheFight) {
    SavedSceneFight fight;
    fight.Run(5);
    const std::unique_ptr<SavedSceneFight::Saved> saved = fight.Save();
    const int x0 = fight.scene->GetCharacter(0)->mPos.x;
    const std::vector<int> firstRun = fight.RunAndSum(12);
    // Proves that the twelve frames really moved the fighter; otherwise the position check after
    // loading would pass without anything being restored.
    ASSERT_NE(fight.scene->GetCharacter(0)->mPos.x, x0);

    // The second pass shows that loading neither uses up nor alters the savestate. After five
    // frames the timer has lost one per frame, 12375 - 5 = 12370, and rerunning the same twelve
    // frames has to repeat every sum of the first run.
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(fight.Load(*saved)) << pass;
        EXPECT_EQ(fight.scene->mFight.mFightFrameNumber, 5) << pass;
        EXPECT_EQ(fight.scene->mFight.mRoundTimer, 12375 - 5) << pass;
        EXPECT_EQ(fight.scene->GetCharacter(0)->mPos.x, x0) << pass;
        EXPECT_EQ(fight.Save()->checksum, saved->checksum) << pass;
        EXPECT_EQ(fight.RunAndSum(12), firstRun) << pass;
    }
}

TEST(SceneSaveStates, ChecksumFollowsContentNotAddresses) {
    SavedSceneFight fight;
    fight.Run(3);
    const std::unique_ptr<SavedSceneFight::Saved> a = fight.Save();
    const std::unique_ptr<SavedSceneFight::Saved> b = fight.Save();
    // Both savestates are held at once, so they lie at different addresses; a pointer value
    // leaking into the sum would show up as a difference below.
    ASSERT_NE(a->buffer, b->buffer);
    EXPECT_EQ(a->checksum, b->checksum);

    Scene& s = *fight.scene;
    struct Change {
        const char* what;
        std::function<void(int sign)> apply;
    };
    // Every change must be undone exactly by a second call with the opposite sign. Flags ignore
    // the sign because flipping twice restores them, and 0.25 has an exact binary form, unlike a
    // step such as 0.1.
    const Change changes[] = {
        {"object position", [&s](int d) { s.GetCharacter(3)->mPos.x += d; }},
        {"object slot",
         [&s](int d) { s.GetCharacter(0)->SetSlot(2, s.GetCharacter(0)->Slot(2) + d); }},
        {"global slot", [&s](int d) { s.mFightGlobals.slots[5] += static_cast<float>(d); }},
        {"scene value", [&s](int d) { s.mFight.mRoundsWon[1] += d; }},
        {"scene flag", [&s](int) { s.mFight.mWasDead[4] = !s.mFight.mWasDead[4]; }},
        {"goes-first flag",
         [&s](int) { s.GetCharacter(0)->mGoesFirst = !s.GetCharacter(0)->mGoesFirst; }},
        {"survival life", [&s](int d) { s.mSurvival.carriedHealth[2] += 0.25f * d; }},
        {"survival flag", [&s](int) { s.mSurvival.firstLap = !s.mSurvival.firstLap; }},
        {"sound seed",
         [](int d) {
             // The seed is static rather than part of the scene, yet it counts as saved content.
             // The call with -1 also puts it back for the tests that follow.
             SoundChooser::SetCurrentRandomSeed(SoundChooser::GetCurrentRandomSeed() + d);
         }},
    };
    for (const Change& change : changes) {
        change.apply(1);
        EXPECT_NE(fight.Save()->checksum, a->checksum) << change.what;
        change.apply(-1);
        EXPECT_EQ(fight.Save()->checksum, a->checksum) << change.what;
    }
}

TEST(SceneSaveStates, RefusesBuffersItDoesNotHoldOut) {
    SavedSceneFight fight;
    fight.Run(2);
    std::unique_ptr<SavedSceneFight::Saved> freed = fight.Save();
    fight.scene->freeSaveStateBuffer(freed->buffer);
    // The buffer has already been given back by hand, so the wrapper must not give it back again
    // when it is destroyed.
    freed->scene = nullptr;

    // A properly sealed savestate that the scene did not create: the refusal has to come from who
    // owns the buffer, not from damaged content.
    auto foreign = std::make_unique<SaveState>();
    foreign->PutPlain(int32_t{7});
    foreign->Seal();
    unsigned char* foreignBuffer = const_cast<unsigned char*>(foreign->Bytes());

    const int frame = fight.scene->mFight.mFightFrameNumber;
    EXPECT_FALSE(fight.scene->loadSaveState(nullptr, 0));
    EXPECT_FALSE(fight.scene->loadSaveState(foreignBuffer, 4));
    EXPECT_FALSE(fight.scene->loadSaveState(freed->buffer, freed->length));
    EXPECT_EQ(fight.scene->mFight.mFightFrameNumber, frame);
    // Freeing what the scene did not hand out leaves it to its owner.
    fight.scene->freeSaveStateBuffer(foreignBuffer);
    EXPECT_EQ(foreign->Bytes(), foreignBuffer);

    // A savestate without its guard word, or not of this scene's shape, changes nothing.
    SaveState unsealed;
    // The missing guard word is reported on stdout, so the output is captured to check the message
    // as well as the false result.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(fight.scene->RestoreSaveState(unsealed));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("DID NOT MATCH"), std::string::npos);
    SaveState otherShape;
    otherShape.PutPlain(int32_t{1});
    // With the seal in place the guard word is no longer the reason for refusal; a single integer
    // simply does not fit what this scene reads.
    otherShape.Seal();
    EXPECT_FALSE(fight.scene->RestoreSaveState(otherShape));
    EXPECT_EQ(fight.scene->mFight.mFightFrameNumber, frame);
}

TEST(SceneSaveStates, FreedSavestatesAreFilledAgain) {
    SavedSceneFight fight;
    std::unique_ptr<SavedSceneFight::Saved> first = fight.Save();
    unsigned char* const firstBuffer = first->buffer;
    first.reset();
    fight.Run(4);
    const std::unique_ptr<SavedSceneFight::Saved> second = fight.Save();
    // The same address comes back because the freed savestate is reused. Loading it must then give
    // frame 4, the newer content, and nothing left over from the first save.
    EXPECT_EQ(second->buffer, firstBuffer);
    fight.Run(1);
    ASSERT_TRUE(fight.Load(*second));
    EXPECT_EQ(fight.scene->mFight.mFightFrameNumber, 4);
}

TEST(SceneSaveStates, ClearingReleasesTheSparringSavestate) {
    SavedSceneFight fight;
    unsigned char* buffer = nullptr;
    int length = 0;
    int checksum = 0;
    ASSERT_TRUE(fight.scene->createSaveState(&buffer, &length, &checksum, 0));
    // From here the buffer is also the sparring savestate, and clearSaveStates releases it, so the
    // test does not free it itself. Clearing again with nothing left still succeeds.
    fight.scene->SetSparringSaveState(buffer);
    EXPECT_TRUE(fight.scene->clearSaveStates());
    EXPECT_FALSE(fight.scene->loadSaveState(buffer, length));
    EXPECT_TRUE(fight.scene->clearSaveStates());
}

TEST(SceneSaveStates, FletcherChecksumOfWords) {
    struct Case {
        std::vector<int16_t> words;
        uint32_t sum;
    };
    // The low half is the sum of the words and the high half the sum of the running totals, both
    // modulo 65535. For 1, 2, 3 the totals are 1, 3, 6, giving 6 below and 10 (0x000A) above.
    // Words count as signed, so -1 gives 0xFFFE, and a zero sum appears as 0xFFFF, even for no
    // words. In the last case 360 * 32767 is 180 short of a multiple of 65535, hence 0xFF4B in the
    // low half.
    const Case cases[] = {
        {{1, 2, 3}, 0x000A0006u},
        {{-1}, 0xFFFEFFFEu},
        {{0, 0, 0, 0}, 0xFFFFFFFFu},
        {{}, 0xFFFFFFFFu},
        {std::vector<int16_t>(360, 32767), 0x8114FF4Bu},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Scene::fletcher32_checksum(c.words.data(), c.words.size()), c.sum)
            << c.words.size();
    }
}

TEST(SceneSaveStates, TheSceneOwnsTheFightGlobalsForItsLife) {
    auto scene = std::make_unique<Scene>();
    const FightGlobals* const owned = &scene->mFightGlobals;
    EXPECT_EQ(&FightGlobals::Current(), owned);
    // After this the old pointer may only be compared, never read; Current() must already refer to
    // another object.
    scene.reset();
    EXPECT_NE(&FightGlobals::Current(), owned);
}

TEST(SceneSaveStates, TheGoesFirstFlagAndTheSurvivalRunAreRestored) {
    SavedSceneFight fight;
    fight.Run(2);
    Scene& s = *fight.scene;
    s.GetCharacter(3)->mGoesFirst = true;
    s.mSurvival.SetSurvivalMode();
    s.mSurvival.carriedHealth = {{0.5f, 0.75f, 1.0f}};
    s.mSurvival.wins = 4;
    const std::unique_ptr<SavedSceneFight::Saved> saved = fight.Save();
    s.GetCharacter(3)->mGoesFirst = false;
    s.mSurvival.ClearSurvivalMode();
    ASSERT_TRUE(fight.Load(*saved));
    EXPECT_TRUE(s.GetCharacter(3)->mGoesFirst);
    EXPECT_TRUE(s.mSurvival.active);
    EXPECT_TRUE(s.mSurvival.firstLap);
    EXPECT_EQ(s.mSurvival.wins, 4);
    EXPECT_EQ(s.mSurvival.carriedHealth, (std::array<float, 3>{{0.5f, 0.75f, 1.0f}}));
}

namespace {

// A HUD whose fragment list is a few bytes the test sets.
class ByteHud final : public UIHudHooks {
public:
    ByteHud() = default;
    // Copying is ruled out because the installation below is tied to this object's address.
    ByteHud(const ByteHud&) = delete;
    ByteHud& operator=(const ByteHud&) = delete;
    void SaveLifeBarBits(const HudState&, std::vector<uint8_t>* bytes) override {
        *bytes = fragments;
    }
    void LoadLifeBarBits(const std::vector<uint8_t>& bytes, HudState*) override {
        fragments = bytes;
    }
    std::vector<uint8_t> fragments;
    // Declared after the fragments, so the hooks are installed once the vector exists and removed
    // before it is destroyed.
    const UIHudHooks::Installation mInstalled{this};
};

}  // namespace

TEST(SceneSaveStates, TheHUDsLifeBarFragmentsAreSavedAndRestored) {
    // Declared before the fight so that the hooks outlast the scene that calls them.
    ByteHud hud;
    SavedSceneFight fight;
    fight.Run(3);
    hud.fragments = {1, 2, 3, 4};
    const std::unique_ptr<SavedSceneFight::Saved> saved = fight.Save();
    // Same length with one byte changed, then an empty list: both the values and the length have
    // to reach the checksum.
    hud.fragments = {1, 2, 3, 5};
    EXPECT_NE(fight.Save()->checksum, saved->checksum);
    hud.fragments.clear();
    EXPECT_NE(fight.Save()->checksum, saved->checksum);
    ASSERT_TRUE(fight.Load(*saved));
    EXPECT_EQ(hud.fragments, (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(fight.Save()->checksum, saved->checksum);
}

TEST(SceneSaveStates, ARollbackOntoADisconnectKeepsTheDecidedOutcome) {
    SavedSceneFight fight;
    fight.scene->mFight.mRoundResult = Scene::ROUND_RESULT_DISCONNECT;
    fight.scene->mFight.mForcedRoundResult = Scene::ROUND_RESULT_DISCONNECT;
    const std::unique_ptr<SavedSceneFight::Saved> disconnected = fight.Save();
    // The match gets decided after the savestate was taken. Loading shows the disconnect again,
    // but the scene must remember the knockout it replaced.
    fight.scene->mFight.mRoundResult = Scene::ROUND_RESULT_P1_KO;
    fight.scene->mFight.mForcedRoundResult = 0;
    ASSERT_TRUE(fight.Load(*disconnected));
    EXPECT_EQ(fight.scene->mFight.mRoundResult, Scene::ROUND_RESULT_DISCONNECT);
    // The online end of fight puts the decided outcome back.
    ZInput inputs[2] = {ZInput(8, false), ZInput(8, false)};
    fight.scene->SetSceneState(Scene::SCENE_ONLINE_FIGHT_END, true);
    fight.scene->Update(true, inputs);
    EXPECT_EQ(fight.scene->mFight.mRoundResult, Scene::ROUND_RESULT_P1_KO);
    // A disconnect over a running match stays a disconnect.
    fight.scene->mFight.mRoundResult = 0;
    // This time no outcome was decided before loading, so the knockout remembered from the first
    // load must not come back.
    ASSERT_TRUE(fight.Load(*disconnected));
    fight.scene->SetSceneState(Scene::SCENE_ONLINE_FIGHT_END, true);
    fight.scene->Update(true, inputs);
    EXPECT_EQ(fight.scene->mFight.mRoundResult, Scene::ROUND_RESULT_DISCONNECT);
}
