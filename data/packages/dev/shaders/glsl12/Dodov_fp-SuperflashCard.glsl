#version 120
// A super-flash card, brightened while the flash fades in.
uniform sampler2D gDiffuseTexture;
uniform vec3 gScreenEffectVals;
varying vec2 vUV;
varying vec4 vColor;

void main() {
    vec4 texel = texture2D(gDiffuseTexture, vUV);
    vec3 lit = mix(texel.rgb, vec3(1.0), clamp(gScreenEffectVals.x, 0.0, 1.0));
    gl_FragColor = vColor * vec4(lit, texel.a);
}
