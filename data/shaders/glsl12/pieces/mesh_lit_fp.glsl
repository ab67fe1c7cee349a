#version 120
uniform sampler2D gDiffuseTexture;
uniform vec3 gScreenEffectVals;
uniform float gSpriteAlpha;
varying vec2 vUV;
varying vec4 vColor;

void main() {
    vec4 texel = texture2D(gDiffuseTexture, vUV);
    vec3 colour = texel.rgb * vColor.rgb * (1.0 - clamp(gScreenEffectVals.x, 0.0, 1.0));
    gl_FragColor = vec4(colour, texel.a * vColor.a * gSpriteAlpha);
}
