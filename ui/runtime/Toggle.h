#pragma once
// A two-texture switch: state 0 shows the on texture, any other the off texture. A release
// inside it flips the state and raises the state event. Never masked.

#include <cstdint>

#include "ui/runtime/Control.h"
#include "ui/runtime/Event.h"

namespace Dodov {

struct ToggleData;

class Toggle final : public Control {
public:
    enum State : int32_t { STATE_ON = 0, STATE_OFF = 1 };

    Toggle(Scene* scene, Control* parent, const ToggleData* data);
    // A toggle with a record of its own: white, off.
    Toggle();
    ~Toggle() override;

    int SetState(State state);
    State GetState() const { return mState; }
    int SetOnTexture(const char* name);
    int SetOffTexture(const char* name);
    void SetColor(unsigned color);
    unsigned GetColor() const;

    Control* Clone() override;
    bool OnPointsDown(Point* points, int count) override;
    bool OnPointsUp(Point* points, int count) override;
    void ApplyKeyFrame(const KeyFrameData* from, const KeyFrameData* to, float t) override;
    void Draw(Graphics* graphics) override;
    void Draw(Graphics* graphics, unsigned textureID);

    // Argument: the new state.
    Event<int> mOnStateChanged;

private:
    ToggleData* Record() const;

    State mState = STATE_OFF;
};

}  // namespace Dodov
