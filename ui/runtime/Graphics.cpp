#include "ui/runtime/Graphics.h"

#include "ui/runtime/IRenderer.h"

namespace Dodov {

Graphics::Graphics() {
    mMatrixStack.push_back(VectorMath::Matrix4());
}

void Graphics::Begin() {
    ClearDrawing();
    if (mRenderer != nullptr) {
        mRenderer->OnDrawBegin();
    }
}

void Graphics::End() {
    if (mRenderer != nullptr) {
        mRenderer->OnDrawEnd();
    }
}

void Graphics::ClearDrawing() {
    mMatrixStack.clear();
    mMatrixStack.push_back(VectorMath::Matrix4());
    mStencilMatrix = VectorMath::Matrix4();
    mMatrixChanged = true;
}

void Graphics::PushMatrix(const VectorMath::Matrix4& m) {
    mMatrixStack.push_back(mMatrixStack.empty() ? m : mMatrixStack.back() * m);
    mMatrixChanged = true;
}

void Graphics::PopMatrix() {
    if (!mMatrixStack.empty()) {
        mMatrixStack.pop_back();
    }
    mMatrixChanged = true;
}

const VectorMath::Matrix4* Graphics::GetTopMatrix() const {
    return mMatrixStack.empty() ? nullptr : &mMatrixStack.back();
}

void Graphics::LoadTexture(unsigned id, const char* path) {
    if (mRenderer != nullptr) {
        mRenderer->OnLoadTexture(static_cast<int>(id), path);
    }
}

void Graphics::UnloadTexture(unsigned id) {
    if (mRenderer != nullptr) {
        mRenderer->OnUnloadTexture(static_cast<int>(id));
    }
}

}  // namespace Dodov
