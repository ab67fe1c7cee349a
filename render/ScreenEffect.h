#pragma once
// A full-screen pass: a render group holding one drawable that covers the screen with a quad in
// clip space, drawn with the effect "ScreenEffect" and a technique choosing the pass. Render()
// adds the group to the renderer for this frame. Main thread only.

#include "render/RenderGroup.h"
#include "render/Renderable.h"

// Sets the effect and technique of `r` and gives it the full-screen quad (corners (-1, 1),
// (-1, -1), (1, 1), (1, -1) with texture coordinates whose v = 0 is the top edge). False when the
// technique could not be built or the quad not uploaded.
bool MakeFullscreenBlit(Renderable& r, const char* effect, const char* technique);

class ScreenEffect {
public:
    virtual ~ScreenEffect();
    virtual void Render() = 0;

    RenderGroup group;
    Renderable drawable;

protected:
    ScreenEffect() = default;
    ScreenEffect(const ScreenEffect&) = delete;
    ScreenEffect& operator=(const ScreenEffect&) = delete;
};
