// Drawing fight frames under Xvfb: the sample match (its two characters, their art in art
// memory, the first stage) with four more characters and a hundred live hit sparks made by the
// scene's own spark maker; each iteration steps the fight a frame (untimed), tops the sparks up,
// draws the frame, submits it and swaps the window's buffers, so no two timed frames are the
// same; against it, the atlas upload alone (CopyDirtyToGPU of the same atlas) in the same run. Game
// files come from the build's sample content (build/content/packages), the shaders from
// build/bin/data01/dev.gfs.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Scene/Scene.h"
#include "morvane/file_streams.h"
#include "morvane/gfs.h"
#include "render/DebugDraw.h"
#include "render/Renderable.h"
#include "render/Renderer.h"
#include "render/TiledSpriteRenderList_struct.h"
#include "system/ShellDataHooks.h"
#include "system/ShellRenderHooks.h"
#include "system/VideoModeInfo.h"
#include "tests/common/ContentFolders.h"
#include "tests/include_Z/Scene/HeadlessFight.h"
#include "tests/include_Z/Scene/LiveSparks.h"
#include "tests/include_Z/Scene/SampleMatchSlots.h"

namespace {

// Sample content first, then the dev package for shaders; a window and the renderer. One world
// per case, torn down when the case ends: the renderer is global while it lives (a scene set up
// later would re-initialise it and look for shaders in the later case's files), and the shell
// hooks and the video subsystem go back to what they were.
class FightWorld final : public ShellDataHooks, public ShellRenderHooks {
public:
    FightWorld() {
        std::error_code error;
        const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
        if (!mContent.Found() || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            return;
        }
        mVideo = true;
        const std::string package = (exe.parent_path() / "data01" / "dev.gfs").string();
        mv::gfs::add_package(*mPackages, mv::file_input_file(package, "rb"), {});
        mMode.vsync = false;
        renderer = std::make_unique<Renderer>();
        renderer->Init(mMode);
        Renderable::StaticInit();
        DebugDraw::StaticInit();
        // The 3D renderer starts with the scene's persistent art (SetUpFight), as in the game.
        ready = true;
    }
    ~FightWorld() {
        if (renderer) {
            DebugDraw::StaticDeInit();
            Renderable::StaticDeinit();
            renderer.reset();
        }
        if (mVideo) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }
    FightWorld(const FightWorld&) = delete;
    FightWorld& operator=(const FightWorld&) = delete;

    boost::shared_ptr<mv::input_file> BindFile(const std::string& gamePath) override {
        boost::shared_ptr<mv::input_file> file = mContent.Bind(gamePath);
        return file ? file : mv::gfs::bind_file(*mPackages, gamePath.c_str());
    }
    const VideoModeInfo& CurrentVideoModeInfo() override { return mMode; }

    std::unique_ptr<Renderer> renderer;
    bool ready = false;

private:
    bool mVideo = false;
    ContentFolders mContent;
    boost::shared_ptr<mv::gfs::fs> mPackages = mv::gfs::new_file_system();
    VideoModeInfo mMode;
    // Installed for the double's lifetime; ended first, before the members it answers from.
    ShellDataHooks::Installation mDataInstallation{this};
    ShellRenderHooks::Installation mRenderInstallation{this};
};

constexpr int kSparks = 100;

// The sample match with six characters and a hundred live sparks on screen.
std::unique_ptr<Scene> SetUpFight() {
    auto scene = std::make_unique<Scene>();
    // The spark definition and its art come with start-up's persistent art, before any match.
    scene->AllocPersistentMemAndLoadPersistentArt();
    scene->mWorlds.LoadWorldNames();
    scene->mWorlds.SetWorldIndex(0);
    FillSampleMatchSlots(*scene);
    scene->LoadMatchFromSlots(true);
    ZSprite* p1 = scene->GetCharacter(0);
    ZSprite* p2 = scene->GetCharacter(3);
    if (p1 == nullptr || p2 == nullptr || !scene->mSpriteRenderList) {
        return nullptr;
    }
    scene->mCameras[0] = std::make_shared<Camera>();
    scene->mCameras[0]->aspectRatio = 1280.0f / 720.0f;
    scene->mCameras[0]->LookAtRect(Rect<float>{-640.0f, 640.0f, 0.0f, 720.0f});
    for (int slot : {1, 2, 4, 5}) {
        ZSprite* copy = scene->mZSpriteList.putInList(slot < 3 ? *p1 : *p2);
        if (copy != nullptr) {
            copy->mLeader = copy->mParent = copy->mIndex;
            copy->mPos.x += slot * 60 - 180;
            scene->mFight.mCharacters[slot] = copy->mIndex;
        }
    }
    TopUpSparks(scene.get(), kSparks);
    scene->mSceneState = Scene::SCENE_FIGHT;
    scene->mRenderSceneState = Scene::SCENE_FIGHT;
    scene->mFight.mMatchState = 7;
    return scene;
}

void BM_FightFrame(benchmark::State& state) {
    FightWorld world;
    if (!world.ready) {
        state.SkipWithError("no display or no sample content (run under Xvfb after the build)");
        return;
    }
    std::unique_ptr<Scene> scene = SetUpFight();
    if (!scene) {
        state.SkipWithError("the sample match did not load");
        return;
    }
    int frame = 1;
    int64_t liveSparks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TopUpSparks(scene.get(), kSparks);
        ZInput inputs[2] = {ScriptedInput(0, frame), ScriptedInput(1, frame)};
        scene->Update(true, inputs);
        ++frame;
        liveSparks += LiveSparks(*scene);
        state.ResumeTiming();
        scene->Render();
        world.renderer->SubmitDrawCommands();
        world.renderer->SwapBackBuffer();
    }
    const double n = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.counters["objects"] = static_cast<double>(scene->mZSpriteList.size());
    state.counters["sprites"] = static_cast<double>(scene->mSpriteRenderList->nextSprite);
    state.counters["live_sparks"] = static_cast<double>(liveSparks) / n;
}
BENCHMARK(BM_FightFrame)->Unit(benchmark::kMillisecond);

// The baseline: the same atlas's upload of the blocks a frame used.
void BM_CopyDirtyToGPUBaseline(benchmark::State& state) {
    FightWorld world;
    if (!world.ready) {
        state.SkipWithError("no display or no sample content (run under Xvfb after the build)");
        return;
    }
    std::unique_ptr<Scene> scene = SetUpFight();
    if (!scene) {
        state.SkipWithError("the sample match did not load");
        return;
    }
    scene->Render();
    world.renderer->SubmitDrawCommands();
    const int32_t blocks = scene->mDrawing.mSpriteAtlas.blocksUsed;
    for (auto _ : state) {
        scene->mDrawing.mSpriteAtlas.StartNewFrame();
        scene->mDrawing.mSpriteAtlas.blocksUsed = blocks;
        benchmark::DoNotOptimize(scene->mDrawing.mSpriteAtlas.CopyDirtyToGPU());
    }
    state.counters["blocks"] = static_cast<double>(blocks);
}
BENCHMARK(BM_CopyDirtyToGPUBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
