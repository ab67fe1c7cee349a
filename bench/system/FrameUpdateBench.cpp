// Cost of the shell's own work in one frame (service ticks, input, pacing decision) with the
// minimal neighbours, on a clock that never really sleeps. Compare with BM_EmptyFrameBaseline,
// which only calls the clock, in the same run.

#include <cstdint>
#include <memory>

#include <benchmark/benchmark.h>

#include "include_Z/Scene/Scene.h"
#include "system/FrameClock.h"
#include "system/FrameSyncTimer.h"
#include "system/GameState.h"
#include "system/InputManager.h"
#include "system/Profiler.h"

namespace {

uint64_t gNow = 0;
uint64_t Counter() {
    return gNow;
}
uint64_t Frequency() {
    return 1000000;
}
void Sleep(int ms) {
    gNow += static_cast<uint64_t>(ms) * 1000u;
}

void BM_FrameUpdate(benchmark::State& state) {
    GameState::SetFrameClock({&Counter, &Frequency, &Sleep});
    auto scene = std::make_unique<Scene>();
    auto input = std::make_unique<InputManager>();
    auto timer = std::make_unique<FrameSyncTimer>();
    auto profiler = std::make_unique<Profiler>();
    GameState::pScene = scene.get();
    GameState::pInput = input.get();
    GameState::_pFrameSyncTimer = timer.get();
    Profiler::s_pProfiler = profiler.get();
    for (auto _ : state) {
        gNow += 1000;
        GameState::FrameUpdate();
    }
    GameState::pScene = nullptr;
    GameState::pInput = nullptr;
    GameState::_pFrameSyncTimer = nullptr;
    Profiler::s_pProfiler = nullptr;
    GameState::ResetFrameClock();
}
BENCHMARK(BM_FrameUpdate);

void BM_EmptyFrameBaseline(benchmark::State& state) {
    GameState::SetFrameClock({&Counter, &Frequency, &Sleep});
    for (auto _ : state) {
        gNow += 1000;
        benchmark::DoNotOptimize(GameState::GetFrameClock().counter());
    }
    GameState::ResetFrameClock();
}
BENCHMARK(BM_EmptyFrameBaseline);

}  // namespace
