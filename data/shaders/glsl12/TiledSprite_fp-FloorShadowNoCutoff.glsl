#version 120
// Hidden characters: nothing is cut below the floor line.
#define NO_FLOOR_CUTOFF
#include "floor_shadow_fp.glsl"
