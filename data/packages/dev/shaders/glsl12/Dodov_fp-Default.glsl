#version 120
// A UI texture tinted by the vertex colour; with a texture bias of 0 the colour alone.
uniform sampler2D gDiffuseTexture;
uniform float gTextureBias;
varying vec2 vUV;
varying vec4 vColor;

void main() {
    vec4 texel = texture2D(gDiffuseTexture, vUV);
    gl_FragColor = vColor * mix(vec4(1.0), texel, gTextureBias);
}
