#include "mesh_lit_fp.glsl"
