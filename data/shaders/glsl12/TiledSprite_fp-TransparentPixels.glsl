#version 120
// A flat picture's see-through texels, blended over the opaque pass (the alpha test keeps alpha below 254).
#include "flat_picture_fp.glsl"
