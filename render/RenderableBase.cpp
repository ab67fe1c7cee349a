/*
 * Supplies empty defaults so that a simple drawable need not implement the optional operations.
 */
#include "render/RenderableBase.h"

// Declared pure, yet it needs a body because derived destructors call it.
RenderableBase::~RenderableBase() = default;

void RenderableBase::SetSpriteAlpha(const float&) {}
void RenderableBase::PlayAnimation(const char*) {}
void RenderableBase::PlayAnimationOnObject(const char*, const char*) {}
void RenderableBase::PlayAnimationInterrupt(const char*, bool) {}
void RenderableBase::EndAnimGoToIdle(const char*) {}
bool RenderableBase::GetObjectPosition(std::string, Vector3*) {
    return false;
}
void RenderableBase::Update() {}
void RenderableBase::ReloadTextureByName(std::string) {}
