/*
 * Turns a camera's fields into view and projection matrices for row vectors. Nothing is cached, so
 * a changed field takes effect at the next call. LookAtRect works the other way and sets position,
 * direction and up from a rectangle; it reads fieldOfView, so set that first.
 */
#include "render/Camera.h"

#include <algorithm>
#include <cmath>

namespace {

Vector3 Sub(const Vector3& a, const Vector3& b) {
    return Vector3{a.x - b.x, a.y - b.y, a.z - b.z};
}

Vector3 Cross(const Vector3& a, const Vector3& b) {
    return Vector3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Dot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// A degenerate vector becomes the up axis rather than NaN.
Vector3 Normalize(const Vector3& v) {
    const float length = std::sqrt(Dot(v, v));
    if (length > 1e-6f) {
        return Vector3{v.x / length, v.y / length, v.z / length};
    }
    return Vector3{0.0f, 1.0f, 0.0f};
}

}  // namespace

Matrix44 Camera::GetWorldToView() const {
    const Vector3 eye = position;
    const Vector3 target{position.x + direction.x, position.y + direction.y,
                         position.z + direction.z};
    const Vector3 z = Normalize(Sub(eye, target));
    // If up is parallel to the view direction the cross product is zero, and Normalize puts (0, 1,
    // 0) in place of a true right axis.
    const Vector3 x = Normalize(Cross(up, z));
    const Vector3 y = Cross(z, x);
    Matrix44 r;
    r.m[0] = x.x;
    r.m[1] = y.x;
    r.m[2] = z.x;
    r.m[3] = 0.0f;
    r.m[4] = x.y;
    r.m[5] = y.y;
    r.m[6] = z.y;
    r.m[7] = 0.0f;
    r.m[8] = x.z;
    r.m[9] = y.z;
    r.m[10] = z.z;
    r.m[11] = 0.0f;
    r.m[12] = -Dot(x, eye);
    r.m[13] = -Dot(y, eye);
    r.m[14] = -Dot(z, eye);
    r.m[15] = 1.0f;
    return r;
}

Matrix44 Camera::GetViewToClip() const {
    // tan(h) is tan(fieldOfView / 2) / aspectRatio, which turns the horizontal angle into the
    // vertical scale. The defaults give a yScale of about 4.29 and, after the division by a, an x
    // scale of about 2.41.
    const double h = std::atan2(std::tan(0.5 * static_cast<double>(fieldOfView)),
                                static_cast<double>(aspectRatio));
    const float yScale = static_cast<float>(1.0 / std::tan(h));
    float n = nearPlane;
    float minimumFar = 1.01f * n;
    if (n < 1e-6f) {
        n = 1e-6f;
        minimumFar = 1.01e-6f;
    } else if (n > 1000000.0f) {
        n = 1000000.0f;
        minimumFar = 1010000.0f;
    }
    // Keeping the far plane at 1.01 n or more stops n - f from being zero in the divisions below.
    const float f = std::max(farPlane, minimumFar);
    const float a = aspectRatio > 0.01f ? aspectRatio : 0.01f;
    Matrix44 r;
    for (float& e : r.m) {
        e = 0.0f;
    }
    r.at(0, 0) = yScale / a;
    r.at(1, 1) = yScale;
    r.at(2, 2) = f / (n - f);
    r.at(2, 3) = -1.0f;
    r.at(3, 2) = n * f / (n - f);
    return r;
}

Matrix44 Camera::GetWorldToClip() const {
    return GetWorldToView() * GetViewToClip();
}

void Camera::LookAtRect(const Rect<float>& r) {
    lookAtRect = r;
    up = Vector3{0.0f, 1.0f, 0.0f};
    direction = Vector3{0.0f, 0.0f, -1.0f};
    const float width = r.x1 - r.x0;
    // At the default 45 degrees, a rectangle 1280 wide puts the camera at a z of about 1545.
    position = Vector3{r.x0 + width / 2.0f, r.y0 + (r.y1 - r.y0) / 2.0f,
                       width / (2.0f * std::tan(0.5f * fieldOfView))};
}
