#version 120
// Big characters: drawn and lit like the others.
#include "palette_gradient_fp.glsl"
