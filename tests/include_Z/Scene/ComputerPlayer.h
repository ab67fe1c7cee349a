#pragma once
// The game's computer opponent as a player of either side: its opponent script on a controller,
// random generator and view of the fight of its own, played outside the fight step (as a pad
// would be) and handed to the fight as that side's input. Its scripts read "their" fighter at
// team position 3; for side 1 they see the fight mirrored. Shared by the roster's sync test and
// the difficulty harness. Main thread only.

#include <cstdint>
#include <optional>

#include "include_Z/Character/FightGlobals.h"
#include "include_Z/Character/ZInput.h"
#include "include_Z/Fighter/AIController.h"
#include "include_Z/Fighter/FighterSceneQueries.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Scene/Scene.h"
#include "system/ZRNG.h"

// The fight as side 1's computer player sees it: its own team at positions 3-5.
class MirroredQueries final : public FighterSceneQueries {
public:
    explicit MirroredQueries(Scene* scene) : mScene(scene) {}
    const FightSceneValues& Values() const override { return mScene->Values(); }
    ZSprite* GetPlayerByNum(int slot) const override {
        return slot >= 0 && slot < 6 ? mScene->GetPlayerByNum((slot + 3) % 6) : nullptr;
    }
    ZSprite* GetSuperFlashActiveSprite() const override {
        return mScene->GetSuperFlashActiveSprite();
    }
    // A player's script reads the fight; it makes nothing in it.
    void DoCameraShake(int) override {}
    ZSprite* CreateNewHitSpark(int_point_struct, int, bool, float, float, float) override {
        return nullptr;
    }

private:
    Scene* mScene;
};

// One side's computer player: the game's opponent script on its own controller, random
// generator and view of the fight.
class ComputerPlayer {
public:
    // `seed` starts the player's own random sequence.
    ComputerPlayer(Scene* scene, int side, uint32_t seed)
        : mScene(scene), mSide(side), mMirror(scene) {
        mGlobals.random = ZRNG(seed);
        mAI.Init(scene);
        mAI.ParseLuaFile("AI/ArcadeMode/Random.lua");
    }

    // This frame's input, on played frames only. The script starts over whenever the points
    // change (a round start, a tag, a knock-out).
    ZInput Play() {
        ZSprite* me = mScene->GetPlayerByNum(mSide * 3);
        ZSprite* foe = mScene->GetPlayerByNum(3 - mSide * 3);
        // This player's globals for its script's frame; the fight's come back after.
        const FightGlobals::Installation globals(&mGlobals);
        std::optional<FighterSceneQueries::Installation> mirror;
        if (mSide == 0) {
            mirror.emplace(&mMirror);
        }
        if (me != mMe || foe != mFoe) {
            mMe = me;
            mFoe = foe;
            mGlobals.RestartAIRandom();
            mAI.FightInit(me, foe);
        }
        ZInput unused(ZInput::kDirNeutral, false);
        ZInput input(ZInput::kDirNeutral, false);
        input.MakeAICompatible();
        mAI.Update(unused, input);
        // The script's directions are the fighter's own (forward is towards the foe); a pad's
        // are the screen's, which a fighter facing left sees mirrored.
        if (me != nullptr && !me->FacingRight()) {
            input.MirrorDir();
        }
        mirror.reset();
        return input;
    }

    bool Loaded() const { return mAI.IsLuaLoaded(); }

private:
    Scene* mScene;
    int mSide;
    MirroredQueries mMirror;
    FightGlobals mGlobals;
    AIController mAI;
    const ZSprite* mMe = nullptr;
    const ZSprite* mFoe = nullptr;
};
