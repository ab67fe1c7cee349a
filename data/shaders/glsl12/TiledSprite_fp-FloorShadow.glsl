#version 120
#include "floor_shadow_fp.glsl"
