#pragma once
// One of the small golden quads that pop out of a life bar where life was lost, rise, spin, fall
// and fade, drawn with the debug-draw layer. Its frame: x 0..1280 to the right, y 0..720 upward.
// A plain record (no pointer, no padding): the fight's savestate copies fragments as bytes.

#include <cstdint>

#include "render/Color32BGRA.h"
#include "render/Rect.h"

class HudLifeBarBit final {
public:
    // The rectangle's x0/x1 are its left and right x, y0/y1 its first and second y.
    HudLifeBarBit(const Rect<float>& rect, Color32BGRA colour, int32_t lifetime,
                  int32_t fadeFrames);

    // One simulated frame of motion.
    void InternalUpdate();
    // Queues its quad on the debug-draw layer.
    void InternalRender() const;
    // The fragment's colour as drawn now (its alpha fades over the last fade frames).
    Color32BGRA CurrentColour() const;
    bool Expired() const { return age > lifetime; }

    Color32BGRA colour;
    float centreX = 0.0f, centreY = 0.0f;
    float width = 0.0f, height = 0.0f;
    float velocityX = 0.0f, velocityY = 0.0f;
    float accelerationX = 0.0f, accelerationY = 0.0f;
    float scaleX = 1.0f, scaleY = 1.0f;
    float scaleStepX = 0.0f, scaleStepY = 0.0f;
    float angle = 0.0f, angleStep = 0.0f;
    int32_t lifetime = 0;
    int32_t age = 0;
    int32_t fadeFrames = 0;
};
