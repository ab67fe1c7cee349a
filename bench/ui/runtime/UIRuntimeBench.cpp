// UI runtime frame and load costs. An update-and-draw of a view with 60 animated groups is set
// against the bare transform work of the same controls (three 4x4 products each); loading a scene
// (the whole-block check and the control tree) against a memcpy of its bytes.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "tools/gbsbuild/SceneBuilder.h"
#include "ui/runtime/Matrix4.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/System.h"
#include "ui/runtime/View.h"

namespace {

// Generates a scene as JSON text, builds it into bytes in memory, and times both running and
// loading it. SceneBytes is called before the timed loops, so generating the scene is not
// measured. The control count sizes the scene and the transform baseline alike, which keeps their
// times comparable.
constexpr int kControls = 60;

// Control i sits at y = 10 * i, so G3 is at 30, and has its own channel with keys at frames 0 and
// 59, the first and last of the 60-frame animation. The names "Main" and "Slide" must match those
// BM_UpdateAndDraw asks for.
std::vector<uint8_t> SceneBytes() {
    std::string controls;
    std::string channels;
    for (int i = 0; i < kControls; ++i) {
        const std::string name = "G" + std::to_string(i);
        // The comma goes before each element except the first, because JSON allows no trailing
        // comma.
        controls += std::string(i > 0 ? "," : "") + R"({"kind": "group", "name": ")" + name +
                    R"(", "size": [100, 20], "position": [0, )" + std::to_string(i * 10) + "]}";
        channels += std::string(i > 0 ? "," : "") + R"({"control": ")" + name +
                    R"(", "keys": [{"frame": 0, "position": [0, 0]},
                                   {"frame": 59, "position": [600, 300], "ease": "inout"}]})";
    }
    const std::string source = R"({"views": [{"name": "Main", "size": [1280, 720],
        "controls": [)" + controls +
                               R"(],
        "animations": [{"name": "Slide", "length": 60, "loop": [0, 59],
                        "channels": [)" +
                               channels + "]}]}]}";
    std::vector<uint8_t> bytes;
    std::string error;
    SceneBuilder::Build(source, "bench.json", &bytes, &error);
    return bytes;
}

void BM_TransformBaseline(benchmark::State& state) {
    std::vector<VectorMath::Matrix4> out(kControls);
    VectorMath::Matrix4 rotation;
    rotation.RotationZ(0.1f);
    for (auto _ : state) {
        for (int i = 0; i < kControls; ++i) {
            // The previous result is the last factor, so each pass depends on the one before and
            // makes three products per control.
            out[i] = VectorMath::Matrix4::Translation(static_cast<float>(i), 2, 0) * rotation *
                     VectorMath::Matrix4::Translation(-1, -1, 0) * out[i];
        }
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_UpdateAndDraw(benchmark::State& state) {
    // Declared before the system, so the buffer is still alive when the system is destroyed.
    std::vector<uint8_t> bytes = SceneBytes();
    Dodov::System system(0);
    system.SetResolution(1280, 720);
    Dodov::Scene* scene = nullptr;
    system.LoadScene(bytes.data(), static_cast<unsigned>(bytes.size()), true, nullptr, &scene, true,
                     0);
    scene->ActivateView("Main");
    scene->GetView("Main")->PlayAnimation("Slide", 0, 0, false, false, nullptr,
                                          VectorMath::Matrix4());
    for (auto _ : state) {
        system.Update(1.0f);
        system.Draw();
    }
}

void BM_MemcpySceneBaseline(benchmark::State& state) {
    const std::vector<uint8_t> bytes = SceneBytes();
    std::vector<uint8_t> copy(bytes.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
    }
    // Both scene benchmarks count the same bytes per iteration, so their reported rates compare
    // directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_LoadScene(benchmark::State& state) {
    const std::vector<uint8_t> bytes = SceneBytes();
    Dodov::System system(0);
    for (auto _ : state) {
        // A fresh copy per load keeps any change made to the buffer from reaching the next
        // iteration. The copy is inside the loop, so its cost is part of the measured time.
        std::vector<uint8_t> copy = bytes;
        Dodov::Scene* scene = nullptr;
        system.LoadScene(copy.data(), static_cast<unsigned>(copy.size()), true, nullptr, &scene,
                         true, 0);
        // Unloading comes while the copy is still in scope, and its time is counted too.
        system.UnloadScene(scene);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

BENCHMARK(BM_TransformBaseline);
BENCHMARK(BM_UpdateAndDraw);
BENCHMARK(BM_MemcpySceneBaseline);
BENCHMARK(BM_LoadScene);

}  // namespace
