#pragma once
// The UI runtime's render back end in the game: textures of UI scenes by id, the vertex storage
// the drawing layer writes into, and the batches of each frame. Main thread only.
// TODO: least form until the UI render back end is built: it records which texture ids are
// loaded under which file, keeps the frame's vertex storage (10500 vertices, grown by at least
// 2625 at a time; batches address it by index) and records the frame's batches; nothing reaches
// GL yet.

#include <map>
#include <string>
#include <vector>

#include "ui/runtime/IRenderer.h"

class DodovRenderer final : public Dodov::IRenderer {
public:
    // One batch of the current (or last) frame as the drawing layer handed it over.
    struct DrawnBatch {
        unsigned texture;
        unsigned vertexStart;
        unsigned vertexCount;
        Dodov::RenderFlags renderFlags;
    };

    static constexpr unsigned kInitialVertices = 10500;
    static constexpr unsigned kMinimumGrowth = 2625;

    DodovRenderer();

    void OnLoadTexture(int id, const char* path) override;
    void OnUnloadTexture(int id) override;
    bool IsTextureLoaded(int id) const override;
    void OnDrawBegin() override;
    void OnDrawEnd() override;
    void OnCommitVertexBuffer(const Dodov::GUIVertex* vertices, unsigned count) override;
    void OnDrawBatch(const Dodov::DrawBatch& batch) override;
    // Storage for n more vertices of this frame; the address may change with the next call.
    Dodov::GUIVertex* AllocateVertices(int n) override;

    // The file a texture id was loaded from, or "" when it is not loaded.
    std::string TextureFile(int id) const;
    unsigned VertexCapacity() const { return static_cast<unsigned>(mVertices.size()); }
    unsigned VerticesUsed() const { return mUsed; }
    const std::vector<DrawnBatch>& Batches() const { return mBatches; }
    int FramesEnded() const { return mFramesEnded; }

private:
    std::map<int, std::string> mTextures;
    std::vector<Dodov::GUIVertex> mVertices;
    unsigned mUsed = 0;
    std::vector<DrawnBatch> mBatches;
    int mFramesEnded = 0;
};
