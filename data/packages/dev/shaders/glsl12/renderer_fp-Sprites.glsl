#version 120
// A true-colour tile, faded by the sprite alpha and darkened by the super flash.
uniform sampler2D gSpritesTexture;
uniform float gSpriteAlpha;
uniform vec3 gScreenEffectVals;
uniform vec3 gAmbientRGB;
varying vec2 vUV;

void main() {
    vec4 texel = texture2D(gSpritesTexture, vUV);
    vec3 colour = texel.rgb * gAmbientRGB * (1.0 - clamp(gScreenEffectVals.x, 0.0, 1.0));
    gl_FragColor = vec4(colour, texel.a * gSpriteAlpha);
}
