#version 120
// Pictures decoded from 8-bit art read the same palette as the compressed ones.
#include "palette_gradient_fp.glsl"
