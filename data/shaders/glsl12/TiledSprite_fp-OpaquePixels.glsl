#version 120
// A flat picture's opaque texels, drawn first with depth (the alpha test keeps alpha 254 and up).
#include "flat_picture_fp.glsl"
