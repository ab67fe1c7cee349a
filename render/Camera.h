#pragma once
// A render group's camera: a right-handed look-at view and a perspective projection with clip
// depth 0..1. Matrices are row-major for row vectors (Matrix44.h). Plain record; users write the
// fields directly.

#include "render/Matrix44.h"
#include "render/Rect.h"
#include "render/Vectors.h"

struct Camera {
    // View width / height.
    float aspectRatio = 16.0f / 9.0f;
    // Horizontal field of view, radians.
    float fieldOfView = 0.7853982f;
    Vector3 position{0.0f, 0.0f, 0.0f};
    Vector3 up{0.0f, 1.0f, 0.0f};
    // The look-at target is position + direction.
    Vector3 direction{0.0f, 0.0f, -1.0f};
    float nearPlane = 3.0f;
    float farPlane = 20000.0f;
    // The rectangle last given to LookAtRect (the 3D stage background tilts with its lower edge).
    Rect<float> lookAtRect;

    Matrix44 GetWorldToView() const;
    Matrix44 GetViewToClip() const;
    // World-to-view applied first.
    Matrix44 GetWorldToClip() const;
    // Centres the camera on the rectangle (x0..x1, y0..y1) at the distance where its width fills
    // the horizontal field of view at z = 0; the height is not considered.
    void LookAtRect(const Rect<float>& r);
};
