/*
 * Checks the camera's matrices against values worked out independently in each test. The view and
 * projection tests set the camera's public fields and read back one matrix; the last test ties
 * both together through the combined matrix. Matrices are laid out for row vectors, with element
 * (row, column) at m[row * 4 + column], so a product applies its left factor first.
 */
#include "render/Camera.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

void ExpectMatrix(const Matrix44& got, const float (&want)[16], float tolerance) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(got.m[i], want[i], tolerance) << "element " << i;
    }
}

TEST(Camera, DefaultViewIsTheIdentity) {
    const Camera camera;
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // A tolerance of 0 demands equal values, though -0 still passes for 0.
    ExpectMatrix(camera.GetWorldToView(), identity, 0.0f);
}

TEST(Camera, ViewMovesTheEyeToTheOrigin) {
    Camera camera;
    camera.position = Vector3{10.0f, -4.0f, 250.0f};
    const Matrix44 v = camera.GetWorldToView();
    // The translation is the last row, elements 12 to 14.
    EXPECT_FLOAT_EQ(v.m[12], -10.0f);
    EXPECT_FLOAT_EQ(v.m[13], 4.0f);
    EXPECT_FLOAT_EQ(v.m[14], -250.0f);
}

TEST(Camera, ZeroDirectionGivesTheUpAxisForBothDegenerateAxes) {
    Camera camera;
    camera.direction = Vector3{0.0f, 0.0f, 0.0f};
    const Matrix44 v = camera.GetWorldToView();
    // Columns 0 (x axis) and 2 (z axis) are both (0, 1, 0).
    EXPECT_FLOAT_EQ(v.at(1, 0), 1.0f);
    EXPECT_FLOAT_EQ(v.at(1, 2), 1.0f);
    EXPECT_FLOAT_EQ(v.at(0, 0), 0.0f);
    EXPECT_FLOAT_EQ(v.at(2, 2), 0.0f);
}

TEST(Camera, ProjectionFor16To9AtAQuarterPi) {
    const Camera camera;
    const Matrix44 p = camera.GetViewToClip();
    // The field of view is horizontal, so the vertical half-angle is derived from it: tan(pi/8) =
    // 0.4142 divided by 16/9 gives 0.2330, hence yScale = 4.292. Dividing that by the aspect again
    // gives 2.414 for m[0].
    const double h = std::atan2(std::tan(0.5 * 0.7853982), 16.0 / 9.0);
    const float yScale = static_cast<float>(1.0 / std::tan(h));
    const float n = 3.0f;
    const float f = 20000.0f;
    const float want[16] = {
        yScale / (16.0f / 9.0f), 0, 0, 0, 0, yScale, 0, 0, 0, 0, f / (n - f), -1, 0, 0,
        n * f / (n - f),         0};
    ExpectMatrix(p, want, 1e-4f);
    // The horizontal half-angle is pi/8.
    EXPECT_NEAR(p.m[0], 1.0 / std::tan(3.14159265358979 / 8.0), 1e-5);
}

TEST(Camera, ProjectionClampsItsPlanesAndAspect) {
    struct Case {
        const char* what;
        float nearPlane, farPlane, aspect;
        float wantNear, wantFar, wantDivisor;
    };
    // The near plane is at least 1e-6 and the far plane at least 1.01 times the near one, so near
    // 10 with far 5 becomes 10 and 10.1. The aspect is at least 0.01, but only as a divisor.
    const Case cases[] = {
        {"near 0", 0.0f, 20000.0f, 16.0f / 9.0f, 1e-6f, 20000.0f, 16.0f / 9.0f},
        {"near 0 far 0", 0.0f, 0.0f, 16.0f / 9.0f, 1e-6f, 1.01e-6f, 16.0f / 9.0f},
        {"far below near", 10.0f, 5.0f, 16.0f / 9.0f, 10.0f, 10.1f, 16.0f / 9.0f},
        {"tiny aspect", 3.0f, 20000.0f, 0.005f, 3.0f, 20000.0f, 0.01f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Camera camera;
        camera.nearPlane = c.nearPlane;
        camera.farPlane = c.farPlane;
        camera.aspectRatio = c.aspect;
        const Matrix44 p = camera.GetViewToClip();
        const float n = c.wantNear;
        const float f = c.wantFar;
        // The tolerances are relative because the expected value runs from about -1 to about -101,
        // the latter when far is only 1.01 times near.
        EXPECT_NEAR(p.at(2, 2), f / (n - f), std::fabs(f / (n - f)) * 1e-5f);
        EXPECT_NEAR(p.at(3, 2), n * f / (n - f), std::fabs(n * f / (n - f)) * 1e-4f + 1e-12f);
        // h uses the unclamped aspect, the divisor the clamped one.
        const double h = std::atan2(std::tan(0.5 * 0.7853982), static_cast<double>(c.aspect));
        // For aspect 0.005, yScale is 0.005 / 0.4142 = 0.01207, and dividing by 0.01 gives 1.207.
        // Clamping both uses would give 2.414 instead.
        const float yScale = static_cast<float>(1.0 / std::tan(h));
        EXPECT_NEAR(p.at(0, 0), yScale / c.wantDivisor, std::fabs(yScale / c.wantDivisor) * 1e-5f);
        EXPECT_EQ(p.at(3, 3), 0.0f);
    }
}

TEST(Camera, LookAtRectFillsTheFieldOfViewWithTheWidth) {
    struct Case {
        Rect<float> r;
        Vector3 want;
    };
    // Half the width times d is the viewing distance: 640 * 2.414 = 1545. A rectangle without
    // width therefore puts the eye in its own plane, at z = 0.
    const float d = 1.0f / std::tan(0.5f * 0.7853982f);
    const Case cases[] = {
        {Rect<float>{-640.0f, 640.0f, 0.0f, 720.0f}, Vector3{0.0f, 360.0f, 640.0f * d}},
        {Rect<float>{100.0f, 100.0f, 0.0f, 50.0f}, Vector3{100.0f, 25.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        Camera camera;
        // A sideways direction beforehand shows that LookAtRect resets it.
        camera.direction = Vector3{1.0f, 0.0f, 0.0f};
        camera.LookAtRect(c.r);
        EXPECT_NEAR(camera.position.x, c.want.x, 1e-3f);
        EXPECT_NEAR(camera.position.y, c.want.y, 1e-3f);
        EXPECT_NEAR(camera.position.z, c.want.z, 1e-2f);
        EXPECT_EQ(camera.direction.z, -1.0f);
        EXPECT_EQ(camera.up.y, 1.0f);
    }
}

TEST(Camera, WorldToClipAppliesTheViewFirst) {
    Camera camera;
    camera.position = Vector3{0.0f, 0.0f, 100.0f};
    const Matrix44 product = camera.GetWorldToView() * camera.GetViewToClip();
    const Matrix44 clip = camera.GetWorldToClip();
    for (int i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(clip.m[i], product.m[i]);
    }
    // The origin sits 100 units in front of the eye: w = 100.
    EXPECT_FLOAT_EQ(clip.m[15], 100.0f);
}

}  // namespace
