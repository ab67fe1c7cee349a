#version 120
// A palettised picture from the decompression atlas: the colour index picks the palette column,
// the shade the gradient row; line values darken toward black.
uniform sampler2D gPaletteTexture;
uniform float gSpriteAlpha;
uniform vec3 gScreenEffectVals;
uniform vec3 gAmbientColor;
uniform vec3 gDirLights[8];
uniform vec3 gPtLights[8];
uniform float gPtLightInvRadii[4];
uniform vec4 gNormalMirrorFlipParams;
uniform vec4 gPaletteFXColor1Pct;
uniform vec4 gPaletteFXColor3Pct;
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
    float index = Byte(a.b);
    if (index < 0.5) {
        discard;
    }
    float lineShade = Byte(a.g);
    float shade = mod(lineShade, 32.0);
    float line = floor(lineShade / 32.0);
    vec4 colour = texture2D(gPaletteTexture, vec2((index + 0.5) / 256.0, shade / 31.0));
    colour.rgb = mix(colour.rgb, gPaletteFXColor1Pct.rgb, gPaletteFXColor1Pct.a);
    colour.rgb = mix(colour.rgb, gPaletteFXColor3Pct.rgb, gPaletteFXColor3Pct.a);
    colour.rgb *= 1.0 - line / 7.0;
    float n = Byte(a.r);
    vec2 nxy = (vec2(floor(n / 16.0), mod(n, 16.0)) - 8.0) / 7.0;
    nxy *= gNormalMirrorFlipParams.xy * 0.5;
    vec3 normal = normalize(vec3(nxy, 1.0));
    vec3 light = gAmbientColor;
    for (int i = 0; i < 4; ++i) {
        light += max(dot(normal, gDirLights[2 * i]), 0.0) * gDirLights[2 * i + 1];
    }
    for (int i = 0; i < 4; ++i) {
        vec3 toLight = gPtLights[2 * i + 1] - vWorld;
        float fall = clamp(1.0 - length(toLight) * gPtLightInvRadii[i], 0.0, 1.0);
        light += gPtLights[2 * i] * fall * max(dot(normal, normalize(toLight + vec3(0.0, 0.0, 1e-4))), 0.0);
    }
    colour.rgb *= light;
    colour.rgb *= 1.0 - clamp(gScreenEffectVals.x, 0.0, 1.0);
    gl_FragColor = vec4(colour.rgb, colour.a * gSpriteAlpha);
}
