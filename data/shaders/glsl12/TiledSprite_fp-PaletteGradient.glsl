#version 120
#include "palette_gradient_fp.glsl"
