#pragma once
// Free helpers of the UI runtime: anchoring a control's rectangle inside its parent, the easing
// curves of key-frame animation and the (silent) console print.

#include <cstdint>

#include "ui/runtime/Control.h"
#include "ui/runtime/Vector2.h"

namespace Dodov {

enum AnchorFlags : uint32_t {
    ANCHOR_TOP = 0x00000001,              // top edge keeps the rectangle's own y
    ANCHOR_BOTTOM = 0x00000002,           // bottom edge at `bottom` above the parent's bottom
    ANCHOR_LEFT = 0x00000004,             // left edge keeps the rectangle's own x
    ANCHOR_RIGHT = 0x00000008,            // right edge at `right` left of the parent's right
    ANCHOR_TOP_RELATIVE = 0x10000000,     // top edge at top x parent height
    ANCHOR_BOTTOM_RELATIVE = 0x20000000,  // bottom edge at bottom x parent height
    ANCHOR_LEFT_RELATIVE = 0x40000000,    // left edge at left x parent width
    ANCHOR_RIGHT_RELATIVE = 0x80000000,   // right edge at right x parent width
};

// Moves the anchored edges of `rectangle` inside `parent`; a single anchored edge of an axis
// carries the other at the old size. `center` keeps its proportion of the new size.
void ComputeAnchoredRectangle(Rectangle& rectangle, VectorMath::Vector2& center,
                              const Rectangle& parent, uint32_t flags, float left, float right,
                              float top, float bottom);

float EaseIn(float t, float power);
float EaseOut(float t, float power);
// t for type 0 or amount 0; otherwise ease in (1), out (2) or in and out (other types) with the
// power 1 + |amount clamped to 0..100| / 100 x 4.
float CalculateEase(float t, uint32_t type, int32_t amount);

void PrintToConsole(const char* format, ...);

}  // namespace Dodov
