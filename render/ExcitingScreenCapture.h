#pragma once
// A ring of small captured frames shown as thumbnails. Capture() copies a window of the source
// picture (1/zoom of its size, kept inside it) into the next of `count` 64 x 36 render-target
// textures, overwriting the oldest; Render() shows them all, the newest at `origin` and each
// older one a further `step` away, at 64 x 36 times `thumbScale` (0: not seen). Main thread only.

#include <memory>
#include <vector>

#include "render/CaptureFrame_ScreenEffect.h"
#include "render/RenderGroup.h"
#include "render/Vectors.h"

class Texture;
class TiledSprite;

class ExcitingScreenCapture final {
public:
    static constexpr int kThumbWidth = 64;
    static constexpr int kThumbHeight = 36;

    // A count below 1 makes an empty ring that captures and shows nothing.
    explicit ExcitingScreenCapture(int count);
    ~ExcitingScreenCapture();
    ExcitingScreenCapture(const ExcitingScreenCapture&) = delete;
    ExcitingScreenCapture& operator=(const ExcitingScreenCapture&) = delete;

    // What a capture sees besides the source picture: callers may add drawables to it.
    RenderGroup* GetCaptureRenderGroup() { return &capture.group; }
    // The picture the copy pass reads (not owned); none copies nothing.
    void SetSourceTexture(Texture* texture) { sourceTexture = texture; }
    // Copies the window of size 1/zoom centred at `centre` (0..1, v down, limited so that the
    // window stays inside the picture) into the next texture of the ring, this frame.
    void Capture(float zoom, const Vector2& centre);
    // Adds the thumbnails for this frame.
    void Render();

    // Thumbnails: sortKey 1, subSortKey 1, no target or camera, no clears.
    RenderGroup group;
    int newest = 0;
    int count = 0;
    Vector2 origin;
    Vector2 step;
    float thumbScale = 0.0f;
    std::vector<std::unique_ptr<TiledSprite>> captures;
    // Draws into the texture of the newest capture; its group starts like `group`.
    CaptureFrame_ScreenEffect capture;
    Texture* sourceTexture = nullptr;
};
