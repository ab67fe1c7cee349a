#pragma once
// A 4x4 single-precision matrix in column-major order: element [c * 4 + r] is row r of column c.
// Points are columns multiplied on the right (M * v), so the translation sits in elements 12-14
// and in A * B the matrix B acts first.

#include "ui/runtime/Vector4.h"

namespace VectorMath {

class Matrix4 {
public:
    // The identity.
    Matrix4();
    // Sixteen values given row by row.
    Matrix4(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13,
            float m20, float m21, float m22, float m23, float m30, float m31, float m32, float m33);

    static Matrix4 Translation(float x, float y, float z);
    static Matrix4 Scale(float x, float y, float z);
    // Fill this matrix with a rotation (radians) and return it.
    Matrix4& RotationX(float angle);
    Matrix4& RotationY(float angle);
    Matrix4& RotationZ(float angle);

    Matrix4 operator*(const Matrix4& b) const;
    Vector4 operator*(const Vector4& v) const;
    Matrix4 Transpose() const;
    // Adjugate over determinant; ZERO when |determinant| <= ZERO_TOLERANCE.
    Matrix4 Inverse() const;

    float& operator[](int i) { return m[i]; }
    float operator[](int i) const { return m[i]; }

    static const Matrix4 IDENTITY;
    static const Matrix4 ZERO;

    float m[16];
};

bool operator==(const Matrix4& a, const Matrix4& b);

}  // namespace VectorMath
