#include "fullscreen_quad_vp.glsl"
