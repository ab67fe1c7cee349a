#pragma once
// A scene with two walkers fighting in its own object storage, run frame by frame the way the
// fight runs its objects, and savestates taken and freed through the scene as the rollback
// session does. Each frame's inputs follow from the match frame counter, so a fight restored
// from a savestate replays the same frames.

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Character/SlotOpChain.h"
#include "include_Z/Scene/Scene.h"
#include "include_Z/Sound/SoundChooser.h"
#include "tests/include_Z/Fighter/FightFixture.h"

class SavedSceneFight {
public:
    // A savestate handle, given back to the scene when it goes.
    struct Saved {
        Scene* scene = nullptr;
        unsigned char* buffer = nullptr;
        int length = 0;
        int checksum = 0;
        ~Saved() {
            if (scene != nullptr) {
                scene->freeSaveStateBuffer(buffer);
            }
        }
    };

    SavedSceneFight() {
        for (int side = 0; side < 2; ++side) {
            ZSprite* s = scene->mZSpriteList.requestZSprite(fighters.data.get());
            s->initZMotionList();
            s->restart(side == 1, {side == 0 ? 100 : 400, 0});
            scene->mFight.mCharacters[static_cast<size_t>(side * 3)] = s->mIndex;
        }
        scene->mSceneState = Scene::SCENE_FIGHT;
        scene->mFight.mMatchState = 7;
        scene->mFight.mRoundTimer = 12375;
        scene->mFightType = Scene::FIGHT_TYPE_LOCAL_VERSUS;
        SlotOpChain::SetCurrentRandomSeed(4321);
        SoundChooser::SetCurrentRandomSeed(77);
    }

    std::unique_ptr<Saved> Save() {
        auto saved = std::make_unique<Saved>();
        saved->scene = scene.get();
        EXPECT_TRUE(scene->createSaveState(&saved->buffer, &saved->length, &saved->checksum, 0));
        return saved;
    }

    bool Load(const Saved& saved) { return scene->loadSaveState(saved.buffer, saved.length); }

    // Side 1 walks and punches, side 2 walks back and jumps now and then.
    static ZInput InputFor(int side, int frame) {
        if (side == 0) {
            return FightFixture::Input(ZInput::kDirForward, frame % 4 == 0);
        }
        return FightFixture::Input(frame % 9 == 0 ? ZInput::kDirUp : ZInput::kDirForward);
    }

    void Run(int frames) {
        for (int f = 0; f < frames; ++f) {
            const int frame = ++scene->mFight.mFightFrameNumber;
            Step(InputFor(0, frame), InputFor(1, frame));
        }
    }

    // The work of one frame whose counter has been advanced: the fight's random draws, the
    // sound choice and the objects on the two sides' inputs.
    void Step(const ZInput& p1, const ZInput& p2) {
        const int frame = scene->mFight.mFightFrameNumber;
        --scene->mFight.mRoundTimer;
        scene->mFightGlobals.slots[0] += static_cast<float>(SlotOpChain::RandomIntegerZeroToN(9));
        // Wrapping arithmetic, as a generator's step may overflow.
        SoundChooser::SetCurrentRandomSeed(
            static_cast<int32_t>(static_cast<uint32_t>(SoundChooser::GetCurrentRandomSeed()) * 3u +
                                 static_cast<uint32_t>(frame)));
        scene->mFight.mMatchStateFrames += 1.0f;
        for (int side = 0; side < 2; ++side) {
            ZSprite* s = scene->GetCharacter(side * 3);
            ASSERT_NE(s, nullptr);
            FightFixture::Frame(s, side == 0 ? p1 : p2);
        }
    }

    // Checksums of savestates taken after each of `frames` frames.
    std::vector<int> RunAndSum(int frames) {
        std::vector<int> sums;
        for (int f = 0; f < frames; ++f) {
            Run(1);
            sums.push_back(Save()->checksum);
        }
        return sums;
    }

    // The fighters' character data and a storage of its own the scene replaces as the current.
    FightFixture fighters;
    std::unique_ptr<Scene> scene = std::make_unique<Scene>();
};
