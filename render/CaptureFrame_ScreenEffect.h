#pragma once
// The copy pass: shows the part of a source picture given by a scale and an offset (the window
// of size 1/scale centred at 0.5 - offset / 2), filtered ("CopyInterp") or texel by texel
// ("CopyNoInterp").

#include "render/ScreenEffect.h"
#include "system/float_point_struct.h"

class Texture;

class CaptureFrame_ScreenEffect final : public ScreenEffect {
public:
    // Offset (0, 0), scale (1, 1). False (nothing added to the group) when the pass could not be
    // built.
    bool Init(bool interpolate);
    void SetScaleAndOffset(const float_point_struct& scale, const float_point_struct& offset);
    // The picture copied (gSourceTexture with its size); null copies nothing.
    void SetSourceTexture(const Texture* source);
    // Hands scale and offset to the pass (gUVOffset) and adds the group.
    void Render() override;

    float_point_struct offset;
    float_point_struct scale{1.0f, 1.0f};
};
