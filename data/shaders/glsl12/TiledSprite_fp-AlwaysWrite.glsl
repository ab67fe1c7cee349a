#version 120
// A flat picture written as it is, without depth or blending (capture thumbnails).
#include "flat_picture_fp.glsl"
