#include "include_Z/Scene/Scene.h"

#include <memory>

#include <gtest/gtest.h>

#include "include_Z/Character/FightGlobals.h"
#include "include_Z/Character/SlotOpChain.h"

namespace {

// The scene's savestate buffer, freed through the scene as the session does.
struct SaveState {
    explicit SaveState(Scene* owner) : scene(owner) {
        ok = scene->createSaveState(&bytes, &length, &checksum, 0);
    }
    ~SaveState() { scene->freeSaveStateBuffer(bytes); }
    SaveState(const SaveState&) = delete;
    SaveState& operator=(const SaveState&) = delete;

    Scene* scene;
    unsigned char* bytes = nullptr;
    int length = 0;
    int checksum = 0;
    bool ok = false;
};

}  // namespace

TEST(Scene, SavestateRestoresTheFightGlobals) {
    auto scene = std::make_unique<Scene>();
    ASSERT_EQ(&FightGlobals::Current(), &scene->mFightGlobals);
    SlotOpChain::SetCurrentRandomSeed(99);
    scene->mFightGlobals.slots[4] = 3.5f;
    scene->mFightFrameNumber = 120;

    const SaveState saved(scene.get());
    ASSERT_TRUE(saved.ok);
    int draws[5];
    for (int& draw : draws) {
        draw = SlotOpChain::RandomIntegerZeroToN(1 << 14);
    }
    scene->mFightGlobals.slots[4] = -1.0f;
    scene->mFightFrameNumber = 130;

    ASSERT_TRUE(scene->loadSaveState(saved.bytes, saved.length));
    EXPECT_EQ(scene->mFightFrameNumber, 120);
    EXPECT_EQ(scene->mFightGlobals.slots[4], 3.5f);
    for (const int draw : draws) {
        EXPECT_EQ(SlotOpChain::RandomIntegerZeroToN(1 << 14), draw);
    }

    // A different generator state is a different checksum, so a desync in it is seen.
    scene->loadSaveState(saved.bytes, saved.length);
    SlotOpChain::RandomIntegerZeroToN(2);
    const SaveState later(scene.get());
    EXPECT_NE(later.checksum, saved.checksum);

    EXPECT_FALSE(scene->loadSaveState(saved.bytes, saved.length - 1));
    EXPECT_FALSE(scene->loadSaveState(nullptr, saved.length));

    const FightGlobals* const owned = &scene->mFightGlobals;
    scene.reset();
    EXPECT_NE(&FightGlobals::Current(), owned);
}
