#pragma once
// Plain float value types of the engine library: vectors, the rotation quaternion (scalar first)
// and square matrices stored as one block of N*N floats. Element (r, c) of a matrix sits at
// N*r + c; with row vectors the translation of a float44 is in elements 12-14.

namespace mv {

struct float2 {
    float x, y;
};
struct float3 {
    float x, y, z;
};
struct float4 {
    float x, y, z, w;
};
struct fquat {
    float w, x, y, z;
};
struct float22 {
    float m[4];
};
struct float33 {
    float m[9];
};
struct float44 {
    float m[16];
};

static_assert(sizeof(float44) == 64 && sizeof(fquat) == 16 && sizeof(float3) == 12,
              "archives read these types as consecutive floats");

}  // namespace mv
