#pragma once
// A fighter with boxes for the combat tests: a 30-wide body, a jab whose attack box reaches 10 to
// 50 in front on its third and fourth frames, and a hurt state entered on being hit, which runs
// the hit's slot ops and counts the combo hit; a fourth state carries the assist marker. Its one
// child definition is a plain flying object.

#include "include_Z/Modes/TrainingModeRecord.h"
#include "tests/include_Z/Fighter/FightFixture.h"

inline const char* kBoxerSource = R"(NAME Boxer
MOTIONLENGTH 8
SLOT 38 200
SLOT 54 1
SLOT 55 1
SLOT 56 1
SLOT 64 1000
SLOT 83 1
SLOT 157 1
SLOT 158 1
SLOT 159 1
SLOT 160 1
SLOT 161 1
EXTENT 0 100 -15 15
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
  NEXT Stand
  TRANSITION Hurt ANY+GOTHIT>0
  TRANSITION Jab F+JAB
  RECORD stand 1
  OPS XVEL = 0
END
STATE Jab
  NEXT Stand
  RECORD stand 2
  RECORD jab 2
  HIT
    DAMAGE 100
    HITSTUN 12
    PAUSE 5
    TYPE midhit
    GROUND
      LIFEBAR -= DAMAGE
    [END]
    AIR
      LIFEBAR -= DAMAGE
    [END]
  [END]
  RECORD stand 2
END
STATE Hurt
  TAG Hitstun
  NEXT Stand
  TRANSITION Hurt ANY+GOTHIT>0
  RECORD stand 1
  FLAG APPLIESHITOPS
  FLAG COUNTSASCOMBOHIT
  RECORD stand 20
END
STATE Marker
  TAG AssistMarker_On
  NEXT Marker
  RECORD stand 1
END
START Stand
THROWN Hurt
CHILD
  NAME Spark
  SLOT 56 1
  SLOT 159 1
  SLOT 160 1
  SLOT 161 1
  STATE Fly
    NEXT Fly
    RECORD - 1
  END
  START Fly
  THROWN Fly
END
)";

// State numbers of the Boxer.
constexpr int kBoxerStand = 0;
constexpr int kBoxerJab = 1;
constexpr int kBoxerHurt = 2;
constexpr int kBoxerMarker = 3;

// A practice fight: player 3 (the dummy) is whatever the test names, and the practice records
// are the scene's own.
class PracticeScene final : public FighterSceneQueries {
public:
    PracticeScene() { values.fightType = 8; }
    const FightSceneValues& Values() const override { return values; }
    ZSprite* GetPlayerByNum(int slot) const override { return slot == 3 ? dummy : nullptr; }
    ZSprite* GetSuperFlashActiveSprite() const override { return nullptr; }
    void DoCameraShake(int) override {}
    ZSprite* CreateNewHitSpark(int_point_struct, int, bool, float, float, float) override {
        return nullptr;
    }
    TrainingModeRecord* GetTrainingRecord() override { return &record; }

    FightSceneValues values;
    ZSprite* dummy = nullptr;
    TrainingModeRecord record;
};
