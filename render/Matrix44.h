#pragma once
// A 4x4 single-precision matrix, 16 floats in row-major order, applied to row vectors (p x M,
// translation in the fourth row). Handed to shaders unchanged, where GLSL reads it column-major,
// so a shader writes M * v for the same transform.

struct Matrix44 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix44 Identity() { return Matrix44(); }
    float& at(int row, int column) { return m[4 * row + column]; }
    float at(int row, int column) const { return m[4 * row + column]; }
};

// a x b: a applied first to a row vector.
inline Matrix44 operator*(const Matrix44& a, const Matrix44& b) {
    Matrix44 r;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += a.at(row, k) * b.at(k, column);
            }
            r.at(row, column) = sum;
        }
    }
    return r;
}
