#pragma once
// A control never drawn as itself: its textured rectangle is written into the stencil, and the
// controls that name it as their mask are drawn only inside that shape.

#include "ui/runtime/Control.h"

namespace Dodov {

struct MaskData;

class Mask final : public Control {
public:
    Mask(Scene* scene, Control* parent, const MaskData* data);
    // A mask with a record of its own.
    Mask();
    ~Mask() override;

    // 2 without scene.
    int SetTexture(const char* name);
    int SetUVs(float left, float top, float right, float bottom);
    const float* GetUVs() const { return mUV; }
    void SetSkew(float degrees);
    float GetSkew() const;

    Control* Clone() override;
    void ApplyKeyFrame(const KeyFrameData* from, const KeyFrameData* to, float t) override;
    // Draws nothing: a mask shows only through the controls it limits.
    void Draw(Graphics* graphics) override;
    // Writes the shape into the stencil, placed by the mask's whole chain of transforms so it
    // masks where it is shown however its ancestors move.
    void DrawMask(Graphics* graphics) override;

private:
    MaskData* Record() const;

    float mUV[4] = {0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace Dodov
