/*
 * Checks the column-vector convention and the inverse of Matrix4, the exact bits of the shared
 * constants, and the edge cases of the scalar functions. The parts are independent: transformed
 * points are compared within a small tolerance, constants bit for bit, and functions by exact
 * value or sign.
 */
#include "ui/runtime/Matrix4.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

#include "ui/runtime/Constants.h"
#include "ui/runtime/Functions.h"

namespace {

using VectorMath::Matrix4;
using VectorMath::Vector4;

// Sine and cosine are rounded, so a quarter turn need not give exact zeros; the tolerance absorbs
// that.
void ExpectNear(const Vector4& v, float x, float y, float z, float w) {
    EXPECT_NEAR(v.x, x, 1e-5f);
    EXPECT_NEAR(v.y, y, 1e-5f);
    EXPECT_NEAR(v.z, z, 1e-5f);
    EXPECT_NEAR(v.w, w, 1e-5f);
}

TEST(Matrix4, TransformsColumnPointsAndAppliesTheRightFactorFirst) {
    ExpectNear(Matrix4::Translation(1, 2, 3) * Vector4{0, 0, 0, 1}, 1, 2, 3, 1);
    Matrix4 rotation;
    rotation.RotationZ(VectorMath::Constants::HALF_PI);
    ExpectNear(rotation * Vector4{1, 0, 0, 1}, 0, 1, 0, 1);
    // Scale then translate: (1, 1) -> (2, 2) -> (12, 2).
    ExpectNear((Matrix4::Translation(10, 0, 0) * Matrix4::Scale(2, 2, 1)) * Vector4{1, 1, 0, 1}, 12,
               2, 0, 1);
    // The constructor takes its values row by row, but indexing runs down the columns: index 1 is
    // the 5 that starts the second row, and the 2 after a transpose.
    const Matrix4 rows(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    EXPECT_EQ(rows[1], 5.0f);  // row 1 of column 0
    EXPECT_EQ(rows.Transpose()[1], 2.0f);
}

TEST(Matrix4, InvertsOrGivesZeroForNearlySingularMatrices) {
    // The determinant is 0.0001 x 0.0001 x 1 = 1e-8, near enough to zero to give the zero matrix
    // instead of huge factors.
    EXPECT_EQ(Matrix4::Scale(0.0001f, 0.0001f, 1).Inverse(), Matrix4::ZERO);
    EXPECT_EQ(Matrix4::Scale(2, 2, 2).Inverse(), Matrix4::Scale(0.5f, 0.5f, 0.5f));
    Matrix4 rotation;
    rotation.RotationZ(0.7f);
    const Matrix4 m = Matrix4::Translation(5, -3, 2) * rotation * Matrix4::Scale(2, 3, 1);
    ExpectNear(m.Inverse() * (m * Vector4{7, 11, 0, 1}), 7, 11, 0, 1);
}

TEST(Constants, HoldTheirSinglePrecisionBits) {
    struct Case {
        const char* name;
        float value;
        uint32_t bits;
    };
    const Case cases[] = {
        {"PI", VectorMath::Constants::PI, 0x40490FDB},
        {"TWO_PI", VectorMath::Constants::TWO_PI, 0x40C90FDB},
        {"HALF_PI", VectorMath::Constants::HALF_PI, 0x3FC90FDB},
        {"INV_PI", VectorMath::Constants::INV_PI, 0x3EA2F983},
        {"INV_TWO_PI", VectorMath::Constants::INV_TWO_PI, 0x3E22F983},
        {"DEG_TO_RAD", VectorMath::Constants::DEG_TO_RAD, 0x3C8EFA35},
        {"RAD_TO_DEG", VectorMath::Constants::RAD_TO_DEG, 0x42652EE0},
        {"MAX_REAL", VectorMath::Constants::MAX_REAL, 0x7F7FFFFF},
        {"ZERO_TOLERANCE", VectorMath::Constants::ZERO_TOLERANCE, 0x358637BD},
        {"EPSILON", VectorMath::Constants::EPSILON, 0x34000000},
    };
    for (const Case& c : cases) {
        uint32_t bits;
        std::memcpy(&bits, &c.value, 4);
        EXPECT_EQ(bits, c.bits) << c.name;
    }
}

TEST(Functions, ClampsInverseTrigonometryAndKeepsSignsWhenRounding) {
    // Arguments outside -1..1 count as the nearest end, so -2 gives the angle of -1 and not a NaN.
    EXPECT_EQ(VectorMath::Functions::ACos(-2), VectorMath::Constants::PI);
    EXPECT_EQ(VectorMath::Functions::ACos(1), 0.0f);
    EXPECT_EQ(VectorMath::Functions::ASin(5), VectorMath::Constants::HALF_PI);
    // The result is -0.0, which compares equal to 0.0, so the sign bit has to be tested.
    EXPECT_TRUE(std::signbit(VectorMath::Functions::Ceil(-0.5f)));
    EXPECT_EQ(VectorMath::Functions::Floor(-1.5f), -2.0f);
    // A float cannot hold 2^24 + 1, so both literals become 16777216; floats this large have no
    // fraction for Floor to remove.
    EXPECT_EQ(VectorMath::Functions::Floor(16777217.0f), 16777217.0f);
}

TEST(Functions, ToInt32TruncatesAndHoldsAtTheIntRange) {
    // Casting a float outside the int range is undefined in C++, hence the cases on both sides of
    // 2^31. NaN gives 0.
    const struct {
        float in;
        int32_t out;
    } cases[] = {
        {2.9f, 2},
        {-2.9f, -2},
        {2147483520.0f, 2147483520},  // the largest float below 2^31
        {2147483648.0f, INT32_MAX},
        {-2147483648.0f, INT32_MIN},
        {1e30f, INT32_MAX},
        {-std::numeric_limits<float>::infinity(), INT32_MIN},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VectorMath::Functions::ToInt32(c.in), c.out) << c.in;
    }
}

}  // namespace
