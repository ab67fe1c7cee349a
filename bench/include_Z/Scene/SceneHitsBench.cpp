// The scene's share of a fight frame: six jabbing characters (three against three, close enough to
// hit one another) and a hundred hit sparks; the objects' own update, then the hit passes and the
// camera. The bare object update of the same fight is the baseline in the same run.

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "include_Z/Character/SpriteData.h"
#include "include_Z/Character/ZInput.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Scene/Scene.h"
#include "include_Z/World/World.h"
#include "render/Camera.h"
#include "tests/tools/charasm/AssembleSource.h"

namespace {

// Jabs on F+JAB (active on its third and fourth frames), hurt when hit.
const char* kBoxer = R"(NAME Boxer
MOTIONLENGTH 8
SLOT 38 200
SLOT 54 1
SLOT 55 1
SLOT 56 1
SLOT 64 100000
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
    DAMAGE 1
    HITSTUN 4
    PAUSE 2
    TYPE midhit
    SPARK 7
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
  RECORD stand 4
END
START Stand
THROWN Hurt
)";

const char* kSpark = R"(NAME hitspark
MOTIONLENGTH 1
SLOT 56 1
SLOT 159 1
SLOT 160 1
SLOT 161 1
STATE Spark
  NEXT Spark
  RECORD - 2
  OPS S2 += 1
END
START Spark
)";

constexpr int kSparks = 100;

std::unique_ptr<SpriteData> Assemble(const std::filesystem::path& dir, const char* source,
                                     const std::string& name) {
    std::string error;
    return AssembleSource(dir.string(), source, name, &error);
}

struct Fight {
    Fight() : scene(std::make_unique<Scene>()) {
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path() / ("vt_scene_bench_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        boxer = Assemble(dir, kBoxer, "Boxer");
        scene->mHitsparkSpriteData = Assemble(dir, kSpark, "hitspark");
        std::filesystem::remove_all(dir);
        if (!boxer || !scene->mHitsparkSpriteData) {
            return;
        }
        scene->mHitsparkZSprite = std::make_unique<ZSprite>(scene->mHitsparkSpriteData.get());
        scene->mHitsparkZSprite->restart(false, int_point_struct{});
        scene->mWorlds.mWorld = std::make_unique<World>();
        scene->mWorlds.mWorld->mStageSize = {4000, 2000};
        scene->mCameras[0] = std::make_shared<Camera>();
        scene->mCameras[1] = std::make_shared<Camera>();
        for (int slot = 0; slot < 6; ++slot) {
            ZSprite* s = scene->mZSpriteList.requestZSprite(boxer.get());
            s->initZMotionList();
            const int side = slot / 3;
            // Side 1 at 1900..1960 facing right, side 2 at 1940..2000 facing left: in reach.
            s->restart(side == 1, {1900 + 20 * slot, 0});
            s->SetSlot(25, static_cast<float>(side + 1));
            s->SetSlot(27, slot % 3 == 0 ? 1.0f : 0.0f);
            scene->mFight.mCharacters[static_cast<size_t>(slot)] = s->mIndex;
            characters.push_back(s);
        }
        for (int slot = 0; slot < 6; ++slot) {
            characters[static_cast<size_t>(slot)]->mEnemy = characters[slot < 3 ? 3u : 0u]->mIndex;
        }
        for (int i = 0; i < kSparks; ++i) {
            scene->CreateNewHitSpark({1000 + 20 * i, 50}, -1, i % 2 == 0, 0.0f, 7.0f, 0.0f);
        }
        scene->UpdateCamera(true);
        jab.SetButton(ZInput::kJab, ZInput::kPressed);
        jab.FillInPK();
        jabLeft.SetButton(ZInput::kJab, ZInput::kPressed);
        jabLeft.FillInPK();
        ok = true;
    }

    // Every object takes its input and advances; the characters jab every eighth frame.
    void UpdateObjects(int frame) {
        ZSpriteListManager& list = scene->mZSpriteList;
        for (unsigned i = 0; i < list.size(); ++i) {
            ZSprite& s = list[i];
            if (s.mReleased) {
                continue;
            }
            const bool character = i < characters.size();
            const bool jabs = character && frame % 8 == 0;
            s.checkZMotions(jabs ? (s.FacingRight() ? &jab : &jabLeft) : &neutral);
            s.Update(true, character);
        }
        for (unsigned i = 0; i < list.size(); ++i) {
            list[i].updateTetheredPosition();
            list[i].ApplyPositionChanges();
        }
    }

    // The scene's passes of a running frame.
    void ScenePasses() {
        scene->ProcessHits();
        scene->ResetAssistUsedAfterHits();
        scene->RunFightCamera();
        // The sparks the hits made end at once, so the fight keeps its size.
        ZSpriteListManager& list = scene->mZSpriteList;
        for (unsigned i = characters.size() + kSparks; i < list.size(); ++i) {
            list[i].mEnded = true;
        }
        list.ReleaseEndedObjects();
    }

    std::unique_ptr<Scene> scene;
    std::unique_ptr<SpriteData> boxer;
    std::vector<ZSprite*> characters;
    ZInput jab{ZInput::kDirForward, false};
    ZInput jabLeft{ZInput::kDirBack, false};
    ZInput neutral{ZInput::kDirNeutral, false};
    bool ok = false;
};

void BM_FightFrameWithScenePasses(benchmark::State& state) {
    Fight fight;
    if (!fight.ok) {
        state.SkipWithError("test characters did not assemble");
        return;
    }
    int frame = 0;
    int hits = 0;
    for (auto _ : state) {
        fight.UpdateObjects(frame++);
        fight.ScenePasses();
        hits += static_cast<int>(fight.scene->HitThisFrame().size());
        benchmark::ClobberMemory();
    }
    state.counters["objects"] = static_cast<double>(fight.characters.size() + kSparks);
    state.counters["hits/frame"] =
        benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FightFrameWithScenePasses);

void BM_FightFrameObjectsOnly(benchmark::State& state) {
    Fight fight;
    if (!fight.ok) {
        state.SkipWithError("test characters did not assemble");
        return;
    }
    int frame = 0;
    for (auto _ : state) {
        fight.UpdateObjects(frame++);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FightFrameObjectsOnly);

}  // namespace
