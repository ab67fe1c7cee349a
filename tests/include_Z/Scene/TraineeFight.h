#pragma once
// A practice fight of two "Trainee" characters for the practice step's tests. Forward with Jab
// is a 7-frame attack tagged "Attack" (two frames of startup, two with the hit, three of
// recovery); forward with Fierce puts the one who presses it into 9 frames of a "Hitstun" state;
// forward with RH is a 6-frame wake-up tagged "Reversal". The two stand too far apart to touch.

#include <string>

#include "include_Z/Character/ZInput.h"
#include "include_Z/Scene/Scene.h"
#include "tests/include_Z/Scene/DummyFight.h"

inline const char* kTraineeSource = R"(NAME Trainee
DISPLAYNAME Trainee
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
FRAME stand
  ORIGIN 0 0
  BOX 1 0 100 -15 15
  BOX 2 0 100 -15 15
END
FRAME jab
  ORIGIN 0 0
  BOX 0 40 60 10 50
  BOX 1 0 100 -15 15
  BOX 2 0 100 -15 15
END
STATE Stand
  TAG Idle
  NEXT Stand
  TRANSITION Jab F+JAB
  TRANSITION Reel F+FIERCE
  TRANSITION Wake F+RH
  RECORD stand 1
END
STATE Jab
  TAG Attack
  NEXT Stand
  RECORD stand 2
  RECORD jab 2
  HIT
    DAMAGE 100
    HITSTUN 12
    PAUSE 5
    TYPE lowhit
    GROUND
      LIFEBAR -= DAMAGE
    [END]
    AIR
      LIFEBAR -= DAMAGE
    [END]
  [END]
  RECORD stand 3
END
STATE Reel
  TAG Hitstun
  NEXT Stand
  RECORD stand 9
END
STATE Wake
  TAG Reversal
  NEXT Stand
  RECORD stand 6
END
START Stand
)";

struct TraineeFight {
    TraineeFight() {
        f.files.WriteCharacter("temp/Trainee.foit", kTraineeSource);
        f.scene.mFightType = Scene::FIGHT_TYPE_PRACTICE;
        f.scene.mTrainingModeOptions.trainingActive = true;
        f.Load({0, 3}, "temp/Trainee.foit");
        f.scene.mUsingAI = false;
        f.RunToFight();
    }

    // Applies the game options as the training options menu leaves them.
    void Options(std::initializer_list<std::pair<const char*, const char*>> values) {
        for (const auto& v : values) {
            f.scene.mGameOptions.SetOptionString(v.first, v.second);
        }
        f.scene.ApplyTrainingModeOptions(false);
    }

    static ZInput Select(ZInput input = ZInput(ZInput::kDirNeutral, false)) {
        input.SetButton(ZInput::kSelect, ZInput::kPressed);
        return input;
    }

    TrainingModeRecord& Record() { return f.scene.mTrainingModeOptions.record; }

    DummyFight f;
};
