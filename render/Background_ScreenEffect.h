#pragma once
// The background pass: technique "Background_ScreenEffects", streaked by the camera's velocity.

#include "render/ScreenEffect.h"

struct float_point_struct;

class Background_ScreenEffect final : public ScreenEffect {
public:
    // False (nothing added to the group) when the pass could not be built.
    bool Init();
    // gCameraVelocity := (x, y, length).
    void SetCameraVelocity(const float_point_struct& velocity);
    void Render() override;
};
