#pragma once
// A scene with a small fight for the scene's fight tests: a boxer character and a hit-spark
// definition assembled from source text with the character assembler, the spark template, a
// 4000 x 2000 stage with its floor at 0 and both render cameras. Characters are spawned into the
// scene's own fight list and stepped as the fight step steps them.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "include_Z/Character/SpriteData.h"
#include "include_Z/Character/ZInput.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Scene/Scene.h"
#include "include_Z/World/World.h"
#include "render/Camera.h"
#include "tests/common/TempDir.h"
#include "tests/tools/charasm/AssembleSource.h"

// A 30-wide boxer whose low jab (F+JAB) reaches 10 to 50 in front on its third and fourth frames,
// with spark 7 and the sound event "Smack"; hit, it enters Hurt. Snap is a snap-out attack;
// TakeCamera's frame asks for the camera, HoldCamera's holds it.
inline const char* kSceneBoxerSource = R"(NAME Boxer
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
    TYPE lowhit
    SPARK 7
    SOUNDHASH "Smack"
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
STATE Snap
  TAG SnapOut
  NEXT Snap
  RECORD stand 1
END
STATE TakeCamera
  NEXT TakeCamera
  RECORD stand 1
  FLAG CAMERA2
END
STATE HoldCamera
  NEXT HoldCamera
  RECORD stand 1
  FLAG CAMERA1
END
START Stand
THROWN Hurt
)";

// State numbers of the boxer.
constexpr int kSceneBoxerStand = 0;
constexpr int kSceneBoxerSnap = 3;
constexpr int kSceneBoxerTakeCamera = 4;
constexpr int kSceneBoxerHoldCamera = 5;

// Every spark draws a random number in its first frame, keeps the infinite level it was made
// with in S3, and stays.
inline const char* kSceneSparkSource = R"(NAME hitspark
MOTIONLENGTH 1
SLOT 56 1
SLOT 159 1
SLOT 160 1
SLOT 161 1
STATE Spark
  NEXT Spark
  RECORD - 1
  OPS S2 = RANDOM100
  OPS S3 = INFINITEFOUND
END
START Spark
)";

class SceneFight {
public:
    SceneFight() : scene(std::make_unique<Scene>()) {
        boxer = Load(kSceneBoxerSource, "Boxer");
        scene->mHitsparkSpriteData = Load(kSceneSparkSource, "hitspark");
        scene->mHitsparkZSprite = std::make_unique<ZSprite>(scene->mHitsparkSpriteData.get());
        scene->mHitsparkZSprite->restart(false, int_point_struct{});
        scene->mWorlds.mWorld = std::make_unique<World>();
        scene->mWorlds.mWorld->mStageSize = {4000, 2000};
        scene->mWorlds.mWorld->mBottom = 0;
        scene->mCameras[0] = std::make_shared<Camera>();
        scene->mCameras[1] = std::make_shared<Camera>();
        ZSprite::_bDisallowButtonPresses = false;
        ZSprite::_bDoNotActOnNewInputs = false;
        Scene::bDisallowNewHitsparks = false;
    }
    SceneFight(const SceneFight&) = delete;
    SceneFight& operator=(const SceneFight&) = delete;

    std::unique_ptr<SpriteData> Load(const char* source, const std::string& name) {
        std::string error;
        std::unique_ptr<SpriteData> loaded = AssembleSource(dir.path(), source, name, &error);
        EXPECT_NE(loaded, nullptr) << error;
        return loaded;
    }

    // A character of team slot 0..5 (0 and 3 the points) at x, by default facing the other side.
    ZSprite* Spawn(int slot, int x) { return Spawn(slot, x, slot >= 3); }
    ZSprite* Spawn(int slot, int x, bool faceLeft) {
        ZSprite* s = scene->mZSpriteList.requestZSprite(boxer.get());
        EXPECT_NE(s, nullptr);
        s->initZMotionList();
        s->restart(faceLeft, {x, 0});
        s->SetSlot(FighterSlots::PLAYERNUM, slot < 3 ? 1.0f : 2.0f);
        s->SetSlot(FighterSlots::ISPOINT, slot % 3 == 0 ? 1.0f : 0.0f);
        scene->mFight.mCharacters[static_cast<size_t>(slot)] = s->mIndex;
        return s;
    }

    // One object step as the fight step runs it.
    static void Frame(ZSprite* s, const ZInput& input) {
        s->checkZMotions(&input);
        s->Update(true, true);
        s->updateTetheredPosition();
        s->ApplyPositionChanges();
    }

    static ZInput Input(int dir, bool jab = false) {
        ZInput in(dir, false);
        if (jab) {
            in.SetButton(ZInput::kJab, ZInput::kPressed);
            in.FillInPK();
        }
        return in;
    }

    // Live objects in the fight list.
    int LiveObjects() const {
        int n = 0;
        for (unsigned i = 0; i < scene->mZSpriteList.size(); ++i) {
            n += scene->mZSpriteList[i].mReleased ? 0 : 1;
        }
        return n;
    }

    TempDir dir;
    std::unique_ptr<Scene> scene;
    std::unique_ptr<SpriteData> boxer;
};
