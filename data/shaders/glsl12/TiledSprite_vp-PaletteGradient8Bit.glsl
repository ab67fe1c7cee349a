#include "block_quad_vp.glsl"
