#pragma once
// A render back end for drawing tests: it hands out vertices from one frame array, as the game's
// back end does, and records commits, stencil states and each drawn batch with a copy of its
// vertices (addressed from the first vertex of the commit region).

#include <string>
#include <vector>

#include "ui/runtime/IRenderer.h"

namespace uitest {

class BatchRecorder final : public Dodov::IRenderer {
public:
    struct Batch {
        unsigned texture;
        Dodov::RenderFlags flags;
        unsigned primitives;
        std::vector<Dodov::GUIVertex> vertices;
        int stencil;  // the stencil state it was drawn under
    };

    BatchRecorder() { storage.reserve(1 << 16); }
    bool IsTextureLoaded(int) const override { return true; }
    void OnDrawBegin() override {
        used = 0;
        regionStart = 0;
        nextRegion = 0;
    }
    void OnCommitVertexBuffer(const Dodov::GUIVertex*, unsigned count) override {
        regionStart = nextRegion;
        nextRegion = used;
        commits.push_back(count);
    }
    void OnDrawBatch(const Dodov::DrawBatch& batch) override {
        Batch b{batch.texture, batch.renderFlags, batch.primitiveCount, {}, stencil};
        for (unsigned i = 0; i < batch.vertexCount; ++i) {
            b.vertices.push_back(storage[regionStart + batch.vertexStart + i]);
        }
        batches.push_back(b);
    }
    void SetStencilState(StencilState state) override {
        stencil = state;
        states.push_back(state);
    }
    Dodov::GUIVertex* AllocateVertices(int n) override {
        if (used + static_cast<unsigned>(n) > storage.capacity()) {
            return nullptr;
        }
        storage.resize(used + static_cast<unsigned>(n));
        Dodov::GUIVertex* first = storage.data() + used;
        used += static_cast<unsigned>(n);
        return first;
    }

    std::vector<Dodov::GUIVertex> storage;
    unsigned used = 0;
    unsigned regionStart = 0;
    unsigned nextRegion = 0;
    int stencil = 0;
    std::vector<unsigned> commits;
    std::vector<int> states;
    std::vector<Batch> batches;
};

}  // namespace uitest
