#version 120
// A flat true-colour picture (a flat stage background).
#include "flat_picture_fp.glsl"
