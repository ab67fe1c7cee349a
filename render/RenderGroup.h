#pragma once
// One layer of a frame: its drawables (drawn in list order, not owned, alive until the frame is
// submitted), two sort keys (ascending; equal keys keep the order of adding), where it draws
// (null = the main frame buffer, the only target the renderer supports), its camera (null =
// identity matrices) and what it clears first. Owned by whoever adds it to the renderer; the
// owner empties and refills `renderables` each frame.

#include <vector>

class RenderableBase;
class Texture;
struct Camera;

struct RenderGroup {
    std::vector<RenderableBase*> renderables;
    float sortKey = 0.0f;
    float subSortKey = 0.0f;
    Texture* renderTarget = nullptr;
    Camera* camera = nullptr;
    bool clearColor = false;
    bool clearDepth = false;
    float clearDepthValue = 1.0f;

    void SetRenderTarget(Texture* target) { renderTarget = target; }
    // The target's size; (0, 0) without a target.
    void GetViewportDimensions(int* width, int* height) const;
};
