#pragma once
// A small fight for the fight-step tests: "Dummy" characters assembled into a test folder (they
// stand; forward with Fierce makes them lose 100 life in one frame, with RH gain 400 meter, with
// Jab lose 50 meter; the life-losing state's tag can be given; they never pose), a scene
// initialised as at boot and a match loaded from its team slots.

#include <string>

#include <gtest/gtest.h>

#include "include_Z/Character/ZInput.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Scene/Scene.h"
#include "tests/include_Z/Scene/SceneFixture.h"

// The source of a Dummy whose life-losing state carries `bleedTag` (none when empty) and whose
// standing frame runs `standOps` (slot-op lines) besides.
inline std::string DummySource(const std::string& bleedTag, const std::string& standOps = "") {
    return std::string(R"(NAME Dummy
DISPLAYNAME Dummy
SELECTFLAGS 19
MOTIONLENGTH 8
SLOT 54 1
SLOT 55 1
SLOT 56 1
SLOT 64 1000
SLOT 65 1000
SLOT 157 1
SLOT 158 1
SLOT 159 1
SLOT 160 1
SLOT 161 1
EXTENT 40 0 -10 10
STATE Stand
  NEXT Stand
  TRANSITION Bleed F+FIERCE
  TRANSITION Charge F+RH
  TRANSITION Drain F+JAB
  RECORD - 1
)") + standOps +
           R"(END
STATE Drain
  NEXT Stand
  RECORD - 1
  OPS SUPERBAR -= 50
END
STATE Bleed
)" + (bleedTag.empty() ? "" : "  TAG " + bleedTag + "\n") +
           R"(  NEXT Stand
  RECORD - 1
  OPS LIFEBAR -= 100
END
STATE Charge
  NEXT Stand
  RECORD - 1
  OPS SUPERBAR += 400
END
START Stand
)";
}

struct DummyFight {
    DummyFight() {
        files.WriteCharacter("temp/Dummy.foit", DummySource("").c_str());
        files.WriteCharacter("temp/Parrier.foit", DummySource("KeepLifebarPerfect").c_str());
        // The scene reads its character list at start-up.
        files.dir.write("temp/char_ruvur.txt", "Dummy\n");
        std::string config;
        scene.Init(config);
        scene.mFightType = Scene::FIGHT_TYPE_LOCAL_VERSUS;
    }

    void Choose(int slot, const char* file) {
        Scene::MatchSlot& s = scene.mMatchSlots[static_cast<size_t>(slot)];
        s.fileName = file;
        s.takesPart = true;
    }

    // Loads the match of the chosen slots and enters the fight, as the loading state does once
    // character select has filled the slots.
    void Start() {
        scene.mSceneState = Scene::SCENE_LOADING_FIGHT;
        scene.LoadMatchFromSlots(true);
        scene.mStateJustEntered = true;
    }

    // Loads a match with `file` in each named slot.
    void Load(std::initializer_list<int> slots, const char* file = "temp/Dummy.foit") {
        for (const int slot : slots) {
            Choose(slot, file);
        }
        Start();
    }

    void Step(const ZInput& side1 = ZInput(ZInput::kDirNeutral, false),
              const ZInput& side2 = ZInput(ZInput::kDirNeutral, false)) {
        ZInput inputs[2] = {side1, side2};
        scene.Update(true, inputs);
    }

    // Runs frames until the round is fought (match state 7) or `limit` frames have passed.
    void RunToFight(int limit = 2000) {
        for (int i = 0; i < limit && scene.mFight.mMatchState != Scene::MATCH_STATE_FIGHT; ++i) {
            Step();
        }
        ASSERT_EQ(scene.mFight.mMatchState, Scene::MATCH_STATE_FIGHT);
    }

    ZSprite& At(int position) {
        ZSprite* s = scene.GetPlayerByNum(position);
        if (s == nullptr) {
            ADD_FAILURE() << "no character at team position " << position;
            static ZSprite none;
            return none;
        }
        return *s;
    }

    // Forward with `button` pressed: what the Dummy's moves ask for.
    static ZInput Pressed(int button) {
        ZInput input(ZInput::kDirForward, false);
        input.SetButton(button, ZInput::kPressed);
        return input;
    }

    SceneFiles files;
    Scene scene;
};
