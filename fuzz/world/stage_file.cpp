// The stage description reader over arbitrary text: whatever the file says, the stage must come
// out inside its limits (light and occluder counts, stage size, camera lens, a floor barrier last)
// with every number finite.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <boost/function.hpp>
#include <boost/make_shared.hpp>

#include "fuzz/FuzzSupport.h"
#include "include_Z/World/World.h"
#include "morvane/input_file.h"
#include "morvane/input_file_cache.h"
#include "morvane/iterator_reader.h"
#include "morvane/name.h"
#include "render/Camera.h"
#include "system/ShellDataHooks.h"

namespace {

boost::shared_ptr<void> HeapBlock(int size) {
    const auto block = boost::make_shared<std::vector<char>>(size > 0 ? size : 1);
    return boost::shared_ptr<void>(block, block->data());
}

// The stage file as the game's memory cache serves it; a fresh cache per input.
class OneStage final : public ShellDataHooks {
public:
    boost::shared_ptr<mv::input_file> BindFile(const std::string& gamePath) override {
        if (gamePath != "temp/levels/Fuzz.lvl") {
            return boost::shared_ptr<mv::input_file>();
        }
        const mv::name fileName("Fuzz.lvl");
        const boost::shared_ptr<mv::input_file_cache> cache =
            mv::create_input_file_cache(HeapBlock);
        mv::iterator_reader<const char*> source(text.data(), text.size());
        mv::cache_file(*cache, fileName, source, static_cast<int>(text.size()));
        return mv::open_cached_file(*cache, fileName);
    }
    std::string text;
};

bool Finite(const float* values, int count) {
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(values[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static OneStage files;
    // The stage's texture choices start from a seed the game draws from the clock once; a fixed
    // one keeps a run repeatable.
    World::levelReplaceSeed = 0;
    files.text.assign(reinterpret_cast<const char*>(data), size);
    const ShellDataHooks::Installation installation(&files);
    Camera cameras[2];
    WorldSceneLinks links;
    links.cameras = {{&cameras[0], &cameras[1]}};
    links.fighterNames[0] = "Torvia";
    World world(links);
    world.LoadWorld("Fuzz", true);

    FUZZ_CHECK(world.mNumDirLights >= 0 && world.mNumDirLights <= World::kMaxDirLights);
    FUZZ_CHECK(world.mNumOccluders >= 0 && world.mNumOccluders <= World::kMaxOccluders);
    FUZZ_CHECK(world.mStageSize.x >= 0 && world.mStageSize.y >= 0);
    FUZZ_CHECK(!world.mBarriers.empty());
    FUZZ_CHECK(world.mBarriers.back().top == world.mBottom);
    FUZZ_CHECK(std::isfinite(world.mShadowDist));
    FUZZ_CHECK(Finite(world.mAmbientColor, 3));
    for (int i = 0; i < world.mNumDirLights; ++i) {
        FUZZ_CHECK(Finite(world.mDirLights[i].direction, 3));
    }
    for (const World::ptLight& light : world.mStaticPtLights) {
        FUZZ_CHECK(Finite(light.pos, 3) && std::isfinite(light.radius));
    }
    for (const Camera& camera : cameras) {
        FUZZ_CHECK(camera.fieldOfView >= 3.14159265f / 180.0f - 1e-7f);
        FUZZ_CHECK(camera.nearPlane >= 0.000001f);
        // A later line may raise the near plane past a far plane it leaves as it was.
        FUZZ_CHECK(std::isfinite(camera.farPlane));
    }
    for (const auto& rule : world.mReplacements) {
        FUZZ_CHECK(!rule.second.choices.empty());
        // Any seed or fixed index picks one of the rule's own choices.
        const std::string choice = rule.second.GetReplacementByNum(World::levelReplaceSeed);
        FUZZ_CHECK(std::find(rule.second.choices.begin(), rule.second.choices.end(), choice) !=
                   rule.second.choices.end());
    }
    const World::BackgroundTilt& tilt = world.GetBackgroundTilt();
    // A full height below the start is allowed (an absent third value keeps its old one): the
    // tilt is then simply never reached.
    FUZZ_CHECK(tilt.angle >= 0.0f && tilt.start >= 0.0f && std::isfinite(tilt.full));
    return 0;
}
