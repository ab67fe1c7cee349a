/*
 * Keeps texture file names by id and collects one frame's vertices and batches. OnDrawBegin must
 * start a frame, since AllocateVertices continues from mUsed and batches pile up until the next
 * begin; a finished frame stays readable until then.
 */
#include "ui/views/DodovRenderer.h"

DodovRenderer::DodovRenderer() : mVertices(kInitialVertices) {}

void DodovRenderer::OnLoadTexture(int id, const char* path) {
    mTextures[id] = path != nullptr ? path : "";
}

void DodovRenderer::OnUnloadTexture(int id) {
    mTextures.erase(id);
}

bool DodovRenderer::IsTextureLoaded(int id) const {
    return mTextures.count(id) != 0;
}

void DodovRenderer::OnDrawBegin() {
    mUsed = 0;
    mBatches.clear();
}

void DodovRenderer::OnDrawEnd() {
    ++mFramesEnded;
}

void DodovRenderer::OnCommitVertexBuffer(const Dodov::GUIVertex*, unsigned) {}

void DodovRenderer::OnDrawBatch(const Dodov::DrawBatch& batch) {
    mBatches.push_back({batch.texture, batch.vertexStart, batch.vertexCount, batch.renderFlags});
}

Dodov::GUIVertex* DodovRenderer::AllocateVertices(int n) {
    if (n < 0) {
        return nullptr;
    }
    const unsigned needed = mUsed + static_cast<unsigned>(n);
    // Growing may move the storage, so pointers handed out earlier go stale while batch indices
    // stay right. With all 10500 in use, 10 more vertices add 2625 and 3000 more add 3000.
    if (needed > mVertices.size()) {
        const unsigned shortfall = needed - static_cast<unsigned>(mVertices.size());
        mVertices.resize(mVertices.size() +
                         (shortfall > kMinimumGrowth ? shortfall : kMinimumGrowth));
    }
    Dodov::GUIVertex* first = mVertices.data() + mUsed;
    mUsed = needed;
    return first;
}

std::string DodovRenderer::TextureFile(int id) const {
    const auto found = mTextures.find(id);
    return found != mTextures.end() ? found->second : std::string();
}
