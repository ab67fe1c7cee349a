#include "sprite_tile_vp.glsl"
