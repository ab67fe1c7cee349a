// A palettised picture from the decompression atlas: the colour index picks the palette row (after
// the shader-feature picture's band redirect), the shade the gradient texel; line values darken
// toward black. The first palette effect tints every colour, the masked one only the colours the
// feature picture marks. Colours the palette marks as unlit,
// and every colour when UNLIT_TECHNIQUE is defined, ignore normals and stage lights.
uniform float gSpriteAlpha;
uniform vec3 gScreenEffectVals;
uniform vec3 gAmbientColor;
uniform vec3 gDirLights[8];
uniform vec3 gPtLights[8];
uniform float gPtLightInvRadii[4];
uniform vec4 gNormalMirrorFlipParams;
uniform vec4 gPaletteFXColor1Pct;
uniform vec4 gPaletteFXColor3Pct;
#include "atlas_texel_fp.glsl"
#include "palette_texel_fp.glsl"
#include "shader_feature_fp.glsl"

// Ambient plus the stage's lights on the pixel's normal (mirrored with the sprite).
vec3 StageLight(float normalByte) {
    vec2 nxy = (vec2(floor(normalByte / 16.0), mod(normalByte, 16.0)) - 8.0) / 7.0;
    nxy *= gNormalMirrorFlipParams.xy * 0.5;
    vec3 normal = normalize(vec3(nxy, 1.0));
    vec3 light = gAmbientColor;
    // A directional light is {colour, direction toward the light}.
    for (int i = 0; i < 4; ++i) {
        light += max(dot(normal, gDirLights[2 * i + 1]), 0.0) * gDirLights[2 * i];
    }
    // A point light is {colour, position}.
    for (int i = 0; i < 4; ++i) {
        vec3 toLight = gPtLights[2 * i + 1] - vWorld;
        float fall = clamp(1.0 - length(toLight) * gPtLightInvRadii[i], 0.0, 1.0);
        light += gPtLights[2 * i] * fall *
                 max(dot(normal, normalize(toLight + vec3(0.0, 0.0, 1e-4))), 0.0);
    }
    return light;
}

void main() {
    vec4 a = AtlasTexel();
    float index = Byte(a.b);
    if (index < 0.5) {
        discard;
    }
    float lineShade = Byte(a.g);
    float line = floor(lineShade / 32.0);
    vec4 texel = PaletteTexel(RedirectedIndex(index), GradientTexel(mod(lineShade, 32.0)));
    vec3 colour = texel.rgb;
    colour = mix(colour, gPaletteFXColor1Pct.rgb, gPaletteFXColor1Pct.a);
    colour = mix(colour, gPaletteFXColor3Pct.rgb, gPaletteFXColor3Pct.a * MaskedEffectShows(index));
    colour *= 1.0 - line / 7.0;
#ifndef UNLIT_TECHNIQUE
    if (!PaletteUnlit(texel)) {
        colour *= StageLight(Byte(a.r));
    }
#endif
    colour *= 1.0 - clamp(gScreenEffectVals.x, 0.0, 1.0);
    gl_FragColor = vec4(colour, PaletteAlpha(texel) * gSpriteAlpha);
}
