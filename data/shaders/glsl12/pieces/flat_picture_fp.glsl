uniform sampler2D gDiffuseTexture;
uniform float gSpriteAlpha;
varying vec2 vUV;

void main() {
    vec4 colour = texture2D(gDiffuseTexture, vUV);
    gl_FragColor = vec4(colour.rgb, colour.a * gSpriteAlpha);
}
