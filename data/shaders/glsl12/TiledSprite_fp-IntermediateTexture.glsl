#version 120
// A picture drawn through an intermediate texture: blended, depth tested, depth not written.
#include "flat_picture_fp.glsl"
