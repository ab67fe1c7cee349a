#include "flat_quad_vp.glsl"
