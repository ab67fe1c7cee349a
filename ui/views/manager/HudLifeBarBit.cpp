/*
 * Moves one quad by a fixed step per frame, fades its alpha near the end of its life and hands its
 * rotated corners to the debug-draw layer in screen fractions.
 */
#include "ui/views/manager/HudLifeBarBit.h"

#include <algorithm>
#include <cmath>

#include "render/DebugDraw.h"

namespace {
constexpr float kScreenW = 1280.0f;
constexpr float kScreenH = 720.0f;
}  // namespace

HudLifeBarBit::HudLifeBarBit(const Rect<float>& rect, Color32BGRA c, int32_t frames, int32_t fade)
    : colour(c),
      centreX(rect.x0 + (rect.x1 - rect.x0) * 0.5f),
      centreY(rect.y0 + (rect.y1 - rect.y0) * 0.5f),
      width(rect.x1 - rect.x0),
      height(rect.y1 - rect.y0),
      lifetime(frames),
      fadeFrames(fade) {}

void HudLifeBarBit::InternalUpdate() {
    ++age;
    // Velocity changes before it is used: from -10 with acceleration 2, the first frame moves by
    // -8, which raises centreY by 8.
    velocityX += accelerationX;
    velocityY += accelerationY;
    centreX += velocityX;
    centreY -= velocityY;
    scaleX += scaleStepX;
    scaleY += scaleStepY;
    angle += angleStep;
}

Color32BGRA HudLifeBarBit::CurrentColour() const {
    Color32BGRA c = colour;
    const int32_t left = lifetime - age;
    if (fadeFrames > 0 && left < fadeFrames) {
        // With lifetime 14 and fade 7, age 8 leaves 6 frames: 6/7 of 255, stored as 218. The clamp
        // covers ages past the lifetime.
        const float f = static_cast<float>(left) / static_cast<float>(fadeFrames) * 255.0f;
        c.a = static_cast<uint8_t>(std::min(std::max(f, 0.0f), 255.0f));
    }
    return c;
}

void HudLifeBarBit::InternalRender() const {
    const float w = width * scaleX * 0.5f;
    const float h = height * scaleY * 0.5f;
    const float cosA = std::cos(angle);
    const float sinA = std::sin(angle);
    // Rotates in pixels before dividing by the unequal screen sides, so spinning does not skew the
    // quad.
    const auto corner = [&](float x, float y) {
        return Vector3{(x * cosA - y * sinA + centreX) / kScreenW,
                       (x * sinA + y * cosA + centreY) / kScreenH, 0.0f};
    };
    DebugDraw::DrawScreenRect(corner(-w, -h), corner(w, -h), corner(-w, h), corner(w, h),
                              CurrentColour());
}
