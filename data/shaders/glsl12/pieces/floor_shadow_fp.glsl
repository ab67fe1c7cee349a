// A character's shadow on the floor: dark where the picture has pixels, fading with the height
// above the floor line over the fade distance. Pixels below the floor line are cut unless
// NO_FLOOR_CUTOFF is defined.
uniform float gFloorShadowFadeDist;
uniform float gFloorShadowYPos;
uniform float gSpriteAlpha;
#include "atlas_texel_fp.glsl"

void main() {
    vec4 a = AtlasTexel();
    if (Byte(a.b) < 0.5) {
        discard;
    }
#ifndef NO_FLOOR_CUTOFF
    if (vWorld.y < gFloorShadowYPos) {
        discard;
    }
#endif
    float height = max(vWorld.y - gFloorShadowYPos, 0.0);
    float fade = gFloorShadowFadeDist > 0.0 ? clamp(1.0 - height / gFloorShadowFadeDist, 0.0, 1.0) : 1.0;
    gl_FragColor = vec4(0.0, 0.0, 0.0, 0.5 * fade * gSpriteAlpha);
}
