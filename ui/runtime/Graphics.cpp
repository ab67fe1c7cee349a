/*
 * Collects rectangles, lines and triangle blocks into batches and passes them to the renderer. A
 * draw takes a block from AllocateVertices, fills it and hands it to DrawPrimitives, which settles
 * the stencil state before Record transforms the vertices and extends or opens a batch.
 * DrawBatches commits and draws what is pending; a change of mask forces it early, because the
 * stencil state applies to batches when they are drawn, not when they are recorded. mAllocated,
 * mLastBlockStart and mLastBlock follow the blocks handed out and start again after each commit.
 */
#include "ui/runtime/Graphics.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ui/runtime/Constants.h"
#include "ui/runtime/IRenderer.h"

namespace Dodov {

namespace {

// Marks a draw without a texture, as DrawLine uses it; LoadTexture and UnloadTexture ignore it.
constexpr unsigned kNoTexture = 0xFFFFFFFFu;
constexpr unsigned kLineRenderFlags = 0x01;

// Two triangles need 6 vertices and two lines need 4. The early return keeps a negative count from
// becoming a huge unsigned number.
uint32_t VertexCount(PrimitiveType type, int count) {
    if (count <= 0) {
        return 0;
    }
    switch (type) {
        case PRIMITIVE_TRIANGLE_LIST:
            return 3u * static_cast<uint32_t>(count);
        case PRIMITIVE_LINE_LIST:
            return 2u * static_cast<uint32_t>(count);
        default:
            return 0;  // strips and fans are not used by any control
    }
}

}  // namespace

Graphics::Graphics() {
    mMatrixStack.push_back(VectorMath::Matrix4());
}

Graphics::~Graphics() {
    DiscardBatches();
    mBatches.Release();
    mProperties.Release();
}

void Graphics::Begin() {
    ClearDrawing();
    if (mRenderer != nullptr) {
        mRenderer->OnDrawBegin();
    }
}

void Graphics::End() {
    if (mRenderer != nullptr) {
        // Pending batches go out before the stencil is turned off, so the mask they were recorded
        // under still limits them.
        DrawBatches();
        if (mCurrentMask != -1) {
            // Whatever draws after the UI must not be limited by its last mask.
            mRenderer->SetStencilState(IRenderer::STENCIL_OFF);
            mCurrentMask = -1;
        }
        mRenderer->OnDrawEnd();
    }
}

void Graphics::ClearDrawing() {
    mCurrentMask = -1;
    mMatrixStack.clear();
    mMatrixStack.push_back(VectorMath::Matrix4());
    mStencilMatrix = VectorMath::Matrix4();
    DiscardBatches();
    mPendingVertices = 0;
    mMatrixChanged = true;
    mPropertiesChanged = false;
    mProperties.Clear();
    // The back end starts its storage again with the frame.
    mAllocated = 0;
    mLastBlockStart = 0;
    mLastBlock = nullptr;
}

// Releases the property array each batch holds before emptying the list. The vertex counters are
// left alone; ClearDrawing and DrawBatches reset them themselves.
void Graphics::DiscardBatches() {
    for (DrawBatch& batch : mBatches) {
        batch.properties.Release();
    }
    mBatches.Clear();
}

void Graphics::DrawBatches() {
    // Without a commit the allocation counters must stay as they are, since blocks handed out but
    // not drawn still take up places in front of the next one.
    if (mPendingVertices == 0 || mRenderer == nullptr) {
        return;
    }
    // The vertices already lie in storage the renderer handed out, so only their number is passed.
    mRenderer->OnCommitVertexBuffer(nullptr, mPendingVertices);
    for (const DrawBatch& batch : mBatches) {
        mRenderer->OnDrawBatch(batch);
    }
    DiscardBatches();
    mPendingVertices = 0;
    // Later batches count from the first vertex handed out after this commit.
    mAllocated = 0;
    mLastBlockStart = 0;
    mLastBlock = nullptr;
}

void Graphics::PushMatrix(const VectorMath::Matrix4& m) {
    mMatrixStack.push_back(mMatrixStack.empty() ? m : mMatrixStack.back() * m);
    mMatrixChanged = true;
}

// Can remove the base identity too. GetTopMatrix then returns null and the next PushMatrix stores
// its matrix alone.
void Graphics::PopMatrix() {
    if (!mMatrixStack.empty()) {
        mMatrixStack.pop_back();
    }
    mMatrixChanged = true;
}

const VectorMath::Matrix4* Graphics::GetTopMatrix() const {
    return mMatrixStack.empty() ? nullptr : &mMatrixStack.back();
}

// Replaces the value of a known key, so a key has one entry at most. Setting the same value again
// still marks a change, and the next draw then opens a new batch.
void Graphics::SetProperty(unsigned key, unsigned long value) {
    for (uint32_t i = mProperties.Count(); i > 0; --i) {
        if (mProperties[i - 1].key == key) {
            mProperties[i - 1].value = value;
            mPropertiesChanged = true;
            return;
        }
    }
    mProperties.Add({key, value});
    mPropertiesChanged = true;
}

// Leaves the output untouched when the key is not set.
bool Graphics::GetProperty(unsigned key, unsigned long* out) const {
    if (out == nullptr) {
        return false;
    }
    for (const DrawProperty& property : mProperties) {
        if (property.key == key) {
            *out = static_cast<unsigned long>(property.value);
            return true;
        }
    }
    return false;
}

void Graphics::ClearProperties() {
    mPropertiesChanged = !mProperties.Empty();
    mProperties.Clear();
}

int Graphics::AcquireTextureRange() {
    for (size_t i = 0; i < mTextureRangeTaken.size(); ++i) {
        if (!mTextureRangeTaken[i]) {
            mTextureRangeTaken[i] = true;
            return static_cast<int>(i);
        }
    }
    // The last range, 2046, ends at 2047 * 1048576 - 1 = 2146435071, which still fits an int.
    if (mTextureRangeTaken.size() >= static_cast<size_t>(kTextureRanges)) {
        return -1;
    }
    mTextureRangeTaken.push_back(true);
    return static_cast<int>(mTextureRangeTaken.size() - 1);
}

void Graphics::ReleaseTextureRange(int range) {
    // The -1 of a failed AcquireTextureRange is ignored here, so it can be handed back without a
    // check.
    if (range >= 0 && static_cast<size_t>(range) < mTextureRangeTaken.size()) {
        mTextureRangeTaken[static_cast<size_t>(range)] = false;
    }
}

void Graphics::LoadTexture(unsigned id, const char* path) {
    if (id == kNoTexture) {
        return;  // a scene texture without a back-end id
    }
    if (mRenderer != nullptr) {
        mRenderer->OnLoadTexture(static_cast<int>(id), path);
    }
}

void Graphics::UnloadTexture(unsigned id) {
    if (id == kNoTexture) {
        return;
    }
    if (mRenderer != nullptr) {
        mRenderer->OnUnloadTexture(static_cast<int>(id));
    }
}

GUIVertex* Graphics::AllocateVertices(int n) {
    if (mRenderer == nullptr || n <= 0) {
        return nullptr;
    }
    GUIVertex* block = mRenderer->AllocateVertices(n);
    if (block != nullptr) {
        // With 6 vertices handed out since the commit, a block of 3 starts at 6 and mAllocated
        // becomes 9. A failed allocation changes none of this.
        mLastBlock = block;
        mLastBlockStart = mAllocated;
        mAllocated += static_cast<uint32_t>(n);
    }
    return block;
}

void Graphics::DrawPrimitives(unsigned texture, PrimitiveType type, int count, GUIVertex* vertices,
                              unsigned renderFlags, bool stencil, int maskId) {
    if (mRenderer == nullptr) {
        return;
    }
    // Only the block just handed out has a known place in the back end's storage.
    const bool known = vertices != nullptr && vertices == mLastBlock;
    // Record moves mLastBlockStart past the vertices it used, so this is what is left of the
    // block. After 6 of 6 are drawn it is 0, and drawing the same pointer again records nothing.
    const uint32_t blockSize = known ? mAllocated - mLastBlockStart : 0;
    // Kept to detect a commit further down: the count was not 0 before and is 0 after it.
    const uint32_t committed = mPendingVertices;
    if (stencil) {
        if (maskId == mCurrentMask) {
            return;  // the stencil already holds this shape
        }
        // Batches recorded earlier must be drawn under the old stencil state, before it changes to
        // writing.
        if (!mBatches.Empty()) {
            DrawBatches();
        }
        mRenderer->SetStencilState(IRenderer::STENCIL_WRITE_MASK);
    } else if (maskId != mCurrentMask) {
        // With mask 3 in the stencil, a draw with id -1 first sends out the batches that mask
        // limits, then turns masking off.
        DrawBatches();
        mRenderer->SetStencilState(IRenderer::STENCIL_OFF);
        mCurrentMask = -1;
    }
    if (known && committed != 0 && mPendingVertices == 0) {
        // The block was taken before that commit and so lies in the committed part of the back
        // end's storage; the draw moves its vertices after the commit.
        const std::vector<GUIVertex> copy(vertices, vertices + blockSize);
        // The commit reset the counters, so the new block starts at 0 and becomes the last block,
        // as Record expects. If the renderer has no room, the null pointer makes the test below
        // skip the draw.
        vertices = AllocateVertices(static_cast<int>(blockSize));
        if (vertices != nullptr) {
            std::copy(copy.begin(), copy.end(), vertices);
        }
    }
    const uint32_t vertexCount = VertexCount(type, count);
    // A count that needs more vertices than the block has left is dropped: two triangles need 6,
    // so a block of 3 is not drawn.
    if (known && vertices != nullptr && vertexCount <= blockSize) {
        Record(texture, type, count, vertices, vertexCount, renderFlags, stencil);
    }
    if (stencil) {
        // The shape has to be drawn while the stencil is still in its writing state; only then can
        // later draws be tested against it.
        DrawBatches();
        mRenderer->SetStencilState(IRenderer::STENCIL_TEST_MASK);
        mCurrentMask = maskId;
    }
}

void Graphics::Record(unsigned texture, PrimitiveType type, int count, GUIVertex* vertices,
                      uint32_t vertexCount, unsigned renderFlags, bool stencil) {
    if (mPreTransform) {
        // Mask shapes are placed by the stencil matrix and ignore the matrix stack.
        const VectorMath::Matrix4* m = stencil ? &mStencilMatrix : GetTopMatrix();
        if (m != nullptr) {
            for (uint32_t i = 0; i < vertexCount; ++i) {
                // The whole result is computed before x, y and z are overwritten, since each of
                // them depends on all three old values. The fourth component 1 lets translation
                // act.
                const VectorMath::Vector4 p =
                    *m * VectorMath::Vector4{vertices[i].x, vertices[i].y, vertices[i].z, 1.0f};
                vertices[i].x = p.x;
                vertices[i].y = p.y;
                vertices[i].z = p.z;
            }
        }
    }
    DrawBatch* last = mBatches.Empty() ? nullptr : &mBatches[mBatches.Count() - 1];
    // Lists can be appended to each other, unlike strips and fans. Transformed vertices already
    // carry their matrix, so a matrix change matters only without pre-transform. The vertices must
    // also adjoin: a batch covering 0 to 5 takes a block starting at 6, but not one at 9. Mask ids
    // need no test, because DrawPrimitives draws pending batches when the mask changes.
    const bool joins =
        last != nullptr && (type == PRIMITIVE_TRIANGLE_LIST || type == PRIMITIVE_LINE_LIST) &&
        last->primitiveType == type && last->texture == texture &&
        last->renderFlags == renderFlags && (mPreTransform || !mMatrixChanged) &&
        !mPropertiesChanged && last->vertexStart + last->vertexCount == mLastBlockStart;
    if (!joins) {
        DrawBatch batch;
        batch.primitiveType = type;
        batch.primitiveCount = 0;
        batch.vertexStart = mLastBlockStart;
        batch.vertexCount = 0;
        batch.texture = texture;
        if (!mPreTransform) {
            const VectorMath::Matrix4* top = GetTopMatrix();
            batch.transform =
                stencil ? mStencilMatrix : (top != nullptr ? *top : VectorMath::Matrix4());
        }
        batch.renderFlags = renderFlags;
        batch.properties = mProperties;
        mPropertiesChanged = false;  // the new batch carries the current properties
        mBatches.Add(batch);
        batch.properties.Release();
        // Until now this was null or pointed at the batch before the new one.
        last = &mBatches[mBatches.Count() - 1];
    }
    last->vertexCount += vertexCount;
    last->primitiveCount += static_cast<uint32_t>(count);
    mPendingVertices += vertexCount;
    // The block is used: a later draw must take a new one.
    mLastBlockStart += vertexCount;
    mMatrixChanged = false;
}

void Graphics::RectangleVertices(GUIVertex* v, float x, float y, float w, float h, float uLeft,
                                 float vTop, float uRight, float vBottom, unsigned colour,
                                 float skew) {
    const float offset =
        skew == 0.0f ? 0.0f : std::tan(skew * VectorMath::Constants::DEG_TO_RAD) * h;
    const float x0 = x + offset;
    const float x1 = x0 + w;
    const float y0 = y;
    const float y1 = y + h;
    // Two triangles share the diagonal from top right to bottom left, so those two corners appear
    // twice. DrawRectangle_ExternalTexture must therefore allocate 6 vertices.
    v[0] = {x0, y0, 0.0f, uLeft, vTop, colour};
    v[1] = {x1, y0, 0.0f, uRight, vTop, colour};
    v[2] = {x0, y1, 0.0f, uLeft, vBottom, colour};
    v[3] = {x0, y1, 0.0f, uLeft, vBottom, colour};
    v[4] = {x1, y0, 0.0f, uRight, vTop, colour};
    v[5] = {x1, y1, 0.0f, uRight, vBottom, colour};
}

void Graphics::DrawRectangle(unsigned texture, float x, float y, float w, float h, float uLeft,
                             float vTop, float uRight, float vBottom, unsigned colour, float skew,
                             bool stencil, int maskId) {
    DrawRectangle_ExternalTexture(texture, 0, x, y, w, h, uLeft, vTop, uRight, vBottom, colour,
                                  skew, stencil, maskId);
}

void Graphics::DrawRectangle_ExternalTexture(unsigned id, RenderFlags flags, float x, float y,
                                             float w, float h, float uLeft, float vTop,
                                             float uRight, float vBottom, unsigned colour,
                                             float skew, bool stencil, int maskId) {
    GUIVertex* v = AllocateVertices(6);
    if (v == nullptr) {
        return;
    }
    RectangleVertices(v, x, y, w, h, uLeft, vTop, uRight, vBottom, colour, skew);
    DrawPrimitives(id, PRIMITIVE_TRIANGLE_LIST, 2, v, flags, stencil, maskId);
}

void Graphics::DrawRectangle(unsigned texture, float x, float y, float w, float h,
                             unsigned colour) {
    // Shows the whole texture, unskewed. Mask id -1 draws it outside any mask and so ends the one
    // in place.
    DrawRectangle(texture, x, y, w, h, 0.0f, 0.0f, 1.0f, 1.0f, colour, 0.0f, false, -1);
}

// Sends the line as one triangle whose first two corners coincide, so it fits the triangle list
// path. Its own render flags keep it out of batches with other flags.
void Graphics::DrawLine(float x0, float y0, float z0, float x1, float y1, float z1,
                        unsigned colour) {
    GUIVertex* v = AllocateVertices(3);
    if (v == nullptr) {
        return;
    }
    v[0] = {x0, y0, z0, 0.0f, 0.0f, colour};
    v[1] = {x0, y0, z0, 0.0f, 0.0f, colour};
    v[2] = {x1, y1, z1, 0.0f, 0.0f, colour};
    DrawPrimitives(kNoTexture, PRIMITIVE_TRIANGLE_LIST, 1, v, kLineRenderFlags, false, -1);
}

}  // namespace Dodov
