#version 120
// A character's shadow on the floor: dark where the picture has pixels, fading with the height
// above the floor line over the fade distance.
// Pixels below the floor line are cut.
uniform float gFloorShadowFadeDist;
uniform float gFloorShadowYPos;
uniform float gSpriteAlpha;
uniform sampler2D gDiffuseTexture;
varying vec2 vBlockOrigin;
varying vec2 vLocal;
varying vec3 vWorld;

// The atlas texel of the picture pixel under this fragment, sampled at its centre so that the
// texture's filtering never mixes in a neighbouring block. Bytes: b colour index, g line value
// (top 3 bits) and shade (low 5), r normal (x high nibble, y low, 8 = zero).
vec4 AtlasTexel() {
    vec2 texel = clamp(floor(vLocal), 0.0, 15.0) + floor(vBlockOrigin + 0.5);
    return texture2D(gDiffuseTexture, (texel + 0.5) / vec2(1024.0, 2048.0));
}

float Byte(float channel) {
    return floor(channel * 255.0 + 0.5);
}

void main() {
    vec4 a = AtlasTexel();
    if (Byte(a.b) < 0.5) {
        discard;
    }
    float height = max(vWorld.y - gFloorShadowYPos, 0.0);
    float fade = gFloorShadowFadeDist > 0.0 ? clamp(1.0 - height / gFloorShadowFadeDist, 0.0, 1.0) : 1.0;
    if (vWorld.y < gFloorShadowYPos) {
        discard;
    }
    gl_FragColor = vec4(0.0, 0.0, 0.0, 0.5 * fade * gSpriteAlpha);
}
