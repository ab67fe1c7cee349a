/*
 * Implements the column-major matrix arithmetic behind the UI transforms. Factories and rotations
 * start from the identity and set only the elements that differ; products then chain them, with
 * the rightmost factor reaching the point first. Results are built in locals and returned by
 * value, except for the rotations, which overwrite the object they are called on. Inverse reports
 * a matrix it can't invert by returning ZERO, so callers that need to know must compare against
 * it.
 */
#include "ui/runtime/Matrix4.h"

#include <cmath>

#include "ui/runtime/Constants.h"
#include "ui/runtime/Vector2.h"

namespace VectorMath {

const Vector2 Vector2::ZERO = {0.0f, 0.0f};
const Vector2 Vector2::UNIT_X = {1.0f, 0.0f};
const Vector2 Vector2::UNIT_Y = {0.0f, 1.0f};

const Matrix4 Matrix4::IDENTITY;
const Matrix4 Matrix4::ZERO(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);

Matrix4::Matrix4() : m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}

// Arguments read like a written matrix, while storage runs down the columns, so the second
// argument m01 lands in m[4] and m03, the x translation, in m[12].
Matrix4::Matrix4(float m00, float m01, float m02, float m03, float m10, float m11, float m12,
                 float m13, float m20, float m21, float m22, float m23, float m30, float m31,
                 float m32, float m33)
    : m{m00, m10, m20, m30, m01, m11, m21, m31, m02, m12, m22, m32, m03, m13, m23, m33} {}

Matrix4 Matrix4::Translation(float x, float y, float z) {
    Matrix4 result;
    result.m[12] = x;
    result.m[13] = y;
    result.m[14] = z;
    return result;
}

Matrix4 Matrix4::Scale(float x, float y, float z) {
    Matrix4 result;
    result.m[0] = x;
    result.m[5] = y;
    result.m[10] = z;
    return result;
}

// Resets the matrix first, so earlier contents are lost rather than rotated further; combine
// rotations with operator*. A quarter turn takes +Y to +Z.
Matrix4& Matrix4::RotationX(float angle) {
    *this = Matrix4();
    m[5] = std::cos(angle);
    m[6] = std::sin(angle);
    m[9] = -std::sin(angle);
    m[10] = std::cos(angle);
    return *this;
}

// The minus sign sits in m[2], unlike the other two rotations where it is in the later column: a
// quarter turn takes +Z to +X and +X to -Z.
Matrix4& Matrix4::RotationY(float angle) {
    *this = Matrix4();
    m[0] = std::cos(angle);
    m[2] = -std::sin(angle);
    m[8] = std::sin(angle);
    m[10] = std::cos(angle);
    return *this;
}

// A quarter turn takes (1, 0) to (0, 1), which follows from column 0 being (cos, sin).
Matrix4& Matrix4::RotationZ(float angle) {
    *this = Matrix4();
    m[0] = std::cos(angle);
    m[1] = std::sin(angle);
    m[4] = -std::sin(angle);
    m[5] = std::cos(angle);
    return *this;
}

// Order matters: Translation(10, 0, 0) * Scale(2, 2, 2) takes x = 1 to 12, the reverse product
// takes it to 22.
Matrix4 Matrix4::operator*(const Matrix4& b) const {
    Matrix4 result = ZERO;
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                // Row r of this matrix times column c of b; k steps along the row in strides of
                // four and down the column in strides of one.
                sum += m[k * 4 + r] * b.m[c * 4 + k];
            }
            result.m[c * 4 + r] = sum;
        }
    }
    return result;
}

// The translation column is multiplied by w, so a vector with w = 1 is moved and one with w = 0 is
// only rotated and scaled.
Vector4 Matrix4::operator*(const Vector4& v) const {
    const float in[4] = {v.x, v.y, v.z, v.w};
    float out[4];
    for (int r = 0; r < 4; ++r) {
        out[r] = m[r] * in[0] + m[4 + r] * in[1] + m[8 + r] * in[2] + m[12 + r] * in[3];
    }
    return {out[0], out[1], out[2], out[3]};
}

Matrix4 Matrix4::Transpose() const {
    Matrix4 result;
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            result.m[r * 4 + c] = m[c * 4 + r];
        }
    }
    return result;
}

// Each inv entry is a signed 3x3 cofactor written out as six products and stored already
// transposed: inv[4] is the cofactor of a[1]. For Scale(2, 4, 1), inv[0] is 4 and the determinant
// 8, giving 0.5 in element 0.
Matrix4 Matrix4::Inverse() const {
    // Cofactor expansion over 2x2 minors of the upper and lower halves.
    const float* a = m;
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
             a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
             a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
             a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
             a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
             a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
             a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
             a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
              a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
             a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands along the first column, reusing the four cofactors that belong to a[0] to a[3].
    const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // The tolerance is absolute, so uniformly small matrices approach it quickly: a scale of 0.1
    // on three axes already has a determinant of 0.001. A NaN determinant fails this test and
    // spreads into the result.
    if (std::fabs(det) <= Constants::ZERO_TOLERANCE) {
        return ZERO;
    }
    Matrix4 result;
    for (int i = 0; i < 16; ++i) {
        result.m[i] = inv[i] / det;
    }
    return result;
}

// Exact comparison without tolerance: rounding differences make matrices unequal, and one holding
// a NaN is not even equal to itself.
bool operator==(const Matrix4& a, const Matrix4& b) {
    for (int i = 0; i < 16; ++i) {
        if (a.m[i] != b.m[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace VectorMath
