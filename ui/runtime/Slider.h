#pragma once
// A bar of three pieces with a draggable thumb over an integer range. Values and the thumb's
// place are measured from the range's minimum. Never masked.

#include <cstdint>

#include "ui/runtime/Control.h"
#include "ui/runtime/Event.h"

namespace Dodov {

struct SliderData;

class Slider final : public Control {
public:
    Slider(Scene* scene, Control* parent, const SliderData* data);
    // A slider with a record of its own: white, range 0..0.
    Slider();
    ~Slider() override;

    // Clamped into the range; raises the value event when the value changed. 2 without record.
    int SetValue(int value);
    int GetValue() const;
    // The maximum becomes at least the minimum; the value is clamped again.
    int SetRange(int min, int max);
    int GetRange(int& min, int& max) const;
    int SetStep(unsigned step);
    unsigned GetStep() const;
    int SetThumbSize(unsigned width, unsigned height);
    int SetStartTexture(const char* name);
    int SetMiddleTexture(const char* name);
    int SetEndTexture(const char* name);
    int SetThumbTexture(const char* name);
    void SetColor(unsigned color);
    unsigned GetColor() const;
    bool IsDragging() const { return mDragging; }
    // Left edge of the thumb in the slider's space.
    float GetThumbX() const;

    Control* Clone() override;
    bool OnPointsDown(Point* points, int count) override;
    bool OnPointsUp(Point* points, int count) override;
    bool OnPointsMove(Point* points, int count) override;
    void ApplyKeyFrame(const KeyFrameData* from, const KeyFrameData* to, float t) override;
    void Draw(Graphics* graphics) override;

    // Argument: the new value.
    Event<int> mOnValueChanged;

private:
    SliderData* Record() const;
    int SetTextureField(uint32_t SliderData::*field, const char* name);

    bool mDragging = false;
    Point mLastPoint = {0.0f, 0.0f};
};

}  // namespace Dodov
