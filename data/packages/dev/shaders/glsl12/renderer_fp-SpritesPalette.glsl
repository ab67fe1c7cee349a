#version 120
// An 8-bit tile: the atlas holds palette indices in its alpha, the palette row holds colours.
uniform sampler2D gSpritesTexture;
uniform sampler2D gSpritesPalette;
uniform vec4 gSpritesPaletteSizeInfo;
uniform float gSpriteAlpha;
uniform vec3 gScreenEffectVals;
uniform vec3 gAmbientRGB;
varying vec2 vUV;

void main() {
    float index = floor(texture2D(gSpritesTexture, vUV).a * 255.0 + 0.5);
    vec2 at = vec2((index + 0.5) * gSpritesPaletteSizeInfo.z, 0.5 * gSpritesPaletteSizeInfo.w);
    vec4 colour = texture2D(gSpritesPalette, at);
    if (index < 0.5) {
        colour.a = 0.0;
    }
    vec3 lit = colour.rgb * gAmbientRGB * (1.0 - clamp(gScreenEffectVals.x, 0.0, 1.0));
    gl_FragColor = vec4(lit, colour.a * gSpriteAlpha);
}
