// The UI's render back end drawing a batch with render flags from the scene's textures: a
// super-flash card quad drawn from the slot's card texture, not drawn without the scene.
#include "include_Z/Scene/SceneTextureSources.h"

#include <cstdint>
#include <memory>

#include <SDL_opengl.h>
#include <gtest/gtest.h>
#include <boost/make_shared.hpp>

#include "include_Z/Scene/Scene.h"
#include "render/Texture.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/GLTestContext.h"
#include "ui/runtime/DrawBatch.h"
#include "ui/runtime/GUIVertex.h"
#include "ui/views/manager/DodovRenderer.h"

namespace {

// A 200 x 200 quad at (100, 100) in UI space (y down), textured over its whole area, drawn as
// one super-flash card batch of player slot 0 (texture id 1, render flag 0x04).
uint32_t DrawCardAndProbe(DodovRenderer* renderer) {
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, 1280, 720);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    renderer->OnDrawBegin();
    Dodov::GUIVertex* v = renderer->AllocateVertices(6);
    const float corners[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 6; ++i) {
        v[i] = Dodov::GUIVertex{100 + 200 * corners[i][0],
                                100 + 200 * corners[i][1],
                                0.0f,
                                corners[i][0],
                                corners[i][1],
                                0xFFFFFFFFu};
    }
    renderer->OnCommitVertexBuffer(v, 6);
    Dodov::DrawBatch batch{};
    batch.primitiveType = Dodov::PRIMITIVE_TRIANGLE_LIST;
    batch.primitiveCount = 2;
    batch.vertexStart = 0;
    batch.vertexCount = 6;
    batch.texture = 1;
    batch.renderFlags = 0x04;
    renderer->OnDrawBatch(batch);
    renderer->OnDrawEnd();
    const CapturedPixels frame = ReadFramebuffer(0, 0, 1280, 720);
    WritePng(TestOutputPath("ui_superflash_card"), frame);
    return frame.RGB(200, 200);
}

}  // namespace

TEST(SceneTextureSourcesGL, SuperflashCardBatchDrawsTheSlotsCard) {
    GLTestContext gl(1280, 720);
    auto scene = std::make_unique<Scene>();
    const uint8_t red[4] = {255, 0, 0, 255};
    auto card = boost::make_shared<Texture>();
    ASSERT_TRUE(card->InitFromBMP(red, 1, 1, 4));
    scene->mDrawing.mSuperflashCardSprites[0].SetTexture(card);
    DodovRenderer renderer;

    EXPECT_EQ(DrawCardAndProbe(&renderer), 0x000000u);
    SceneTextureSources sources(scene.get());
    const DodovRenderer::TextureSources::Installation installed(&sources);
    EXPECT_EQ(DrawCardAndProbe(&renderer), 0xFF0000u);
}
