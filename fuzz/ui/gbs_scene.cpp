// UI scene files over arbitrary bytes: the runtime loads the bytes (refusing bad ones with a load
// code), then every view is activated, every animation played and cloned, the scene updated and
// drawn for a few frames, and unloaded. Nothing may be read or written outside the block; a
// loaded scene must have exactly the views its header declares, and a refused one none.

#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "ui/runtime/IRenderer.h"
#include "ui/runtime/ISoundSystem.h"
#include "ui/runtime/Matrix4.h"
#include "ui/runtime/RemapData.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/SceneData.h"
#include "ui/runtime/System.h"
#include "ui/runtime/View.h"
#include "ui/runtime/impl/Records.h"

namespace {

class NullRenderer final : public Dodov::IRenderer {
public:
    bool IsTextureLoaded(int) const override { return false; }
    void OnCommitVertexBuffer(const Dodov::GUIVertex*, unsigned) override {}
    void OnDrawBatch(const Dodov::DrawBatch&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0xFFFFFFFFu) {
        return 0;
    }
    NullRenderer renderer;
    Dodov::ISoundSystem sound;
    Dodov::System system(0);
    system.SetRenderer(&renderer);
    system.SetSoundSystem(&sound);
    system.SetResolution(1280, 720);
    // An exact-size copy, so a read past the block is a fault the sanitizers see.
    std::vector<uint8_t> bytes(data, data + size);
    Dodov::Scene* scene = nullptr;
    const int result = system.LoadScene(bytes.data(), static_cast<unsigned>(size), false, nullptr,
                                        &scene, true, 0);
    if (result != 1) {
        FUZZ_CHECK(scene == nullptr && system.GetSceneCount() == 0);
        return 0;
    }
    uint32_t declared = 0;
    std::memcpy(&declared, bytes.data() + 28, 4);
    FUZZ_CHECK(scene->GetNumViews() == declared);
    for (uint32_t v = 0; v < scene->GetNumViews(); ++v) {
        Dodov::View* view = scene->GetView(v);
        if (view == nullptr) {
            continue;
        }
        scene->ActivateView(view);
        const Dodov::ViewData* record = view->GetViewData();
        const uint32_t count = Dodov::records::AnimationList(record)->numAnimations;
        const Dodov::AnimationData* animation = Dodov::records::FirstAnimation(record);
        for (uint32_t a = 0; a < count && a < 16;
             ++a, animation = Dodov::records::Next(animation)) {
            Dodov::RemapDataPtr remap;
            view->CloneFromAnimation(animation->name, remap);
            view->PlayAnimation(a, 0, 0, a % 2 == 1, false, nullptr, false, VectorMath::Matrix4());
            if (remap) {
                view->PlayAnimationOnClones(animation->name, 0, 0, false, remap,
                                            VectorMath::Matrix4());
            }
            view->GetFrameIndex(animation->name, "x");
        }
    }
    for (int frame = 0; frame < 4; ++frame) {
        system.Update(1.0f);
        system.Draw();
    }
    for (uint32_t v = 0; v < scene->GetNumViews(); ++v) {
        if (scene->GetView(v) != nullptr) {
            scene->DeactivateView(scene->GetView(v));
        }
    }
    system.Update(1.0f);
    FUZZ_CHECK(system.UnloadScene(scene) == 1);
    return 0;
}
