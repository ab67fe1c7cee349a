#version 120
// A palettised picture from the decompression atlas: the colour index picks the palette column,
// the shade the gradient row; line values darken toward black.
// Unlit pictures ignore normals and stage lights.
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
    // Unlit: the palette colour as it stands.
    colour.rgb *= 1.0 - clamp(gScreenEffectVals.x, 0.0, 1.0);
    gl_FragColor = vec4(colour.rgb, colour.a * gSpriteAlpha);
}
