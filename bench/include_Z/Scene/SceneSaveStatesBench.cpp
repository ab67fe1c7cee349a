// The scene's savestates: the rollback session saves every simulated frame (and frees what it no
// longer needs) and loads one for every rollback, so a save-and-free and a load must stay a
// small part of a frame. Measured with 60 fight objects, against copying the same objects'
// storage with memcpy in the same run.

#include <cstring>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "include_Z/Scene/Scene.h"

namespace {

constexpr int kObjects = 60;

std::unique_ptr<Scene> FightWithObjects() {
    auto scene = std::make_unique<Scene>();
    for (int i = 0; i < kObjects; ++i) {
        ZSprite* s = scene->mZSpriteList.requestZSprite(nullptr);
        s->mPos = {i * 10, i};
        s->SetSlot(2, static_cast<float>(i));
    }
    scene->mFight.mMatchState = 7;
    return scene;
}

void BM_SceneSaveAndFree(benchmark::State& state) {
    std::unique_ptr<Scene> scene = FightWithObjects();
    for (auto _ : state) {
        unsigned char* buffer = nullptr;
        int length = 0;
        int checksum = 0;
        scene->createSaveState(&buffer, &length, &checksum, 0);
        benchmark::DoNotOptimize(checksum);
        scene->freeSaveStateBuffer(buffer);
    }
}
BENCHMARK(BM_SceneSaveAndFree);

void BM_SceneLoad(benchmark::State& state) {
    std::unique_ptr<Scene> scene = FightWithObjects();
    unsigned char* buffer = nullptr;
    int length = 0;
    int checksum = 0;
    scene->createSaveState(&buffer, &length, &checksum, 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene->loadSaveState(buffer, length));
    }
    scene->freeSaveStateBuffer(buffer);
}
BENCHMARK(BM_SceneLoad);

// Baseline: the bytes of the same objects copied once.
void BM_MemcpyOfTheObjects(benchmark::State& state) {
    const std::vector<unsigned char> from(sizeof(ZSprite) * kObjects, 0x5A);
    std::vector<unsigned char> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(from.size()));
}
BENCHMARK(BM_MemcpyOfTheObjects);

}  // namespace
