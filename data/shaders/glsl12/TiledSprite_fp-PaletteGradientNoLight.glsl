#version 120
// Unlit pictures: no colour is lit, whatever its palette entry says.
#define UNLIT_TECHNIQUE
#include "palette_gradient_fp.glsl"
