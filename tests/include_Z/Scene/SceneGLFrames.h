#pragma once
// What the scene GL tests share: a 1280x720 frame of a scene, the cameras its Init would make,
// and a count of where two frames differ.

#include <algorithm>
#include <memory>

#include "include_Z/Scene/Scene.h"
#include "render/Camera.h"
#include "render/Renderer.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/GLTestContext.h"

namespace scene_gl {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// The scene's cameras and render groups, made as Init makes them.
inline void GiveCameras(Scene& scene) {
    for (std::shared_ptr<Camera>& camera : scene.mCameras) {
        camera = std::make_shared<Camera>();
        camera->aspectRatio = static_cast<float>(kWidth) / kHeight;
    }
    for (RenderGroup& group : scene.mRenderGroups) {
        group.camera = scene.mCameras[0].get();
    }
}

// The frame of `scene` as the running fight draws it.
inline CapturedPixels Draw(GLTestContext& gl, Scene& scene) {
    scene.Render();
    gl.renderer().SubmitDrawCommands();
    return ReadWindowPixels(0, 0, kWidth, kHeight);
}

// Pixels of columns [from, to] where two frames differ.
inline int Changed(const CapturedPixels& a, const CapturedPixels& b, int from, int to) {
    int count = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = std::max(from, 0); x <= std::min(to, kWidth - 1); ++x) {
            count += a.RGB(x, y) != b.RGB(x, y) ? 1 : 0;
        }
    }
    return count;
}

}  // namespace scene_gl
