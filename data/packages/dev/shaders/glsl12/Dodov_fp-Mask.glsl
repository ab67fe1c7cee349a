#version 120
// A mask's shape written into the stencil: transparent texels of its picture are left out.
uniform sampler2D gDiffuseTexture;
uniform float gTextureBias;
varying vec2 vUV;
varying vec4 vColor;

void main() {
    vec4 texel = mix(vec4(1.0), texture2D(gDiffuseTexture, vUV), gTextureBias);
    if (texel.a < 0.5) {
        discard;
    }
    gl_FragColor = vColor * texel;
}
