// Draw calls of textured quads through Renderable, needing an X display (run it under Xvfb, see
// README.md): N quads as N drawables, each draw uploading its whole parameter set and binding its
// texture, against the same N quads in one drawable with one upload and one draw per frame.
// Both count quads per second; their ratio is the cost of a draw call with its upload.

#include <memory>
#include <string>
#include <vector>

#include <SDL_opengl.h>
#include <benchmark/benchmark.h>

#include "bench/render/GLBenchWorld.h"
#include "qz/shader_params.h"
#include "render/Renderable.h"
#include "render/Texture.h"

namespace {

struct QuadVertex {
    float x, y, z, u, v;
};

// Quad i of n on a grid covering clip space.
void AppendQuad(std::vector<QuadVertex>* out, int i, int n) {
    int side = 1;
    while (side * side < n) {
        ++side;
    }
    const float size = 2.0f / static_cast<float>(side);
    const float x0 = -1.0f + size * static_cast<float>(i % side);
    const float y0 = -1.0f + size * static_cast<float>(i / side);
    const QuadVertex corners[6] = {
        {x0, y0, 0, 0, 1}, {x0 + size, y0, 0, 1, 1},        {x0 + size, y0 + size, 0, 1, 0},
        {x0, y0, 0, 0, 1}, {x0 + size, y0 + size, 0, 1, 0}, {x0, y0 + size, 0, 0, 0}};
    out->insert(out->end(), corners, corners + 6);
}

bool Prepare(Renderable* r, const std::vector<QuadVertex>& vertices) {
    GLBenchWorld& world = TheWorld();
    r->SetEffect("ScreenEffect");
    if (!r->SetTechnique("CopyInterp")) {
        return false;
    }
    r->SetEffectTexture(shader_params::gSourceTexture, world.texture.get());
    const Vector4 uv{1.0f, 1.0f, 0.0f, 0.0f};
    r->SetEffectVector4(shader_params::gUVOffset, &uv);
    return r->SetVertexBuffer(vertices.data(), static_cast<int>(vertices.size()),
                              Renderable::kPosTex, Renderable::kStatic);
}

void BM_QuadsOneDrawEach(benchmark::State& state) {
    if (!TheWorld().ready) {
        state.SkipWithError("no OpenGL display");
        return;
    }
    const int n = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<Renderable>> quads;
    for (int i = 0; i < n; ++i) {
        std::vector<QuadVertex> vertices;
        AppendQuad(&vertices, i, n);
        quads.push_back(std::make_unique<Renderable>());
        if (!Prepare(quads.back().get(), vertices)) {
            state.SkipWithError("technique could not be built");
            return;
        }
    }
    for (auto _ : state) {
        for (const auto& quad : quads) {
            quad->SubmitDrawCommands(nullptr);
        }
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_QuadsOneDrawPerFrame(benchmark::State& state) {
    if (!TheWorld().ready) {
        state.SkipWithError("no OpenGL display");
        return;
    }
    const int n = static_cast<int>(state.range(0));
    std::vector<QuadVertex> vertices;
    for (int i = 0; i < n; ++i) {
        AppendQuad(&vertices, i, n);
    }
    Renderable all;
    if (!Prepare(&all, vertices)) {
        state.SkipWithError("technique could not be built");
        return;
    }
    for (auto _ : state) {
        all.SubmitDrawCommands(nullptr);
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(BM_QuadsOneDrawEach)->Arg(64)->Arg(512);
BENCHMARK(BM_QuadsOneDrawPerFrame)->Arg(64)->Arg(512);

}  // namespace
