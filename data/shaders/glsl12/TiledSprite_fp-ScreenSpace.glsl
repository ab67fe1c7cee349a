#version 120
// A flat true-colour picture (screen-space cards and portraits).
#include "flat_picture_fp.glsl"
