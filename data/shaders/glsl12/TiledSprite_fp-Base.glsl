#version 120
// A flat true-colour picture (stage pictures before their technique is chosen).
#include "flat_picture_fp.glsl"
