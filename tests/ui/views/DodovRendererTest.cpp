/*
 * Checks which textures the renderer holds while a real system loads a scene, activates its view
 * and unloads it, and how vertex storage grows within a frame and is reused by the next.
 */
#include "ui/views/DodovRenderer.h"

#include <gtest/gtest.h>

#include "tests/ui/runtime/SceneFixture.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/System.h"

namespace {

TEST(DodovRenderer, KnowsTheTexturesScenesLoadAndUnload) {
    // Declared before the system, so it is destroyed after it and the pointer handed over stays
    // valid.
    DodovRenderer renderer;
    Dodov::System system(0);
    system.SetRenderer(&renderer);
    std::vector<uint8_t> bytes = uitest::Build(R"({"textures": [{"id": 5, "file": "a.png"}],
        "views": [{"name": "V", "resources": [5]}]})");
    Dodov::Scene* scene = nullptr;
    ASSERT_EQ(system.LoadScene(bytes.data(), static_cast<unsigned>(bytes.size()), true, nullptr,
                               &scene, true, 0),
              1);
    EXPECT_FALSE(renderer.IsTextureLoaded(5));
    scene->ActivateView("V");
    EXPECT_TRUE(renderer.IsTextureLoaded(5));
    EXPECT_EQ(renderer.TextureFile(5), "a.png");
    system.Update(1.0f);
    system.Draw();
    EXPECT_EQ(renderer.FramesEnded(), 1);
    system.UnloadScene(scene);
    EXPECT_FALSE(renderer.IsTextureLoaded(5));
}

TEST(DodovRenderer, GrowsItsVertexStorageByAtLeastAQuarter) {
    DodovRenderer renderer;
    renderer.OnDrawBegin();
    ASSERT_NE(renderer.AllocateVertices(10500), nullptr);
    EXPECT_EQ(renderer.VertexCapacity(), 10500u);
    Dodov::GUIVertex* more = renderer.AllocateVertices(1);
    ASSERT_NE(more, nullptr);
    // One vertex is missing, but a quarter of 10500 is 2625, so capacity becomes 13125.
    EXPECT_EQ(renderer.VertexCapacity(), 13125u);
    // Subtracting pointers only has meaning within one block, so growth must leave vertices
    // already handed out where they are.
    EXPECT_EQ(renderer.AllocateVertices(5000) - more, 1);  // handed out right after
    EXPECT_EQ(renderer.VertexCapacity(), 15750u);  // a shortfall of 2376 still grows by 2625
    renderer.OnDrawBegin();
    EXPECT_EQ(renderer.VerticesUsed(), 0u);
    EXPECT_EQ(renderer.VertexCapacity(), 15750u);  // never shrinks
}

}  // namespace
