// The scene's share of a fight frame: six jabbing characters (three against three, close enough to
// hit one another) and a hundred hit sparks; the objects' own update, then the hit passes and the
// camera. The bare object update of the same fight is the baseline in the same run.

#include <vector>

#include <benchmark/benchmark.h>

#include "include_Z/Character/ZInput.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Scene/Scene.h"
#include "tests/include_Z/Scene/SceneFightFixture.h"

namespace {

constexpr int kSparks = 100;

// The shared scene fixture's fight: six Boxers three against three, close enough to hit one
// another, with life enough to keep jabbing for the whole run, and a hundred hit sparks.
struct Fight {
    Fight() {
        for (int slot = 0; slot < 6; ++slot) {
            // Side 1 at 1900..1960 facing right, side 2 at 1940..2000 facing left: in reach.
            ZSprite* s = fixture.Spawn(slot, 1900 + 20 * slot);
            s->SetSlot(FighterSlots::LIFEBAR, 1.0e9f);
            characters.push_back(s);
        }
        for (int slot = 0; slot < 6; ++slot) {
            characters[static_cast<size_t>(slot)]->mEnemy = characters[slot < 3 ? 3u : 0u]->mIndex;
        }
        for (int i = 0; i < kSparks; ++i) {
            scene->CreateNewHitSpark({1000 + 20 * i, 50}, -1, i % 2 == 0, 0.0f, 7.0f, 0.0f);
        }
        scene->mCamera.UpdateCamera(true);
        jab.SetButton(ZInput::kJab, ZInput::kPressed);
        jab.FillInPK();
        jabLeft.SetButton(ZInput::kJab, ZInput::kPressed);
        jabLeft.FillInPK();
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
        scene->mHits.ProcessHits();
        scene->mHits.ResetAssistUsedAfterHits();
        scene->mCamera.RunFightCamera();
        // The sparks the hits made end at once, so the fight keeps its size.
        ZSpriteListManager& list = scene->mZSpriteList;
        for (unsigned i = characters.size() + kSparks; i < list.size(); ++i) {
            list[i].mEnded = true;
        }
        list.ReleaseEndedObjects();
    }

    SceneFight fixture;
    Scene* scene = fixture.scene.get();
    std::vector<ZSprite*> characters;
    ZInput jab{ZInput::kDirForward, false};
    ZInput jabLeft{ZInput::kDirBack, false};
    ZInput neutral{ZInput::kDirNeutral, false};
};

void BM_FightFrameWithScenePasses(benchmark::State& state) {
    Fight fight;
    int frame = 0;
    int hits = 0;
    for (auto _ : state) {
        fight.UpdateObjects(frame++);
        fight.ScenePasses();
        hits += static_cast<int>(fight.scene->mHits.HitThisFrame().size());
        benchmark::ClobberMemory();
    }
    state.counters["objects"] = static_cast<double>(fight.characters.size() + kSparks);
    state.counters["hits/frame"] =
        benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FightFrameWithScenePasses);

void BM_FightFrameObjectsOnly(benchmark::State& state) {
    Fight fight;
    int frame = 0;
    for (auto _ : state) {
        fight.UpdateObjects(frame++);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FightFrameObjectsOnly);

}  // namespace
