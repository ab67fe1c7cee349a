/*
 * Computes layout and easing values from its arguments alone, keeping no state.
 * ComputeAnchoredRectangle runs the same edge rule, AnchorAxis, once per axis and then rescales
 * the centre, while CalculateEase turns an ease type and amount into a power curve built on EaseIn
 * and EaseOut.
 */
#include "ui/runtime/SystemFunctions.h"

#include "ui/runtime/Functions.h"

namespace Dodov {

namespace {

// One axis: the edges from their anchors, or free; returns {low, high}.
void AnchorAxis(float position, float extent, float parentPosition, float parentExtent,
                bool lowFixed, bool lowRelative, float low, bool highFixed, bool highRelative,
                float high, float* outLow, float* outHigh) {
    // A fixed anchor wins over a relative one on the same edge. With neither edge anchored, the
    // old position and extent pass through unchanged.
    bool lowAnchored = true;
    float a = position;
    if (lowFixed) {
        a = position;
    } else if (lowRelative) {
        a = low * parentExtent;
    } else {
        lowAnchored = false;
    }
    bool highAnchored = true;
    float b = position + extent;
    if (highFixed) {
        b = parentPosition + parentExtent - high;
    } else if (highRelative) {
        b = high * parentExtent;
    } else {
        highAnchored = false;
    }
    // With x 10, width 50, a parent from 0 to 200 and only the right edge fixed at 20, b is 180
    // and a becomes 130. With the left edge fixed too, a stays 10 and the width grows to 170.
    if (lowAnchored && !highAnchored) {
        b = a + extent;
    } else if (highAnchored && !lowAnchored) {
        a = b - extent;
    }
    *outLow = a;
    *outHigh = b;
}

}  // namespace

void ComputeAnchoredRectangle(Rectangle& rectangle, VectorMath::Vector2& center,
                              const Rectangle& parent, uint32_t flags, float left, float right,
                              float top, float bottom) {
    // The proportions are taken before the rectangle is overwritten. A zero size gives 0 instead
    // of a division by zero.
    const float cx = rectangle.width != 0.0f ? center.x / rectangle.width : 0.0f;
    const float cy = rectangle.height != 0.0f ? center.y / rectangle.height : 0.0f;
    float l, r, t, b;
    AnchorAxis(rectangle.x, rectangle.width, parent.x, parent.width, flags & ANCHOR_LEFT,
               flags & ANCHOR_LEFT_RELATIVE, left, flags & ANCHOR_RIGHT,
               flags & ANCHOR_RIGHT_RELATIVE, right, &l, &r);
    AnchorAxis(rectangle.y, rectangle.height, parent.y, parent.height, flags & ANCHOR_TOP,
               flags & ANCHOR_TOP_RELATIVE, top, flags & ANCHOR_BOTTOM,
               flags & ANCHOR_BOTTOM_RELATIVE, bottom, &t, &b);
    rectangle = {l, t, r - l, b - t};
    center = {(r - l) * cx, (b - t) * cy};
}

float EaseIn(float t, float power) {
    return VectorMath::Functions::Pow(t, power);
}

float EaseOut(float t, float power) {
    // EaseIn mirrored about the middle: with power 3, t 0.5 gives 0.125 there and 0.875 here.
    return 1.0f - VectorMath::Functions::Pow(1.0f - t, power);
}

float CalculateEase(float t, uint32_t type, int32_t amount) {
    if (type == 0 || amount == 0) {
        return t;
    }
    // Negative amounts become 0, which gives power 1 and so a straight line; an amount of 50 gives
    // power 3.
    const int32_t clamped = amount < 0 ? 0 : (amount > 100 ? 100 : amount);
    const float p = static_cast<float>(clamped < 0 ? -clamped : clamped) / 100.0f * 4.0f + 1.0f;
    if (type == 1) {
        return EaseIn(t, p);
    }
    if (type == 2) {
        return EaseOut(t, p);
    }
    // Each half is a curve at half scale, and the two meet at 0.5. With power 3, t 0.25 gives
    // 0.0625 and t 0.75 gives 0.9375.
    if (t < 0.5f) {
        return VectorMath::Functions::Pow(2.0f * t, p) * 0.5f;
    }
    return (1.0f - VectorMath::Functions::Pow(1.0f - (t - 0.5f) * 2.0f, p)) * 0.5f + 0.5f;
}

void PrintToConsole(const char*, ...) {}

}  // namespace Dodov
